/*
 * Checks what a UIRenderer hands to its Canvas and when it flags that canvas for more work.
 * Vertices, colour and material are set on the renderer, AttachToCanvas puts an entry and a link
 * into the canvas's render list, and BuildCanvasBatches turns the entries into a mesh. The list's
 * dirty and rebuild flags are the signals between the two sides, so tests clear them before the
 * step they examine. One test follows the life of the material copies used for masking.
 */
#include <vector>

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasBatches.h"
#include "Runtime/Canvas/UIRenderer.h"
#include "Runtime/Canvas/tests/CanvasTestSupport.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace {

/// The canvas component holds the render list the renderers attach to.
typedef Canvas TestCanvas;

class UIRendererTest : public CanvasTest {
protected:
    // Builds a material whose shader declares the three properties the masking test reads back.
    // _ColorMask starts at 15, so reading 0 from a copy shows that the copy was altered.
    Material* NewMaterial()
    {
        Shader* shader = Track(
            static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetScriptText(EngineString(
            "Shader \"Masked\" { Properties { _Stencil (\"S\", Float) = 0 _StencilOp (\"O\", Float) = 0 "
            "_ColorMask (\"C\", Float) = 15 } SubShader { Pass { } } }"));
        return Track(Material::CreateMaterial(shader, 0));
    }

    // Works from an instance ID because the renderer exposes its copies that way. An ID that
    // resolves to no material yields -999, which fails the comparison instead of dereferencing
    // null.
    static float FloatOf(int32_t materialID, const char* name)
    {
        Material* material = PPtr<Material>(materialID);
        return material != nullptr ? material->GetFloat(FastPropertyName(name)) : -999.0f;
    }

    // Bits 0 and 1 of the index choose the corner: 0 to 3 give (0,0), (1,0), (0,1), (1,1), and 4
    // starts over at (0,0). The bounds are therefore 1 by 1 from four vertices on, which is the
    // entry width checked below.
    static std::vector<UIVertex> Quads(int count)
    {
        std::vector<UIVertex> vertices(static_cast<size_t>(count));
        for (int v = 0; v < count; ++v)
            vertices[size_t(v)] = UIVertex{Vector3f(float(v & 1), float((v >> 1) & 1), 0.0f),
                                           ColorRGBA32(255, 255, 255, 255), Vector2f(0, 0)};
        return vertices;
    }
};

TEST_F(UIRendererTest, MaterialGivesStencilCopiesAndNoneDestroysThem)
{
    GameObject& object = NewObject();
    UIRenderer& renderer = Add<UIRenderer>(object);
    Material* material = NewMaterial();
    // With a source stencil of 3, the unmask copy must hold 4 in _Stencil and 0 in _ColorMask, so
    // it cannot be a plain duplicate.
    material->SetFloat(FastPropertyName("_Stencil"), 3.0f);

    renderer.SetMaterialAndTexture(material, nullptr);
    const int32_t mask = renderer.GetMaskMaterialID();
    const int32_t unmask = renderer.GetUnmaskMaterialID();
    ASSERT_NE(mask, 0);
    ASSERT_NE(unmask, 0);
    EXPECT_FLOAT_EQ(FloatOf(mask, "_StencilOp"), 3.0f);
    EXPECT_FLOAT_EQ(FloatOf(unmask, "_StencilOp"), 4.0f);
    EXPECT_FLOAT_EQ(FloatOf(unmask, "_ColorMask"), 0.0f);
    EXPECT_FLOAT_EQ(FloatOf(unmask, "_Stencil"), 4.0f);
    EXPECT_EQ(PPtr<Material>(mask)->GetHideFlags(), kHideAndDontSaveHideFlags);

    renderer.SetMaterialAndTexture(material, nullptr);
    EXPECT_EQ(renderer.GetMaskMaterialID(), mask) << "the same material keeps its copies";

    renderer.SetMaterialAndTexture(nullptr, nullptr);
    EXPECT_EQ(renderer.GetMaskMaterialID(), 0);
    EXPECT_EQ(renderer.GetUnmaskMaterialID(), 0);
    // The IDs were saved before the material was cleared, as the getters now return 0. Converting
    // explicitly to a raw pointer performs the lookup, and null means the copy itself is gone, not
    // merely forgotten by the renderer.
    EXPECT_EQ(PPtr<Object>(mask).operator Object*(), nullptr);
    EXPECT_EQ(PPtr<Object>(unmask).operator Object*(), nullptr);
}

TEST_F(UIRendererTest, AttachFillsEntryAndIdenticalColorLeavesDirtyClear)
{
    GameObject& canvasObject = NewObject();
    TestCanvas& canvas = Add<TestCanvas>(canvasObject);
    GameObject& object = NewObject(canvasObject.QueryTransform());
    UIRenderer& renderer = Add<UIRenderer>(object);
    const std::vector<UIVertex> vertices = Quads(4);
    // Vertices and colour are set before there is a canvas, so attaching has to carry the stored
    // state into the new entry.
    renderer.SetVertices(vertices.data(), 4);
    renderer.SetColor(ColorRGBA32(10, 20, 30, 40));

    EXPECT_EQ(renderer.AttachToCanvas(canvas, kUIAttachElement), &canvas);
    ASSERT_EQ(canvas.GetRenderList().entries.size(), 1u);
    const UIRenderEntry& entry = canvas.GetRenderList().entries[0];
    EXPECT_EQ(entry.vertexCount, 4);
    EXPECT_EQ(entry.color, ColorRGBA32(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(entry.rect.width, 1.0f);

    // Cleared by hand, since the steps so far may have set it; only the two SetColor calls that
    // follow can now affect the result.
    canvas.GetRenderList().dirty = false;
    renderer.SetColor(ColorRGBA32(10, 20, 30, 40));
    EXPECT_FALSE(canvas.GetRenderList().dirty);
    renderer.SetColor(ColorRGBA32(11, 20, 30, 40));
    EXPECT_TRUE(canvas.GetRenderList().dirty);
}

TEST_F(UIRendererTest, MovingToAnotherCanvasMarksBoth)
{
    GameObject& objectA = NewObject();
    TestCanvas& canvasA = Add<TestCanvas>(objectA);
    GameObject& objectB = NewObject();
    TestCanvas& canvasB = Add<TestCanvas>(objectB);
    GameObject& object = NewObject(objectA.QueryTransform());
    UIRenderer& renderer = Add<UIRenderer>(object);
    renderer.AttachToCanvas(canvasA, kUIAttachElement);
    canvasA.GetRenderList().rebuild = false;
    canvasB.GetRenderList().rebuild = false;

    // The parent change alone must flag both lists: the old canvas has to drop the renderer and
    // the new one has to pick it up. Attaching to canvasA afterwards returns canvasB, because the
    // hierarchy decides the canvas, not the argument.
    object.QueryTransform()->SetParent(objectB.QueryTransform());
    EXPECT_TRUE(canvasA.GetRenderList().rebuild);
    EXPECT_TRUE(canvasB.GetRenderList().rebuild);
    EXPECT_EQ(renderer.AttachToCanvas(canvasA, kUIAttachElement), &canvasB) << "not attached to a foreign canvas";
}

TEST_F(UIRendererTest, PartialQuadIsTrimmedAndBatchedIndicesStayInRange)
{
    GameObject& canvasObject = NewObject();
    TestCanvas& canvas = Add<TestCanvas>(canvasObject);
    UIRenderer& renderer = Add<UIRenderer>(NewObject(canvasObject.QueryTransform()));
    const std::vector<UIVertex> vertices = Quads(6);
    // Six vertices are one whole quad and half of another. The count is cut to 4, which makes two
    // triangles, hence the 6 indices expected from the mesh, each below its vertex count.
    renderer.SetVertices(vertices.data(), 6);
    EXPECT_EQ(renderer.GetVertexCount(), 4);
    renderer.AttachToCanvas(canvas, kUIAttachElement);

    CanvasBatches batches;
    BuildCanvasBatches(canvas.GetRenderList().entries.data(), int(canvas.GetRenderList().entries.size()), 1.0f, false, false,
                       batches);
    std::vector<uint32_t> indices;
    batches.mesh->GetIndices(indices, 0);
    EXPECT_EQ(indices.size(), 6u);
    // EXPECT lets the test continue after a bad index, so the batches are still released.
    for (uint32_t index : indices)
        EXPECT_LT(index, batches.mesh->GetVertexCount());
    ReleaseCanvasBatches(batches);
}

TEST_F(UIRendererTest, DestroyingDetachesItsLink)
{
    GameObject& canvasObject = NewObject();
    TestCanvas& canvas = Add<TestCanvas>(canvasObject);
    GameObject& object = NewObject(canvasObject.QueryTransform());
    UIRenderer& renderer = Add<UIRenderer>(object);
    renderer.AttachToCanvas(canvas, kUIAttachElement);
    ASSERT_EQ(canvas.GetRenderList().links.size(), 1u);
    // The renderer was added last, so it has the last index. It leaves the object's component list
    // before it is destroyed, so the list keeps no pointer to it.
    object.RemoveComponentAtIndex(object.GetComponentCount() - 1);
    DestroySingleObject(&renderer);
    // The slot is emptied, not erased, so index 0 can still be read; the rebuild flag asks for the
    // list to be made again.
    EXPECT_EQ(canvas.GetRenderList().links[0], nullptr);
    EXPECT_TRUE(canvas.GetRenderList().rebuild);
}

}  // namespace

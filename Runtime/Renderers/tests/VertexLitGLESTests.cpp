// The vertex-lit render path on the OpenGL ES 2.0 device on Mesa, read back pixel by pixel: two
// renderers of one material drawn in their own colours, a lightmapped renderer drawn by its
// lightmapped pass with the lightmap's colour, and two overlapping renderers drawn in the order of
// their sorting order.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/tests/PictureSceneGLES.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/Texture2D.h"

#include <string>
#include <vector>

namespace {

/// The vertex pass draws the colour, the lightmapped pass the lightmap's centre; neither tests
/// depth, so the later draw covers the earlier.
const std::string kVertexLitShader = SolidShaderText(
    "Test/VertexLitPicture", "_Color (\"Color\", Color) = (1, 1, 1, 1)",
    SolidPassText("\"LightMode\"=\"Vertex\"", "uniform lowp vec4 _Color;\n", "_Color") +
        SolidPassText("\"LightMode\"=\"VertexLM\"", "uniform sampler2D orvel_Lightmap;\n",
                      "texture2D(orvel_Lightmap, vec2(0.5, 0.5))"));

const std::vector<int> kRed = {255, 0, 0, 255};
const std::vector<int> kGreen = {0, 255, 0, 255};
const std::vector<int> kBlue = {0, 0, 255, 255};
const std::vector<int> kYellow = {255, 255, 0, 255};
const std::vector<int> kMagenta = {255, 0, 255, 255};

class VertexLitGLESTest : public PictureSceneGLES<GLES20DeviceTest> {
protected:
    void SetUp() override
    {
        PictureSceneGLES<GLES20DeviceTest>::SetUp();
        if (!m_Installed)
            return;
        // Every object drawn by itself, through the batch renderer's single draws.
        SetDynamicBatchingQuery([] { return false; });
        m_Material = MakeMaterial(MakeShader(kVertexLitShader));
    }
    void TearDown() override
    {
        if (m_Installed)
        {
            SetManagerInContext(ManagerContext::kLightmapSettings, nullptr);
            SetDynamicBatchingQuery(nullptr);
        }
        PictureSceneGLES<GLES20DeviceTest>::TearDown();
    }

    /// An orthographic vertex-lit camera at z = -4 looking along +z: x from -2 (column 0) to 2
    /// (column 16), y from -1 to 1.
    void NewCamera()
    {
        GameObject& gameObject = NewObject(false);
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -4));
        Camera& camera = Add<Camera>(gameObject);
        camera.SetRenderingPath(kRenderPathVertexLit);
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        gameObject.Activate();
    }
    /// A quad of the test material over x in [left, left + 1] and the whole height.
    MeshRenderer& NewQuad(float left)
    {
        GameObject& gameObject = NewObject(false);
        Transform& transform = *gameObject.QueryComponent<Transform>();
        transform.SetPosition(Vector3f(left, -1, 0));
        transform.SetLocalScale(Vector3f(1, 2, 1));
        Add<MeshFilter>(gameObject).SetSharedMesh(&NewQuadStrip(1));
        MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
        renderer.SetMaterialCount(1);
        renderer.SetMaterialRaw(PPtr<Material>(m_Material->GetInstanceID()), 0);
        gameObject.Activate();
        return renderer;
    }
    /// The renderer's own colour for the material's "_Color".
    static void SetOwnColor(MeshRenderer& renderer, const ColorRGBA& color)
    {
        MaterialPropertyList& properties = renderer.GetPropertyBlockForAnimation();
        properties.Clear();
        const float value[4] = {color.r, color.g, color.b, color.a};
        properties.AddVector(GetShaderPropertyID("_Color"), value);
        renderer.UpdateCustomPropertiesHash();
    }
    /// Lightmap 0 is solid red.
    void InstallRedLightmap()
    {
        Texture2D* lightmap = CreateFilledTexture2D(
            4, 4, kTexFormatRGBA32,
            [](Texture2D*, uint8_t* texel, int, int, int, int) {
                texel[0] = 255;
                texel[1] = texel[2] = 0;
                texel[3] = 255;
            },
            false);
        ASSERT_NE(nullptr, lightmap);
        m_Objects.push_back(lightmap->GetInstanceID());
        LightmapSettings* settings = static_cast<LightmapSettings*>(
            Object::Produce(LightmapSettings::kClassID, 0, kMemRenderer, kCreateObjectDefault));
        m_Objects.push_back(settings->GetInstanceID());
        std::vector<LightmapData> lightmaps(1);
        lightmaps[0].m_Lightmap = PPtr<Texture2D>(lightmap->GetInstanceID());
        settings->SetLightmaps(lightmaps);
        SetManagerInContext(ManagerContext::kLightmapSettings, settings);
    }
    /// The pixel in the middle row of the quad whose left edge is at x.
    std::vector<int> PixelOfQuadAt(float left) { return PixelAt(int((left + 2.0f) * 4.0f) + 2, kHeight / 2); }

    Material* m_Material = nullptr;
};

TEST_P(VertexLitGLESTest, RenderersDrawInTheirOwnColoursTheLightmappedOneByItsLightmapAndOverlapsBySortingOrder)
{
    NewCamera();
    InstallRedLightmap();
    if (HasFatalFailure())
        return;
    // Two renderers of one material, each with a colour of its own.
    SetOwnColor(NewQuad(-2.0f), ColorRGBA(0, 1, 0, 1));
    SetOwnColor(NewQuad(-1.0f), ColorRGBA(0, 0, 1, 1));
    // A lightmapped renderer draws the lightmapped pass only; one whose index lies past the
    // lightmap list is not lightmapped and draws the vertex pass.
    MeshRenderer& lightmapped = NewQuad(0.0f);
    lightmapped.SetLightmapIndex(0);
    SetOwnColor(lightmapped, ColorRGBA(1, 1, 1, 1));
    // Two renderers over one another: the higher sorting order draws later, over the other.
    MeshRenderer& under = NewQuad(1.0f);
    MeshRenderer& over = NewQuad(1.0f);
    SetOwnColor(under, ColorRGBA(1, 0, 1, 1));
    SetOwnColor(over, ColorRGBA(1, 1, 0, 1));
    under.SetSortingOrder(0);
    over.SetSortingOrder(1);
    ClearTo(0, 0, 0);
    RenderFrame();
    EXPECT_EQ(kGreen, PixelOfQuadAt(-2.0f));
    EXPECT_EQ(kBlue, PixelOfQuadAt(-1.0f));
    EXPECT_EQ(kRed, PixelOfQuadAt(0.0f)) << "the lightmap's colour";
    EXPECT_EQ(kYellow, PixelOfQuadAt(1.0f)) << "sorting order 1 over 0";

    under.SetSortingOrder(2);
    lightmapped.SetLightmapIndex(1);
    RenderFrame();
    EXPECT_EQ(kMagenta, PixelOfQuadAt(1.0f)) << "sorting order 2 over 1";
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), PixelOfQuadAt(0.0f))
        << "past the lightmap list: the vertex pass, in its own colour";
    EXPECT_EQ(kGreen, PixelOfQuadAt(-2.0f));
}
INSTANTIATE_TEST_SUITE_P(Api, VertexLitGLESTest, ::testing::Values(2));

}  // namespace

/*
 * Checks mesh draw requests that live for one frame. AddMesh creates a renderer in the scene's
 * list or in one camera's list, RunFrame culls and renders for each camera, and the requests are
 * deleted when the frame ends. A renderer pointer is therefore dead after RunFrame or
 * ClearIntermediate. Rendered() shows how many requests each camera saw, while Draws() records the
 * meshes drawn through the hook.
 */
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Camera/tests/CameraTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

class IntermediateRendererTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The list is static because the draw hook is a plain function, so entries from an earlier
        // test must be removed here.
        Draws().clear();
        SetMeshSubsetDrawFunction(RecordDraw);
    }
    static std::vector<std::pair<Mesh*, int>>& Draws()
    {
        static std::vector<std::pair<Mesh*, int>> draws;
        return draws;
    }
    static void RecordDraw(const VertexChannelBindings&, Mesh& mesh, int subset) { Draws().push_back({&mesh, subset}); }

    static Matrix4x4f At(const Vector3f& position)
    {
        Matrix4x4f m;
        m.SetTranslate(position);
        return m;
    }
    /// A mesh with bounds of half size 1 at the origin.
    Mesh& NewBoxMesh()
    {
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The list gets the instance ID and not the pointer, so a test that destroys its mesh
        // leaves no dangling pointer behind.
        m_Objects.push_back(mesh.GetInstanceID());
        mesh.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
        return mesh;
    }
};

TEST_F(IntermediateRendererTest, ANullMeshRequestIsCulledWithAnEmptyBoxAndDrawsNothing)
{
    NewCamera();
    // Without a mesh the bounds shrink to a point at the matrix position. The request still passes
    // through culling and is counted for the camera, but its Render call draws nothing.
    MeshIntermediateRenderer* renderer = IntermediateRenderers::AddMesh(At(Vector3f(0, 0, 10)), nullptr, PPtr<Object>(),
                                                                        0, true, true, 0, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetWorldAABB().GetCenter(), Vector3f(0, 0, 10));
    EXPECT_EQ(renderer->GetWorldAABB().GetExtent(), Vector3f(0, 0, 0));
    EXPECT_TRUE(renderer->IsVisibleInScene()) << "visible from creation";
    renderer->Render(0, VertexChannelBindings());
    EXPECT_TRUE(Draws().empty());
    RunFrame();
    ASSERT_EQ(Rendered().size(), 1u);
    EXPECT_EQ(Rendered()[0].sceneIntermediate, 1u);
    EXPECT_EQ(GetRendererScene().GetIntermediateRenderers().GetCount(), 0u) << "gone at the end of the frame";
}

TEST_F(IntermediateRendererTest, ACameraRequestIsDrawnByThatCameraOnly)
{
    Camera& first = NewCamera("first");
    NewCamera("second", 1.0f);
    Mesh& mesh = NewBoxMesh();
    // The two requests differ only in the last argument: the first belongs to one camera, the
    // second to the whole scene. The first camera thus sees 1 + 1 and the second 0 + 1.
    IntermediateRenderers::AddMesh(At(Vector3f(0, 0, 10)), &mesh, PPtr<Object>(), 0, true, true, 0, &first);
    IntermediateRenderers::AddMesh(At(Vector3f(0, 0, 10)), &mesh, PPtr<Object>(), 0, true, true, 0, nullptr);
    RunFrame();
    ASSERT_EQ(Rendered().size(), 2u);
    EXPECT_EQ(Rendered()[0].cameraIntermediate, 1u);
    EXPECT_EQ(Rendered()[0].sceneIntermediate, 1u);
    EXPECT_EQ(Rendered()[1].cameraIntermediate, 0u);
    EXPECT_EQ(Rendered()[1].sceneIntermediate, 1u) << "a scene-wide request is seen by every camera";
    EXPECT_EQ(first.GetIntermediateRenderers().GetCount(), 0u);
}

// Both ways a mesh goes: with its clean-up telling its users, and destroyed outright.
TEST_F(IntermediateRendererTest, AMeshDestroyedAfterARequestIsNeverTouchedAgain)
{
    NewCamera();
    for (bool toldUsers : {true, false})
    {
        // Rendered() grows from frame to frame, so it is emptied for the size check of the second
        // round.
        Rendered().clear();
        Mesh& mesh = NewBoxMesh();
        MeshIntermediateRenderer* renderer =
            IntermediateRenderers::AddMesh(At(Vector3f(0, 0, 10)), &mesh, PPtr<Object>(), 0, true, true, 0, nullptr);
        // A second request on the same mesh makes sure that every user lets go of it, not just the
        // one whose pointer is checked.
        IntermediateRenderers::AddMesh(At(Vector3f(0, 0, 12)), &mesh, PPtr<Object>(), 0, true, true, 0, nullptr);
        if (toldUsers)
            mesh.CleanupBeforeDelete();
        DestroySingleObject(&mesh);
        // The renderer itself is still alive, since requests are deleted at the end of a frame. It
        // has dropped its mesh pointer, so the Render call below finds nothing to draw.
        EXPECT_EQ(renderer->GetMesh(), nullptr);
        renderer->Render(0, VertexChannelBindings());
        EXPECT_TRUE(Draws().empty());
        RunFrame();  // culled with its bounds, then deleted: the freed mesh is not written to
        ASSERT_EQ(Rendered().size(), 1u);
        // Both requests are still culled, using the bounds they took when they were created.
        EXPECT_EQ(Rendered()[0].sceneIntermediate, 2u);
    }
}

TEST_F(IntermediateRendererTest, ARequestKeepsItsBoundsWhenTheMeshChanges)
{
    Mesh& mesh = NewBoxMesh();
    MeshIntermediateRenderer* renderer =
        IntermediateRenderers::AddMesh(At(Vector3f(0, 0, 10)), &mesh, PPtr<Object>(), 0, true, true, 0, nullptr);
    mesh.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(9, 9, 9)));
    // The bounds are fixed when the request is made, so the extent stays 1 although the mesh now
    // has 9. The mesh is still referenced and is drawn as usual.
    EXPECT_EQ(renderer->GetWorldAABB().GetExtent(), Vector3f(1, 1, 1));
    renderer->Render(0, VertexChannelBindings());
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].first, &mesh);
    // This deletes the renderer while the mesh lives on. The SetBounds call that follows would
    // reach freed memory if the renderer had not removed itself from the mesh's users.
    GetRendererScene().ClearIntermediate();
    mesh.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)));  // no user left to tell
}

TEST_F(IntermediateRendererTest, OutOfRangeLayersAndSubsetsBecomeZero)
{
    Mesh& mesh = NewBoxMesh();
    // Layer 40 does not fit a 32-bit layer mask, and the mesh has no subset 7. Both fall back to 0
    // instead of failing the request.
    MeshIntermediateRenderer* renderer =
        IntermediateRenderers::AddMesh(Matrix4x4f().SetIdentity(), &mesh, PPtr<Object>(), 40, false, true, 7, nullptr);
    EXPECT_EQ(renderer->GetLayer(), 0);
    EXPECT_EQ(renderer->GetSubsetIndex(), 0);
    // The culling node holds its own copy of the layer, so it must receive the corrected value
    // too.
    EXPECT_EQ(GetRendererScene().GetIntermediateRenderers().GetNodes()[0].layer, 0);
    EXPECT_FALSE(renderer->GetCastShadows());
}

TEST_F(IntermediateRendererTest, LightmapIndicesOutsideTheRangeAreRefused)
{
    RecordingRenderer renderer;
    LogCapture log;
    renderer.SetLightmapIndex(256);
    EXPECT_EQ(log.GetMessages(), (std::vector<std::string>{"Lightmap index must be less than 256"}));
    // A refused index leaves the old value in place, here the initial -1.
    EXPECT_EQ(renderer.GetLightmapIndex(), -1);
    renderer.SetLightmapIndex(254);
    // 254 is accepted as an index but does not count as lightmapped, so the two queries are not
    // interchangeable. An ordinary index such as 3 counts as lightmapped.
    EXPECT_FALSE(renderer.IsLightmapped());
    EXPECT_TRUE(renderer.HasLightmapIndex());
    renderer.SetLightmapIndex(3);
    EXPECT_TRUE(renderer.IsLightmapped());
}

}  // namespace

// Mesh filter and mesh renderer: the mesh handed over, the scaled copy under a non-uniform
// scale, local bounds from sub-meshes, and the sub-mesh drawing helpers.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Renderers/MeshDrawing.h"

namespace {

// Builds real mesh renderers on small quad strips, then reads back the mesh they draw, the bounds
// they report and the draws a recording device collected. The renderer tests change a scale, a
// mesh or a sub-mesh index and ask the renderer again, so they check that its cached state
// follows. A mesh reports its changes to its users by messages, which TwoMeshUser writes down
// through handlers bound when the fixture starts. SteppedClock replaces the engine's time, so that
// the age of a scaled copy advances frame by frame under the test's control.
class MeshRendererTest : public RendererTest {
protected:
    static Transform& TransformOf(Renderer& renderer) { return *renderer.GetGameObject()->QueryComponent<Transform>(); }
};

/// A component (a class ID no engine class uses) that uses two meshes and records which one each
/// mesh message names.
class TwoMeshUser : public Component {
public:
    enum { kClassID = 10 };
    // Both list nodes point back at this component, so a message sent through either one arrives
    // at the same object.
    explicit TwoMeshUser(MemoryLabel label) : Component(label), first(this), second(this) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    // The three handlers append to one list, so the test sees the order of messages as well as
    // their number. A null mesh is written as "?" and not dereferenced.
    void Modified(Mesh* mesh) { events.push_back("modified " + std::string(mesh != nullptr ? mesh->GetName() : "?")); }
    void BoundsModified(Mesh* mesh)
    {
        events.push_back("bounds " + std::string(mesh != nullptr ? mesh->GetName() : "?"));
    }
    void Deleted(Mesh* mesh) { events.push_back("deleted " + std::string(mesh != nullptr ? mesh->GetName() : "?")); }

    static void Register()
    {
        Object::RegisterClass(kClassID, Component::kClassID, "TwoMeshUser", sizeof(TwoMeshUser),
                              CreateObjectOfClass<TwoMeshUser>, false);
    }
    // Binds each mesh message to a method taking the Mesh pointer; the message's data becomes that
    // argument.
    static void Initialize()
    {
        RegisterMessageHandler<&TwoMeshUser::Modified>(kOnDidModifyMesh);
        RegisterMessageHandler<&TwoMeshUser::BoundsModified>(kOnDidModifyMeshBounds);
        RegisterMessageHandler<&TwoMeshUser::Deleted>(kOnDidModifyMeshDelete);
    }

    // One node for each mesh used: the test gives first to mesh A and second to mesh B, so the
    // component is a user of both at once.
    UserListNode first;
    UserListNode second;
    std::vector<std::string> events;
};

class MeshUserMessageTest : public RendererTest {
protected:
    void SetUp() override
    {
        // This SetUp does not call the base fixture's. It hands Start a function that hooks in the
        // registration of TwoMeshUser, because the class has to be known before the test can add
        // one to an object.
        Start([] { AddClassRegistrationHook(TwoMeshUser::kClassID, TwoMeshUser::Register, TwoMeshUser::Initialize,
                                            nullptr, nullptr); });
        m_Device = new BatchRecordingDevice();
        SetGfxDevice(m_Device);
    }
};

// Every mesh message carries the mesh, so that a user of several meshes knows which one changed.
TEST_F(MeshUserMessageTest, MeshMessagesNameTheMesh)
{
    Mesh& a = NewQuadStrip(1);
    a.SetName("A");
    Mesh& b = NewQuadStrip(1);
    b.SetName("B");
    TwoMeshUser& user = Add<TwoMeshUser>(NewObject());
    a.AddObjectUser(user.first);
    b.AddObjectUser(user.second);

    const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    // The calls alternate between B, A and B, so a handler that was given the wrong mesh would
    // show in the names. Comparing the whole list also proves that SetNormals sends no bounds
    // message and RecalculateBounds no modified message.
    b.SetNormals(normals, 4);
    a.RecalculateBounds();
    b.CleanupBeforeDelete();
    EXPECT_EQ((std::vector<std::string>{"modified B", "bounds A", "deleted B"}), user.events);
}

TEST_F(MeshRendererTest, RendererAddedAfterTheFilterGetsTheMesh)
{
    Mesh& mesh = NewQuadStrip(1);
    GameObject& gameObject = NewObject();
    Add<MeshFilter>(gameObject).SetSharedMesh(&mesh);
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    // The filter had its mesh before the renderer existed, so no later change could have delivered
    // it: the renderer must get it while being added.
    EXPECT_EQ(renderer.GetCachedMesh(), &mesh);
    EXPECT_EQ(renderer.GetSharedMeshPPtr(), PPtr<Mesh>(mesh.GetInstanceID()));

    // With both components in place, a new mesh on the filter must replace the one the renderer
    // has cached.
    Mesh& other = NewQuadStrip(2);
    gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(&other);
    EXPECT_EQ(renderer.GetCachedMesh(), &other);
}

TEST_F(MeshRendererTest, DestroyedMeshIsForgotten)
{
    Mesh& mesh = NewQuadStrip(1);
    MeshRenderer& renderer = NewMeshRenderer(&mesh);
    // The cleanup sends the delete message to the mesh's users. The renderer must drop its raw
    // pointer then, or its next draw would read a mesh that is going away.
    mesh.CleanupBeforeDelete();
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), nullptr);
}

TEST_F(MeshRendererTest, NonUniformScaleDrawsAPrivateScaledCopy)
{
    Mesh& mesh = NewQuadStrip(1);
    MeshRenderer& renderer = NewMeshRenderer(&mesh);
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &mesh);

    // Vertex 1 of the strip is (1, 0, 0), so a scale of 2 along x puts it at (2, 0, 0) in the
    // copy, while the shared mesh stays as it was for other renderers.
    TransformOf(renderer).SetLocalScale(Vector3f(2, 1, 1));
    Mesh* copy = renderer.GetMeshUsedForRendering();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &mesh);
    EXPECT_EQ(copy->GetVertexBegin()[1], Vector3f(2, 0, 0)) << "the scale is baked into the vertices";
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), copy) << "no change: the same copy";

    TransformOf(renderer).SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &mesh);
    EXPECT_EQ(renderer.GetScaledMesh(), nullptr) << "a uniform scale frees the copy";
}

// A change of the bounds alone (the material count here) keeps a non-uniform scale in the world
// bounds.
TEST_F(MeshRendererTest, BoundsChangedUnderANonUniformScaleKeepTheScaleInTheWorldBounds)
{
    Mesh& mesh = NewQuadStrip(1);
    MeshRenderer& renderer = NewMeshRenderer(&mesh);
    TransformOf(renderer).SetLocalScale(Vector3f(2, 3, 1));
    // Kept by value, so the later checks compare with the bounds from before the material count
    // changed. The quad's half size (0.5, 0.5, 0) times (2, 3, 1) gives (1, 1.5, 0).
    const AABB scaled = renderer.GetWorldAABB();
    EXPECT_EQ(Vector3f(1, 1.5f, 0), scaled.GetExtent());
    renderer.SetMaterialCount(2);
    EXPECT_EQ(scaled.GetExtent(), renderer.GetWorldAABB().GetExtent());
    EXPECT_EQ(scaled.GetCenter(), renderer.GetWorldAABB().GetCenter());
    EXPECT_EQ(Vector3f(1, 1.5f, 0), renderer.GetLocalAABB().GetExtent()) << "the local bounds carry the scale";
}

// A mesh uploaded as no longer readable keeps its vertices only in its device buffer, so no scaled
// copy can be made of them: the renderer draws the mesh itself with the scale in its world matrix,
// whether the mesh gave its vertices up before the renderer first drew or after it drew a copy.
TEST_F(MeshRendererTest, AMeshWithoutCpuVerticesIsDrawnWithTheScaleInTheWorldMatrix)
{
    // The quad's vertex 1. Put through the world matrix it tells where the scale lives: (2, 0, 0)
    // when the matrix carries it, (1, 0, 0) when the copy's vertices do. Were it in both, the mesh
    // would be drawn four times as wide.
    const Vector3f corner(1, 0, 0);
    Mesh& uploaded = NewQuadStrip(1);
    uploaded.UploadMeshData(true);
    MeshRenderer& early = NewMeshRenderer(&uploaded);
    TransformOf(early).SetLocalScale(Vector3f(2, 1, 1));
    EXPECT_EQ(Vector3f(1, 0.5f, 0), early.GetWorldAABB().GetExtent());
    EXPECT_EQ(Vector3f(2, 0, 0), early.GetTransformInfo().worldMatrix.MultiplyPoint3(corner));
    EXPECT_EQ(&uploaded, early.GetMeshUsedForRendering());
    AABB local;
    ASSERT_TRUE(CalculateLocalAABBFromRenderer(*early.GetGameObject(), local));
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), local.GetExtent()) << "the mesh's own bounds, for colliders to fit";
    early.Render(0, PositionNormalUV());
    EXPECT_EQ(1u, m_Device->draws.size()) << "the mesh is drawn";

    Mesh& readable = NewQuadStrip(1);
    MeshRenderer& late = NewMeshRenderer(&readable);
    TransformOf(late).SetLocalScale(Vector3f(2, 1, 1));
    // The result is dropped. As before the other matrix checks here, the world bounds are asked
    // for first so that the transform info is up to date when its matrix is read.
    late.GetWorldAABB();
    EXPECT_EQ(corner, late.GetTransformInfo().worldMatrix.MultiplyPoint3(corner)) << "the copy carries the scale";
    ASSERT_NE(&readable, late.GetMeshUsedForRendering());
    // The vertices go away after a copy was made, so the renderer has to give up that copy and
    // move the scale back into the matrix.
    readable.UploadMeshData(true);
    EXPECT_EQ(&readable, late.GetMeshUsedForRendering());
    EXPECT_EQ(nullptr, late.GetScaledMesh());
    late.GetWorldAABB();
    EXPECT_EQ(Vector3f(2, 0, 0), late.GetTransformInfo().worldMatrix.MultiplyPoint3(corner));
    EXPECT_EQ(Vector3f(1, 0.5f, 0), late.GetWorldAABB().GetExtent());
}

class SteppedClock : public TimeManagerInterface {
public:
    // Time follows from the frame number at 60 frames a second: frame 120 reads as 2.0 seconds.
    double GetCurTime() const override { return frame / 60.0; }
    int GetFrameCount() const override { return frame; }
    int frame = 1;
};

// A copy not drawn for a while is freed (by the next draw of any copy) and made again when its
// renderer draws; one drawn every frame stays. A run that shows ever more renderers under a
// non-uniform scale so keeps the copies of the recent ones only.
TEST_F(MeshRendererTest, AScaledCopyNotDrawnForAWhileIsFreedAndRemadeWhenDrawn)
{
    SteppedClock clock;
    // The engine keeps a pointer to this local clock, so it is taken out again at the end of the
    // test, before the clock goes out of scope.
    SetTimeManagerInterface(&clock);
    Mesh& mesh = NewQuadStrip(1);
    MeshRenderer& idle = NewMeshRenderer(&mesh);
    MeshRenderer& drawn = NewMeshRenderer(&mesh);
    TransformOf(idle).SetLocalScale(Vector3f(2, 1, 1));
    TransformOf(drawn).SetLocalScale(Vector3f(1, 2, 1));
    ASSERT_NE(idle.GetMeshUsedForRendering(), &mesh);
    Mesh* kept = drawn.GetMeshUsedForRendering();
    ASSERT_NE(kept, &mesh);
    // Counts the live meshes, the two scaled copies among them; after the loop exactly one fewer
    // must remain.
    const int live = Object::FindObjectsOfClass(Mesh::kClassID, nullptr, false);
    // About 33 seconds on the clock. Only the drawn renderer asks for its mesh, which renews its
    // copy each frame and gives the idle one's copy the chance to be freed.
    for (; clock.frame <= 2000; ++clock.frame)
        EXPECT_EQ(drawn.GetMeshUsedForRendering(), kept);
    EXPECT_EQ(idle.GetScaledMesh(), nullptr) << "the idle renderer's copy is kept";
    EXPECT_EQ(live - 1, Object::FindObjectsOfClass(Mesh::kClassID, nullptr, false));
    // Asking for the mesh again builds a new copy from the shared mesh, with the scale still set
    // on the transform.
    Mesh* remade = idle.GetMeshUsedForRendering();
    ASSERT_NE(remade, nullptr);
    ASSERT_NE(remade, &mesh);
    EXPECT_EQ(remade->GetVertexBegin()[1], Vector3f(2, 0, 0));
    EXPECT_EQ(drawn.GetScaledMesh(), kept);
    SetTimeManagerInterface(nullptr);
}

TEST_F(MeshRendererTest, StaticBatchPiecesNeverBuildAScaledCopy)
{
    Mesh& mesh = NewQuadStrip(1);
    MeshRenderer& renderer = NewMeshRenderer(&mesh);
    // Setting a subset index, even 0, marks the renderer as a piece of a static batch. The scale
    // set next would otherwise lead to a copy.
    renderer.SetSubsetIndex(0, 0);
    TransformOf(renderer).SetLocalScale(Vector3f(2, 1, 1));
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &mesh);
}

TEST_F(MeshRendererTest, LocalBoundsAreTheUnionOfTheSubMeshesItsMaterialsUse)
{
    Mesh& mesh = NewQuadStrip(3, 3);  // sub-mesh i covers x in [i, i + 1]
    MeshRenderer& renderer = NewMeshRenderer(&mesh);
    renderer.SetMaterialCount(3);
    // The materials use sub-meshes 2, 0 and 0, so x runs over [2, 3] and [0, 1]. Their union is
    // [0, 3], which spans the unused sub-mesh 1 as well.
    renderer.SetSubsetIndex(0, 2);
    renderer.SetSubsetIndex(1, 0);
    renderer.SetSubsetIndex(2, 0);
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetLocalAABB().GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(renderer.GetLocalAABB().GetMax(), Vector3f(3, 1, 0));

    // Index 7 is read as sub-mesh 2, the last of three. The other two slots name it too, so the
    // smallest x is 2; reading 7 as sub-mesh 0 would give 0.
    renderer.SetSubsetIndex(0, 7);
    renderer.SetSubsetIndex(1, 2);
    renderer.SetSubsetIndex(2, 2);
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetLocalAABB().GetMin(), Vector3f(2, 0, 0)) << "an index past the sub-meshes reads the last";
}

TEST_F(MeshRendererTest, DrawMeshSubsetClampsToTheLastSubMesh)
{
    Mesh& mesh = NewQuadStrip(2, 2);
    const VertexChannelBindings bindings = PositionNormalUV();
    // Both 5 and -1 end at sub-mesh 1: a negative index goes to the last sub-mesh, not to the
    // first. Sub-mesh 0 starts at byte 0 and has 6 indices, the two triangles of its quad.
    DrawMeshSubset(bindings, mesh, 5);
    DrawMeshSubset(bindings, mesh, -1);
    DrawMeshSubset(bindings, mesh, 0);
    ASSERT_EQ(m_Device->draws.size(), 3u);
    EXPECT_EQ(m_Device->draws[0].firstByte, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ(m_Device->draws[1].firstByte, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ(m_Device->draws[2].firstByte, 0u);
    EXPECT_EQ(m_Device->draws[2].indexCount, 6);
}

TEST_F(MeshRendererTest, RenderDrawsItsSubsetAndMeshIDs)
{
    Mesh& mesh = NewQuadStrip(2, 2);
    MeshRenderer& renderer = NewMeshRenderer(&mesh);
    // The first argument picks the sub-mesh, as the first vertex of the recorded draw shows.
    renderer.Render(1, PositionNormalUV());
    ASSERT_EQ(m_Device->draws.size(), 1u);
    EXPECT_EQ(m_Device->draws[0].firstVertex, int(mesh.GetSubMesh(1).firstVertex));
    EXPECT_EQ(renderer.GetMeshID(), mesh.GetMeshID());
    // Without a subset index the batch ID is 0; once one is set it is the instance ID of the mesh.
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), 0);
    renderer.SetSubsetIndex(0, 1);
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), mesh.GetInstanceID());
}

TEST_F(MeshRendererTest, LocalBoundsFromRendererOrFilter)
{
    Mesh& mesh = NewQuadStrip(2);
    MeshRenderer& renderer = NewMeshRenderer(&mesh);
    AABB bounds;
    ASSERT_TRUE(CalculateLocalAABBFromRenderer(*renderer.GetGameObject(), bounds));
    EXPECT_EQ(bounds.GetMax(), Vector3f(2, 1, 0));

    // With no renderer on the object the bounds come from the filter's mesh. With neither
    // component the function returns false, so a caller must check the result before using the
    // bounds.
    GameObject& filterOnly = NewObject();
    Add<MeshFilter>(filterOnly).SetSharedMesh(&mesh);
    ASSERT_TRUE(CalculateLocalAABBFromRenderer(filterOnly, bounds));
    EXPECT_EQ(bounds.GetExtent(), mesh.GetBounds().GetExtent());
    EXPECT_FALSE(CalculateLocalAABBFromRenderer(NewObject(), bounds));
}

}  // namespace

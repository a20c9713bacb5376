// The skinned mesh renderer: vertices moved by their bones (with one, two and four bones per
// vertex), the pose baked relative to the renderer, bounds measured from the bones, the skin
// queue, the stream hint of a renderer feeding a cloth, blend-shape weights and the meshes it
// refuses.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include <tuple>

#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Deforms small quad strips with known bone weights or blend-shape frames and compares the
// vertices, bounds and log messages with values worked out by hand. Deformation is reached in
// three ways: BakeMesh writes into a separate mesh, SkinImmediate deforms on demand, and
// UpdateAllSkinnedMeshes serves the renderers in the skin queue, whose result is read from their
// skin buffer. A renderer joins that queue when it is in the scene and becomes visible, so those
// tests run the pending pass and then BecameVisible before updating. Results are relative to the
// renderer, which stands at z 5, so vertices moved by bones at z 0 end at z -5. Refused input is
// recognised by searching the captured log for part of a message.
bool Contains(const std::vector<std::string>& messages, const std::string& part)
{
    for (const std::string& message : messages)
        if (message.find(part) != std::string::npos)
            return true;
    return false;
}

// Supplies the skinned strip, the bones and the renderer. The two bone pointers are shared state:
// they name the bones of the renderer made last, so a test with several renderers can move just
// the last one's bones through them.
class SkinnedMeshRendererTest : public RendererTest {
protected:
    // Two unit quads side by side: the first follows bone 0 alone, the second bones 0 and 1 half
    // each (and a third weight that only the four-bone blend uses). Both bind poses are identity,
    // so a bone's world matrix moves its vertices directly.
    Mesh& NewSkinnedStrip()
    {
        Mesh& mesh = NewQuadStrip(2);
        // One influence per vertex: the quads share no vertices, so 0 to 3 belong to the first and
        // 4 to 7 to the second.
        std::vector<BoneInfluence> skin(8);
        for (int i = 0; i < 8; ++i) {
            BoneInfluence& influence = skin[size_t(i)];
            influence.boneIndex[0] = 0;
            influence.weight[0] = 1.0f;
            // The weights 0.25, 0.25 and 0.5 add up to 1, and bone 1 is named twice, for 0.75 in
            // all. The largest weight comes last on purpose for the two-bone blend, which takes
            // the first two entries by position: 0.25 and 0.25 become half each.
            if (i >= 4) {
                influence.weight[0] = 0.25f;
                influence.boneIndex[1] = 1;
                influence.weight[1] = 0.25f;
                influence.boneIndex[2] = 1;
                influence.weight[2] = 0.5f;
            }
        }
        mesh.SetBoneWeights(skin.data(), uint32_t(skin.size()));
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        // The influences name bones 0 and 1, so the mesh needs a bind pose for each of them; with
        // fewer, skinning is refused.
        mesh.SetBindPoses(poses, 2);
        return mesh;
    }

    // A bone is simply the transform of an object of its own, without a parent, so moving one bone
    // leaves the other where it is.
    Transform& NewBone(const Vector3f& position)
    {
        Transform& bone = *NewObject().QueryComponent<Transform>();
        bone.SetPosition(position);
        return bone;
    }

    // A renderer at (0, 0, 5) over the strip, its bones at (10, 0, 0) and (0, 10, 0).
    SkinnedMeshRenderer& NewRenderer(Mesh& mesh)
    {
        m_Bone0 = &NewBone(Vector3f(10, 0, 0));
        m_Bone1 = &NewBone(Vector3f(0, 10, 0));
        GameObject& gameObject = NewObject();
        // The offset along z tells the two spaces apart: output in world space would have z 0,
        // output relative to the renderer has z -5.
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 5));
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(gameObject);
        renderer.SetMesh(&mesh);
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        // The position in this array is the number that boneIndex refers to, so m_Bone0 has to be
        // added first.
        bones.push_back(PPtr<Transform>(m_Bone0));
        bones.push_back(PPtr<Transform>(m_Bone1));
        renderer.SetBones(bones);
        return renderer;
    }

    // Vertex i of the deformed stream the renderer draws.
    static Vector3f SkinnedPosition(const SkinnedMeshRenderer& renderer, int i)
    {
        // The skin buffer is null until the renderer has been deformed, so callers assert that it
        // exists first. The cast relies on the buffer being a BufferedVBO, which gives access to
        // its vertex data in memory.
        const BufferedVBO& vbo = static_cast<const BufferedVBO&>(*renderer.GetSkinVBO());
        int stride = 0;
        const uint8_t* data = vbo.GetChannelDataAndStride(kShaderChannelVertex, stride);
        Vector3f position;
        // Vertex i starts i times stride bytes into the channel; copying the bytes avoids reading
        // a Vector3f through a byte pointer.
        std::memcpy(&position, data + size_t(i) * size_t(stride), sizeof(position));
        return position;
    }

    Transform* m_Bone0 = nullptr;
    Transform* m_Bone1 = nullptr;
};

TEST_F(SkinnedMeshRendererTest, BakingMovesEachVertexByItsBonesRelativeToTheRenderer)
{
    // Bone 0 takes (1, 0, 0) to (11, 0, 0) and bone 1 takes it to (1, 10, 0). Relative to the
    // renderer, that blends to (3.5, 7.5, -5) with four bones, (6, 5, -5) with two and (11, 0, -5)
    // with one.
    struct Case {
        int bonesPerVertex;
        Vector3f blended;  // where the second quad's first vertex, (1, 0, 0), goes
    };
    // Four bones: 0.25 of bone 0 and 0.75 of bone 1. Two: the first two weights renormalised to
    // half each. One: bone 0 alone.
    const Case cases[] = {
        {4, Vector3f(0.25f * 11 + 0.75f * 1, 0.75f * 10, -5)},
        {2, Vector3f(0.5f * 11 + 0.5f * 1, 0.5f * 10, -5)},
        {1, Vector3f(11, 0, -5)},
    };
    Mesh& mesh = NewSkinnedStrip();
    SkinnedMeshRenderer& renderer = NewRenderer(mesh);
    for (const Case& c : cases) {
        renderer.SetQuality(c.bonesPerVertex);
        Mesh& baked = NewMesh();
        renderer.BakeMesh(baked);
        ASSERT_EQ(baked.GetVertexCount(), 8u);
        // Vertex 0 follows bone 0 at full weight, so its place is the same for each quality and
        // can be compared exactly; the blended vertex gets a tolerance.
        EXPECT_EQ(baked.GetVertexBegin()[0], Vector3f(10, 0, -5)) << c.bonesPerVertex;
        const Vector3f blended = baked.GetVertexBegin()[4];
        EXPECT_NEAR(blended.x, c.blended.x, 1e-4f) << c.bonesPerVertex;
        EXPECT_NEAR(blended.y, c.blended.y, 1e-4f) << c.bonesPerVertex;
        EXPECT_NEAR(blended.z, c.blended.z, 1e-4f) << c.bonesPerVertex;
        EXPECT_EQ(baked.GetNormalBegin()[4], Vector3f(0, 0, 1)) << "bones that only move keep the normals";
        EXPECT_TRUE(baked.GetSkin().empty()) << "the baked mesh has no bone weights";
        EXPECT_EQ(baked.GetUvBegin(0)[5], mesh.GetUvBegin(0)[5]);
    }
    EXPECT_EQ(mesh.GetVertexBegin()[0], Vector3f(0, 0, 0)) << "the source mesh is untouched";
}

TEST_F(SkinnedMeshRendererTest, BoundsAreMeasuredFromTheBonesInTheRootsSpace)
{
    Mesh& mesh = NewSkinnedStrip();
    SkinnedMeshRenderer& renderer = NewRenderer(mesh);
    AABB bounds;
    // The box is the union of what each bone would do to its vertices at full weight. Bone 0 gives
    // x 10..12 and y 0..1, bone 1 gives x 1..2 and y 10..11, so the minimum x of 1 comes from bone
    // 1 and the minimum y of 0 from bone 0. A blended vertex is a weighted mean of such positions
    // and lies inside.
    renderer.GetLocalAABB(bounds);
    // Bone 0 carries the whole strip to x 10..12, bone 1 the second quad to y 10..11.
    EXPECT_EQ(bounds.GetMin(), Vector3f(1, 0, -5));
    EXPECT_EQ(bounds.GetMax(), Vector3f(12, 11, -5));

    // AABB takes a centre and a half size. The bones have not moved, so a centre of (1, 2, 3) can
    // only come from the stored box.
    renderer.SetLocalAABB(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
    renderer.GetLocalAABB(bounds);
    EXPECT_EQ(bounds.GetCenter(), Vector3f(1, 2, 3)) << "stored bounds replace computed ones";
}

TEST_F(SkinnedMeshRendererTest, WithoutBonesNothingIsDeformedAndTheBoundsAreEmptyUntilThereAreBones)
{
    Mesh& mesh = NewSkinnedStrip();
    SkinnedMeshRenderer& renderer = NewRenderer(mesh);
    // Replaces the bones set by NewRenderer. Their transforms stay alive in m_Bone0 and m_Bone1
    // and are put back further down.
    renderer.SetBones(dynamic_array<PPtr<Transform>>(kMemTempAlloc));
    EXPECT_FALSE(renderer.SkinImmediate(0));
    AABB bounds;
    renderer.GetLocalAABB(bounds);
    EXPECT_EQ(bounds.GetExtent(), Vector3f(0, 0, 0));

    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(m_Bone0));
    bones.push_back(PPtr<Transform>(m_Bone1));
    renderer.SetBones(bones);
    // Bounds that follow the bones every frame are turned off, so the new box has to come from the
    // change of bones.
    renderer.SetUpdateWhenOffscreen(false);
    renderer.GetLocalAABB(bounds);
    EXPECT_EQ(bounds.GetMax(), Vector3f(12, 11, -5)) << "the dirty bounds are measured again";
    EXPECT_TRUE(renderer.SkinImmediate(0));
}

TEST_F(SkinnedMeshRendererTest, TheSkinQueueDeformsVisibleRenderersWhenTheirBonesMove)
{
    Mesh& mesh = NewSkinnedStrip();
    SkinnedMeshRenderer& renderer = NewRenderer(mesh);
    renderer.SetQuality(1);
    // Being in the scene is not enough for the skin queue; the checks before and after
    // BecameVisible separate the two conditions.
    renderer.QueueSceneUpdate(true);
    ProcessPendingSceneUpdates();
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsInSkinQueue());
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInSkinQueue());

    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    ASSERT_NE(renderer.GetSkinVBO(), nullptr);
    EXPECT_EQ(SkinnedPosition(renderer, 0), Vector3f(10, 0, -5));
    // Nothing is queued again after the move: the renderer stays in the skin queue from one update
    // to the next, and the second update picks up the new bone position.
    m_Bone0->SetPosition(Vector3f(20, 0, 0));
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_EQ(SkinnedPosition(renderer, 0), Vector3f(20, 0, -5));

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInSkinQueue()) << "a disabled renderer leaves the scene and the queue";
    renderer.SetEnabled(true);
    ProcessPendingSceneUpdates();
    // Needed a second time, because leaving the scene ended the visible state and coming back does
    // not restore it.
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsInSkinQueue());
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsInSkinQueue());
}

TEST_F(SkinnedMeshRendererTest, TheCPURefillTellsTheBufferWhetherAClothReadsItsVertices)
{
    // Used just for its address: a non-null pointer is what marks the renderer as feeding a cloth
    // here.
    int cloth = 0;
    SkinnedMeshRenderer* renderers[2] = {&NewRenderer(NewSkinnedStrip()), &NewRenderer(NewSkinnedStrip())};
    renderers[1]->SetCloth(&cloth);
    // Both renderers have to be in the scene and visible, and so in the skin queue, before the
    // updates below.
    for (SkinnedMeshRenderer* renderer : renderers) {
        renderer->QueueSceneUpdate(true);
        ProcessPendingSceneUpdates();
        renderer->BecameVisible();
    }
    // While playing, the renderer feeding a cloth is deformed by the cloth pass.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    dynamic_array<SkinnedMeshRenderer*> clothList(kMemTempAlloc);
    // With both updates run, each renderer has its buffer filled, whichever of the two takes the
    // one with the cloth. The asserts below depend on that.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &clothList);
    ASSERT_NE(renderers[0]->GetSkinVBO(), nullptr);
    ASSERT_NE(renderers[1]->GetSkinVBO(), nullptr);
    EXPECT_TRUE(renderers[0]->GetSkinVBO()->GetStreamHint(0)) << "no cloth";
    EXPECT_FALSE(renderers[1]->GetSkinVBO()->GetStreamHint(0)) << "a cloth reads stream 0 back";
    // The renderer outlives this local variable, so the pointer is cleared before the variable
    // goes out of scope.
    renderers[1]->SetCloth(nullptr);
}

TEST_F(SkinnedMeshRendererTest, BoundsThatFollowTheBonesAreRefreshedEveryFrame)
{
    SkinnedMeshRenderer& renderer = NewRenderer(NewSkinnedStrip());
    renderer.SetUpdateWhenOffscreen(true);
    ProcessPendingSceneUpdates();
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsQueuedForSceneUpdate()) << "registered once a pass";
    // In world space the renderer's z of 5 cancels the -5 of the local box, leaving z 0.
    EXPECT_EQ(renderer.GetWorldAABB().GetMax(), Vector3f(12, 11, 0));

    m_Bone1->SetPosition(Vector3f(0, 20, 0));
    // The renderer has not been made visible in this test, so its bounds are kept up to date even
    // while it is off screen. Bone 1 now carries the second quad to y 20..21, hence the new
    // maximum of 21.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_TRUE(renderer.IsQueuedForSceneUpdate()) << "the skinning pass queues it for the next frame";
    ProcessPendingSceneUpdates();
    EXPECT_EQ(renderer.GetWorldAABB().GetMax(), Vector3f(12, 21, 0)) << "the bounds follow the moved bone";
}

TEST_F(SkinnedMeshRendererTest, MeshesItCannotDeformAreReported)
{
    SkinnedMeshRenderer& plain = NewRenderer(NewQuadStrip(1));
    {
        // The inner scope ends this capture before the second one starts, so each check sees the
        // messages of its own case.
        LogCapture log;
        // Called directly, without a scene node or the skin queue, so the refusal has to come from
        // Render itself.
        plain.Render(0, PositionNormalUV());
        EXPECT_TRUE(Contains(log.GetMessages(), "requires a mesh with skinning or blendshape information"));
    }
    EXPECT_EQ(plain.GetSkinVBO(), nullptr);

    Mesh& mesh = NewSkinnedStrip();
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh.SetBindPoses(&pose, 1);  // the influences name bone 1
    // The renderer still gets two bones; it is the mesh that has a single bind pose, so the
    // influences of the second quad point past it.
    SkinnedMeshRenderer& mismatched = NewRenderer(mesh);
    LogCapture log;
    EXPECT_FALSE(mismatched.SkinImmediate(0));
    EXPECT_TRUE(Contains(log.GetMessages(), "Bone influences do not match bones."));
}

TEST_F(SkinnedMeshRendererTest, BlendShapesMoveTheVerticesByTheirWeightedFrames)
{
    // Channel 0: two frames at full weights 50 and 100 moving vertex 0 by (1, 0, 0) with a normal
    // offset, then by (0, 2, 0). Channel 1: one frame at full weight 100 moving vertex 1 by
    // (0, 0, 4), without normals.
    Mesh& mesh = NewQuadStrip(1);
    // The data is flat. The vertices of all frames lie in one list, each frame in shapes names its
    // range by firstVertex and vertexCount, fullWeights runs parallel to shapes, and each channel
    // names its range of frames by frameIndex and frameCount. A blend vertex holds an offset and
    // the index of the mesh vertex it moves, so unmoved vertices need no entry.
    BlendShapeData& data = mesh.GetBlendShapeData();
    BlendShapeVertex first, second, third;
    first.vertex = Vector3f(1, 0, 0);
    first.normal = Vector3f(0, 1, 0);
    second.vertex = Vector3f(0, 2, 0);
    third.vertex = Vector3f(0, 0, 4);
    // A large offset on purpose: its frame has hasNormals false, so any use of it would show
    // clearly in the baked normals.
    third.normal = Vector3f(9, 9, 9);
    third.index = 1;
    data.vertices = {first, second, third};
    // One variable serves for three frames, since push_back copies it; fields not changed in
    // between carry over to the next frame.
    MeshBlendShape frame;
    frame.vertexCount = 1;
    frame.hasNormals = true;
    data.shapes.push_back(frame);
    frame.firstVertex = 1;
    data.shapes.push_back(frame);
    frame.firstVertex = 2;
    frame.hasNormals = false;
    data.shapes.push_back(frame);
    data.fullWeights = {50, 100, 100};
    data.channels.resize(2);
    data.channels[0].frameCount = 2;
    // The first two frames belong to channel 0, so channel 1 starts at frame 2, whose full weight
    // is the third entry.
    data.channels[1].frameIndex = 2;
    data.channels[1].frameCount = 1;
    // The strip has no bone weights, so the bones set here do not move it and the baked vertices
    // stay at z 0.
    SkinnedMeshRenderer& renderer = NewRenderer(mesh);

    struct Case {
        float weight0, weight1;
        Vector3f vertex0, vertex1, normal0;
    };
    // A weight of 75 lies halfway between 50 and 100, so vertex 0 moves by half of (1, 0, 0) plus
    // half of (0, 2, 0), which is (0.5, 1, 0). A weight of 25 is half of the first full weight,
    // 50, and gives half of that frame. Normals are offset without being normalised again: (0, 0,
    // 1) plus half of (0, 1, 0) is (0, 0.5, 1).
    const Case cases[] = {
        {75, 0, Vector3f(0.5f, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0.5f, 1)},   // both frames, half each
        {25, 0, Vector3f(0.5f, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0.5f, 1)},   // the first frame at half
        {150, 0, Vector3f(0, 2, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},        // past the last: the last fully
        {0, 200, Vector3f(0, 0, 0), Vector3f(1, 0, 4), Vector3f(0, 0, 1)},        // one frame, clamped
        {0, 0.00005f, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},   // negligible
    };
    for (const Case& c : cases) {
        // Both weights are set in each case because the renderer is reused and would keep the
        // previous ones.
        renderer.SetBlendShapeWeight(0, c.weight0);
        renderer.SetBlendShapeWeight(1, c.weight1);
        Mesh& baked = NewMesh();
        renderer.BakeMesh(baked);
        ASSERT_EQ(baked.GetVertexCount(), 4u);
        EXPECT_EQ(baked.GetVertexBegin()[0], c.vertex0) << c.weight0 << " " << c.weight1;
        EXPECT_EQ(baked.GetVertexBegin()[1], c.vertex1) << c.weight0 << " " << c.weight1;
        EXPECT_EQ(baked.GetNormalBegin()[0], c.normal0) << c.weight0 << " " << c.weight1;
        EXPECT_EQ(baked.GetNormalBegin()[1], Vector3f(0, 0, 1)) << "a frame without normals leaves them";
    }
    EXPECT_EQ(mesh.GetVertexBegin()[0], Vector3f(0, 0, 0)) << "the source mesh is untouched";
}

TEST_F(SkinnedMeshRendererTest, ABlendShapeMeshKeepsItsOwnBoundsScaledOrNot)
{
    Mesh& mesh = NewQuadStrip(1);
    // A single channel without frames is enough to make this a blend-shape mesh.
    mesh.GetBlendShapeData().channels.resize(1);
    SkinnedMeshRenderer& scaled = NewRenderer(mesh);
    scaled.GetGameObject()->QueryComponent<Transform>()->SetLocalScale(Vector3f(2, 2, 2));
    AABB bounds;
    scaled.GetLocalAABB(bounds);
    EXPECT_EQ(bounds.GetMax(), Vector3f(1, 1, 0)) << "drawn with the full matrix: the mesh's bounds";
    EXPECT_FLOAT_EQ(scaled.GetTransformInfo().invScale, 0.5f) << "a uniform scale of 2";

    // Without bones to measure, the mesh's bounds serve unscaled too (not the empty box, which
    // would cull the renderer wherever the camera looks).
    SkinnedMeshRenderer& unscaled = NewRenderer(mesh);
    unscaled.GetLocalAABB(bounds);
    EXPECT_EQ(bounds.GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(bounds.GetMax(), Vector3f(1, 1, 0));
    EXPECT_EQ(unscaled.GetWorldAABB().GetMax(), Vector3f(1, 1, 5)) << "moved with the renderer";
}

TEST_F(SkinnedMeshRendererTest, ItsFieldsFollowTheRenderersAndRoundTrip)
{
    typedef std::tuple<std::string, std::string, uint32_t> Field;
    Mesh& mesh = NewSkinnedStrip();
    // A weight can be set only for a channel the mesh has, so one is added for the weight set
    // below.
    mesh.GetBlendShapeData().channels.resize(1);
    SkinnedMeshRenderer& renderer = NewRenderer(mesh);
    TypeTree tree;
    GenerateTypeTree(renderer, tree);
    const std::vector<Field> expected = {
        {"m_Quality", "int", 0x800},
        {"m_UpdateWhenOffscreen", "bool", 0x800},
        {"m_Mesh", "PPtr<Mesh>", 0},
        {"m_Bones", "vector", 1},
        {"m_BlendShapeWeights", "vector", 0},
        {"m_RootBone", "PPtr<Transform>", 0},
        {"m_AABB", "AABB", 0},
        {"m_DirtyAABB", "bool", 1},
    };
    // Also guards the subtraction below, which is unsigned and would wrap with fewer children.
    ASSERT_GE(tree.children.size(), expected.size());
    std::vector<Field> fields;
    // The base renderer's fields come first in the tree, so the last eight children are this
    // class's own. The alignment flag is masked out and not compared.
    for (size_t i = tree.children.size() - expected.size(); i < tree.children.size(); ++i)
        fields.emplace_back(tree.children[i]->name, tree.children[i]->type,
                            tree.children[i]->metaFlags & ~uint32_t(kMetaAlignBytes));
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(tree.version, 2);

    renderer.SetQuality(2);
    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetRootBone(PPtr<Transform>(m_Bone1));
    renderer.SetBlendShapeWeight(0, 30.0f);
    renderer.SetLocalAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(renderer, bytes);
    // A new renderer on another object, without mesh or bones, so what it holds after reading
    // comes from the bytes.
    SkinnedMeshRenderer& read = Add<SkinnedMeshRenderer>(NewObject());
    ReadObjectFromVector(read, bytes);
    EXPECT_EQ(read.GetQuality(), 2);
    EXPECT_TRUE(read.GetUpdateWhenOffscreen());
    EXPECT_EQ(read.GetMesh(), &mesh);
    ASSERT_EQ(read.GetBones().size(), 2u);
    // References come back as the very same transforms, since those objects are still alive.
    EXPECT_EQ(static_cast<Transform*>(read.GetBones()[1]), m_Bone1);
    EXPECT_EQ(static_cast<Transform*>(read.GetRootBone()), m_Bone1);
    ASSERT_EQ(read.GetBlendShapeWeights().size(), 1u);
    EXPECT_EQ(read.GetBlendShapeWeights()[0], 30.0f);
    // Turned off so that the bounds do not follow the bones; the stored centre then shows that the
    // box was read back as not dirty.
    read.SetUpdateWhenOffscreen(false);
    AABB bounds;
    read.GetLocalAABB(bounds);
    EXPECT_EQ(bounds.GetCenter(), Vector3f(1, 2, 3)) << "stored bounds are not measured again";
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsExistOnlyForTheMeshsChannels)
{
    Mesh& mesh = NewSkinnedStrip();
    mesh.GetBlendShapeData().channels.resize(2);
    SkinnedMeshRenderer& renderer = NewRenderer(mesh);
    // Reading a channel whose weight has not been set gives 0 and does not require an earlier
    // write.
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 0.0f);
    renderer.SetBlendShapeWeight(1, 50.0f);
    ASSERT_EQ(renderer.GetBlendShapeWeights().size(), 2u) << "the weights grow to the channel count";
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 50.0f);

    LogCapture log;
    // The valid indices are 0 and 1, so 2 is the first one out of range. Setting it is reported
    // and changes nothing, and reading it gives 0.
    renderer.SetBlendShapeWeight(2, 1.0f);
    EXPECT_TRUE(Contains(log.GetMessages(), "Array index (2) is out of bounds (size=2)"));
    EXPECT_EQ(renderer.GetBlendShapeWeight(2), 0.0f);
}

}  // namespace

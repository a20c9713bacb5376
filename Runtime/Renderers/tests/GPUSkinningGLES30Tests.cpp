// The choice of the GPU path on the OpenGL ES 3.0 device: with the GPU skinning setting on, a
// boned renderer without an active blend shape is skinned by transform feedback into a static
// stream 0; a weight moves it to the CPU path with a dynamic stream 0 and back; the immediate
// deformation and baking never use the GPU.
#include <cstring>

#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/tests/GLES30DeviceFixture.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

namespace {

// Lives at file scope because the lambda that reads it captures nothing. The first test leaves it
// false, so SetUp turns it on again for every test.
bool s_GPUSkinningSetting = false;

// Each test gets its own device and scene world. SetUp brings up the device before the world, and
// TearDown takes them down in reverse.
class GPUSkinningGLES30Test : public GLES30DeviceTest, public RendererWorld {
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before the device is used.
        if (HasFatalFailure())
            return;
        Start();
        m_Installed = true;
        SetGfxDevice(m_Device.get());
        s_GPUSkinningSetting = true;
        SkinnedMeshRenderer::SetGPUSkinningSettingFunction([] { return s_GPUSkinningSetting; });
    }
    void TearDown() override
    {
        // Runs even when SetUp stopped early, so the lambda above does not stay installed for
        // later tests.
        SkinnedMeshRenderer::SetGPUSkinningSettingFunction(nullptr);
        if (m_Installed) {
            Stop();
            // m_Device gives up its pointer without destroying the device, so the base TearDown no
            // longer finds it there.
            m_Device.release();
            SetGfxDevice(nullptr);
        }
        GLES30DeviceTest::TearDown();
    }

    // One quad following bone 0 and one blending bones 0 and 1 half each; a blend-shape channel
    // lifts vertex 4 by (0, 0, 2) at full weight 100.
    Mesh& NewSkinnedStrip()
    {
        Mesh& mesh = NewQuadStrip(2);
        std::vector<BoneInfluence> skin(8);
        // Vertices 0 to 3 have weights 1 and 0, vertices 4 to 7 have 0.5 and 0.5. The first bone
        // index is never written and is relied on to be 0.
        for (int i = 0; i < 8; ++i) {
            skin[size_t(i)].weight[0] = i >= 4 ? 0.5f : 1.0f;
            skin[size_t(i)].boneIndex[1] = 1;
            skin[size_t(i)].weight[1] = i >= 4 ? 0.5f : 0.0f;
        }
        mesh.SetBoneWeightsChecked(skin.data(), uint32_t(skin.size()));  // in the skinned stream layout
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh.SetBindPoses(poses, 2);
        BlendShapeData& shapes = mesh.GetBlendShapeData();
        BlendShapeVertex lift;
        lift.vertex = Vector3f(0, 0, 2);
        lift.index = 4;
        shapes.vertices = {lift};
        shapes.shapes.resize(1);
        shapes.shapes[0].vertexCount = 1;
        // The channel's single frame is reached at weight 100, so weight 50 applies half the lift,
        // (0, 0, 1).
        shapes.fullWeights = {100};
        shapes.channels.resize(1);
        shapes.channels[0].frameCount = 1;
        return mesh;
    }
    // A loaded renderer at (0, 0, 5) in the skin queue, bones at (10, 0, 0) and (0, 10, 0), two
    // bones per vertex.
    SkinnedMeshRenderer& NewQueuedRenderer(Mesh& mesh)
    {
        Transform& bone0 = *NewObject().QueryComponent<Transform>();
        bone0.SetPosition(Vector3f(10, 0, 0));
        Transform& bone1 = *NewObject().QueryComponent<Transform>();
        bone1.SetPosition(Vector3f(0, 10, 0));
        GameObject& gameObject = NewObject();
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 5));
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(gameObject);
        renderer.SetMesh(&mesh);
        // Two bones per vertex keep both halves of the blend on vertices 4 to 7; the expected
        // positions depend on it.
        renderer.SetQuality(2);
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        bones.push_back(PPtr<Transform>(&bone0));
        bones.push_back(PPtr<Transform>(&bone1));
        renderer.SetBones(bones);
        renderer.AwakeAfterLoad(kDefaultAwakeFromLoad);
        renderer.QueueSceneUpdate(true);
        ProcessPendingSceneUpdates();
        renderer.BecameVisible();
        return renderer;
    }
    // One pass: the GPU-skinned meshes it counted.
    int Pass()
    {
        // Clearing the counters first limits the result to this pass. They are not cleared
        // afterwards, so a test can still read other counters of the same pass.
        m_Device->ResetFrameStats();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        return m_Device->GetFrameStats().counters.skinnedMeshes;
    }
    // Vertex i of stream 0 of the renderer's buffer as the GPU holds it.
    Vector3f DeformedPosition(const SkinnedMeshRenderer& renderer, int i)
    {
        // The cast is unchecked and holds only while the active device is the GLES one. The
        // renderer must already have a skin buffer, so a pass has to come first.
        GLES3VBO& vbo = static_cast<GLES3VBO&>(*renderer.GetSkinVBO());
        const int stride = vbo.GetStream(0).stride;
        // Stays at (-1, -1, -1) if mapping fails, which matches none of the expected positions.
        Vector3f position(-1, -1, -1);
        glBindBuffer(GL_COPY_READ_BUFFER, vbo.GetTransformFeedbackOutput()->GetName());
        const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, GLintptr(i * stride), sizeof(Vector3f),
                                              GL_MAP_READ_BIT);
        EXPECT_NE(mapped, nullptr);
        if (mapped != nullptr)
            std::memcpy(&position, mapped, sizeof(position));
        glUnmapBuffer(GL_COPY_READ_BUFFER);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        return position;
    }

    // Set once Start has run, so TearDown undoes only what SetUp really did.
    bool m_Installed = false;
};

// The tolerance applies to each component separately; the label tells apart the several checks
// within one test.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_P(GPUSkinningGLES30Test, ABonedRendererWithoutActiveBlendShapesSkinsOnTheGPU)
{
    SkinnedMeshRenderer& renderer = NewQueuedRenderer(NewSkinnedStrip());
    ASSERT_NE(renderer.GetGPUSkinningInfo(), nullptr) << "the device offers transform-feedback skinning";

    EXPECT_EQ(Pass(), 1);
    EXPECT_EQ(m_Device->GetFrameStats().counters.skinnedVertices, 8);
    ASSERT_NE(renderer.GetSkinVBO(), nullptr);
    EXPECT_EQ(renderer.GetSkinVBO()->GetStreamMode(0), kStreamModeStatic);
    // Results are relative to the renderer at (0, 0, 5): bone 0 at (10, 0, 0) carries a vertex at
    // the origin to (10, 0, -5).
    ExpectNear(DeformedPosition(renderer, 0), Vector3f(10, 0, -5), "bone 0 alone");
    // The bones average to (5, 5, 0). Vertex 4 adds its own x of 1 and the renderer's z of 5 is
    // subtracted, giving (6, 5, -5).
    ExpectNear(DeformedPosition(renderer, 4), Vector3f(6, 5, -5), "half of each bone");

    renderer.SetBlendShapeWeight(0, 50);
    EXPECT_EQ(Pass(), 0) << "an active blend shape goes to the CPU";
    EXPECT_EQ(renderer.GetSkinVBO()->GetStreamMode(0), kStreamModeDynamic) << "remade with a dynamic stream";
    // Half of the 2-unit lift raises z from -5 to -4. Both bones only translate, so the lift
    // passes through skinning unchanged.
    ExpectNear(DeformedPosition(renderer, 4), Vector3f(6, 5, -4), "lifted, then skinned");

    // This weight would lift z by only 0.000001, far below the tolerance of ExpectNear, so the
    // pass count and the stream mode are what prove the path.
    renderer.SetBlendShapeWeight(0, 0.00005f);
    EXPECT_EQ(Pass(), 1) << "a negligible weight is no active blend shape";
    EXPECT_EQ(renderer.GetSkinVBO()->GetStreamMode(0), kStreamModeStatic);
    ExpectNear(DeformedPosition(renderer, 4), Vector3f(6, 5, -5), "back on the GPU");

    s_GPUSkinningSetting = false;
    EXPECT_EQ(Pass(), 0) << "the setting is off";
    EXPECT_EQ(renderer.GetSkinVBO()->GetStreamMode(0), kStreamModeDynamic);
}

TEST_P(GPUSkinningGLES30Test, TheImmediateDeformationAndBakingNeverUseTheGPU)
{
    SkinnedMeshRenderer& renderer = NewQueuedRenderer(NewSkinnedStrip());
    // Starts from a renderer already skinned on the GPU, so the dynamic stream seen below is a
    // real change of path.
    ASSERT_EQ(Pass(), 1);
    // SkinImmediate is called outside Pass, so the counters are cleared by hand. They are not
    // cleared again before BakeMesh, so the last zero covers both calls.
    m_Device->ResetFrameStats();
    EXPECT_TRUE(renderer.SkinImmediate(renderer.GetChannelMask()));
    EXPECT_EQ(m_Device->GetFrameStats().counters.skinnedMeshes, 0);
    EXPECT_EQ(renderer.GetSkinVBO()->GetStreamMode(0), kStreamModeDynamic);
    ExpectNear(DeformedPosition(renderer, 4), Vector3f(6, 5, -5), "the same vertices from the CPU");

    Mesh& baked = NewMesh();
    renderer.BakeMesh(baked);
    EXPECT_EQ(m_Device->GetFrameStats().counters.skinnedMeshes, 0);
    ASSERT_EQ(baked.GetVertexCount(), 8u);
    // The baked vertex matches the skinned one, so baking too leaves positions relative to the
    // renderer.
    ExpectNear(baked.GetVertexBegin()[4], Vector3f(6, 5, -5), "baked");
}

// TEST_P bodies run once per listed value, so with one value each test runs once.
INSTANTIATE_TEST_SUITE_P(Api, GPUSkinningGLES30Test, ::testing::Values(3));

}  // namespace

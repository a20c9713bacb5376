// The skinning pass on the OpenGL ES 2.0 device: the queued renderers deformed as one skin group
// of jobs on the job scheduler, each job writing only the mapped stream 0 of its renderer's
// buffer, with the vertices the immediate deformation gives; a buffer that cannot be mapped keeps
// its last vertices; a stream holding other channels keeps them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

const int kCanaryBytes = 64;
const uint8_t kCanary = 0xCD;

// A GL buffer whose stream 0 is handed out as an exact-size block followed by a canary: what a
// job writes reaches GL (and this record) at unmapping, and a write past the stream shows in the
// canary. Mapping can be made to fail.
class GuardedGLES2VBO : public GLES2VBO {
public:
    explicit GuardedGLES2VBO(GfxDeviceGLES20& device) : GLES2VBO(device) {}

    bool MapStream(VertexStreamData& out, int stream) override
    {
        if (failMapping || !GLES2VBO::MapStream(out, stream))
            return false;
        m_Real = out.buffer;
        m_Bytes = size_t(out.stride) * size_t(out.vertexCount);
        m_Shadow.assign(m_Bytes + kCanaryBytes, kCanary);
        out.buffer = m_Shadow.data();
        return true;
    }
    void UnmapStream(int stream) override
    {
        if (m_Real != nullptr) {
            canaryIntact = canaryIntact && std::all_of(m_Shadow.begin() + long(m_Bytes), m_Shadow.end(),
                                                       [](uint8_t b) { return b == kCanary; });
            std::memcpy(m_Real, m_Shadow.data(), m_Bytes);
            written.assign(m_Shadow.begin(), m_Shadow.begin() + long(m_Bytes));
            ++writes;
            m_Real = nullptr;
        }
        GLES2VBO::UnmapStream(stream);
    }

    bool failMapping = false;
    bool canaryIntact = true;
    int writes = 0;
    /// Stream 0 as the last job left it.
    std::vector<uint8_t> written;

private:
    uint8_t* m_Real = nullptr;
    size_t m_Bytes = 0;
    std::vector<uint8_t> m_Shadow;
};

// The device with guarded buffers; it counts the skin groups and the jobs queued in them.
class SkinGroupGLES20Device : public GfxDeviceGLES20 {
public:
    VBO* CreateVBO() override
    {
        GuardedGLES2VBO* vbo = new GuardedGLES2VBO(*this);
        vbo->LinkInto(m_VBOList);
        return vbo;
    }
    void BeginSkinning(int expectedCount) override
    {
        ++groups;
        GfxDeviceGLES20::BeginSkinning(expectedCount);
    }
    void EndSkinning() override
    {
        lastGroupJobs = GetQueuedSkinJobCount();
        GfxDeviceGLES20::EndSkinning();
    }

    int groups = 0;
    int lastGroupJobs = 0;
};

// The threads that ran skin jobs.
std::mutex s_ThreadsLock;
std::set<std::thread::id> s_JobThreads;

void RecordingRunSkinJob(SkinJobInfo& info)
{
    {
        std::lock_guard<std::mutex> lock(s_ThreadsLock);
        s_JobThreads.insert(std::this_thread::get_id());
    }
    RunSkinJob(info);
}

class SkinningPassGLES20Test : public GLES20DeviceTest, public RendererWorld {
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Device.reset();
        m_Target.Bind();
        m_SkinDevice = new SkinGroupGLES20Device();
        m_Device.reset(m_SkinDevice);
        ResetDeviceView(*m_Device, kWidth, kHeight);
        Start();
        m_Installed = true;
        SetGfxDevice(m_Device.get());
        CreateJobScheduler();
        SkinJobFunctions functions = GetSkinJobFunctions();
        functions.run = RecordingRunSkinJob;
        SetSkinJobFunctions(functions);
        s_JobThreads.clear();
    }
    void TearDown() override
    {
        if (m_Installed) {
            Stop();
            DestroyJobScheduler();
            m_Device.release();
            SetGfxDevice(nullptr);
        }
        GLES20DeviceTest::TearDown();
    }

    // Two unit quads side by side: the first follows bone 0 alone, the second bones 0 and 1 a
    // quarter each and bone 1 another half (which only the four-bone blend uses). One blend-shape
    // channel lifts vertex 4 by (0, 0, 2) at full weight 100. Bind poses are the identity.
    Mesh& NewSkinnedStrip()
    {
        Mesh& mesh = NewQuadStrip(2);
        std::vector<BoneInfluence> skin(8);
        for (int i = 0; i < 8; ++i) {
            BoneInfluence& influence = skin[size_t(i)];
            influence.weight[0] = 1.0f;
            if (i >= 4) {
                influence.weight[0] = 0.25f;
                influence.boneIndex[1] = 1;
                influence.weight[1] = 0.25f;
                influence.boneIndex[2] = 1;
                influence.weight[2] = 0.5f;
            }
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
        MeshBlendShape frame;
        frame.vertexCount = 1;
        shapes.shapes = {frame};
        shapes.fullWeights = {100};
        shapes.channels.resize(1);
        shapes.channels[0].frameCount = 1;
        return mesh;
    }

    Transform& NewBone(const Vector3f& position)
    {
        Transform& bone = *NewObject().QueryComponent<Transform>();
        bone.SetPosition(position);
        return bone;
    }

    // A visible renderer at (0, 0, 5) in the skin queue, its bones at (10, 0, 0) and (0, 10, 0).
    SkinnedMeshRenderer& NewQueuedRenderer(Mesh& mesh, int quality)
    {
        Transform& bone0 = NewBone(Vector3f(10, 0, 0));
        Transform& bone1 = NewBone(Vector3f(0, 10, 0));
        GameObject& gameObject = NewObject();
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 5));
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(gameObject);
        renderer.SetMesh(&mesh);
        renderer.SetQuality(quality);
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        bones.push_back(PPtr<Transform>(&bone0));
        bones.push_back(PPtr<Transform>(&bone1));
        renderer.SetBones(bones);
        renderer.QueueSceneUpdate(true);
        ProcessPendingSceneUpdates();
        renderer.BecameVisible();
        return renderer;
    }

    static GuardedGLES2VBO& Buffer(const SkinnedMeshRenderer& renderer)
    {
        return static_cast<GuardedGLES2VBO&>(*renderer.GetSkinVBO());
    }
    static Vector3f WrittenPosition(const SkinnedMeshRenderer& renderer, int i)
    {
        const GuardedGLES2VBO& vbo = Buffer(renderer);
        const int stride = vbo.GetStream(0).stride;
        Vector3f position;
        std::memcpy(&position, vbo.written.data() + size_t(i) * size_t(stride), sizeof(position));
        return position;
    }

    SkinGroupGLES20Device* m_SkinDevice = nullptr;
    bool m_Installed = false;
};

void ExpectVertexNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_P(SkinningPassGLES20Test, QueuedRenderersAreOneSkinGroupWritingWhatTheImmediateDeformationWrites)
{
    struct Case {
        int bonesPerVertex;
        float weight;
        Vector3f blended;  // where the second quad's first vertex, (1, 0, 0), goes
    };
    // Four bones: 0.25 of bone 0 and 0.75 of bone 1; two: the first two weights renormalised to
    // half each; one: bone 0 alone. The bones only move, so a blend-shape lift of z survives.
    const Case cases[] = {
        {1, 0, Vector3f(11, 0, -5)},
        {2, 0, Vector3f(6, 5, -5)},
        {4, 0, Vector3f(0.25f * 11 + 0.75f * 1, 0.75f * 10, -5)},
        {1, 50, Vector3f(11, 0, -4)},
        {2, 50, Vector3f(6, 5, -4)},
        {4, 50, Vector3f(0.25f * 11 + 0.75f * 1, 0.75f * 10, -4)},
    };
    Mesh& mesh = NewSkinnedStrip();
    SkinnedMeshRenderer* renderers[3] = {&NewQueuedRenderer(mesh, 1), &NewQueuedRenderer(mesh, 2),
                                         &NewQueuedRenderer(mesh, 4)};
    for (float weight : {0.0f, 50.0f}) {
        for (SkinnedMeshRenderer* renderer : renderers)
            renderer->SetBlendShapeWeight(0, weight);
        m_SkinDevice->groups = 0;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        EXPECT_EQ(m_SkinDevice->groups, 1) << "one skin group for the pass";
        EXPECT_EQ(m_SkinDevice->lastGroupJobs, 3) << "one job per queued renderer";
        for (const Case& c : cases) {
            if (c.weight != weight)
                continue;
            const SkinnedMeshRenderer& renderer = *renderers[c.bonesPerVertex == 4 ? 2 : c.bonesPerVertex - 1];
            const GuardedGLES2VBO& vbo = Buffer(renderer);
            EXPECT_TRUE(vbo.canaryIntact) << c.bonesPerVertex << " bones";
            ExpectVertexNear(WrittenPosition(renderer, 0), Vector3f(10, 0, -5), "bone 0 alone");
            ExpectVertexNear(WrittenPosition(renderer, 4), c.blended, "the blended vertex");
        }
        // The immediate deformation is a group of one that writes the same bytes.
        for (SkinnedMeshRenderer* renderer : renderers) {
            const std::vector<uint8_t> pass = Buffer(*renderer).written;
            m_SkinDevice->groups = 0;
            EXPECT_TRUE(renderer->SkinImmediate(renderer->GetChannelMask()));
            EXPECT_EQ(m_SkinDevice->groups, 1);
            EXPECT_EQ(m_SkinDevice->lastGroupJobs, 1);
            EXPECT_EQ(Buffer(*renderer).written, pass) << renderer->GetQuality() << " bones, weight " << weight;
        }
    }
    EXPECT_FALSE(s_JobThreads.empty()) << "the jobs ran through the installed deformation";
}

TEST_P(SkinningPassGLES20Test, ABufferThatCannotBeMappedKeepsItsLastVertices)
{
    Mesh& mesh = NewSkinnedStrip();
    SkinnedMeshRenderer& kept = NewQueuedRenderer(mesh, 1);
    SkinnedMeshRenderer& moved = NewQueuedRenderer(mesh, 1);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    ASSERT_EQ(Buffer(kept).writes, 1);
    const std::vector<uint8_t> before = Buffer(kept).written;

    Buffer(kept).failMapping = true;
    static_cast<Transform*>(kept.GetBones()[0])->SetPosition(Vector3f(30, 0, 0));
    static_cast<Transform*>(moved.GetBones()[0])->SetPosition(Vector3f(30, 0, 0));
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_EQ(m_SkinDevice->lastGroupJobs, 1) << "the unmapped buffer's job is dropped";
    EXPECT_EQ(Buffer(kept).writes, 1);
    EXPECT_EQ(Buffer(kept).written, before);
    ExpectVertexNear(WrittenPosition(moved, 0), Vector3f(30, 0, -5), "the other renderer moves on");

    Buffer(kept).failMapping = false;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    ExpectVertexNear(WrittenPosition(kept, 0), Vector3f(30, 0, -5), "mapped again, deformed again");
}

// Many renderers over many frames on the workers (run under the thread sanitizer for races, and
// the canaries catch writes past an exact-size stream).
TEST_P(SkinningPassGLES20Test, EightRenderersOverAHundredFramesStayInTheirStreams)
{
    const int kRenderers = 8;
    const int kFrames = 100;
    Mesh& mesh = NewSkinnedStrip();
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int i = 0; i < kRenderers; ++i) {
        renderers.push_back(&NewQueuedRenderer(mesh, i % 2 == 0 ? 4 : 2));
        renderers.back()->SetBlendShapeWeight(0, i % 3 == 0 ? 100.0f : 0.0f);
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = 0; i < kRenderers; ++i)
            static_cast<Transform*>(renderers[size_t(i)]->GetBones()[0])
                ->SetPosition(Vector3f(float(frame + i), 0, 0));
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        ASSERT_EQ(m_SkinDevice->lastGroupJobs, kRenderers);
    }
    for (int i = 0; i < kRenderers; ++i) {
        const SkinnedMeshRenderer& renderer = *renderers[size_t(i)];
        EXPECT_TRUE(Buffer(renderer).canaryIntact) << i;
        EXPECT_EQ(Buffer(renderer).writes, kFrames) << i;
        ExpectVertexNear(WrittenPosition(renderer, 0), Vector3f(float(kFrames - 1 + i), 0, -5), "the last frame's pose");
    }
}

TEST_P(SkinningPassGLES20Test, AStreamWithOtherChannelsIsDeformedVertexByVertexKeepingThem)
{
    // Weights set without the re-layout leave the uvs in stream 0 beside positions and normals.
    Mesh& mesh = NewQuadStrip(1);
    std::vector<BoneInfluence> skin(4);
    for (BoneInfluence& influence : skin)
        influence.weight[0] = 1.0f;
    mesh.SetBoneWeights(skin.data(), uint32_t(skin.size()));
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh.SetBindPoses(&pose, 1);
    const VertexData& source = mesh.GetVertexData();
    ASSERT_NE(source.GetStream(0).channelMask & kShaderChannelTexCoord0Mask, 0u);
    SkinnedMeshRenderer& renderer = NewQueuedRenderer(mesh, 1);
    {
        LogCapture log;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        bool reported = false;
        for (const std::string& message : log.GetMessages())
            reported = reported || message.find("Skinned mesh stream should contain only positions") != std::string::npos;
        EXPECT_TRUE(reported);
    }
    const GuardedGLES2VBO& vbo = Buffer(renderer);
    ASSERT_FALSE(vbo.written.empty());
    EXPECT_TRUE(vbo.canaryIntact);
    const int stride = source.GetStream(0).stride;
    const int uvOffset = source.GetChannel(kShaderChannelTexCoord0).offset;
    for (int i = 0; i < 4; ++i) {
        Vector2f uv;
        std::memcpy(&uv, vbo.written.data() + size_t(i) * size_t(stride) + size_t(uvOffset), sizeof(uv));
        EXPECT_EQ(uv, mesh.GetUvBegin(0)[i]) << "vertex " << i << " keeps its uv";
    }
    ExpectVertexNear(WrittenPosition(renderer, 2), Vector3f(11, 1, -5), "moved by bone 0");
}

TEST_P(SkinningPassGLES20Test, TheGPUSkinningSettingChangesNothingHere)
{
    SkinnedMeshRenderer::SetGPUSkinningSettingFunction([] { return true; });
    SkinnedMeshRenderer& renderer = NewQueuedRenderer(NewSkinnedStrip(), 2);
    renderer.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(renderer.GetGPUSkinningInfo(), nullptr) << "this device cannot skin on the GPU";
    m_Device->ResetFrameStats();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    SkinnedMeshRenderer::SetGPUSkinningSettingFunction(nullptr);
    EXPECT_EQ(m_Device->GetFrameStats().counters.skinnedMeshes, 0);
    EXPECT_EQ(m_SkinDevice->lastGroupJobs, 1);
    EXPECT_EQ(renderer.GetSkinVBO()->GetStreamMode(0), kStreamModeDynamic);
    ExpectVertexNear(WrittenPosition(renderer, 4), Vector3f(6, 5, -5), "deformed on the CPU");
}

INSTANTIATE_TEST_SUITE_P(Api, SkinningPassGLES20Test, ::testing::Values(2));

}  // namespace

// Skinned mesh renderers without bone transforms under an Animator that keeps no transform
// hierarchy: a two-bone strip takes its bones from the animator's skeleton (its default pose
// before the first evaluation, then its clip), unbinds when the animator releases its set and
// binds again when next used; bones the skeleton does not have leave it undeformed; either may be
// destroyed first. On the OpenGL ES 2.0 device the strip is drawn by a camera and bends in the
// picture as its clip says, its palettes computed by the skin-matrix job on the job scheduler.
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/tests/AnimatorTestWorld.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Renderers/IAnimation.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/ScreenManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

const float kHalfWidth = 0.25f;
const float kSqrtHalf = 0.70710678f;

class AnimatorSkinningTest : public AnimatorWorldTest {
protected:
    void TearDown() override
    {
        for (Object* mesh : m_Meshes)
            DestroySingleObject(mesh);
        AnimatorWorldTest::TearDown();
    }

    /// Root, "Hips" at the root and "Hips/Spine" one unit along x from it: the strip's bones.
    Avatar& StripAvatar()
    {
        Avatar& avatar = NewAvatar([](ConstantBuilder& build) {
            AvatarConstant* avatar = build.New<AvatarConstant>();
            avatar->m_AvatarSkeleton.Set(build.MakeSkeleton({-1, 0, 1}, {0, PathHash("Hips"), PathHash("Hips/Spine")}));
            std::vector<xform> local(3);
            local[2].t.x = 1.0f;
            for (OffsetPtr<SkeletonPose>* pose : {&avatar->m_AvatarSkeletonPose, &avatar->m_DefaultPose})
            {
                SkeletonPose* record = build.New<SkeletonPose>();
                build.Fill(record->m_Count, record->m_X, local);
                pose->Set(record);
            }
            build.Fill(avatar->m_SkeletonNameIDArray, std::vector<uint32_t>{0, PathHash("Hips"), PathHash("Spine")});
            return avatar;
        });
        avatar.SetName("Strip");
        return avatar;
    }

    /// Two red quads along x, 0.5 tall: x 0..1 follows bone 0 (at the origin), x 1..2 bone 1 (at
    /// x = 1). The bones are named by the hashes.
    Mesh& StripMesh(const std::vector<uint32_t>& boneHashes)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Meshes.push_back(mesh);
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<ColorRGBA32> colors;
        std::vector<BoneInfluence> skin;
        std::vector<uint32_t> triangles;
        for (int quad = 0; quad < 2; ++quad)
        {
            const float x = float(quad);
            const uint32_t base = uint32_t(positions.size());
            for (const Vector3f& corner : {Vector3f(x, -kHalfWidth, 0), Vector3f(x + 1, -kHalfWidth, 0),
                                           Vector3f(x + 1, kHalfWidth, 0), Vector3f(x, kHalfWidth, 0)})
            {
                positions.push_back(corner);
                normals.push_back(Vector3f(0, 0, -1));
                uvs.push_back(Vector2f(0, 0));
                colors.push_back(ColorRGBA32(255, 0, 0, 255));
                BoneInfluence influence;
                influence.weight[0] = 1.0f;
                influence.boneIndex[0] = quad;
                skin.push_back(influence);
            }
            for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
                triangles.push_back(base + index);
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetUV(0, uvs.data(), uint32_t(uvs.size()));
        mesh->SetColors32(colors.data(), uint32_t(colors.size()));
        mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
        EXPECT_TRUE(mesh->SetBoneWeightsChecked(skin.data(), uint32_t(skin.size())));
        Matrix4x4f bindPoses[2];
        bindPoses[0].SetIdentity();
        bindPoses[1].SetTranslate(Vector3f(-1, 0, 0));
        mesh->SetBindPoses(bindPoses, 2);
        mesh->GetBoneNameHashes().assign(boneHashes.begin(), boneHashes.end());
        return *mesh;
    }

    struct StripRig {
        Animator* animator;
        SkinnedMeshRenderer* renderer;
    };
    /// An optimised animator on "Rig" playing once, over a second, a clip that turns "Hips/Spine"
    /// a quarter about z; the strip's renderer on its child "Body", without bone transforms.
    StripRig NewStripRig(const std::vector<uint32_t>& boneHashes)
    {
        AnimationClip& bend = NewLinearClip({TransformBinding(PathHash("Hips/Spine"), kBindRotation)}, 1.0f,
                                            {0, 0, 0, 1}, {0, 0, kSqrtHalf, kSqrtHalf}, false);
        GameObject& root = NewObject("Rig");
        Animator& animator = AddAnimator(root, &NewOneClipController(bend), &StripAvatar());
        animator.SetHasTransformHierarchy(false);
        animator.AwakeAfterLoad(kDefaultAwakeFromLoad);
        GameObject& body = NewObject("Body", &root);
        SkinnedMeshRenderer& renderer =
            static_cast<SkinnedMeshRenderer&>(AddComponent(body, SkinnedMeshRenderer::kClassID));
        renderer.SetMesh(&StripMesh(boneHashes));
        return StripRig{&animator, &renderer};
    }
    StripRig NewStripRig() { return NewStripRig({PathHash("Hips"), PathHash("Hips/Spine")}); }

    /// Where bone 1 puts the strip's far end, (2, 0, 0), or false when the bones do not resolve.
    static bool FarEnd(const SkinnedMeshRenderer& renderer, Vector3f& end)
    {
        Matrix4x4f bones[2];
        if (!renderer.GetSkinnedBoneWorldMatrices(bones, 2))
            return false;
        end = bones[1].MultiplyPoint3(Vector3f(1, 0, 0));
        return true;
    }

    static void ExpectNear(const Vector3f& expected, const Vector3f& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-4f);
        EXPECT_NEAR(expected.y, actual.y, 1e-4f);
        EXPECT_NEAR(expected.z, actual.z, 1e-4f);
    }

    std::vector<Object*> m_Meshes;
};

TEST_F(AnimatorSkinningTest, BonesComeFromTheAnimatorsSkeletonUntilItReleasesItsSet)
{
    StripRig rig = NewStripRig();
    Vector3f end;
    ASSERT_TRUE(FarEnd(*rig.renderer, end)) << "the default pose before any evaluation";
    ExpectNear(Vector3f(2, 0, 0), end);
    EXPECT_EQ(rig.animator, rig.renderer->GetBoundAnimator()) << "bound to the parent's animator";
    EXPECT_EQ((std::vector<uint16_t>{1, 2}), std::vector<uint16_t>(rig.renderer->GetSkeletonIndices().begin(),
                                                                   rig.renderer->GetSkeletonIndices().end()));

    RunAnimatorFrame(1.0f);
    ASSERT_TRUE(FarEnd(*rig.renderer, end)) << "the evaluated pose";
    ExpectNear(Vector3f(1, 1, 0), end);

    // Event code 3: the set goes, and the binding with it; the next use binds again, to the
    // default pose while the animator is unbound.
    rig.animator->ClearBindings();
    EXPECT_EQ(nullptr, rig.renderer->GetBoundAnimator());
    EXPECT_TRUE(rig.renderer->GetSkeletonIndices().empty());
    ASSERT_TRUE(FarEnd(*rig.renderer, end));
    EXPECT_EQ(rig.animator, rig.renderer->GetBoundAnimator());
    ExpectNear(Vector3f(2, 0, 0), end);

    // A mesh given a third bone in place is mapped again for it.
    Mesh& mesh = *rig.renderer->GetMesh();
    Matrix4x4f poses[3];
    poses[0].SetIdentity();
    poses[1].SetTranslate(Vector3f(-1, 0, 0));
    poses[2].SetIdentity();
    mesh.SetBindPoses(poses, 3);
    mesh.GetBoneNameHashes().push_back(PathHash("Hips/Spine"));
    Matrix4x4f threeBones[3];
    EXPECT_TRUE(rig.renderer->GetSkinnedBoneWorldMatrices(threeBones, 3));
    EXPECT_EQ(3u, rig.renderer->GetSkeletonIndices().size());

    // Bone transforms take over from the skeleton.
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(&TransformOf(*rig.animator->GetGameObject())));
    bones.push_back(PPtr<Transform>(&TransformOf(*rig.renderer->GetGameObject())));
    rig.renderer->SetBones(bones);
    EXPECT_EQ(nullptr, rig.renderer->GetBoundAnimator());
}

TEST_F(AnimatorSkinningTest, BonesTheSkeletonDoesNotHaveOrCountsThatDifferLeaveTheStripUndeformed)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> hashes;
        const char* message;
    };
    const Case cases[] = {
        {"an unknown bone", {PathHash("Hips"), PathHash("Hips/Tail")},
         "The input bones do not match the skeleton of the Avatar(Strip).\nPlease check if the Avatar is generated "
         "in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer."},
        {"one hash for two bind poses", {PathHash("Hips")}, "Bones do not match bindpose."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        StripRig rig = NewStripRig(c.hashes);
        log.Clear();
        Vector3f end;
        EXPECT_FALSE(FarEnd(*rig.renderer, end));
        EXPECT_TRUE(rig.renderer->GetSkeletonIndices().empty());
        EXPECT_EQ(std::vector<std::string>{c.message}, log.GetMessages());
        DestroyGameObjectHierarchy(*rig.animator->GetGameObject());
    }
}

// Bones that cannot be mapped are reported once, not at every use (each draw asks for the
// bones), and mapped again once the mesh's bones change.
TEST_F(AnimatorSkinningTest, BonesThatCannotBeMappedAreReportedOnceUntilTheMeshsBonesChange)
{
    const std::vector<uint32_t> cases[] = {{PathHash("Hips"), PathHash("Hips/Tail")}, {PathHash("Hips")}};
    for (const std::vector<uint32_t>& hashes : cases)
    {
        SCOPED_TRACE(hashes.size());
        LogCapture log;
        StripRig rig = NewStripRig(hashes);
        log.Clear();
        Vector3f end;
        for (int use = 0; use < 5; ++use)
            EXPECT_FALSE(FarEnd(*rig.renderer, end));
        EXPECT_EQ(1u, log.Count());
        Mesh& mesh = *rig.renderer->GetMesh();
        mesh.GetBoneNameHashes().clear();
        mesh.GetBoneNameHashes().push_back(PathHash("Hips"));
        mesh.GetBoneNameHashes().push_back(PathHash("Hips/Spine"));
        EXPECT_TRUE(FarEnd(*rig.renderer, end)) << "bones the skeleton has are mapped";
        EXPECT_EQ(1u, log.Count());
        DestroyGameObjectHierarchy(*rig.animator->GetGameObject());
    }
}

TEST_F(AnimatorSkinningTest, EitherMayBeDestroyedFirstWithOrWithoutDeactivation)
{
    struct Case {
        const char* name;
        bool animatorFirst;
        bool deactivated;
    };
    const Case cases[] = {
        {"animator first", true, true},
        {"renderer first", false, true},
        {"animator first, not deactivated", true, false},
        {"renderer first, not deactivated", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StripRig rig = NewStripRig();
        RunAnimatorFrame(0.5f);
        Vector3f end;
        ASSERT_TRUE(FarEnd(*rig.renderer, end));
        GameObject& root = *rig.animator->GetGameObject();
        Component* first = c.animatorFirst ? static_cast<Component*>(rig.animator) : rig.renderer;
        if (c.deactivated)
        {
            DestroyObjectImmediateChecked(first, true);
        }
        else
        {
            GameObject& owner = *first->GetGameObject();
            owner.RemoveComponentAtIndex(owner.GetComponentIndex(first));
            DestroySingleObject(first);
        }
        if (c.animatorFirst)
        {
            EXPECT_EQ(nullptr, rig.renderer->GetBoundAnimator());
            EXPECT_FALSE(FarEnd(*rig.renderer, end)) << "no animator left above it";
        }
        else
        {
            RunAnimatorFrame(0.5f);
            rig.animator->ClearBindings();
        }
        DestroyGameObjectHierarchy(root);
    }
}

// The drawing world: an orthographic camera over x -2..2 and y -1.5..1.5 looking along +z at a
// black background, 64 x 48 pixels of 1/16 unit.
const int kWidth = 64;
const int kHeight = 48;
const std::vector<int> kBackground = {0, 0, 0};
const std::vector<int> kStrip = {255, 0, 0};

// The module with its job counted: the pass computes animator-bound palettes through the job.
std::atomic<int> s_PoseJobs{0};
JobFunc s_ModuleJob = nullptr;

int CountedPoseJob(void* data)
{
    ++s_PoseJobs;
    return s_ModuleJob(data);
}

class CountingAnimation : public IAnimation {
public:
    explicit CountingAnimation(IAnimation& module) : m_Module(module)
    {
        s_ModuleJob = module.GetCalculateSkinMatricesTask();
    }
    const SkeletonPose* GetGlobalSpaceSkeletonPose(Component& animator) override
    {
        return m_Module.GetGlobalSpaceSkeletonPose(animator);
    }
    bool CalculateSkinMatrices(Component& animator, const uint16_t* nodes, int count, Matrix4x4f* out) override
    {
        return m_Module.CalculateSkinMatrices(animator, nodes, count, out);
    }
    JobFunc GetCalculateSkinMatricesTask() override { return CountedPoseJob; }
    bool PathHashesToIndices(Component& animator, const uint32_t* hashes, int count, uint16_t* indices) override
    {
        return m_Module.PathHashesToIndices(animator, hashes, count, indices);
    }

private:
    IAnimation& m_Module;
};

class AnimatorSkinningGLESTest : public AnimatorSkinningTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Start("animatorskin", true));
        m_Target.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kDepth24Stencil8);
        ASSERT_TRUE(m_Target.IsComplete());
        InitGraphicsCapsGLES20(m_Session.Caps(), GLESTestSession::kMaxTextureSizeForTests);
        SetGfxDevice(new GfxDeviceGLES20());
        GetGfxDevice()->SetViewport(0, 0, kWidth, kHeight);
        AnimatorSkinningTest::SetUp();
        InitQuelmarGlobals();
        InitializeBuiltinTextures();
        InstallForwardAndVertexLitPaths();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        GetScreenManager().SetScreenSize(float(kWidth), float(kHeight));
        if (GetJobScheduler() == nullptr)
        {
            CreateJobScheduler();
            m_OwnsScheduler = true;
        }
        m_Module = GetIAnimation();
        m_Counting.reset(new CountingAnimation(*m_Module));
        SetIAnimation(m_Counting.get());
        s_PoseJobs = 0;
        m_Started = true;
    }
    void TearDown() override
    {
        if (m_Started)
        {
            SetIAnimation(m_Module);
            for (GameObject* gameObject : m_Cameras)
                DestroyObjectImmediateChecked(gameObject);
            for (Object* object : m_Owned)
                DestroySingleObject(object);
            CleanupBuiltinTextures();
            SetRenderPathFunctions(RenderPathFunctions());
            AnimatorSkinningTest::TearDown();
            if (m_OwnsScheduler)
                DestroyJobScheduler();
        }
        SetGfxDevice(nullptr);
        m_Target.Destroy();
        m_Session.Stop();
    }

    Material* VertexColourMaterial()
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScriptText(EngineString(ReadContentShader("UI-Colored.shader").c_str()));
        Material* material = Material::CreateMaterial(shader, 0);
        m_Owned.push_back(material);
        m_Owned.push_back(shader);
        return material;
    }
    void NewCamera()
    {
        GameObject* eye = CreateGameObject("Eye", "Transform", nullptr);
        m_Cameras.push_back(eye);
        eye->QueryTransform()->SetPosition(Vector3f(0, 0, -5));
        AddComponentsByName(*eye, "Camera", nullptr);
        Camera& camera = *eye->QueryComponent<Camera>();
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.5f);
        camera.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    /// One rendered frame as the player loop makes it: the scene registration, the skinning pass,
    /// the cameras; the picture, bottom row first.
    std::vector<uint8_t> Frame()
    {
        m_Target.Bind();
        ProcessPendingSceneUpdates();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        GetRenderManager().RenderCameras();
        GetRendererScene().EndFrameVisibility();
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        EXPECT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kWidth, kHeight, rgba.data()));
        return rgba;
    }
    /// The pixel showing the world point (x, y).
    static std::vector<int> At(const std::vector<uint8_t>& rgba, float x, float y)
    {
        const int px = int((x + 2.0f) * 16.0f), py = int((y + 1.5f) * 16.0f);
        const uint8_t* p = &rgba[(size_t(py) * kWidth + size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }
    /// The strip's near half, its far end lying straight, turned an eighth and turned a quarter.
    struct Probes {
        std::vector<int> nearHalf, straight, eighth, quarter;
    };
    static Probes Probe(const std::vector<uint8_t>& rgba)
    {
        return Probes{At(rgba, 0.5f, 0.0f), At(rgba, 1.8f, 0.0f), At(rgba, 1.4f, 0.4f), At(rgba, 1.0f, 0.8f)};
    }
    static void ExpectBent(const Probes& probes, int shown)
    {
        EXPECT_EQ(kStrip, probes.nearHalf);
        EXPECT_EQ(shown == 0 ? kStrip : kBackground, probes.straight);
        EXPECT_EQ(shown == 1 ? kStrip : kBackground, probes.eighth);
        EXPECT_EQ(shown == 2 ? kStrip : kBackground, probes.quarter);
    }

    GLESTestSession m_Session;
    GLESOffscreenFramebuffer m_Target;
    std::vector<Object*> m_Owned;
    std::vector<GameObject*> m_Cameras;
    IAnimation* m_Module = nullptr;
    std::unique_ptr<CountingAnimation> m_Counting;
    bool m_OwnsScheduler = false;
    bool m_Started = false;
};

TEST_F(AnimatorSkinningGLESTest, TheStripBendsInThePictureAsItsClipSays)
{
    StripRig rig = NewStripRig();
    rig.renderer->SetMaterialCount(1);
    rig.renderer->SetMaterialRaw(PPtr<Material>(VertexColourMaterial()), 0);
    NewCamera();

    // Before the animator evaluates: the default pose, straight along x.
    ExpectBent(Probe(Frame()), 0);
    ASSERT_TRUE(rig.renderer->IsInSkinQueue()) << "seen by the camera";

    // Half-way through the clip an eighth turn, at its end a quarter; the pass computed the
    // palettes with the module's job.
    RunAnimatorFrame(0.5f);
    ExpectBent(Probe(Frame()), 1);
    RunAnimatorFrame(0.5f);
    ExpectBent(Probe(Frame()), 2);
    EXPECT_EQ(2, s_PoseJobs.load()) << "one job per frame after an evaluation";

    // The set released: the next frame binds again and draws the default pose.
    rig.animator->ClearBindings();
    EXPECT_EQ(nullptr, rig.renderer->GetBoundAnimator());
    ExpectBent(Probe(Frame()), 0);
    EXPECT_EQ(rig.animator, rig.renderer->GetBoundAnimator());
}

TEST_F(AnimatorSkinningGLESTest, AStripWhoseBonesTheSkeletonLacksIsNotDrawn)
{
    LogCapture log;
    StripRig rig = NewStripRig({PathHash("Hips"), PathHash("Hips/Tail")});
    rig.renderer->SetMaterialCount(1);
    rig.renderer->SetMaterialRaw(PPtr<Material>(VertexColourMaterial()), 0);
    NewCamera();
    RunAnimatorFrame(1.0f);
    const Probes probes = Probe(Frame());
    EXPECT_EQ(kBackground, probes.nearHalf);
    EXPECT_EQ(kBackground, probes.straight);
    EXPECT_EQ(nullptr, rig.renderer->GetSkinVBO()) << "never deformed";
}

} // namespace

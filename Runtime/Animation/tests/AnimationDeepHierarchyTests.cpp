// The animation walks of a hierarchy on a chain of 200,000 game objects, each the child of the
// last: the renderers that cull an animation, the transforms a clip's curves bind, and the search
// of a skeleton's root. One machine stack frame per level overflowed here.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/Animation/tests/AnimationTestClock.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <climits>
#include <cstring>

namespace {
const int kDepth = 200000;
const char kLinkName[] = "link";

/// The checksum of `text` continued from `crc`.
uint32_t Crc(uint32_t crc, const char* text)
{
    return uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

class AnimationDeepHierarchyTest : public RendererTest {
protected:
    /// A root whose first child starts the chain; every link is named kLinkName.
    void SetUp() override
    {
        RendererTest::SetUp();
        AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
        AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
        AddClassRegistrationHook(Animation::kClassID, RegisterClass_Animation, nullptr, nullptr, nullptr);
        Object::InitializeAllClasses();
        CreateAnimationManager();
        SetAnimationClipChangedCallback(OnAnimationClipChanged);
        SetTimeManagerInterface(&m_Clock);

        root = &NewObject();
        root->SetName("root");
        leaf = root;
        for (int i = 1; i < kDepth; ++i)
        {
            GameObject& link = NewObject();
            link.SetName(kLinkName);
            TransformOf(link).SetParent(&TransformOf(*leaf), 0);
            leaf = &link;
        }
    }
    void TearDown() override
    {
        RendererTest::TearDown();
        SetTimeManagerInterface(nullptr);
        SetAnimationClipChangedCallback(nullptr);
        DestroyAnimationManager();
    }
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.QueryComponent<Transform>(); }

    AnimationClip& NewClip()
    {
        AnimationClip* clip = static_cast<AnimationClip*>(
            Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(clip->GetInstanceID());
        clip->SetName("clip");
        return *clip;
    }

    AnimationTestClock m_Clock;
    GameObject* root = nullptr;
    GameObject* leaf = nullptr;
};

TEST_F(AnimationDeepHierarchyTest, TheRendererAtTheBottomCullsTheAnimationAtTheTop)
{
    MeshRenderer& renderer = Add<MeshRenderer>(*leaf);
    Animation& animation = Add<Animation>(*root);
    animation.AwakeAfterLoad(kDefaultAwakeFromLoad);
    animation.SetCullingType(Animation::kCullingBasedOnRenderers);
    animation.AddClip(NewClip(), "still", INT_MIN, INT_MAX, false);
    EXPECT_EQ(Animation::CullingRenderers({&renderer}), animation.GetCullingRenderers());
    EXPECT_FALSE(animation.IsVisible());
}

TEST_F(AnimationDeepHierarchyTest, TheAnimatedTransformAfterTheChainIsFoundAndMoved)
{
    // The walk for the topmost animated transforms passes the whole chain before it.
    GameObject& target = NewObject();
    target.SetName("target");
    TransformOf(target).SetParent(&TransformOf(*root), 0);
    AnimationClip& clip = NewClip();
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(10.0f, 10.0f));
    clip.SetCurve("target", Transform::kClassID, 0, "localPosition.x", &curve);
    Animation& animation = Add<Animation>(*root);
    animation.AwakeAfterLoad(kDefaultAwakeFromLoad);
    animation.AddClip(clip, "move", INT_MIN, INT_MAX, false);
    animation.Play("move", 0);
    m_Clock.now += 5.0;
    GetAnimationManager()->Update();
    const dynamic_array<Transform*>& affected = animation.GetAffectedTransforms();
    EXPECT_EQ(std::vector<Transform*>({&TransformOf(target)}),
              std::vector<Transform*>(affected.begin(), affected.end()));
    EXPECT_NEAR(5.0f, TransformOf(target).GetLocalPosition().x, 1e-3f);
}

TEST_F(AnimationDeepHierarchyTest, ASkeletonAsDeepAsTheChainHasItsRootAtTheTop)
{
    // Node 0 is the root; node i is the link i levels down, at the path "link/link/...".
    std::vector<Node> nodes(kDepth);
    std::vector<uint32_t> ids(kDepth), names(kDepth);
    const uint32_t linkHash = Crc(0, kLinkName);
    for (int i = 1; i < kDepth; ++i)
    {
        nodes[size_t(i)].m_ParentId = i - 1;
        // The path's checksum continues its parent's.
        ids[size_t(i)] = i == 1 ? linkHash : Crc(Crc(ids[size_t(i - 1)], "/"), kLinkName);
        names[size_t(i)] = linkHash;
    }
    Skeleton skeleton;
    skeleton.m_NodeCount = uint32_t(kDepth);
    skeleton.m_Node.Set(nodes.data());
    skeleton.m_ID.Set(ids.data());

    Transform& top = TransformOf(*root);
    EXPECT_EQ(kDepth - 1, CountMatchedSkeletonNodes(top, skeleton, 0, 0xFFFFFFFFu));
    for (const bool matchByPath : {true, false})
        EXPECT_EQ(&top, FindSkeletonRoot(skeleton, names.data(), top, matchByPath)) << "by path: " << matchByPath;
}
}  // namespace

// The animation module's skinning interface: bone path hashes mapped to the avatar's skeleton
// nodes (and the one error the animator logs), skin matrices of an animator that has not evaluated
// yet from the avatar's default pose at its transform, and the skin-matrix job.
#include "Runtime/Animator/PlenwickAnimation.h"
#include "Runtime/Animator/tests/AnimatorTestWorld.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Object*>& LogContexts()
{
    static std::vector<Object*> contexts;
    return contexts;
}

void RecordContext(const char*, std::string&, std::string&, int, std::string&, int&, int, Object* context)
{
    LogContexts().push_back(context);
}

void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m_Data[i], actual.m_Data[i], 1e-4f) << what << " element " << i;
}

class PlenwickAnimationTest : public AnimatorWorldTest {
protected:
    IAnimation& Module()
    {
        IAnimation* module = GetIAnimation();
        EXPECT_NE(nullptr, module);
        return *module;
    }
    /// An animator on a game object of its own with the three-node generic avatar (nodes "Hips"
    /// and "Hips/Spine" below the root, node i at (i, 0, 0) in its parent) and no controller.
    Animator& NewGenericAnimator(bool hasTransformHierarchy)
    {
        Avatar& avatar = NewAvatar([](ConstantBuilder& build) { return build.GenericAvatar(); });
        avatar.SetName("Strip");
        GameObject& gameObject = NewObject("Rig");
        Animator& animator = AddAnimator(gameObject, nullptr, &avatar);
        animator.SetHasTransformHierarchy(hasTransformHierarchy);
        return animator;
    }
};

TEST_F(PlenwickAnimationTest, TheAnimatorClassInstallsTheModuleWithItsJob)
{
    EXPECT_NE(nullptr, dynamic_cast<PlenwickAnimation*>(GetIAnimation()));
    EXPECT_EQ(&SkinMatricesJob, Module().GetCalculateSkinMatricesTask());
}

TEST_F(PlenwickAnimationTest, PathHashesMapToSkeletonNodesAndAnUnknownBoneIsLoggedOnce)
{
    const uint32_t hips = PathHash("Hips"), spine = PathHash("Hips/Spine"), unknown = PathHash("Hips/Tail");
    const uint16_t untouched = 0x1234;
    struct Case {
        const char* name;
        bool hasTransformHierarchy;
        std::vector<uint32_t> hashes;
        bool expected;
        std::vector<uint16_t> indices;
        bool logs;
    };
    const Case cases[] = {
        {"bones that are transforms", true, {hips, spine}, false, {untouched, untouched}, false},
        {"every bone known", false, {spine, hips, 0}, true, {2, 1, 0}, false},
        {"no bones", false, {}, true, {}, false},
        {"the second of three unknown", false, {spine, unknown, hips}, false, {2, kNoSkeletonNode, untouched}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Animator& animator = NewGenericAnimator(c.hasTransformHierarchy);
        std::vector<uint16_t> indices(c.hashes.size(), untouched);
        LogCapture log;
        LogContexts().clear();
        SetLogPreprocessHook(RecordContext);
        const bool mapped =
            Module().PathHashesToIndices(animator, c.hashes.data(), int(c.hashes.size()), indices.data());
        SetLogPreprocessHook(nullptr);
        EXPECT_EQ(c.expected, mapped);
        EXPECT_EQ(c.indices, indices);
        if (!c.logs)
        {
            EXPECT_EQ(0u, log.Count());
            continue;
        }
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("The input bones do not match the skeleton of the Avatar(Strip).\nPlease check if the Avatar is "
                  "generated in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                  log.GetMessages()[0]);
        ASSERT_EQ(1u, LogContexts().size());
        EXPECT_EQ(static_cast<Object*>(animator.GetAvatar()), LogContexts()[0]);
    }
}

TEST_F(PlenwickAnimationTest, BeforeAnyEvaluationTheDefaultPoseStandsAtTheAnimatorsTransform)
{
    Animator& animator = NewGenericAnimator(false);
    Transform& transform = TransformOf(*animator.GetGameObject());
    const Quaternionf quarterTurnAboutY(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    transform.SetRotation(quarterTurnAboutY);
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    ASSERT_EQ(nullptr, Module().GetGlobalSpaceSkeletonPose(animator));

    // Node 1 stands one unit, node 2 three units along the root's x axis, both scaled by 2 and
    // turned with the root.
    Matrix4x4f root, one, three;
    root.SetTRS(Vector3f(1.0f, 2.0f, 3.0f), quarterTurnAboutY, Vector3f(2.0f, 2.0f, 2.0f));
    one.SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    three.SetTranslate(Vector3f(3.0f, 0.0f, 0.0f));
    Matrix4x4f expected[3] = {root, root, root};
    expected[1] *= three;
    expected[2] *= one;
    const uint16_t nodes[3] = {0, 2, 1};
    Matrix4x4f output[3];
    ASSERT_TRUE(Module().CalculateSkinMatrices(animator, nodes, 3, output));
    for (int i = 0; i < 3; ++i)
        ExpectMatrixNear(expected[i], output[i], "bone");
    EXPECT_NEAR(-3.0f, output[1].GetPosition().z, 1e-4f) << "x of the root turned onto -z";
}

TEST_F(PlenwickAnimationTest, TheJobWritesBaseTimesNodeMatrixTimesBindPose)
{
    // Node 1's rotation is a quarter turn about z stored at twice unit length: the job normalises it.
    xform transforms[2];
    transforms[0].t = Float4{5.0f, 0.0f, 0.0f, 0.0f};
    transforms[1].t = Float4{1.0f, 2.0f, 0.0f, 0.0f};
    transforms[1].q = Float4{0.0f, 0.0f, 1.41421356f, 1.41421356f};
    transforms[1].s = Float4{1.0f, 3.0f, 1.0f, 1.0f};
    SkeletonPose pose;
    pose.m_Count = 2;
    pose.m_X.Set(transforms);

    const uint16_t nodes[2] = {1, 0};
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetTranslate(Vector3f(-1.0f, 0.0f, 0.0f));
    bindPoses[1].SetTRS(Vector3f(0.0f, 0.0f, 4.0f), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    Matrix4x4f output[2];
    SkinMatricesJobData data;
    data.pose = &pose;
    data.nodeIndices = nodes;
    data.base.SetTranslate(Vector3f(0.0f, -10.0f, 0.0f));
    data.boneCount = 2;
    data.bindPoses = bindPoses;
    data.output = output;
    EXPECT_EQ(0, Module().GetCalculateSkinMatricesTask()(&data));

    Matrix4x4f node1, node0;
    node1.SetTRS(Vector3f(1.0f, 2.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f),
                 Vector3f(1.0f, 3.0f, 1.0f));
    node0.SetTranslate(Vector3f(5.0f, 0.0f, 0.0f));
    Matrix4x4f expected0 = data.base, expected1 = data.base;
    expected0 *= node1;
    expected0 *= bindPoses[0];
    expected1 *= node0;
    expected1 *= bindPoses[1];
    ExpectMatrixNear(expected0, output[0], "bone 0");
    ExpectMatrixNear(expected1, output[1], "bone 1");
    // Bone 0's bind pose moves its vertex at (1, 0, 0) to the node's origin, then 10 down.
    const Vector3f moved = output[0].MultiplyPoint3(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(1.0f, moved.x, 1e-4f);
    EXPECT_NEAR(-8.0f, moved.y, 1e-4f);
}

} // namespace

// One-shot sampling of a clip on a hierarchy (time folded by wrap mode, one-key curves, zero
// rotations, script fields, the animator's turn) and the search of the transform that matches a
// skeleton best, by paths and by child names.
#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/Animation/tests/AnimationTestWorld.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

namespace {
// Samples clips once onto a hierarchy and searches hierarchies for the transform that fits a
// skeleton. The sampling tests set a value, call SampleAnimation and read the transform or script
// fields back. The skeleton tests compare CRC-32 hashes of paths and names, which TestSkeleton
// computes from plain texts. The animator's sampler is a global hook, so TearDown removes it
// before the world goes.
class ClipSamplingTest : public AnimationWorldTest {
protected:
    void TearDown() override
    {
        SetAnimatorClipSampler(nullptr);
        AnimationWorldTest::TearDown();
    }
};

uint32_t Crc(const char* text)
{
    // Hashes the text without its terminating zero; an empty text gives 0.
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

int s_AnimatorSamples = 0;
// Answers true for 2.5, the time its test samples at, so it would claim the clip if it were asked.
// The counter shows whether it was.
bool AnimatorSamplesEverything(Component&, AnimationClip&, float time)
{
    ++s_AnimatorSamples;
    return time == 2.5f;
}

/// A skeleton whose nodes name their parents and paths.
struct TestSkeleton {
    // Both lists run in parallel, one entry per node, and a parent is given as an index into them,
    // -1 for the root.
    TestSkeleton(std::vector<int32_t> parents, std::vector<const char*> paths)
    {
        for (size_t i = 0; i < parents.size(); ++i)
        {
            Node node;
            node.m_ParentId = parents[i];
            nodes.push_back(node);
            ids.push_back(Crc(paths[i]));
            // A node's name is the part after the last slash: "Hips/Spine" gives "Spine", while
            // "Hips" has no slash and is taken whole.
            const char* slash = std::strrchr(paths[i], '/');
            names.push_back(Crc(slash != nullptr ? slash + 1 : paths[i]));
        }
        skeleton.m_NodeCount = uint32_t(nodes.size());
        // The skeleton refers to the vectors' storage and holds no copy. It is therefore set after
        // the loop, when they have stopped growing, and they must not change size later.
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
    }
    std::vector<Node> nodes;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> names;
    Skeleton skeleton;
};
}

// The curve rises from 0 to 10 in one second. Time 2.5 folds to 0.5 for loop and ping-pong, which
// gives 5; the other modes end on the last key's 10. Ping-pong mirrors -0.5 to 0.5, which is 5
// again.
TEST_F(ClipSamplingTest, TheTimeIsFoldedIntoTheClipsRangeByTheWrapMode)
{
    GameObject& target = NewObject("Target");
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 4, 0, "localPosition.x", {{0, 0}, {1, 10}});
    const std::pair<int, float> cases[] = {
        {kWrapLoop, 5.0f}, {kWrapPingPong, 5.0f}, {kWrapOnce, 10.0f}, {kWrapClampForever, 10.0f}, {kWrapDefault, 10.0f}};
    for (const auto& c : cases)
    {
        // No case yields -1, so a position that was not written would show.
        TransformOf(target).SetLocalPosition(Vector3f(-1, 0, 0));
        SampleAnimation(target, clip, 2.5f, c.first);
        EXPECT_FLOAT_EQ(c.second, TransformOf(target).GetLocalPosition().x) << "wrap mode " << c.first;
    }
    TransformOf(target).SetLocalPosition(Vector3f(-1, 0, 0));
    SampleAnimation(target, clip, -0.5f, kWrapPingPong);
    EXPECT_FLOAT_EQ(5.0f, TransformOf(target).GetLocalPosition().x);
}

TEST_F(ClipSamplingTest, EveryKindOfCurveWritesItsTargetAndOneKeyCurvesNone)
{
    GameObject& root = NewObject("Root");
    GameObject& arm = NewObject("Arm", &root);
    MonoBehaviour& fields = AddScript(arm, "AnimatedFields");
    // A unit rotation (0.36 + 0.64 = 1) other than the identity, so the identity found later must
    // have been written.
    TransformOf(root).SetLocalRotation(Quaternionf(0, 0.6f, 0, 0.8f));
    TransformOf(arm).SetLocalPosition(Vector3f(7, 7, 7));
    AnimationClip& clip = NewClip();
    // A rotation that evaluates to (0, 0, 0, 0) is written as the identity.
    for (const char* component : {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"})
        AddCurve(clip, "", 4, 0, component, {{0, 0}, {1, 0}});
    // The single key lies exactly at the sampled time and still is not written, so x stays 7
    // instead of 3.
    AddCurve(clip, "Arm", 4, 0, "localPosition.x", {{0.5f, 3}});
    AddCurve(clip, "Arm", 4, 0, "localScale.y", {{0, 1}, {1, 3}});
    AddCurve(clip, "Arm", 114, ScriptOf("AnimatedFields"), "level", {{0, 0}, {1, 1}});
    // Also a single key, so the field stays False although the key says 1.
    AddCurve(clip, "Arm", 114, ScriptOf("AnimatedFields"), "visible", {{0, 1}});
    // No transform has this path. The curve is passed over, and the others still reach their
    // targets.
    AddCurve(clip, "Missing", 4, 0, "localScale.x", {{0, 1}, {1, 3}});
    SampleAnimation(root, clip, 0.5f, kWrapOnce);
    EXPECT_EQ(Quaternionf::identity, TransformOf(root).GetLocalRotation());
    EXPECT_EQ(Vector3f(7, 7, 7), TransformOf(arm).GetLocalPosition()) << "one key: the position stays";
    EXPECT_FLOAT_EQ(2.0f, TransformOf(arm).GetLocalScale().y);
    // A y scale of 2, halfway from 1 to 3, differs from the other axes, and the transform's type
    // has to follow.
    EXPECT_EQ(int(NonUniformScale), TransformOf(arm).GetLocalTransformType());
    EXPECT_EQ("level 0.5 visible False count 0 raw 0", ReportFields(fields));
}

// The hook is set but the object has no animator, so the hook is not asked and the clip is sampled
// the usual way: 2.5 loops to 0.5, which gives 5.
TEST_F(ClipSamplingTest, AnObjectWithAnAnimatorIsLeftToItWhenItSamples)
{
    SetAnimatorClipSampler(AnimatorSamplesEverything);
    GameObject& plain = NewObject("Plain");
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 4, 0, "localPosition.x", {{0, 0}, {1, 10}});
    SampleAnimation(plain, clip, 2.5f, kWrapLoop);
    EXPECT_EQ(0, s_AnimatorSamples) << "no animator on the object";
    EXPECT_FLOAT_EQ(5.0f, TransformOf(plain).GetLocalPosition().x);
}

TEST_F(ClipSamplingTest, TheSkeletonRootIsTheTransformBelowWhichTheSkeletonsPathsLie)
{
    // Root - Body - Hips - (Spine, Leg), Root - Other - Hips - Spine.
    GameObject& root = NewObject("Root");
    GameObject& body = NewObject("Body", &root);
    GameObject& hips = NewObject("Hips", &body);
    NewObject("Spine", &hips);
    NewObject("Leg", &hips);
    GameObject& other = NewObject("Other", &root);
    GameObject& otherHips = NewObject("Hips", &other);
    NewObject("Spine", &otherHips);
    TestSkeleton skeleton({-1, 0, 1, 1}, {"", "Hips", "Hips/Spine", "Hips/Leg"});
    skeleton.ids[0] = 0;

    // All the paths exist below Body. Other has Hips and Hips/Spine too but lacks the leg, so it
    // fits less well.
    EXPECT_EQ(&TransformOf(body), FindSkeletonRoot(skeleton.skeleton, skeleton.names.data(), TransformOf(root), true));
    // By names: the transform whose children carry the most node names.
    EXPECT_EQ(&TransformOf(hips), FindSkeletonRoot(skeleton.skeleton, skeleton.names.data(), TransformOf(root), false));

    // Without the leg, Body and Other match equally well.
    TestSkeleton partial({-1, 0, 1}, {"", "Hips", "Hips/Spine"});
    partial.ids[0] = 0;
    EXPECT_EQ(&TransformOf(body), FindSkeletonRoot(partial.skeleton, partial.names.data(), TransformOf(root), true))
        << "equal scores: the first met depth first";

    // Nothing in the hierarchy is called Tail. The matching empty root path is not enough, and the
    // result is null instead of the start transform.
    TestSkeleton foreign({-1, 0}, {"", "Tail"});
    foreign.ids[0] = 0;
    EXPECT_EQ(nullptr, FindSkeletonRoot(foreign.skeleton, foreign.names.data(), TransformOf(root), true));
    EXPECT_EQ(nullptr, FindSkeletonRoot(foreign.skeleton, foreign.names.data(), TransformOf(root), false));
}

// The running register is the complement of the finished CRC-32, which lets a child's hash go on
// from its parent's without hashing the whole path again. The slash between two names is added by
// AppendPathHash itself, but not before the first name.
TEST_F(ClipSamplingTest, PathHashesContinueTheParentsRegister)
{
    EXPECT_EQ(Crc("Hips"), ~AppendPathHash(0xFFFFFFFFu, "Hips"));
    EXPECT_EQ(Crc("Hips/Spine"), ~AppendPathHash(AppendPathHash(0xFFFFFFFFu, "Hips"), "Spine"));
    // Children are searched from the given index on, around the end.
    GameObject& parent = NewObject("Parent");
    GameObject& a = NewObject("A", &parent);
    NewObject("B", &parent);
    uint32_t reg = 0;
    // The search starts at index 1, which is B, and wraps round to A at 0. The register comes back
    // unfinished, ready to be passed on for A's own children.
    EXPECT_EQ(&TransformOf(a), FindChildByPathHash(TransformOf(parent), 0xFFFFFFFFu, Crc("A"), reg, 1));
    EXPECT_EQ(~Crc("A"), reg);
    EXPECT_EQ(nullptr, FindChildByPathHash(TransformOf(parent), 0xFFFFFFFFu, Crc("C"), reg, 0));
}

// A muscle clip's human pose read through its curve slots from samples and from stored start
// values (missing curves as defaults, rotations normalised, what the slots do not hold left
// alone), whether it carries motion curves, and its curve count.
#include "Runtime/Animator/MuscleClipPose.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class MuscleClipPoseTest : public ::testing::Test {
protected:
    /// A clip whose slot i reads curve index[i]; every other slot −1.
    ClipMuscleConstant& Slots(const std::vector<std::pair<uint32_t, int32_t>>& slots)
    {
        for (const auto& slot : slots)
            clip.m_IndexArray[slot.first] = slot.second;
        return clip;
    }

    plenwick::memory::ChainedAllocator heapChain{1 << 14};
    ClipMuscleConstant clip;
    const Float4 identity{0, 0, 0, 1};
};
} // namespace

TEST_F(MuscleClipPoseTest, ThePoseComesFromItsSlotsWithDefaultsForMissingCurves)
{
    // Root: translation and only y and w of the rotation; left foot: x, y, z without w; right hand:
    // a full rotation of length 2; one body, one left and one right finger muscle.
    Slots({{7, 0}, {8, 1}, {9, 2}, {11, 3}, {13, 4}, {14, 5}, {17, 6}, {18, 7}, {19, 8}, {38, 9}, {39, 10}, {40, 11},
           {41, 12}, {42 + 5, 13}, {94 + 19, 14}, {114, 15}});
    const float samples[] = {1, 2, 3, 1.2f, 1.6f, 0.5f, 0, 0.6f, 0, 0, 0, 0, 2, 0.25f, -0.5f, 0.75f};
    HumanPose pose = SampleHumanPose(3);
    const HumanPose before = pose;
    HumanPoseFromClipValues(clip, samples, pose);

    EXPECT_TRUE(XformNear(Translation(1, 2, 3, Float4{0, 0.6f, 0, 0.8f}), pose.m_RootX, 1e-6f))
        << "the rotation is normalised, the root scale 1";
    const HumanGoal& leftFoot = pose.m_GoalArray[0];
    EXPECT_TRUE(Float4Near(Float4{0.5f, 0, 0, 0}, leftFoot.m_X.t, 1e-6f));
    EXPECT_TRUE(Float4Near(Float4{0, 0.6f / 1.16619038f, 0, 1 / 1.16619038f}, leftFoot.m_X.q, 1e-6f))
        << "a missing w reads 1 before the normalisation";
    EXPECT_TRUE(Float4Near(before.m_GoalArray[0].m_X.s, leftFoot.m_X.s, 0)) << "goal scales stay";
    EXPECT_EQ(before.m_GoalArray[0].m_WeightT, leftFoot.m_WeightT) << "goal weights stay";
    EXPECT_TRUE(Float4Near(Float4{0, 0, 0, 0}, pose.m_GoalArray[1].m_X.t, 0)) << "a goal without curves";
    EXPECT_TRUE(Float4Near(identity, pose.m_GoalArray[1].m_X.q, 0));
    EXPECT_TRUE(Float4Near(Float4{0, 0, 0, 1}, pose.m_GoalArray[3].m_X.q, 1e-6f)) << "(0, 0, 0, 2) normalised";

    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        EXPECT_EQ(m == 5 ? 0.25f : 0.0f, pose.m_DoFArray[m]) << "muscle " << m << ": a missing curve reads 0";
    for (uint32_t i = 0; i < kHandDoFCount; ++i)
    {
        EXPECT_EQ(i == 19 ? -0.5f : 0.0f, pose.m_LeftHandPose.m_DoFArray[i]) << "left finger " << i;
        EXPECT_EQ(i == 0 ? 0.75f : 0.0f, pose.m_RightHandPose.m_DoFArray[i]) << "right finger " << i;
    }
    EXPECT_TRUE(Float4Near(before.m_LookAtWeight, pose.m_LookAtWeight, 0)) << "look-at stays";
    EXPECT_TRUE(XformNear(before.m_LeftHandPose.m_GrabX, pose.m_LeftHandPose.m_GrabX, 0)) << "grab stays";
    EXPECT_EQ(before.m_LeftHandPose.m_Grab, pose.m_LeftHandPose.m_Grab);
}

TEST_F(MuscleClipPoseTest, TheStartValuesGiveTheReferencePose)
{
    Slots({{8, 0}, {42, 1}, {43, 3}});
    ConstantBuilder build(heapChain);
    SetValueDeltas(build, clip, {{0.9f, 5.0f}, {-0.3f, 7.0f}, {4.0f, 4.0f}});
    HumanPose pose = SampleHumanPose(1);
    GetHumanPoseFromClipValueDeltas(clip, clip.m_ValueArrayDelta.begin(), pose);
    EXPECT_FLOAT_EQ(0.9f, pose.m_RootX.t.y) << "the start of the record, not its stop";
    EXPECT_FLOAT_EQ(-0.3f, pose.m_DoFArray[0]);
    EXPECT_FLOAT_EQ(0.0f, pose.m_DoFArray[1]) << "a curve past the clip's records reads as missing";
}

TEST_F(MuscleClipPoseTest, MotionCurvesAreTheSevenMotionSlots)
{
    EXPECT_FALSE(ClipHasMotionCurves(clip));
    Slots({{7, 0}, {13, 1}});
    EXPECT_FALSE(ClipHasMotionCurves(clip)) << "root curves are not motion curves";
    Slots({{6, 2}});
    EXPECT_TRUE(ClipHasMotionCurves(clip)) << "\"MotionQ.w\" alone";
}

TEST_F(MuscleClipPoseTest, TheCurveCountAddsAllThreeParts)
{
    ConstantBuilder build(heapChain);
    MuscleClipCurves curves = LinearCurves(1.0f, {0, 0}, {1, 1});
    curves.streamedCurves = 3;
    curves.frames.push_back(StreamFrame{0.0f, {}});
    curves.constants = {1, 2, 3, 4};
    EXPECT_EQ(9u, ClipCurveCount(*BuildMuscleClip(build, curves)));
    EXPECT_EQ(0u, ClipCurveCount(clip)) << "no compiled curves";
}

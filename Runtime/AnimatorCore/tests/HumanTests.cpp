/*
 * Checks the start values of humans, hands and human poses, the name tables, the muscle mask, and
 * how a hand pose reaches the skeleton. Objects are first filled with values an initialiser must
 * replace, then read back. The hand test builds its expected rotations with DoFToNodeRotation, so
 * it pins which finger value goes to which axis, not the rotation maths. The validation tests
 * change one bone index at a time on an otherwise accepted human, so a refusal can come only from
 * that index.
 */
#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"
#include "Runtime/AnimatorCore/tests/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

TEST(HumanTest, InitHumanDefaultsAndNormalisedMasses)
{
    Human human;
    // The garbage fill makes a field that InitHuman skips show up as 0x5A bytes instead of a lucky
    // default from the constructor.
    std::memset(static_cast<void*>(&human), 0x5A, sizeof(human));
    InitHuman(human);
    float sum = 0;
    for (float mass : human.m_HumanBoneMass)
        sum += mass;
    EXPECT_NEAR(1.0f, sum, 1e-6f);
    EXPECT_FLOAT_EQ(24.0f / 82.5f, human.m_HumanBoneMass[8]);
    EXPECT_FLOAT_EQ(12.0f / 82.5f, human.m_HumanBoneMass[0]);
    // The two eyes and the jaw carry no mass, so they add nothing to the sum above.
    for (int bone = 21; bone < 24; ++bone)
        EXPECT_EQ(0.0f, human.m_HumanBoneMass[bone]) << bone;
    EXPECT_EQ(-1, human.m_HumanBoneIndex[23]);
    EXPECT_EQ(-1, human.m_ColliderIndex[0]);
    EXPECT_EQ(0.5f, human.m_ArmTwist);
    EXPECT_EQ(0.5f, human.m_LegTwist);
    EXPECT_EQ(0.05f, human.m_ArmStretch);
    EXPECT_EQ(0.05f, human.m_LegStretch);
    EXPECT_EQ(1.0f, human.m_Scale);
    EXPECT_TRUE(human.m_Skeleton.IsNull());
    EXPECT_TRUE(human.m_ColliderArray.IsNull());
    EXPECT_FALSE(human.m_HasLeftHand);
}

TEST(HumanTest, NamesByIndex)
{
    EXPECT_EQ(std::string("Jaw"), GetBoneName(23));
    EXPECT_EQ(std::string("Hips"), GetBoneName(0));
    EXPECT_EQ(std::string("Right Hand In-Out"), GetMuscleName(51));
    EXPECT_EQ(std::string("Spine Front-Back"), GetMuscleName(0));
    EXPECT_EQ(std::string("Little"), GetFingerName(4));
    EXPECT_EQ(std::string("Distal"), GetPhalangeName(2));
    EXPECT_EQ(std::string("3 Stretched"), GetFingerDoFName(3));
}

TEST(HumanTest, InitHumanPoseZeroesWeightsAndMuscles)
{
    HumanPose pose;
    // One marker per group of fields, mostly at a late index, so a clear that stops short of the
    // array's end leaves a value behind.
    pose.m_LookAtWeight = Float4{1, 1, 1, 1};
    pose.m_GoalArray[2].m_WeightT = 1;
    pose.m_GoalArray[2].m_X.t.x = 4;
    pose.m_RightHandPose.m_DoFArray[19] = 0.5f;
    pose.m_RightHandPose.m_Grab = 1;
    pose.m_DoFArray[51] = 0.3f;
    InitHumanPose(pose);
    EXPECT_EQ(0.0f, pose.m_LookAtWeight.x);
    EXPECT_EQ(0.0f, pose.m_GoalArray[2].m_WeightT);
    EXPECT_EQ(0.0f, pose.m_GoalArray[2].m_X.t.x);
    EXPECT_EQ(0.0f, pose.m_RightHandPose.m_DoFArray[19]);
    EXPECT_EQ(0.0f, pose.m_RightHandPose.m_Grab);
    EXPECT_EQ(0.0f, pose.m_DoFArray[51]);
}

TEST(HumanPoseMaskTest, FullMaskAndLegMuscles)
{
    HumanPoseMask mask;
    InitFullHumanPoseMask(mask);
    EXPECT_EQ(59, __builtin_popcount(mask.word0) + __builtin_popcount(mask.word1));
    EXPECT_TRUE(MaskHasAllLegMuscles(mask));
    // The sixteen leg bits straddle the two words: 19 to 31 lie in word0, and 32 to 34 are bits 0
    // to 2 of word1. Bit 33, for example, clears 1u << 1 in word1. Losing a single one must make
    // the answer false.
    for (int bit = 19; bit <= 34; ++bit) {
        HumanPoseMask cleared = mask;
        (bit < 32 ? cleared.word0 : cleared.word1) &= ~(1u << (bit % 32));
        EXPECT_FALSE(MaskHasAllLegMuscles(cleared)) << bit;
    }
    HumanPoseMask onlyLegs;
    // The shift sets bits 19 to 31 and 0x7 sets 32 to 34, so the check must not depend on muscles
    // outside the legs.
    onlyLegs.word0 = 0xFFFFFFFFu << 19;
    onlyLegs.word1 = 0x7u;
    EXPECT_TRUE(MaskHasAllLegMuscles(onlyLegs));
}

TEST(HandPoseTest, FingerValuesDriveTheirBonesAndMissingBonesAreSkipped)
{
    TestSkeleton skeleton({-1, 0, 1, 2});
    Hand hand;
    InitHand(hand);
    HandPose pose;
    InitHandPose(pose);
    for (uint32_t i = 0; i < kHandDoFCount; ++i)
        pose.m_DoFArray[i] = 0.1f * float(i + 1);
    TestPose local(4);
    // A deliberately non-unit rotation serves as a marker: a node that is written would hardly
    // keep w at exactly 0.9.
    for (int i = 0; i < 4; ++i)
        local[i].q = Float4{0.1f, 0.2f, 0.3f, 0.9f};
    // No bone is mapped yet, so the call must leave the four nodes alone.
    HandPoseToSkeletonPose(hand, skeleton.skeleton, pose, local.pose);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0.9f, local[i].q.w) << i;

    // The index finger (1): proximal from values 4 (stretch) and 5 (spread), distal from value 7.
    hand.m_HandBoneIndex[1 * 3 + 0] = 1;
    // Slots are finger * 3 + phalanx, so these are 3 and 5. Slot 4, the middle phalanx, stays
    // unmapped, and node 2 must therefore keep its marker.
    hand.m_HandBoneIndex[1 * 3 + 2] = 3;
    HandPoseToSkeletonPose(hand, skeleton.skeleton, pose, local.pose);
    TestPose expected(4);
    // Spread goes to y and stretch to z: values 5 and 4 are 0.6 and 0.5, giving {0, 0.6, 0.5, 0}.
    // The distal joint takes only a stretch, 0.8 from value 7.
    DoFToNodeRotation(skeleton.skeleton, expected.pose, Float4{0, pose.m_DoFArray[5], pose.m_DoFArray[4], 0}, 1);
    DoFToNodeRotation(skeleton.skeleton, expected.pose, Float4{0, 0, pose.m_DoFArray[7], 0}, 3);
    EXPECT_EQ(0, std::memcmp(&expected[1].q, &local[1].q, sizeof(Float4)));
    EXPECT_EQ(0, std::memcmp(&expected[3].q, &local[3].q, sizeof(Float4)));
    EXPECT_EQ(0.9f, local[2].q.w);
}

TEST(HumanValidateTest, RefusesBoneIndicesOutOfRange)
{
    TestSkeleton skeleton({-1, 0, 1});
    Human human;
    InitHuman(human);
    // Sharing node 1 among the bones is accepted: validation checks ranges, not uniqueness.
    for (HumanBone bone : kBodyBones)
        human.m_HumanBoneIndex[bone] = 1;
    // With three nodes, 2 is the highest valid index; 3 below is one past the end, and -2 lies
    // under the -1 that marks an absent bone.
    human.m_HumanBoneIndex[0] = 2;
    EXPECT_TRUE(ValidateHuman(human, skeleton.skeleton));
    human.m_HumanBoneIndex[5] = 3;
    EXPECT_FALSE(ValidateHuman(human, skeleton.skeleton));
    human.m_HumanBoneIndex[5] = -2;
    EXPECT_FALSE(ValidateHuman(human, skeleton.skeleton));
    human.m_HumanBoneIndex[5] = 1;
    Hand hand;
    InitHand(hand);
    // Slot 14 is the last one, 4 * 3 + 2, so the range check has to cover the hand's whole array.
    hand.m_HandBoneIndex[14] = 3;
    human.m_RightHand.Set(&hand);
    EXPECT_FALSE(ValidateHuman(human, skeleton.skeleton));
    // The human refers to this hand rather than holding a copy, so the change is seen without
    // another Set.
    hand.m_HandBoneIndex[14] = 1;
    EXPECT_TRUE(ValidateHuman(human, skeleton.skeleton));
}

TEST(HumanValidateTest, OnlyTheChestNeckShouldersToesEyesAndJawMayBeAbsent)
{
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone) {
        // One humanoid per bone, lacking just that bone; it must be refused exactly when the bone
        // is listed in kBodyBones.
        TestHumanoid humanoid({HumanBone(bone)});
        const bool body = std::find(std::begin(kBodyBones), std::end(kBodyBones), HumanBone(bone)) != std::end(kBodyBones);
        EXPECT_EQ(!body, ValidateHuman(*humanoid.human, humanoid.skeleton.skeleton)) << GetBoneName(bone);
    }
    Human skeletonless;
    InitHuman(skeletonless);
    TestSkeleton empty({});
    EXPECT_TRUE(ValidateHuman(skeletonless, empty.skeleton)) << "no skeleton, no humanoid: no bone is needed";
}

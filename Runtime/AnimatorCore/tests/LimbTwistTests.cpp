/*
 * Checks how twist, a bone's rotation about its own x axis, is moved between neighbouring limb
 * bones. Twist supplies a humanoid in its T-pose; each test sets local rotations, runs a limb
 * function and compares the result with worked quaternions or an earlier copy. The recurring rule
 * is that the product of a bone's and its child's rotations survives, so whatever hangs below
 * keeps its orientation.
 */
#include "Runtime/AnimatorCore/LimbTwist.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace float4math;

namespace {

/// The fixture's T-pose with a workspace, its axes of one type.
struct Twist {
    explicit Twist(uint32_t type = kAxesTypeRollSwing)
        : local(humanoid.NodeCount()), workspace(humanoid.NodeCount()), global(humanoid.NodeCount())
    {
        for (Axes& axes : humanoid.skeleton.axes)
            axes.m_Type = type;
        // The copy has the length local was built with, so the vector keeps the buffer that
        // local.pose already refers to; a longer one could reallocate and leave the pose behind.
        local.x = humanoid.defaultPose->x;
        // This rotation has length 0.6, neither unit nor identity, so a function that read the
        // workspace before writing it would most likely miss the expected values.
        for (xform& x : workspace.x)
            x.q = Float4{0.3f, 0.3f, 0.3f, 0.3f};
    }
    Float4& Q(uint32_t bone) { return local[humanoid.Node(bone)].q; }
    void Recompute() { LocalToGlobalPose(humanoid.skeleton.skeleton, local.pose, global.pose); }

    TestHumanoid humanoid;
    TestPose local, workspace, global;
};

/// Whether every node but the listed bones' is bit for bit as before, and those differ only in q.
::testing::AssertionResult OnlyRotationsOf(Twist& t, const std::vector<xform>& before,
                                           std::initializer_list<uint32_t> bones)
{
    for (size_t node = 0; node < before.size(); ++node) {
        bool listed = false;
        for (uint32_t bone : bones)
            listed = listed || t.humanoid.Node(bone) == int32_t(node);
        xform expected = before[node];
        // Taking over the new rotation leaves translation and scale as the only parts that can
        // still differ for a listed bone.
        if (listed)
            expected.q = t.local[node].q;
        if (std::memcmp(&expected, &t.local[node], sizeof(xform)) != 0)
            return ::testing::AssertionFailure() << "node " << node << " changed";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ScaleBoneTwistTest, KeepsTheFactorOfTheTwistAndTheProductOfThePair)
{
    const Float4 product{0.385f, -0.0582f, 0.1376f, 0.9107f};
    // The factor is the share of its twist that the upper bone keeps. At 0.5 it keeps 0.4 of 0.8
    // radians, so x = sin 0.2 = 0.1987, and the other 0.4 goes in front of the lower bone's
    // rotation. At 0 the lower bone holds the whole product; at 1 nothing moves.
    const struct {
        float factor;
        Float4 upper, lower;
    } cases[] = {
        {0.5f, {0.1987f, 0, 0, 0.9801f}, {0.1964f, -0.0297f, 0.1465f, 0.9691f}},
        {0.0f, kIdentityQ, product},
        {1.0f, AxisAngleQ(1, 0, 0, 0.8f), AxisAngleQ(0, 0, 1, 0.3f)},
    };
    for (const auto& c : cases) {
        Twist t;
        t.Q(kLeftLowerArm) = AxisAngleQ(1, 0, 0, 0.8f);
        t.Q(kLeftHand) = AxisAngleQ(0, 0, 1, 0.3f);
        const std::vector<xform> before = t.local.x;
        ScaleBoneTwist(*t.humanoid.human, t.local.pose, t.workspace.pose, kLeftLowerArm, kLeftHand,
                       Float4{c.factor, c.factor, c.factor, c.factor});
        EXPECT_TRUE(Float4Near(c.upper, t.Q(kLeftLowerArm), 1e-4f)) << c.factor;
        EXPECT_TRUE(Float4Near(c.lower, t.Q(kLeftHand), 1e-4f)) << c.factor;
        EXPECT_TRUE(Float4Near(product, Mul(t.Q(kLeftLowerArm), t.Q(kLeftHand)), 1e-4f)) << c.factor;
        EXPECT_TRUE(OnlyRotationsOf(t, before, {kLeftLowerArm, kLeftHand})) << c.factor;
    }
}

TEST(ScaleBoneTwistTest, ABoneWithSwingKeepsItsAxisForEveryAxesType)
{
    for (uint32_t type = 0; type < 4; ++type) {
        Twist t(type);
        const Float4 upper = Mul(AxisAngleQ(0, 0.6f, 0.8f, 0.5f), AxisAngleQ(1, 0, 0, 0.7f));
        t.Q(kLeftUpperArm) = upper;
        t.Q(kLeftLowerArm) = AxisAngleQ(0, 0, 1, 0.4f);
        const Float4 product = Mul(upper, t.Q(kLeftLowerArm));
        ScaleBoneTwist(*t.humanoid.human, t.local.pose, t.workspace.pose, kLeftUpperArm, kLeftLowerArm,
                       Float4{0.25f, 0.25f, 0.25f, 0.25f});
        const Float4 x{1, 0, 0, 0};
        // Twist about x leaves x where it is, so equal images of x mean that the swing is
        // unchanged.
        EXPECT_TRUE(Float4Near(Rotated(upper, x), Rotated(t.Q(kLeftUpperArm), x), 1e-5f)) << "type " << type;
        EXPECT_TRUE(Float4Near(product, Mul(t.Q(kLeftUpperArm), t.Q(kLeftLowerArm)), 1e-5f)) << "type " << type;
        // Without this check a function that did nothing would pass the two above.
        EXPECT_FALSE(Float4Near(upper, t.Q(kLeftUpperArm), 1e-2f)) << "type " << type << " scaled the twist";
    }
}

TEST(TransferTwistToMidTest, MovesTheEndsTwistIntoTheMidForEveryAxesType)
{
    for (uint32_t type = 0; type < 4; ++type) {
        Twist t(type);
        t.Q(kLeftLowerArm) = AxisAngleQ(0, 1, 0, 0.8f);
        t.Q(kLeftHand) = AxisAngleQ(1, 0, 0, 0.3f);
        const std::vector<xform> before = t.local.x;
        TransferTwistToMid(*t.humanoid.human, t.local.pose, t.workspace.pose, kLeftLowerArm, kLeftHand);
        EXPECT_TRUE(Float4Near(kIdentityQ, t.Q(kLeftHand), 1e-5f)) << "type " << type;
        // The hand's whole rotation is twist, so the forearm ends as 0.8 about y times 0.3 about
        // x: x = cos 0.4 * sin 0.15 = 0.1376 and y = sin 0.4 * cos 0.15 = 0.385.
        EXPECT_TRUE(Float4Near(Float4{0.1376f, 0.385f, -0.0582f, 0.9107f}, t.Q(kLeftLowerArm), 1e-4f))
            << "type " << type;
        EXPECT_TRUE(OnlyRotationsOf(t, before, {kLeftLowerArm, kLeftHand})) << "type " << type;
    }
}

TEST(TransferTwistToMidTest, APureSwingChangesNothing)
{
    Twist t;
    // The end turns about z alone and so has no x twist to hand over.
    const Float4 mid = AxisAngleQ(0, 1, 0, 0.8f), end = AxisAngleQ(0, 0, 1, 0.3f);
    t.Q(kRightLowerLeg) = mid;
    t.Q(kRightFoot) = end;
    TransferTwistToMid(*t.humanoid.human, t.local.pose, t.workspace.pose, kRightLowerLeg, kRightFoot);
    EXPECT_TRUE(Float4Near(mid, t.Q(kRightLowerLeg), 1e-5f));
    EXPECT_TRUE(Float4Near(end, t.Q(kRightFoot), 1e-5f));
}

TEST(DistributeLimbTwistsTest, FactorsOfOneKeepThePoseAndHalvesKeepTheLimbEnds)
{
    const uint32_t limbBones[] = {kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot,
                                  kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand, kRightHand};
    auto pose = [&](Twist& t) {
        for (uint32_t i = 0; i < 12; ++i) {
            const float f = 0.1f * float(i + 1);
            // The axis has unit length (0.36 + 0.2304 + 0.4096 = 1) and an x part, so each bone
            // carries some twist. Angles run from 0.25 for the first bone to 0.8 for the twelfth,
            // and the sign of y differs between left and right.
            t.Q(limbBones[i]) = AxisAngleQ(0.6f, -0.48f * (i % 2 ? -1.0f : 1.0f), 0.64f, 0.2f + 0.5f * f);
        }
    };
    for (uint32_t type = 0; type < 3; ++type) {
        Twist t(type);
        Human& human = *t.humanoid.human;
        human.m_ArmTwist = human.m_ForeArmTwist = human.m_UpperLegTwist = human.m_LegTwist = 1.0f;
        pose(t);
        const std::vector<xform> before = t.local.x;
        DistributeLimbTwists(human, t.local.pose, t.workspace.pose);
        for (size_t node = 0; node < before.size(); ++node)
            EXPECT_TRUE(XformNear(before[node], t.local[node], 1e-5f)) << "type " << type << " node " << node;
    }

    Twist t;
    pose(t);
    t.Recompute();
    const std::vector<xform> before = t.global.x;
    const Float4 forearm = t.Q(kLeftLowerArm);
    DistributeLimbTwists(*t.humanoid.human, t.local.pose, t.workspace.pose);
    t.Recompute();
    // Twist shifts only between bones of the same limb, so the accumulated rotation at each foot
    // and hand stays put although the joints above it change.
    for (uint32_t bone : {kLeftFoot, kRightFoot, kLeftHand, kRightHand})
        EXPECT_TRUE(Float4Near(before[t.humanoid.Node(bone)].q, t.global[t.humanoid.Node(bone)].q, 1e-5f)) << bone;
    EXPECT_FALSE(Float4Near(forearm, t.Q(kLeftLowerArm), 1e-3f)) << "the default factors move twist";
}

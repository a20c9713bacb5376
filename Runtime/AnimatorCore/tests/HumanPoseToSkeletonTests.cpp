/*
 * Checks the conversion of a human pose into a skeleton's local and global poses, along with the
 * measurements it relies on: body part centres, centre of mass, body rotation and the folding of
 * absent bones' muscles. A test builds a TestHumanoid, with bones left out where needed, adjusts
 * it, and converts through Retarget::Run. Run leaves its results in out, local and global; tests
 * that measure the finished body call Recompute first, so that global matches the final local
 * pose. Measurements that need no conversion start from RestGlobal instead.
 */
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/HumanPoseToSkeleton.h"
#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

/// The humanoid's local and global poses and one conversion into them.
struct Retarget {
    // Both buffers are sized from the humanoid's node count at construction, and the humanoid is
    // kept by reference, so it must outlive this object. Changes to its human, such as scale or
    // masses, are still seen by a later Run.
    explicit Retarget(TestHumanoid& humanoid) : humanoid(humanoid), local(humanoid.NodeCount()), global(humanoid.NodeCount()) {}

    // A null muscles pose means that the bones use the muscles of in. The member out is not
    // cleared between runs, so a field the conversion does not write keeps its earlier value.
    void Run(const HumanPose& in, const HumanPose* muscles = nullptr, const xform& placement = xform())
    {
        HumanPoseToSkeletonPose(*humanoid.human, in, muscles, placement, out, local.pose, global.pose);
    }
    /// The global pose of the final local pose.
    void Recompute() { LocalToGlobalPose(humanoid.skeleton.skeleton, local.pose, global.pose); }
    // Node gives -1 for a bone the humanoid lacks, so ask only for bones that are present.
    const xform& Local(uint32_t bone) { return local[humanoid.Node(bone)]; }

    TestHumanoid& humanoid;
    HumanPose out;
    TestPose local;
    TestPose global;
};

/// The T-pose as a global pose.
void RestGlobal(TestHumanoid& humanoid, TestPose& global)
{
    LocalToGlobalPose(humanoid.skeleton.skeleton, humanoid.defaultPose->pose, global.pose);
}

HumanPose NeutralPose()
{
    HumanPose pose;
    InitHumanPose(pose);
    return pose;
}

// Works on all four lanes and is a plain sum by default. Nested calls build averages of several
// points: an inner sum of two, then outer factors of one third each, give the mean of three.
Float4 WeightedSum(const Float4& a, const Float4& b, float fa = 1.0f, float fb = 1.0f)
{
    return Float4{fa * a.x + fb * b.x, fa * a.y + fb * b.y, fa * a.z + fb * b.z, fa * a.w + fb * b.w};
}

} // namespace

TEST(HumanPoseToSkeletonTest, TheNeutralPoseGivesIdentitiesAndFeetBackByTheirLength)
{
    for (float scale : {1.0f, 2.5f}) {
        TestHumanoid humanoid;
        // The expected foot offset below is the same for both scales: m_Scale acts on the pose's
        // translations, not on the foot length.
        humanoid.human->m_Scale = scale;
        Retarget r(humanoid);
        r.Run(NeutralPose());
        EXPECT_TRUE(XformNear(xform(), r.out.m_RootX, 0.0f)) << scale;
        EXPECT_TRUE(XformNear(xform(), r.out.m_GoalArray[2].m_X, 0.0f)) << scale;
        EXPECT_TRUE(XformNear(xform(), r.out.m_GoalArray[3].m_X, 0.0f)) << scale;
        for (uint32_t foot : {0u, 1u}) {
            // Goals 0 and 1 are the feet. With an identity goal the step back is simply -length
            // along x, while goals 2 and 3 have no such offset and stay at the identity.
            EXPECT_TRUE(Float4Near(Float4{-TestHumanoid::kFootLength, 0, 0, 0}, r.out.m_GoalArray[foot].m_X.t, 1e-7f))
                << foot;
            EXPECT_TRUE(Float4Near(kIdentityQ, r.out.m_GoalArray[foot].m_X.q, 0.0f)) << foot;
        }
        // Node 0 receives the output root itself, byte for byte.
        EXPECT_EQ(0, std::memcmp(&r.out.m_RootX, &r.local[0], sizeof(xform)));
    }
}

TEST(HumanPoseToSkeletonTest, AFootGoalMovesAlongItsRotatedScaledXAxis)
{
    TestHumanoid humanoid;
    humanoid.BoneAxes(kRightFoot).m_Length = 0.25f;
    Retarget r(humanoid);
    HumanPose in = NeutralPose();
    in.m_GoalArray[1].m_X.t = Float4{1, 2, 3, 0};
    in.m_GoalArray[1].m_X.q = AxisAngleQ(0, 0, 1, float(M_PI / 2));
    in.m_GoalArray[1].m_X.s = Float4{2, 1, 1, 1};
    in.m_GoalArray[1].m_WeightT = 0.5f;
    // The output weight is preset to a value different from the input's 0.5, so the check at the
    // end tells an untouched weight from both a copied and a cleared one.
    r.out.m_GoalArray[1].m_WeightT = 0.75f;
    r.Run(in);
    // x turned a quarter about z is y: back by 0.25 · 2 along y.
    EXPECT_TRUE(Float4Near(Float4{1, 1.5f, 3, 0}, r.out.m_GoalArray[1].m_X.t, 1e-6f));
    EXPECT_EQ(0.75f, r.out.m_GoalArray[1].m_WeightT) << "goal weights are not written";
}

TEST(HumanPoseToSkeletonTest, AFootWithoutJointAxesLeavesItsGoalWhereThePoseHasIt)
{
    TestHumanoid humanoid;
    // An axes index of -1 means the node has no joint axes and thus no length to move the goal
    // back by.
    humanoid.skeleton.nodes[size_t(humanoid.Node(kLeftFoot))].m_AxesId = -1;
    humanoid.skeleton.Link();
    // Such a skeleton still passes validation, so the conversion has to cope with it; validation
    // does not keep it out.
    ASSERT_TRUE(ValidateHuman(*humanoid.human, humanoid.skeleton.skeleton));
    Retarget r(humanoid);
    HumanPose in = NeutralPose();
    in.m_GoalArray[0].m_X.t = Float4{1, 2, 3, 0};
    r.Run(in);
    EXPECT_TRUE(Float4Near(Float4{1, 2, 3, 0}, r.out.m_GoalArray[0].m_X.t, 0.0f));
    EXPECT_TRUE(Float4Near(Float4{-TestHumanoid::kFootLength, 0, 0, 0}, r.out.m_GoalArray[1].m_X.t, 1e-7f))
        << "the other foot still moves back by its length";
}

TEST(HumanPoseToSkeletonTest, AHumanoidWithoutABodyBoneIsRefusedBeforeItIsPosed)
{
    // Each body bone is some other body part's partner, or placed by the limb goals; posing a
    // human without one read the node before the pose's first.
    for (HumanBone bone : kBodyBones) {
        TestHumanoid humanoid({bone});
        const bool valid = ValidateHuman(*humanoid.human, humanoid.skeleton.skeleton);
        // An expectation, not an assertion, so that one wrongly accepted bone does not stop the
        // loop from trying the others.
        EXPECT_FALSE(valid) << GetBoneName(bone);
        // The conversion runs only if validation let the humanoid through; with a correct refusal
        // it is not reached.
        if (valid) {
            Retarget r(humanoid);
            r.Run(SampleHumanPose(2));
        }
    }
}

TEST(HumanPoseToSkeletonTest, ScaleMovesOnlyTranslations)
{
    // Unit scales keep the foot offset, which is multiplied by the goal's x scale, at the plain
    // foot length. The offsets then cancel when the two runs are subtracted.
    HumanPose in = SampleHumanPose(1);
    for (uint32_t i = 0; i < 5; ++i)
        PoseTransform(in, i).s = Float4{1, 1, 1, 1};
    TestHumanoid small, large;
    large.human->m_Scale = 2.0f;
    Retarget a(small), b(large);
    const xform placement = [] {
        xform x;
        x.t = Float4{0.5f, 0, -1, 0};
        x.q = AxisAngleQ(0, 1, 0, 0.7f);
        return x;
    }();
    a.Run(in, nullptr, placement);
    b.Run(in, nullptr, placement);
    // The scale multiplies the root translation before the placement is applied, so the
    // placement's own translation is not doubled.
    xform scaledRoot = in.m_RootX;
    scaledRoot.t = WeightedSum(in.m_RootX.t, Float4{}, 2.0f);
    EXPECT_TRUE(XformNear(XformMul(placement, scaledRoot), b.out.m_RootX, 1e-5f));
    for (uint32_t k = 0; k < kHumanGoalCount; ++k) {
        // Twice the goal translation less once: the goal translation turned by the placement (the
        // foot offsets are the same in both).
        const Float4 difference = WeightedSum(b.out.m_GoalArray[k].m_X.t, a.out.m_GoalArray[k].m_X.t, 1.0f, -1.0f);
        Float4 turned;
        float4math::Store(turned, float4math::Rotate(float4math::Load(placement.q), float4math::Load(in.m_GoalArray[k].m_X.t)));
        EXPECT_TRUE(Float4Near(turned, difference, 1e-5f)) << k;
        EXPECT_TRUE(Float4Near(a.out.m_GoalArray[k].m_X.q, b.out.m_GoalArray[k].m_X.q, 0.0f)) << k;
    }
    // Node 0 is skipped because it holds the root, whose translation does change with the scale.
    for (uint32_t node = 1; node < small.NodeCount(); ++node)
        EXPECT_TRUE(XformNear(a.local[node], b.local[node], 1e-6f)) << "node " << node;
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        EXPECT_EQ(a.out.m_DoFArray[m], b.out.m_DoFArray[m]) << m;
}

TEST(HumanPoseToSkeletonTest, BonesTakeTheirMusclesThroughTheirAxes)
{
    TestHumanoid humanoid;
    Retarget r(humanoid);
    HumanPose in = SampleHumanPose(2);
    r.Run(in);
    // Rows of the bone muscle table: x, y, z lanes, -1 for none.
    const struct {
        uint32_t bone;
        int x, y, z;
    } rows[] = {{kLeftUpperLeg, 20, 19, 18}, {kRightLowerLeg, 30, -1, 29}, {kLeftFoot, -1, 24, 23}, {kSpine, 2, 1, 0},
                {kHead, 11, 10, 9},          {kRightShoulder, -1, 44, 43}, {kLeftLowerArm, 40, -1, 39},
                {kRightHand, -1, 51, 50},    {kLeftToes, -1, -1, 25},      {kRightEye, -1, 15, 14},
                {kJaw, -1, 17, 16}};
    for (const auto& row : rows) {
        auto muscle = [&](int m) { return m < 0 ? 0.0f : in.m_DoFArray[m]; };
        // The expected rotation is built separately by DoFToNodeRotation from the row's lanes,
        // with 0 for a lane that has no muscle. The left foot, for example, uses (0, muscle 24,
        // muscle 23, 0). It is compared without tolerance.
        TestPose expected(humanoid.NodeCount());
        DoFToNodeRotation(humanoid.skeleton.skeleton, expected.pose, Float4{muscle(row.x), muscle(row.y), muscle(row.z), 0},
                          humanoid.Node(row.bone));
        EXPECT_TRUE(Float4Near(expected[humanoid.Node(row.bone)].q, r.Local(row.bone).q, 0.0f)) << GetBoneName(row.bone);
        // Muscles only rotate these bones, so their local translations must remain those of the
        // default pose.
        EXPECT_TRUE(Float4Near(humanoid.defaultPose->x[humanoid.Node(row.bone)].t, r.Local(row.bone).t, 0.0f))
            << GetBoneName(row.bone) << " keeps its default translation";
    }
}

TEST(HumanPoseToSkeletonTest, AStandingBodyHasTheIdentityBodyRotation)
{
    TestHumanoid humanoid;
    TestPose global(humanoid.NodeCount());
    RestGlobal(humanoid, global);
    EXPECT_TRUE(Float4Near(kIdentityQ, ComputeBodyRotation(*humanoid.human, global.pose), 1e-6f));
    // Relative to the human's own root rotation.
    humanoid.human->m_RootX.q = AxisAngleQ(0, 1, 0, 0.5f);
    // The rest pose measures as the identity, and removing a root rotation of 0.5 about y leaves
    // -0.5.
    EXPECT_TRUE(Float4Near(AxisAngleQ(0, 1, 0, -0.5f), ComputeBodyRotation(*humanoid.human, global.pose), 1e-6f));
}

TEST(HumanPoseToSkeletonTest, TheRootIsTheMeasuredCentreOfMassAndBodyRotation)
{
    TestHumanoid humanoid;
    Retarget r(humanoid);
    HumanPose in = NeutralPose();
    in.m_RootX.t = Float4{0.3f, 0.9f, -0.2f, 0};
    in.m_RootX.q = AxisAngleQ(0.36f, 0.48f, 0.8f, 0.9f);
    xform placement;
    placement.t = Float4{-1, 0, 2, 0};
    placement.q = AxisAngleQ(0, 1, 0, 1.1f);
    r.Run(in, nullptr, placement);
    // The centre of mass is measured on the global pose, which therefore has to be rebuilt from
    // the local pose that Run ended with.
    r.Recompute();
    const Float4 center = ComputeCenterOfMass(*humanoid.human, r.global.pose);
    // The expected w is taken from the output itself, so only x, y and z are really compared.
    EXPECT_TRUE(Float4Near(r.out.m_RootX.t, Float4{center.x, center.y, center.z, r.out.m_RootX.t.w}, 1e-5f));
    // The T-pose's right and up are perpendicular, so the rotation measures back too.
    EXPECT_TRUE(Float4Near(r.out.m_RootX.q, ComputeBodyRotation(*humanoid.human, r.global.pose), 1e-5f));

    // Bent bones move the centre within the body, and the root still finds it.
    HumanPose bent = in;
    // The sine gives left and right limbs different values within ±0.3, so the body bends
    // asymmetrically and its centre shifts relative to the hips.
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        bent.m_DoFArray[m] = 0.3f * std::sin(float(m));
    r.Run(bent, nullptr, placement);
    r.Recompute();
    const Float4 bentCenter = ComputeCenterOfMass(*humanoid.human, r.global.pose);
    // Only the centre is compared for the bent pose; the rotation check above depends on right and
    // up being perpendicular, which bending need not preserve.
    EXPECT_TRUE(Float4Near(r.out.m_RootX.t, Float4{bentCenter.x, bentCenter.y, bentCenter.z, r.out.m_RootX.t.w}, 1e-5f));
}

TEST(HumanPoseToSkeletonTest, AMusclePoseGivesTheBoneRotationsOnly)
{
    TestHumanoid humanoid;
    HumanPose in = SampleHumanPose(3), muscles = SampleHumanPose(4);
    // Makes the two muscle sets differ: 0.4 becomes -0.1, and a value would stay the same only at
    // 1/15.
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        muscles.m_DoFArray[m] = -0.5f * in.m_DoFArray[m] + 0.1f;
    // The combined run is compared with one run per source, so each output can be traced to the
    // pose it came from: root, goals and hips to the input, the other bones and the output muscles
    // to the muscle pose.
    Retarget inputOnly(humanoid), musclesOnly(humanoid), both(humanoid);
    inputOnly.Run(in);
    musclesOnly.Run(muscles);
    both.Run(in, &muscles);
    EXPECT_TRUE(XformNear(inputOnly.out.m_RootX, both.out.m_RootX, 0.0f));
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        EXPECT_TRUE(XformNear(inputOnly.out.m_GoalArray[k].m_X, both.out.m_GoalArray[k].m_X, 0.0f)) << k;
    // The hips match exactly although the other bones have turned differently, so with a separate
    // muscle pose the final centre of mass need not lie at the root.
    EXPECT_TRUE(XformNear(inputOnly.Local(kHips), both.Local(kHips), 0.0f)) << "the hips are placed from the input";
    EXPECT_TRUE(XformNear(inputOnly.local[0], both.local[0], 0.0f));
    for (uint32_t bone = 1; bone < kHumanBoneCount; ++bone)
        EXPECT_TRUE(Float4Near(musclesOnly.Local(bone).q, both.Local(bone).q, 0.0f)) << GetBoneName(bone);
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        EXPECT_EQ(muscles.m_DoFArray[m], both.out.m_DoFArray[m]) << m;
    EXPECT_EQ(muscles.m_LeftHandPose.m_DoFArray[3], both.out.m_LeftHandPose.m_DoFArray[3]);
}

TEST(HumanPoseToSkeletonTest, WithoutAChestItsMusclesGoToTheSpine)
{
    TestHumanoid humanoid({kChest});
    ASSERT_EQ(-1, humanoid.Node(kChest));
    Retarget r(humanoid);
    HumanPose in = NeutralPose();
    // Muscles 0 to 2 belong to the spine and 3 to 5 to the chest. Muscle 0 should end as 0.1 + 0.4
    // = 0.5 and muscle 3 as 0.
    for (uint32_t m = 0; m < 6; ++m)
        in.m_DoFArray[m] = 0.1f * float(m + 1);
    r.Run(in);
    for (uint32_t m = 0; m < 3; ++m) {
        EXPECT_FLOAT_EQ(in.m_DoFArray[m] + in.m_DoFArray[m + 3], r.out.m_DoFArray[m]) << m;
        EXPECT_EQ(0.0f, r.out.m_DoFArray[m + 3]) << m + 3;
    }
    // The spine's centre comes from the upper arms.
    TestPose global(humanoid.NodeCount());
    RestGlobal(humanoid, global);
    const Float4 spine = TestHumanoid::RestPosition(kSpine);
    const Float4 arms = WeightedSum(TestHumanoid::RestPosition(kLeftUpperArm), TestHumanoid::RestPosition(kRightUpperArm));
    // The spine itself counts 0.1 and each upper arm 0.45, which sums to 1. With a chest, the
    // centre is the midpoint of spine and chest instead.
    EXPECT_TRUE(Float4Near(WeightedSum(spine, arms, 0.1f, 0.45f), GetBodyPartCenter(*humanoid.human, global.pose, kSpine), 1e-6f));
}

TEST(HumanPoseToSkeletonTest, BodyPartCentres)
{
    TestHumanoid humanoid;
    TestPose global(humanoid.NodeCount());
    RestGlobal(humanoid, global);
    auto p = [](uint32_t bone) { return TestHumanoid::RestPosition(bone); };
    // Each expected centre is a weighted mean whose factors sum to one, up to rounding: thirds for
    // the hips, quarters for the chest, halves for two points. The foot and the jaw are simply at
    // their own bone.
    const struct {
        uint32_t part;
        Float4 expected;
    } cases[] = {
        {kHips, WeightedSum(WeightedSum(p(kLeftUpperLeg), p(kRightUpperLeg)), p(kSpine), 0.333333343f, 0.333333343f)},
        {kSpine, WeightedSum(p(kSpine), p(kChest), 0.5f, 0.5f)},
        {kChest, WeightedSum(WeightedSum(p(kChest), p(kNeck)), WeightedSum(p(kLeftShoulder), p(kRightShoulder)), 0.25f, 0.25f)},
        {kLeftLowerArm, WeightedSum(p(kLeftUpperArm), p(kLeftHand), 0.5f, 0.5f)},
        {kRightLowerArm, WeightedSum(p(kRightLowerArm), p(kRightHand), 0.5f, 0.5f)},
        {kLeftFoot, p(kLeftFoot)},
        {kJaw, p(kJaw)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Float4Near(c.expected, GetBodyPartCenter(*humanoid.human, global.pose, c.part), 1e-6f)) << GetBoneName(c.part);

    // Without the neck, the chest's centre comes from the upper arms.
    TestHumanoid neckless({kNeck});
    TestPose necklessGlobal(neckless.NodeCount());
    RestGlobal(neckless, necklessGlobal);
    // The shoulders drop out together with the neck: the mean is now over the chest and both upper
    // arms, one third each.
    EXPECT_TRUE(Float4Near(WeightedSum(WeightedSum(p(kChest), p(kLeftUpperArm)), p(kRightUpperArm), 0.333333343f, 0.333333343f),
                           GetBodyPartCenter(*neckless.human, necklessGlobal.pose, kChest), 1e-6f));
}

TEST(HumanPoseToSkeletonTest, AnAbsentBoneCarriesNoMass)
{
    TestHumanoid withEyes, withoutEyes({kLeftEye, kRightEye});
    // Both humans give the eyes mass, including the one without eye bones, so the test shows that
    // the missing bone matters and not a missing mass.
    for (TestHumanoid* h : {&withEyes, &withoutEyes})
        h->human->m_HumanBoneMass[kLeftEye] = h->human->m_HumanBoneMass[kRightEye] = 0.5f;
    TestPose a(withEyes.NodeCount()), b(withoutEyes.NodeCount());
    RestGlobal(withEyes, a);
    RestGlobal(withoutEyes, b);
    const Float4 without = ComputeCenterOfMass(*withoutEyes.human, b.pose);
    // Guards the final comparison: the eyes must shift the centre by more than the tolerance, or
    // the match after zeroing their mass would prove nothing.
    EXPECT_FALSE(Float4Near(without, ComputeCenterOfMass(*withEyes.human, a.pose), 1e-3f));
    withEyes.human->m_HumanBoneMass[kLeftEye] = withEyes.human->m_HumanBoneMass[kRightEye] = 0.0f;
    // Equality here means an absent bone is left out of the total mass as well as the weighted
    // sum. If its mass stayed in the divisor, the centre would be pulled towards the origin.
    EXPECT_TRUE(Float4Near(without, ComputeCenterOfMass(*withEyes.human, a.pose), 1e-6f));
}

TEST(HumanPoseToSkeletonTest, MasslessBonesPlaceTheBodyAtTheHips)
{
    TestHumanoid humanoid;
    // With a total mass of zero, a weighted mean would divide by zero, so the centre has to fall
    // back to the hips' position, exactly.
    for (float& mass : humanoid.human->m_HumanBoneMass)
        mass = 0.0f;
    TestPose global(humanoid.NodeCount());
    RestGlobal(humanoid, global);
    EXPECT_TRUE(Float4Near(TestHumanoid::RestPosition(kHips), ComputeCenterOfMass(*humanoid.human, global.pose), 0.0f));

    Retarget r(humanoid);
    HumanPose in = SampleHumanPose(5);
    r.Run(in);
    // NaN from such a division would spread through the hips into the nodes below, so the local
    // pose and the recomputed global pose are both checked.
    EXPECT_TRUE(AllFinite(r.local));
    r.Recompute();
    EXPECT_TRUE(AllFinite(r.global));
    const Float4& hips = r.global[humanoid.Node(kHips)].t;
    EXPECT_TRUE(Float4Near(r.out.m_RootX.t, Float4{hips.x, hips.y, hips.z, r.out.m_RootX.t.w}, 1e-5f))
        << "the hips sit at the root";
}

TEST(FoldMissingBoneMusclesTest, AbsentBonesHandTheirMusclesOn)
{
    // Each row says which muscles are handed on: count muscles starting at from are added to those
    // starting at into, each times its factor. Without the left shoulder, muscle 36 gains 0.15
    // times muscle 34 and muscle 37 gains 0.28125 times muscle 35. The shoulder rows use only two
    // factors.
    const struct {
        HumanBone absent;
        uint32_t into, from, count;
        float factors[3];
    } cases[] = {
        {kNeck, 9, 6, 3, {1, 1, 1}},
        {kChest, 0, 3, 3, {1, 1, 1}},
        {kLeftShoulder, 36, 34, 2, {0.150000006f, 0.28125f}},
        {kRightShoulder, 45, 43, 2, {0.150000006f, 0.28125f}},
    };
    for (const auto& c : cases) {
        TestHumanoid humanoid({c.absent});
        HumanPose pose = SampleHumanPose(6);
        // Folding changes the pose in place and zeroes the muscles it hands on, so the expected
        // values must be taken from this copy.
        const HumanPose before = pose;
        FoldMissingBoneMuscles(*humanoid.human, pose);
        for (uint32_t m = 0; m < kBodyDoFCount; ++m) {
            float expected = before.m_DoFArray[m];
            if (m >= c.from && m < c.from + c.count)
                expected = 0.0f;
            if (m >= c.into && m < c.into + c.count)
                expected += c.factors[m - c.into] * before.m_DoFArray[c.from + m - c.into];
            EXPECT_EQ(expected, pose.m_DoFArray[m]) << GetBoneName(c.absent) << " absent, muscle " << m;
        }
    }
    // With no bone missing, folding must leave the whole pose unchanged to the byte.
    TestHumanoid complete;
    HumanPose pose = SampleHumanPose(6);
    const HumanPose before = pose;
    FoldMissingBoneMuscles(*complete.human, pose);
    EXPECT_EQ(0, std::memcmp(&before, &pose, sizeof(HumanPose)));
}

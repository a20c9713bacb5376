/*
 * Runs the humanoid IK pass on a T-pose and checks where bones look and where limbs end. A fixture
 * keeps the local, global and workspace poses together with the human pose that carries look-at
 * and goal settings; a test edits these, runs the pass and mostly rebuilds the global pose from
 * the local one before measuring. That rebuild shows that the result is held by the local
 * rotations, not just by the global pose. In the look-at weight, x is the clamp, y the body, z the
 * head and w the eyes.
 */
#include "Runtime/AnimatorCore/AxisFrame.h"
#include "Runtime/AnimatorCore/HumanIK.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace float4math;

namespace {

/// The fixture's T-pose (the head looking along −y) as the three poses of the pass.
struct IK {
    // The poses take their size from `humanoid`, so it must stay declared before them.
    explicit IK(std::initializer_list<HumanBone> absent = {})
        : humanoid(absent), local(humanoid.NodeCount()), global(humanoid.NodeCount()), workspace(humanoid.NodeCount())
    {
        local.x = humanoid.defaultPose->x;
        // Needs the local pose filled in first. A test that edits a local rotation has to call
        // this again before Run, or the pass starts from global transforms that no longer match.
        Recompute();
        InitHumanPose(pose);
    }
    void Run() { ApplyHumanIK(*humanoid.human, pose, local.pose, global.pose, workspace.pose); }
    void Recompute() { LocalToGlobalPose(humanoid.skeleton.skeleton, local.pose, global.pose); }
    // Reads the stored global pose, so it is only as recent as the last Run or Recompute.
    const xform& Global(uint32_t bone) { return global[humanoid.Node(bone)]; }
    /// The bone's looking direction: −y of its axis frame, +x for an eye.
    Float4 Looking(uint32_t bone)
    {
        Float4 frame, r;
        AxisFrame(frame, *humanoid.human, humanoid.Node(bone), Global(bone).q);
        const bool eye = bone == kLeftEye || bone == kRightEye;
        Store(r, Rotate(Load(frame), eye ? _mm_setr_ps(1, 0, 0, 0) : _mm_setr_ps(0, -1, 0, 0)));
        return r;
    }

    TestHumanoid humanoid;
    TestPose local, global, workspace;
    HumanPose pose;
};

Float4 AddScaled(const Float4& a, const Float4& b, float f = 1.0f)
{
    // The w lane is added too, so directions and offsets should carry 0 there.
    return Float4{a.x + f * b.x, a.y + f * b.y, a.z + f * b.z, a.w + f * b.w};
}

/// The angle between two directions, in degrees.
float AngleBetween(const Float4& a, const Float4& b)
{
    // Rounding can push the cosine of parallel directions just past 1, where acos gives NaN; the
    // clamp keeps it in range.
    const float c = Dot(a, b) / (Length(a) * Length(b));
    return float(std::acos(std::fmax(-1.0, std::fmin(1.0, double(c)))) * 180.0 / M_PI);
}

/// q and −q as one rotation.
::testing::AssertionResult SameRotation(const Float4& a, const Float4& b, float tolerance)
{
    // A negative dot product means the two lie on opposite halves of the sphere, so b is negated
    // before the lanes are compared.
    return Dot(a, b) < 0 ? Float4Near(a, Float4{-b.x, -b.y, -b.z, -b.w}, tolerance) : Float4Near(a, b, tolerance);
}

bool SamePoses(const TestPose& a, const TestPose& b)
{
    // Compares bits, so even 0 and −0 differ. The size is taken from a; b must have at least as
    // many nodes.
    return std::memcmp(a.x.data(), b.x.data(), a.x.size() * sizeof(xform)) == 0;
}

} // namespace

TEST(HumanIKLookAtTest, TheClampPullsTheTargetSoftlyTowardsTheLookingDirection)
{
    // Angles are in degrees from the looking direction, and distances are multiples of the
    // target's distance. In the first row the target offset (0, 0, 2) becomes (0, −2, 2): 45
    // degrees off and √2 times as far. The rows with weights 0.5 and 0.2 lie within the limit and
    // keep their target.
    const struct {
        float clampWeight, targetAngle, angle, distance;
    } cases[] = {
        {1.0f, 90, 45.0f, float(M_SQRT2)}, {0.9f, 90, 46.13f, 1.3922f}, {0.5f, 90, 90.0f, 1.0f},
        {0.9f, 170, 10.0f, 1.011f},        {0.2f, 30, 30.0f, 1.0f},
    };
    for (const auto& c : cases) {
        IK ik;
        const Float4 origin = LookAtOrigin(*ik.humanoid.human, ik.global.pose);
        const float d = 2.0f, a = c.targetAngle * float(M_PI / 180);
        // Swings the target from −y, the looking direction, towards +z, so x stays 0 throughout.
        const Float4 target = AddScaled(origin, Float4{0, -std::cos(a), std::sin(a), 0}, d);
        const Float4 clamped = ClampLookAtTarget(*ik.humanoid.human, ik.global.pose, target, c.clampWeight);
        const Float4 toClamped = Sub(clamped, origin);
        EXPECT_NEAR(c.angle, AngleBetween(Float4{0, -1, 0, 0}, toClamped), 0.05f)
            << c.clampWeight << " " << c.targetAngle;
        EXPECT_NEAR(c.distance * d, Length(toClamped), 2e-3f * d) << c.clampWeight << " " << c.targetAngle;
        EXPECT_NEAR(0.0f, toClamped.x, 1e-5f) << "stays in the plane of the looking direction and the target";
    }
}

TEST(HumanIKLookAtTest, TheOriginIsTheEyeMidpointOrTheHead)
{
    IK ik;
    // Turning the head makes the eye offset differ from its rest value, so the origin must come
    // from the posed eyes.
    ik.local[ik.humanoid.Node(kHead)].q = AxisAngleQ(1, 0, 0, float(M_PI / 2));
    ik.Recompute();
    // The eyes sit (±0.03, 0.07, 0.08) from the head; a quarter turn about x takes y to z, z to −y.
    const Float4 head = ik.Global(kHead).t;
    EXPECT_TRUE(
        Float4Near(AddScaled(head, Float4{0, -0.08f, 0.07f, 0}), LookAtOrigin(*ik.humanoid.human, ik.global.pose), 1e-6f));
    // With one eye gone there is no midpoint, and the head's own position is expected exactly, not
    // the remaining eye.
    IK oneEyed({kRightEye});
    EXPECT_TRUE(Float4Near(oneEyed.Global(kHead).t, LookAtOrigin(*oneEyed.humanoid.human, oneEyed.global.pose), 0.0f));
}

TEST(HumanIKLookAtTest, AnEyeAtWeightOnePointsExactlyAtTheTarget)
{
    for (float clampWeight : {0.0f, 0.7f}) {
        IK ik;
        ik.pose.m_LookAtPosition = Float4{0.4f, 1.2f, 1.5f, 0};
        ik.pose.m_LookAtWeight = Float4{clampWeight, 0, 0, 1};
        // Worked out before the run, because the clamp depends on the pose and the run changes it.
        // A clamp weight of 0 leaves the target as it is.
        const Float4 target = clampWeight > 0 ? ClampLookAtTarget(*ik.humanoid.human, ik.global.pose,
                                                                  ik.pose.m_LookAtPosition, clampWeight)
                                              : ik.pose.m_LookAtPosition;
        ik.Run();
        ik.Recompute();
        for (uint32_t eye : {kLeftEye, kRightEye}) {
            // Measured from the eye itself: both eyes converge on the point instead of looking in
            // parallel.
            EXPECT_LT(AngleBetween(ik.Looking(eye), Sub(target, ik.Global(eye).t)), 1e-3f) << eye << " " << clampWeight;
            // The angle ignores length, so this is what notices a rotation that is no longer of
            // unit length.
            EXPECT_NEAR(1.0f, Length(ik.Looking(eye)), 1e-5f);
        }
    }
}

// Compares three runs: full weight without a chest, full weight with one, and half weight without
// one. The spine of the second must match that of the third.
TEST(HumanIKLookAtTest, TheBodyWeightGoesWholeToTheSpineOrHalfWithAChest)
{
    const Float4 target{0.8f, 1.0f, 1.2f, 0};
    auto turn = [&](IK& ik, float bodyWeight) {
        ik.pose.m_LookAtPosition = target;
        ik.pose.m_LookAtWeight = Float4{0, bodyWeight, 0, 0};
        ik.Run();
        ik.Recompute();
    };
    // A full aim turns the head's look point (at the target's distance along its looking
    // direction) about the pivot onto the line from the pivot to the target.
    auto lookPointAngle = [&](IK& ik, uint32_t pivot, float d) {
        // Zero when the look point, seen from the pivot, lies in line with the target. The caller
        // passes d because it has to be the head's distance to the target before that pivot
        // turned.
        return AngleBetween(Sub(AddScaled(ik.Global(kHead).t, ik.Looking(kHead), d), ik.Global(pivot).t),
                            Sub(target, ik.Global(pivot).t));
    };
    IK spineOnly({kChest});
    // Taken before the turn, which moves the head and with it this distance.
    const float d = Length(Sub(target, spineOnly.Global(kHead).t));
    turn(spineOnly, 1.0f);
    EXPECT_LT(lookPointAngle(spineOnly, kSpine, d), 1e-2f);

    IK withChest, halfSpine({kChest});
    turn(withChest, 1.0f);
    turn(halfSpine, 0.5f);
    EXPECT_TRUE(SameRotation(halfSpine.Global(kSpine).q, withChest.Global(kSpine).q, 1e-6f));
    // Full and half weight must give different spines, otherwise the equality above would hold for
    // a weight that is ignored.
    EXPECT_FALSE(SameRotation(spineOnly.Global(kSpine).q, withChest.Global(kSpine).q, 1e-2f));
    // The chest then aims with the whole weight, from where the spine left the head.
    EXPECT_LT(lookPointAngle(withChest, kChest, Length(Sub(target, halfSpine.Global(kHead).t))), 1e-2f);
}

// Sets the error left by a single head aim against the error after the whole pass, with and
// without a neck.
TEST(HumanIKLookAtTest, TheHeadIteratesTowardsTheTargetWithOrWithoutANeck)
{
    const Float4 target{0.1f, 1.3f, 0.35f, 0};
    for (bool neck : {true, false}) {
        IK ik(neck ? std::initializer_list<HumanBone>{} : std::initializer_list<HumanBone>{kNeck});
        const Human& human = *ik.humanoid.human;
        // One aim of the head alone, measured from the eye midpoint it moves.
        IK once(neck ? std::initializer_list<HumanBone>{} : std::initializer_list<HumanBone>{kNeck});
        Float4 frame, r;
        AxisFrame(frame, human, once.humanoid.Node(kHead), once.Global(kHead).q);
        AimBoneRotation(r, once.Global(kHead).t, LookAtOrigin(human, once.global.pose), frame, Float4{0, 1, 0, 0},
                        target, Float4{1, 1, 1, 1});
        Float4& q = once.global[once.humanoid.Node(kHead)].q;
        // Turns the head's global rotation directly; r goes on the left because it applies on top
        // of the existing rotation.
        Store(q, Normalize(QuaternionMul(Load(r), Load(q))));
        const float onceError = AngleBetween(once.Looking(kHead), Sub(target, LookAtOrigin(human, once.global.pose)));

        ik.pose.m_LookAtPosition = target;
        ik.pose.m_LookAtWeight = Float4{0, 0, 1, 0};
        ik.Run();
        ik.Recompute();
        const float error = AngleBetween(ik.Looking(kHead), Sub(target, LookAtOrigin(human, ik.global.pose)));
        // A single aim must miss by a visible amount, or demanding a fifth of its error below
        // would prove little.
        EXPECT_GT(onceError, 0.5f) << neck;
        EXPECT_LT(error, 0.2f * onceError) << neck;
        if (neck) {
            // A neck that is present has to take a share of the turn, so its local rotation must
            // leave the identity.
            EXPECT_FALSE(SameRotation(Float4{0, 0, 0, 1}, ik.local[ik.humanoid.Node(kNeck)].q, 1e-3f));
        }
    }
}

TEST(HumanIKLookAtTest, TargetsOnTheOriginEyesOrPivotsLeaveNoNaN)
{
    IK rest;
    const Float4 origin = LookAtOrigin(*rest.humanoid.human, rest.global.pose);
    // Most of these make a direction of zero length somewhere in the pass, which would divide by
    // zero when normalised. The last lies straight behind the head, where a half turn has no
    // unique axis.
    const Float4 targets[] = {origin,
                              rest.Global(kLeftEye).t,
                              rest.Global(kRightEye).t,
                              rest.Global(kHead).t,
                              rest.Global(kNeck).t,
                              rest.Global(kChest).t,
                              rest.Global(kSpine).t,
                              Sub(rest.Global(kLeftEye).t, Float4{1, 0, 0, 0}),
                              AddScaled(origin, Float4{0, 1, 0, 0})};
    for (const Float4& target : targets) {
        for (float clampWeight : {0.0f, 1.0f}) {
            IK ik;
            ik.pose.m_LookAtPosition = target;
            ik.pose.m_LookAtWeight = Float4{clampWeight, 1, 1, 1};
            ik.Run();
            EXPECT_TRUE(AllFinite(ik.local)) << target.x << " " << target.y << " " << target.z << " " << clampWeight;
            // Checked without Recompute, so it covers the global transforms as the pass itself
            // wrote them.
            EXPECT_TRUE(AllFinite(ik.global)) << target.x << " " << target.y << " " << target.z << " " << clampWeight;
        }
    }
}

TEST(HumanIKGoalTest, PositionGoalsPutTheLimbEndsOnThemAndWeightsAboveOneCountAsOne)
{
    // In goal order: left foot, right foot, left hand, right hand. These points are within reach
    // of the limbs, as the final check needs.
    const Float4 goals[kHumanGoalCount] = {
        {-0.15f, 0.2f, 0.25f, 0}, {0.2f, 0.3f, -0.1f, 0}, {-0.5f, 1.2f, 0.2f, 0}, {0.4f, 1.7f, 0.1f, 0}};
    auto reach = [&](IK& ik, float weight) {
        for (uint32_t g = 0; g < kHumanGoalCount; ++g) {
            ik.pose.m_GoalArray[g].m_X.t = goals[g];
            ik.pose.m_GoalArray[g].m_WeightT = weight;
        }
        ik.Run();
    };
    IK one, two;
    reach(one, 1.0f);
    reach(two, 2.0f);
    // Has to come before Recompute, which would overwrite the global pose and hide a difference
    // made by the pass.
    EXPECT_TRUE(SamePoses(one.local, two.local));
    EXPECT_TRUE(SamePoses(one.global, two.global));
    one.Recompute();
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
        EXPECT_TRUE(Float4Near(goals[g], one.Global(LimbGoalBones[g].end).t, 1e-4f)) << g;
}

// Runs the same goal as q and as −q. Both stand for one rotation, so the whole skeleton has to end
// up the same.
TEST(HumanIKGoalTest, ARotationGoalGivesTheEndBoneItsRotationWhateverItsSign)
{
    const Float4 goal = AxisAngleQ(0.36f, 0.48f, 0.8f, 1.1f);
    auto turn = [&](const Float4& q) {
        std::unique_ptr<IK> ik(new IK());
        // Axes on the hand and forearm, together with bent joints, make the goal's frame differ
        // from the bone's own; with identities a skipped conversion would go unnoticed.
        ik->humanoid.BoneAxes(kRightHand).m_PostQ = AxisAngleQ(0, 0, 1, 0.5f);
        ik->humanoid.BoneAxes(kRightLowerArm).m_PostQ = AxisAngleQ(0, 1, 0, -0.3f);
        ik->local[ik->humanoid.Node(kRightLowerArm)].q = AxisAngleQ(0, 1, 0, 0.4f);
        ik->local[ik->humanoid.Node(kRightHand)].q = AxisAngleQ(1, 0, 0, 0.2f);
        ik->Recompute();
        ik->pose.m_GoalArray[3].m_X.q = q;
        ik->pose.m_GoalArray[3].m_WeightR = 1.0f;
        ik->Run();
        ik->Recompute();
        return ik;
    };
    std::unique_ptr<IK> ik = turn(goal);
    Float4 expected;
    // The goal is stated in the hand's axis frame, so it is converted back to the bone's rotation
    // before the comparison.
    FromAxisFrame(expected, *ik->humanoid.human, ik->humanoid.Node(kRightHand), goal);
    EXPECT_TRUE(SameRotation(expected, ik->Global(kRightHand).q, 1e-5f));
    std::unique_ptr<IK> negated = turn(Float4{-goal.x, -goal.y, -goal.z, -goal.w});
    for (size_t node = 0; node < ik->local.x.size(); ++node)
        EXPECT_TRUE(XformNear(ik->local[node], negated->local[node], 1e-6f)) << node;
}

TEST(HumanIKGoalTest, ZeroWeightsChangeNothing)
{
    IK ik;
    HumanPose pose = SampleHumanPose(4);
    // Position and goal transforms are filled with sample values, so that a stage which ignored
    // its weight would move something.
    ik.pose.m_LookAtPosition = pose.m_LookAtPosition;
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
        ik.pose.m_GoalArray[g].m_X = pose.m_GoalArray[g].m_X;
    // Negative weights count as zero, for the body, the eyes and the right foot's position goal.
    ik.pose.m_LookAtWeight = Float4{0, -1, 0, -0.5f};
    ik.pose.m_GoalArray[1].m_WeightT = -2.0f;
    IK before;
    ik.Run();
    // Equal bits, not merely close values: a stage without weight must be skipped, since even an
    // identity blend could round. `before` is built the same way and never run.
    EXPECT_TRUE(SamePoses(before.local, ik.local));
    EXPECT_TRUE(SamePoses(before.global, ik.global));
}

/*
 * Checks the limb solvers: FromTo, AlignNodeAxis, StretchLimb and SolveLimbIK. Limb holds a T-pose
 * humanoid with a local and a global pose and the three nodes of an arm or leg. A test edits the
 * local pose, calls Recompute so that the global pose agrees, solves, and recomputes before it
 * reads where the end landed. The expected values come from geometry, such as bone lengths and
 * goal directions, or from blending the entry rotations by hand.
 */
#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/AnimatorCore/LimbSolvers.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace float4math;

namespace {

/// The fixture's T-pose as local and global poses, and one limb of it.
struct Limb {
    // The members are initialised in the order of their declaration, so humanoid must stay
    // declared before the poses and node indices that read it.
    Limb(uint32_t topBone, uint32_t midBone, uint32_t endBone)
        : local(humanoid.NodeCount()), global(humanoid.NodeCount()), top(humanoid.Node(topBone)),
          mid(humanoid.Node(midBone)), end(humanoid.Node(endBone))
    {
        local.x = humanoid.defaultPose->x;
        Recompute();
    }
    // A Limb can be neither copied nor moved, because TestHumanoid deletes its copy constructor.
    // Returning the temporary directly builds it in the caller's variable, which relies on C++17;
    // a named local would not compile.
    static Limb LeftArm() { return Limb(kLeftUpperArm, kLeftLowerArm, kLeftHand); }
    static Limb LeftLeg() { return Limb(kLeftUpperLeg, kLeftLowerLeg, kLeftFoot); }
    /// la + lb in the global pose.
    float Reach() const;

    const Skeleton& skeleton() const { return humanoid.skeleton.skeleton; }
    // Nothing updates the global pose when a test edits local, so call this after each edit and
    // before Solve, Reach or a read of global.
    void Recompute() { LocalToGlobalPose(skeleton(), local.pose, global.pose); }
    void Solve(const Float4& goal, float weight)
    {
        SolveLimbIK(skeleton(), top, mid, end, goal, weight, local.pose, global.pose);
    }

    TestHumanoid humanoid;
    TestPose local, global;
    int32_t top, mid, end;
};

float Limb::Reach() const
{
    // Measured on the global pose: the left arm of the T-pose gives 0.27 + 0.25 = 0.52. Turning
    // the joints does not change it.
    const xform* g = global.x.data();
    return Length(Sub(g[mid].t, g[top].t)) + Length(Sub(g[end].t, g[mid].t));
}

Float4 Conj(const Float4& q)
{
    // The inverse only for a unit quaternion, which is what the tests pass.
    return Float4{-q.x, -q.y, -q.z, q.w};
}

Float4 Normalized(const Float4& q)
{
    // Needs a non-zero input; a zero one would give NaN lanes.
    const float l = Length(q);
    return Float4{q.x / l, q.y / l, q.z / l, q.w / l};
}

/// q, or −q when that is nearer to `like`.
Float4 SignedLike(const Float4& q, const Float4& like)
{
    // Needed before comparing or averaging lanes, since q and -q differ in each non-zero lane
    // although they are one rotation.
    return Dot(q, like) < 0 ? Float4{-q.x, -q.y, -q.z, -q.w} : q;
}

} // namespace

TEST(FromToTest, TurnsOneDirectionOntoTheOtherWithZeroAndOppositeDirectionsDefined)
{
    // The pairs differ in length, so only direction may count. The last three are exactly
    // opposite, where the cross product vanishes and the turning axis has to be chosen some other
    // way.
    const struct {
        Float4 from, to;
    } cases[] = {
        {{1, 0, 0, 0}, {0, 2, 0, 0}},      {{0.3f, -0.2f, 0.9f, 0}, {-1, 0.5f, 0.25f, 0}},
        {{0, 0, 3, 0}, {0, 0, -0.5f, 0}},  {{1, 0, 0, 0}, {-4, 0, 0, 0}},
        {{0.2f, 0.7f, -0.1f, 0}, {-0.2f, -0.7f, 0.1f, 0}},
    };
    for (const auto& c : cases) {
        Float4 q;
        Store(q, FromTo(Load(c.from), Load(c.to)));
        EXPECT_NEAR(1.0f, Length(q), 1e-6f);
        const Float4 turned = Rotated(q, c.from);
        // Rotation keeps the length of from, so the target is rescaled to it: (0, 2, 0) becomes
        // (0, 1, 0) in the first case.
        const float scale = Length(c.from) / Length(c.to);
        EXPECT_TRUE(Float4Near(Float4{c.to.x * scale, c.to.y * scale, c.to.z * scale, 0}, turned, 1e-5f))
            << c.to.x << " " << c.to.y << " " << c.to.z;
    }
    // A zero vector on either side, or on both, must give exactly the identity, hence the
    // tolerance of 0.
    for (const Float4& v : {Float4{0, 0, 0, 0}, Float4{1, 2, 3, 0}}) {
        Float4 q;
        Store(q, FromTo(Load(v), _mm_setzero_ps()));
        EXPECT_TRUE(Float4Near(kIdentityQ, q, 0.0f));
        Store(q, FromTo(_mm_setzero_ps(), Load(v)));
        EXPECT_TRUE(Float4Near(kIdentityQ, q, 0.0f));
    }
}

TEST(AlignNodeAxisTest, PointsTheBoneAxisAsTheReferenceAndKeepsTheTwist)
{
    for (const Float4 postQ : {kIdentityQ, AxisAngleQ(0.6f, 0, 0.8f, 0.9f)}) {
        TestSkeleton skeleton{{-1, 0}};
        Axes axes;
        axes.m_PostQ = postQ;
        skeleton.SetAxes(1, axes);
        // With the identity: the reference a quarter turn about z, q half a radian about x.
        const Float4 a = Rotated(postQ, Float4{1, 0, 0, 0});
        // At right angles to a, since a.x * a.y - a.y * a.x = 0, so the quarter turn about it
        // moves a as far as a quarter turn can. It needs an a that is not along z. For the
        // identity, side is (0, -1, 0) and the reference takes x to +z.
        const Float4 side = Normalized(Float4{a.y, -a.x, 0, 0});
        const Float4 reference = AxisAngleQ(side.x, side.y, side.z, float(M_PI / 2));
        // A turn about a itself leaves a in place, so q is pure twist, and the alignment has to
        // add the whole swing.
        const Float4 q = AxisAngleQ(a.x, a.y, a.z, 0.5f);
        Float4 aligned = q;
        AlignNodeAxis(skeleton.skeleton, reference, aligned, 1);
        EXPECT_TRUE(Float4Near(Rotated(reference, a), Rotated(aligned, a), 1e-5f));
        // Seen from the reference, what is left is the 0.5 rad twist about the bone axis.
        const Float4 twist = SignedLike(Mul(Conj(reference), aligned), kIdentityQ);
        EXPECT_TRUE(Float4Near(AxisAngleQ(a.x, a.y, a.z, 0.5f), twist, 1e-5f));
    }
}

TEST(AlignNodeAxisTest, OppositeAxesGiveAFiniteHalfTurnAndNoAxesChangeNothing)
{
    TestSkeleton skeleton{{-1, 0, 0}};
    skeleton.SetAxes(1, Axes());
    // The half turn about y takes the bone axis x to -x, while q below leaves it at +x. The two
    // directions are exactly opposite, and the swing between them has no unique axis.
    const Float4 reference = AxisAngleQ(0, 1, 0, float(M_PI));
    const Float4 q = AxisAngleQ(1, 0, 0, 0.5f);
    Float4 aligned = q;
    AlignNodeAxis(skeleton.skeleton, reference, aligned, 1);
    EXPECT_NEAR(1.0f, Length(aligned), 1e-6f);
    EXPECT_TRUE(Float4Near(Float4{-1, 0, 0, 0}, Rotated(aligned, Float4{1, 0, 0, 0}), 1e-5f));

    Float4 untouched = q;
    // Node 2 was given no axes, so the rotation must come back bit for bit.
    AlignNodeAxis(skeleton.skeleton, reference, untouched, 2);
    EXPECT_EQ(0, std::memcmp(&q, &untouched, sizeof(q)));
}

TEST(StretchLimbTest, ScalesMidAndEndAsTheGoalNearsTheEndOfTheReach)
{
    // With a stretch of 0.1, the factors ease in from 0.9 of the reach and stop at 1.1. In between
    // they fit 1 + (ratio - 0.9)² / 0.4: 0.95 gives 1 + 0.0025 / 0.4 = 1.00625, and 1.0 gives
    // 1.025.
    const struct {
        float ratio, factor;
    } cases[] = {{0.5f, 1.0f}, {0.9f, 1.0f}, {0.95f, 1.00625f}, {1.0f, 1.025f}, {1.1f, 1.1f}, {1.6f, 1.1f}};
    for (const auto& c : cases) {
        Limb limb = Limb::LeftArm();
        const Float4 a = limb.global[limb.top].t;
        const float reach = limb.Reach();
        const Float4 direction = Normalized(Float4{-0.6f, -0.3f, 0.2f, 0});
        const float d = c.ratio * reach;
        // Only the goal's distance from the top joint is varied: ratio 1.1 puts it 0.572 away from
        // an arm that reaches 0.52.
        const Float4 goal{a.x + d * direction.x, a.y + d * direction.y, a.z + d * direction.z, 0};
        // A copy, because StretchLimb changes the local pose in place.
        const std::vector<xform> entry = limb.local.x;
        StretchLimb(limb.top, limb.mid, limb.end, goal, Float4{0.1f, 0.1f, 0.1f, 0.1f}, limb.local.pose,
                    limb.global.pose);
        for (int32_t node : {limb.mid, limb.end}) {
            const Float4& t = entry[node].t;
            EXPECT_TRUE(Float4Near(Float4{t.x * c.factor, t.y * c.factor, t.z * c.factor, t.w * c.factor},
                                   limb.local[node].t, 1e-6f))
                << "ratio " << c.ratio << " node " << node;
        }
        // Scaling the top's own translation would move the shoulder instead of lengthening the
        // limb, so this node must stay untouched.
        EXPECT_EQ(0, std::memcmp(&entry[limb.top], &limb.local[limb.top], sizeof(xform))) << c.ratio;
    }
}

TEST(SolveLimbIKTest, AReachableGoalAtWeightOnePutsTheEndOnIt)
{
    // The goals lie between the shortest and the longest span of their limb. The nearly folded one
    // is about 0.051 from the shoulder, above the arm's minimum of 0.27 - 0.25 = 0.02. The
    // straight limbs matter because three joints in one line define no plane to bend in.
    const struct {
        const char* what;
        bool leg;
        float bend;
        Float4 goal;
    } cases[] = {
        {"bent arm, below and in front", false, 0.6f, {-0.5f, 1.3f, 0.1f, 0}},
        {"bent arm, above and behind", false, 0.6f, {-0.3f, 1.7f, -0.2f, 0}},
        {"bent arm, nearly folded", false, -0.4f, {-0.17f, 1.5f, 0.05f, 0}},
        {"straight T-pose arm", false, 0.0f, {-0.5f, 1.4f, 0.1f, 0}},
        {"straight T-pose arm, goal behind the shoulder", false, 0.0f, {-0.1f, 1.5f, 0.3f, 0}},
        {"straight leg", true, 0.0f, {-0.1f, 0.3f, 0.2f, 0}},
        {"bent leg", true, 0.5f, {0.05f, 0.2f, -0.1f, 0}},
    };
    for (const auto& c : cases) {
        Limb limb = c.leg ? Limb::LeftLeg() : Limb::LeftArm();
        limb.local[limb.mid].q = AxisAngleQ(0, 0, 1, c.bend);
        limb.Recompute();
        limb.Solve(c.goal, 1.0f);
        EXPECT_TRUE(AllFinite(limb.local)) << c.what;
        // The end is read only after the global pose is rebuilt from the solved local rotations,
        // so the check covers what was written to local.
        limb.Recompute();
        EXPECT_TRUE(Float4Near(c.goal, limb.global[limb.end].t, 1e-4f)) << c.what;
    }
}

TEST(SolveLimbIKTest, AGoalOutOfReachGivesAStraightLimbPointingAtIt)
{
    // The goals are about 1.20 and 0.90 from the shoulder, well past the arm's 0.52.
    for (const Float4 goal : {Float4{-1.2f, 1.0f, 0.4f, 0}, Float4{0.5f, 2.0f, -0.3f, 0}}) {
        Limb limb = Limb::LeftArm();
        limb.local[limb.mid].q = AxisAngleQ(0, 0, 1, 0.8f);
        limb.Recompute();
        const Float4 a = limb.global[limb.top].t;
        // Solving only turns joints, so the length measured on the bent arm is also that of the
        // straight one.
        const float reach = limb.Reach();
        limb.Solve(goal, 1.0f);
        limb.Recompute();
        const Float4 reached = Sub(limb.global[limb.end].t, a);
        EXPECT_NEAR(reach, Length(reached), 1e-4f);
        const Float4 toGoal = Normalized(Sub(goal, a));
        // The end must stop on the line to the goal at full reach: the bones are not lengthened to
        // get there.
        EXPECT_TRUE(Float4Near(Float4{toGoal.x * reach, toGoal.y * reach, toGoal.z * reach, 0}, reached, 1e-4f));
    }
}

TEST(SolveLimbIKTest, TheWeightBlendsBendAndAimFromTheEntryRotations)
{
    const Float4 goal{-0.45f, 1.25f, 0.15f, 0};
    // Gives each limb the same bent, twisted entry pose, so the weight is the only difference
    // between them.
    auto bend = [](Limb& limb) {
        limb.local[limb.top].q = AxisAngleQ(0, 1, 0, 0.3f);
        limb.local[limb.mid].q = Normalized(Float4{0.05f, 0.1f, 0.3f, 0.95f});
        limb.Recompute();
    };
    {
        Limb limb = Limb::LeftArm();
        bend(limb);
        const Float4 top0 = limb.local[limb.top].q, mid0 = limb.local[limb.mid].q;
        // Weight 0 still runs the solver; both joints must come back to their entry rotations.
        limb.Solve(goal, 0.0f);
        EXPECT_TRUE(Float4Near(top0, limb.local[limb.top].q, 1e-6f)) << "weight 0 undoes the aim";
        EXPECT_TRUE(Float4Near(mid0, limb.local[limb.mid].q, 1e-6f)) << "and the pre-bend";
    }
    Limb full = Limb::LeftArm();
    bend(full);
    full.Solve(goal, 1.0f);
    Limb half = Limb::LeftArm();
    bend(half);
    const Float4 top0 = half.local[half.top].q, mid0 = half.local[half.mid].q;
    half.Solve(goal, 0.5f);

    // The mid joint at weight 0.5 is the normalised mean of its entry and fully solved rotations.
    // The signs are matched first, as averaging q with a nearly opposite -q would almost cancel
    // out.
    const Float4 bent = SignedLike(full.local[full.mid].q, mid0);
    const Float4 halfBent{0.5f * (mid0.x + bent.x), 0.5f * (mid0.y + bent.y), 0.5f * (mid0.z + bent.z),
                          0.5f * (mid0.w + bent.w)};
    EXPECT_TRUE(Float4Near(Normalized(halfBent), half.local[half.mid].q, 1e-5f));
    // The global pose keeps top's unweighted aim; the local rotation took (1 − 0.5)⁴ of the entry.
    const int32_t parent = half.skeleton().m_Node.Get()[half.top].m_ParentId;
    // Takes the parent's global rotation off the top's, giving the aim as a local rotation that
    // can be set against the entry.
    const Float4 aimed = Mul(Conj(half.global[parent].q), half.global[half.top].q);
    const Float4 entry = SignedLike(top0, aimed);
    // (1 - 0.5)⁴ = 0.0625, so at half weight the top joint is already 93.75% of the way to its
    // aim, while the mid joint is only halfway.
    const float k = 0.0625f;
    EXPECT_TRUE(Float4Near(Normalized(Float4{aimed.x + k * (entry.x - aimed.x), aimed.y + k * (entry.y - aimed.y),
                                             aimed.z + k * (entry.z - aimed.z), aimed.w + k * (entry.w - aimed.w)}),
                           half.local[half.top].q, 1e-5f));
    EXPECT_GT(std::fabs(Dot(aimed, entry)), 0.0f);
    // If aim and entry were the same, the blend check above would pass for any k.
    EXPECT_FALSE(Float4Near(aimed, entry, 1e-3f)) << "the goal needs an aim";
}

TEST(SolveLimbIKTest, ThePreBendClearsTheMidJointsSideSwing)
{
    Limb limb = Limb::LeftArm();
    // Swings the mid joint by 0.3 in y besides the 0.5 in z. After solving, x and y must be about
    // 0: the joint is left with z alone, and the top joint has to make up the difference for the
    // end to land on the goal.
    DoFToNodeRotation(limb.skeleton(), limb.local.pose, Float4{0, 0.3f, 0.5f, 0}, limb.mid);
    limb.Recompute();
    const Float4 goal{-0.4f, 1.35f, 0.15f, 0};
    limb.Solve(goal, 1.0f);
    Float4 dof;
    NodeRotationToDoF(dof, limb.skeleton(), limb.local.pose, limb.mid);
    EXPECT_NEAR(0.0f, dof.y, 1e-5f);
    EXPECT_NEAR(0.0f, dof.x, 1e-5f);
    limb.Recompute();
    EXPECT_TRUE(Float4Near(goal, limb.global[limb.end].t, 1e-4f));
}

TEST(SolveLimbIKTest, DegenerateGoalsAndBonesGiveFinitePoses)
{
    {
        Limb limb = Limb::LeftArm();
        // The goal is the top joint's own position, so the direction to aim along has zero length.
        limb.Solve(limb.global[limb.top].t, 1.0f);
        EXPECT_TRUE(AllFinite(limb.local)) << "goal at the top joint";
    }
    {
        // The shoulder of a straight arm reaching straight through itself.
        Limb limb = Limb::LeftArm();
        const Float4 a = limb.global[limb.top].t;
        // The T-pose arm points along -x, so this goal needs a half turn of the aim. At 0.3 it is
        // within reach and must still be met.
        limb.Solve(Float4{a.x + 0.3f, a.y, a.z, 0}, 1.0f);
        EXPECT_TRUE(AllFinite(limb.local)) << "goal opposite the arm";
        limb.Recompute();
        EXPECT_TRUE(Float4Near(Float4{a.x + 0.3f, a.y, a.z, 0}, limb.global[limb.end].t, 1e-4f));
    }
    for (bool zeroUpper : {true, false}) {
        Limb limb = Limb::LeftArm();
        // Clearing the mid's translation removes the upper bone, and clearing the end's removes
        // the lower one. Either way one side of the triangle has no length.
        limb.local[zeroUpper ? limb.mid : limb.end].t = Float4{};
        limb.local[limb.mid].q = AxisAngleQ(0, 0, 1, 0.4f);
        limb.Recompute();
        const std::vector<xform> entry = limb.local.x;
        limb.Solve(Float4{-0.3f, 1.2f, 0.2f, 0}, 1.0f);
        // Compares the transforms of the whole skeleton byte for byte, so a write to a node
        // outside the limb fails too.
        EXPECT_EQ(0, std::memcmp(entry.data(), limb.local.x.data(), entry.size() * sizeof(xform)))
            << "a zero-length bone leaves the limb unchanged";
        // This goal is far beyond reach and would stretch a normal limb by the full factor of 1.1;
        // the remaining bone would show it.
        StretchLimb(limb.top, limb.mid, limb.end, Float4{-5, 1, 0, 0}, Float4{0.1f, 0.1f, 0.1f, 0.1f}, limb.local.pose,
                    limb.global.pose);
        EXPECT_EQ(0, std::memcmp(entry.data(), limb.local.x.data(), entry.size() * sizeof(xform)));
    }
}

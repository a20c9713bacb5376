// The feet's IK goals: full weight, the foot kept where it stood unless the body or the animated
// foot move (in proportion to their speed, pinned below a threshold, doubled above another), the
// first evaluation and a step without time, the feet spacing, and the angle vectors of rotations.
#include "Runtime/Animator/FootStabilization.h"
#include "Runtime/Animator/tests/HumanoidAvatarTestSupport.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// isfinite rejects infinities as well as NaN, so a division by a zero time step would show up in
// any of the twelve components.
bool Finite(const xform& x)
{
    for (const Float4* v : {&x.t, &x.q, &x.s})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z) || !std::isfinite(v->w))
            return false;
    return true;
}

// GoogleTest makes a new fixture for each test, but the cases looped over inside one test share
// it. Whatever a call changes has to be set again per case.
class FootStabilizationTest : public ::testing::Test {
protected:
    // The goal array holds the left foot at 0 and the right foot at 1; any value other than the
    // left constant selects the right foot, here and in Stored.
    HumanGoal& Goal(int32_t foot) { return f.output->humanPose->m_GoalArray[foot == kStabilizeLeftFoot ? 0 : 1]; }
    xform& Stored(int32_t foot) { return foot == kStabilizeLeftFoot ? f.memory->m_LeftFootX : f.memory->m_RightFootX; }

    HumanoidAvatarFixture f;
};
} // namespace

TEST_F(FootStabilizationTest, AStabilisedFootMovesOnlyAsFastAsTheBodyAndTheFoot)
{
    const xform origin;
    const xform slid = Translation(0.2f, 0, 0);
    struct Case {
        const char* what;
        bool stabilize, first;
        int32_t foot;
        float dt, bodyMove, bodyTurn;
        // x is the left foot's own linear speed, y its turning speed and z the right foot's linear
        // speed, as the cases below use them.
        Float4 speeds;
        xform stored, animated, expected;
    };
    // Speeds are distances over dt. A body move of 0.05 in 0.1 s is 0.5, while the goal's 0.2 is
    // 2.0, so the foot covers 0.5 / 2.0 of the way and ends at 0.05. A foot speed of 1 raises the
    // sum to 1.5, which is doubled to 3.0; that exceeds 2.0, so the goal is reached. For the
    // pinned turn, 0.01 / 0.1 + 0.05 is 0.15 rad/s, below 10 degrees a second, about 0.175.
    const Case cases[] = {
        {"stabilisation off: the animated goal", false, false, kStabilizeLeftFoot, 0.1f, 0, 0, Float4{}, origin, slid, slid},
        {"all still, the animated foot slid 1 cm: the foot stays", true, false, kStabilizeLeftFoot, 0.1f, 0, 0, Float4{},
         origin, Translation(0.01f, 0, 0), origin},
        {"0.5 against a goal moving at 2.0: a quarter of the way", true, false, kStabilizeLeftFoot, 0.1f, 0.05f, 0,
         Float4{}, origin, slid, Translation(0.05f, 0, 0)},
        {"1.5 is allowed 3.0: followed exactly", true, false, kStabilizeLeftFoot, 0.1f, 0.05f, 0, Float4{1, 0, 0, 0},
         origin, slid, slid},
        {"the right foot's own speed", true, false, kStabilizeRightFoot, 0.1f, 0, 0, Float4{0, 0, 1.5f, 0}, origin, slid,
         slid},
        {"the other foot's speed does not count", true, false, kStabilizeLeftFoot, 0.1f, 0, 0, Float4{0, 0, 1.5f, 0},
         origin, slid, origin},
        {"measured in the stored foot's frame", true, false, kStabilizeLeftFoot, 0.1f, 0.05f, 0, Float4{},
         Translation(1, 0, 1, Y(kPi / 2)), Translation(1.2f, 0, 1, Y(kPi / 2)), Translation(1.05f, 0, 1, Y(kPi / 2))},
        {"0.5 rad/s against a turn of 2 rad/s: a quarter of the turn", true, false, kStabilizeLeftFoot, 0.1f, 0, 0.05f,
         Float4{}, origin, Translation(0, 0, 0, Y(0.2f)), Translation(0, 0, 0, Y(0.05f))},
        {"below 10 degrees a second the turn is pinned", true, false, kStabilizeLeftFoot, 0.1f, 0, 0.01f,
         Float4{0, 0.05f, 0, 0}, origin, Translation(0, 0, 0, Y(0.2f)), origin},
        {"the first evaluation is not stabilised", true, true, kStabilizeLeftFoot, 0.1f, 0, 0, Float4{}, origin, slid,
         slid},
        {"no time passed: the foot stays", true, false, kStabilizeLeftFoot, 0.0f, 0, 0, Float4{}, origin, slid, origin},
        {"no time while the avatar moved: the foot stays", true, false, kStabilizeLeftFoot, 0.0f, 0.05f, 0.05f,
         Float4{1, 1, 1, 1}, origin, slid, origin},
    };
    for (const Case& c : cases)
    {
        f.input->stabilizeFeet = c.stabilize;
        f.input->deltaTime = c.dt;
        f.memory->m_FirstEval = c.first;
        // The body's movement is the step from this transform to the predicted one. Starting from
        // the identity makes it exactly bodyMove and bodyTurn.
        f.memory->m_AvatarX = xform();
        f.workspace->predictedAvatarX = Translation(c.bodyMove, 0, 0, Y(c.bodyTurn));
        f.workspace->footSpeeds = c.speeds;
        Stored(c.foot) = c.stored;
        HumanGoal& goal = Goal(c.foot);
        goal.m_X = c.animated;
        // Clearing the weights shows that the 1 expected below is written by the call and not left
        // over from the case before.
        goal.m_WeightT = goal.m_WeightR = 0.0f;
        StabilizeFootAndSetGoal(c.foot, *f.avatar, *f.input, *f.memory, *f.workspace, *f.output);

        EXPECT_TRUE(XformNear(c.expected, goal.m_X, 1e-5f)) << c.what;
        EXPECT_TRUE(Finite(goal.m_X)) << c.what;
        EXPECT_EQ(1.0f, goal.m_WeightT) << c.what;
        EXPECT_EQ(1.0f, goal.m_WeightR) << c.what;
        // The stored foot is the reference for the next evaluation, so a stabilised result must be
        // written back. On the first evaluation the goal is the slid foot, yet the stored one
        // stays at the origin.
        const bool stabilised = c.stabilize && !c.first;
        EXPECT_TRUE(XformNear(stabilised ? c.expected : c.stored, Stored(c.foot), 1e-5f))
            << c.what << ": a stabilised foot is stored, the others are left";
    }
}

TEST_F(FootStabilizationTest, TheFeetSpacingPushesTheGoalsApartSideways)
{
    // A turn of -90 degrees about x takes the z axis to +y. Nothing of that axis is left in the
    // ground plane, hence no sideways push.
    const Float4 zUp = AxisRotation(1, 0, 0, -kPi / 2);
    struct Case {
        int32_t foot;
        float scale;
        Float4 rotation;
        float dz;
        const char* what;
    };
    const Case cases[] = {
        {kStabilizeLeftFoot, 1, Float4{0, 0, 0, 1}, -0.2f, "the left foot to −z, times the avatar's scale"},
        {kStabilizeRightFoot, 1, Float4{0, 0, 0, 1}, 0.2f, "the right foot to +z"},
        {kStabilizeRightFoot, 2, Float4{0, 0, 0, 1}, 0.4f, "times the human's scale"},
        {kStabilizeLeftFoot, 1, zUp, 0.0f, "a goal whose z axis points up gets no offset"},
    };
    // The offset is spacing times the avatar's z scale times the human's scale: 0.1 * 2 * 1 is
    // 0.2, and a human scale of 2 makes it 0.4. The left foot takes it with a minus sign.
    f.human.m_FeetSpacing = 0.1f;
    // Only z differs from 1, so an offset scaled by x or y would come out half as large and fail.
    f.memory->m_AvatarX.s = Float4{1, 1, 2, 1};
    for (const Case& c : cases)
    {
        f.human.m_Scale = c.scale;
        HumanGoal& goal = Goal(c.foot);
        goal.m_X = Translation(0.3f, 0.1f, 0.5f, c.rotation);
        StabilizeFootAndSetGoal(c.foot, *f.avatar, *f.input, *f.memory, *f.workspace, *f.output);
        // The start z of 0.5 becomes 0.3 for the left foot and 0.7 for the right, while x and y
        // must not change.
        EXPECT_TRUE(Float4Near(Float4{0.3f, 0.1f, 0.5f + c.dz, 0}, goal.m_X.t, 1e-6f)) << c.what;
    }
}

TEST(AngleVectorTest, TheLengthIsTheAngleAndTheInverseStaysFinite)
{
    // The vector points along the rotation axis and its length is the angle in radians, so 0.6
    // about y is 0, 0.6, 0. The identity, which has no axis, maps to zero.
    struct Case {
        Float4 q, angles;
    };
    const Case cases[] = {
        {Y(0.6f), Float4{0, 0.6f, 0, 0}},
        {AxisRotation(0, 0, 1, -1.2f), Float4{0, 0, -1.2f, 0}},
        {Float4{0, 0, 0, 1}, Float4{}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Float4Near(c.angles, QuaternionToAngleVector(c.q), 1e-5f));
        EXPECT_TRUE(Float4Near(c.q, AngleVectorToQuaternion(c.angles), 1e-5f));
    }
    // The axis has unit length, as 0.36 + 0.64 is 1, and w is the cosine of 0.6, about 0.83. That
    // keeps it in the range where the round trip returns the same quaternion and not its negative.
    const Float4 tilted = AxisRotation(0.6f, 0, -0.8f, 1.2f);
    EXPECT_TRUE(Float4Near(tilted, AngleVectorToQuaternion(QuaternionToAngleVector(tilted)), 1e-5f))
        << "any rotation with w above 0 comes back";
    // A half turn has w at 0. Reading it as 1e-6 leaves the half angle about a millionth short of
    // a quarter turn, so the result still matches pi within the tolerance.
    EXPECT_NEAR(kPi, QuaternionToAngleVector(Float4{0, 1, 0, 0}).y, 1e-5f) << "a w of 0 reads as 1e-6";
    // Half of 10 is 5, well past a quarter turn of about 1.57, so the limit applies. Near that
    // limit the sine is almost 1, and the absolute value is compared because a quaternion and its
    // negative are the same rotation.
    const Float4 far = AngleVectorToQuaternion(Float4{10, 0, 0, 0});
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.w)) << "half angles are limited below a quarter turn";
    EXPECT_NEAR(1.0f, std::fabs(far.x), 1e-5f) << "a half turn about x, either way";
}

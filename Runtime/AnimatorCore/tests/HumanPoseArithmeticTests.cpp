/*
 * Exercises copy, reset, subtract, weight, add and mirror on whole human poses. Each operation
 * works on five transforms, the body muscles and the finger muscles of both hands, while look-at,
 * goal weights and grab values have to stay as the destination had them. The helpers split a pose
 * along that line: one compares the muscles with a formula, the other checks the remaining fields
 * for change. Sample poses are prefilled into outputs, so a field that an operation forgets to
 * write keeps a stale value.
 */
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

/// Look-at, goal weights and grab values of a and b are equal.
void ExpectUntouchedFields(const HumanPose& a, const HumanPose& b)
{
    EXPECT_EQ(0, std::memcmp(&a.m_LookAtPosition, &b.m_LookAtPosition, sizeof(Float4)));
    EXPECT_EQ(0, std::memcmp(&a.m_LookAtWeight, &b.m_LookAtWeight, sizeof(Float4)));
    for (uint32_t k = 0; k < kHumanGoalCount; ++k) {
        EXPECT_EQ(a.m_GoalArray[k].m_WeightT, b.m_GoalArray[k].m_WeightT) << k;
        EXPECT_EQ(a.m_GoalArray[k].m_WeightR, b.m_GoalArray[k].m_WeightR) << k;
    }
    // Pairs the same hand of a and b, so the loop below compares left with left and right with
    // right.
    const HandPose* left[2] = {&a.m_LeftHandPose, &b.m_LeftHandPose};
    const HandPose* right[2] = {&a.m_RightHandPose, &b.m_RightHandPose};
    for (const HandPose* const* hand : {left, right}) {
        EXPECT_EQ(0, std::memcmp(&hand[0]->m_GrabX, &hand[1]->m_GrabX, sizeof(xform)));
        EXPECT_EQ(hand[0]->m_Override, hand[1]->m_Override);
        EXPECT_EQ(hand[0]->m_CloseOpen, hand[1]->m_CloseOpen);
        EXPECT_EQ(hand[0]->m_InOut, hand[1]->m_InOut);
        EXPECT_EQ(hand[0]->m_Grab, hand[1]->m_Grab);
    }
}

// Asks `expected` for every muscle by index and kind, with 0 for the body, 1 for the left and 2
// for the right fingers. A tolerance of 0 demands equal values.
void ExpectAllMuscles(const HumanPose& pose, const std::function<float(uint32_t, int)>& expected, float tolerance)
{
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        EXPECT_NEAR(expected(m, 0), pose.m_DoFArray[m], tolerance) << "muscle " << m;
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        EXPECT_NEAR(expected(i, 1), pose.m_LeftHandPose.m_DoFArray[i], tolerance) << "left finger " << i;
        EXPECT_NEAR(expected(i, 2), pose.m_RightHandPose.m_DoFArray[i], tolerance) << "right finger " << i;
    }
}

/// Muscle m of kind 0 (body), 1 (left fingers) or 2 (right fingers).
float Muscle(const HumanPose& pose, uint32_t m, int kind)
{
    return kind == 0 ? pose.m_DoFArray[m] : (kind == 1 ? pose.m_LeftHandPose : pose.m_RightHandPose).m_DoFArray[m];
}

} // namespace

TEST(HumanPoseArithmeticTest, CopyMusclesOnlyKeepsTheTransforms)
{
    const HumanPose source = SampleHumanPose(1);
    for (bool musclesOnly : {false, true}) {
        HumanPose destination = SampleHumanPose(7);
        const HumanPose before = destination;
        CopyHumanPose(destination, source, musclesOnly);
        for (uint32_t i = 0; i < 5; ++i) {
            // With musclesOnly the transforms must be the destination's old ones, bit for bit;
            // otherwise they are those of the source.
            const xform& expected = PoseTransform(musclesOnly ? before : source, i);
            EXPECT_EQ(0, std::memcmp(&expected, &PoseTransform(destination, i), sizeof(xform))) << i << musclesOnly;
        }
        ExpectAllMuscles(destination, [&](uint32_t m, int kind) { return Muscle(source, m, kind); }, 0.0f);
        ExpectUntouchedFields(destination, before);
    }
}

// Neutral means the default transform and zero muscles. Clearing look-at or grab values as well
// would fail the last check.
TEST(HumanPoseArithmeticTest, ResetClearsTransformsAndMusclesOnly)
{
    HumanPose pose = SampleHumanPose(2);
    const HumanPose before = pose;
    ResetHumanPose(pose);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(XformNear(xform(), PoseTransform(pose, i), 0.0f)) << i;
    ExpectAllMuscles(pose, [](uint32_t, int) { return 0.0f; }, 0.0f);
    ExpectUntouchedFields(pose, before);
}

TEST(HumanPoseArithmeticTest, SubtractingAPoseFromItselfGivesTheNeutralPose)
{
    const HumanPose a = SampleHumanPose(3);
    // Starts with other values, so the neutral result has to be written and cannot be left over.
    HumanPose out = SampleHumanPose(9);
    SubtractHumanPose(out, a, a);
    for (uint32_t i = 0; i < 5; ++i) {
        const xform& x = PoseTransform(out, i);
        EXPECT_TRUE(Float4Near(Float4{}, x.t, 0.0f)) << i;
        // Rotations get a tolerance because a quaternion times its inverse rounds; differences of
        // equal translations and quotients of equal scales are exact.
        EXPECT_TRUE(Float4Near(kIdentityQ, x.q, 1e-6f)) << i;
        EXPECT_TRUE(Float4Near(kUnitS, x.s, 0.0f)) << i << " whatever the scales of a";
    }
    ExpectAllMuscles(out, [](uint32_t, int) { return 0.0f; }, 0.0f);
}

// The offset between the roots is (0, 0, 2), but it must be expressed along b's axes and not the
// world's.
TEST(HumanPoseArithmeticTest, SubtractGivesAInTheFrameOfB)
{
    HumanPose a = SampleHumanPose(0), b = SampleHumanPose(0);
    b.m_RootX.t = Float4{1, 2, 3, 0.5f};
    b.m_RootX.q = AxisAngleQ(0, 1, 0, float(M_PI / 2));
    a.m_RootX.t = Float4{1, 2, 5, 2.0f};
    a.m_RootX.q = AxisAngleQ(0, 1, 0, float(M_PI));
    HumanPose out;
    SubtractHumanPose(out, a, b);
    // (0, 0, 2) turned back by a quarter turn about y lies on -x; the w lane is the difference.
    EXPECT_TRUE(Float4Near(Float4{-2, 0, 0, 1.5f}, out.m_RootX.t, 1e-6f));
    // A half turn seen from a quarter turn about the same axis leaves a quarter turn.
    EXPECT_TRUE(Float4Near(AxisAngleQ(0, 1, 0, float(M_PI / 2)), out.m_RootX.q, 1e-6f));
}

// Weight 0 scales by magnitude only: any size to the power 0 is 1, and the sign is put back. A
// scale of −3 therefore becomes −1, not 1.
TEST(HumanPoseArithmeticTest, WeightZeroGivesIdentitiesWithTheSourceSigns)
{
    const HumanPose source = SampleHumanPose(4);
    HumanPose out;
    WeightHumanPose(out, source, 0.0f);
    for (uint32_t i = 0; i < 5; ++i) {
        const xform& x = PoseTransform(out, i);
        const xform& s = PoseTransform(source, i);
        EXPECT_TRUE(Float4Near(Float4{}, x.t, 0.0f)) << i;
        // The quaternion keeps the source's half of the sphere, so a source with negative w ends
        // at (0, 0, 0, −1), which is still the identity rotation.
        const float w = std::signbit(s.q.w) ? -1.0f : 1.0f;
        EXPECT_TRUE(Float4Near(Float4{0, 0, 0, w}, x.q, 1e-6f)) << i;
        const float* scale = &s.s.x;
        EXPECT_TRUE(Float4Near(Float4{std::copysign(1.0f, scale[0]), std::copysign(1.0f, scale[1]),
                                      std::copysign(1.0f, scale[2]), std::copysign(1.0f, scale[3])},
                               x.s, 0.0f))
            << i;
    }
    ExpectAllMuscles(out, [](uint32_t, int) { return 0.0f; }, 0.0f);
}

// Translations and muscles are multiplied by the weight, scales are raised to it. At one half, a
// scale of 4 becomes 2 and −4 becomes −2.
TEST(HumanPoseArithmeticTest, WeightOneReproducesAndAHalfTakesRoots)
{
    const HumanPose source = SampleHumanPose(5);
    HumanPose one, half;
    WeightHumanPose(one, source, 1.0f);
    WeightHumanPose(half, source, 0.5f);
    for (uint32_t i = 0; i < 5; ++i) {
        const xform& s = PoseTransform(source, i);
        EXPECT_TRUE(XformNear(s, PoseTransform(one, i), 1e-6f)) << i;
        const xform& h = PoseTransform(half, i);
        EXPECT_NEAR(0.5f * s.t.y, h.t.y, 1e-7f);
        EXPECT_NEAR(0.5f * s.t.w, h.t.w, 1e-7f);
        // Relies on the sample having negative y and positive x scales; otherwise the root here or
        // on the next line is NaN and the check fails.
        EXPECT_NEAR(-std::sqrt(-s.s.y), h.s.y, 1e-6f) << "the sign stays, the magnitude is the root";
        EXPECT_NEAR(std::sqrt(s.s.x), h.s.x, 1e-6f);
    }
    ExpectAllMuscles(half, [&](uint32_t m, int kind) { return 0.5f * Muscle(source, m, kind); }, 0.0f);
}

// A reset pose is the neutral element of the addition, on the right-hand side here.
TEST(HumanPoseArithmeticTest, AddingAResetPoseReturnsTheFirst)
{
    const HumanPose a = SampleHumanPose(6);
    HumanPose neutral = SampleHumanPose(8);
    ResetHumanPose(neutral);
    HumanPose out;
    AddHumanPose(out, a, neutral);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(XformNear(PoseTransform(a, i), PoseTransform(out, i), 1e-6f)) << i;
    ExpectAllMuscles(out, [&](uint32_t m, int kind) { return Muscle(a, m, kind); }, 0.0f);
}

// b is placed in the frame of a: (1, 0, 0) is scaled to (2, 0, 0), turned about z to (0, 2, 0) and
// then moved by a's translation to (1, 2, 0). Adding the translations directly would give (2, 0,
// 0).
TEST(HumanPoseArithmeticTest, AddComposesTransforms)
{
    HumanPose a, b, out;
    a.m_RootX.t = Float4{1, 0, 0, 0};
    a.m_RootX.q = AxisAngleQ(0, 0, 1, float(M_PI / 2));
    a.m_RootX.s = Float4{2, 2, 2, 1};
    b.m_RootX.t = Float4{1, 0, 0, 0};
    AddHumanPose(out, a, b);
    EXPECT_TRUE(Float4Near(Float4{1, 2, 0, 0}, out.m_RootX.t, 1e-6f));
}

// An operation that wrote a part of `out` before it had finished reading that part of an input
// would differ here from the run with separate inputs.
TEST(HumanPoseArithmeticTest, OutMayBeAnInput)
{
    const HumanPose a = SampleHumanPose(10), b = SampleHumanPose(11);
    const struct {
        const char* what;
        std::function<void(HumanPose& out, const HumanPose& x, const HumanPose& y)> run;
        // Says which input shares its storage with `out`; weighting has a single source and
        // ignores y.
        bool outIsFirst;
    } cases[] = {
        {"add into a", [](HumanPose& o, const HumanPose& x, const HumanPose& y) { AddHumanPose(o, x, y); }, true},
        {"add into b", [](HumanPose& o, const HumanPose& x, const HumanPose& y) { AddHumanPose(o, x, y); }, false},
        {"subtract into a", [](HumanPose& o, const HumanPose& x, const HumanPose& y) { SubtractHumanPose(o, x, y); }, true},
        {"subtract into b", [](HumanPose& o, const HumanPose& x, const HumanPose& y) { SubtractHumanPose(o, x, y); }, false},
        {"weight in place", [](HumanPose& o, const HumanPose& x, const HumanPose&) { WeightHumanPose(o, x, 0.3f); }, true},
    };
    for (const auto& c : cases) {
        // The same out record, once written from separate inputs and once aliasing one of them.
        HumanPose expected = c.outIsFirst ? a : b;
        c.run(expected, a, b);
        HumanPose aliased = c.outIsFirst ? a : b;
        if (c.outIsFirst)
            c.run(aliased, aliased, b);
        else
            c.run(aliased, a, aliased);
        EXPECT_TRUE(SameBits(expected, aliased)) << c.what;
    }
}

TEST(HumanPoseMirrorTest, ExchangesTheSidesAndFlipsLateralMuscles)
{
    HumanPose pose = SampleHumanPose(12);
    // Numbers the muscles from 1, so a value tells which slot it came from and none is 0, where a
    // flipped sign would not show.
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        pose.m_DoFArray[m] = float(m + 1);
    const HumanPose before = pose;
    MirrorHumanPose(pose);

    // Spine and chest, then neck, head, eyes and jaw, as the two sign tables give them.
    const float spineSigns[6] = {1, -1, -1, 1, -1, -1};
    const float headSigns[12] = {1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    // These muscles have no partner on the other side, so they stay in place and only change sign:
    // slot 1 goes from 2 to −2.
    for (uint32_t m = 0; m < 6; ++m)
        EXPECT_EQ(spineSigns[m] * float(m + 1), pose.m_DoFArray[m]) << m;
    for (uint32_t m = 6; m < 18; ++m)
        EXPECT_EQ(headSigns[m - 6] * float(m + 1), pose.m_DoFArray[m]) << m;
    for (uint32_t i = 0; i < 9; ++i) {
        // Arms swap without a sign change: slot 34 takes 44 from slot 43, and slot 43 takes 35
        // from slot 34.
        EXPECT_EQ(float(43 + i + 1), pose.m_DoFArray[34 + i]) << "left arm takes the right's " << i;
        EXPECT_EQ(float(34 + i + 1), pose.m_DoFArray[43 + i]) << i;
    }
    for (uint32_t i = 0; i < 8; ++i) {
        // Likewise for the legs, in blocks of eight: slot 18 takes 27, and slot 26 takes 19.
        EXPECT_EQ(float(26 + i + 1), pose.m_DoFArray[18 + i]) << "left leg takes the right's " << i;
        EXPECT_EQ(float(18 + i + 1), pose.m_DoFArray[26 + i]) << i;
    }
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        EXPECT_EQ(before.m_RightHandPose.m_DoFArray[i], pose.m_LeftHandPose.m_DoFArray[i]) << i;
        EXPECT_EQ(before.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]) << i;
    }

    const xform& root = before.m_RootX;
    // A reflection across x = 0 negates the x of a position, but the y and z of a quaternion; the
    // w lanes and the scale stay.
    EXPECT_TRUE(Float4Near(Float4{-root.t.x, root.t.y, root.t.z, root.t.w}, pose.m_RootX.t, 0.0f));
    EXPECT_TRUE(Float4Near(Float4{root.q.x, -root.q.y, -root.q.z, root.q.w}, pose.m_RootX.q, 0.0f));
    EXPECT_TRUE(Float4Near(root.s, pose.m_RootX.s, 0.0f));

    // The left hand's goal becomes the right's with its rotation rewritten as (-y, -x, w, z).
    const xform& leftHand = before.m_GoalArray[2].m_X;
    const xform& rightHand = pose.m_GoalArray[3].m_X;
    EXPECT_TRUE(Float4Near(Float4{-leftHand.t.x, leftHand.t.y, leftHand.t.z, leftHand.t.w}, rightHand.t, 0.0f));
    EXPECT_TRUE(Float4Near(Float4{-leftHand.q.y, -leftHand.q.x, leftHand.q.w, leftHand.q.z}, rightHand.q, 1e-6f));
    EXPECT_TRUE(Float4Near(leftHand.s, rightHand.s, 0.0f));
    // Goal transforms change sides, yet the goal weights stay in their slots, and the look-at
    // position is not mirrored.
    ExpectUntouchedFields(pose, before);
}

// The foot goal starts with the rotation InitHumanPose gives and still ends as (0, 1, 0, 0), so
// feet get a rewrite of their own besides the exchange.
TEST(HumanPoseMirrorTest, ALeftFootGoalBecomesTheRightFootGoal)
{
    HumanPose pose;
    InitHumanPose(pose);
    pose.m_GoalArray[0].m_X.t = Float4{0.2f, 0.3f, 0.4f, 0.5f};
    // Distinct from the left goal, so that the last check shows a true exchange and not a copy
    // from left to right.
    pose.m_GoalArray[1].m_X.t = Float4{9, 9, 9, 9};
    MirrorHumanPose(pose);
    EXPECT_TRUE(Float4Near(Float4{0, 1, 0, 0}, pose.m_GoalArray[1].m_X.q, 0.0f));
    EXPECT_TRUE(Float4Near(Float4{-0.2f, 0.3f, 0.4f, 0.5f}, pose.m_GoalArray[1].m_X.t, 0.0f));
    EXPECT_TRUE(Float4Near(Float4{-9, 9, 9, 9}, pose.m_GoalArray[0].m_X.t, 0.0f));
}

// Mirroring is its own inverse. For a hand, (x, y, z, w) becomes (−y, −x, w, z), and the same
// rewrite then gives (x, y, z, w) again.
TEST(HumanPoseMirrorTest, TwiceGivesThePoseBack)
{
    const HumanPose original = SampleHumanPose(13);
    HumanPose pose = original;
    MirrorHumanPose(pose);
    // Without this, a mirror that did nothing would pass the checks below.
    EXPECT_FALSE(SameBits(original, pose));
    MirrorHumanPose(pose);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(XformNear(PoseTransform(original, i), PoseTransform(pose, i), 1e-6f)) << i;
    ExpectAllMuscles(pose, [&](uint32_t m, int kind) { return Muscle(original, m, kind); }, 0.0f);
    ExpectUntouchedFields(pose, original);
}

// Motion records combined: the weighted blend of slots (sign alignment, the residual towards
// identity, the gravity weight's mean, reset scales, selected groups only) and one layer added
// onto or laid over the output (placement, weighted scales with their signs, copies at full
// weight).
#include "Runtime/Animator/MotionRecordBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Sine and cosine of 45 degrees, the half angle that a quarter-turn quaternion stores.
const float kHalfSqrt2 = 0.70710678f;

/// Every transform of the record at translation (tx, 0, 0), rotation q and scale s.
MotionRecord Uniform(float tx, const Float4& q, float s = 1.0f, float gravity = 0.0f)
{
    MotionRecord record;
    // All eight transforms get the same values, so a test can read whichever one its flags select
    // and expect the same result.
    for (xform* x : {&record.m_DX, &record.m_MotionX, &record.m_MotionStartX, &record.m_MotionStopX,
                     &record.m_PrevRootX, &record.m_PrevLeftFootX, &record.m_PrevRightFootX, &record.m_TargetX})
    {
        x->t = Float4{tx, 0, 0, 0};
        x->q = q;
        x->s = Float4{s, s, s, s};
    }
    record.m_GravityWeight = gravity;
    return record;
}

// Compares component by component, so q and -q count as different here although they are the same
// rotation. The tests therefore also fix the sign of the result.
void ExpectQuaternion(const Float4& expected, const Float4& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
    EXPECT_NEAR(expected.w, actual.w, 1e-5f) << what;
}

const Float4 kIdentityRotation{0, 0, 0, 1};
const Float4 kTurnY{0, kHalfSqrt2, 0, kHalfSqrt2};
// The same rotation as kTurnY with every sign flipped. Added to it unaligned at equal weights, it
// would cancel to zero.
const Float4 kTurnYNegated{0, -kHalfSqrt2, 0, -kHalfSqrt2};
HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    InitFullHumanPoseMask(mask);
    return mask;
}
} // namespace

TEST(MotionRecordBlend, SlotsBlendByWeight)
{
    const HumanPoseMask none;
    struct Case {
        float w0, w1;
        Float4 q0, q1;
        float translation;
        Float4 rotation;
        const char* what;
    };
    // 0.6 of a quarter turn filled up with 0.4 of identity, normalised.
    const float y = 0.6f * kHalfSqrt2, w = 0.6f * kHalfSqrt2 + 0.4f, n = std::sqrt(y * y + w * w);
    // Translations are plain weighted sums of 1 and 1, so they come out as 1.0, 0.6 and 1.5. Only
    // the rotation is filled up with identity when the weights fall short of 1.
    const Case cases[] = {
        {0.5f, 0.5f, kTurnY, kTurnYNegated, 1.0f, kTurnY, "q and -q: the second is subtracted, not cancelled"},
        {0.3f, 0.3f, kTurnY, kTurnY, 0.6f, Float4{0, y / n, 0, w / n}, "weights of 0.6: towards identity, 60 %"},
        {0.8f, 0.7f, kTurnY, kTurnY, 1.5f, kTurnY, "weights above 1: no residual, the sum not divided"},
    };
    for (const Case& c : cases)
    {
        // The scales 4 and 2 would show in the output if scales were blended. Gravity weights of 1
        // and 0 reduce the expected mean to w0 / (w0 + w1).
        const MotionRecord a = Uniform(1.0f, c.q0, 4.0f, 1.0f), b = Uniform(1.0f, c.q1, 2.0f, 0.0f);
        const MotionRecord* inputs[] = {&a, &b};
        const float weights[] = {c.w0, c.w1};
        // The output starts with values that no case expects, so anything left over from before
        // the blend is noticed.
        MotionRecord out = Uniform(5.0f, kIdentityRotation, 3.0f, 5.0f);
        BlendMotionRecords(out, inputs, weights, 2, 1, 0, none);
        for (const xform* x : {&out.m_DX, &out.m_MotionX, &out.m_MotionStopX})
        {
            EXPECT_NEAR(c.translation, x->t.x, 1e-5f) << c.what;
            ExpectQuaternion(c.rotation, x->q, c.what);
            // A scale left at the output's old 3 would give a product of 81.
            EXPECT_EQ(1.0f, x->s.x * x->s.y * x->s.z * x->s.w) << c.what << ": every scale reset";
        }
        // Unlike the translation, this is divided by the sum of the weights: 0.8 / 1.5 is about
        // 0.533.
        EXPECT_NEAR(c.w0 / (c.w0 + c.w1), out.m_GravityWeight, 1e-6f) << c.what << ": the weighted mean of 1 and 0";
        // The reset leaves w at 0, which is not the identity. The rotation of a group that was not
        // selected must not be used as one.
        EXPECT_EQ(0.0f, out.m_PrevRootX.q.w) << c.what << ": a group not selected keeps the reset";
    }

    const MotionRecord a = Uniform(1.0f, kTurnY, 1.0f, 1.0f);
    const MotionRecord* inputs[] = {&a};
    // With a weight sum of 0 the gravity mean would be 0 / 0, so this case needs a defined result.
    // The rotation is all residual, hence the identity.
    const float zero[] = {0.0f};
    MotionRecord out;
    BlendMotionRecords(out, inputs, zero, 1, 1, 0, none);
    EXPECT_EQ(0.0f, out.m_GravityWeight) << "no weight: gravity stays 0";
    ExpectQuaternion(kIdentityRotation, out.m_DX.q, "no weight: the identity");
}

TEST(MotionRecordBlend, FlagsSelectTheGroups)
{
    // Only bit 0 of the first word is set. With the motion flag at 0 and the human flag at 1
    // below, this mask decides which groups take part.
    HumanPoseMask rootWithoutLegs{1u, 0u};
    const MotionRecord a = Uniform(1.0f, kTurnY, 1.0f, 1.0f);
    const MotionRecord* inputs[] = {&a};
    const float weights[] = {0.5f};
    MotionRecord out;
    BlendMotionRecords(out, inputs, weights, 1, 0, 1, rootWithoutLegs);
    EXPECT_NEAR(0.5f, out.m_DX.t.x, 1e-6f);
    EXPECT_NEAR(0.5f, out.m_TargetX.t.x, 1e-6f);
    // One slot at 0.5 halves the translation, but the mean is 0.5 / 0.5 = 1.
    EXPECT_NEAR(1.0f, out.m_GravityWeight, 1e-6f);
    // The input has x = 1 and a positive w, so a blended transform could not sum to 0, and neither
    // could an identity rotation.
    for (const xform* x : {&out.m_MotionX, &out.m_MotionStartX, &out.m_MotionStopX, &out.m_PrevRootX,
                           &out.m_PrevLeftFootX, &out.m_PrevRightFootX})
        EXPECT_EQ(0.0f, x->t.x + x->q.w) << "not selected";

    MotionRecord laid = Uniform(0.0f, kIdentityRotation);
    BlendMotionRecordOverride(laid, a, 0.5f, 0, 1, rootWithoutLegs);
    EXPECT_NEAR(0.5f, laid.m_TargetX.t.x, 1e-6f);
    // The input holds 1 in these two transforms, so a 0 shows that the layer did not reach them.
    EXPECT_EQ(0.0f, laid.m_MotionX.t.x);
    EXPECT_EQ(0.0f, laid.m_PrevLeftFootX.t.x);
}

TEST(MotionRecordBlend, AdditiveLayersArePlacedAfterTheOutput)
{
    const HumanPoseMask none;
    MotionRecord out = Uniform(0.0f, kTurnY, 1.0f, 0.25f);
    const MotionRecord step = Uniform(1.0f, kIdentityRotation, 1.0f, 0.5f);
    BlendMotionRecordAdditive(out, step, 1.0f, 1, 0, none);
    // The layer's step is taken in the output's turned frame. Composed the other way round, the
    // step would stay at x = 1 and z = 0.
    EXPECT_NEAR(0.0f, out.m_DX.t.x, 1e-5f);
    EXPECT_NEAR(-1.0f, out.m_DX.t.z, 1e-5f) << "(1, 0, 0) turned a quarter about y";
    ExpectQuaternion(kTurnY, out.m_DX.q, "the output's rotation");
    // Gravity weights add up here, 0.25 + 1 * 0.5, with no mean taken.
    EXPECT_NEAR(0.75f, out.m_GravityWeight, 1e-6f);
    EXPECT_EQ(0.0f, out.m_PrevRootX.t.z) << "not selected";

    struct Case {
        float scale, weight, expected;
    };
    // The weight acts as an exponent on the size of the scale, and the sign is kept: 4 at 0.5
    // gives 2, where a linear blend from 1 would give 2.5.
    for (const Case& c : {Case{4.0f, 0.5f, 2.0f}, Case{-4.0f, 0.5f, -2.0f}, Case{4.0f, 1.0f, 4.0f}})
    {
        MotionRecord scaled = Uniform(0.0f, kIdentityRotation);
        BlendMotionRecordAdditive(scaled, Uniform(0.0f, kIdentityRotation, c.scale), c.weight, 1, 0, none);
        EXPECT_NEAR(c.expected, scaled.m_DX.s.x, 1e-5f) << "scale " << c.scale << " at " << c.weight;
    }
}

TEST(MotionRecordBlend, OverrideLayersMoveTheOutputTowardsThem)
{
    const HumanPoseMask full = FullMask();
    struct Case {
        float from, to, weight, expected;
        const char* what;
    };
    // Sizes blend as from^(1 - weight) * to^weight, so 1 and 4 at 0.75 give 4^0.75 = 2.828. The
    // sign is chosen separately and switches only past 0.5.
    const Case scales[] = {
        {1.0f, 4.0f, 0.5f, 2.0f, "the geometric mean"},
        {-1.0f, 4.0f, 0.5f, -2.0f, "at 0.5 the sign of the output"},
        {-1.0f, 4.0f, 0.75f, 2.8284271f, "past 0.5 the sign of the input"},
        {-0.0f, 4.0f, 0.25f, -0.0f, "-0 counts as negative"},
    };
    for (const Case& c : scales)
    {
        MotionRecord out = Uniform(0.0f, kIdentityRotation, c.from);
        BlendMotionRecordOverride(out, Uniform(0.0f, kIdentityRotation, c.to), c.weight, 1, 1, full);
        EXPECT_NEAR(c.expected, out.m_DX.s.x, 1e-5f) << c.what;
        // The sign bit needs its own check because 0 and -0 compare as equal above.
        EXPECT_EQ(std::signbit(c.expected), std::signbit(out.m_DX.s.x)) << c.what;
    }

    MotionRecord out = Uniform(0.0f, kTurnY, 1.0f, 0.0f);
    BlendMotionRecordOverride(out, Uniform(4.0f, kTurnYNegated, 1.0f, 1.0f), 0.25f, 1, 1, full);
    ExpectQuaternion(kTurnY, out.m_MotionX.q, "-q over q is flipped first: q stays");
    // 0.75 * 0 + 0.25 * 4 = 1.
    EXPECT_NEAR(1.0f, out.m_PrevRootX.t.x, 1e-6f) << "a quarter of the way";
    EXPECT_NEAR(0.25f, out.m_GravityWeight, 1e-6f);

    // Weights of 1 and above copy the input rather than overshoot: at 3 an extrapolated
    // translation would be 6. NaN fails every ordered comparison, and it too has to end up as a
    // copy.
    for (float weight : {1.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        MotionRecord copied = Uniform(0.0f, kIdentityRotation);
        const MotionRecord input = Uniform(2.0f, kTurnY, 3.0f, 0.5f);
        BlendMotionRecordOverride(copied, input, weight, 2, 0, full);
        EXPECT_EQ(2.0f, copied.m_DX.t.x) << "weight " << weight << " copies";
        // Exact comparison is possible because a copied value goes through no power or
        // normalisation.
        EXPECT_EQ(3.0f, copied.m_DX.s.y);
        EXPECT_EQ(0.5f, copied.m_GravityWeight);
        EXPECT_EQ(0.0f, copied.m_MotionX.t.x) << "motion flag 2 selects the delta alone";
    }
}

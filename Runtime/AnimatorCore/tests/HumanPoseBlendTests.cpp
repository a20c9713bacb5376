/*
 * Checks blending, masked copying, overriding and adding of human poses against expected values
 * written out in the tests. Inputs come from SampleHumanPose or from a few fields set by hand; one
 * operation runs, and the parts of the result are compared by their own rules: translations and
 * muscles mix linearly, rotations are sign-aligned and normalised, scales mix as powers. SameBits
 * serves for transforms that must be copied or left untouched, Float4Near for computed ones. The
 * masked tests select parts through MaskOf and share one bit numbering.
 */
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/HumanPoseBlend.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Compares raw bytes, which is stricter than comparing floats: 0 and -0 differ, and a result that
// picked up rounding on the way fails. Use it for transforms that must be copied or left alone,
// not for computed ones.
bool SameBits(const xform& a, const xform& b)
{
    return std::memcmp(&a, &b, sizeof(xform)) == 0;
}

// Divides by the norm, as the expected rotation of a blend needs after its weighted sum. The sum
// must not have zero length, because that length is the divisor.
Float4 UnitQuaternion(const Float4& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Float4{q.x / length, q.y / length, q.z / length, q.w / length};
}

// Builds a mask by setting the listed bits on top of a default HumanPoseMask. Bits 0 to 31 go to
// word0 and the rest to word1, so bit 58 becomes bit 58 - 32 = 26 of word1. Bits must stay below
// 64, or the remainder would wrap onto a lower bit of word1.
HumanPoseMask MaskOf(std::initializer_list<uint32_t> bits)
{
    HumanPoseMask mask;
    for (uint32_t bit : bits)
        (bit < 32 ? mask.word0 : mask.word1) |= 1u << (bit % 32);
    return mask;
}

} // namespace

TEST(BlendHumanPosesTest, NoPosesGiveTheNeutralPose)
{
    // The output starts from a sample pose, not a fresh one, so a field the blend failed to write
    // would still show its sample value.
    HumanPose out = SampleHumanPose(1);
    // With a count of zero both arrays may be null; the blend has to write the neutral pose
    // without reading either.
    BlendHumanPoses(out, nullptr, nullptr, 0);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(Float4Near(Float4{}, PoseTransform(out, i).t, 0.0f)) << i;
        EXPECT_TRUE(Float4Near(kIdentityQ, PoseTransform(out, i).q, 0.0f)) << i;
        EXPECT_TRUE(Float4Near(kUnitS, PoseTransform(out, i).s, 0.0f)) << i;
    }
    for (float muscle : out.m_DoFArray)
        EXPECT_EQ(0.0f, muscle);
    for (uint32_t i = 0; i < kHandDoFCount; ++i)
        EXPECT_EQ(0.0f, out.m_LeftHandPose.m_DoFArray[i] + std::fabs(out.m_RightHandPose.m_DoFArray[i]));
}

TEST(BlendHumanPosesTest, OnePoseAtHalfWeightFallsHalfwayToIdentity)
{
    const HumanPose pose = SampleHumanPose(2);
    const HumanPose* poses[] = {&pose};
    // The weights sum to 0.5, and the remaining 1 - 0.5 goes to the identity. That halves
    // translations and muscles, whose identity is 0, and pulls rotations and scales towards
    // theirs.
    const float weights[] = {0.5f};
    HumanPose out;
    BlendHumanPoses(out, poses, weights, 1);
    for (uint32_t i = 0; i < 5; ++i) {
        const xform& p = PoseTransform(pose, i);
        const xform& o = PoseTransform(out, i);
        EXPECT_TRUE(Float4Near(Float4{0.5f * p.t.x, 0.5f * p.t.y, 0.5f * p.t.z, 0.5f * p.t.w}, o.t, 1e-7f)) << i;
        // Half of the pose's quaternion plus half of (0, 0, 0, 1), hence the extra 0.5 on w alone,
        // then normalised.
        const Float4 expected = UnitQuaternion(Float4{0.5f * p.q.x, 0.5f * p.q.y, 0.5f * p.q.z, 0.5f * p.q.w + 0.5f});
        EXPECT_TRUE(Float4Near(expected, o.q, 1e-6f)) << i;
        const float* s = &p.s.x;
        // Scale blends geometrically: |s|^0.5 times 1^0.5, with the sign of s kept. A scale of 4
        // gives 2, where a linear blend with 1 would give 2.5; -4 gives -2.
        EXPECT_TRUE(Float4Near(Float4{std::copysign(std::sqrt(std::fabs(s[0])), s[0]),
                                      std::copysign(std::sqrt(std::fabs(s[1])), s[1]),
                                      std::copysign(std::sqrt(std::fabs(s[2])), s[2]),
                                      std::copysign(std::sqrt(std::fabs(s[3])), s[3])},
                               o.s, 1e-6f))
            << i;
    }
    // Halving a float is exact here, so muscles are compared without tolerance.
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        EXPECT_EQ(0.5f * pose.m_DoFArray[m], out.m_DoFArray[m]) << m;
    EXPECT_EQ(0.5f * pose.m_RightHandPose.m_DoFArray[19], out.m_RightHandPose.m_DoFArray[19]);
}

TEST(BlendHumanPosesTest, AQuaternionAndItsNegationGiveTheRotation)
{
    HumanPose a, b;
    a.m_RootX.q = AxisAngleQ(0.0f, 0.6f, 0.8f, 1.2f);
    // q and -q are the same rotation, yet 0.5 · q + 0.5 · (-q) is zero and cannot be normalised.
    // The blend has to align signs before it sums.
    b.m_RootX.q = Float4{-a.m_RootX.q.x, -a.m_RootX.q.y, -a.m_RootX.q.z, -a.m_RootX.q.w};
    // Goal 3 gets the two signs in the opposite order from the root, so one call shows that the
    // result follows the first pose and not a preferred sign.
    a.m_GoalArray[3].m_X.q = b.m_RootX.q;
    b.m_GoalArray[3].m_X.q = a.m_RootX.q;
    const HumanPose* poses[] = {&a, &b};
    const float weights[] = {0.5f, 0.5f};
    HumanPose out;
    BlendHumanPoses(out, poses, weights, 2);
    EXPECT_TRUE(Float4Near(a.m_RootX.q, out.m_RootX.q, 1e-6f));
    EXPECT_TRUE(Float4Near(b.m_RootX.q, out.m_GoalArray[3].m_X.q, 1e-6f)) << "the first pose sets the sign";
}

TEST(BlendHumanPosesTest, WeightsAboveOneAddNoIdentityShare)
{
    const HumanPose pose = SampleHumanPose(3);
    const HumanPose* poses[] = {&pose, &pose};
    // The sum is 1.5, so the identity's share 1 - 1.5 would be negative; it has to be dropped, not
    // subtracted.
    const float weights[] = {0.75f, 0.75f};
    HumanPose out;
    BlendHumanPoses(out, poses, weights, 2);
    for (uint32_t i = 0; i < 5; ++i) {
        const xform& p = PoseTransform(pose, i);
        // Translations are not divided by the total weight: 0.75 · t + 0.75 · t stays 1.5 · t. The
        // rotation below returns to the input because it is normalised.
        EXPECT_TRUE(Float4Near(Float4{1.5f * p.t.x, 1.5f * p.t.y, 1.5f * p.t.z, 1.5f * p.t.w}, PoseTransform(out, i).t,
                               1e-6f))
            << i;
        EXPECT_TRUE(Float4Near(p.q, PoseTransform(out, i).q, 1e-6f)) << i;
    }
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        EXPECT_FLOAT_EQ(1.5f * pose.m_DoFArray[m], out.m_DoFArray[m]) << m;
    EXPECT_FLOAT_EQ(1.5f * pose.m_LeftHandPose.m_DoFArray[4], out.m_LeftHandPose.m_DoFArray[4]);
}

TEST(CopyHumanPoseMaskedTest, TheFullMaskCopiesAsCopyHumanPose)
{
    const HumanPose source = SampleHumanPose(4);
    // Both destinations start from the same sample, so any field that neither copy writes is equal
    // in both and cannot cause a mismatch.
    HumanPose masked = SampleHumanPose(5), copied = SampleHumanPose(5);
    HumanPoseMask full;
    InitFullHumanPoseMask(full);
    CopyHumanPoseMasked(masked, source, full);
    CopyHumanPose(copied, source, false);
    EXPECT_TRUE(SameBits(copied, masked));
}

TEST(CopyHumanPoseMaskedTest, UnselectedPartsAreReset)
{
    const HumanPose source = SampleHumanPose(6);
    HumanPose out = SampleHumanPose(7);
    // Bit 0 selects the root transform. Parts outside the mask are reset to neutral here, unlike
    // in BlendHumanPoseOverride, which keeps the destination's.
    CopyHumanPoseMasked(out, source, MaskOf({0}));
    EXPECT_TRUE(SameBits(source.m_RootX, out.m_RootX));
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        EXPECT_TRUE(SameBits(xform(), out.m_GoalArray[k].m_X)) << k;
    for (float muscle : out.m_DoFArray)
        EXPECT_EQ(0.0f, muscle);
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        EXPECT_EQ(0.0f, out.m_LeftHandPose.m_DoFArray[i]);
        EXPECT_EQ(0.0f, out.m_RightHandPose.m_DoFArray[i]);
    }

    // Muscle m is bit m + 1, goal k bit 53 + k, the right fingers bit 58.
    CopyHumanPoseMasked(out, source, MaskOf({1 + 40, 53 + 2, 58}));
    EXPECT_EQ(source.m_DoFArray[40], out.m_DoFArray[40]);
    // Muscle 39 is the direct neighbour of the selected 40, so a mask shifted by one bit would be
    // caught here.
    EXPECT_EQ(0.0f, out.m_DoFArray[39]);
    EXPECT_TRUE(SameBits(source.m_GoalArray[2].m_X, out.m_GoalArray[2].m_X));
    // The root was copied by the first call and bit 0 is now clear, so it has to go back to the
    // identity instead of keeping the earlier copy.
    EXPECT_TRUE(SameBits(xform(), out.m_RootX));
    EXPECT_EQ(source.m_RightHandPose.m_DoFArray[7], out.m_RightHandPose.m_DoFArray[7]);
    EXPECT_EQ(0.0f, out.m_LeftHandPose.m_DoFArray[7]);
}

TEST(BlendHumanPoseOverrideTest, WeightOneOrMoreCopiesAndNoneChangesNothing)
{
    const HumanPose source = SampleHumanPose(8);
    // Selects the root, muscle 3, goal 1 and the left fingers. The checks pair these with
    // unselected parts, muscle 4, goal 0 and the right fingers, which must keep the destination's
    // values.
    const HumanPoseMask mask = MaskOf({0, 1 + 3, 53 + 1, 57});
    // From 1 upwards the source is taken as it is. Infinity is included because using it as a
    // blend factor would produce NaN.
    for (float w : {1.0f, 2.5f, std::numeric_limits<float>::infinity()}) {
        HumanPose out = SampleHumanPose(9);
        const HumanPose before = out;
        BlendHumanPoseOverride(out, source, w, mask);
        EXPECT_TRUE(SameBits(source.m_RootX, out.m_RootX)) << w;
        EXPECT_TRUE(SameBits(source.m_GoalArray[1].m_X, out.m_GoalArray[1].m_X)) << w;
        EXPECT_TRUE(SameBits(before.m_GoalArray[0].m_X, out.m_GoalArray[0].m_X)) << w;
        EXPECT_EQ(source.m_DoFArray[3], out.m_DoFArray[3]) << w;
        EXPECT_EQ(before.m_DoFArray[4], out.m_DoFArray[4]) << w;
        EXPECT_EQ(source.m_LeftHandPose.m_DoFArray[11], out.m_LeftHandPose.m_DoFArray[11]) << w;
        EXPECT_EQ(before.m_RightHandPose.m_DoFArray[11], out.m_RightHandPose.m_DoFArray[11]) << w;
    }
    HumanPoseMask full;
    InitFullHumanPoseMask(full);
    // Zero, negative and NaN weights leave the destination alone even with a full mask. NaN fails
    // every ordered comparison, so a test written as w <= 0 would let it through.
    for (float w : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        HumanPose out = SampleHumanPose(9);
        const HumanPose before = out;
        BlendHumanPoseOverride(out, source, w, full);
        EXPECT_TRUE(SameBits(before, out)) << w;
    }
}

TEST(BlendHumanPoseOverrideTest, PartialWeightBlendsEachPart)
{
    HumanPose destination, source;
    destination.m_RootX.s = Float4{2, 2, -2, 1};
    source.m_RootX.s = Float4{-8, 8, 8, 1};
    destination.m_RootX.t = Float4{1, 0, 0, 0};
    source.m_RootX.t = Float4{3, 4, 0, 2};
    destination.m_RootX.q = AxisAngleQ(0, 1, 0, 0.4f);
    // The same rotation with the other sign: aligned before blending, so it stays.
    source.m_RootX.q = Float4{-destination.m_RootX.q.x, -destination.m_RootX.q.y, -destination.m_RootX.q.z,
                              -destination.m_RootX.q.w};
    destination.m_DoFArray[10] = 1.0f;
    source.m_DoFArray[10] = -1.0f;
    HumanPoseMask full;
    InitFullHumanPoseMask(full);

    // The blend writes into its first argument, so each weight starts from its own copy of the
    // destination.
    HumanPose half = destination;
    BlendHumanPoseOverride(half, source, 0.5f, full);
    // |2^0.5 · 8^0.5| = 4 with the destination's sign at exactly one half.
    EXPECT_TRUE(Float4Near(Float4{4, 4, -4, 1}, half.m_RootX.s, 1e-5f));
    // The linear mix covers the w lane as well: (0 + 2) / 2 = 1.
    EXPECT_TRUE(Float4Near(Float4{2, 2, 0, 1}, half.m_RootX.t, 0.0f));
    EXPECT_TRUE(Float4Near(destination.m_RootX.q, half.m_RootX.q, 1e-6f));
    EXPECT_EQ(0.0f, half.m_DoFArray[10]);

    HumanPose most = destination;
    BlendHumanPoseOverride(most, source, 0.75f, full);
    // 2^0.25 · 8^0.75 = 2^2.5, about 5.66. The signs are now the source's (-, +, +), where a
    // weight of one half still gave the destination's (+, +, -).
    EXPECT_TRUE(Float4Near(Float4{-std::pow(2.0f, 0.25f) * std::pow(8.0f, 0.75f), std::pow(2.0f, 0.25f) * std::pow(8.0f, 0.75f),
                                  std::pow(2.0f, 0.25f) * std::pow(8.0f, 0.75f), 1},
                           most.m_RootX.s, 1e-5f))
        << "past one half the source's sign";
    EXPECT_FLOAT_EQ(-0.5f, most.m_DoFArray[10]);
}

TEST(BlendHumanPoseAdditiveTest, AnIdentitySourceLeavesTheDestination)
{
    const HumanPose destination = SampleHumanPose(10);
    HumanPose source;
    ResetHumanPose(source);
    HumanPoseMask full;
    InitFullHumanPoseMask(full);
    for (float w : {0.5f, 1.0f, 3.0f}) {
        HumanPose out = destination;
        BlendHumanPoseAdditive(out, source, w, full);
        // Transforms get a tolerance because they may pass through a multiplication and
        // normalisation; muscles only gain w · 0 and must match exactly.
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_TRUE(XformNear(PoseTransform(destination, i), PoseTransform(out, i), 1e-6f)) << i << " at " << w;
        for (uint32_t m = 0; m < kBodyDoFCount; ++m)
            EXPECT_EQ(destination.m_DoFArray[m], out.m_DoFArray[m]);
    }
}

TEST(BlendHumanPoseAdditiveTest, AddsTheWeightedSourceInTheMask)
{
    HumanPose destination = SampleHumanPose(11);
    HumanPose source;
    source.m_RootX.t = Float4{0.2f, 0, 0, 0};
    source.m_RootX.s = Float4{4, 4, 4, 1};
    source.m_GoalArray[0].m_X.t = Float4{1, 1, 1, 1};
    source.m_DoFArray[20] = 0.4f;
    source.m_LeftHandPose.m_DoFArray[0] = 1.0f;
    const HumanPose before = destination;
    BlendHumanPoseAdditive(destination, source, 0.5f, MaskOf({0, 1 + 20, 57}));
    // The source root at weight 0.5: translation 0.2 · 0.5 = 0.1, scale 4^0.5 = 2, rotation still
    // the identity.
    xform half;
    half.t = Float4{0.1f, 0, 0, 0};
    half.s = Float4{2, 2, 2, 1};
    // The weighted source is the right-hand factor, so its offset is applied in the frame of the
    // destination's root. Swapping the factors would apply it in the outer frame.
    EXPECT_TRUE(XformNear(XformMul(before.m_RootX, half), destination.m_RootX, 1e-6f));
    EXPECT_TRUE(SameBits(before.m_GoalArray[0].m_X, destination.m_GoalArray[0].m_X)) << "goal 0 is not in the mask";
    EXPECT_FLOAT_EQ(before.m_DoFArray[20] + 0.2f, destination.m_DoFArray[20]);
    EXPECT_FLOAT_EQ(before.m_LeftHandPose.m_DoFArray[0] + 0.5f, destination.m_LeftHandPose.m_DoFArray[0]);

    // Weights that are not above zero, NaN among them, must skip the addition entirely; a negative
    // weight does not subtract the source.
    for (float w : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        HumanPose out = before;
        BlendHumanPoseAdditive(out, source, w, MaskOf({0, 1 + 20, 57}));
        EXPECT_TRUE(SameBits(before, out)) << w;
    }
}

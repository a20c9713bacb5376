/*
 * Combines human poses by weight and by mask: a weighted sum of several poses, a masked copy, and
 * override and additive layering onto an existing pose. Muscles, fingers, goals and root are
 * handled as separate groups because the mask selects them separately, with a single bit for all
 * the fingers of a hand. The masked copy resets what the mask leaves out, whereas the two layering
 * functions leave it as it was. Look-at values, goal weights and grab values are not touched by
 * any of them.
 */
#include "Runtime/AnimatorCore/HumanPoseBlend.h"

#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"

#include <cmath>

using namespace float4math;

namespace {

enum { kRootBit = 0, kFirstMuscleBit = 1, kFirstGoalBit = 53, kLeftFingersBit = 57, kRightFingersBit = 58 };

bool HasBit(const HumanPoseMask& mask, uint32_t bit)
{
    // Bit 53, the first goal, is bit 21 of word1. There is no range test, so bit must be below 64.
    const uint32_t word = bit < 32 ? mask.word0 : mask.word1;
    return (word >> (bit % 32)) & 1u;
}

bool IsFullMask(const HumanPoseMask& mask)
{
    HumanPoseMask full;
    InitFullHumanPoseMask(full);
    return mask.word0 == full.word0 && mask.word1 == full.word1;
}

/// All five transforms of a pose, goals first, then the root.
template <class Pose, class Function>
void ForEachTransform(Pose& pose, Function function)
{
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        function(pose.m_GoalArray[k].m_X);
    function(pose.m_RootX);
}

float* Fingers(HumanPose& pose, bool left)
{
    return (left ? pose.m_LeftHandPose : pose.m_RightHandPose).m_DoFArray.begin();
}

const float* Fingers(const HumanPose& pose, bool left)
{
    return (left ? pose.m_LeftHandPose : pose.m_RightHandPose).m_DoFArray.begin();
}

} // namespace

void BlendHumanPoses(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t n)
{
    // The output is cleared before any input is read, so out must not be one of the poses: it
    // would contribute zeros instead of its values.
    for (float& muscle : out.m_DoFArray)
        muscle = 0.0f;
    for (bool left : {true, false}) {
        float* fingers = Fingers(out, left);
        for (uint32_t i = 0; i < kHandDoFCount; ++i)
            fingers[i] = 0.0f;
    }
    // q is an accumulator until the end, not yet a rotation.
    ForEachTransform(out, [](xform& x) {
        x.t = Float4{};
        x.q = Float4{};
        // Scales are accumulated as a product, so they start at 1 where the sums start at 0.
        x.s = Float4{1.0f, 1.0f, 1.0f, 1.0f};
    });

    float weightSum = 0.0f;
    for (uint32_t p = 0; p < n; ++p) {
        const float w = weights[p];
        const HumanPose& pose = *poses[p];
        for (uint32_t i = 0; i < kBodyDoFCount; ++i)
            out.m_DoFArray[i] += w * pose.m_DoFArray[i];
        for (bool left : {true, false}) {
            float* fingers = Fingers(out, left);
            const float* source = Fingers(pose, left);
            for (uint32_t i = 0; i < kHandDoFCount; ++i)
                fingers[i] += w * source[i];
        }
        const __m128 weight = Splat(w);
        auto accumulate = [w, weight](xform& sum, const xform& x) {
            const __m128 q = Load(x.q);
            // Each rotation is aligned with the running sum, so that q and −q do not cancel. For
            // the first pose the sum is zero, the dot product is not below zero, and q goes in
            // unflipped.
            const __m128 aligned = _mm_movemask_ps(_mm_cmplt_ps(Dot(Load(sum.q), q), _mm_setzero_ps())) ? Negate(q) : q;
            Store(sum.t, _mm_add_ps(Load(sum.t), _mm_mul_ps(weight, Load(x.t))));
            Store(sum.q, _mm_add_ps(Load(sum.q), _mm_mul_ps(weight, aligned)));
            float* s = &sum.s.x;
            const float* xs = &x.s.x;
            // Each pose multiplies in its scale raised to its weight: scales 4 and 1 at weights
            // 0.5 and 0.5 give 2. The power uses the magnitude because a negative base would give
            // NaN.
            for (int lane = 0; lane < 4; ++lane)
                s[lane] *= std::copysign(std::pow(std::fabs(xs[lane]), w), xs[lane]);
        };
        for (uint32_t k = 0; k < kHumanGoalCount; ++k)
            accumulate(out.m_GoalArray[k].m_X, pose.m_GoalArray[k].m_X);
        accumulate(out.m_RootX, pose.m_RootX);
        weightSum += w;
    }

    // What the weights leave short of 1 goes to the identity rotation.
    const float deficit = std::fmin(1.0f, std::fmax(0.0f, 1.0f - weightSum));
    ForEachTransform(out, [deficit](xform& x) {
        x.q.w += deficit;
        Store(x.q, Normalize(Load(x.q)));
    });
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    // A full mask needs no bit tests; the loops below would produce the same values.
    if (IsFullMask(mask)) {
        CopyHumanPose(destination, source, false);
        return;
    }
    // An unselected muscle becomes 0, the neutral value, and does not keep what destination held.
    // Fingers follow the same rule, and transforms become the identity.
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        destination.m_DoFArray[m] = HasBit(mask, kFirstMuscleBit + m) ? source.m_DoFArray[m] : 0.0f;
    for (bool left : {true, false}) {
        const bool selected = HasBit(mask, left ? kLeftFingersBit : kRightFingersBit);
        float* fingers = Fingers(destination, left);
        const float* from = Fingers(source, left);
        for (uint32_t i = 0; i < kHandDoFCount; ++i)
            fingers[i] = selected ? from[i] : 0.0f;
    }
    for (uint32_t k = 0; k < kHumanGoalCount; ++k)
        destination.m_GoalArray[k].m_X = HasBit(mask, kFirstGoalBit + k) ? source.m_GoalArray[k].m_X : xform();
    destination.m_RootX = HasBit(mask, kRootBit) ? source.m_RootX : xform();
}

void BlendHumanPoseOverride(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    // The negated test also catches NaN, which then leaves destination unchanged.
    if (!(weight > 0.0f))
        return;
    // A weight of 1 or more copies the source outright. This avoids extrapolation, keeps
    // XformBlend within its range of 0 < w < 1, and drops an infinite or NaN destination value,
    // which d * 0 would turn into NaN.
    const bool copy = !(weight < 1.0f);
    // For example d = 0.2 and s = 0.6 at weight 0.25 give 0.15 + 0.15 = 0.3.
    auto blend = [copy, weight](float d, float s) { return copy ? s : d * (1.0f - weight) + s * weight; };
    for (uint32_t m = 0; m < kBodyDoFCount; ++m) {
        if (HasBit(mask, kFirstMuscleBit + m))
            destination.m_DoFArray[m] = blend(destination.m_DoFArray[m], source.m_DoFArray[m]);
    }
    for (bool left : {true, false}) {
        if (!HasBit(mask, left ? kLeftFingersBit : kRightFingersBit))
            continue;
        float* fingers = Fingers(destination, left);
        const float* from = Fingers(source, left);
        for (uint32_t i = 0; i < kHandDoFCount; ++i)
            fingers[i] = blend(fingers[i], from[i]);
    }
    auto blendTransform = [copy, weight](xform& d, const xform& s) { d = copy ? s : XformBlend(d, s, weight); };
    for (uint32_t k = 0; k < kHumanGoalCount; ++k) {
        if (HasBit(mask, kFirstGoalBit + k))
            blendTransform(destination.m_GoalArray[k].m_X, source.m_GoalArray[k].m_X);
    }
    if (HasBit(mask, kRootBit))
        blendTransform(destination.m_RootX, source.m_RootX);
}

void BlendHumanPoseAdditive(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0f))
        return;
    // The source is added on top of destination, so it should hold differences, as
    // SubtractHumanPose produces, and not a whole pose. The weight is not capped: 2 adds the
    // difference twice.
    for (uint32_t m = 0; m < kBodyDoFCount; ++m) {
        if (HasBit(mask, kFirstMuscleBit + m))
            destination.m_DoFArray[m] += weight * source.m_DoFArray[m];
    }
    for (bool left : {true, false}) {
        if (!HasBit(mask, left ? kLeftFingersBit : kRightFingersBit))
            continue;
        float* fingers = Fingers(destination, left);
        const float* from = Fingers(source, left);
        for (uint32_t i = 0; i < kHandDoFCount; ++i)
            fingers[i] += weight * from[i];
    }
    for (uint32_t k = 0; k < kHumanGoalCount; ++k) {
        xform& d = destination.m_GoalArray[k].m_X;
        if (HasBit(mask, kFirstGoalBit + k))
            d = XformMul(d, XformWeight(source.m_GoalArray[k].m_X, weight));
    }
    // The root is layered like the goals, under its own bit, so a mask can keep an additive layer
    // from moving the body.
    if (HasBit(mask, kRootBit))
        destination.m_RootX = XformMul(destination.m_RootX, XformWeight(source.m_RootX, weight));
}

/*
 * Mixes value arrays slot by slot, each kind of value with its own arithmetic: weighted sums for
 * floats and positions, sign-aligned and normalised sums for quaternions, products of powers for
 * scales, and a pick of one side for ints. BlendValueArrays mixes several inputs at once, while
 * BlendValueArrayLayer stacks one layer at a time and uses a pending mask to know which elements
 * still start from the base. MakeValueArrayRelative and AddValueArrayDifference work with
 * differences, in the form the additive layer mode applies. Bools are not touched, and elements
 * whose mask byte is clear stay as they are.
 */
#include "Runtime/AnimatorCore/ValueArrayBlend.h"

#include "Runtime/AnimatorCore/Float4Math.h"

#include <cmath>

using namespace float4math;

namespace {
/// sign(s)·|running|·|s|^exponent per component: the running geometric blend of scales.
Float4 ScaleTowards(const Float4& running, const Float4& s, float exponent)
{
    // Powers are taken of absolute values because pow of a negative number with a fractional
    // exponent gives NaN. The sign put back is that of the latest scale. From 1, a 4 at 0.5 gives
    // 2, and a 9 at 0.5 then gives 2·3 = 6.
    return Float4{std::copysign(std::fabs(running.x) * std::pow(std::fabs(s.x), exponent), s.x),
                  std::copysign(std::fabs(running.y) * std::pow(std::fabs(s.y), exponent), s.y),
                  std::copysign(std::fabs(running.z) * std::pow(std::fabs(s.z), exponent), s.z),
                  std::copysign(std::fabs(running.w) * std::pow(std::fabs(s.w), exponent), s.w)};
}

/// base·sign(v)·|v|^weight per component.
float ScaleAdditive(float base, float v, float weight)
{
    return base * std::copysign(std::pow(std::fabs(v), weight), v);
}

/// |base|^(1 − weight)·|v|^weight with the sign of v past the halfway weight, else of base.
float ScaleOverride(float base, float v, float weight)
{
    // Base 1 and v 4 at weight 0.5 give 1·2 = 2, the geometric midpoint, where a linear blend
    // would give 2.5. At exactly 0.5 the sign is still the base's.
    const float magnitude = std::pow(std::fabs(base), 1.0f - weight) * std::pow(std::fabs(v), weight);
    return std::copysign(magnitude, weight > 0.5f ? v : base);
}

/// A quaternion sum gains `weight`·q, q taken negated when it points away from the sum.
__m128 AddAligned(__m128 sum, __m128 q, float weight)
{
    // A quaternion and its negation are the same rotation, so without the flip two nearly equal
    // rotations of opposite sign would cancel out.
    const __m128 weighted = _mm_mul_ps(q, Splat(weight));
    // A dot product of zero, of either sign, is not negative: the first input meets a zero sum.
    return _mm_comige_ss(Dot(sum, q), _mm_setzero_ps()) ? _mm_add_ps(sum, weighted) : _mm_sub_ps(sum, weighted);
}

/// a/b through the refined reciprocal, per component.
Float4 Divide(const Float4& a, const Float4& b)
{
    Float4 result;
    Store(result, _mm_mul_ps(Load(a), Reciprocal(Load(b))));
    return result;
}
}

void BlendValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs, const float* weights,
                      uint32_t inputCount, const ValueMask& mask)
{
    // Weights are not normalised; defaults fill the gap only when the sum is below 1. Floats 8 and
    // 4 at 0.5 and 0.25 with a default of 4 give 4 + 1 + 1 = 6, and 5 without defaults.
    float weightSum = 0.0f;
    for (uint32_t k = 0; k < inputCount; ++k)
        weightSum += weights[k];
    const bool useDefaults = defaults != nullptr && weightSum < 1.0f;
    const float defaultWeight = 1.0f - weightSum;

    // The output's counts bound the loops, so the inputs, the mask and any defaults in use need at
    // least as many elements. An element is read from all inputs before it is stored, so the
    // output may also be one of the inputs.
    const uint8_t* floatMask = mask.m_FloatValues.Get();
    float* floats = output.m_FloatValues.Get();
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        if (!floatMask[i])
            continue;
        float sum = 0.0f;
        for (uint32_t k = 0; k < inputCount; ++k)
            sum += weights[k] * inputs[k]->m_FloatValues.Get()[i];
        if (useDefaults)
            sum += defaultWeight * defaults->m_FloatValues.Get()[i];
        floats[i] = sum;
    }

    const uint8_t* positionMask = mask.m_PositionValues.Get();
    Float4* positions = output.m_PositionValues.Get();
    for (uint32_t i = 0; i < output.m_PositionCount; ++i)
    {
        if (!positionMask[i])
            continue;
        __m128 sum = _mm_setzero_ps();
        for (uint32_t k = 0; k < inputCount; ++k)
            sum = _mm_add_ps(sum, _mm_mul_ps(Splat(weights[k]), Load(inputs[k]->m_PositionValues.Get()[i])));
        if (useDefaults)
            sum = _mm_add_ps(sum, _mm_mul_ps(Splat(defaultWeight), Load(defaults->m_PositionValues.Get()[i])));
        Store(positions[i], sum);
    }

    const uint8_t* quaternionMask = mask.m_QuaternionValues.Get();
    Float4* quaternions = output.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!quaternionMask[i])
            continue;
        // The first input meets a zero sum and keeps its sign; later ones are turned to agree with
        // the running sum. A weighted sum is seldom of unit length, hence the Normalize.
        __m128 sum = _mm_setzero_ps();
        for (uint32_t k = 0; k < inputCount; ++k)
            sum = AddAligned(sum, Load(inputs[k]->m_QuaternionValues.Get()[i]), weights[k]);
        if (useDefaults)
            sum = AddAligned(sum, Load(defaults->m_QuaternionValues.Get()[i]), defaultWeight);
        Store(quaternions[i], Normalize(sum));
    }

    const uint8_t* scaleMask = mask.m_ScaleValues.Get();
    Float4* scales = output.m_ScaleValues.Get();
    for (uint32_t i = 0; i < output.m_ScaleCount; ++i)
    {
        if (!scaleMask[i])
            continue;
        Float4 running{1.0f, 1.0f, 1.0f, 1.0f};
        for (uint32_t k = 0; k < inputCount; ++k)
            running = ScaleTowards(running, inputs[k]->m_ScaleValues.Get()[i], weights[k]);
        if (useDefaults)
            running = ScaleTowards(running, defaults->m_ScaleValues.Get()[i], defaultWeight);
        scales[i] = running;
    }

    // Ints can't be mixed, so the heaviest input wins outright. Defaults don't compete, even with
    // the larger weight, and without inputs there is nothing to pick, so the output's ints stay.
    if (inputCount == 0)
        return;
    // The strict comparison gives ties to the earliest input: weights 0.25, 0.5, 0.5 pick input 1.
    uint32_t heaviest = 0;
    for (uint32_t k = 1; k < inputCount; ++k)
        if (weights[k] > weights[heaviest])
            heaviest = k;
    const uint8_t* intMask = mask.m_IntValues.Get();
    int32_t* ints = output.m_IntValues.Get();
    const int32_t* heaviestInts = inputs[heaviest]->m_IntValues.Get();
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
        if (intMask[i])
            ints[i] = heaviestInts[i];
}

void BlendValueArrayLayer(const ValueArray& base, const ValueArray& input, const ValueMask& mask, float weight,
                          int32_t blendingMode, ValueArray& output, ValueMask& pending)
{
    // Layers are applied lowest first, with the same output and pending mask. A set pending byte
    // means that no layer has written the element yet, so it starts from `base`; the byte is then
    // cleared, and the next layer starts from the output. Bytes still set after the last layer
    // mark elements that none wrote.
    const bool additive = blendingMode == kLayerBlendingModeAdditive;
    const bool partial = weight < 1.0f;

    const uint8_t* intMask = mask.m_IntValues.Get();
    uint8_t* intPending = pending.m_IntValues.Get();
    for (uint32_t i = 0; i < input.m_IntCount; ++i)
    {
        if (!intMask[i])
            continue;
        const int32_t from = intPending[i] ? base.m_IntValues.Get()[i] : output.m_IntValues.Get()[i];
        // The threshold is strict, so 0.5 keeps the lower value, and additive mode replaces ints
        // too. `from` is stored even when the input loses, because clearing the pending byte makes
        // later layers read the output.
        output.m_IntValues.Get()[i] = weight > 0.5f ? input.m_IntValues.Get()[i] : from;
        intPending[i] = 0;
    }

    const uint8_t* floatMask = mask.m_FloatValues.Get();
    uint8_t* floatPending = pending.m_FloatValues.Get();
    for (uint32_t i = 0; i < input.m_FloatCount; ++i)
    {
        if (!floatMask[i])
            continue;
        const float from = floatPending[i] ? base.m_FloatValues.Get()[i] : output.m_FloatValues.Get()[i];
        const float v = input.m_FloatValues.Get()[i];
        // From 10 with v 4 at weight 0.5, additive gives 12 and a partial override gives 7.
        output.m_FloatValues.Get()[i] = additive ? from + weight * v : partial ? from + weight * (v - from) : v;
        floatPending[i] = 0;
    }

    const __m128 w = Splat(weight);
    const uint8_t* positionMask = mask.m_PositionValues.Get();
    uint8_t* positionPending = pending.m_PositionValues.Get();
    for (uint32_t i = 0; i < input.m_PositionCount; ++i)
    {
        if (!positionMask[i])
            continue;
        const __m128 from = Load(positionPending[i] ? base.m_PositionValues.Get()[i] : output.m_PositionValues.Get()[i]);
        const __m128 v = Load(input.m_PositionValues.Get()[i]);
        const __m128 result = additive ? _mm_add_ps(from, _mm_mul_ps(w, v))
                              : partial ? _mm_add_ps(from, _mm_mul_ps(w, _mm_sub_ps(v, from)))
                                        : v;
        Store(output.m_PositionValues.Get()[i], result);
        positionPending[i] = 0;
    }

    const uint8_t* quaternionMask = mask.m_QuaternionValues.Get();
    uint8_t* quaternionPending = pending.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < input.m_QuaternionCount; ++i)
    {
        if (!quaternionMask[i])
            continue;
        const __m128 from =
            Load(quaternionPending[i] ? base.m_QuaternionValues.Get()[i] : output.m_QuaternionValues.Get()[i]);
        __m128 v = Load(input.m_QuaternionValues.Get()[i]);
        __m128 result = v;
        // The difference goes on the right, matching the order in which MakeValueArrayRelative
        // takes it: reference · (conjugate(reference) · value) gives value back.
        if (additive)
            result = QuaternionMul(from, QuaternionWeight(v, weight));
        else if (partial)
        {
            // Takes the shorter way round. The straight blend also shortens the result: unit
            // quaternions at right angles meet halfway at length about 0.71, so it is normalised.
            if (IsSignNegative(Dot(v, from)))
                v = Negate(v);
            result = Normalize(_mm_add_ps(from, _mm_mul_ps(w, _mm_sub_ps(v, from))));
        }
        Store(output.m_QuaternionValues.Get()[i], result);
        quaternionPending[i] = 0;
    }

    const uint8_t* scaleMask = mask.m_ScaleValues.Get();
    uint8_t* scalePending = pending.m_ScaleValues.Get();
    for (uint32_t i = 0; i < input.m_ScaleCount; ++i)
    {
        if (!scaleMask[i])
            continue;
        const Float4 from = scalePending[i] ? base.m_ScaleValues.Get()[i] : output.m_ScaleValues.Get()[i];
        const Float4 v = input.m_ScaleValues.Get()[i];
        Float4 result = v;
        if (additive)
            result = Float4{ScaleAdditive(from.x, v.x, weight), ScaleAdditive(from.y, v.y, weight),
                            ScaleAdditive(from.z, v.z, weight), ScaleAdditive(from.w, v.w, weight)};
        else if (partial)
            result = Float4{ScaleOverride(from.x, v.x, weight), ScaleOverride(from.y, v.y, weight),
                            ScaleOverride(from.z, v.z, weight), ScaleOverride(from.w, v.w, weight)};
        output.m_ScaleValues.Get()[i] = result;
        scalePending[i] = 0;
    }
}

// Turns absolute values into differences from the reference, for additive use. Scales become
// ratios: 3 against a reference of 2 is 1.5, which ScaleAdditive at full weight multiplies back to
// 3. Elements outside the mask, and all ints, stay absolute.
void MakeValueArrayRelative(const ValueArray& reference, ValueArray& values, const ValueMask& mask)
{
    const uint8_t* floatMask = mask.m_FloatValues.Get();
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (floatMask[i])
            values.m_FloatValues.Get()[i] -= reference.m_FloatValues.Get()[i];

    const uint8_t* positionMask = mask.m_PositionValues.Get();
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        if (positionMask[i])
        {
            Float4& value = values.m_PositionValues.Get()[i];
            Store(value, _mm_sub_ps(Load(value), Load(reference.m_PositionValues.Get()[i])));
        }

    const uint8_t* quaternionMask = mask.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (quaternionMask[i])
        {
            Float4& value = values.m_QuaternionValues.Get()[i];
            Store(value, Normalize(QuaternionMul(Conjugate(Load(reference.m_QuaternionValues.Get()[i])), Load(value))));
        }

    const uint8_t* scaleMask = mask.m_ScaleValues.Get();
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        if (scaleMask[i])
        {
            Float4& value = values.m_ScaleValues.Get()[i];
            Store(value, _mm_mul_ps(Load(value), Reciprocal(Load(reference.m_ScaleValues.Get()[i]))));
        }
}

// Moves `values` by the weighted step from b to a, leaving ints alone. Both need at least as many
// elements per part as `values`.
void AddValueArrayDifference(const ValueArray& a, const ValueArray& b, ValueArray& values, float weight,
                             const ValueMask& mask)
{
    const uint8_t* floatMask = mask.m_FloatValues.Get();
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (floatMask[i])
            values.m_FloatValues.Get()[i] += weight * (a.m_FloatValues.Get()[i] - b.m_FloatValues.Get()[i]);

    const __m128 w = Splat(weight);
    const uint8_t* positionMask = mask.m_PositionValues.Get();
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        if (positionMask[i])
        {
            Float4& value = values.m_PositionValues.Get()[i];
            const __m128 difference = _mm_sub_ps(Load(a.m_PositionValues.Get()[i]), Load(b.m_PositionValues.Get()[i]));
            Store(value, _mm_add_ps(Load(value), _mm_mul_ps(w, difference)));
        }

    const uint8_t* quaternionMask = mask.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (quaternionMask[i])
        {
            Float4& value = values.m_QuaternionValues.Get()[i];
            // This is the turn that takes b to a when applied on the right, the side used below.
            const __m128 difference =
                QuaternionMul(Conjugate(Load(b.m_QuaternionValues.Get()[i])), Load(a.m_QuaternionValues.Get()[i]));
            Store(value, QuaternionMul(Load(value), QuaternionWeight(difference, weight)));
        }

    const uint8_t* scaleMask = mask.m_ScaleValues.Get();
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        if (scaleMask[i])
        {
            Float4& value = values.m_ScaleValues.Get()[i];
            // With value 2, a 8, b 2 and weight 0.5, the ratio is 4 and the result 2·2 = 4.
            const Float4 ratio = Divide(a.m_ScaleValues.Get()[i], b.m_ScaleValues.Get()[i]);
            value = Float4{ScaleAdditive(value.x, ratio.x, weight), ScaleAdditive(value.y, ratio.y, weight),
                           ScaleAdditive(value.z, ratio.z, weight), ScaleAdditive(value.w, ratio.w, weight)};
        }
}

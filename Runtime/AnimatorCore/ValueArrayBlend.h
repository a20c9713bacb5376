// The numeric kernels that combine value arrays of one constant part by part: the weighted blend
// of several motions, one layer over the layers below it, and the two helpers of clip evaluation
// (values relative to a reference, a weighted difference added). Each visits only the entries
// whose mask byte is set; bools are never blended. Nothing is allocated.
#pragma once

#include "Runtime/AnimatorCore/ValueArray.h"

#include <cstdint>

/// A layer's m_LayerBlendingMode that adds to the layers below; any other value overrides.
enum { kLayerBlendingModeAdditive = 1 };

/// Weighted blend of `inputCount` inputs into `output`: positions and floats linearly, rotations
/// sign-aligned to the running sum and normalized, scales geometrically (the sign of the last
/// factor), ints from the input of the largest weight. With `defaults` and weights summing below
/// 1, the defaults take the missing weight.
void BlendValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs, const float* weights,
                      uint32_t inputCount, const ValueMask& mask);

/// `input` over `output` with `weight`, additive or overriding by `blendingMode`. An entry whose
/// `pending` byte is set (no layer has written it yet) starts from `base` instead of the output;
/// every masked non-bool entry's pending byte is cleared.
void BlendValueArrayLayer(const ValueArray& base, const ValueArray& input, const ValueMask& mask, float weight,
                          int32_t blendingMode, ValueArray& output, ValueMask& pending);

/// `values` relative to `reference`: positions and floats minus it, rotations conj(reference)·value,
/// scales divided by it.
void MakeValueArrayRelative(const ValueArray& reference, ValueArray& values, const ValueMask& mask);

/// Adds `weight` times the difference from `b` to `a` to `values`: linearly for positions and
/// floats, as a fraction of the rotation conj(b)·a, and geometrically for scales.
void AddValueArrayDifference(const ValueArray& a, const ValueArray& b, ValueArray& values, float weight,
                             const ValueMask& mask);

// Combining motion records: the weighted blend of the records of a layer's slots, and one layer's
// record added onto or overriding the output so far. Each touches only the groups of the record
// its flags select, as CopyMotionRecord does. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

#include <cstdint>

/// Overwrites the whole output: the selected transforms are the weighted sums of the inputs'
/// (rotations sign-aligned to the running sum, filled up towards identity when the weights sum to
/// less than 1, normalised; translations not divided by the sum), the gravity weight their
/// weighted mean; every scale (1, 1, 1, 1), the rotations of groups not selected all zeros.
void BlendMotionRecords(MotionRecord& output, const MotionRecord* const* inputs, const float* weights, uint32_t count,
                        int32_t motion, int32_t human, const HumanPoseMask& mask);
/// The input weighted by `weight` and placed after each selected output transform; the gravity
/// weight gains weight times the input's.
void BlendMotionRecordAdditive(MotionRecord& output, const MotionRecord& input, float weight, int32_t motion,
                               int32_t human, const HumanPoseMask& mask);
/// The selected output transforms moved towards the input's by `weight`; 1 or more (or not a
/// number) copies them.
void BlendMotionRecordOverride(MotionRecord& output, const MotionRecord& input, float weight, int32_t motion,
                               int32_t human, const HumanPoseMask& mask);

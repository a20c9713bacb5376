// The local time of a muscle clip from a state's normalised time, and the transforms a muscle clip
// stores as seven curves each (translation x, y, z, rotation x, y, z, w): the generic motion, the
// humanoid root and the four goals, read at a clip time. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/EvaluationRecords.h"
#include "Runtime/AnimatorCore/ClipSampler.h"

#include <cstdint>

/// The first m_IndexArray slot of each stored transform, seven slots each.
enum ClipTransformSlot : uint32_t {
    kMotionTransformSlot = 0,
    kRootTransformSlot = 7,
    /// Goal g starts at kFirstGoalTransformSlot + 7·g (left foot, right foot, left hand, right hand).
    kFirstGoalTransformSlot = 14,
    kTransformSlotCount = 7
};

/// What a leaf plays: the state's normalised times and the leaf's flags.
struct LeafClipInput {
    float time = 0.0f;
    float previousTime = 0.0f;
    int32_t targetIndex = 0;
    float targetTime = 1.0f;
    bool reverse = false;
    bool mirror = false;
    /// Added to the clip's own cycle offset.
    float cycleOffset = 0.0f;
};

/// The clip time of a normalised time: the fraction of time + cycle offset (with the argument's
/// sign) when looping, else the time clamped to [0, 1]; taken from 1 when reversed; then placed
/// between start and stop. The normalised result and the whole cycles of time + offset go out.
float ComputeClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset, int32_t loop,
                      int32_t reverse, float* outNormalizedTime, float* outCycles);

/// The motion transform at a clip time: each component from its curve, 0 (w 1) where the clip has
/// none, the rotation normalised, scale 1.
void SampleClipMotionX(xform& out, const ClipMuscleConstant& clip, ClipSampleState& memory, float time);
void SampleClipRootX(xform& out, const ClipMuscleConstant& clip, ClipSampleState& memory, float time);
/// Goal 0 to 3.
void SampleClipGoalX(xform& out, const ClipMuscleConstant& clip, ClipSampleState& memory, float time,
                     uint32_t goal);

/// m_PrevRootX, m_PrevLeftFootX and m_PrevRightFootX at the clip time of the input's previous
/// time; the rest of the record is left alone.
void ComputeClipPreviousRootAndFeet(const ClipMuscleConstant& clip, const LeafClipInput& input, MotionRecord& motion,
                                    ClipSampleState& memory);

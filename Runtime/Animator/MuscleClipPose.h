// What a muscle clip's humanoid curves hold: the human pose read from its sampled curve values or
// from its stored start values through the clip's fixed curve slots, whether it carries motion
// curves, and how many curves it has. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/AnimatorCore/Human.h"

#include <cstdint>

/// The first m_IndexArray slot of the body muscles and of each hand's finger muscles.
enum MuscleClipSlot : uint32_t {
    kFirstBodyMuscleSlot = 42,
    kFirstLeftFingerSlot = 94,
    kFirstRightFingerSlot = 114,
};

/// The root, goal translations and rotations and every muscle of `pose` from the samples (one per
/// curve, by curve index): 0 (a rotation's w 1) for a slot without a curve, rotations normalised,
/// root scale 1. Goal scales and weights, look-at, grab and fist values stay.
void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const float* samples, HumanPose& pose);
/// The same from the m_Start of the clip's value deltas (`deltas`, m_ValueArrayDelta.count records
/// of them); a curve past the records reads as missing.
void HumanPoseFromClipValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, HumanPose& pose);

/// The entry points the animator and the leaf evaluation call for the two readers above.
void GetHumanPoseFromClipValues(const ClipMuscleConstant& clip, const float* samples, HumanPose& pose);
void GetHumanPoseFromClipValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, HumanPose& pose);

/// Whether any of the seven motion slots names a curve.
bool ClipHasMotionCurves(const ClipMuscleConstant& clip);
/// Streamed, dense and constant curves together; 0 without compiled curves.
uint32_t ClipCurveCount(const ClipMuscleConstant& clip);

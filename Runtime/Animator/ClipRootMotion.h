// Generic root motion of a muscle clip: from its motion curves, the motion transform at the
// current time, its start and stop, and the step from the previous to the current time seen from
// the previous motion transform, with the clip's bake options applied. Only the heading (the turn
// about y) of a motion rotation travels. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/EvaluationRecords.h"

/// Writes m_DX, m_MotionX, m_MotionStartX and m_MotionStopX; a clip without a "MotionT.x" curve
/// gives identities for the first two and leaves the others.
void ComputeClipRootMotion(const ClipMuscleConstant& clip, const LeafClipInput& input, MotionRecord& motion,
                           ClipSampleState& memory);

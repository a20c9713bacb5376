// Generic root motion of a muscle clip: from its motion curves, the motion transform at the
// current time, its start and stop, and the step from the previous to the current time seen from
// the previous motion transform, with the clip's bake options applied. Only the heading (the turn
// about y) of a motion rotation travels; the heading and the orientation-offset rotation serve
// the humanoid motion too. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/EvaluationRecords.h"

#include <xmmintrin.h>

/// Writes m_DX, m_MotionX, m_MotionStartX and m_MotionStopX; a clip without a "MotionT.x" curve
/// gives identities for the first two and leaves the others.
void ComputeClipRootMotion(const ClipMuscleConstant& clip, const LeafClipInput& input, MotionRecord& motion,
                           ClipSampleState& memory);

/// The turn of q about y: q with its tilt taken off by the shortest rotation that brings its up
/// axis back onto y. A rotation that turns up exactly downwards has no heading and gives the
/// identity.
__m128 HeadingRotation(__m128 q);
/// The rotation by the clip's orientation offset about y.
__m128 OrientationOffsetRotation(const ClipMuscleConstant& clip);
/// Clears the channels of a root-motion step that the clip's loop-blend position masks freeze.
void ClearFrozenPositionChannels(const ClipMuscleConstant& clip, Float4& translation);

// A humanoid leaf's clip evaluated from its samples: the human pose (root, goals and muscles) seen
// from the clip's motion transform of this frame, and the motion record's root motion, motion
// transform, previous feet and match target. The motion comes from the clip's motion curves or,
// without them, from its root transforms under the bake options; a looping clip with loop blend
// spreads its start-to-stop mismatch over the cycle; a mirrored leaf is reflected left for right.
// Evaluation jobs; the temporaries are on the stack, nothing is allocated.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/EvaluationRecords.h"

#include <cstdint>

/// What a match target asks for: the motion transform, the root, or goal index − 2.
enum HumanoidTargetIndex : int32_t {
    kTargetMotionTransform = 0,
    kTargetRoot = 1,
    kTargetFirstGoal = 2,
    kTargetLastGoal = kTargetFirstGoal + kHumanGoalCount - 1,
};

/// The nearest of the target indices to `index`.
inline int32_t ClampTargetIndex(int32_t index)
{
    return index < kTargetMotionTransform ? kTargetMotionTransform : index > kTargetLastGoal ? kTargetLastGoal : index;
}

/// Writes the whole pose but its look-at, goal weights, grab and fist values, and of the motion
/// record m_DX, m_MotionX, m_TargetX and the previous feet (read first, with m_PrevRootX, as
/// ComputeClipPreviousRootAndFeet left them). A target index outside 0 to 5 is taken as the
/// nearest one.
void EvaluateHumanoidClip(const ClipMuscleConstant& clip, const LeafClipInput& input, const float* samples,
                          MotionRecord& motion, HumanPose& pose, ClipSampleState& memory);

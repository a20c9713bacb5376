// The layer pass of an animator's evaluation: every layer of the controller evaluated bottom to
// top and laid over the output with its weight, blending mode and masks; then defaults for the
// values no layer wrote, animated parameters copied back, and for a humanoid the feet pivot and
// the predicted avatar position. Runs after the state-machine pass in the animator's job;
// nothing is allocated, the shared constants are only read.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

#include <cstdint>

void EvaluateLayerPass(const AnimatorBindingSet& bindingSet, const AvatarEvalInput& input, AvatarEvalOutput& output,
                       AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, AnimationSetMemory& setMemory);

/// Layer 0 is copied whole; a later layer with a weight above 0 is added or laid over the output
/// in the groups the flags select.
void AddLayerMotion(const MotionRecord& layerMotion, uint32_t layerIndex, float weight, bool additive,
                    MotionRecord& output, bool rootBone, bool humanoid, const HumanPoseMask& bodyMask);
/// Layer 0 is a masked copy into both poses; a later layer with a weight above 0 is added or laid
/// over the human pose within its mask (finger bits only for hands the human has), and over the
/// base pose too when the mask holds the root.
void AddLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& bodyMask,
                       uint32_t layerIndex, float weight, bool additive, HumanPose& humanPose, HumanPose& basePose);

/// Humanoid, after the layers: unless this is the first evaluation, the root motion moves the
/// avatar so that the pivot between the previous feet stays where it stood; then the pivot weight
/// follows the slower foot, the pivot lies between the feet of the human pose, and the avatar's
/// position of this frame is predicted from the root motion.
void UpdateFeetPivot(const Human& human, const AvatarEvalInput& input, AvatarEvalOutput& output,
                     AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace);

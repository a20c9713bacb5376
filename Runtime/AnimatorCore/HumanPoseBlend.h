// Blending of human poses: the weighted sum of several poses (the leaves of a layer), the masked
// copy of a layer's first pose, and the override and additive blends that lay a layer over the
// result within its mask. Weights are not normalised. None allocates or touches the look-at
// values, goal weights or grab values.
#pragma once

#include "Runtime/AnimatorCore/Human.h"

/// out = the weighted sum of n poses: translations and muscles summed, rotations summed after
/// aligning each with the running sum, scales multiplied as powers, rotations filled up towards
/// identity when the weights sum to less than 1. out must not be one of the poses.
void BlendHumanPoses(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t n);
/// The parts the mask selects copied, the others reset (identity transforms, zero muscles).
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
/// The selected parts blended towards the source by weight; 1 or more copies them, 0 or less (or
/// not a number) changes nothing.
void BlendHumanPoseOverride(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);
/// The source weighted and added onto the selected parts; weights above 1 extrapolate, 0 or less
/// (or not a number) changes nothing.
void BlendHumanPoseAdditive(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);

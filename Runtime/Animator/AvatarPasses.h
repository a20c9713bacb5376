// The avatar's passes after the layers: the accumulated root moved by the root motion, the layered
// human pose retargeted onto the human skeleton (with the feet's IK goals when a state asks for
// them), the IK solve with the feet it leaves remembered for the next evaluation, and the human
// skeleton's pose written into the avatar skeleton's output pose. Each runs as the animator's job
// and touches only that animator's records; nothing is allocated.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

/// Humanoid (the root motion's translation scaled by the human's scale) or with a root-motion
/// bone: m_AvatarX followed by this evaluation's m_DX.
void IntegrateAvatarX(const AvatarConstant& avatar, const AvatarEvalInput& input, AvatarEvalOutput& output,
                      AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace);

// The three below do nothing for an avatar that is not humanoid or without a controller.

/// The human pose rebuilt from the base pose placed at m_AvatarX, with the layered goals and
/// muscles when the controller has two layers or more (or the base pose following the layers),
/// and the human skeleton's local and global poses; then the feet's goals when requested.
void EvaluateRetargetPass(const AvatarConstant& avatar, const AvatarEvalInput& input, AvatarEvalOutput& output,
                          AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, const ControllerConstant* controller);
/// Solves IK when a goal or the look-at has weight; remembers the feet's goals and clears every
/// IK weight.
void EvaluateIKPass(const AvatarConstant& avatar, const AvatarEvalInput& input, AvatarEvalOutput& output,
                    AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, const ControllerConstant* controller);
/// The avatar's default pose with its root at m_AvatarX, every human bone from the human skeleton's
/// pose (twists spread along the limbs) and the hips kept where they stand relative to the root.
void WriteSkeletonPose(const AvatarConstant& avatar, const AvatarEvalInput& input, AvatarEvalOutput& output,
                       AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, const ControllerConstant* controller);
/// WriteSkeletonPose without the controller: the one-shot sampling's neutral pose has none.
void WriteHumanSkeletonPose(const AvatarConstant& avatar, AvatarEvalOutput& output, AvatarEvalMemory& memory,
                            AvatarEvalWorkspace& workspace);

// The state-machine pass of an animator's evaluation: every state machine of the controller
// advanced by one step, with the state request of the layer that owns it and the timing weights
// of the layers that share it; notes whether a state with IK on feet plays. Runs before the layer
// pass in the animator's job; nothing is allocated, the shared constants are only read.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

/// The avatar and the output are not read; a null controller does nothing.
void EvaluateStateMachinePass(const AvatarConstant& avatar, const AvatarEvalInput& input, const AvatarEvalOutput& output,
                              AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace,
                              const ControllerConstant* controller, const AnimationSet& set);

// One frame of a state machine: the current state's time moves on, a transition whose conditions
// hold starts (or interrupts the one in progress), the transition moves towards the next state and,
// once finished, makes it current. Trusts a constant that passed ValidateStateMachineConstant, and
// allocates nothing: everything lives in the records made with the machine.
#pragma once

#include "Runtime/AnimatorCore/StateMachine.h"

/// What the conditions of a transition are tested against.
struct ConditionContext {
    const ValueArray* m_Values;
    float m_StateTime;
    float m_StateDuration;
    float m_Time;
    float m_PreviousTime;
};

struct ConditionResult {
    bool m_Passed;
    /// How far past its exit time the state is, in normalised time, by the last exit-time
    /// condition that held.
    float m_ExitTimeOvershoot;
};

struct StateEvaluationResult {
    float m_Duration;
    StateOutput* m_Output;
};

/// All conditions must hold, tested in order up to the first that fails; a transition without
/// conditions never passes. A parameter that `parameters` lacks, or whose type does not fit the
/// condition's mode, fails the condition.
void EvaluateConditions(const TransitionConstant& transition, const ConditionContext& context, ConditionResult& result,
                        const ValueArrayConstant* parameters);

/// Fills the state's motion lists from its blend trees and gives its clip duration in seconds, a
/// later motion set covering the earlier ones by its input weight.
float EvaluateStateMotionSets(const StateConstant& state, StateOutput& output, MotionSetBlendWorkspaces& workspaces,
                              const ValueArrayConstant* parameters, const StateMachineInput& input, float weight,
                              const BlendTreeContext* context);

/// Advances the current state (or the next, when `isCurrent` is false) by the frame's delta time.
void EvaluateState(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& memory, StateEvaluationResult& result, MotionSetBlendWorkspaces& workspaces,
                   bool isCurrent, const BlendTreeContext* context);

void EvaluateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const BlendTreeContext* context);

/*
 * Steps a controller's state machines by one evaluation. For each machine it searches the layers
 * for those that use it, collects a state request and one timing weight per motion set, and passes
 * these with the controller's current values to EvaluateStateMachine. Progress is kept in the
 * controller memory, while results go to the workspace's outputs. The machines share one weight
 * buffer and one blend tree context, so they must run one after another.
 */
#include "Runtime/Animator/StateMachinePass.h"

#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/AnimatorCore/StateMachineEvaluation.h"

void EvaluateStateMachinePass(const AvatarConstant&, const AvatarEvalInput& input, const AvatarEvalOutput&,
                              AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace,
                              const ControllerConstant* controller, const AnimationSet&)
{
    if (controller == nullptr)
        return;
    // Cleared before the remaining early returns, so a request from an earlier evaluation does not
    // survive them. A null controller has already returned and leaves the flag as it was.
    workspace.feetIKRequested = false;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerEvalWorkspace* scratch = workspace.controllerWorkspace;
    if (controller->m_StateMachineArray.count == 0 || controllerMemory == nullptr || scratch == nullptr ||
        controllerMemory->m_StateMachineMemory.IsNull())
        return;
    // The smallest count wins: with 3 machines in memory, 2 in the workspace and 4 in the
    // constant, 2 are evaluated.
    const uint32_t machineCount = controllerMemory->m_StateMachineCount < scratch->stateMachineCount
                                      ? controllerMemory->m_StateMachineCount
                                      : scratch->stateMachineCount;
    const float* layerWeights = controllerMemory->m_LayerWeights.Get();
    for (uint32_t s = 0; s < machineCount && s < controller->m_StateMachineArray.count; ++s)
    {
        const StateMachineConstant* machine = controller->m_StateMachineArray[s].Get();
        StateMachineMemory* machineMemory = controllerMemory->m_StateMachineMemory.Get()[s].Get();
        StateMachineOutput* machineOutput = scratch->stateMachineOutputs[s];
        StateMachineWorkspace* machineWorkspace = scratch->stateMachineWorkspaces[s];
        if (machine == nullptr || machineMemory == nullptr || machineOutput == nullptr || machineWorkspace == nullptr)
            continue;

        // A machine takes the request and the timing weights of its own layers only: none of another
        // machine's remain when no layer owns it.
        LayerStateRequest* request = nullptr;
        // The shared buffer must be large enough for the machine with the most motion sets.
        for (uint32_t m = 0; m < machine->m_MotionSetCount; ++m)
            scratch->motionSetWeights[m] = 0.0f;
        for (uint32_t j = 0; j < controller->m_LayerArray.count && j < controllerMemory->m_LayerCount; ++j)
        {
            const LayerConstant* layer = controller->m_LayerArray[j].Get();
            if (layer == nullptr || layer->m_StateMachineIndex != s)
                continue;
            const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
            if (motionSet >= machine->m_MotionSetCount)
                continue;
            // Motion set 0 has a timing weight of 1 whatever its layer's weight. A synced layer on
            // set 1 with weight 0.4 makes the weights 1 and 0.4 if it affects timing, else 1 and
            // 0.
            if (motionSet == 0)
            {
                // Requests are indexed by layer, not by machine. The pointer leads into the
                // caller's array, so a write through it would reach the caller.
                request = input.stateRequests != nullptr ? &input.stateRequests[j] : nullptr;
                scratch->motionSetWeights[0] = 1.0f;
            }
            else
                scratch->motionSetWeights[motionSet] = layer->m_SyncedLayerAffectsTiming ? layerWeights[j] : 0.0f;
        }

        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.deltaTime;
        machineInput.m_Values = controllerMemory->m_Values.Get();
        machineInput.m_MotionSetWeights = scratch->motionSetWeights;
        machineInput.m_GotoStateInfo = request;
        machineWorkspace->m_Values = controller->m_Values.Get();
        EvaluateStateMachine(*machine, machineInput, *machineOutput, *machineMemory, *machineWorkspace,
                             &scratch->blendTreeContext);
        // The next state counts too, so feet IK is already requested during a transition into such
        // a state. One machine is enough, and later ones cannot withdraw it.
        if (machineOutput->m_CurrentState.m_IKOnFeet || machineOutput->m_NextState.m_IKOnFeet)
            workspace.feetIKRequested = true;
    }
}

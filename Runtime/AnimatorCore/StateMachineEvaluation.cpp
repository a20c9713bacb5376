/*
 * Advances a state machine by one frame: it blends the motions of the current state, looks for a
 * jump or a firing transition, and while one is in progress blends the next state too. Each state
 * evaluation runs the blend trees of its motion sets, copies their leaves into the output lists
 * and turns the blended length into a step of normalised time. Conditions are tested against the
 * times the current state has just produced, so that state is evaluated first. Between frames all
 * progress lives in the memory record. The jump record carries a caller's request, and within a
 * frame the start time of the next state.
 */
#include "Runtime/AnimatorCore/StateMachineEvaluation.h"

#include <cmath>

namespace {
/// The parameter `id` as the values hold it: its type and its slot in the part of that type.
struct Parameter {
    uint32_t type;
    uint32_t slot;
};

// Looks the id up in the constant, then checks the slot against the count of the matching value
// array. For a type outside the cases it returns true without a range check, so a caller has to
// test the type before it indexes anything, as IsBool and ReadNumber do.
bool FindParameter(const ValueArrayConstant* parameters, const ValueArray* values, uint32_t id, Parameter& found)
{
    if (parameters == nullptr || values == nullptr)
        return false;
    const int32_t index = FindValueIndex(parameters, id);
    if (index < 0)
        return false;
    const ValueConstant& entry = parameters->m_ValueArray[uint32_t(index)];
    found.type = entry.m_Type;
    found.slot = entry.m_Index;
    switch (entry.m_Type)
    {
    // Bools and triggers share one array; the types differ only in that a completed transition
    // resets a trigger.
    case kBoolValueType:
    case kTriggerValueType:
        return found.slot < values->m_BoolCount;
    case kIntValueType:
        return found.slot < values->m_IntCount;
    case kFloatValueType:
        return found.slot < values->m_FloatCount;
    default:
        return true;
    }
}

bool IsBool(uint32_t type)
{
    return type == kBoolValueType || type == kTriggerValueType;
}

/// An int or float parameter as a float; false for any other type.
bool ReadNumber(const ValueArray& values, const Parameter& parameter, float& value)
{
    if (parameter.type == kIntValueType)
        value = float(values.m_IntValues.Get()[parameter.slot]);
    else if (parameter.type == kFloatValueType)
        value = values.m_FloatValues.Get()[parameter.slot];
    else
        return false;
    return true;
}

// An exit time above 1 is an absolute point, passed once: 2.5 fires between 2.4 and 2.6 with an
// overshoot of 0.1. One up to 1 is compared with the fraction of the cycle and so can fire in
// every loop. The earlier time must lie strictly before the exit time and the later one may equal
// it, so a frame that lands exactly on it does not fire again in the next.
bool ExitTimePassed(float exitTime, float previousTime, float time, float& overshoot)
{
    if (exitTime > 1.0f)
    {
        overshoot = time - exitTime;
        return previousTime < exitTime && time >= exitTime;
    }
    const float fractionBefore = std::fmod(previousTime, 1.0f);
    const float fraction = std::fmod(time, 1.0f);
    // Across a cycle boundary each side is also compared in the other's cycle.
    const bool wrapped = fractionBefore > fraction;
    const float wrappedBefore = wrapped ? fractionBefore - 1.0f : fractionBefore;
    const float wrappedAfter = wrapped ? fraction + 1.0f : fraction;
    // The exit time lies in the new cycle: from 0.95 to 1.2 with exit time 0.1, the start becomes
    // -0.05 and the end 0.2, an overshoot of 0.1.
    if (wrappedBefore < exitTime && fraction >= exitTime)
    {
        overshoot = fraction - exitTime;
        return true;
    }
    // The exit time lies in the old cycle: from 0.95 to 1.02 with exit time 0.97, the end becomes
    // 1.02, an overshoot of 0.05. Exit time 1 can pass only here, since a fraction never reaches
    // 1.
    if (fractionBefore < exitTime && wrappedAfter >= exitTime)
    {
        overshoot = wrappedAfter - exitTime;
        return true;
    }
    return false;
}

// Writes `overshoot` only when an exit-time condition passes. Parameter conditions leave it alone,
// so the value survives later conditions of the same transition; of several exit times the last
// one counts.
bool ConditionPasses(const ConditionConstant& condition, const ConditionContext& context,
                     const ValueArrayConstant* parameters, float& overshoot)
{
    const uint32_t mode = condition.m_ConditionMode;
    if (mode == kConditionExitTime)
    {
        // A local, because ExitTimePassed also writes its result when an exit time above 1 has not
        // been passed: 2.5 at time 0.4 would leave -2.1.
        float passedBy = 0.0f;
        if (!ExitTimePassed(condition.m_ExitTime, context.m_PreviousTime, context.m_Time, passedBy))
            return false;
        overshoot = passedBy;
        return true;
    }
    if (mode < kConditionIf || mode > kConditionNotEqual)
        return false;
    Parameter parameter;
    if (!FindParameter(parameters, context.m_Values, condition.m_EventID, parameter))
        return false;
    const ValueArray& values = *context.m_Values;
    float number = 0.0f;
    switch (mode)
    {
    case kConditionIf:
        return IsBool(parameter.type) && values.m_BoolValues.Get()[parameter.slot] != 0;
    // The type is tested here too, so a parameter that is missing or not a bool fails both this
    // mode and its opposite.
    case kConditionIfNot:
        return IsBool(parameter.type) && values.m_BoolValues.Get()[parameter.slot] == 0;
    case kConditionGreater:
        return ReadNumber(values, parameter, number) && number > condition.m_EventThreshold;
    case kConditionLess:
        return ReadNumber(values, parameter, number) && number < condition.m_EventThreshold;
    case kConditionEquals:
        // Only ints can be equal or unequal; a float parameter fails both modes. The int is
        // converted to match the float threshold, so 3 equals 3.0.
        return parameter.type == kIntValueType &&
               float(values.m_IntValues.Get()[parameter.slot]) == condition.m_EventThreshold;
    case kConditionNotEqual:
        return parameter.type == kIntValueType &&
               float(values.m_IntValues.Get()[parameter.slot]) != condition.m_EventThreshold;
    default:
        return false;
    }
}

void ClearLeafLists(StateOutput& output, uint32_t motionSetCount)
{
    // Only the counts are reset; the entries behind them stay stale until overwritten.
    for (uint32_t i = 0; i < motionSetCount; ++i)
        output.m_MotionLeafLists[i].m_Count = 0;
}

float InputWeight(const StateMachineInput& input, uint32_t motionSet)
{
    return input.m_MotionSetWeights != nullptr ? input.m_MotionSetWeights[motionSet] : 1.0f;
}

/// Type-9 parameters tested true by the transition are consumed by it.
void ResetTriggers(const TransitionConstant& transition, const ValueArrayConstant* parameters, ValueArray* values)
{
    for (const OffsetPtr<ConditionConstant>& condition : transition.m_ConditionConstantArray)
    {
        // A trigger tested with kConditionIfNot is left as it is.
        if (condition->m_ConditionMode != kConditionIf)
            continue;
        Parameter parameter;
        if (FindParameter(parameters, values, condition->m_EventID, parameter) && parameter.type == kTriggerValueType)
            values->m_BoolValues.Get()[parameter.slot] = 0;
    }
}

/// Whether one of the first `count` transitions fires; `firedIndex` and `overshoot` say which.
bool FindFiringTransition(const BlobArray<OffsetPtr<TransitionConstant>>& transitions, uint32_t count,
                          uint32_t currentState, const ConditionContext& context, const ValueArrayConstant* parameters,
                          uint32_t& firedIndex, float& overshoot)
{
    // List order is priority: the first transition that passes wins. One that passes but leads
    // back to the current state without permission is skipped, and the search goes on.
    for (uint32_t k = 0; k < count; ++k)
    {
        const TransitionConstant& transition = *transitions[k];
        ConditionResult result;
        EvaluateConditions(transition, context, result, parameters);
        if (result.m_Passed && (transition.m_CanTransitionToSelf || transition.m_DestinationState != currentState))
        {
            firedIndex = k;
            overshoot = result.m_ExitTimeOvershoot;
            return true;
        }
    }
    return false;
}
} // namespace

void EvaluateConditions(const TransitionConstant& transition, const ConditionContext& context, ConditionResult& result,
                        const ValueArrayConstant* parameters)
{
    // All conditions must pass, and a transition without any never fires.
    result.m_Passed = transition.m_ConditionConstantArray.count > 0;
    result.m_ExitTimeOvershoot = 0.0f;
    for (const OffsetPtr<ConditionConstant>& condition : transition.m_ConditionConstantArray)
    {
        result.m_Passed = ConditionPasses(*condition, context, parameters, result.m_ExitTimeOvershoot);
        if (!result.m_Passed)
            return;
    }
}

// Appends to the lists from their present count, so the caller clears them first. Returns the
// blended length in seconds before the state's speed is applied.
float EvaluateStateMotionSets(const StateConstant& state, StateOutput& output, MotionSetBlendWorkspaces& workspaces,
                              const ValueArrayConstant* parameters, const StateMachineInput& input, float weight,
                              const BlendTreeContext* context)
{
    const uint32_t motionSetCount = state.m_BlendTreeConstantIndexCount;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        const BlendTreeConstant* tree = GetStateBlendTree(state, i);
        if (tree == nullptr)
            continue;
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray.Get()[i];
        BlendTreeInput& treeInput = *workspaces.m_Inputs[i];
        BlendTreeOutput& treeOutput = *workspaces.m_Outputs[i];
        treeInput.m_Values = parameters;
        treeInput.m_ValueArray = input.m_Values;
        EvaluateBlendTree(*tree, treeInput, treeOutput, workspaces.m_Workspaces[i], context, leafInfo.m_IndexOffset);

        MotionLeafList& list = output.m_MotionLeafLists[i];
        // Leaves arrive in the order of the leaf info's ids, so the search goes on from the last match.
        uint32_t searchFrom = 0;
        // Leaves beyond the list's capacity are dropped, and the first leaf without a clip ends
        // the tree's output.
        for (uint32_t j = 0; j < treeOutput.m_LeafCapacity && list.m_Count < list.m_Capacity; ++j)
        {
            const BlendTreeLeaf& leaf = treeOutput.m_Leaves[j];
            if (leaf.m_ClipID == kNoBlendTreeClip)
                break;
            // The entry is filled in before its clip is known. The count grows only when the id is
            // found below, so a leaf without a match is overwritten by the next one.
            const uint32_t at = list.m_Count;
            list.m_WeightArray[at] = leaf.m_Weight * weight;
            // A reversed leaf in a state of negative speed plays forwards again; just one of the
            // two makes it play backwards. Mirroring combines in the same way.
            list.m_ReverseArray[at] = leaf.m_Reverse ? (state.m_Speed >= 0.0f) : (state.m_Speed < 0.0f);
            list.m_MirrorArray[at] = uint8_t((state.m_Mirror ? 1 : 0) ^ (leaf.m_Mirror ? 1 : 0));
            list.m_CycleOffsetArray[at] = leaf.m_CycleOffset + state.m_CycleOffset;
            for (uint32_t k = searchFrom; k < leafInfo.m_IDArray.count; ++k)
                if (leafInfo.m_IDArray[k] == leaf.m_ClipID)
                {
                    list.m_ClipIndexArray[at] = int32_t(leafInfo.m_IndexOffset + k);
                    // Starting after the match lets a repeated clip id find its own entry: with
                    // ids 7, 7 the second leaf gets the second index.
                    searchFrom = k + 1;
                    ++list.m_Count;
                    break;
                }
        }
    }

    // Later motion sets cover earlier ones. With lengths of 2 s and 4 s and weights 1 and 0.25,
    // the last set gives 0.25 * 4 = 1 and leaves 0.75 for the first, which adds 1.5, so the result
    // is 2.5 s.
    float duration = 0.0f;
    float covered = 1.0f;
    for (uint32_t i = motionSetCount; i-- > 0;)
    {
        // A set without a tree was not evaluated above, so its output may still hold another
        // state's length. It neither adds nor covers anything.
        if (GetStateBlendTree(state, i) == nullptr)
            continue;
        const float motionSetWeight = InputWeight(input, i);
        duration += motionSetWeight * covered * workspaces.m_Outputs[i]->m_Duration;
        covered *= 1.0f - motionSetWeight;
    }
    return duration;
}

// Advances either the current or the next state, `isCurrent` choosing the pair of memory fields.
// Both use the same blend workspaces, which is possible because the leaves are copied into the
// state's own output before returning.
void EvaluateState(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& memory, StateEvaluationResult& result, MotionSetBlendWorkspaces& workspaces,
                   bool isCurrent, const BlendTreeContext* context)
{
    StateOutput& output = *result.m_Output;
    ClearLeafLists(output, state.m_BlendTreeConstantIndexCount);
    output.m_IKOnFeet = state.m_IKOnFeet ? 1 : 0;

    const float motionDuration = EvaluateStateMotionSets(state, output, workspaces, parameters, input, 1.0f, context);
    // Motions without length stay at 0 whatever the speed, rather than 0 / 0; speed 0 under a
    // length gives an infinite duration, and the time stands still.
    const float duration = motionDuration == 0.0f ? 0.0f : motionDuration / std::fabs(state.m_Speed);
    result.m_Duration = duration;
    // Without a length the time advances by one unit per second instead of dividing by zero.
    const float d = duration == 0.0f ? 1.0f : duration;
    const float step = input.m_DeltaTime / d;

    float time;
    float previousTime;
    GotoStateInfo* jump = input.m_GotoStateInfo;
    // A record with target 0 sets the time directly instead of adding a step. With start 0.25, 0.1
    // s extra and a length of 2 s the time is 0.3; the previous time is set one step before it.
    // Flag and extra seconds are cleared so that they apply once.
    if (memory.m_ActiveGotoState && jump != nullptr && jump->m_StateID == 0)
    {
        time = jump->m_NormalizedTime + jump->m_DenormalizedTimeOffset / d;
        previousTime = time - step;
        memory.m_ActiveGotoState = false;
        jump->m_DenormalizedTimeOffset = 0.0f;
    }
    else
    {
        previousTime = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previousTime + step;
    }
    output.m_StateTime = time;
    output.m_PreviousStateTime = previousTime;
    if (isCurrent)
    {
        // From here the field holds this frame's time, which the next frame reads as its previous
        // one.
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
}

void EvaluateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const BlendTreeContext* context)
{
    const uint32_t motionSetCount = machine.m_MotionSetCount;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    output.m_BlendFactor = 0.0f;
    ClearLeafLists(output.m_CurrentState, motionSetCount);
    ClearLeafLists(output.m_NextState, motionSetCount);
    // With no states there is nothing to index; the weights go to 0 and the memory is left
    // untouched.
    if (machine.m_StateConstantArray.count == 0)
    {
        for (uint32_t i = 0; i < motionSetCount; ++i)
            autoWeights[i] = 0.0f;
        return;
    }

    const ValueArrayConstant* parameters = workspace.m_Values;
    MotionSetBlendWorkspaces& blendWorkspaces = *workspace.m_BlendWorkspaces;
    const StateConstant& current = *machine.m_StateConstantArray[memory.m_CurrentStateIndex];
    // Read before EvaluateState, which overwrites the field with the new time.
    const float previousTime = memory.m_CurrentStatePreviousTime;
    StateEvaluationResult currentResult{0.0f, &output.m_CurrentState};
    EvaluateState(parameters, current, input, memory, currentResult, blendWorkspaces, true, context);
    const float currentDuration = currentResult.m_Duration;
    const ConditionContext conditions{input.m_Values, memory.m_CurrentStatePreviousTime, currentDuration,
                                      output.m_CurrentState.m_StateTime, previousTime};

    const bool wasInTransition = memory.m_InTransition;
    const TransitionConstant* inProgress =
        wasInTransition ? GetTransitionConstant(machine, current, memory.m_TransitionId) : nullptr;

    for (uint32_t i = 0; i < motionSetCount; ++i)
        autoWeights[i] = output.m_CurrentState.m_MotionLeafLists[i].m_Count > 0 ? 1.0f : 0.0f;

    bool jumped = false;
    GotoStateInfo* jump = input.m_GotoStateInfo;
    if (memory.m_ActiveGotoState && jump != nullptr && jump->m_StateID != 0)
    {
        // An unknown id leaves the request pending, and the transitions are tested as usual.
        const int32_t target = GetStateIndex(machine, jump->m_StateID);
        if (target >= 0)
        {
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = uint32_t(target);
            memory.m_TransitionId = kGotoTransitionId;
            memory.m_TransitionDuration = jump->m_TransitionDuration;
            memory.m_TransitionOffset = jump->m_NormalizedTime;
            memory.m_TransitionTime = jump->m_TransitionTime;
            memory.m_NextStatePreviousTime = jump->m_TransitionTime + jump->m_NormalizedTime;
            // A jump may replace any transition in progress, even an atomic one, as this branch
            // does not look at it.
            memory.m_InInterruptedTransition = wasInTransition;
            jumped = true;
        }
    }

    float overshoot = 0.0f;
    // While a jump is in progress no condition can interrupt it; its id stays until completion
    // sets it back to 0.
    if (!jumped && memory.m_TransitionId != kGotoTransitionId)
    {
        const BlobArray<OffsetPtr<TransitionConstant>>& anyState = machine.m_AnyStateTransitionConstantArray;
        const BlobArray<OffsetPtr<TransitionConstant>>& own = current.m_TransitionConstantArray;
        // Only transitions of higher priority may interrupt one in progress. During any-state
        // transition 3 the candidates are any-state 0 to 2 and none of the state's own; during the
        // state's transition 2 they are all any-state ones and its own 0 and 1. An atomic
        // transition allows none.
        uint32_t anyStateCandidates = anyState.count;
        uint32_t ownCandidates = own.count;
        if (wasInTransition)
        {
            if (inProgress == nullptr || inProgress->m_Atomic)
            {
                anyStateCandidates = 0;
                ownCandidates = 0;
            }
            else if (memory.m_TransitionId >= kAnyStateTransitionId)
            {
                anyStateCandidates = memory.m_TransitionId - kAnyStateTransitionId;
                ownCandidates = 0;
            }
            else
                ownCandidates = memory.m_TransitionId;
        }
        uint32_t fired = 0;
        uint32_t firedId = 0;
        bool found = false;
        if (FindFiringTransition(anyState, anyStateCandidates, memory.m_CurrentStateIndex, conditions, parameters,
                                 fired, overshoot))
        {
            firedId = kAnyStateTransitionId + fired;
            found = true;
        }
        else if (FindFiringTransition(own, ownCandidates, memory.m_CurrentStateIndex, conditions, parameters, fired,
                                      overshoot))
        {
            firedId = fired;
            found = true;
        }
        if (found)
        {
            const TransitionConstant& transition = *GetTransitionConstant(machine, current, firedId);
            memory.m_InTransition = true;
            // An interruption drops the former target: the blend starts again at 0 from the same
            // current state towards the new one.
            memory.m_NextStateIndex = transition.m_DestinationState;
            memory.m_TransitionId = firedId;
            memory.m_TransitionDuration = transition.m_TransitionDuration;
            memory.m_TransitionOffset = transition.m_TransitionOffset;
            memory.m_TransitionTime = 0.0f;
            memory.m_InInterruptedTransition = wasInTransition;
            if (jump != nullptr)
            {
                memory.m_ActiveGotoState = true;
                jump->m_StateID = 0;
                jump->m_NormalizedTime = transition.m_TransitionOffset;
                // The overshoot is a fraction of the current state's length, so it is handed over
                // in seconds: 0.05 of 2 s is 0.1 s, which a next state of 4 s counts as 0.025.
                jump->m_DenormalizedTimeOffset = overshoot * memory.m_CurrentStateDuration;
            }
            else
                // Without a jump record the next state starts at the offset, its overshoot lost.
                memory.m_NextStatePreviousTime = transition.m_TransitionOffset;
        }
        else
            overshoot = 0.0f;
    }

    if (!memory.m_InTransition)
        return;

    const float d = currentDuration == 0.0f ? 1.0f : currentDuration;
    // The transition's duration is in the current state's normalised time. Without overshoot, 0.1
    // s in a state of 2 s is a step of 0.05, and a duration of 0.25 makes that 0.2 of the
    // transition. A duration of 0 completes it in this frame.
    const float increment = memory.m_TransitionDuration != 0.0f
                                ? (input.m_DeltaTime / d - overshoot) / memory.m_TransitionDuration
                                : 1.0f;
    memory.m_TransitionTime += increment;
    output.m_BlendFactor = memory.m_TransitionTime < 0.0f ? 0.0f
                           : memory.m_TransitionTime > 1.0f ? 1.0f
                                                            : memory.m_TransitionTime;

    const StateConstant& next = *machine.m_StateConstantArray[memory.m_NextStateIndex];
    StateEvaluationResult nextResult{0.0f, &output.m_NextState};
    EvaluateState(parameters, next, input, memory, nextResult, blendWorkspaces, false, context);

    // A motion set present on one side only fades with the blend: at factor 0.3 it weighs 0.3 if
    // only the next state has it, 0.7 if only the current one does. With motions on both sides it
    // keeps 1, with none 0.
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        const bool inCurrent = output.m_CurrentState.m_MotionLeafLists[i].m_Count > 0;
        const bool inNext = output.m_NextState.m_MotionLeafLists[i].m_Count > 0;
        if (!inCurrent && inNext)
            autoWeights[i] = output.m_BlendFactor;
        else if (inCurrent && !inNext)
            autoWeights[i] = 1.0f - output.m_BlendFactor;
    }

    if (memory.m_TransitionTime >= 1.0f)
    {
        // Triggers are consumed on completion, not when the transition fires. The lookup needs the
        // old id and the source state, so it comes before the reset below; a jump yields null and
        // consumes nothing.
        if (const TransitionConstant* completed = GetTransitionConstant(machine, current, memory.m_TransitionId))
            ResetTriggers(*completed, parameters, input.m_Values);
        memory.m_InTransition = false;
        memory.m_InInterruptedTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionId = 0;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        // The next state becomes current in memory only. This frame's output still lists it as the
        // next state, at factor 1; the following frame evaluates it as the current one.
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        output.m_BlendFactor = 1.0f;
    }
}

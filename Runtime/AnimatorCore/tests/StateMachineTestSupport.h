// Builds state-machine constants for the tests: conditions, transitions and one-leaf trees in a
// chain of blocks released at the end, states and machines through the core's builders.
#pragma once

#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/AnimatorCore/StateMachine.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <cstdint>
#include <new>
#include <vector>

// Everything built here lives in the chain, so the returned pointers are valid only as long as the
// builder. Parts may be shared, for example one transition in many lists, since nothing is freed
// one by one.
class MachineBuilder {
public:
    MachineBuilder() : chain(1 << 16, &blocks) {}
    // Hands all blocks back at once. The destructors of the built objects do not run.
    ~MachineBuilder() { chain.Release(); }

    template <class T>
    T* New()
    {
        // The object is value-initialized, so fields that the helpers below don't set still start
        // from their defaults.
        return new (chain.Allocate(uint32_t(sizeof(T)), alignof(T))) T();
    }

    ConditionConstant* Condition(uint32_t mode, uint32_t eventId, float threshold = 0.0f, float exitTime = 0.0f)
    {
        ConditionConstant* condition = New<ConditionConstant>();
        condition->m_ConditionMode = mode;
        condition->m_EventID = eventId;
        condition->m_EventThreshold = threshold;
        condition->m_ExitTime = exitTime;
        return condition;
    }

    // Mode 5 tests the exit time and reads no parameter, so the id and threshold stay 0.
    ConditionConstant* ExitTime(float exitTime) { return Condition(5, 0, 0.0f, exitTime); }

    // The destination is the index of a state in its machine, not the state's id. The default of
    // no self-transition means that one back to the current state won't start.
    TransitionConstant* Transition(uint32_t destination, std::vector<ConditionConstant*> conditions,
                                   float duration = 0.25f, float offset = 0.0f, bool atomic = false,
                                   bool toSelf = false)
    {
        TransitionConstant* transition = New<TransitionConstant>();
        transition->m_ConditionConstantArray.Allocate(chain, uint32_t(conditions.size()));
        for (size_t i = 0; i < conditions.size(); ++i)
            transition->m_ConditionConstantArray[uint32_t(i)].Set(conditions[i]);
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = duration;
        transition->m_TransitionOffset = offset;
        transition->m_Atomic = atomic;
        transition->m_CanTransitionToSelf = toSelf;
        return transition;
    }

    /// Nodes by their clip ids (kNoBlendTreeClip for an inner node); node 0 gets the others as
    /// children when it is an inner node.
    BlendTreeConstant* Tree(std::vector<uint32_t> clipIds, float durationFactor = 1.0f)
    {
        BlendTreeConstant* tree = New<BlendTreeConstant>();
        tree->m_NodeArray.Allocate(chain, uint32_t(clipIds.size()));
        for (size_t i = 0; i < clipIds.size(); ++i)
        {
            tree->m_NodeArray[uint32_t(i)].m_ClipID = clipIds[i];
            tree->m_NodeArray[uint32_t(i)].m_Duration = durationFactor;
        }
        // The emptiness test must come first, since the next one reads entry 0. Only the root gets
        // children: {inner, 7, 9} gives it children 1 and 2, while a later inner node stays
        // without any.
        if (!clipIds.empty() && clipIds[0] == kNoBlendTreeClip)
        {
            BlendTreeNodeConstant& root = tree->m_NodeArray[0];
            root.m_ChildIndices.Allocate(chain, uint32_t(clipIds.size() - 1));
            for (uint32_t i = 1; i < clipIds.size(); ++i)
                root.m_ChildIndices[i - 1] = i;
        }
        return tree;
    }

    // The state's name id is `id` and its path id is `id` + 1000, and it can be found by either.
    // The position in `trees` is the motion set; a null entry means no motion in that set.
    StateConstant* State(uint32_t id, std::vector<TransitionConstant*> transitions,
                         std::vector<BlendTreeConstant*> trees, float speed = 1.0f)
    {
        return CreateStateConstant(transitions.data(), uint32_t(transitions.size()), speed, true, false, 0.0f,
                                   trees.data(), uint32_t(trees.size()), id, id + 1000, 0, true, chain);
    }

    // The order of `states` gives the indices that the transitions and the default state refer to.
    // Each state should bring one tree entry for every motion set, or validation refuses the
    // machine.
    StateMachineConstant* Machine(std::vector<StateConstant*> states, std::vector<TransitionConstant*> anyState,
                                  uint32_t motionSetCount, uint32_t defaultState = 0)
    {
        return CreateStateMachineConstant(states.data(), uint32_t(states.size()), defaultState, anyState.data(),
                                          uint32_t(anyState.size()), motionSetCount, chain);
    }

    // Declared before the chain, which takes its address and hands its blocks back to it, so it is
    // destroyed after the chain.
    TestAllocator blocks;
    plenwick::memory::ChainedAllocator chain;
};

// State machines of the animator core: the relocatable constants of a controller layer (states,
// their transitions and conditions, their blend trees per motion set), the records one machine
// keeps at run time (memory between frames, blend-tree scratch, the motions of a frame), the
// builders of constants made in code, the lookups by id, and the check a loaded constant passes.
#pragma once

#include "Runtime/AnimatorCore/BlendTree.h"
#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

/// Transition ids of the machine's memory: k below kAnyStateTransitionId is the current state's
/// transition k, kAnyStateTransitionId + k the any-state transition k, kGotoTransitionId a jump
/// asked for from outside, which has no constant.
const uint32_t kAnyStateTransitionId = 20000;
const uint32_t kGotoTransitionId = 30000;

/// Condition modes.
enum ConditionMode : uint32_t {
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5,
    kConditionEquals = 6,
    kConditionNotEqual = 7
};

struct ConditionConstant {
    uint32_t m_ConditionMode = 0;
    /// The name id of the parameter tested.
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    /// Normalised time of the source state.
    float m_ExitTime = 0.0f;
};

struct TransitionConstant {
    BlobArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    /// Index of the target state in the same machine.
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    /// In normalised time of the source state.
    float m_TransitionDuration = 0.0f;
    /// Normalised start time in the target state.
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = false;
    bool m_CanTransitionToSelf = false;
};

/// The clip ids of one motion set's tree, and where the first of them sits in the controller's
/// clip list of that motion set.
struct LeafInfoConstant {
    BlobArray<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

struct StateConstant {
    BlobArray<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    /// The motion-set count of the two arrays after it.
    uint32_t m_BlendTreeConstantIndexCount = 0;
    /// Per motion set an index into m_BlendTreeConstantArray, −1 for no motion there.
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    BlobArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant {
    BlobArray<OffsetPtr<StateConstant>> m_StateConstantArray;
    BlobArray<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;
};

/// What a machine keeps between frames. Times are normalised, durations in seconds.
struct StateMachineMemory {
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    /// Progress of the transition in progress: 0 to 1 and beyond.
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

/// A jump owned by the caller. A target of 0 is none (the machine also uses it, with target 0, to
/// start the next state of a transition).
struct GotoStateInfo {
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    /// Seconds added to the next state's start.
    float m_DenormalizedTimeOffset = 0.0f;
};

/// Built by the caller each frame.
struct StateMachineInput {
    float m_DeltaTime = 0.0f;
    ValueArray* m_Values = nullptr;
    /// One weight per motion set.
    const float* m_MotionSetWeights = nullptr;
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

/// The motions of one state in one motion set: five parallel arrays of `m_Capacity` entries, the
/// first `m_Count` of them filled.
struct MotionLeafList {
    uint32_t m_Count = 0;
    int32_t* m_ClipIndexArray = nullptr;
    float* m_WeightArray = nullptr;
    uint8_t* m_ReverseArray = nullptr;
    uint8_t* m_MirrorArray = nullptr;
    float* m_CycleOffsetArray = nullptr;
    uint32_t m_Capacity = 0;
};

struct StateOutput {
    /// One list per motion set.
    MotionLeafList* m_MotionLeafLists = nullptr;
    float m_StateTime = 0.0f;
    float m_PreviousStateTime = 0.0f;
    uint8_t m_IKOnFeet = 0;
};

struct StateMachineOutput {
    /// 0 only the current state, 1 only the next.
    float m_BlendFactor = 0.0f;
    StateOutput m_CurrentState;
    StateOutput m_NextState;
    uint32_t m_MotionSetCount = 0;
};

/// One blend-tree input, output and scratch per motion set.
struct MotionSetBlendWorkspaces {
    BlendTreeInput** m_Inputs = nullptr;
    BlendTreeOutput** m_Outputs = nullptr;
    BlendTreeWorkspace** m_Workspaces = nullptr;
    uint32_t m_MotionSetCount = 0;
};

struct StateMachineWorkspace {
    MotionSetBlendWorkspaces* m_BlendWorkspaces = nullptr;
    /// The controller's parameters, set by the caller; null means none.
    const ValueArrayConstant* m_Values = nullptr;
};

/// The first state whose path id or name id is `id`; −1 for none.
int32_t GetStateIndex(const StateMachineConstant& machine, uint32_t id);
/// Null for kGotoTransitionId and above. The index within a list is trusted: a loaded constant
/// passes ValidateStateMachineConstant before it is evaluated.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state,
                                                uint32_t transitionId);
/// Null when the state has no motion in that motion set.
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);

/// Checks every count and index that evaluation trusts: no null array under a non-zero count, the
/// default and destination states, the transition counts that ids can name, the per-motion-set
/// arrays of every state sized by the machine's motion-set count, blend-tree indices, leaf infos
/// and child indices. False with what is wrong in `fault`, for the log.
bool ValidateStateMachineConstant(const StateMachineConstant& machine, const char** fault);

// Builders of constants made in code: every part from the allocator at alignment 4, never freed
// one by one. Null when the allocator fails (what was taken is handed back).

/// `blendTrees` holds one pointer per motion set, null for none there; the state keeps the non-null
/// ones in order with their clip ids as leaf infos.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset,
                                   BlendTreeConstant* const* blendTrees, uint32_t motionSetCount, uint32_t nameId,
                                   uint32_t pathId, uint32_t tagId, bool loop, plenwick::memory::Allocator& allocator);
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState, TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateCount, uint32_t motionSetCount,
                                                 plenwick::memory::Allocator& allocator);

// Runtime records: null, keeping nothing, when the allocator fails; each destroy takes the
// allocator of its create and ignores null.

/// Idle in the default state; the auto weights are written by the first evaluation.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, plenwick::memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, plenwick::memory::Allocator& allocator);

MotionSetBlendWorkspaces* CreateMotionSetBlendWorkspaces(uint32_t motionSetCount, uint32_t nodeCount,
                                                         uint32_t leafCapacity, plenwick::memory::Allocator& allocator);
void DestroyMotionSetBlendWorkspaces(MotionSetBlendWorkspaces* workspaces, plenwick::memory::Allocator& allocator);
/// Scratch sized for the largest tree of the machine's states; the parameters start null.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, uint32_t leafCapacity,
                                                   plenwick::memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, plenwick::memory::Allocator& allocator);

/// Per motion set a list of `leafCapacity` motions for the current and for the next state; the
/// list arrays exist even for capacity 0, their entry arrays then null.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, uint32_t leafCapacity,
                                             plenwick::memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, plenwick::memory::Allocator& allocator);

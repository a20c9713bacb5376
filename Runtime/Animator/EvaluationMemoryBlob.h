// How an animator's evaluation memory is written as one relocatable blob: the avatar's memory, the
// controller's memory with its state machines, layer blending states and weights, and the value
// arrays, masks, motion records and human poses they point to, each visited as it lies in memory.
// Only blob transfers visit these records.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"
#include "Runtime/AnimatorCore/RecordTransfer.h"
#include "Runtime/Transfer/BlobWriter.h"

/// Writes the evaluation memory with its whole tree as a blob of the running platform, root "Base".
void WriteEvaluationMemoryBlob(AvatarEvalMemory& memory, BlobBytes& blob);

// Ties a record to the transfer system: its traits forward to the TransferMemoryBlobFields
// overload for that record type, so a record added here needs both an overload and one use of this
// macro. The static_assert depends on the transfer type, so it fires only when a transfer of
// another kind is instantiated for the record, and turns that mistake into a compile error with a
// plain message.
#define ORVEL_MEMORY_BLOB_TRAITS(Record, typeName)                          \
    template <>                                                             \
    struct SerializeTraits<Record>                                          \
    {                                                                       \
        static const char* GetTypeString() { return typeName; }             \
        static constexpr bool kIsBasicType = false;                         \
        static constexpr bool kMightContainPPtr = false;                    \
        static constexpr size_t kMinimumByteSize = 4;                       \
        template <class TransferFunction>                                   \
        static void Transfer(Record& record, TransferFunction& transfer)    \
        {                                                                   \
            static_assert(IsBlobTransfer<TransferFunction>::value, "blob transfers only"); \
            TransferMemoryBlobFields(record, transfer);                     \
        }                                                                   \
    };

template <class TransferFunction>
void TransferMemoryBlobFields(ValueMask& mask, TransferFunction& transfer)
{
    // A mask is handed whole to the helper that walks value parts; the other records here list
    // their fields one by one.
    TransferValuePartsAsBlob(mask, transfer);
}
ORVEL_MEMORY_BLOB_TRAITS(ValueMask, "ValueMask")

template <class TransferFunction>
void TransferMemoryBlobFields(MotionRecord& motion, TransferFunction& transfer)
{
    // The fields are visited in the order they have in memory, so a field added to or moved within
    // MotionRecord has to change at the same place here.
    transfer.Transfer(motion.m_DX, "m_DX");
    transfer.Transfer(motion.m_MotionX, "m_MotionX");
    transfer.Transfer(motion.m_MotionStartX, "m_MotionStartX");
    transfer.Transfer(motion.m_MotionStopX, "m_MotionStopX");
    transfer.Transfer(motion.m_PrevRootX, "m_PrevRootX");
    transfer.Transfer(motion.m_PrevLeftFootX, "m_PrevLeftFootX");
    transfer.Transfer(motion.m_PrevRightFootX, "m_PrevRightFootX");
    transfer.Transfer(motion.m_TargetX, "m_TargetX");
    transfer.Transfer(motion.m_GravityWeight, "m_GravityWeight");
}
ORVEL_MEMORY_BLOB_TRAITS(MotionRecord, "MotionRecord")

template <class TransferFunction>
void TransferMemoryBlobFields(StateMachineMemory& machine, TransferFunction& transfer)
{
    // The count goes first and is then passed on by hand, because the offset pointer to the
    // weights does not say how many there are: with a count of 3, three weights are visited.
    transfer.Transfer(machine.m_MotionSetCount, "m_MotionSetCount");
    transfer.TransferOffsetPtrArray(machine.m_MotionSetAutoWeightArray, machine.m_MotionSetCount,
                                    "m_MotionSetAutoWeightArray");
    transfer.Transfer(machine.m_CurrentStateIndex, "m_CurrentStateIndex");
    transfer.Transfer(machine.m_NextStateIndex, "m_NextStateIndex");
    transfer.Transfer(machine.m_TransitionId, "m_TransitionId");
    transfer.Transfer(machine.m_CurrentStatePreviousTime, "m_CurrentStatePreviousTime");
    transfer.Transfer(machine.m_NextStatePreviousTime, "m_NextStatePreviousTime");
    transfer.Transfer(machine.m_CurrentStateDuration, "m_CurrentStateDuration");
    transfer.Transfer(machine.m_NextStateDuration, "m_NextStateDuration");
    transfer.Transfer(machine.m_ExitStateDuration, "m_ExitStateDuration");
    transfer.Transfer(machine.m_TransitionTime, "m_TransitionTime");
    transfer.Transfer(machine.m_TransitionDuration, "m_TransitionDuration");
    transfer.Transfer(machine.m_TransitionOffset, "m_TransitionOffset");
    transfer.Transfer(machine.m_InInterruptedTransition, "m_InInterruptedTransition");
    transfer.Transfer(machine.m_InTransition, "m_InTransition");
    transfer.Transfer(machine.m_ActiveGotoState, "m_ActiveGotoState");
}
ORVEL_MEMORY_BLOB_TRAITS(StateMachineMemory, "StateMachineMemory")

template <class TransferFunction>
void TransferMemoryBlobFields(BlendingState& state, TransferFunction& transfer)
{
    // The first four are separate records behind offset pointers, and not every avatar has them
    // all. CreateControllerMemory leaves the motion null for an avatar that is neither human nor
    // has a root motion bone, and the human pose null for one that is not human. The blend factor
    // lies in the state itself.
    transfer.Transfer(state.m_DynamicValuesBlending, "m_DynamicValuesBlending");
    transfer.Transfer(state.m_DynamicValuesBlendingMask, "m_DynamicValuesBlendingMask");
    transfer.Transfer(state.m_MotionBlending, "m_MotionBlending");
    transfer.Transfer(state.m_HumanPoseBlending, "m_HumanPoseBlending");
    transfer.Transfer(state.m_BlendFactor, "m_BlendFactor");
}
ORVEL_MEMORY_BLOB_TRAITS(BlendingState, "BlendingState")

template <class TransferFunction>
void TransferMemoryBlobFields(ControllerMemory& controller, TransferFunction& transfer)
{
    transfer.Transfer(controller.m_StateMachineCount, "m_StateMachineCount");
    // An array of offset pointers, each to the separately allocated memory of one machine. An
    // entry stays null where the controller holds no machine at that index.
    transfer.TransferOffsetPtrArray(controller.m_StateMachineMemory, controller.m_StateMachineCount,
                                    "m_StateMachineMemory");
    // One count serves two arrays, so both must be made with the same length: 3 layers mean 3
    // blending states and 3 weights. The blending states lie in their array by value, unlike the
    // machines above.
    transfer.Transfer(controller.m_LayerCount, "m_LayerCount");
    transfer.TransferOffsetPtrArray(controller.m_InteruptedTransitionsBlendingStateArray, controller.m_LayerCount,
                                    "m_InteruptedTransitionsBlendingStateArray");
    transfer.TransferOffsetPtrArray(controller.m_LayerWeights, controller.m_LayerCount, "m_LayerWeights");
    // The controller's parameter values, null when the controller has no parameter table. They are
    // not the animated values that the blending states hold.
    transfer.Transfer(controller.m_Values, "m_Values");
}
ORVEL_MEMORY_BLOB_TRAITS(ControllerMemory, "ControllerMemory")

template <class TransferFunction>
void TransferMemoryBlobFields(AvatarEvalMemory& memory, TransferFunction& transfer)
{
    // The machines, blending states, layer weights and parameters are all reached through this
    // first field. The fields after it belong to the avatar itself.
    transfer.Transfer(memory.m_ControllerMemory, "m_ControllerMemory");
    transfer.Transfer(memory.m_AvatarX, "m_AvatarX");
    transfer.Transfer(memory.m_LeftFootX, "m_LeftFootX");
    transfer.Transfer(memory.m_RightFootX, "m_RightFootX");
    transfer.Transfer(memory.m_Pivot, "m_Pivot");
    transfer.Transfer(memory.m_PivotWeight, "m_PivotWeight");
    transfer.Transfer(memory.m_FirstEval, "m_FirstEval");
    transfer.Transfer(memory.m_SkeletonPoseOutputReady, "m_SkeletonPoseOutputReady");
}
// These are the traits that WriteEvaluationMemoryBlob enters by, as the evaluation memory is the
// root of the tree.
ORVEL_MEMORY_BLOB_TRAITS(AvatarEvalMemory, "AvatarEvalMemory")

#undef ORVEL_MEMORY_BLOB_TRAITS

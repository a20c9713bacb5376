// The stored form of the animator core's relocatable records that carry no transfer of their own:
// skeletons with their nodes and joint axes, poses, the humanoid records, value arrays, and the
// state-machine and blend-tree constants of a controller. Every pointed-to record is written
// inline where it is referenced; a null one is first given a default record from the transfer's
// allocator. Reading allocates every record and array from that allocator (float4 and xform
// arrays 16-byte aligned), checks each count against the bytes the object may still read and
// refuses the object for counts that cannot be right (a stored fixed-size array above its
// capacity, node identifiers not one per node, motion-set arrays of different lengths). What the
// indices inside mean is checked afterwards by the validators of the records.
#pragma once

#include "Runtime/AnimatorCore/BlendTree.h"
#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/AnimatorCore/StateMachine.h"
#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/BlobTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"
#include "Runtime/Transfer/SerializeTraits.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

/// The defaults a record gets when a reader or writer has to make it in place of a null pointer.
inline void SetStoredDefaults(ConditionConstant& condition)
{
    condition.m_ConditionMode = kConditionIf;
}
inline void SetStoredDefaults(TransitionConstant& transition)
{
    transition.m_Atomic = true;
}
inline void SetStoredDefaults(StateConstant& state)
{
    state.m_Speed = 1.0f;
    state.m_IKOnFeet = true;
}
inline void SetStoredDefaults(BlendTreeNodeConstant& node)
{
    node.m_BlendEventID = kNoBlendTreeClip;
    node.m_BlendEventYID = kNoBlendTreeClip;
    node.m_ClipID = kNoBlendTreeClip;
    node.m_ClipIndex = kNoBlendTreeClip;
}
inline void SetStoredDefaults(Human& human)
{
    InitHuman(human);
}
/// Every finger bone missing: a zeroed hand would name node 0 for each of them.
inline void SetStoredDefaults(Hand& hand)
{
    InitHand(hand);
}
template <class T>
void SetStoredDefaults(T&)
{
}

/// The alignment of a stored array's elements in memory: 16 bytes for the records that hold
/// float4 values.
template <class T>
constexpr uint32_t RecordArrayAlignment()
{
    constexpr bool holdsFloat4 = std::is_same_v<T, Float4> || std::is_same_v<T, xform> || std::is_same_v<T, Axes> ||
                                 std::is_same_v<T, HumanHandle> || std::is_same_v<T, HumanCollider>;
    return holdsFloat4 && alignof(T) < 16 ? 16u : uint32_t(alignof(T));
}

/// A count and an offset pointer to the elements, stored as a "vector" whose elements read as
/// `Layout` in a type tree (the element type itself unless the stored form names it otherwise).
template <class T, class Layout = T>
struct RecordArrayRef {
    uint32_t& count;
    OffsetPtr<T>& data;
};

template <class T, class Layout>
struct SerializeTraits<RecordArrayRef<T, Layout>>
{
    static const char* GetTypeString() { return "vector"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(RecordArrayRef<T, Layout>& array, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsTypeTreeTransfer)
        {
            std::vector<Layout> layout;
            transfer.TransferSTLStyleArray(layout);
        }
        else if constexpr (TransferFunction::kIsWriting)
        {
            int32_t count = int32_t(array.count);
            transfer.TransferBasicData(count);
            T* elements = array.data.Get();
            if (elements == nullptr)
            {
                // A count without elements is written as that many default elements.
                for (uint32_t i = 0; i < array.count; ++i)
                {
                    T empty{};
                    SerializeTraits<T>::Transfer(empty, transfer);
                }
            }
            else if constexpr (SerializeTraits<T>::kIsBasicType)
            {
                if (array.count > 0)
                    transfer.GetCachedWriter().WriteDirect(elements, size_t(array.count) * sizeof(T));
            }
            else
            {
                for (uint32_t i = 0; i < array.count; ++i)
                    SerializeTraits<T>::Transfer(elements[i], transfer);
            }
        }
        else if constexpr (TransferFunction::kIsReading)
        {
            int32_t count = 0;
            transfer.TransferBasicData(count);
            if (!transfer.IsCountReadable(count, SerializeTraits<T>::kMinimumByteSize))
                count = 0;
            array.count = 0;
            array.data.Set(nullptr);
            T* elements = nullptr;
            plenwick::memory::Allocator* allocator = transfer.GetAllocator();
            if (count > 0 && allocator != nullptr && uint64_t(count) * sizeof(T) <= 0xFFFFFFFFu)
                elements = static_cast<T*>(allocator->Allocate(uint32_t(sizeof(T)) * uint32_t(count),
                                                               RecordArrayAlignment<T>()));
            if (elements == nullptr)
            {
                T dropped{};
                for (int32_t i = 0; i < count; ++i)
                    SerializeTraits<T>::Transfer(dropped, transfer);
                return;
            }
            for (int32_t i = 0; i < count; ++i)
                SetStoredDefaults(*new (elements + i) T());
            array.data.Set(elements);
            array.count = uint32_t(count);
            if constexpr (SerializeTraits<T>::kIsBasicType)
                transfer.ReadDirect(elements, size_t(count) * sizeof(T));
            else
                for (int32_t i = 0; i < count; ++i)
                    SerializeTraits<T>::Transfer(elements[i], transfer);
        }
    }
};

template <class Layout, class TransferFunction, class T>
void TransferRecordArrayAs(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data, const char* name)
{
    RecordArrayRef<T, Layout> array{count, data};
    transfer.Transfer(array, name);
}

template <class TransferFunction, class T>
void TransferRecordArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data, const char* name)
{
    TransferRecordArrayAs<T>(transfer, count, data, name);
}

/// A plain array of fixed capacity stored as a "staticvector": the capacity as count, then the
/// elements. A stored count above the capacity refuses the object; a smaller one reads that many
/// elements and leaves the others.
template <class T, uint32_t Capacity>
struct FixedArrayRef {
    T (&data)[Capacity];
};

template <class T, uint32_t Capacity>
struct SerializeTraits<FixedArrayRef<T, Capacity>>
{
    static const char* GetTypeString() { return "staticvector"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(FixedArrayRef<T, Capacity>& array, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsTypeTreeTransfer)
        {
            std::vector<T> layout;
            transfer.TransferSTLStyleArray(layout);
        }
        else if constexpr (TransferFunction::kIsWriting)
        {
            int32_t count = int32_t(Capacity);
            transfer.TransferBasicData(count);
            for (T& element : array.data)
                transfer.TransferBasicData(element);
        }
        else if constexpr (TransferFunction::kIsReading)
        {
            int32_t count = 0;
            transfer.TransferBasicData(count);
            if (!transfer.IsCountReadable(count, sizeof(T)))
                return;
            if (uint32_t(count) > Capacity)
            {
                transfer.RefuseData(FormatString("A stored fixed-size array holds %d values where %u fit.", int(count),
                                                 unsigned(Capacity))
                                        .c_str());
                return;
            }
            for (int32_t i = 0; i < count; ++i)
                transfer.TransferBasicData(array.data[i]);
        }
    }
};

template <class TransferFunction, class T, uint32_t Capacity>
void TransferFixedArray(TransferFunction& transfer, T (&data)[Capacity], const char* name)
{
    FixedArrayRef<T, Capacity> array{data};
    transfer.Transfer(array, name);
}

/// An offset pointer whose missing record is made with SetStoredDefaults.
template <class T>
struct DefaultedRecordPointerTraits
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(OffsetPtr<T>& pointer, TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsTypeTreeTransfer)
        {
            plenwick::memory::Allocator* allocator = transfer.GetAllocator();
            if (pointer.IsNull() && allocator != nullptr)
                if (void* memory = allocator->Allocate(uint32_t(sizeof(T)), uint32_t(alignof(T))))
                {
                    T* record = new (memory) T();
                    SetStoredDefaults(*record);
                    pointer.Set(record);
                }
        }
        transfer.TransferOffsetPtr(pointer);
    }
};

template <>
struct SerializeTraits<OffsetPtr<ConditionConstant>> : DefaultedRecordPointerTraits<ConditionConstant> {};
template <>
struct SerializeTraits<OffsetPtr<TransitionConstant>> : DefaultedRecordPointerTraits<TransitionConstant> {};
template <>
struct SerializeTraits<OffsetPtr<StateConstant>> : DefaultedRecordPointerTraits<StateConstant> {};
template <>
struct SerializeTraits<OffsetPtr<Human>> : DefaultedRecordPointerTraits<Human> {};
template <>
struct SerializeTraits<OffsetPtr<Hand>> : DefaultedRecordPointerTraits<Hand> {};

/// Declares the traits of a record whose fields TransferRecordFields visits.
#define ORVEL_RECORD_SERIALIZE_TRAITS(Record, typeName, minimumByteSize)     \
    template <>                                                              \
    struct SerializeTraits<Record>                                           \
    {                                                                        \
        static const char* GetTypeString() { return typeName; }             \
        static constexpr bool kIsBasicType = false;                          \
        static constexpr bool kMightContainPPtr = false;                     \
        static constexpr size_t kMinimumByteSize = minimumByteSize;          \
        template <class TransferFunction>                                    \
        static void Transfer(Record& record, TransferFunction& transfer)     \
        {                                                                    \
            TransferRecordFields(record, transfer);                          \
        }                                                                    \
    };

// Skeletons, poses and the humanoid records.

template <class TransferFunction>
void TransferRecordFields(Node& node, TransferFunction& transfer)
{
    transfer.Transfer(node.m_ParentId, "m_ParentId");
    transfer.Transfer(node.m_AxesId, "m_AxesId");
}
ORVEL_RECORD_SERIALIZE_TRAITS(Node, "Node", 8)

template <class TransferFunction>
void TransferRecordFields(Limit& limit, TransferFunction& transfer)
{
    transfer.Transfer(limit.m_Min, "m_Min");
    transfer.Transfer(limit.m_Max, "m_Max");
}
ORVEL_RECORD_SERIALIZE_TRAITS(Limit, "Limit", 32)

template <class TransferFunction>
void TransferRecordFields(Axes& axes, TransferFunction& transfer)
{
    transfer.Transfer(axes.m_PreQ, "m_PreQ");
    transfer.Transfer(axes.m_PostQ, "m_PostQ");
    transfer.Transfer(axes.m_Sgn, "m_Sgn");
    transfer.Transfer(axes.m_Limit, "m_Limit");
    transfer.Transfer(axes.m_Length, "m_Length");
    transfer.Transfer(axes.m_Type, "m_Type");
}
ORVEL_RECORD_SERIALIZE_TRAITS(Axes, "Axes", 88)

template <class TransferFunction>
void TransferRecordFields(Skeleton& skeleton, TransferFunction& transfer)
{
    TransferRecordArray(transfer, skeleton.m_NodeCount, skeleton.m_Node, "m_Node");
    uint32_t idCount = skeleton.m_NodeCount;
    TransferRecordArray(transfer, idCount, skeleton.m_ID, "m_ID");
    if constexpr (TransferFunction::kIsReading)
    {
        if (idCount != skeleton.m_NodeCount)
        {
            transfer.RefuseData(FormatString("A skeleton has %u nodes but %u node identifiers.",
                                             unsigned(skeleton.m_NodeCount), unsigned(idCount))
                                    .c_str());
            skeleton.m_NodeCount = 0;
        }
    }
    TransferRecordArray(transfer, skeleton.m_AxesCount, skeleton.m_AxesArray, "m_AxesArray");
}
ORVEL_RECORD_SERIALIZE_TRAITS(Skeleton, "Skeleton", 12)

template <class TransferFunction>
void TransferRecordFields(SkeletonPose& pose, TransferFunction& transfer)
{
    TransferRecordArray(transfer, pose.m_Count, pose.m_X, "m_X");
}
ORVEL_RECORD_SERIALIZE_TRAITS(SkeletonPose, "SkeletonPose", 4)

template <class TransferFunction>
void TransferRecordFields(Hand& hand, TransferFunction& transfer)
{
    TransferFixedArray(transfer, hand.m_HandBoneIndex, "m_HandBoneIndex");
}
ORVEL_RECORD_SERIALIZE_TRAITS(Hand, "Hand", 4)

template <class TransferFunction>
void TransferRecordFields(HumanHandle& handle, TransferFunction& transfer)
{
    transfer.Transfer(handle.m_X, "m_X");
    transfer.Transfer(handle.m_ParentHumanIndex, "m_ParentHumanIndex");
    transfer.Transfer(handle.m_ID, "m_ID");
}
ORVEL_RECORD_SERIALIZE_TRAITS(HumanHandle, "Handle", 56)

template <class TransferFunction>
void TransferRecordFields(HumanCollider& collider, TransferFunction& transfer)
{
    transfer.Transfer(collider.m_X, "m_X");
    transfer.Transfer(collider.m_Type, "m_Type");
    transfer.Transfer(collider.m_XMotionType, "m_XMotionType");
    transfer.Transfer(collider.m_YMotionType, "m_YMotionType");
    transfer.Transfer(collider.m_ZMotionType, "m_ZMotionType");
    transfer.Transfer(collider.m_MinLimitX, "m_MinLimitX");
    transfer.Transfer(collider.m_MaxLimitX, "m_MaxLimitX");
    transfer.Transfer(collider.m_MaxLimitY, "m_MaxLimitY");
    transfer.Transfer(collider.m_MaxLimitZ, "m_MaxLimitZ");
}
ORVEL_RECORD_SERIALIZE_TRAITS(HumanCollider, "Collider", 80)

template <class TransferFunction>
void TransferRecordFields(Human& human, TransferFunction& transfer)
{
    transfer.Transfer(human.m_RootX, "m_RootX");
    transfer.Transfer(human.m_Skeleton, "m_Skeleton");
    transfer.Transfer(human.m_SkeletonPose, "m_SkeletonPose");
    transfer.Transfer(human.m_LeftHand, "m_LeftHand");
    transfer.Transfer(human.m_RightHand, "m_RightHand");
    TransferRecordArray(transfer, human.m_HandlesCount, human.m_Handles, "m_Handles");
    TransferRecordArray(transfer, human.m_ColliderCount, human.m_ColliderArray, "m_ColliderArray");
    TransferFixedArray(transfer, human.m_HumanBoneIndex, "m_HumanBoneIndex");
    TransferFixedArray(transfer, human.m_HumanBoneMass, "m_HumanBoneMass");
    TransferFixedArray(transfer, human.m_ColliderIndex, "m_ColliderIndex");
    transfer.Transfer(human.m_Scale, "m_Scale");
    transfer.Transfer(human.m_ArmTwist, "m_ArmTwist");
    transfer.Transfer(human.m_ForeArmTwist, "m_ForeArmTwist");
    transfer.Transfer(human.m_UpperLegTwist, "m_UpperLegTwist");
    transfer.Transfer(human.m_LegTwist, "m_LegTwist");
    transfer.Transfer(human.m_ArmStretch, "m_ArmStretch");
    transfer.Transfer(human.m_LegStretch, "m_LegStretch");
    transfer.Transfer(human.m_FeetSpacing, "m_FeetSpacing");
    transfer.Transfer(human.m_HasLeftHand, "m_HasLeftHand");
    transfer.Transfer(human.m_HasRightHand, "m_HasRightHand");
    transfer.Align();
}
ORVEL_RECORD_SERIALIZE_TRAITS(Human, "Human", 48)

template <class TransferFunction>
void TransferRecordFields(HumanPoseMask& mask, TransferFunction& transfer)
{
    transfer.Transfer(mask.word0, "word0");
    transfer.Transfer(mask.word1, "word1");
}
ORVEL_RECORD_SERIALIZE_TRAITS(HumanPoseMask, "HumanPoseMask", 8)

// Value arrays: the bools as bytes (aligned after them), then the ints, floats and float4 parts;
// a blob keeps them as they lie in memory.

/// In a blob each part of a value array or mask is its count, then an offset pointer to its values.
template <class Parts, class TransferFunction>
void TransferValuePartsAsBlob(Parts& values, TransferFunction& transfer)
{
    transfer.Transfer(values.m_BoolCount, "m_BoolCount");
    transfer.TransferOffsetPtrArray(values.m_BoolValues, values.m_BoolCount, "m_BoolValues");
    transfer.Transfer(values.m_IntCount, "m_IntCount");
    transfer.TransferOffsetPtrArray(values.m_IntValues, values.m_IntCount, "m_IntValues");
    transfer.Transfer(values.m_FloatCount, "m_FloatCount");
    transfer.TransferOffsetPtrArray(values.m_FloatValues, values.m_FloatCount, "m_FloatValues");
    transfer.Transfer(values.m_PositionCount, "m_PositionCount");
    transfer.TransferOffsetPtrArray(values.m_PositionValues, values.m_PositionCount, "m_PositionValues");
    transfer.Transfer(values.m_QuaternionCount, "m_QuaternionCount");
    transfer.TransferOffsetPtrArray(values.m_QuaternionValues, values.m_QuaternionCount, "m_QuaternionValues");
    transfer.Transfer(values.m_ScaleCount, "m_ScaleCount");
    transfer.TransferOffsetPtrArray(values.m_ScaleValues, values.m_ScaleCount, "m_ScaleValues");
}

template <class TransferFunction>
void TransferRecordFields(ValueArray& values, TransferFunction& transfer)
{
    if constexpr (IsBlobTransfer<TransferFunction>::value)
    {
        TransferValuePartsAsBlob(values, transfer);
    }
    else
    {
        TransferRecordArrayAs<bool>(transfer, values.m_BoolCount, values.m_BoolValues, "m_BoolValues");
        transfer.Align();
        TransferRecordArray(transfer, values.m_IntCount, values.m_IntValues, "m_IntValues");
        TransferRecordArray(transfer, values.m_FloatCount, values.m_FloatValues, "m_FloatValues");
        TransferRecordArray(transfer, values.m_PositionCount, values.m_PositionValues, "m_PositionValues");
        TransferRecordArray(transfer, values.m_QuaternionCount, values.m_QuaternionValues, "m_QuaternionValues");
        TransferRecordArray(transfer, values.m_ScaleCount, values.m_ScaleValues, "m_ScaleValues");
    }
}
ORVEL_RECORD_SERIALIZE_TRAITS(ValueArray, "ValueArray", 24)

// State machines.

template <class TransferFunction>
void TransferRecordFields(ConditionConstant& condition, TransferFunction& transfer)
{
    transfer.Transfer(condition.m_ConditionMode, "m_ConditionMode");
    transfer.Transfer(condition.m_EventID, "m_EventID");
    transfer.Transfer(condition.m_EventThreshold, "m_EventThreshold");
    transfer.Transfer(condition.m_ExitTime, "m_ExitTime");
}
ORVEL_RECORD_SERIALIZE_TRAITS(ConditionConstant, "ConditionConstant", 16)

template <class TransferFunction>
void TransferRecordFields(TransitionConstant& transition, TransferFunction& transfer)
{
    transfer.Transfer(transition.m_ConditionConstantArray, "m_ConditionConstantArray");
    transfer.Transfer(transition.m_DestinationState, "m_DestinationState");
    transfer.Transfer(transition.m_ID, "m_ID");
    transfer.Transfer(transition.m_UserID, "m_UserID");
    transfer.Transfer(transition.m_TransitionDuration, "m_TransitionDuration");
    transfer.Transfer(transition.m_TransitionOffset, "m_TransitionOffset");
    transfer.Transfer(transition.m_Atomic, "m_Atomic");
    transfer.Transfer(transition.m_CanTransitionToSelf, "m_CanTransitionToSelf");
    transfer.Align();
}
ORVEL_RECORD_SERIALIZE_TRAITS(TransitionConstant, "TransitionConstant", 28)

template <class TransferFunction>
void TransferRecordFields(LeafInfoConstant& leafInfo, TransferFunction& transfer)
{
    transfer.Transfer(leafInfo.m_IDArray, "m_IDArray");
    transfer.Transfer(leafInfo.m_IndexOffset, "m_IndexOffset");
}
ORVEL_RECORD_SERIALIZE_TRAITS(LeafInfoConstant, "LeafInfoConstant", 8)

template <class TransferFunction>
void TransferRecordFields(StateConstant& state, TransferFunction& transfer)
{
    transfer.Transfer(state.m_TransitionConstantArray, "m_TransitionConstantArray");
    TransferRecordArray(transfer, state.m_BlendTreeConstantIndexCount, state.m_BlendTreeConstantIndexArray,
                        "m_BlendTreeConstantIndexArray");
    uint32_t leafInfoCount = state.m_BlendTreeConstantIndexCount;
    TransferRecordArray(transfer, leafInfoCount, state.m_LeafInfoArray, "m_LeafInfoArray");
    if constexpr (TransferFunction::kIsReading)
    {
        if (leafInfoCount != state.m_BlendTreeConstantIndexCount)
        {
            transfer.RefuseData(FormatString("A state has %u blend-tree indices but %u leaf infos.",
                                             unsigned(state.m_BlendTreeConstantIndexCount), unsigned(leafInfoCount))
                                    .c_str());
            state.m_BlendTreeConstantIndexCount = 0;
        }
    }
    transfer.Transfer(state.m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
    transfer.Transfer(state.m_NameID, "m_NameID");
    transfer.Transfer(state.m_PathID, "m_PathID");
    transfer.Transfer(state.m_TagID, "m_TagID");
    transfer.Transfer(state.m_Speed, "m_Speed");
    transfer.Transfer(state.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(state.m_IKOnFeet, "m_IKOnFeet");
    transfer.Transfer(state.m_Loop, "m_Loop");
    transfer.Transfer(state.m_Mirror, "m_Mirror");
    transfer.Align();
}
ORVEL_RECORD_SERIALIZE_TRAITS(StateConstant, "StateConstant", 40)

template <class TransferFunction>
void TransferRecordFields(StateMachineConstant& machine, TransferFunction& transfer)
{
    transfer.Transfer(machine.m_StateConstantArray, "m_StateConstantArray");
    transfer.Transfer(machine.m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray");
    transfer.Transfer(machine.m_DefaultState, "m_DefaultState");
    transfer.Transfer(machine.m_MotionSetCount, "m_MotionSetCount");
}
ORVEL_RECORD_SERIALIZE_TRAITS(StateMachineConstant, "StateMachineConstant", 16)

// Blend trees.

template <class TransferFunction>
void TransferRecordFields(Blend1dDataConstant& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_ChildThresholdArray, "m_ChildThresholdArray");
}
// The stored form names the 1D data after the 2D data; type-tree readers match it by that name.
ORVEL_RECORD_SERIALIZE_TRAITS(Blend1dDataConstant, "Blend2dDataConstant", 4)

template <class TransferFunction>
void TransferRecordFields(MotionNeighborList& list, TransferFunction& transfer)
{
    transfer.Transfer(list.m_NeighborArray, "m_NeighborArray");
}
ORVEL_RECORD_SERIALIZE_TRAITS(MotionNeighborList, "MotionNeighborList", 4)

template <class TransferFunction>
void TransferRecordFields(Blend2dDataConstant& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_ChildPositionArray, "m_ChildPositionArray");
    transfer.Transfer(data.m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
    transfer.Transfer(data.m_ChildPairVectorArray, "m_ChildPairVectorArray");
    transfer.Transfer(data.m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
    transfer.Transfer(data.m_ChildNeighborListArray, "m_ChildNeighborListArray");
}
ORVEL_RECORD_SERIALIZE_TRAITS(Blend2dDataConstant, "Blend2dDataConstant", 20)

template <class TransferFunction>
void TransferRecordFields(BlendTreeNodeConstant& node, TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(node.m_BlendType, "m_BlendType");
    transfer.Transfer(node.m_BlendEventID, "m_BlendEventID");
    transfer.Transfer(node.m_BlendEventYID, "m_BlendEventYID");
    transfer.Transfer(node.m_ChildIndices, "m_ChildIndices");
    transfer.Transfer(node.m_Blend1dData, "m_Blend1dData");
    transfer.Transfer(node.m_Blend2dData, "m_Blend2dData");
    transfer.Transfer(node.m_ClipID, "m_ClipID");
    transfer.Transfer(node.m_ClipIndex, "m_ClipIndex");
    transfer.Transfer(node.m_Duration, "m_Duration");
    transfer.Transfer(node.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(node.m_Mirror, "m_Mirror");
    transfer.Align();
}
ORVEL_RECORD_SERIALIZE_TRAITS(BlendTreeNodeConstant, "BlendTreeNodeConstant", 60)

/// A tree's nodes lie inline in one array; the stored form describes each as an offset pointer to
/// the node (which writes nothing of its own, so the bytes are the same).
struct BlendTreeNodePointerLayout {
    BlendTreeNodeConstant node;

    static const char* GetTypeString() { return "OffsetPtr"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(node, "data");
    }
};

template <class TransferFunction>
void TransferRecordFields(BlendTreeConstant& tree, TransferFunction& transfer)
{
    TransferRecordArrayAs<BlendTreeNodePointerLayout>(transfer, tree.m_NodeArray.count, tree.m_NodeArray.data,
                                                      "m_NodeArray");
}
ORVEL_RECORD_SERIALIZE_TRAITS(BlendTreeConstant, "BlendTreeConstant", 4)

#undef ORVEL_RECORD_SERIALIZE_TRAITS

// The compiled form of an animator controller: its layers, the state machines they play, the
// controller's parameters and their initial values, as one relocatable blob of records linked by
// offset pointers. The state-machine and blend-tree records are the animator core's; here are the
// controller's own records, their stored form ("ControllerConstant"), the builders of constants
// made in code, and the check a constant read from a file passes before anything evaluates it.
#pragma once

#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/RecordTransfer.h"
#include "Runtime/AnimatorCore/StateMachine.h"
#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/AnimatorCore/ValueArrayBlend.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>
#include <new>

/// The state-machine index of a layer that plays none.
const uint32_t kNoStateMachine = 0xFFFFFFFFu;

struct SkeletonMaskElement {
    /// Hash of a transform path.
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;

    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

/// Weights per transform path of the generic parts a layer affects; empty lets everything through.
struct SkeletonMask {
    BlobArray<SkeletonMaskElement> m_Data;

    static const char* GetTypeString() { return "SkeletonMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Data, "m_Data");
    }
};

/// Constructed with the defaults of CreateLayerConstantDefaults; the indices, binding and default
/// weight are the caller's.
struct LayerConstant {
    uint32_t m_StateMachineIndex = kNoStateMachine;
    /// 0: the layer owns its state machine; n > 0: a synced layer playing motion set n of another's.
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    /// kLayerBlendingModeAdditive adds the layer to those below it; any other value overrides.
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "LayerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

struct ControllerConstant {
    /// In evaluation order; layer 0 is the base layer.
    BlobArray<OffsetPtr<LayerConstant>> m_LayerArray;
    /// Shared by layers through m_StateMachineIndex.
    BlobArray<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    /// The parameters: type 1 float, 3 int, 4 bool, 9 trigger.
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LayerArray, "m_LayerArray");
        transfer.Transfer(m_StateMachineArray, "m_StateMachineArray");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
    }
};

/// Builds a constant around records made elsewhere (null entries stay null; so may the values)
/// and numbers the leaves: for every layer with a state machine, each state's leaf info of the
/// layer's motion set starts where the previous one ended, over all layers in order. Null when
/// the allocator fails.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers, uint32_t stateMachineCount,
                                             StateMachineConstant* const* stateMachines, ValueArrayConstant* values,
                                             ValueArray* defaultValues, plenwick::memory::Allocator& allocator);
/// A layer record: body and skeleton masks empty, blending mode 0, IK pass on, not affecting a
/// synced machine's timing; no state machine, motion set 0, binding 0 and default weight 0 until
/// the caller sets them. Null when the allocator fails.
LayerConstant* CreateLayerConstantDefaults(plenwick::memory::Allocator& allocator, uint32_t alignment = alignof(LayerConstant));
/// CreateLayerConstantDefaults with the two indices set.
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex,
                                   plenwick::memory::Allocator& allocator);

/// For a constant read from a file: the state machines pass the animator core's check, and every
/// layer's state-machine and motion-set index, every blend tree's child order (a child after its
/// parent), its threshold and 2D tables (n entries, pair tables of n², neighbours below n), the
/// parameter table's slots and the default values' sizes lie in range. False with what is wrong
/// in `fault`, for the log.
bool ValidateControllerConstant(const ControllerConstant& constant, const char** fault);

/// Reads or writes the constant as the field `name` through the transfer, all its records in
/// `allocator` (a read that finds `constant` null makes it there first). A read whose constant
/// fails ValidateControllerConstant is refused with a log and leaves `constant` null; the
/// allocator then still holds the dropped records.
template <class TransferFunction>
void TransferControllerConstant(TransferFunction& transfer, ControllerConstant*& constant, const char* name,
                                plenwick::memory::Allocator& allocator)
{
    if constexpr (TransferFunction::kIsTypeTreeTransfer)
    {
        ControllerConstant layout;
        transfer.Transfer(layout, name);
    }
    else if constexpr (TransferFunction::kIsReading || TransferFunction::kIsWriting)
    {
        if (constant == nullptr)
            if (void* memory = allocator.Allocate(uint32_t(sizeof(ControllerConstant)), alignof(ControllerConstant)))
                constant = new (memory) ControllerConstant();
        ControllerConstant dropped;
        plenwick::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&allocator);
        transfer.Transfer(constant != nullptr ? *constant : dropped, name);
        transfer.SetAllocator(previous);
        if constexpr (TransferFunction::kIsReading)
        {
            const char* fault = nullptr;
            if (transfer.GetCachedReader().IsOutOfBounds())
                constant = nullptr;
            else if (constant != nullptr && !ValidateControllerConstant(*constant, &fault))
            {
                // Nothing may evaluate a constant whose indices leave their arrays.
                constant = nullptr;
                transfer.RefuseData(FormatString("The controller constant is damaged: %s.", fault).c_str());
            }
        }
    }
}

/// Registers the field names older data uses for the controller's records ("m_HumanLayerArray"
/// for "m_LayerArray" and the others): the data builder takes a described field under them. The
/// data files carry no type trees, so a loaded record is read by the position of its fields,
/// never by their names.
void RegisterControllerConstantAliases();

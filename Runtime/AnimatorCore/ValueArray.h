// Typed value storage of the animator core: a constant describes the values (name id, type, slot),
// a value array holds one set of them in six typed parts, a mask marks a subset of the entries.
#pragma once

#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

/// One value of a value array: its name id, a second id its producer may fill, its type code and
/// its slot in the part of that type.
struct ValueConstant {
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = 10;
    uint32_t m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant {
    BlobArray<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ValueArray, "m_ValueArray");
    }
};

/// Value type codes (`m_Type`); codes outside this list own no slot either.
enum ValueType : uint32_t {
    kFloatValueType = 1,
    kIntValueType = 3,
    kBoolValueType = 4,
    kPositionValueType = 6,
    kQuaternionValueType = 7,
    kScaleValueType = 8,
    /// A bool the state machine sets back to false once a transition that tested it completes.
    kTriggerValueType = 9,
    kUnsetValueType = 10
};

/// The parts of a value array, in their order; kNoValuePart for a type that owns no slot.
enum ValuePart { kNoValuePart = -1, kBoolPart, kIntPart, kFloatPart, kPositionPart, kQuaternionPart, kScalePart, kValuePartCount };

ValuePart GetValuePart(uint32_t type);

/// One set of values in six typed parts; an entry's slot in its part is its constant's m_Index.
/// The Float4 parts are 16-byte aligned.
struct ValueArray {
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<Float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<Float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<Float4> m_ScaleValues;
};

/// One byte (0 or 1) per entry of a value array's parts; the bool part is always empty.
struct ValueMask {
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;
};

// Every create takes an allocator and gives null, keeping nothing, when it fails; every destroy
// takes the allocator of the create and ignores null. Arrays and masks are made from a constant
// and destroyed before it.

/// `count` entries of (id 0, type id 0, type 10, index 0) at `alignment`; null for 0.
ValueConstant* AllocateValueConstants(plenwick::memory::Allocator& allocator, uint32_t count, uint32_t alignment);

/// `count` entries of `type`, entry i at slot i; false (and the constant empty) when the
/// allocator fails.
bool InitValueArrayConstant(ValueArrayConstant& constant, uint32_t type, uint32_t count,
                            plenwick::memory::Allocator& allocator);
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, plenwick::memory::Allocator& allocator);
/// Entry j of type `types[j]`, its slot the number of earlier entries in the same part.
ValueArrayConstant* CreateValueArrayConstantFromTypes(const uint32_t* types, uint32_t count,
                                                      plenwick::memory::Allocator& allocator);
/// The first `count` entries of `source` (no more than it has), byte for byte.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                            plenwick::memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, plenwick::memory::Allocator& allocator);

/// The position of the first entry whose id is `id`; −1 for none or a null constant.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

/// Parts sized by the constant, filled with the defaults: false, 0, 0, (0, 0, 0, 0), the
/// identity quaternion and the unit scale.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, plenwick::memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, plenwick::memory::Allocator& allocator);

/// Per part, the first min(source count, destination count) elements.
void CopyValueArray(const ValueArray& source, ValueArray& destination);
/// The elements whose mask byte is set. Masks carry no bools, so no bool is copied.
void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask);
/// For each destination entry i, `map[i]` is the position of its source entry or −1: copies the
/// source value into the destination slot unless the map says −1 or the type codes differ.
void CopyValuesByBinding(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                         const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
/// The same copy with the map kept per source entry: `map[i]` is the destination position of
/// source entry i, or −1.
void CopyValuesByReverseBinding(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                const int32_t* map);

/// Int, float, position, quaternion and scale parts sized by the constant, all false.
ValueMask* CreateValueMask(const ValueArrayConstant& constant, plenwick::memory::Allocator& allocator);
void DestroyValueMask(ValueMask* mask, plenwick::memory::Allocator& allocator);

void SetValueMask(ValueMask& mask, bool value);
/// Entry i of each part below the destination's count.
void CopyValueMask(ValueMask& destination, const ValueMask& source);
void OrValueMask(ValueMask& destination, const ValueMask& source);
void AndValueMask(ValueMask& destination, const ValueMask& source);
void InvertValueMask(ValueMask& mask);

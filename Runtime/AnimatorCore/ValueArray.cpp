/*
 * Builds, copies and frees the typed storage that a constant describes, and combines the byte
 * masks that select from it. GetValuePart turns an entry's type code into one of six parts,
 * CountValueParts uses it to size those parts, and the entry's m_Index then addresses a slot, so
 * types and slots must agree for a copy to land in the right place. Constants are made first,
 * arrays and masks from them, and a binding joins two constants through a map of positions. A
 * create that fails halfway frees what it had allocated and gives null.
 */
#include "Runtime/AnimatorCore/ValueArray.h"

#include <cstring>
#include <new>

using plenwick::memory::Allocator;
using plenwick::memory::AllocateRecordArray;
using plenwick::memory::NewRecordArray;

namespace {
const uint32_t kFloat4Alignment = 16;

/// The number of the constant's entries in each part.
void CountValueParts(const ValueArrayConstant& constant, uint32_t (&counts)[kValuePartCount])
{
    // Zeroed here because callers pass an uninitialised array. Bools and triggers add to the same
    // count and entries without a part add to none, so types 1, 9, 4 and 10 give one float and two
    // bools.
    for (uint32_t& count : counts)
        count = 0;
    for (const ValueConstant& entry : constant.m_ValueArray)
    {
        const ValuePart part = GetValuePart(entry.m_Type);
        if (part != kNoValuePart)
            ++counts[part];
    }
}

/// Allocates a part of `count` elements, each `value`; false when the allocator fails.
template <class T>
bool AllocatePart(Allocator& allocator, uint32_t count, uint32_t alignment, const T& value, uint32_t& partCount,
                  OffsetPtr<T>& part)
{
    // The count and pointer are cleared first and set only once every element is built, so an
    // empty or failed part reads as zero elements with a null pointer. A count of zero is a
    // success, which lets the && chain in the creates go on to the next part.
    partCount = 0;
    part.Set(nullptr);
    if (count == 0)
        return true;
    T* elements = AllocateRecordArray<T>(allocator, count, alignment);
    if (elements == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T(value);
    part.Set(elements);
    partCount = count;
    return true;
}

template <class Parts>
void FreeParts(Parts& parts, Allocator& allocator)
{
    allocator.Deallocate(parts.m_BoolValues.Get());
    allocator.Deallocate(parts.m_IntValues.Get());
    allocator.Deallocate(parts.m_FloatValues.Get());
    allocator.Deallocate(parts.m_PositionValues.Get());
    allocator.Deallocate(parts.m_QuaternionValues.Get());
    allocator.Deallocate(parts.m_ScaleValues.Get());
}

template <class T>
void CopyPart(const OffsetPtr<T>& source, uint32_t sourceCount, OffsetPtr<T>& destination, uint32_t destinationCount)
{
    // Elements past the shorter count keep the destination's value: 3 source floats copied into 5
    // replace slots 0 to 2 and leave 3 and 4. An empty part has a null pointer, which memcpy must
    // not be given even for zero bytes, hence the test. The two parts must not overlap.
    const uint32_t count = sourceCount < destinationCount ? sourceCount : destinationCount;
    if (count > 0)
        std::memcpy(destination.Get(), source.Get(), sizeof(T) * count);
}

template <class T>
void CopyPartMasked(const OffsetPtr<T>& source, OffsetPtr<T>& destination, uint32_t count, const OffsetPtr<uint8_t>& mask)
{
    // `count` is the destination's, and neither the source nor the mask is measured against it, so
    // both need at least that many elements. Any nonzero byte counts as set.
    const T* from = source.Get();
    T* to = destination.Get();
    const uint8_t* set = mask.Get();
    for (uint32_t i = 0; i < count; ++i)
        if (set[i])
            to[i] = from[i];
}

/// Copies the value of one entry into another of the same type code.
void CopyBoundValue(const ValueConstant& sourceEntry, const ValueArray& source, const ValueConstant& destinationEntry,
                    ValueArray& destination)
{
    // Whole codes are compared and not just parts: a bool (4) and a trigger (9) share the bool
    // part, yet neither is copied into the other.
    if (sourceEntry.m_Type != destinationEntry.m_Type)
        return;
    // Slots are used unchecked, so each constant must be the one its value array was made from, or
    // have the same slots.
    const uint32_t from = sourceEntry.m_Index;
    const uint32_t to = destinationEntry.m_Index;
    switch (GetValuePart(sourceEntry.m_Type))
    {
    case kBoolPart: destination.m_BoolValues.Get()[to] = source.m_BoolValues.Get()[from]; break;
    case kIntPart: destination.m_IntValues.Get()[to] = source.m_IntValues.Get()[from]; break;
    case kFloatPart: destination.m_FloatValues.Get()[to] = source.m_FloatValues.Get()[from]; break;
    case kPositionPart: destination.m_PositionValues.Get()[to] = source.m_PositionValues.Get()[from]; break;
    case kQuaternionPart: destination.m_QuaternionValues.Get()[to] = source.m_QuaternionValues.Get()[from]; break;
    case kScalePart: destination.m_ScaleValues.Get()[to] = source.m_ScaleValues.Get()[from]; break;
    default: break;
    }
}

/// Applies `operation` to the destination byte and the source byte of every entry of the five
/// mask parts, below the destination's count.
template <class Operation>
void CombineMasks(ValueMask& destination, const ValueMask& source, Operation operation)
{
    // The bool part is left out, since masks carry none. A null source part counts as all zeros,
    // so AndValueMask clears the destination there and OrValueMask leaves it. A source part that
    // isn't null must reach the destination's count, as only that count bounds the loop. Each byte
    // is read before it is written, which lets a mask be its own source.
    const struct {
        uint32_t count;
        uint8_t* to;
        const uint8_t* from;
    } parts[] = {{destination.m_IntCount, destination.m_IntValues.Get(), source.m_IntValues.Get()},
                 {destination.m_FloatCount, destination.m_FloatValues.Get(), source.m_FloatValues.Get()},
                 {destination.m_PositionCount, destination.m_PositionValues.Get(), source.m_PositionValues.Get()},
                 {destination.m_QuaternionCount, destination.m_QuaternionValues.Get(), source.m_QuaternionValues.Get()},
                 {destination.m_ScaleCount, destination.m_ScaleValues.Get(), source.m_ScaleValues.Get()}};
    for (const auto& part : parts)
        for (uint32_t i = 0; i < part.count; ++i)
            part.to[i] = operation(part.to[i], part.from != nullptr ? part.from[i] : uint8_t(0));
}
}

ValuePart GetValuePart(uint32_t type)
{
    switch (type)
    {
    case kFloatValueType: return kFloatPart;
    case kIntValueType: return kIntPart;
    case kBoolValueType:
    case kTriggerValueType: return kBoolPart;
    case kPositionValueType: return kPositionPart;
    case kQuaternionValueType: return kQuaternionPart;
    case kScaleValueType: return kScalePart;
    default: return kNoValuePart;
    }
}

ValueConstant* AllocateValueConstants(Allocator& allocator, uint32_t count, uint32_t alignment)
{
    return NewRecordArray<ValueConstant>(allocator, count, alignment);
}

bool InitValueArrayConstant(ValueArrayConstant& constant, uint32_t type, uint32_t count, Allocator& allocator)
{
    // Entries already held are dropped without being freed, so a constant that owns some must give
    // them up first.
    constant.m_ValueArray.count = 0;
    constant.m_ValueArray.data.Set(nullptr);
    if (count == 0)
        return true;
    ValueConstant* entries = AllocateValueConstants(allocator, count, alignof(ValueConstant));
    if (entries == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        // All entries share one type, so the position can serve as the slot: no other type takes
        // slots in between.
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    constant.m_ValueArray.data.Set(entries);
    constant.m_ValueArray.count = count;
    return true;
}

namespace {
ValueArrayConstant* NewValueArrayConstant(Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(ValueArrayConstant)), alignof(ValueArrayConstant));
    return memory != nullptr ? new (memory) ValueArrayConstant() : nullptr;
}
}

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, Allocator& allocator)
{
    ValueArrayConstant* constant = NewValueArrayConstant(allocator);
    if (constant != nullptr && !InitValueArrayConstant(*constant, type, count, allocator))
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    return constant;
}

ValueArrayConstant* CreateValueArrayConstantFromTypes(const uint32_t* types, uint32_t count, Allocator& allocator)
{
    ValueArrayConstant* constant = NewValueArrayConstant(allocator);
    // Two outcomes share this return: null when the record could not be made, and an empty
    // constant when no types were asked for, in which case `types` is never read.
    if (constant == nullptr || count == 0)
        return constant;
    ValueConstant* entries = AllocateValueConstants(allocator, count, alignof(ValueConstant));
    if (entries == nullptr)
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    // One running count per part. Types 1, 9, 4, 1 get slots 0, 0, 1, 1: the trigger and the bool
    // follow each other in the bool part, the floats in theirs. This keeps every slot below the
    // count that CountValueParts later finds. A type without a part keeps the index 0 it was
    // created with.
    uint32_t slots[kValuePartCount] = {};
    for (uint32_t j = 0; j < count; ++j)
    {
        entries[j].m_Type = types[j];
        const ValuePart part = GetValuePart(types[j]);
        if (part != kNoValuePart)
            entries[j].m_Index = slots[part]++;
    }
    constant->m_ValueArray.data.Set(entries);
    constant->m_ValueArray.count = count;
    return constant;
}

ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count, Allocator& allocator)
{
    ValueArrayConstant* constant = NewValueArrayConstant(allocator);
    if (constant == nullptr || count == 0)
        return constant;
    ValueConstant* entries = AllocateValueConstants(allocator, count, alignof(ValueConstant));
    if (entries == nullptr)
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    // The clone's entries address the same slots as the source's. When slots were numbered in
    // entry order, a shorter clone still has them all below its own part counts: the first two
    // entries of float, int, float hold float slot 0 and int slot 0.
    std::memcpy(entries, source.m_ValueArray.begin(), sizeof(ValueConstant) * count);
    constant->m_ValueArray.data.Set(entries);
    constant->m_ValueArray.count = count;
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, Allocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.Deallocate(constant->m_ValueArray.begin());
    allocator.Deallocate(constant);
}

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    for (uint32_t i = 0; i < constant->m_ValueArray.count; ++i)
        if (constant->m_ValueArray[i].m_ID == id)
            return int32_t(i);
    return -1;
}

ValueArray* CreateValueArray(const ValueArrayConstant& constant, Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(ValueArray)), alignof(ValueArray));
    if (memory == nullptr)
        return nullptr;
    // Constructed before its parts, so that DestroyValueArray can walk it whichever part stopped
    // the chain below. Only the entry types decide the sizes. m_Index isn't looked at, so the
    // constant's slots must already lie below the number of entries in their part.
    ValueArray* values = new (memory) ValueArray();
    uint32_t counts[kValuePartCount];
    CountValueParts(constant, counts);
    const bool allocated =
        AllocatePart(allocator, counts[kBoolPart], 1, uint8_t(0), values->m_BoolCount, values->m_BoolValues) &&
        AllocatePart(allocator, counts[kIntPart], 4, int32_t(0), values->m_IntCount, values->m_IntValues) &&
        AllocatePart(allocator, counts[kFloatPart], 4, 0.0f, values->m_FloatCount, values->m_FloatValues) &&
        AllocatePart(allocator, counts[kPositionPart], kFloat4Alignment, Float4{0.0f, 0.0f, 0.0f, 0.0f},
                     values->m_PositionCount, values->m_PositionValues) &&
        AllocatePart(allocator, counts[kQuaternionPart], kFloat4Alignment, Float4{0.0f, 0.0f, 0.0f, 1.0f},
                     values->m_QuaternionCount, values->m_QuaternionValues) &&
        AllocatePart(allocator, counts[kScalePart], kFloat4Alignment, Float4{1.0f, 1.0f, 1.0f, 1.0f},
                     values->m_ScaleCount, values->m_ScaleValues);
    if (!allocated)
    {
        DestroyValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

void DestroyValueArray(ValueArray* values, Allocator& allocator)
{
    if (values == nullptr)
        return;
    FreeParts(*values, allocator);
    allocator.Deallocate(values);
}

void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    // Elements are matched by slot alone, without types or ids, so both arrays should come from
    // constants with the same layout, or one that extends the other.
    CopyPart(source.m_BoolValues, source.m_BoolCount, destination.m_BoolValues, destination.m_BoolCount);
    CopyPart(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount);
    CopyPart(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues, destination.m_FloatCount);
    CopyPart(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues, destination.m_PositionCount);
    CopyPart(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues,
             destination.m_QuaternionCount);
    CopyPart(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues, destination.m_ScaleCount);
}

void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask)
{
    // A mask has no bool part, so the destination's bools stay as they are.
    CopyPartMasked(source.m_IntValues, destination.m_IntValues, destination.m_IntCount, mask.m_IntValues);
    CopyPartMasked(source.m_FloatValues, destination.m_FloatValues, destination.m_FloatCount, mask.m_FloatValues);
    CopyPartMasked(source.m_PositionValues, destination.m_PositionValues, destination.m_PositionCount,
                   mask.m_PositionValues);
    CopyPartMasked(source.m_QuaternionValues, destination.m_QuaternionValues, destination.m_QuaternionCount,
                   mask.m_QuaternionValues);
    CopyPartMasked(source.m_ScaleValues, destination.m_ScaleValues, destination.m_ScaleCount, mask.m_ScaleValues);
}

void CopyValuesByBinding(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                         const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    // The map needs an element for each destination entry, and −1 is the only value tested: any
    // other must be a valid source position. One source entry may feed several destinations.
    for (uint32_t i = 0; i < destinationConstant.m_ValueArray.count; ++i)
        if (map[i] != -1)
            CopyBoundValue(sourceConstant.m_ValueArray[uint32_t(map[i])], source, destinationConstant.m_ValueArray[i],
                           destination);
}

void CopyValuesByReverseBinding(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                const int32_t* map)
{
    // If two source entries name the same destination, the later one in source order stays.
    for (uint32_t i = 0; i < sourceConstant.m_ValueArray.count; ++i)
        if (map[i] != -1)
            CopyBoundValue(sourceConstant.m_ValueArray[i], source, destinationConstant.m_ValueArray[uint32_t(map[i])],
                           destination);
}

ValueMask* CreateValueMask(const ValueArrayConstant& constant, Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(ValueMask)), alignof(ValueMask));
    if (memory == nullptr)
        return nullptr;
    ValueMask* mask = new (memory) ValueMask();
    uint32_t counts[kValuePartCount];
    CountValueParts(constant, counts);
    const uint8_t clear = 0;
    // Bools are counted with the rest but get no part here, so m_BoolCount stays 0.
    const bool allocated =
        AllocatePart(allocator, counts[kIntPart], 1, clear, mask->m_IntCount, mask->m_IntValues) &&
        AllocatePart(allocator, counts[kFloatPart], 1, clear, mask->m_FloatCount, mask->m_FloatValues) &&
        AllocatePart(allocator, counts[kPositionPart], 1, clear, mask->m_PositionCount, mask->m_PositionValues) &&
        AllocatePart(allocator, counts[kQuaternionPart], 1, clear, mask->m_QuaternionCount, mask->m_QuaternionValues) &&
        AllocatePart(allocator, counts[kScalePart], 1, clear, mask->m_ScaleCount, mask->m_ScaleValues);
    if (!allocated)
    {
        DestroyValueMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

void DestroyValueMask(ValueMask* mask, Allocator& allocator)
{
    if (mask == nullptr)
        return;
    FreeParts(*mask, allocator);
    allocator.Deallocate(mask);
}

void SetValueMask(ValueMask& mask, bool value)
{
    CombineMasks(mask, mask, [value](uint8_t, uint8_t) { return uint8_t(value ? 1 : 0); });
}

void CopyValueMask(ValueMask& destination, const ValueMask& source)
{
    CombineMasks(destination, source, [](uint8_t, uint8_t from) { return from; });
}

void OrValueMask(ValueMask& destination, const ValueMask& source)
{
    // A set destination byte becomes exactly 1 and a clear one takes the source byte, so the
    // result stays 0 or 1 as long as the source holds only those.
    CombineMasks(destination, source, [](uint8_t to, uint8_t from) { return to ? uint8_t(1) : from; });
}

void AndValueMask(ValueMask& destination, const ValueMask& source)
{
    CombineMasks(destination, source, [](uint8_t to, uint8_t from) { return to ? from : uint8_t(0); });
}

void InvertValueMask(ValueMask& mask)
{
    // Flips the lowest bit, which inverts only bytes that are 0 or 1: a 2 would become 3 and still
    // count as set.
    CombineMasks(mask, mask, [](uint8_t to, uint8_t) { return uint8_t(to ^ 1u); });
}

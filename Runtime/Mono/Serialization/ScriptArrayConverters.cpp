// Array and list converters of the read, write and remap kinds (GetScriptArrayWrapper and
// GetScriptArrayElementConverter of ScriptFieldCommand.h): the wrapper of a kind moves the field's
// (array, count) pair through ScriptArrayAccessor; an element converter writes or reads the count,
// then the elements in the layout of their kind. Elements move through a temporary list of their
// native form sized exactly to the count; fixed-size values go as one block. A managed array is
// reused when its length (a list's count) equals the count read.
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccessor.h"
#include "Runtime/Mono/Serialization/ScriptFieldConverters.h"
#include "Runtime/Mono/Serialization/ScriptFieldConvertersLayouts.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"

namespace {

// Only a context prepared by ArrayWrapper carries a pair, so element converters can't be run on a
// plain field context.
ScriptArrayPair& PairOf(ScriptFieldContext& context)
{
    return *context.arrayPair;
}

/// Elements the stream gets for a pair: its count, 0 for a missing array.
uint32_t CountToWrite(const ScriptArrayPair& pair)
{
    // The sign is tested before the cast: a count of -1 would otherwise turn into 4294967295.
    return pair.array != nullptr && pair.count > 0 ? uint32_t(pair.count) : 0;
}

/// The pair holds an array of exactly `count` elements: the existing one when its count matches.
void PrepareArrayForRead(ScriptArrayPair& pair, uint32_t count, ScriptingClassPtr elementClass)
{
    // Reuse keeps the array object that scripts may already refer to. For a list the match is on
    // its count, not on the length of its backing array: with 3 items in an array of 4, reading 3
    // elements keeps that array, while reading 5 makes a new one of exactly 5. The test for a
    // negative count keeps -1 from being compared as a huge unsigned number.
    if (pair.array != nullptr && pair.count >= 0 && uint32_t(pair.count) == count)
        return;
    pair.array = mono_array_new(mono_domain_get(), elementClass, count);
    // A failed allocation puts the pair back to (null, -1), which the converters test before they
    // touch elements.
    pair.count = pair.array != nullptr ? int32_t(count) : -1;
}

// The runtime wants the class of the array here, not that of its elements, so it is taken from the
// array object; the array must not be null.
size_t ElementSizeOf(ScriptingArrayPtr array)
{
    return size_t(mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array))));
}

// Makes no bounds test, and the element size must be the array's own, or the address falls between
// elements.
void* ElementAddress(ScriptingArrayPtr array, size_t elementSize, uint32_t index)
{
    return mono_array_addr_with_size(array, int(elementSize), uintptr_t(index));
}

// Only for arrays of references. The index is not tested, so callers stay below the pair's count.
ScriptingObjectPtr GetElementObject(ScriptingArrayPtr array, uint32_t index)
{
    return mono_array_get(array, MonoObject*, uintptr_t(index));
}

// Stores through the collector's write barrier; a plain pointer store could hide the new reference
// from a generational collector.
void SetElementObject(ScriptingArrayPtr array, uint32_t index, ScriptingObjectPtr value)
{
    mono_array_setref(array, uintptr_t(index), value);
}

// Handed on to InstanceIDToScriptingObject, so that turning IDs into wrappers takes account of a
// transfer made on the loading thread.
bool HasLoadFlag(const TransferBase& transfer)
{
    return (transfer.GetFlags() & kTransferOnLoadingThread) != 0;
}

// Values: one block of the elements as they lie in the array (matrices row by row).

template <ScriptFieldRole Role>
void ReadValueArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Reading order must mirror WriteValueArray: the count, the block, then the alignment for
    // one-byte roles.
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    ScriptArrayPair& pair = PairOf(context);
    const size_t size = GetScriptFieldRoleMinimumByteSize(Role);
    const uint32_t count = ReadScriptArrayCount(transfer, size);
    PrepareArrayForRead(pair, count, command.elementClass);
    // Without a fitting array the block is still passed over, so that the next field starts at the
    // right place: a count of 5 with elements of 4 bytes skips 20. The null test comes first
    // because the element size is read from the array.
    if (pair.array == nullptr || ElementSizeOf(pair.array) != size)
        transfer.GetCachedReader().Skip(size_t(count) * size);
    else if constexpr (Role == kScriptFieldRoleMatrix4x4)
    {
        for (uint32_t i = 0; i < count; ++i)
            ReadMatrixRowOrder(transfer, static_cast<float*>(ElementAddress(pair.array, size, i)));
    }
    else if (count > 0)
    {
        // The address of element 0 is taken only when there is one; the elements lie next to each
        // other, so a single read fills them all.
        uint8_t* elements = static_cast<uint8_t*>(ElementAddress(pair.array, size, 0));
        transfer.GetCachedReader().ReadDirect(elements, size_t(count) * size);
        // The block is copied as raw bytes, so a stream byte of 7 would land in the array
        // unchanged; this loop makes it 1.
        if constexpr (Role == kScriptFieldRoleBool)
            for (uint32_t i = 0; i < count; ++i)
                elements[i] = elements[i] != 0; // a managed bool is 0 or 1
    }
    // One-byte elements can end at any position, so the stream is aligned afterwards, for an empty
    // or skipped block as well. The writer does the same under the same condition.
    if constexpr (Role == kScriptFieldRoleByte || Role == kScriptFieldRoleBool)
        transfer.Align();
}

template <ScriptFieldRole Role>
void WriteValueArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = context.GetTransfer<BinaryWriteTransfer>();
    const ScriptArrayPair& pair = PairOf(context);
    const size_t size = GetScriptFieldRoleMinimumByteSize(Role);
    uint32_t count = CountToWrite(pair);
    // An array whose elements differ in size from the role's is written as empty. Setting the
    // count to 0 before it goes out keeps the stream consistent, since a reader then expects no
    // block. The size is asked for only when the count is above 0, which also rules out a null
    // array.
    if (count > 0 && ElementSizeOf(pair.array) != size)
        count = 0;
    transfer.GetCachedWriter().Write(count);
    if constexpr (Role == kScriptFieldRoleMatrix4x4)
    {
        for (uint32_t i = 0; i < count; ++i)
            WriteMatrixRowOrder(transfer, static_cast<const float*>(ElementAddress(pair.array, size, i)));
    }
    else if (count > 0)
        transfer.GetCachedWriter().WriteDirect(ElementAddress(pair.array, size, 0), size_t(count) * size);
    if constexpr (Role == kScriptFieldRoleByte || Role == kScriptFieldRoleBool)
        transfer.Align();
}

// Strings.

void ReadStringArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // All texts are read into native memory before any managed object is made, so the stream is
    // past the whole field even when the array can't be allocated.
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    ScriptArrayPair& pair = PairOf(context);
    const uint32_t count = ReadScriptArrayCount(transfer, GetScriptFieldRoleMinimumByteSize(kScriptFieldRoleString));
    dynamic_array<EngineString> texts(kMemTempAlloc);
    texts.reserve(count);
    texts.resize(count);
    for (EngineString& text : texts)
        ReadScriptString(transfer, text);
    PrepareArrayForRead(pair, count, command.elementClass);
    if (pair.array == nullptr)
        return;
    // Each slot gets a new string, also in a reused array.
    for (uint32_t i = 0; i < count; ++i)
        SetElementObject(pair.array, i, reinterpret_cast<ScriptingObjectPtr>(CreateScriptingStringFromUtf8(texts[i].c_str())));
}

void WriteStringArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // The count goes out first and exactly that many strings follow; a null or empty array gives
    // just a count of 0.
    BinaryWriteTransfer& transfer = context.GetTransfer<BinaryWriteTransfer>();
    const ScriptArrayPair& pair = PairOf(context);
    const uint32_t count = CountToWrite(pair);
    transfer.GetCachedWriter().Write(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const EngineString text =
            ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(GetElementObject(pair.array, i)));
        WriteScriptString(transfer, text.data(), text.size());
    }
}

// Object references.

void ReadReferenceArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    ScriptArrayPair& pair = PairOf(context);
    const uint32_t count =
        ReadScriptArrayCount(transfer, GetScriptFieldRoleMinimumByteSize(kScriptFieldRoleObjectReference));
    // The IDs are collected first and turned into wrappers in a second pass, so resolving an
    // object does not happen in the middle of reading this field.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    instanceIDs.reserve(count);
    instanceIDs.resize(count);
    for (int32_t& instanceID : instanceIDs)
        transfer.TransferPPtrInstanceID(instanceID);
    PrepareArrayForRead(pair, count, command.elementClass);
    if (pair.array == nullptr)
        return;
    const bool loadFlag = HasLoadFlag(transfer);
    // The element class goes along with each ID, so the conversion knows which managed type the
    // slot was declared with.
    for (uint32_t i = 0; i < count; ++i)
        SetElementObject(pair.array, i, InstanceIDToScriptingObject(instanceIDs[i], loadFlag, command.elementClass));
}

void WriteReferenceArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = context.GetTransfer<BinaryWriteTransfer>();
    const ScriptArrayPair& pair = PairOf(context);
    const uint32_t count = CountToWrite(pair);
    transfer.GetCachedWriter().Write(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // A null element gives the ID 0, so it still takes its place in the stream and later
        // elements keep their index.
        int32_t instanceID = GetInstanceIDFromScriptingWrapper(GetElementObject(pair.array, i));
        transfer.TransferPPtrInstanceID(instanceID);
    }
}

// Works in three passes: gather the elements' IDs, let the transfer replace them, then store the
// wrappers of the resulting IDs in the same array. The length never changes, so the pair itself
// needs no update here.
void RemapReferenceArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = context.GetTransfer<PPtrRemapTransfer>();
    const ScriptArrayPair& pair = PairOf(context);
    const uint32_t count = CountToWrite(pair);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    instanceIDs.reserve(count);
    instanceIDs.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        instanceIDs[i] = GetInstanceIDFromScriptingWrapper(GetElementObject(pair.array, i));
    // The field's flags must cover every ID passed to the transfer and be taken off again before
    // returning, or they would also apply to later fields.
    transfer.PushMetaFlag(command.metaFlags);
    for (int32_t& instanceID : instanceIDs)
        transfer.TransferPPtrInstanceID(instanceID);
    transfer.PopMetaFlag();
    const bool loadFlag = HasLoadFlag(transfer);
    for (uint32_t i = 0; i < count; ++i)
        SetElementObject(pair.array, i, InstanceIDToScriptingObject(instanceIDs[i], loadFlag, command.elementClass));
}

// Native-backed classes: each element's record, a null element reading as the default record.

template <class Record>
struct RecordLayout;
// Ties a record type to its stream functions and to the smallest size used to read a count. The
// general template has no body, so using the record converters with a type that lacks a
// specialization fails to compile.
template <>
struct RecordLayout<AnimationCurve> {
    static constexpr size_t kMinimumByteSize = kAnimationCurveMinimumByteSize;
    static void Read(BinaryReadTransfer& transfer, AnimationCurve& record) { ReadAnimationCurve(transfer, record); }
    static void Write(BinaryWriteTransfer& transfer, const AnimationCurve& record) { WriteAnimationCurve(transfer, record); }
};
template <>
struct RecordLayout<Gradient> {
    static constexpr size_t kMinimumByteSize = kGradientMinimumByteSize;
    static void Read(BinaryReadTransfer& transfer, Gradient& record) { ReadGradient(transfer, record); }
    static void Write(BinaryWriteTransfer& transfer, const Gradient& record) { WriteGradient(transfer, record); }
};
template <>
struct RecordLayout<RectOffset> {
    static constexpr size_t kMinimumByteSize = kRectOffsetMinimumByteSize;
    static void Read(BinaryReadTransfer& transfer, RectOffset& record) { ReadRectOffset(transfer, record); }
    static void Write(BinaryWriteTransfer& transfer, const RectOffset& record) { WriteRectOffset(transfer, record); }
};
template <>
struct RecordLayout<GUIStyle> {
    static constexpr size_t kMinimumByteSize = kGUIStyleMinimumByteSize;
    static void Read(BinaryReadTransfer& transfer, GUIStyle& record) { ReadGUIStyle(transfer, record); }
    static void Write(BinaryWriteTransfer& transfer, const GUIStyle& record) { WriteGUIStyle(transfer, record); }
};

/// Each record into its element's native object; a null element gets a new instance, stored.
template <class Record>
void CopyRecordsIntoElements(const dynamic_array<Record>& records, ScriptingArrayPtr array, ScriptingClassPtr elementClass)
{
    // The array must have at least as many elements as there are records; both callers see to it,
    // one by preparing the array for the count, the other by taking the records from that same
    // array.
    for (uint32_t i = 0; i < uint32_t(records.size()); ++i)
    {
        ScriptingObjectPtr element = GetElementObject(array, i);
        if (element == nullptr)
        {
            element = NewNativeBackedInstance(elementClass);
            SetElementObject(array, i, element);
        }
        // The record is assigned into the element's existing native object, so a script that holds
        // a reference to the element sees the new values and keeps its object.
        if (Record* record = GetOrCreateNativeRecord<Record>(element))
            *record = records[i];
    }
}

template <class Record>
void CopyRecordsOutOfElements(const ScriptArrayPair& pair, dynamic_array<Record>& records)
{
    const uint32_t count = CountToWrite(pair);
    records.reserve(count);
    records.resize(count);
    // An element without a native record leaves its entry as resize made it, so the list keeps one
    // entry per element and the indexes still match when the records are copied back.
    for (uint32_t i = 0; i < count; ++i)
        if (const Record* record = static_cast<const Record*>(GetNativeRecordOfScriptingObject(GetElementObject(pair.array, i))))
            records[i] = *record;
}

template <class Record>
void ReadRecordArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Records are read completely before the managed array is prepared, as with strings; a failed
    // allocation loses the values but not the stream position.
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    ScriptArrayPair& pair = PairOf(context);
    const uint32_t count = ReadScriptArrayCount(transfer, RecordLayout<Record>::kMinimumByteSize);
    dynamic_array<Record> records(kMemTempAlloc);
    records.reserve(count);
    records.resize(count);
    for (Record& record : records)
        RecordLayout<Record>::Read(transfer, record);
    PrepareArrayForRead(pair, count, command.elementClass);
    if (pair.array != nullptr)
        CopyRecordsIntoElements(records, pair.array, command.elementClass);
}

template <class Record>
void WriteRecordArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = context.GetTransfer<BinaryWriteTransfer>();
    dynamic_array<Record> records(kMemTempAlloc);
    // Works on copies, so the count written is the size of the list and the loop below can't
    // disagree with it.
    CopyRecordsOutOfElements(PairOf(context), records);
    transfer.GetCachedWriter().Write(uint32_t(records.size()));
    for (const Record& record : records)
        RecordLayout<Record>::Write(transfer, record);
}

// The references inside a style can't be remapped in the managed object, so each style is copied
// out, remapped and copied back. A null element comes back as a stored instance holding the
// default record.
void RemapGUIStyleArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = context.GetTransfer<PPtrRemapTransfer>();
    const ScriptArrayPair& pair = PairOf(context);
    dynamic_array<GUIStyle> styles(kMemTempAlloc);
    CopyRecordsOutOfElements(pair, styles);
    transfer.PushMetaFlag(command.metaFlags);
    for (GUIStyle& style : styles)
        RemapGUIStyleReferences(transfer, style);
    transfer.PopMetaFlag();
    if (pair.array != nullptr)
        CopyRecordsIntoElements(styles, pair.array, command.elementClass);
}

// Serializable classes and structs: the element class's commands follow the array command.

/// Runs the nested commands on element `index`: a struct element in place, a class element as
/// its object (a null element gets a new instance, stored into the array).
void RunNestedCommandsOnElement(const ScriptFieldCommandCursor& nestedCommands, const ScriptFieldCommand& command,
                                ScriptFieldContext& context, ScriptingArrayPtr array, size_t elementSize, uint32_t index)
{
    ScriptFieldContext element;
    element.transfer = context.transfer;
    // A struct element has no object of its own: its fields lie directly in the array, so the
    // commands get the element's address, are told it is not boxed, and need the class passed
    // separately.
    if (mono_class_is_valuetype(command.elementClass))
    {
        element.boxed = false;
        element.data = ElementAddress(array, elementSize, index);
        element.klass = command.elementClass;
    }
    else
    {
        ScriptingObjectPtr object = GetElementObject(array, index);
        // This applies to each transfer kind, so writing an array of class elements also fills its
        // null slots with constructed objects. The nested commands need an object to work on, and
        // the stream needs a full set of fields for each element counted.
        if (object == nullptr)
        {
            object = NewScriptingObject(command.elementClass);
            RunDefaultConstructor(object);
            SetElementObject(array, index, object);
        }
        element.data = object;
    }
    // Running the commands moves the cursor on, so each element starts from a fresh copy. With one
    // shared cursor only the first element would be transferred.
    ScriptFieldCommandCursor cursor = nestedCommands;
    ExecuteScriptFieldCommands(cursor, context.transfer, element);
}

template <ScriptFieldTransferKind Kind>
void TransferNestedClassArray(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Must come before any return: the nested commands lie in the same sequence as the outer ones.
    // With a nestedCount of 3, the three commands after this one belong to the element class, and
    // leaving them on the cursor would run them against the outer object.
    const ScriptFieldCommandCursor nestedCommands = TakeScriptFieldCommands(*context.cursor, command.nestedCount);
    ScriptArrayPair& pair = PairOf(context);
    uint32_t count = CountToWrite(pair);
    if constexpr (Kind == kScriptFieldRead)
    {
        BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
        // The least number of bytes one element can take, summed up from its commands, goes with
        // the count read, as the fixed sizes do for the other element kinds.
        const size_t elementBytes = GetScriptFieldCommandsMinimumReadSize(nestedCommands.begin, nestedCommands.remaining);
        count = ReadScriptArrayCount(transfer, elementBytes);
        PrepareArrayForRead(pair, count, command.elementClass);
        if (pair.array == nullptr)
            return;
    }
    else if constexpr (Kind == kScriptFieldWrite)
        context.GetTransfer<BinaryWriteTransfer>().GetCachedWriter().Write(count);
    // Also keeps a null array from reaching ElementSizeOf, since its count is 0. The nested
    // commands have already been taken, so the outer sequence goes on correctly.
    if (count == 0)
        return;
    const size_t elementSize = ElementSizeOf(pair.array);
    // Only the remap transfer is given the flags, and the same condition guards the push and the
    // pop, so the two stay balanced.
    const bool pushFlags = Kind == kScriptFieldRemap && command.metaFlags != 0;
    if (pushFlags)
        context.GetTransfer<PPtrRemapTransfer>().PushMetaFlag(command.metaFlags);
    for (uint32_t i = 0; i < count; ++i)
        RunNestedCommandsOnElement(nestedCommands, command, context, pair.array, elementSize, i);
    if (pushFlags)
        context.GetTransfer<PPtrRemapTransfer>().PopMetaFlag();
}

// Wrappers.

template <ScriptFieldTransferKind Kind>
void ArrayWrapper(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Roles without a converter for this kind end here, before the accessor could make a list
    // object. A remap of an int array, for example, does nothing.
    if (command.elementConverter == nullptr)
        return;
    ScriptArrayAccessor accessor(command, context);
    // With no container the pair is (null, -1), yet the converter still runs: a read has to
    // consume the field's bytes and a write has to put out a count of 0.
    ScriptArrayPair pair = accessor.Get();
    // A remap works on an empty array in place of a null one, so when the transfer writes back, a
    // null array field becomes an array of length 0.
    if (Kind == kScriptFieldRemap && pair.array == nullptr && accessor.GetElementClass() != nullptr)
    {
        pair.array = mono_array_new(mono_domain_get(), accessor.GetElementClass(), 0);
        pair.count = pair.array != nullptr ? 0 : -1;
    }
    // The pair lives on this stack frame, so its address goes into a copy of the context and the
    // caller's context never points to it. The copy still refers to the same cursor, which lets a
    // nested converter move the outer sequence on.
    ScriptFieldContext elementContext = context;
    elementContext.arrayPair = &pair;
    command.elementConverter(command, elementContext);
    // After a read this means that no array could be made; the field then keeps its former value.
    if (pair.array == nullptr)
        return;
    // A write never calls Put, so a list object made by the accessor for a null field is not
    // stored in the owner.
    if constexpr (Kind == kScriptFieldRead)
        accessor.Put(pair);
    else if constexpr (Kind == kScriptFieldRemap)
    {
        // A remap that only collects references must leave the field itself as it was; the pair is
        // stored only when the transfer writes back.
        if (context.GetTransfer<PPtrRemapTransfer>().IsWritingBack())
            accessor.Put(pair);
    }
}

// The role is a template argument, so the element size, the matrix order and the alignment are
// settled at compile time, and a new value role needs its own case here.
ScriptFieldConverter GetReadElementConverter(ScriptFieldRole role)
{
    switch (role)
    {
        case kScriptFieldRoleByte: return ReadValueArray<kScriptFieldRoleByte>;
        case kScriptFieldRoleBool: return ReadValueArray<kScriptFieldRoleBool>;
        case kScriptFieldRoleInt: return ReadValueArray<kScriptFieldRoleInt>;
        case kScriptFieldRoleFloat: return ReadValueArray<kScriptFieldRoleFloat>;
        case kScriptFieldRoleDouble: return ReadValueArray<kScriptFieldRoleDouble>;
        case kScriptFieldRoleString: return ReadStringArray;
        case kScriptFieldRoleVector2: return ReadValueArray<kScriptFieldRoleVector2>;
        case kScriptFieldRoleVector3: return ReadValueArray<kScriptFieldRoleVector3>;
        case kScriptFieldRoleVector4: return ReadValueArray<kScriptFieldRoleVector4>;
        case kScriptFieldRoleRect: return ReadValueArray<kScriptFieldRoleRect>;
        case kScriptFieldRoleQuaternion: return ReadValueArray<kScriptFieldRoleQuaternion>;
        case kScriptFieldRoleMatrix4x4: return ReadValueArray<kScriptFieldRoleMatrix4x4>;
        case kScriptFieldRoleBounds: return ReadValueArray<kScriptFieldRoleBounds>;
        case kScriptFieldRoleColor: return ReadValueArray<kScriptFieldRoleColor>;
        case kScriptFieldRoleColor32: return ReadValueArray<kScriptFieldRoleColor32>;
        case kScriptFieldRoleLayerMask: return ReadValueArray<kScriptFieldRoleLayerMask>;
        case kScriptFieldRoleAnimationCurve: return ReadRecordArray<AnimationCurve>;
        case kScriptFieldRoleGradient: return ReadRecordArray<Gradient>;
        case kScriptFieldRoleRectOffset: return ReadRecordArray<RectOffset>;
        case kScriptFieldRoleGUIStyle: return ReadRecordArray<GUIStyle>;
        case kScriptFieldRoleObjectReference: return ReadReferenceArray;
        case kScriptFieldRoleNestedClass: return TransferNestedClassArray<kScriptFieldRead>;
        default: return nullptr;
    }
}

// Covers the same roles as the read switch, with matching layouts. A role added to one needs its
// counterpart in the other, or data would be written that can't be read back.
ScriptFieldConverter GetWriteElementConverter(ScriptFieldRole role)
{
    switch (role)
    {
        case kScriptFieldRoleByte: return WriteValueArray<kScriptFieldRoleByte>;
        case kScriptFieldRoleBool: return WriteValueArray<kScriptFieldRoleBool>;
        case kScriptFieldRoleInt: return WriteValueArray<kScriptFieldRoleInt>;
        case kScriptFieldRoleFloat: return WriteValueArray<kScriptFieldRoleFloat>;
        case kScriptFieldRoleDouble: return WriteValueArray<kScriptFieldRoleDouble>;
        case kScriptFieldRoleString: return WriteStringArray;
        case kScriptFieldRoleVector2: return WriteValueArray<kScriptFieldRoleVector2>;
        case kScriptFieldRoleVector3: return WriteValueArray<kScriptFieldRoleVector3>;
        case kScriptFieldRoleVector4: return WriteValueArray<kScriptFieldRoleVector4>;
        case kScriptFieldRoleRect: return WriteValueArray<kScriptFieldRoleRect>;
        case kScriptFieldRoleQuaternion: return WriteValueArray<kScriptFieldRoleQuaternion>;
        case kScriptFieldRoleMatrix4x4: return WriteValueArray<kScriptFieldRoleMatrix4x4>;
        case kScriptFieldRoleBounds: return WriteValueArray<kScriptFieldRoleBounds>;
        case kScriptFieldRoleColor: return WriteValueArray<kScriptFieldRoleColor>;
        case kScriptFieldRoleColor32: return WriteValueArray<kScriptFieldRoleColor32>;
        case kScriptFieldRoleLayerMask: return WriteValueArray<kScriptFieldRoleLayerMask>;
        case kScriptFieldRoleAnimationCurve: return WriteRecordArray<AnimationCurve>;
        case kScriptFieldRoleGradient: return WriteRecordArray<Gradient>;
        case kScriptFieldRoleRectOffset: return WriteRecordArray<RectOffset>;
        case kScriptFieldRoleGUIStyle: return WriteRecordArray<GUIStyle>;
        case kScriptFieldRoleObjectReference: return WriteReferenceArray;
        case kScriptFieldRoleNestedClass: return TransferNestedClassArray<kScriptFieldWrite>;
        default: return nullptr;
    }
}

// Only roles that can contain object references appear here. For the rest the null result makes
// ArrayWrapper return at once.
ScriptFieldConverter GetRemapElementConverter(ScriptFieldRole role)
{
    switch (role)
    {
        case kScriptFieldRoleGUIStyle: return RemapGUIStyleArray;
        case kScriptFieldRoleObjectReference: return RemapReferenceArray;
        case kScriptFieldRoleNestedClass: return TransferNestedClassArray<kScriptFieldRemap>;
        default: return nullptr;
    }
}

}  // namespace

// Null means that the kind or the role has no array form. The converter must be of the same kind
// as the wrapper that runs it, since each takes the context's transfer as the class belonging to
// its kind.
ScriptFieldConverter GetScriptArrayElementConverter(ScriptFieldTransferKind kind, ScriptFieldRole role)
{
    switch (kind)
    {
        case kScriptFieldRead: return GetReadElementConverter(role);
        case kScriptFieldWrite: return GetWriteElementConverter(role);
        case kScriptFieldRemap: return GetRemapElementConverter(role);
        default: return nullptr;
    }
}

// The wrapper depends on the kind alone; what is specific to the role comes from the command's
// element converter, which it calls.
ScriptFieldConverter GetScriptArrayWrapper(ScriptFieldTransferKind kind)
{
    switch (kind)
    {
        case kScriptFieldRead: return ArrayWrapper<kScriptFieldRead>;
        case kScriptFieldWrite: return ArrayWrapper<kScriptFieldWrite>;
        case kScriptFieldRemap: return ArrayWrapper<kScriptFieldRemap>;
        default: return nullptr;
    }
}

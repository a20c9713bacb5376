// Converters of single script fields for the read, write and remap kinds, the reference lookup
// they share with the array converters, and the converter tables of the three kinds.
#include "Runtime/Mono/Serialization/ScriptFieldConverters.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldConvertersLayouts.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"

namespace {

/// Byte size of a value role in memory and in the stream; 0 for roles that are not plain values.
size_t GetValueRoleSize(ScriptFieldRole role)
{
    // These sizes are exact and drive the raw copies in ReadValue and WriteValue, so a role may be
    // listed only if its bytes in memory match the stream. The matrix has a size here too, though
    // its bytes go through a helper of their own.
    switch (role)
    {
        case kScriptFieldRoleByte:
        case kScriptFieldRoleBool: return 1;
        case kScriptFieldRoleInt:
        case kScriptFieldRoleFloat:
        case kScriptFieldRoleColor32:
        case kScriptFieldRoleLayerMask: return 4;
        case kScriptFieldRoleDouble:
        case kScriptFieldRoleVector2: return 8;
        case kScriptFieldRoleVector3: return 12;
        case kScriptFieldRoleVector4:
        case kScriptFieldRoleRect:
        case kScriptFieldRoleQuaternion:
        case kScriptFieldRoleColor: return 16;
        case kScriptFieldRoleBounds: return 24;
        case kScriptFieldRoleMatrix4x4: return 64;
        default: return 0;
    }
}

/// Values of up to 64 bytes go through this when the context has no data, so the stream stays in step.
struct ValueScratch {
    // Sized for the largest value role, the 64-byte matrix; a larger role needs a larger buffer.
    // The zero fill matters for writing: a field without data goes out as zeros.
    alignas(16) uint8_t bytes[64] = {};
};

// Reads straight into the field. Without a field address the same number of bytes lands in the
// scratch buffer and is dropped, so the next command starts at the right stream position.
template <ScriptFieldRole Role>
void ReadValue(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    ValueScratch scratch;
    void* target = GetScriptFieldAddress(command, context);
    if (target == nullptr)
        target = scratch.bytes;
    if constexpr (Role == kScriptFieldRoleMatrix4x4)
        ReadMatrixRowOrder(transfer, static_cast<float*>(target));
    else
        transfer.GetCachedReader().Read(target, GetValueRoleSize(Role));
    // A stream byte of 5 is stored as 1, for example.
    if constexpr (Role == kScriptFieldRoleBool)
        *static_cast<uint8_t*>(target) = *static_cast<uint8_t*>(target) != 0; // a managed bool is 0 or 1
    // WriteValue aligns under the same condition. If the two differed, the fields after a byte or
    // bool would be read from the wrong offset.
    if constexpr (Role == kScriptFieldRoleByte || Role == kScriptFieldRoleBool)
        transfer.Align();
}

// Mirror of ReadValue: sizes, matrix handling and alignment have to stay the same in both. A
// Vector3 without data still writes 12 zero bytes.
template <ScriptFieldRole Role>
void WriteValue(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = context.GetTransfer<BinaryWriteTransfer>();
    ValueScratch scratch;
    const void* source = GetScriptFieldAddress(command, context);
    if (source == nullptr)
        source = scratch.bytes;
    if constexpr (Role == kScriptFieldRoleMatrix4x4)
        WriteMatrixRowOrder(transfer, static_cast<const float*>(source));
    else
        transfer.GetCachedWriter().WriteDirect(source, GetValueRoleSize(Role));
    if constexpr (Role == kScriptFieldRoleByte || Role == kScriptFieldRoleBool)
        transfer.Align();
}

// Lets callers pass the result of GetScriptFieldAddress unchecked: a missing slot reads as a null
// reference.
ScriptingObjectPtr LoadReferenceSlot(const void* slot)
{
    return slot != nullptr ? *static_cast<ScriptingObjectPtr const*>(slot) : nullptr;
}

// The text is taken from the stream before the slot is looked at, so a context without data still
// consumes it. The managed string is created only when there is a slot to hold it.
void ReadString(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    EngineString text;
    ReadScriptString(context.GetTransfer<BinaryReadTransfer>(), text);
    if (void* slot = GetScriptFieldAddress(command, context))
        StoreScriptingReference(slot, reinterpret_cast<ScriptingObjectPtr>(CreateScriptingStringFromUtf8(text.c_str())));
}

// A missing slot is handled like a null string reference. Something is written either way, because
// ReadString will expect a string at this position.
void WriteString(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    const ScriptingObjectPtr string = LoadReferenceSlot(GetScriptFieldAddress(command, context));
    const EngineString text = ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(string));
    WriteScriptString(context.GetTransfer<BinaryWriteTransfer>(), text.data(), text.size());
}

// Decides which of the two lookup paths InstanceIDToScriptingObject takes.
bool HasLoadFlag(const TransferBase& transfer)
{
    return (transfer.GetFlags() & kTransferOnLoadingThread) != 0;
}

// Consumes the reference in any case, but resolves it only when there is a slot, since resolving
// may load an object. An object that does not fit the field's class is stored as null.
void ReadReference(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = context.GetTransfer<BinaryReadTransfer>();
    int32_t instanceID = 0;
    transfer.TransferPPtrInstanceID(instanceID);
    if (void* slot = GetScriptFieldAddress(command, context))
        StoreScriptingReference(slot, InstanceIDToScriptingObject(instanceID, HasLoadFlag(transfer), command.fieldClass));
}

// Writes the ID of the native object behind the wrapper, not the managed reference; ReadReference
// turns it back into a wrapper.
void WriteReference(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    int32_t instanceID = GetInstanceIDFromScriptingWrapper(LoadReferenceSlot(GetScriptFieldAddress(command, context)));
    context.GetTransfer<BinaryWriteTransfer>().TransferPPtrInstanceID(instanceID);
}

// Works in place: the wrapper becomes an ID, the transfer may replace that ID, and the result is
// resolved and stored again. If a field's ID 1200 is remapped to 3400, the slot ends up with the
// wrapper of 3400; if it is remapped to 0, the slot becomes null.
void RemapReference(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = context.GetTransfer<PPtrRemapTransfer>();
    void* slot = GetScriptFieldAddress(command, context);
    int32_t instanceID = GetInstanceIDFromScriptingWrapper(LoadReferenceSlot(slot));
    // The flags apply to this one reference. Each push needs its pop, or the flags would carry
    // over to the fields that follow.
    transfer.PushMetaFlag(command.metaFlags);
    transfer.TransferPPtrInstanceID(instanceID);
    transfer.PopMetaFlag();
    if (slot != nullptr)
        StoreScriptingReference(slot, InstanceIDToScriptingObject(instanceID, HasLoadFlag(transfer), command.fieldClass));
}

/// The field's instance of a native-backed class; a null field gets a new one, stored.
template <class Record>
Record* GetOrCreateFieldRecord(const ScriptFieldCommand& command, void* slot)
{
    // The slot must not be null here, because a new instance is stored through it; both callers
    // test it first.
    ScriptingObjectPtr instance = LoadReferenceSlot(slot);
    if (instance == nullptr)
    {
        instance = NewNativeBackedInstance(command.fieldClass);
        // Stored before the record is fetched, so the field already refers to the new instance
        // when its native side is set up.
        StoreScriptingReference(slot, instance);
    }
    return GetOrCreateNativeRecord<Record>(instance);
}

// Declared without a general body: a record type needs its own specialization below, otherwise the
// program does not link.
template <class Record>
void ReadRecord(BinaryReadTransfer& transfer, Record& record);
template <>
void ReadRecord(BinaryReadTransfer& transfer, AnimationCurve& record) { ReadAnimationCurve(transfer, record); }
template <>
void ReadRecord(BinaryReadTransfer& transfer, Gradient& record) { ReadGradient(transfer, record); }
template <>
void ReadRecord(BinaryReadTransfer& transfer, RectOffset& record) { ReadRectOffset(transfer, record); }
template <>
void ReadRecord(BinaryReadTransfer& transfer, GUIStyle& record) { ReadGUIStyle(transfer, record); }

// The write side follows the same scheme. A type used with WriteNativeBacked needs a
// specialization here, as one used with ReadNativeBacked does above.
template <class Record>
void WriteRecord(BinaryWriteTransfer& transfer, const Record& record);
template <>
void WriteRecord(BinaryWriteTransfer& transfer, const AnimationCurve& record) { WriteAnimationCurve(transfer, record); }
template <>
void WriteRecord(BinaryWriteTransfer& transfer, const Gradient& record) { WriteGradient(transfer, record); }
template <>
void WriteRecord(BinaryWriteTransfer& transfer, const RectOffset& record) { WriteRectOffset(transfer, record); }
template <>
void WriteRecord(BinaryWriteTransfer& transfer, const GUIStyle& record) { WriteGUIStyle(transfer, record); }

// Reads into a local record first, so the stream advances even without a slot or a record. The
// finished value then replaces the field's record as a whole, and the managed instance already in
// the field is kept.
template <class Record>
void ReadNativeBacked(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    Record value;
    ReadRecord(context.GetTransfer<BinaryReadTransfer>(), value);
    if (void* slot = GetScriptFieldAddress(command, context))
        if (Record* record = GetOrCreateFieldRecord<Record>(command, slot))
            *record = value;
}

template <class Record>
void WriteNativeBacked(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    const Record* record =
        static_cast<const Record*>(GetNativeRecordOfScriptingObject(LoadReferenceSlot(GetScriptFieldAddress(command, context))));
    // A null field is written as a default record, since the stream has no mark for null here.
    // Reading it back therefore gives the field an instance with default values, not null.
    const Record value = record != nullptr ? *record : Record();
    WriteRecord(context.GetTransfer<BinaryWriteTransfer>(), value);
}

// Remaps a copy of the style and assigns it back afterwards. A null field starts from a default
// style and, if it has a slot, ends up with an instance of its own.
void RemapGUIStyle(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = context.GetTransfer<PPtrRemapTransfer>();
    void* slot = GetScriptFieldAddress(command, context);
    const GUIStyle* current = static_cast<const GUIStyle*>(GetNativeRecordOfScriptingObject(LoadReferenceSlot(slot)));
    GUIStyle style = current != nullptr ? *current : GUIStyle();
    transfer.PushMetaFlag(command.metaFlags);
    RemapGUIStyleReferences(transfer, style);
    transfer.PopMetaFlag();
    if (slot != nullptr)
        if (GUIStyle* record = GetOrCreateFieldRecord<GUIStyle>(command, slot))
            *record = style;
}

// The fields of a nested class are commands in the same list, right behind this one, so this
// converter moves no data itself. It runs them against a context made for the nested instance.
template <ScriptFieldTransferKind Kind>
void TransferNestedClass(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Takes the nested commands off the outer cursor, so the outer loop does not run them again on
    // the wrong object. With a nestedCount of 3, the nested cursor covers the next three commands
    // and the outer one resumes at the fourth.
    ScriptFieldCommandCursor nestedCommands = TakeScriptFieldCommands(*context.cursor, command.nestedCount);
    ScriptFieldContext nested = MakeNestedScriptFieldContext(command, context);
    if constexpr (Kind == kScriptFieldRemap)
    {
        PPtrRemapTransfer& transfer = context.GetTransfer<PPtrRemapTransfer>();
        // Zero flags are not pushed. The test after the run has to stay the same as this one, so
        // that pushes and pops balance.
        if (command.metaFlags != 0)
            transfer.PushMetaFlag(command.metaFlags);
        ExecuteScriptFieldCommands(nestedCommands, context.transfer, nested);
        if (command.metaFlags != 0)
            transfer.PopMetaFlag();
    }
    else
        ExecuteScriptFieldCommands(nestedCommands, context.transfer, nested);
}

// The returned pointers also serve as identities: GetScriptFieldCommandsMinimumReadSize compares
// them to find a command's role. Roles that shared a converter would all be given the minimum size
// of the first one.
ScriptFieldConverter GetReadConverter(ScriptFieldRole role)
{
    switch (role)
    {
        case kScriptFieldRoleByte: return ReadValue<kScriptFieldRoleByte>;
        case kScriptFieldRoleBool: return ReadValue<kScriptFieldRoleBool>;
        case kScriptFieldRoleInt: return ReadValue<kScriptFieldRoleInt>;
        case kScriptFieldRoleFloat: return ReadValue<kScriptFieldRoleFloat>;
        case kScriptFieldRoleDouble: return ReadValue<kScriptFieldRoleDouble>;
        case kScriptFieldRoleString: return ReadString;
        case kScriptFieldRoleVector2: return ReadValue<kScriptFieldRoleVector2>;
        case kScriptFieldRoleVector3: return ReadValue<kScriptFieldRoleVector3>;
        case kScriptFieldRoleVector4: return ReadValue<kScriptFieldRoleVector4>;
        case kScriptFieldRoleRect: return ReadValue<kScriptFieldRoleRect>;
        case kScriptFieldRoleQuaternion: return ReadValue<kScriptFieldRoleQuaternion>;
        case kScriptFieldRoleMatrix4x4: return ReadValue<kScriptFieldRoleMatrix4x4>;
        case kScriptFieldRoleBounds: return ReadValue<kScriptFieldRoleBounds>;
        case kScriptFieldRoleColor: return ReadValue<kScriptFieldRoleColor>;
        case kScriptFieldRoleColor32: return ReadValue<kScriptFieldRoleColor32>;
        case kScriptFieldRoleLayerMask: return ReadValue<kScriptFieldRoleLayerMask>;
        case kScriptFieldRoleAnimationCurve: return ReadNativeBacked<AnimationCurve>;
        case kScriptFieldRoleGradient: return ReadNativeBacked<Gradient>;
        case kScriptFieldRoleRectOffset: return ReadNativeBacked<RectOffset>;
        case kScriptFieldRoleGUIStyle: return ReadNativeBacked<GUIStyle>;
        case kScriptFieldRoleObjectReference: return ReadReference;
        case kScriptFieldRoleNestedClass: return TransferNestedClass<kScriptFieldRead>;
        default: return nullptr;
    }
}

// Lists the same roles as the read table. A role added to only one of them could be written but
// not read back, or the reverse.
ScriptFieldConverter GetWriteConverter(ScriptFieldRole role)
{
    switch (role)
    {
        case kScriptFieldRoleByte: return WriteValue<kScriptFieldRoleByte>;
        case kScriptFieldRoleBool: return WriteValue<kScriptFieldRoleBool>;
        case kScriptFieldRoleInt: return WriteValue<kScriptFieldRoleInt>;
        case kScriptFieldRoleFloat: return WriteValue<kScriptFieldRoleFloat>;
        case kScriptFieldRoleDouble: return WriteValue<kScriptFieldRoleDouble>;
        case kScriptFieldRoleString: return WriteString;
        case kScriptFieldRoleVector2: return WriteValue<kScriptFieldRoleVector2>;
        case kScriptFieldRoleVector3: return WriteValue<kScriptFieldRoleVector3>;
        case kScriptFieldRoleVector4: return WriteValue<kScriptFieldRoleVector4>;
        case kScriptFieldRoleRect: return WriteValue<kScriptFieldRoleRect>;
        case kScriptFieldRoleQuaternion: return WriteValue<kScriptFieldRoleQuaternion>;
        case kScriptFieldRoleMatrix4x4: return WriteValue<kScriptFieldRoleMatrix4x4>;
        case kScriptFieldRoleBounds: return WriteValue<kScriptFieldRoleBounds>;
        case kScriptFieldRoleColor: return WriteValue<kScriptFieldRoleColor>;
        case kScriptFieldRoleColor32: return WriteValue<kScriptFieldRoleColor32>;
        case kScriptFieldRoleLayerMask: return WriteValue<kScriptFieldRoleLayerMask>;
        case kScriptFieldRoleAnimationCurve: return WriteNativeBacked<AnimationCurve>;
        case kScriptFieldRoleGradient: return WriteNativeBacked<Gradient>;
        case kScriptFieldRoleRectOffset: return WriteNativeBacked<RectOffset>;
        case kScriptFieldRoleGUIStyle: return WriteNativeBacked<GUIStyle>;
        case kScriptFieldRoleObjectReference: return WriteReference;
        case kScriptFieldRoleNestedClass: return TransferNestedClass<kScriptFieldWrite>;
        default: return nullptr;
    }
}

// Only roles that can lead to object references have a remap converter. Numbers, strings, curves
// and the like give null, because there is nothing in them to remap.
ScriptFieldConverter GetRemapConverter(ScriptFieldRole role)
{
    switch (role)
    {
        case kScriptFieldRoleGUIStyle: return RemapGUIStyle;
        case kScriptFieldRoleObjectReference: return RemapReference;
        case kScriptFieldRoleNestedClass: return TransferNestedClass<kScriptFieldRemap>;
        default: return nullptr;
    }
}

}  // namespace

// A lower bound, not the exact size: alignment after a byte or bool is left out, so a bool counts
// as 1. A nested class gives 0, as its fields are commands that are counted separately.
size_t GetScriptFieldRoleMinimumByteSize(ScriptFieldRole role)
{
    switch (role)
    {
        case kScriptFieldRoleString: return 4;
        case kScriptFieldRoleObjectReference: return 8;
        case kScriptFieldRoleAnimationCurve: return kAnimationCurveMinimumByteSize;
        case kScriptFieldRoleGradient: return kGradientMinimumByteSize;
        case kScriptFieldRoleRectOffset: return kRectOffsetMinimumByteSize;
        case kScriptFieldRoleGUIStyle: return kGUIStyleMinimumByteSize;
        default: return GetValueRoleSize(role);
    }
}

// Adds up the fewest bytes that one run of these read commands can consume. An int, a string, an
// array with one element command and a Vector3 give 4 + 4 + 4 + 12 = 24. The list must be of the
// read kind, since roles are recognised by their read converters.
size_t GetScriptFieldCommandsMinimumReadSize(const ScriptFieldCommand* first, size_t count)
{
    size_t total = 0;
    const ScriptFieldConverter arrayWrapper = GetScriptArrayWrapper(kScriptFieldRead);
    for (size_t i = 0; i < count; ++i)
    {
        const ScriptFieldCommand& command = first[i];
        if (command.converter == arrayWrapper)
        {
            // The count; the elements may be none, so the element commands that follow add nothing.
            total += 4;
            // Skips the element commands; the loop's own increment then moves on to the next
            // field. The test keeps a negative count from turning into a huge unsigned step.
            if (command.nestedCount > 0)
                i += size_t(command.nestedCount);
            continue;
        }
        // Finds the role by trying each one. A converter that matches none, such as a
        // serialization callback, adds nothing. The commands of a nested class are not skipped, so
        // the loop reaches and counts them in turn.
        for (int role = 0; role < kScriptFieldRoleCount; ++role)
            if (command.converter == GetReadConverter(ScriptFieldRole(role)))
            {
                total += GetScriptFieldRoleMinimumByteSize(ScriptFieldRole(role));
                break;
            }
    }
    return total;
}

// Goes through the garbage collector's write barrier. With a plain pointer store the collector
// could miss a reference from an old object to a new one and free the new one while it is in use.
void StoreScriptingReference(void* slot, ScriptingObjectPtr value)
{
    mono_gc_wbarrier_generic_store(slot, value);
}

// Goes from ID to native object to managed wrapper, and answers null when any of these steps finds
// nothing. An ID of 0 means no object and skips the lookup.
ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID, bool loadFlag, ScriptingClassPtr expectedClass)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = nullptr;
    if (loadFlag)
    {
        // The lock covers the map lookup alone and is released before an object may be loaded
        // below.
        LockObjectMap();
        object = InstanceIDMap::Lookup(instanceID);
        UnlockObjectMap();
        // Only positive IDs go to the persistent manager. If neither is in the map, 20 is passed
        // on for loading, while -20 stays null.
        if (object == nullptr && instanceID > 0)
            if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
                object = manager->LoadObjectOnLoadingThread(instanceID);
    }
    else
        object = PPtr<Object>(instanceID);
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
    if (wrapper == nullptr)
        return nullptr;
    // Keeps an object of an unrelated class out of a typed field, where managed code would use it
    // as something it is not. A null expected class turns the check off.
    if (expectedClass != nullptr && !ScriptingClassIsSubclassOf(GetScriptingClassOfObject(wrapper), expectedClass))
        return nullptr;
    return wrapper;
}

// Gives null for a kind without a table here as well as for a role its table leaves out, so
// callers have to expect null.
ScriptFieldConverter GetScriptFieldConverter(ScriptFieldTransferKind kind, ScriptFieldRole role)
{
    switch (kind)
    {
        case kScriptFieldRead: return GetReadConverter(role);
        case kScriptFieldWrite: return GetWriteConverter(role);
        case kScriptFieldRemap: return GetRemapConverter(role);
        default: return nullptr;
    }
}

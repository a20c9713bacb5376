// The data model of script field serialization: one flat list of fixed-size commands per script
// class and transfer kind, each a converter with the data of one field, and what converters run on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/ScriptingTypes.h"

struct CommonScriptingClasses;

/// Transfer kinds, as byte 0 of a ScriptFieldTransferKey.
enum ScriptFieldTransferKind : uint8_t {
    kScriptFieldRead = 1,
    kScriptFieldWrite = 3,
    kScriptFieldTypeTree = 6,
    kScriptFieldRemap = 7
};

/// Names one command list: the transfer kind and the references-only flag.
struct ScriptFieldTransferKey {
    uint8_t kind = 0;
    /// 1: fields that hold no object reference are left out.
    uint8_t referencesOnly = 0;

    bool operator==(const ScriptFieldTransferKey& other) const
    {
        return kind == other.kind && referencesOnly == other.referencesOnly;
    }
};

constexpr ScriptFieldTransferKey kScriptFieldReadKey{kScriptFieldRead, 0};
constexpr ScriptFieldTransferKey kScriptFieldWriteKey{kScriptFieldWrite, 0};
constexpr ScriptFieldTransferKey kScriptFieldTypeTreeKey{kScriptFieldTypeTree, 0};
constexpr ScriptFieldTransferKey kScriptFieldRemapKey{kScriptFieldRemap, 1};

/// Meta flag of every script field; a boolean field (or array of booleans) adds 0x100.
constexpr uint32_t kScriptFieldMetaFlags = 0x800;
constexpr uint32_t kScriptFieldBooleanMetaFlags = 0x900;

/// ECMA-335 element-type codes the field rules test.
enum ScriptingElementType : int {
    kScriptingTypeBoolean = 0x02,
    kScriptingTypeChar = 0x03,
    kScriptingTypeU1 = 0x05,
    kScriptingTypeI4 = 0x08,
    kScriptingTypeR4 = 0x0C,
    kScriptingTypeR8 = 0x0D,
    kScriptingTypeString = 0x0E,
    kScriptingTypeValueType = 0x11,
    kScriptingTypeClass = 0x12,
    kScriptingTypeVar = 0x13,
    kScriptingTypeGenericInstance = 0x15,
    kScriptingTypeSZArray = 0x1D,
    kScriptingTypeMVar = 0x1E
};

/// The record built for each field while a list is made.
struct ScriptFieldDescription {
    ScriptingFieldPtr field = nullptr;
    /// The class of the field's type.
    ScriptingClassPtr fieldClass = nullptr;
    MonoType* fieldType = nullptr;
    int elementType = 0;
    uint32_t fieldAttributes = 0;
    const char* name = nullptr;
    ScriptFieldTransferKey key;
    uint32_t metaFlags = 0;
    /// Walk depth of the class that declares the field.
    int depth = 0;
    const CommonScriptingClasses* common = nullptr;
};

struct ScriptFieldCommand;
struct ScriptFieldContext;

/// One converter per field kind and transfer kind. It runs with its own command and the context;
/// nested commands that follow it are reached through the context's cursor.
typedef void (*ScriptFieldConverter)(const ScriptFieldCommand& command, ScriptFieldContext& context);

/// A field command, or a callback command (`callbackMethod` set, `field` null). Every command has
/// the same size; words a command does not use are zero.
struct ScriptFieldCommand {
    ScriptFieldConverter converter = nullptr;

    ScriptingFieldPtr field = nullptr;
    const char* name = nullptr;
    /// Simple name of the field's class.
    const char* typeName = nullptr;
    ScriptingClassPtr fieldClass = nullptr;
    int elementType = 0;
    /// Byte offset as the runtime reports it (counts the managed object's header).
    int offset = 0;
    uint32_t metaFlags = 0;
    /// The field's class, or the element class of an array or list field.
    ScriptingClassPtr elementClass = nullptr;
    /// The field's element-type code, or the element's for an array or list field.
    int elementElementType = 0;
    /// Simple name of the element class (arrays of nested classes).
    const char* elementTypeName = nullptr;
    /// Array and list fields: the element converter the array wrapper hands the pair to.
    ScriptFieldConverter elementConverter = nullptr;
    /// Nested-class fields and arrays of nested classes: commands following this one that it owns.
    int nestedCount = 0;

    /// Callback commands: the method to call and which one this is (exactly one is 1).
    ScriptingMethodPtr callbackMethod = nullptr;
    uint8_t callbackBefore = 0;
    uint8_t callbackAfter = 0;
};

/// Commands of one list; a nested class's commands follow inline the command that holds it.
typedef dynamic_array<ScriptFieldCommand> ScriptFieldCommandList;

/// Range of commands being run. Before a command runs `current` moves past it; a converter that
/// owns n nested commands takes them with TakeScriptFieldCommands.
struct ScriptFieldCommandCursor {
    const ScriptFieldCommand* begin = nullptr;
    const ScriptFieldCommand* current = nullptr;
    const ScriptFieldCommand* end = nullptr;
    size_t remaining = 0;

    ScriptFieldCommandCursor() = default;
    ScriptFieldCommandCursor(const ScriptFieldCommand* first, size_t count)
        : begin(first), current(first), end(first + count), remaining(count)
    {
    }
};

/// Takes the next `count` commands out of the running range (bounded by what is left) and returns
/// a cursor over just them.
inline ScriptFieldCommandCursor TakeScriptFieldCommands(ScriptFieldCommandCursor& cursor, int count)
{
    size_t n = count > 0 ? size_t(count) : 0;
    if (n > cursor.remaining)
        n = cursor.remaining;
    ScriptFieldCommandCursor nested(cursor.current, n);
    cursor.current += n;
    cursor.remaining -= n;
    return nested;
}

/// A managed array and its element count; count -1 means no array (a null field).
struct ScriptArrayPair {
    ScriptingArrayPtr array = nullptr;
    int32_t count = -1;
};

/// What a converter runs against.
struct ScriptFieldContext {
    /// True: `data` is a managed object, its fields at the runtime offsets. False: `data` is the raw
    /// data of a value type of class `klass`, its fields at the runtime offset less the header.
    bool boxed = true;
    /// May be null (type trees of empty contexts).
    void* data = nullptr;
    ScriptingClassPtr klass = nullptr;
    /// Cursor over the list being run.
    ScriptFieldCommandCursor* cursor = nullptr;
    /// The transfer of the context's kind: BinaryReadTransfer, BinaryWriteTransfer,
    /// PPtrRemapTransfer or TypeTreeTransfer.
    void* transfer = nullptr;
    /// Array converters: the pair of the array being transferred.
    ScriptArrayPair* arrayPair = nullptr;

    template <class Transfer>
    Transfer& GetTransfer() const
    {
        return *static_cast<Transfer*>(transfer);
    }
};

/// Address of the command's field inside the context's data (null when there is no data).
inline void* GetScriptFieldAddress(const ScriptFieldCommand& command, const ScriptFieldContext& context)
{
    if (!context.data)
        return nullptr;
    const ptrdiff_t offset =
        context.boxed ? command.offset : command.offset - ptrdiff_t(GetScriptingObjectHeaderSize());
    return static_cast<uint8_t*>(context.data) + offset;
}

/// Runs the commands of `cursor` in order on `context` (whose cursor is set to `cursor` while they run).
void ExecuteScriptFieldCommands(ScriptFieldCommandCursor& cursor, void* transfer, ScriptFieldContext& context);

/// The context a nested-class command runs its nested commands on: a struct field's raw data inside
/// the container, or a class field's object (created with its parameterless constructor and stored
/// when null). With no container a struct gets no data and a class a fresh object without
/// constructor. The new context has no cursor and no pair; the transfer is the same.
ScriptFieldContext MakeNestedScriptFieldContext(const ScriptFieldCommand& command, const ScriptFieldContext& context);

/// The converter roles of the converter choice.
enum ScriptFieldRole {
    kScriptFieldRoleByte = 0,
    kScriptFieldRoleBool,
    kScriptFieldRoleInt,
    kScriptFieldRoleFloat,
    kScriptFieldRoleDouble,
    kScriptFieldRoleString,
    kScriptFieldRoleVector2,
    kScriptFieldRoleVector3,
    kScriptFieldRoleVector4,
    kScriptFieldRoleRect,
    kScriptFieldRoleQuaternion,
    kScriptFieldRoleMatrix4x4,
    kScriptFieldRoleBounds,
    kScriptFieldRoleColor,
    kScriptFieldRoleColor32,
    kScriptFieldRoleLayerMask,
    kScriptFieldRoleAnimationCurve,
    kScriptFieldRoleGradient,
    kScriptFieldRoleRectOffset,
    kScriptFieldRoleGUIStyle,
    kScriptFieldRoleObjectReference,
    kScriptFieldRoleNestedClass,
    kScriptFieldRoleCount
};

/// Converters of the read, write and remap kinds (a role without a converter in the kind gives
/// null; any other kind gives null). Single fields; array elements; the array wrapper of a kind.
ScriptFieldConverter GetScriptFieldConverter(ScriptFieldTransferKind kind, ScriptFieldRole role);
ScriptFieldConverter GetScriptArrayElementConverter(ScriptFieldTransferKind kind, ScriptFieldRole role);
ScriptFieldConverter GetScriptArrayWrapper(ScriptFieldTransferKind kind);

/// The type-tree kind's converters.
ScriptFieldConverter GetScriptFieldTypeTreeConverter(ScriptFieldRole role);
ScriptFieldConverter GetScriptArrayElementTypeTreeConverter(ScriptFieldRole role);
ScriptFieldConverter GetScriptArrayTypeTreeWrapper();

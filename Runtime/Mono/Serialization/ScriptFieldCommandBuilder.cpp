// The field rule, the converter choice and the walk over a script class and its bases, read
// through the runtime's reflection once per class and transfer kind.
#include "Runtime/Mono/Serialization/ScriptFieldCommandBuilder.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/RuntimeAdditions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Transfer/TransferFlags.h"

namespace {

// ECMA-335 field and type attribute flags.
constexpr uint32_t kFieldStatic = 0x10;
constexpr uint32_t kFieldInitOnly = 0x20;
constexpr uint32_t kFieldNotSerialized = 0x80;
constexpr uint32_t kTypeSerializable = 0x2000;

// A null class gives 0, a code that none of the ScriptingElementType values uses, so it matches no
// field rule.
int ClassTypeCode(ScriptingClassPtr klass)
{
    return klass != nullptr ? mono_type_get_type(mono_class_get_type(klass)) : 0;
}

// Null means the kind has no converter for the role; the Add functions then leave the field out of
// the list.
ScriptFieldConverter ChooseFieldConverter(ScriptFieldTransferKind kind, ScriptFieldRole role)
{
    return kind == kScriptFieldTypeTree ? GetScriptFieldTypeTreeConverter(role) : GetScriptFieldConverter(kind, role);
}

ScriptFieldConverter ChooseElementConverter(ScriptFieldTransferKind kind, ScriptFieldRole role)
{
    return kind == kScriptFieldTypeTree ? GetScriptArrayElementTypeTreeConverter(role)
                                        : GetScriptArrayElementConverter(kind, role);
}

ScriptFieldConverter ChooseArrayWrapper(ScriptFieldTransferKind kind)
{
    return kind == kScriptFieldTypeTree ? GetScriptArrayTypeTreeWrapper() : GetScriptArrayWrapper(kind);
}

/// How a field (or array element) kind takes part.
enum FieldChoice {
    // No command in any list.
    kChoiceNone,
    /// A value: no command in references-only lists.
    kChoiceValue,
    /// Kept in every list.
    kChoiceKept,
    // In references-only lists the field stays only if its class yields at least one command of
    // its own.
    kChoiceNested
};

// Sets role only on a match; otherwise the caller's value stays. A class the runtime did not
// supply is a null row and is passed over.
bool EngineValueRole(const CommonScriptingClasses& common, ScriptingClassPtr klass, ScriptFieldRole& role)
{
    const struct {
        ScriptingClassPtr klass;
        ScriptFieldRole role;
    } rows[] = {{common.vector3, kScriptFieldRoleVector3},       {common.vector2, kScriptFieldRoleVector2},
                {common.vector4, kScriptFieldRoleVector4},       {common.rect, kScriptFieldRoleRect},
                {common.quaternion, kScriptFieldRoleQuaternion}, {common.matrix4x4, kScriptFieldRoleMatrix4x4},
                {common.bounds, kScriptFieldRoleBounds},         {common.color, kScriptFieldRoleColor},
                {common.color32, kScriptFieldRoleColor32},       {common.layerMask, kScriptFieldRoleLayerMask}};
    for (const auto& row : rows)
    {
        if (row.klass != nullptr && row.klass == klass)
        {
            role = row.role;
            return true;
        }
    }
    return false;
}

// For an array or list field the type named in the message is that of the whole field, not of the
// element, because the description always describes the field.
void ReportUnsupportedEnum(const ScriptFieldDescription& description)
{
    char* typeName = description.fieldType != nullptr ? mono_type_get_name(description.fieldType) : nullptr;
    ScriptingClassPtr declaring = description.field != nullptr ? mono_field_get_parent(description.field) : nullptr;
    const EngineString message =
        FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName ? typeName : "",
                     description.name ? description.name : "", declaring ? mono_class_get_name(declaring) : "");
    // mono_type_get_name returns memory the caller owns, so it is released here, after the message
    // has been formatted from it.
    mono_free(typeName);
    ErrorString(message.c_str());
}

/// The rows of the converter choice for one field or element kind.
FieldChoice ChooseFieldRole(int elementType, ScriptingClassPtr klass, const ScriptFieldDescription& description,
                            ScriptFieldRole& role)
{
    const CommonScriptingClasses& common = *description.common;
    switch (elementType)
    {
    case kScriptingTypeBoolean: role = kScriptFieldRoleBool; return kChoiceValue;
    case kScriptingTypeU1: role = kScriptFieldRoleByte; return kChoiceValue;
    case kScriptingTypeI4: role = kScriptFieldRoleInt; return kChoiceValue;
    case kScriptingTypeR4: role = kScriptFieldRoleFloat; return kChoiceValue;
    case kScriptingTypeR8: role = kScriptFieldRoleDouble; return kChoiceValue;
    case kScriptingTypeString: role = kScriptFieldRoleString; return kChoiceValue;
    default: break;
    }
    if (klass == nullptr)
        return kChoiceNone;
    // Tested ahead of the nested-class rule, so a Vector3 gets its own converter instead of a
    // command for each of its fields.
    if (EngineValueRole(common, klass, role))
        return kChoiceValue;
    // An enum is handled as the integer under it: a plain C# enum is an int and takes the int
    // role, "enum E : byte" takes the byte role. Any other base, such as long, is logged with the
    // field and class name.
    if (mono_class_is_enum(klass))
    {
        MonoType* base = mono_class_enum_basetype(klass);
        const int baseType = base != nullptr ? mono_type_get_type(base) : 0;
        if (baseType == kScriptingTypeI4)
        {
            role = kScriptFieldRoleInt;
            return kChoiceValue;
        }
        if (baseType == kScriptingTypeU1)
        {
            role = kScriptFieldRoleByte;
            return kChoiceValue;
        }
        ReportUnsupportedEnum(description);
    }
    else if (klass == common.animationCurve)
    {
        role = kScriptFieldRoleAnimationCurve;
        return kChoiceValue;
    }
    else if (klass == common.gradient)
    {
        role = kScriptFieldRoleGradient;
        return kChoiceValue;
    }
    else if (klass == common.rectOffset)
    {
        role = kScriptFieldRoleRectOffset;
        return kChoiceValue;
    }
    else if (klass == common.guiStyle)
    {
        role = kScriptFieldRoleGUIStyle;
        return kChoiceKept;
    }
    else if (elementType == kScriptingTypeClass && common.object != nullptr &&
             (klass == common.object || ScriptingClassIsSubclassOf(klass, common.object)))
    {
        // Covers the common object class and everything derived from it. References are kept in
        // every list, since they are what a references-only list exists to hold.
        role = kScriptFieldRoleObjectReference;
        return kChoiceKept;
    }
    // Only the plain class and value type codes get here as nested. A generic instance has code
    // 0x15, so a field of type Pair<int> ends up with no command.
    if ((elementType == kScriptingTypeValueType || elementType == kScriptingTypeClass) &&
        IsSerializableNestedClass(klass))
    {
        role = kScriptFieldRoleNestedClass;
        return kChoiceNested;
    }
    return kChoiceNone;
}

// Fills in what all field commands share and leaves converter null and nestedCount 0 for the
// caller. The element members start as the field's own class and type code; the array functions
// overwrite them with the real element's.
ScriptFieldCommand MakeFieldCommand(const ScriptFieldDescription& description)
{
    ScriptFieldCommand command;
    command.field = description.field;
    command.name = description.name;
    command.typeName = description.fieldClass != nullptr ? mono_class_get_name(description.fieldClass) : nullptr;
    command.fieldClass = description.fieldClass;
    command.elementType = description.elementType;
    // This offset counts the object header, which GetScriptFieldAddress takes off again for raw
    // struct data. With a 16-byte header, a struct field reported at 24 lies 8 bytes into the raw
    // data.
    command.offset = int(mono_field_get_offset(description.field));
    command.metaFlags = description.metaFlags;
    command.elementClass = description.fieldClass;
    command.elementElementType = description.elementType;
    return command;
}

ScriptFieldTransferKind KindOf(const ScriptFieldDescription& description)
{
    return ScriptFieldTransferKind(description.key.kind);
}

// The command's flags say which callback it is; callBefore and callAfter say which ones the
// running kind allows, and the method runs only where the two agree. In a read list the "before"
// command is present but has no effect, because reading passes callBefore as false. The data must
// be a managed object, as it becomes the target of the call; raw struct data is skipped.
void CallbackConverter(const ScriptFieldCommand& command, ScriptFieldContext& context, bool callBefore, bool callAfter)
{
    if (command.callbackMethod == nullptr || context.data == nullptr || !context.boxed)
        return;
    if (!((command.callbackBefore && callBefore) || (command.callbackAfter && callAfter)))
        return;
    ScriptingInvocationNoArgs invocation(command.callbackMethod);
    invocation.object = static_cast<ScriptingObjectPtr>(context.data);
    invocation.context = GetInstanceIDFromScriptingWrapper(invocation.object);
    invocation.InvokeSimple();
}

void WriteCallbackConverter(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    CallbackConverter(command, context, true, false);
}

void ReadCallbackConverter(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    CallbackConverter(command, context, false, true);
}

void RemapCallbackConverter(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // The null test must come first, since GetTransfer dereferences the pointer. A remap calls the
    // "before" method on each run, but the "after" method only when the transfer says it is
    // writing back.
    const bool writesBack = context.transfer != nullptr && context.GetTransfer<PPtrRemapTransfer>().IsWritingBack();
    CallbackConverter(command, context, true, writesBack);
}

// Type tree lists contain callback commands like the other kinds, but running them calls no
// managed code.
void TypeTreeCallbackConverter(const ScriptFieldCommand&, ScriptFieldContext&)
{
}

}

// An unknown kind gives null, which ExecuteScriptFieldCommands passes over.
ScriptFieldConverter GetScriptFieldCallbackConverter(ScriptFieldTransferKind kind)
{
    switch (kind)
    {
    case kScriptFieldRead: return ReadCallbackConverter;
    case kScriptFieldWrite: return WriteCallbackConverter;
    case kScriptFieldRemap: return RemapCallbackConverter;
    case kScriptFieldTypeTree: return TypeTreeCallbackConverter;
    }
    return nullptr;
}

bool IsArrayOrListClass(ScriptingClassPtr klass)
{
    return klass != nullptr && (ClassTypeCode(klass) == kScriptingTypeSZArray || IsGenericListClass(klass));
}

// Returns null for anything that is neither a one-dimensional array nor a generic list. A list's
// element class is found through its backing array field: List<int> has an int[] items field,
// whose element class is int.
ScriptingClassPtr GetArrayOrListElementClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    if (ClassTypeCode(klass) == kScriptingTypeSZArray)
        return mono_class_get_element_class(klass);
    if (!IsGenericListClass(klass))
        return nullptr;
    ScriptingFieldPtr items = GetGenericListItemsField(klass);
    ScriptingClassPtr arrayClass = items != nullptr ? GetScriptingClassOfField(items) : nullptr;
    if (arrayClass == nullptr || ClassTypeCode(arrayClass) != kScriptingTypeSZArray)
        return nullptr;
    return mono_class_get_element_class(arrayClass);
}

// A class qualifies for field-by-field transfer when it carries the serializable type flag, is
// concrete, and comes from an assembly the MonoManager has an index for. With no manager, nothing
// qualifies.
bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    if ((mono_class_get_flags(klass) & kTypeSerializable) == 0 || ClassIsAbstract(klass) ||
        ClassIsInterfaceOrGenericParameter(klass))
        return false;
    ScriptingImagePtr image = mono_class_get_image(klass);
    // Many core library types carry the serializable flag too, DateTime for one, so the flag alone
    // would let their internal fields in.
    if (image == mono_get_corlib())
        return false;
    MonoManager* manager = FindMonoManager();
    return manager != nullptr && manager->GetAssemblyIndexFromImage(image) != -1;
}

// Exclusions come first and win over any attribute: a public readonly field, or a private static
// one marked for serialization, is still refused. What is left is accepted if public, or if the
// walked class or the field itself carries the matching attribute. It also resets metaFlags to the
// base value, which the Add functions later extend.
bool IsScriptFieldSerialized(ScriptFieldCommandList&, ScriptingClassPtr walkedClass, int depth,
                             ScriptFieldDescription& description, const CommonScriptingClasses& common)
{
    description.metaFlags = kScriptFieldMetaFlags;
    if (description.fieldAttributes & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized))
        return false;
    if (description.elementType == kScriptingTypeClass)
    {
        if (common.systemMulticastDelegate != nullptr &&
            mono_class_is_subclass_of(description.fieldClass, common.systemMulticastDelegate, 0))
            return false;
        // A class holding a field of its own type, like Node with "Node next", would otherwise be
        // expanded inside itself down to the depth limit. Classes derived from the common object
        // class are exempt because they are stored as references and not expanded.
        if (description.fieldClass == walkedClass &&
            !(common.object != nullptr && ScriptingClassIsSubclassOf(description.fieldClass, common.object)))
            return false;
    }
    // Ends the recursion that the self-type test does not catch, such as A holding B holding A, or
    // Node holding Node[]. From this depth on, class, array and list fields are dropped, object
    // references included, while numbers, strings and structs remain. Structs cannot contain
    // themselves by value, so they end without a limit.
    if (depth >= kScriptFieldMaxDepth &&
        (description.elementType == kScriptingTypeClass || IsArrayOrListClass(description.fieldClass)))
        return false;
    if (description.name == nullptr || std::strchr(description.name, '.') != nullptr)
        return false;
    if (IsPublicFieldAttributes(description.fieldAttributes))
        return true;
    // The class asked is the one being walked, so during a base class pass it is the base and not
    // the script class the list is built for.
    if (ScriptingClassHasAttribute(walkedClass, common.serializePrivateVariables))
        return true;
    return ScriptingFieldHasAttribute(walkedClass, description.field, common.serializeField);
}

void AddSerializationCallbackCommand(ScriptingMethodPtr interfaceMethod, ScriptingClassPtr callbackInterface,
                                     ScriptingClassPtr klass, ScriptFieldCommandList& list, bool after, bool before,
                                     ScriptFieldTransferKind kind)
{
    if (interfaceMethod == nullptr || callbackInterface == nullptr || klass == nullptr)
        return;
    // Structs get no callback command, because CallbackConverter needs a managed object to call
    // on. The last argument, 1, makes the subclass test look at interfaces as well.
    if (mono_class_is_valuetype(klass) || !mono_class_is_subclass_of(klass, callbackInterface, 1))
        return;
    // The runtime's virtual lookup needs an object; no constructor runs.
    ScriptingObjectPtr probe = NewScriptingObject(klass);
    // Resolves the interface method to the implementation klass really uses, once while the list
    // is built, so running the command needs no lookup.
    ScriptingMethodPtr method = probe != nullptr ? GetScriptingMethodOverride(probe, interfaceMethod) : nullptr;
    if (method == nullptr)
        return;
    ScriptFieldCommand command;
    command.converter = GetScriptFieldCallbackConverter(kind);
    command.callbackMethod = method;
    command.callbackBefore = before ? 1 : 0;
    command.callbackAfter = after ? 1 : 0;
    list.push_back(command);
}

// The nested commands are built into a list of their own first, because the owning command stands
// before them and must already know how many follow. The result in the list is the owner, then its
// nested commands.
void AddNestedClassCommands(ScriptFieldDescription& description, ScriptFieldCommandList& list)
{
    ScriptFieldConverter converter = ChooseFieldConverter(KindOf(description), kScriptFieldRoleNestedClass);
    if (converter == nullptr)
        return;
    ScriptFieldCommandList nested;
    BuildScriptFieldCommands(description.fieldClass, *description.common, description.depth + 1, description.key,
                             nested);
    // Callback commands count as well, so a nested class with callbacks but no reference fields
    // keeps its command. In the other kinds an empty class is kept with a count of 0.
    if (description.key.referencesOnly && nested.empty())
        return;
    ScriptFieldCommand command = MakeFieldCommand(description);
    command.converter = converter;
    // Counts everything below the field, not just direct members. If A has an int and a B, and B
    // has two ints, B's command has count 2 and A's has 1 + 1 + 2 = 4. Taking too few would make
    // the outer loop run the leftovers against the wrong object.
    command.nestedCount = int(nested.size());
    list.push_back(command);
    list.insert(list.end(), nested.begin(), nested.end());
}

// The nested commands describe a single element and are stored once, whatever the array's length.
// The wrapper becomes the command's converter, and the nested-class element converter goes beside
// it; without both, the field gets no command.
void AddNestedClassArrayCommands(ScriptFieldDescription& description, ScriptingClassPtr elementClass,
                                 ScriptFieldCommandList& list)
{
    const ScriptFieldTransferKind kind = KindOf(description);
    ScriptFieldConverter wrapper = ChooseArrayWrapper(kind);
    ScriptFieldConverter element = ChooseElementConverter(kind, kScriptFieldRoleNestedClass);
    if (wrapper == nullptr || element == nullptr)
        return;
    ScriptFieldCommandList nested;
    BuildScriptFieldCommands(elementClass, *description.common, description.depth + 1, description.key, nested);
    if (description.key.referencesOnly && nested.empty())
        return;
    ScriptFieldCommand command = MakeFieldCommand(description);
    command.converter = wrapper;
    command.elementConverter = element;
    command.elementClass = elementClass;
    command.elementElementType = ClassTypeCode(elementClass);
    command.elementTypeName = mono_class_get_name(elementClass);
    command.nestedCount = int(nested.size());
    list.push_back(command);
    list.insert(list.end(), nested.begin(), nested.end());
}

void AddScriptArrayFieldCommand(ScriptFieldDescription& description, ScriptFieldCommandList& list)
{
    ScriptingClassPtr elementClass = GetArrayOrListElementClass(description.fieldClass);
    if (elementClass == nullptr)
        return;
    const int elementType = ClassTypeCode(elementClass);
    ScriptFieldRole role = kScriptFieldRoleCount;
    // The element goes through the same choice as a single field. An element that is itself an
    // array or list matches no row, so int[][] and List<List<int>> get no command.
    const FieldChoice choice = ChooseFieldRole(elementType, elementClass, description, role);
    if (choice == kChoiceNone || (choice == kChoiceValue && description.key.referencesOnly))
        return;
    if (choice == kChoiceNested)
    {
        AddNestedClassArrayCommands(description, elementClass, list);
        return;
    }
    const ScriptFieldTransferKind kind = KindOf(description);
    ScriptFieldConverter wrapper = ChooseArrayWrapper(kind);
    ScriptFieldConverter element = ChooseElementConverter(kind, role);
    if (wrapper == nullptr || element == nullptr)
        return;
    // Must happen before MakeFieldCommand, which copies metaFlags into the command.
    if (role == kScriptFieldRoleBool)
        description.metaFlags |= kMetaIntegerAsBoolean;
    ScriptFieldCommand command = MakeFieldCommand(description);
    command.converter = wrapper;
    command.elementConverter = element;
    command.elementClass = elementClass;
    command.elementElementType = elementType;
    command.elementTypeName = mono_class_get_name(elementClass);
    list.push_back(command);
}

void AddScriptFieldCommand(ScriptFieldDescription& description, ScriptFieldCommandList& list)
{
    // Arrays and lists are split off first, as their role depends on the element class and not on
    // the field's own class.
    if (IsArrayOrListClass(description.fieldClass))
    {
        AddScriptArrayFieldCommand(description, list);
        return;
    }
    ScriptFieldRole role = kScriptFieldRoleCount;
    const FieldChoice choice = ChooseFieldRole(description.elementType, description.fieldClass, description, role);
    if (choice == kChoiceNone || (choice == kChoiceValue && description.key.referencesOnly))
        return;
    if (choice == kChoiceNested)
    {
        AddNestedClassCommands(description, list);
        return;
    }
    ScriptFieldConverter converter = ChooseFieldConverter(KindOf(description), role);
    if (converter == nullptr)
        return;
    // Turns the base flags 0x800 into 0x900, and has to precede the copy made by MakeFieldCommand.
    if (role == kScriptFieldRoleBool)
        description.metaFlags |= kMetaIntegerAsBoolean;
    ScriptFieldCommand command = MakeFieldCommand(description);
    command.converter = converter;
    list.push_back(command);
}

// Appends the commands of klass to list in a fixed order: "before" callback, inherited fields from
// the topmost base down, own fields, "after" callback. For C deriving from B deriving from
// MonoBehaviour that gives before, B's fields, C's fields, after. Existing entries stay, and a
// null class adds nothing. Nested classes come back here through AddScriptFieldCommand with depth
// + 1.
void BuildScriptFieldCommands(ScriptingClassPtr klass, const CommonScriptingClasses& common, int depth,
                              ScriptFieldTransferKey key, ScriptFieldCommandList& list, bool baseClassPass)
{
    if (klass == nullptr)
        return;
    const ScriptFieldTransferKind kind = ScriptFieldTransferKind(key.kind);
    // Only the outermost pass adds callbacks. A base pass adding its own would call the same
    // object's methods once more for each base class.
    if (!baseClassPass)
        AddSerializationCallbackCommand(common.onBeforeSerialize, common.iSerializationCallbackReceiver, klass, list,
                                        false, true, kind);

    ScriptingClassPtr parent = mono_class_get_parent(klass);
    // Stops below the engine's base classes and System.Object, so their fields never enter a list.
    // The base is walked at the same depth: inheritance does not use up the depth limit, only
    // nesting does.
    if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject &&
        parent != common.systemObject)
        BuildScriptFieldCommands(parent, common, depth, key, list, true);

    // Must start as null; mono_class_get_fields keeps its position in it and returns null after
    // the last field. It yields just the fields klass itself declares, which is why bases need
    // their own pass.
    void* iterator = nullptr;
    while (ScriptingFieldPtr field = mono_class_get_fields(klass, &iterator))
    {
        ScriptFieldDescription description;
        description.field = field;
        description.fieldType = mono_field_get_type(field);
        description.fieldClass = description.fieldType != nullptr ? mono_class_from_mono_type(description.fieldType)
                                                                  : nullptr;
        description.elementType = description.fieldType != nullptr ? mono_type_get_type(description.fieldType) : 0;
        description.fieldAttributes = mono_field_get_flags(field);
        description.name = mono_field_get_name(field);
        description.key = key;
        description.metaFlags = 0;
        description.depth = depth;
        description.common = &common;
        if (IsScriptFieldSerialized(list, klass, depth, description, common))
            AddScriptFieldCommand(description, list);
    }

    // Added last so that, when the list runs in order, the object's fields have all been handled
    // before its "after" method is called.
    if (!baseClassPass)
        AddSerializationCallbackCommand(common.onAfterDeserialize, common.iSerializationCallbackReceiver, klass, list,
                                        true, false, kind);
}

// The runtime queries behind the scripting helpers.
#include "Runtime/Mono/ScriptingUtility.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

// The array must not be null; GetScriptingArraySizeOrZero is the form for callers that may hold
// none.
int GetScriptingArraySize(ScriptingArrayPtr array)
{
    return int(mono_array_length(array));
}

int GetScriptingArraySizeOrZero(ScriptingArrayPtr array)
{
    return array != nullptr ? GetScriptingArraySize(array) : 0;
}

// Nothing is checked here: index must lie within the array and elementSize must be the real size
// of its elements, because the address is computed from both.
void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, int index, size_t elementSize)
{
    return mono_array_addr_with_size(array, int(elementSize), uintptr_t(index));
}

// Only allocates the object, with its fields zeroed; no constructor runs until
// RunDefaultConstructor or CallDefaultConstructor is called on it.
ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass)
{
    return klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

// The 1 asks for a pinned handle: the object is neither moved nor collected until the handle is
// given to ScriptingGCHandleFree.
ScriptingGCHandle ScriptingGCHandleNewPinned(ScriptingObjectPtr object)
{
    return mono_gchandle_new(object, 1);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    if (handle != 0)
        mono_gchandle_free(handle);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}

bool UnboxBool(ScriptingObjectPtr object)
{
    // The class must be exactly the core library's boolean, because the unboxed bytes are then
    // read as one. A boxed integer 1 therefore gives false.
    if (object == nullptr || mono_object_get_class(object) != mono_get_boolean_class())
        return false;
    return *static_cast<MonoBoolean*>(mono_object_unbox(object)) != 0;
}

ScriptingObjectPtr GetSystemTypeOfClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)));
}

const char* GetScriptingClassName(ScriptingClassPtr klass)
{
    return mono_class_get_name(klass);
}

const char* GetScriptingClassNamespace(ScriptingClassPtr klass)
{
    return mono_class_get_namespace(klass);
}

const char* GetScriptingClassImageName(ScriptingClassPtr klass)
{
    return mono_image_get_name(mono_class_get_image(klass));
}

ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass)
{
    return mono_class_get_parent(klass);
}

ScriptingClassPtr GetScriptingClassOfObject(ScriptingObjectPtr object)
{
    return mono_object_get_class(object);
}

// Gives the class of the field's declared type, not the class that declares the field.
ScriptingClassPtr GetScriptingClassOfField(ScriptingFieldPtr field)
{
    return mono_class_from_mono_type(mono_field_get_type(field));
}

bool IsScriptingClassEnum(ScriptingClassPtr klass)
{
    return mono_class_is_enum(klass) != 0;
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    if (klass == nullptr || base == nullptr)
        return false;
    // The 1 makes interfaces count, so a class that implements base passes as well. A class also
    // counts as a subclass of itself.
    return mono_class_is_subclass_of(klass, base, 1) != 0;
}

namespace {

// Takes over the attribute info and frees it, which is why the callers below pass the runtime's
// result straight in. Null info means that there are no attributes.
bool AttributesContain(MonoCustomAttrInfo* attributes, ScriptingClassPtr attribute)
{
    if (attributes == nullptr)
        return false;
    const bool found = mono_custom_attrs_has_attr(attributes, attribute) != 0;
    mono_custom_attrs_free(attributes);
    return found;
}

}

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute)
{
    if (klass == nullptr || attribute == nullptr)
        return false;
    return AttributesContain(mono_custom_attrs_from_class(klass), attribute);
}

bool ScriptingFieldHasAttribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attribute)
{
    if (klass == nullptr || field == nullptr || attribute == nullptr)
        return false;
    return AttributesContain(mono_custom_attrs_from_field(klass, field), attribute);
}

bool ScriptingMethodHasAttribute(ScriptingRuntimeMethodPtr method, ScriptingClassPtr attribute)
{
    if (method == nullptr || attribute == nullptr)
        return false;
    return AttributesContain(mono_custom_attrs_from_method(method), attribute);
}

// Comparing the image keeps out a class of the same name from another assembly. The `1 in the name
// is the runtime's mark for one type parameter.
bool IsGenericListClass(ScriptingClassPtr klass)
{
    return klass != nullptr && mono_class_get_image(klass) == mono_get_corlib() &&
           std::strcmp(mono_class_get_name(klass), "List`1") == 0;
}

ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass)
{
    return mono_class_get_field_from_name(klass, kGenericListItemsFieldName);
}

bool IsScriptingMethodInstance(const ScriptingMethod* method)
{
    return method != nullptr && method->isInstance;
}

// A method that returns nothing gives the class of System.Void, not null; null is left for a
// missing signature or return type.
ScriptingClassPtr GetScriptingMethodReturnClass(const ScriptingMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method->method);
    MonoType* returnType = signature != nullptr ? mono_signature_get_return_type(signature) : nullptr;
    return returnType != nullptr ? mono_class_from_mono_type(returnType) : nullptr;
}

ScriptingTypePtr GetScriptingMethodFirstParameterType(const ScriptingMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method->method);
    // The manager is needed because the answer comes from its type registry. The parameter count
    // is tested first, so the fetch below has a parameter to return.
    if (signature == nullptr || mono_signature_get_param_count(signature) == 0 || FindScriptingManager() == nullptr)
        return nullptr;
    // Starting from a null iterator makes the runtime hand out the first parameter.
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(signature, &iterator);
    return GetScriptingTypeRegistry().GetType(mono_class_from_mono_type(parameter));
}

ScriptingMethodPtr GetScriptingMethodOverride(ScriptingObjectPtr object, const ScriptingMethod* method)
{
    if (object == nullptr || method == nullptr || FindScriptingManager() == nullptr)
        return nullptr;
    // The runtime resolves by the object's actual class: given a base class's virtual method,
    // target is the override that this object would run, or the method itself when nothing
    // overrides it.
    MonoMethod* target = mono_object_get_virtual_method(object, method->method);
    return target != nullptr ? GetScriptingMethodRegistry().GetRecord(target) : nullptr;
}

void GetScriptingClassMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods, int flags)
{
    // Without a manager the caller's list is left as it was, not cleared.
    if (FindScriptingManager() != nullptr)
        GetScriptingMethodRegistry().GetMethods(klass, methods, flags);
}

ScriptingTypePtr GetScriptingTypeOfSystemType(ScriptingObjectPtr systemType)
{
    return FindScriptingManager() != nullptr ? GetScriptingTypeRegistry().GetTypeFromSystemType(systemType) : nullptr;
}

// Searches only the methods the object's own class declares, not those of its parents. A null
// exceptionOut value does not prove that a constructor ran: it is also what remains when no
// parameterless one is found or the thread is not attached.
void CallDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
        {
            ErrorString(FormatString("Error looking up signature for method %s.%s", mono_class_get_name(klass),
                                     mono_method_get_name(method)).c_str());
            // A method whose signature cannot be read is reported and passed over, so a
            // constructor later in the list is still found.
            continue;
        }
        if (std::strcmp(mono_method_get_name(method), ".ctor") != 0 || mono_signature_get_param_count(signature) != 0)
            continue;
        if (!CheckCurrentThreadAttachedToScripting())
            return;
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, object, nullptr, &exception);
        *exceptionOut = reinterpret_cast<MonoException*>(exception);
        return;
    }
}

// An exception from the constructor ends here in the log. The caller is not told, and keeps an
// object whose construction may have stopped halfway.
void RunDefaultConstructor(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    CallDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), 0, nullptr);
}

ScriptingObjectPtr GetOrCreateFieldObject(ScriptingFieldPtr field, void* object, bool isUnboxedValue, bool store)
{
    // The runtime counts field offsets from the start of a boxed object, header included, while an
    // unboxed value begins at its first field. With a 16-byte header, an offset of 24 becomes 8.
    const size_t offset = mono_field_get_offset(field) - (isUnboxedValue ? GetScriptingObjectHeaderSize() : 0);
    MonoObject** slot = reinterpret_cast<MonoObject**>(static_cast<char*>(object) + offset);
    if (*slot != nullptr)
        return *slot;
    MonoObject* created = NewScriptingObject(GetScriptingClassOfField(field));
    // The new object is returned even when its constructor threw. If nothing could be created, the
    // null passes through, as RunDefaultConstructor accepts it.
    RunDefaultConstructor(created);
    // Without store the field stays null, so the next call for it creates another object.
    if (store)
        *slot = created;
    return created;
}

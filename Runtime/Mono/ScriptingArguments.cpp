// Argument records and their check against a method's signature.
#include "Runtime/Mono/ScriptingArguments.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"

// Starts the record empty, as the plain arrays would otherwise hold indeterminate values.
ScriptingArguments::ScriptingArguments()
{
    Clear();
}

void ScriptingArguments::Clear()
{
    std::memset(values, 0, sizeof(values));
    std::memset(arguments, 0, sizeof(arguments));
    std::memset(kinds, 0, sizeof(kinds));
    count = 0;
}

// Checks for room without taking the slot; the add methods raise count themselves. With count 10
// the eleventh add logs, and the record stays as it was.
bool ScriptingArguments::ReserveSlot()
{
    if (count < kMaxArguments)
        return true;
    ErrorString("Too many arguments for a scripting invocation (at most 10); the argument is dropped");
    return false;
}

void ScriptingArguments::AddBoolean(bool value)
{
    if (!ReserveSlot())
        return;
    values[count] = value ? 1 : 0;
    // Points into this record's own storage, so the pointer is good only while the record lives
    // and stays where it is.
    arguments[count] = &values[count];
    kinds[count++] = kBoolean;
}

void ScriptingArguments::AddInt(int value)
{
    if (!ReserveSlot())
        return;
    std::memcpy(&values[count], &value, sizeof(value));
    arguments[count] = &values[count];
    kinds[count++] = kInteger;
}

void ScriptingArguments::AddFloat(float value)
{
    if (!ReserveSlot())
        return;
    // Copies the bits without converting the number: 1.0f is stored as 0x3F800000, which the
    // runtime reads back as a float through the address.
    std::memcpy(&values[count], &value, sizeof(value));
    arguments[count] = &values[count];
    kinds[count++] = kFloat;
}

void ScriptingArguments::AddString(const char* text)
{
    if (!ReserveSlot())
        return;
    arguments[count] = CreateScriptingStringFromUtf8(text);
    kinds[count++] = kString;
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    if (!ReserveSlot())
        return;
    // References are passed as the pointer itself, not as an address in `values`. Null is
    // accepted.
    arguments[count] = object;
    kinds[count++] = kObject;
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    if (!ReserveSlot())
        return;
    arguments[count] = array;
    kinds[count++] = kArray;
}

// Drops arguments from the end: three arguments for a method with one parameter leave only the
// first. Calling it before MatchesMethod lets surplus arguments pass the count check.
void ScriptingArguments::LimitToMethod(const ScriptingMethod* method)
{
    const int parameters = GetScriptingMethodParameterCount(method);
    if (parameters < count)
        count = parameters;
}

bool ScriptingArguments::MatchesMethod(const ScriptingMethod* method) const
{
    if (method == nullptr || method->method == nullptr)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method->method);
    if (signature == nullptr || int(mono_signature_get_param_count(signature)) != count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < count; ++i)
    {
        // Has to run for every argument, including those not checked, because each call moves the
        // iterator one parameter on. Skipping it would compare later arguments with the wrong
        // parameter.
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (kinds[i] != kObject || arguments[i] == nullptr || parameter == nullptr)
            continue;
        MonoClass* argumentClass = mono_object_get_class(static_cast<MonoObject*>(arguments[i]));
        if (!mono_class_is_subclass_of(argumentClass, mono_class_from_mono_type(parameter), 0))
            return false;
    }
    return true;
}

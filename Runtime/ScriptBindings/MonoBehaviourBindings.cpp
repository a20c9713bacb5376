// MonoBehaviour bindings: the internal calls through which scripts start and stop coroutines.
#include "Runtime/ScriptBindings/MonoBehaviourBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace {

// Starts and stops coroutines on the native MonoBehaviour behind a managed object. All four calls
// find that component through this lookup, but failures are reported in two ways:
// CoroutineStarterOf raises an argument exception with a message, StopperOf a bare null reference.
// After either, the call returns without touching a component.
MonoBehaviour* ScriptComponentOf(MonoObject* self)
{
    return GetCachedObjectFromScriptingWrapper<MonoBehaviour>(self);
}

// The script component a coroutine starts on; raises the start call's exceptions and gives null
// for a null argument or an object that is not a script component.
MonoBehaviour* CoroutineStarterOf(MonoObject* self, const void* argument)
{
    // The argument is tested before self, so a null enumerator or method name raises the null
    // exception even when self is not a script component.
    if (argument == nullptr)
    {
        RaiseNullException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = ScriptComponentOf(self);
    // There is no early return here: behaviour is already null and is returned below, which is
    // what the start calls test for.
    if (behaviour == nullptr)
        RaiseArgumentException("Coroutines can only be started from a MonoBehaviour");
    return behaviour;
}

MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* enumerator)
{
    MonoBehaviour* behaviour = CoroutineStarterOf(self, enumerator);
    return behaviour != nullptr ? behaviour->StartCoroutineManaged(enumerator) : nullptr;
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    MonoBehaviour* behaviour = CoroutineStarterOf(self, methodName);
    // The temporary UTF-8 string lives until the end of the full expression, so the c_str()
    // pointer stays valid while StartCoroutineByName runs, but not after it.
    return behaviour != nullptr ? behaviour->StartCoroutineByName(ConvertScriptingStringToUtf8(methodName).c_str(), value)
                                : nullptr;
}

// A null or destroyed script component raises the null reference without a message.
MonoBehaviour* StopperOf(MonoObject* self)
{
    MonoBehaviour* behaviour = ScriptComponentOf(self);
    if (behaviour == nullptr)
        RaiseNullExceptionNoMessage();
    return behaviour;
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = StopperOf(self);
    // A null method name stops nothing and raises nothing, whereas starting a coroutine with a
    // null name raises. Self is still checked first, so an invalid one raises whatever the name
    // is.
    if (behaviour != nullptr && methodName != nullptr)
        behaviour->StopCoroutine(ConvertScriptingStringToUtf8(methodName).c_str());
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self)
{
    if (MonoBehaviour* behaviour = StopperOf(self))
        behaviour->StopAllCoroutines();
}

}  // namespace

void RegisterMonoBehaviourBindings()
{
    AddScriptingInternalCall("OrvelEngine.MonoBehaviour::StartCoroutine_Auto",
                             reinterpret_cast<const void*>(&MonoBehaviour_StartCoroutine_Auto));
    AddScriptingInternalCall("OrvelEngine.MonoBehaviour::StartCoroutine",
                             reinterpret_cast<const void*>(&MonoBehaviour_StartCoroutine));
    AddScriptingInternalCall("OrvelEngine.MonoBehaviour::StopCoroutine",
                             reinterpret_cast<const void*>(&MonoBehaviour_StopCoroutine));
    AddScriptingInternalCall("OrvelEngine.MonoBehaviour::StopAllCoroutines",
                             reinterpret_cast<const void*>(&MonoBehaviour_StopAllCoroutines));
}

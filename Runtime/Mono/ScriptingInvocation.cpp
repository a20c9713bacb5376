// Invocation of managed methods and the static-call helpers.
#include "Runtime/Mono/ScriptingInvocation.h"

#include <cstdint>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"

// Calls managed methods from native code, through either a method's direct entry or
// mono_runtime_invoke. An invocation object holds the method, target and arguments; its Invoke
// variants lead through InvokeWithArguments to InvokeScriptingMethod, which picks the route, and
// the exception that comes back is stored and, if wanted, logged. The static-call helpers find a
// plain MonoMethod instead and meet in InvokeRuntimeMethod. Both paths test that the thread is
// attached before managed code runs. Invoke does not test the binding, so Check or InvokeChecked
// is needed wherever the method, target or arguments might not fit.
ScriptingInvocationNoArgs::ScriptingInvocationNoArgs() : ScriptingInvocationNoArgs(nullptr)
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingMethodPtr method_)
    : method(method_), object(nullptr), context(0), logException(true), exception(nullptr)
{
}

bool ScriptingInvocationNoArgs::Check()
{
    // Has to come first, because the two tests after it read the method record.
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    if (method->isInstance && object == nullptr)
    {
        ReportLogMessage(FormatString("Failed to call instance function %s because the no object was provided",
                                      GetScriptingMethodName(method)).c_str(),
                         0, "", __LINE__, kLogModeError, nullptr, context);
        return false;
    }
    if (!method->isInstance && object != nullptr)
    {
        ReportLogMessage(FormatString("Failed to call static function %s because an object was provided",
                                      GetScriptingMethodName(method)).c_str(),
                         0, "", __LINE__, kLogModeError, nullptr, context);
        return false;
    }
    return true;
}

// The common end of both Invoke variants. exceptionOut must point to a real slot, since it is
// written and read without a test.
ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithArguments(ScriptingArguments& arguments,
                                                                  ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(method, object, arguments, exceptionOut);
    // Overwritten on each call, so a reused invocation object does not keep the exception of an
    // earlier call.
    exception = *exceptionOut;
    if (exception == nullptr)
        return result;
    // With logging off the caller does the reporting; the exception is still in both the slot and
    // the member.
    if (logException)
        LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(exception), context, "");
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingArguments none;
    return InvokeWithArguments(none, exceptionOut);
}

// Invoke is virtual, so on a ScriptingInvocation this passes that object's arguments. The local
// slot is gone on return, but the exception stays readable in the member.
ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeSimple()
{
    ScriptingExceptionPtr ownException = nullptr;
    return Invoke(&ownException);
}

ScriptingInvocation::ScriptingInvocation() : ScriptingInvocationNoArgs(nullptr)
{
}

ScriptingInvocation::ScriptingInvocation(ScriptingMethodPtr method_) : ScriptingInvocationNoArgs(method_)
{
}

// GetScriptingMethodRegistry dereferences the manager, so its presence is tested first. Without
// one the method stays null, which Check then reports.
ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingManager() != nullptr
                                    ? GetScriptingMethodRegistry().GetMethod(klass, methodName, kMethodSearchAny)
                                    : nullptr)
{
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeWithArguments(arguments, exceptionOut);
}

bool ScriptingInvocation::Check()
{
    // The order matters: arguments are compared only once the base check has ruled out a null
    // method.
    return ScriptingInvocationNoArgs::Check() && arguments.MatchesMethod(method);
}

bool ScriptingInvocation::InvokeBoolean(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingObjectPtr result = Invoke(exceptionOut);
    if (*exceptionOut != nullptr)
        return false;
    // A call through the native entry made it before it called.
    if (method->directCode.load(std::memory_order_acquire) != nullptr)
        return result != nullptr;
    // Only a boxed result may be unboxed. The direct route returns the answer itself as a pointer
    // value, 1 for true and 0 for false, and reading 1 as an object would access an invalid
    // address.
    return UnboxBool(result);
}

// Null can mean a failed check, an exception, or a method that returned nothing, so the result
// alone does not show whether the call ran.
ScriptingObjectPtr ScriptingInvocation::InvokeChecked()
{
    if (!Check())
        return nullptr;
    return InvokeSimple();
}

// Does not log exceptions; that is left to the callers. On an unattached thread it returns null
// with the exception slot also null, so an empty slot does not prove that the method ran.
ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    if (!CheckCurrentThreadAttachedToScripting())
        return nullptr;
    if (void* entry = GetScriptingMethodDirectEntry(method))
    {
        // The kind of return value selects the function type for the cast, which must match the
        // entry's real signature. None of these types has room for the arguments, so they are not
        // passed here. A kind without a case falls through to the runtime's invoke.
        switch (method->directReturn)
        {
            case kScriptingDirectReturnBoolean:
            {
                // The raw answer: nonzero for true.
                typedef MonoBoolean (*BooleanEntry)(MonoObject*, MonoException**);
                MonoBoolean value = reinterpret_cast<BooleanEntry>(entry)(object, exceptionOut);
                // Squeezes the answer into the pointer: a raw 255 becomes 1. The value is not an
                // object and must not be dereferenced.
                return reinterpret_cast<ScriptingObjectPtr>(uintptr_t(value != 0 ? 1 : 0));
            }
            case kScriptingDirectReturnObject:
            {
                typedef MonoObject* (*ObjectEntry)(MonoObject*, MonoException**);
                return reinterpret_cast<ObjectEntry>(entry)(object, exceptionOut);
            }
            case kScriptingDirectReturnNone:
            {
                typedef void (*VoidEntry)(MonoObject*, MonoException**);
                reinterpret_cast<VoidEntry>(entry)(object, exceptionOut);
                return nullptr;
            }
        }
    }
    // The runtime reports the exception as a plain MonoObject, hence the separate variable and the
    // cast into the caller's slot.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method->method, object, arguments.GetArgumentPointers(), &exception);
    *exceptionOut = reinterpret_cast<MonoException*>(exception);
    return exception == nullptr ? result : nullptr;
}

bool InvokeScriptingMethodWithoutArguments(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                           ScriptingInstanceID context)
{
    if (!CheckCurrentThreadAttachedToScripting())
        return false;
    ScriptingExceptionPtr exception = nullptr;
    // Only entries without a return value are called straight from here, as they need no choice of
    // signature. Other kinds go through InvokeScriptingMethod, which makes that choice.
    void* entry = method->directReturn == kScriptingDirectReturnNone ? GetScriptingMethodDirectEntry(method) : nullptr;
    if (entry != nullptr)
    {
        typedef void (*VoidEntry)(MonoObject*, MonoException**);
        reinterpret_cast<VoidEntry>(entry)(object, &exception);
    }
    else
    {
        ScriptingArguments none;
        InvokeScriptingMethod(method, object, none, &exception);
    }
    if (exception == nullptr)
        return true;
    // InvokeScriptingMethod leaves logging to its caller, so this is the one log entry for either
    // branch.
    LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(exception), context, "");
    return false;
}

ScriptingObjectPtr InvokeRuntimeMethod(ScriptingRuntimeMethodPtr method, void** arguments,
                                       ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    if (!CheckCurrentThreadAttachedToScripting())
        return nullptr;
    MonoObject* exception = nullptr;
    // The target is null, so the method must be static. There is no method record here and
    // therefore no direct entry to try.
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        *exceptionOut = reinterpret_cast<MonoException*>(exception);
        LogScriptingException(exception, 0, nullptr);
        return nullptr;
    }
    return result;
}

ScriptingObjectPtr CallStaticMethodByName(ScriptingClassPtr klass, const char* methodName, void** arguments,
                                          ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    // A parameter count of -1 accepts any signature. With overloads, the caller's argument array
    // has to fit whichever one is found.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s in class %s because it wasn't found.", methodName,
                                 klass != nullptr ? mono_class_get_name(klass) : "").c_str());
        return nullptr;
    }
    return InvokeRuntimeMethod(method, arguments, exceptionOut);
}

// The exception object is dropped, but InvokeRuntimeMethod has already logged it.
ScriptingObjectPtr CallStaticMethodByName(ScriptingClassPtr klass, const char* methodName, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    return CallStaticMethodByName(klass, methodName, arguments, &exception);
}

ScriptingObjectPtr CallStaticEngineMethod(const char* className, const char* methodName, void** arguments,
                                          ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    MonoMethod* method = FindEngineStaticMethod(className, methodName);
    if (method == nullptr)
    {
        // The lookup gives one null for both a missing class and a missing method, so the message
        // names both.
        ErrorString(FormatString("Couldn't call method %s because the class %s or method couldn't be found.",
                                 methodName, className).c_str());
        return nullptr;
    }
    return InvokeRuntimeMethod(method, arguments, exceptionOut);
}

ScriptingObjectPtr CallStaticEngineMethod(const char* className, const char* methodName, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    return CallStaticEngineMethod(className, methodName, arguments, &exception);
}

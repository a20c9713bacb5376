// One call of a managed method: binds a method record to a target (none for a static method),
// checks the binding, calls through the method's direct code or the runtime's invoke and logs
// a managed exception in one place. Short-lived values on the caller's stack; any attached
// thread may use them with records looked up beforehand.
#pragma once

#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingTypes.h"

class ScriptingInvocationNoArgs {
public:
    ScriptingInvocationNoArgs();
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method);

    /// Calls without checking the binding; null after an exception (kept in `exception`).
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exceptionOut);
    /// Reports a missing method, an instance method without object or a static one with one.
    virtual bool Check();
    /// Invoke with an exception slot of its own.
    ScriptingObjectPtr InvokeSimple();

    ScriptingMethodPtr method;
    ScriptingObjectPtr object;
    /// Instance ID of the engine object named in error reports; 0 = none.
    ScriptingInstanceID context;
    bool logException;
    ScriptingExceptionPtr exception;

protected:
    ScriptingObjectPtr InvokeWithArguments(ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs {
public:
    ScriptingInvocation();
    explicit ScriptingInvocation(ScriptingMethodPtr method);
    /// Looks the method up by class and name with no search restriction.
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exceptionOut) override;
    /// The binding check, then the argument check (a mismatch is not reported).
    bool Check() override;
    bool InvokeBoolean(ScriptingExceptionPtr* exceptionOut);
    /// Null without a call when Check fails.
    ScriptingObjectPtr InvokeChecked();
    void LimitToMethod() { arguments.LimitToMethod(method); }

    ScriptingArguments arguments;
};

/// Calls the record: through its direct code when it has one (target object and exception
/// slot; the raw return value), otherwise through the runtime's invoke (boxed value returns).
ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut);
/// A call without arguments whose result is not wanted, as the frame's passes make: a managed
/// exception is logged with the context's instance ID. False after an exception, and (with a
/// report) on an unattached thread.
bool InvokeScriptingMethodWithoutArguments(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                           ScriptingInstanceID context);
/// A static call from any thread: refused with a report on an unattached thread; a managed
/// exception is logged without context and gives null.
ScriptingObjectPtr InvokeRuntimeMethod(ScriptingRuntimeMethodPtr method, void** arguments,
                                       ScriptingExceptionPtr* exceptionOut);
/// The class's first static method of that name, any parameter count.
ScriptingObjectPtr CallStaticMethodByName(ScriptingClassPtr klass, const char* methodName, void** arguments,
                                          ScriptingExceptionPtr* exceptionOut);
ScriptingObjectPtr CallStaticMethodByName(ScriptingClassPtr klass, const char* methodName, void** arguments = nullptr);
/// A static method of an engine class (namespaces OrvelEngine, OrvelEditor, OrvelEditorInternal).
ScriptingObjectPtr CallStaticEngineMethod(const char* className, const char* methodName, void** arguments,
                                          ScriptingExceptionPtr* exceptionOut);
ScriptingObjectPtr CallStaticEngineMethod(const char* className, const char* methodName, void** arguments = nullptr);

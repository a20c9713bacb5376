// What scripts see of background operations: the managed "AsyncOperation" wrapper around a
// native operation, and the operation functions coroutines wait with (the wrapper's internal
// call is in Runtime/ScriptBindings/AsyncOperationBindings).
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class AsyncOperation;

/// Installs the coroutines' operation functions. Main thread, at engine start.
void InstallAsyncOperationScripting();

/// A new managed AsyncOperation (no constructor) holding the operation, which hands it the
/// reference the caller owned; null when there is no operation, or when the wrapper cannot be
/// made (no scripting manager), and then that reference is released.
ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation);
/// The operation a managed AsyncOperation holds (null for null and for objects of other classes);
/// it needs no scripting manager.
AsyncOperation* GetAsyncOperationOfScriptingObject(ScriptingObjectPtr object);
/// The operation a managed AsyncOperation holds, which from now on holds none (null for null):
/// its reference goes to the caller.
AsyncOperation* TakeAsyncOperationOfScriptingObject(ScriptingObjectPtr object);

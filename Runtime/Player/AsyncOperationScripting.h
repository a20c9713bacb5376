// What scripts see of background operations: the managed "AsyncOperation" wrapper around a
// native operation, and the operation functions coroutines wait with (the wrapper's internal
// call is in Runtime/ScriptBindings/AsyncOperationBindings).
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class AsyncOperation;

/// Installs the coroutines' operation functions. Main thread, at engine start.
void InstallAsyncOperationScripting();

/// A new managed AsyncOperation (no constructor) holding the operation, which hands it the
/// reference the caller owned; null when there is no operation or no scripting manager.
ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation);
/// The operation a managed AsyncOperation holds (null for null).
AsyncOperation* GetAsyncOperationOfScriptingObject(ScriptingObjectPtr object);

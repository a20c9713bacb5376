// What scripts see of background operations: the managed "AsyncOperation" wrapper around a
// native operation, its finalizer's release, and the operation functions coroutines wait with.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class AsyncOperation;

/// Installs the coroutines' operation functions and, while the scripting runtime runs,
/// registers the AsyncOperation internal calls. Main thread, at engine start.
void InstallAsyncOperationScripting();

/// A new managed AsyncOperation (no constructor) holding the operation, which hands it the
/// reference the caller owned; null when there is no operation or no scripting manager.
ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation);
/// The operation a managed AsyncOperation holds (null for null).
AsyncOperation* GetAsyncOperationOfScriptingObject(ScriptingObjectPtr object);

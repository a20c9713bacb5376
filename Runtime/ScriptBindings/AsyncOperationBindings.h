// The internal call of the managed AsyncOperation: its finalizer's release.
#pragma once

/// Registers it while the scripting runtime runs. Main thread, at engine start.
void RegisterAsyncOperationBindings();

// The internal call of the managed Coroutine: its finalizer's release of the native record.
#pragma once

/// Registers it while the scripting runtime runs. Main thread.
void RegisterCoroutineBindings();

// The internal calls of the managed Time and PlayerPrefs: the time manager's clock, and the
// preferences store reached through the shell.
#pragma once

/// Registers them while the scripting runtime runs. Main thread, at engine start.
void RegisterTimeAndPreferencesInternalCalls();

// The internal calls of the managed PlayerPrefs: the preferences store reached through the
// shell.
#pragma once

/// Registers them while the scripting runtime runs. Main thread, at engine start.
void RegisterPlayerPrefsBindings();

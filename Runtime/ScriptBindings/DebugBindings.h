// The internal calls of the managed Debug: script log entries reach the central log with the
// script's call stack.
#pragma once

/// Mode flags of script log entries by level: 0 plain, 1 warning, anything else error.
enum {
    kScriptLogModeLog = 0x4400,
    kScriptLogModeWarning = 0x4200,
    kScriptLogModeError = 0x4100,
};
int ScriptLogModeForLevel(int level);

/// Registers them; at scripting start, before the assemblies load.
void RegisterDebugBindings();

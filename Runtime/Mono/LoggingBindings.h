// The internal calls of the managed Debug, OrvelLogWriter and UnhandledExceptionHandler: script
// log entries reach the central log with the script's call stack, console text reaches the
// engine's console, and an unhandled exception on the main thread ends the process. Also the
// log hook Application installs.
#pragma once

#include "Runtime/Core/Log/LogAssert.h"

/// Mode flags of script log entries by level: 0 plain, 1 warning, anything else error.
enum {
    kScriptLogModeLog = 0x4400,
    kScriptLogModeWarning = 0x4200,
    kScriptLogModeError = 0x4100,
};
int ScriptLogModeForLevel(int level);

/// The status a process ends with after an unhandled exception on the main thread.
const int kUnhandledExceptionExitCode = 70;

/// The central log's script hook: calls Application.CallLogCallback with the entry's message,
/// stack trace and type while a scripting manager exists. An exception of the callback is
/// printed to the console; it never reaches the code that logged.
void ForwardLogToScripts(const char* message, const char* stackTrace, LogType type);

/// Debug, OrvelLogWriter, UnhandledExceptionHandler and Application::SetLogCallbackDefined.
void RegisterLoggingInternalCalls();

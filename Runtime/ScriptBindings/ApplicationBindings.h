// The internal calls of the managed Application: quitting, levels and their counters, the
// application's folders, versions, URLs, the frame-rate target, the device language, the
// loading thread's priority and the log hook.
#pragma once

#include "Runtime/Core/Log/LogAssert.h"

/// The central log's script hook: calls Application.CallLogCallback with the entry's message,
/// stack trace and type while a scripting manager exists. An exception of the callback is
/// printed to the console; it never reaches the code that logged.
void ForwardLogToScripts(const char* message, const char* stackTrace, LogType type);

/// Registers them while the scripting runtime runs. Main thread, at engine start.
void RegisterApplicationBindings();

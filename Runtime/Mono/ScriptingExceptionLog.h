// Logging of managed exceptions with their processed stack traces and source locations.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingTypes.h"

/// Mode flags of a logged managed exception.
enum { kLogModeScriptingException = 0x20104 };

struct ScriptingExceptionInfo {
    EngineString message;
    EngineString processedStackTrace;
    EngineString stackTrace;
    /// The record's always-null part, kept for the callers that read it.
    ScriptingObjectPtr unused = nullptr;
    EngineString file;
    int line = -1;
};

ScriptingExceptionInfo ExtractExceptionInfo(ScriptingObjectPtr exception);
/// Logs the exception once, as an exception entry naming the context object; a non-empty
/// prefix goes in front of the message.
void LogScriptingException(ScriptingObjectPtr exception, ScriptingInstanceID context, const char* prefix);
/// Finds the source location a processed stack trace points at (see the .cpp for the rules).
bool ExtractFileAndLine(const char* stackTrace, int& line, EngineString& file);
/// "Unsupported enum type '%s' used for field '%s' in class '%s'".
EngineString BuildUnsupportedEnumMessage(ScriptingFieldPtr field);

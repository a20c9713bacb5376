// Debug bindings: script log entries reach the central log with the script's call stack.
#include "Runtime/ScriptBindings/DebugBindings.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// The source location every script entry names before its stack trace is known.
const char* const kDebugBindingFile = "OrvelEngineDebug";
const int kDebugBindingLine = 49;

// The calling script's stack, formatted by the engine module; empty when the module is not
// loaded or the formatter throws.
EngineString ExtractScriptStackTrace()
{
    MonoManager* manager = FindMonoManager();
    ScriptingMethodPtr extract = manager != nullptr ? manager->GetCommonClasses().extractStackTrace : nullptr;
    if (extract == nullptr)
        return EngineString();
    MonoObject* thrown = nullptr;
    MonoObject* trace = mono_runtime_invoke(extract->method, nullptr, nullptr, &thrown);
    if (thrown != nullptr)
        return EngineString();
    return ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(trace));
}

void Debug_INTERNAL_CALL_DrawLine(const void*, const void*, const void*, float, int) {}

// The context's instance ID is read from the wrapper as it is, without resolving the object.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    const EngineString text = ConvertScriptingStringToUtf8(message);
    const EngineString trace = ExtractScriptStackTrace();
    EngineString file = kDebugBindingFile;
    int line = kDebugBindingLine;
    EngineString scriptFile;
    int scriptLine = 0;
    if (ExtractFileAndLine(trace.c_str(), scriptLine, scriptFile) || !scriptFile.empty())
    {
        file = scriptFile;
        line = scriptLine;
    }
    LogOutput(text.c_str(), trace.c_str(), trace.c_str(), 0, file.c_str(), line, ScriptLogModeForLevel(level),
              nullptr, GetInstanceIDFromScriptingWrapper(context));
}

}  // namespace

int ScriptLogModeForLevel(int level)
{
    switch (level)
    {
        case 0:
            return kScriptLogModeLog;
        case 1:
            return kScriptLogModeWarning;
        default:
            return kScriptLogModeError;
    }
}

void RegisterDebugBindings()
{
    Add("OrvelEngine.Debug::INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&Debug_INTERNAL_CALL_DrawLine));
    Add("OrvelEngine.Debug::Internal_Log", reinterpret_cast<const void*>(&Debug_Internal_Log));
}

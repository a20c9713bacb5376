// GUIUtility bindings: scripts read and write the engine's copy buffer through the explicit
// property GUIUtility.systemCopyBuffer.
#include "Runtime/Mono/GUIUtilityBindings.h"

#include "Runtime/Core/Startup/CopyBuffer.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

ScriptingStringPtr GUIUtility_get_systemCopyBuffer()
{
    return CreateScriptingStringFromUtf8(GetSystemCopyBuffer().c_str());
}

// A null text empties the buffer.
void GUIUtility_set_systemCopyBuffer(ScriptingStringPtr value)
{
    SetSystemCopyBuffer(value != nullptr ? ConvertScriptingStringToUtf8(value) : EngineString());
}

}  // namespace

void RegisterGUIUtilityInternalCalls()
{
    Add("OrvelEngine.GUIUtility::get_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_get_systemCopyBuffer));
    Add("OrvelEngine.GUIUtility::set_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_set_systemCopyBuffer));
}

// GUIUtility bindings: scripts read and write the engine's copy buffer through the explicit
// property GUIUtility.systemCopyBuffer, get the built-in skins, and tell the GUI manager that the
// windows took the last event.
#include "Runtime/ScriptBindings/GUIUtilityBindings.h"

#include "Runtime/Core/Startup/CopyBuffer.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"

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

void GUIUtility_SetDidGUIWindowsEatLastEvent(MonoBoolean value)
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetDidGUIWindowsEatLastEvent(value != 0);
}

ScriptingObjectPtr GUIUtility_Internal_GetBuiltinSkin(int index)
{
    Object* skin = GetBuiltinSkin(index);
    return skin != nullptr ? GetScriptingWrapperForObject(skin) : nullptr;
}

ScriptingObjectPtr GUIUtility_Internal_GetDefaultSkin()
{
    return GUIUtility_Internal_GetBuiltinSkin(0);
}

}  // namespace

void RegisterGUIUtilityBindings()
{
    Add("OrvelEngine.GUIUtility::get_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_get_systemCopyBuffer));
    Add("OrvelEngine.GUIUtility::set_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_set_systemCopyBuffer));
    Add("OrvelEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", reinterpret_cast<const void*>(&GUIUtility_SetDidGUIWindowsEatLastEvent));
    Add("OrvelEngine.GUIUtility::Internal_GetBuiltinSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetBuiltinSkin));
    Add("OrvelEngine.GUIUtility::Internal_GetDefaultSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetDefaultSkin));
}

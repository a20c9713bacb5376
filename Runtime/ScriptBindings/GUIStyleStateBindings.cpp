// GUIStyleState bindings: the native record's set-up and clean-up, and the text colour.
#include "Runtime/ScriptBindings/GUIStyleStateBindings.h"

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Gives each managed GUIStyleState a native record to draw on and lets scripts write its text
// colour. Init, Cleanup and the setter go through the shared helpers for native-backed classes, so
// the record belongs to the managed object and must exist before the setter can store anything.
void GUIStyleState_Init(ScriptingObjectPtr self) { InitNativeRecordOfScriptingObject<GUIStyleState>(self); }
void GUIStyleState_Cleanup(ScriptingObjectPtr self) { CleanupNativeRecordOfScriptingObject<GUIStyleState>(self); }

void GUIStyleState_INTERNAL_set_textColor(ScriptingObjectPtr self, const ColorRGBA* value)
{
    // With no record the colour is dropped.
    if (GUIStyleState* state = GetNativeRecordForBinding<GUIStyleState>(self))
        state->m_TextColor = *value;
}

}  // namespace

void RegisterGUIStyleStateBindings()
{
    Add("OrvelEngine.GUIStyleState::Init", reinterpret_cast<const void*>(&GUIStyleState_Init));
    Add("OrvelEngine.GUIStyleState::Cleanup", reinterpret_cast<const void*>(&GUIStyleState_Cleanup));
    Add("OrvelEngine.GUIStyleState::INTERNAL_set_textColor",
        reinterpret_cast<const void*>(&GUIStyleState_INTERNAL_set_textColor));
}

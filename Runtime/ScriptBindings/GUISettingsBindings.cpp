// GUISettings bindings: the system's blink period of the text cursor.
#include "Runtime/ScriptBindings/GUISettingsBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"

namespace {

/// Seconds per blink (shown, then hidden) of the text cursor; the platform has no setting of its own.
const float kSystemCursorFlashSeconds = 2.0f;

float GUISettings_Internal_GetCursorFlashSpeed() { return kSystemCursorFlashSeconds; }

}  // namespace

void RegisterGUISettingsBindings()
{
    AddScriptingInternalCall("OrvelEngine.GUISettings::Internal_GetCursorFlashSpeed",
                             reinterpret_cast<const void*>(&GUISettings_Internal_GetCursorFlashSpeed));
}

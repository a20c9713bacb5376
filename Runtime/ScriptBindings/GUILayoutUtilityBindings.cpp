// GUILayoutUtility bindings: moving a window and reading its rectangle.
#include "Runtime/ScriptBindings/GUILayoutUtilityBindings.h"

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Passes window moves and rectangle queries from scripts to GUIWindows, looking the window up by
// id in the GUI state current at the time of the call.
void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int id, const Rectf* rect)
{
    GUIWindows::MoveWindow(GetGUIState(), id, *rect);
}

Rectf GUILayoutUtility_Internal_GetWindowRect(int id)
{
    return GUIWindows::GetWindowRect(GetGUIState(), id);
}

}  // namespace

void RegisterGUILayoutUtilityBindings()
{
    // The second Internal_ belongs to the managed method's own name, so it stays in the string.
    Add("OrvelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
        &GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow);
    Add("OrvelEngine.GUILayoutUtility::Internal_GetWindowRect", &GUILayoutUtility_Internal_GetWindowRect);
}

// GUIUtility bindings: control IDs, the hot and keyboard controls, the mouse-used and
// text-field-input flags and the script GUI nesting depth of the GUI state; the engine's copy
// buffer (GUIUtility.systemCopyBuffer), the built-in skins, and the GUI manager's note that the
// windows took the last event.
#include "Runtime/ScriptBindings/GUIUtilityBindings.h"

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Startup/CopyBuffer.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Connects the managed GUIUtility to state that several native owners hold, keeping none of its
// own. Control IDs, keyboard focus, the mouse flag and nesting depth come from the current GUI
// state, while the hot control and the permanent ID counter come from the persistent state. The
// copy buffer, GUI manager and input manager are reached through their own accessors, and the two
// managers may be absent. Scripts reach these functions once the registration at the end has tied
// each one to its managed name.
ScriptingStringPtr GUIUtility_get_systemCopyBuffer()
{
    // The character pointer is used within this one expression, so it stays valid for the
    // conversion even if the buffer is returned by value.
    return CreateScriptingStringFromUtf8(GetSystemCopyBuffer().c_str());
}

// A null text empties the buffer.
void GUIUtility_set_systemCopyBuffer(ScriptingStringPtr value)
{
    // The null test comes first so that the converter is not handed a null string.
    SetSystemCopyBuffer(value != nullptr ? ConvertScriptingStringToUtf8(value) : EngineString());
}

void GUIUtility_SetDidGUIWindowsEatLastEvent(MonoBoolean value)
{
    // Without a GUI manager there is nowhere to keep the note, and it is dropped.
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetDidGUIWindowsEatLastEvent(value != 0);
}

// Null unless the entry's object is a GUISkin: the managed call is declared to return one.
ScriptingObjectPtr GUIUtility_Internal_GetBuiltinSkin(int index)
{
    // The index goes to the lookup unchecked, and an entry that yields no object ends as a null
    // result below.
    Object* skin = GetBuiltinSkin(index);
    ScriptingObjectPtr wrapper = skin != nullptr ? GetScriptingWrapperForObject(skin) : nullptr;
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr skinClass = manager != nullptr ? manager->GetCommonClasses().guiSkin : nullptr;
    // The class test accepts GUISkin and classes derived from it. The two null tests must stand
    // before it, since it needs both an object and a class; with no scripting manager the class is
    // null and the answer is null too.
    if (wrapper == nullptr || skinClass == nullptr || mono_object_isinst(wrapper, skinClass) == nullptr)
        return nullptr;
    return wrapper;
}

// The default skin is entry 0 of the built-in skins, fetched through the indexed call so that it
// passes the same class test.
ScriptingObjectPtr GUIUtility_Internal_GetDefaultSkin()
{
    return GUIUtility_Internal_GetBuiltinSkin(0);
}

int GUIUtility_GetControlID(int hint, int focus) { return GetGUIState().GetControlID(hint, focus); }

// The rectangle arrives by pointer and is read without a null test, so the managed side must pass
// a real one. It selects the GetControlID overload that also takes the control's position.
int GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focus, const Rectf* rect)
{
    return GetGUIState().GetControlID(hint, focus, *rect);
}

// Hands out the counter's present value and then advances it: at 7 the caller gets 7 and the next
// caller 8. Nothing here gives a number back.
int GUIUtility_GetPermanentControlID() { return GetGUIPersistentState().nextPermanentControlID++; }

// The hot control lives in the persistent state, unlike the keyboard control, which is read from
// and written to the current GUI state.
int GUIUtility_Internal_GetHotControl() { return GetGUIPersistentState().hotControl; }
void GUIUtility_Internal_SetHotControl(int id) { GetGUIPersistentState().hotControl = id; }
int GUIUtility_get_keyboardControl() { return GetGUIState().keyboardControl; }
void GUIUtility_set_keyboardControl(int id) { GetGUIState().keyboardControl = id; }

// Getter and setter both reduce the flag to 0 or 1, so a managed boolean byte of another non-zero
// value is stored as 1.
MonoBoolean GUIUtility_get_mouseUsed() { return GetGUIState().mouseUsed != 0 ? 1 : 0; }
void GUIUtility_set_mouseUsed(MonoBoolean value) { GetGUIState().mouseUsed = value != 0 ? 1 : 0; }

MonoBoolean GUIUtility_get_hasModalWindow()
{
    const GUIState& state = GetGUIState();
    // The window state is tested before its modal window is read, so a GUI state without windows
    // reports no modal window.
    return state.windows != nullptr && state.windows->m_ModalWindow != nullptr ? 1 : 0;
}

// The flag belongs to the input manager; without one it reads false and keeps nothing.
MonoBoolean GUIUtility_get_textFieldInput()
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput() ? 1 : 0;
}

void GUIUtility_set_textFieldInput(MonoBoolean value)
{
    // The byte is compared with zero to give the input manager a proper bool.
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(value != 0);
}

// Read-only for scripts: the depth is changed by native code, and no setter is registered.
int GUIUtility_Internal_GetGUIDepth() { return GetGUIState().scriptGUIDepth; }

// There is no undo here, and leaving a GUI call needs no native step.
void GUIUtility_UpdateUndoName() {}
// Kept as a real function because Mono raises a missing-method exception when a script calls an
// internal call that has no registration.
void GUIUtility_Internal_ExitGUI() {}

}  // namespace

void RegisterGUIUtilityBindings()
{
    // Each name must match the managed declaration in namespace, class and method. The cast
    // discards the parameter types, so the compiler cannot notice a native signature that differs
    // from the managed one; change both together.
    Add("OrvelEngine.GUIUtility::GetControlID", reinterpret_cast<const void*>(&GUIUtility_GetControlID));
    Add("OrvelEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
        reinterpret_cast<const void*>(&GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2));
    Add("OrvelEngine.GUIUtility::GetPermanentControlID", reinterpret_cast<const void*>(&GUIUtility_GetPermanentControlID));
    Add("OrvelEngine.GUIUtility::Internal_GetHotControl", reinterpret_cast<const void*>(&GUIUtility_Internal_GetHotControl));
    Add("OrvelEngine.GUIUtility::Internal_SetHotControl", reinterpret_cast<const void*>(&GUIUtility_Internal_SetHotControl));
    Add("OrvelEngine.GUIUtility::get_keyboardControl", reinterpret_cast<const void*>(&GUIUtility_get_keyboardControl));
    Add("OrvelEngine.GUIUtility::set_keyboardControl", reinterpret_cast<const void*>(&GUIUtility_set_keyboardControl));
    Add("OrvelEngine.GUIUtility::get_mouseUsed", reinterpret_cast<const void*>(&GUIUtility_get_mouseUsed));
    Add("OrvelEngine.GUIUtility::set_mouseUsed", reinterpret_cast<const void*>(&GUIUtility_set_mouseUsed));
    Add("OrvelEngine.GUIUtility::get_hasModalWindow", reinterpret_cast<const void*>(&GUIUtility_get_hasModalWindow));
    Add("OrvelEngine.GUIUtility::get_textFieldInput", reinterpret_cast<const void*>(&GUIUtility_get_textFieldInput));
    Add("OrvelEngine.GUIUtility::set_textFieldInput", reinterpret_cast<const void*>(&GUIUtility_set_textFieldInput));
    Add("OrvelEngine.GUIUtility::Internal_GetGUIDepth", reinterpret_cast<const void*>(&GUIUtility_Internal_GetGUIDepth));
    Add("OrvelEngine.GUIUtility::UpdateUndoName", reinterpret_cast<const void*>(&GUIUtility_UpdateUndoName));
    Add("OrvelEngine.GUIUtility::Internal_ExitGUI", reinterpret_cast<const void*>(&GUIUtility_Internal_ExitGUI));
    Add("OrvelEngine.GUIUtility::get_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_get_systemCopyBuffer));
    Add("OrvelEngine.GUIUtility::set_systemCopyBuffer", reinterpret_cast<const void*>(&GUIUtility_set_systemCopyBuffer));
    Add("OrvelEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", reinterpret_cast<const void*>(&GUIUtility_SetDidGUIWindowsEatLastEvent));
    // The two skin calls return a managed object or null, so scripts see an unavailable skin as a
    // null reference.
    Add("OrvelEngine.GUIUtility::Internal_GetBuiltinSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetBuiltinSkin));
    Add("OrvelEngine.GUIUtility::Internal_GetDefaultSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetDefaultSkin));
}

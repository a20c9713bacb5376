// GUI bindings: the controls, windows, colours, flags, depth and tooltips of the current GUI
// state, and the GUI renderer's materials and clip texture.
#include "Runtime/ScriptBindings/GUIBindings.h"

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/GUIRendering/GUIClipTexture.h"
#include "Runtime/GUIRendering/GUIMaterials.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/GUIScripting.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/UTF16String.h"

namespace {

// Carries calls of the managed GUI class to the native immediate-mode GUI. A control call turns
// the managed content into a GUIContent, takes the style as a raw address, and passes both with
// the current GUI state to the GUI functions; windows go to GUIWindows in the same way. Colours,
// flags, depth and tooltips are plain reads and writes of that state, which is fetched anew on
// each call and not kept here. A null style raises the null-reference exception, yet native code
// runs on after the raise, so callers test the returned pointer too. RegisterGUIBindings ties the
// functions to their managed names and has to run before scripts use them.
GUIStyle* StyleOfPointer(intptr_t style)
{
    GUIStyle* record = reinterpret_cast<GUIStyle*>(style);
    if (record == nullptr)
        RaiseNullExceptionNoMessage();
    return record;
}

void GUI_INTERNAL_CALL_DoLabel(const Rectf* position, ScriptingObjectPtr content, intptr_t style)
{
    // The content is converted before the style is checked, so a null style raises only after the
    // conversion.
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (GUIStyle* record = StyleOfPointer(style))
        GUI::DoLabel(GetGUIState(), *position, native, *record);
}

// Returns 1 when GUI::DoButton reports true. The condition groups as (record and DoButton) ? 1 :
// 0, so a null style never reaches DoButton and the script gets 0.
MonoBoolean GUI_INTERNAL_CALL_DoButton(const Rectf* position, ScriptingObjectPtr content, intptr_t style)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    GUIStyle* record = StyleOfPointer(style);
    return record != nullptr && GUI::DoButton(GetGUIState(), *position, native, *record) ? 1 : 0;
}

MonoBoolean GUI_INTERNAL_CALL_DoToggle(const Rectf* position, int id, MonoBoolean value, ScriptingObjectPtr content,
                                       intptr_t style)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    GUIStyle* record = StyleOfPointer(style);
    // With no style the toggle is not run and the script gets back the value it passed in, so the
    // failed call does not flip its state.
    if (record == nullptr)
        return value;
    return GUI::DoToggle(GetGUIState(), *position, id, value != 0, native, *record) ? 1 : 0;
}

// Makes a handle that keeps the object alive and at a fixed address while native code refers to
// it. A null object gets 0, the value that stands for no handle.
uint32_t Pin(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingGCHandleNewPinned(object) : 0;
}

// Common path of the normal and the modal window. The function, skin and style are managed
// objects, so they travel as pinned handles and not as bare pointers, which the collector does not
// know of. The handles go to GUIWindows::DoWindow inside the references; nothing is kept here. The
// returned rectangle is what the script receives as the window's new one.
Rectf DeclareWindow(int id, const Rectf& rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                    ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, bool modal)
{
    const GUIContent& native = ManagedGUIContentToTempNative(title);
    GUIWindowReferences references;
    // Pin accepts null, so a window declared without one of these objects carries 0 in that field.
    references.function = Pin(function);
    references.skin = Pin(skin);
    references.style = Pin(style);
    return GUIWindows::DoWindow(GetGUIState(), id, rect, references, native, forceRect, modal);
}

// The result goes out through the value pointer, not as a return value, matching the INTERNAL_CALL
// form in which structs pass by address.
void GUI_INTERNAL_CALL_DoWindow(int id, const Rectf* rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                                ScriptingObjectPtr style, ScriptingObjectPtr skin, MonoBoolean forceRect, Rectf* value)
{
    *value = DeclareWindow(id, *rect, function, title, style, skin, forceRect != 0, false);
}

// Takes no forceRect from the script: a modal window is declared with both forceRect and modal set
// to true.
void GUI_INTERNAL_CALL_DoModalWindow(int id, const Rectf* rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                                     ScriptingObjectPtr style, ScriptingObjectPtr skin, Rectf* value)
{
    *value = DeclareWindow(id, *rect, function, title, style, skin, true, true);
}

void GUI_INTERNAL_CALL_DragWindow(const Rectf* rect)
{
    GUIWindows::DragWindow(GetGUIState(), *rect);
}

void GUI_BringWindowToFront(int id) { GUIWindows::BringWindowToFront(GetGUIState(), id); }
void GUI_BringWindowToBack(int id) { GUIWindows::BringWindowToBack(GetGUIState(), id); }
void GUI_FocusWindow(int id) { GUIWindows::FocusWindow(GetGUIState(), id); }
// Shares GUIWindows::FocusWindow with the call above, passing -1 in place of a window's id.
void GUI_UnfocusWindow() { GUIWindows::FocusWindow(GetGUIState(), -1); }
// The flags are fixed here, so a script cannot choose them; the call has no parameters.
void GUI_Internal_BeginWindows() { GUIWindows::BeginWindows(GetGUIState(), false, true); }
void GUI_Internal_EndWindows() { GUIWindows::EndWindows(GetGUIState(), true); }

// The colours of the current GUI state, tinting what the GUI draws after them.

void GUI_INTERNAL_get_color(ColorRGBA* value) { *value = GetGUIState().color; }
// The colour is stored as given, with no clamping of its components.
void GUI_INTERNAL_set_color(const ColorRGBA* value) { GetGUIState().color = *value; }
void GUI_INTERNAL_get_backgroundColor(ColorRGBA* value) { *value = GetGUIState().backgroundColor; }
void GUI_INTERNAL_set_backgroundColor(const ColorRGBA* value) { GetGUIState().backgroundColor = *value; }
void GUI_INTERNAL_get_contentColor(ColorRGBA* value) { *value = GetGUIState().contentColor; }
void GUI_INTERNAL_set_contentColor(const ColorRGBA* value) { GetGUIState().contentColor = *value; }

// The flags and depth of the current GUI state; the flags are stored as 0 or 1.

MonoBoolean GUI_get_changed() { return GetGUIState().changed != 0 ? 1 : 0; }
// Any nonzero byte is reduced to 1: a value of 255 is stored as 1 and reads back as 1.
void GUI_set_changed(MonoBoolean value) { GetGUIState().changed = value != 0 ? 1 : 0; }
MonoBoolean GUI_get_enabled() { return GetGUIState().enabled != 0 ? 1 : 0; }
void GUI_set_enabled(MonoBoolean value) { GetGUIState().enabled = value != 0 ? 1 : 0; }
int GUI_get_depth() { return GetGUIState().depth; }
// Stored as it comes, negative values included.
void GUI_set_depth(int value) { GetGUIState().depth = value; }

// Tooltips: an empty text reads as none.

ScriptingStringPtr TooltipText(const UTF16String* tooltip)
{
    if (tooltip == nullptr || tooltip->IsEmpty())
        return nullptr;
    // The length is passed along, so the text needs no terminating zero. Mono copies the
    // characters into the new string, which therefore does not depend on the tooltip's buffer
    // afterwards.
    return mono_string_new_utf16(mono_domain_get(), tooltip->GetText(), tooltip->GetLength());
}

// A mouse tooltip that is set, even to an empty text, hides the keyboard tooltip.
ScriptingStringPtr GUI_Internal_GetTooltip()
{
    const GUIState& state = GetGUIState();
    // The choice is made on the pointer, not on the text. With a mouse tooltip set to "" and a
    // keyboard tooltip "Save", the mouse one is chosen, TooltipText finds it empty, and the script
    // gets null.
    return TooltipText(state.mouseTooltip != nullptr ? state.mouseTooltip : state.keyboardTooltip);
}

// Does not fall back on the keyboard tooltip, unlike the call above.
ScriptingStringPtr GUI_Internal_GetMouseTooltip() { return TooltipText(GetGUIState().mouseTooltip); }

// A null text is stored as an empty one.
void GUI_Internal_SetTooltip(ScriptingStringPtr value)
{
    // mono_string_chars points into the managed string itself, and the length counts UTF-16 units,
    // so a character outside the basic plane counts as two.
    const UTF16String text = value != nullptr ? UTF16String(reinterpret_cast<const uint16_t*>(mono_string_chars(value)),
                                                             mono_string_length(value))
                                              : UTF16String();
    GUIState& state = GetGUIState();
    // Both tooltips get the same text, so the choice made in GUI_Internal_GetTooltip makes no
    // difference after this call.
    state.SetMouseTooltip(text);
    state.SetKeyboardTooltip(text);
}

// Controls named for keyboard focus; a null name is an empty one.

void GUI_SetNextControlName(ScriptingStringPtr name)
{
    GetGUIState().SetNextControlName(ConvertScriptingStringToUtf8(name));
}

ScriptingStringPtr GUI_GetNameOfFocusedControl()
{
    // The name is used within this one expression, so even a temporary string lives until the
    // managed copy is made.
    return CreateScriptingStringFromUtf8(GetGUIState().GetNameOfFocusedControl().c_str());
}

void GUI_FocusControl(ScriptingStringPtr name)
{
    GetGUIState().FocusControl(ConvertScriptingStringToUtf8(name));
}

// The touch screen pages a scroll bar by presses in its trough; there is no host window to repaint.
MonoBoolean GUI_get_usePageScrollbars() { return 1; }
// The empty body gives the managed method something to resolve to; Mono throws when an internal
// call without a registered function is invoked.
void GUI_InternalRepaintEditorWindow() {}

// The GUI renderer's materials and clip texture.

ScriptingObjectPtr GUI_get_blitMaterial()
{
    // A missing material is tested for here and reaches the script as null, without asking for a
    // wrapper.
    Material* material = GetGUIBlitMaterial();
    return material != nullptr ? GetScriptingWrapperForObject(material) : nullptr;
}

ScriptingObjectPtr GUI_get_blendMaterial()
{
    Material* material = GetGUIBlendMaterial();
    return material != nullptr ? GetScriptingWrapperForObject(material) : nullptr;
}

void GUI_InitializeGUIClipTexture()
{
    InitializeGUIClipTexture();
}

}  // namespace

// Mono finds an internal call by its full name, so each string has to match the managed class and
// method exactly, prefixes such as INTERNAL_CALL_ included. The parameters must agree with the
// managed declaration in order and size as well.
void RegisterGUIBindings()
{
    Add("OrvelEngine.GUI::INTERNAL_CALL_DoLabel", &GUI_INTERNAL_CALL_DoLabel);
    Add("OrvelEngine.GUI::INTERNAL_CALL_DoButton", &GUI_INTERNAL_CALL_DoButton);
    Add("OrvelEngine.GUI::INTERNAL_CALL_DoToggle", &GUI_INTERNAL_CALL_DoToggle);
    Add("OrvelEngine.GUI::INTERNAL_CALL_DoWindow", &GUI_INTERNAL_CALL_DoWindow);
    Add("OrvelEngine.GUI::INTERNAL_CALL_DoModalWindow", &GUI_INTERNAL_CALL_DoModalWindow);
    Add("OrvelEngine.GUI::INTERNAL_CALL_DragWindow", &GUI_INTERNAL_CALL_DragWindow);
    Add("OrvelEngine.GUI::BringWindowToFront", &GUI_BringWindowToFront);
    Add("OrvelEngine.GUI::BringWindowToBack", &GUI_BringWindowToBack);
    Add("OrvelEngine.GUI::FocusWindow", &GUI_FocusWindow);
    Add("OrvelEngine.GUI::UnfocusWindow", &GUI_UnfocusWindow);
    Add("OrvelEngine.GUI::Internal_BeginWindows", &GUI_Internal_BeginWindows);
    Add("OrvelEngine.GUI::Internal_EndWindows", &GUI_Internal_EndWindows);
    Add("OrvelEngine.GUI::INTERNAL_get_color", &GUI_INTERNAL_get_color);
    Add("OrvelEngine.GUI::INTERNAL_set_color", &GUI_INTERNAL_set_color);
    Add("OrvelEngine.GUI::INTERNAL_get_backgroundColor", &GUI_INTERNAL_get_backgroundColor);
    Add("OrvelEngine.GUI::INTERNAL_set_backgroundColor", &GUI_INTERNAL_set_backgroundColor);
    Add("OrvelEngine.GUI::INTERNAL_get_contentColor", &GUI_INTERNAL_get_contentColor);
    Add("OrvelEngine.GUI::INTERNAL_set_contentColor", &GUI_INTERNAL_set_contentColor);
    Add("OrvelEngine.GUI::get_changed", &GUI_get_changed);
    Add("OrvelEngine.GUI::set_changed", &GUI_set_changed);
    Add("OrvelEngine.GUI::get_enabled", &GUI_get_enabled);
    Add("OrvelEngine.GUI::set_enabled", &GUI_set_enabled);
    Add("OrvelEngine.GUI::get_depth", &GUI_get_depth);
    Add("OrvelEngine.GUI::set_depth", &GUI_set_depth);
    Add("OrvelEngine.GUI::Internal_GetTooltip", &GUI_Internal_GetTooltip);
    Add("OrvelEngine.GUI::Internal_GetMouseTooltip", &GUI_Internal_GetMouseTooltip);
    Add("OrvelEngine.GUI::Internal_SetTooltip", &GUI_Internal_SetTooltip);
    Add("OrvelEngine.GUI::SetNextControlName", &GUI_SetNextControlName);
    Add("OrvelEngine.GUI::GetNameOfFocusedControl", &GUI_GetNameOfFocusedControl);
    Add("OrvelEngine.GUI::FocusControl", &GUI_FocusControl);
    Add("OrvelEngine.GUI::get_usePageScrollbars", &GUI_get_usePageScrollbars);
    Add("OrvelEngine.GUI::InternalRepaintEditorWindow", &GUI_InternalRepaintEditorWindow);
    Add("OrvelEngine.GUI::get_blitMaterial", &GUI_get_blitMaterial);
    Add("OrvelEngine.GUI::get_blendMaterial", &GUI_get_blendMaterial);
    Add("OrvelEngine.GUI::InitializeGUIClipTexture", &GUI_InitializeGUIClipTexture);
}

// GUI bindings: the controls, windows and colours of the current GUI state, and the GUI
// renderer's materials and clip texture.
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
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"

namespace {

GUIStyle* StyleOfPointer(intptr_t style)
{
    GUIStyle* record = reinterpret_cast<GUIStyle*>(style);
    if (record == nullptr)
        RaiseNullExceptionNoMessage();
    return record;
}

void GUI_INTERNAL_CALL_DoLabel(const Rectf* position, ScriptingObjectPtr content, intptr_t style)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (GUIStyle* record = StyleOfPointer(style))
        GUI::DoLabel(GetGUIState(), *position, native, *record);
}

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
    if (record == nullptr)
        return value;
    return GUI::DoToggle(GetGUIState(), *position, id, value != 0, native, *record) ? 1 : 0;
}

uint32_t Pin(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingGCHandleNewPinned(object) : 0;
}

Rectf DeclareWindow(int id, const Rectf& rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                    ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, bool modal)
{
    const GUIContent& native = ManagedGUIContentToTempNative(title);
    GUIWindowReferences references;
    references.function = Pin(function);
    references.skin = Pin(skin);
    references.style = Pin(style);
    return GUIWindows::DoWindow(GetGUIState(), id, rect, references, native, forceRect, modal);
}

void GUI_INTERNAL_CALL_DoWindow(int id, const Rectf* rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                                ScriptingObjectPtr style, ScriptingObjectPtr skin, MonoBoolean forceRect, Rectf* value)
{
    *value = DeclareWindow(id, *rect, function, title, style, skin, forceRect != 0, false);
}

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
void GUI_UnfocusWindow() { GUIWindows::FocusWindow(GetGUIState(), -1); }
void GUI_Internal_BeginWindows() { GUIWindows::BeginWindows(GetGUIState(), false, true); }
void GUI_Internal_EndWindows() { GUIWindows::EndWindows(GetGUIState(), true); }

// The colours of the current GUI state, tinting what the GUI draws after them.

void GUI_INTERNAL_get_color(ColorRGBA* value) { *value = GetGUIState().color; }
void GUI_INTERNAL_set_color(const ColorRGBA* value) { GetGUIState().color = *value; }
void GUI_INTERNAL_get_backgroundColor(ColorRGBA* value) { *value = GetGUIState().backgroundColor; }
void GUI_INTERNAL_set_backgroundColor(const ColorRGBA* value) { GetGUIState().backgroundColor = *value; }
void GUI_INTERNAL_get_contentColor(ColorRGBA* value) { *value = GetGUIState().contentColor; }
void GUI_INTERNAL_set_contentColor(const ColorRGBA* value) { GetGUIState().contentColor = *value; }

// The GUI renderer's materials and clip texture.

ScriptingObjectPtr GUI_get_blitMaterial()
{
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

template <class Function>
void Add(const char* name, Function* function)
{
    AddScriptingInternalCall(name, reinterpret_cast<const void*>(function));
}

}  // namespace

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
    Add("OrvelEngine.GUI::get_blitMaterial", &GUI_get_blitMaterial);
    Add("OrvelEngine.GUI::get_blendMaterial", &GUI_get_blendMaterial);
    Add("OrvelEngine.GUI::InitializeGUIClipTexture", &GUI_InitializeGUIClipTexture);
}

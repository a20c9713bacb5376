/*
 * Connects managed GUI calls to the native immediate-mode controls, windows, colours and clip
 * stack. A control call comes in with a managed content object and a style pointer; the content is
 * converted into one shared native record, the pointer is checked, and the native control runs
 * against the current GUI state. Window calls also pin their managed function, skin and style
 * behind handles, because control comes back later through CallGUIWindowFunction, which reads the
 * handles' targets and invokes the managed delegate. The shared content record is overwritten by
 * each conversion, so a converted content must be used before the next one is made. The
 * registration function at the end has to run before managed code makes any of these calls.
 */
#include "Runtime/Mono/GUIBindings.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace {

// Logged for a null content, which is then drawn as empty content instead of raising an exception.
const char* const kNullContentWarning = "GUIContent is null. Use GUIContent.none.";

// The one record that every conversion fills and returns by reference. Two contents can't be held
// at once: converting a second one changes what the first reference shows.
GUIContent& TempContent()
{
    static GUIContent content;
    return content;
}

/// The content class's three fields, looked up once per class.
struct ContentFields {
    // Key of the cache: the three fields below belong to this class and to no other.
    MonoClass* klass = nullptr;
    MonoClassField* text = nullptr;
    MonoClassField* image = nullptr;
    MonoClassField* tooltip = nullptr;
};

// Only the last class seen is remembered. Contents of classes A, A, B, A cause three rounds of
// lookups: at the first A, at B and at the final A. A field the class lacks is stored as null,
// which the callers test before reading.
const ContentFields& FieldsOf(MonoObject* content)
{
    static ContentFields fields;
    MonoClass* klass = mono_object_get_class(content);
    // The stored class starts as null, so the first call always fills the cache.
    if (fields.klass != klass) {
        fields.klass = klass;
        fields.text = mono_class_get_field_from_name(klass, "m_Text");
        fields.image = mono_class_get_field_from_name(klass, "m_Image");
        fields.tooltip = mono_class_get_field_from_name(klass, "m_Tooltip");
    }
    return fields;
}

// Passes on a pointer to the characters inside the managed string, with no copy made here. The
// length is in UTF-16 units, so a character outside the basic plane counts as two.
void BorrowString(MonoObject* content, MonoClassField* field, UTF16String& out)
{
    // Starting from null sends a missing field and a null string down the same path, and both end
    // as empty text.
    MonoString* text = nullptr;
    if (field != nullptr)
        mono_field_get_value(content, field, &text);
    if (text == nullptr) {
        out.Borrow(nullptr, 0);
        return;
    }
    out.Borrow(reinterpret_cast<const uint16_t*>(mono_string_chars(text)), mono_string_length(text));
}

// Turns the pointer-sized integer held by managed code back into a style. Zero raises a null
// exception and still returns null, so callers test the result before dereferencing it.
GUIStyle* StyleOfPointer(intptr_t style)
{
    GUIStyle* record = reinterpret_cast<GUIStyle*>(style);
    if (record == nullptr)
        RaiseNullExceptionNoMessage();
    return record;
}

// The content is converted before the style is checked, so a null content logs its warning even
// when the style is null too.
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

// A null style hands back the incoming value, so the toggle keeps its state; otherwise the result
// is normalised to 0 or 1.
MonoBoolean GUI_INTERNAL_CALL_DoToggle(const Rectf* position, int id, MonoBoolean value, ScriptingObjectPtr content,
                                       intptr_t style)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    GUIStyle* record = StyleOfPointer(style);
    if (record == nullptr)
        return value;
    return GUI::DoToggle(GetGUIState(), *position, id, value != 0, native, *record) ? 1 : 0;
}

// Gives a handle that keeps the object alive and unmoved. A null object becomes handle 0, which
// ReleaseGUIScriptReference skips, so optional arguments need no special case.
uint32_t Pin(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingGCHandleNewPinned(object) : 0;
}

// Shared by normal and modal windows. The title is needed only for this call and goes through the
// shared content, while function, skin and style must outlast it and are pinned. Each call makes
// new handles and passes them to DoWindow; none is freed here.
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

// Managed code passes no force flag for a modal window; the rectangle is always forced.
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
// Unfocusing is focusing the ID -1.
void GUI_UnfocusWindow() { GUIWindows::FocusWindow(GetGUIState(), -1); }
void GUI_Internal_BeginWindows() { GUIWindows::BeginWindows(GetGUIState(), false, true); }
void GUI_Internal_EndWindows() { GUIWindows::EndWindows(GetGUIState(), true); }

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int id, const Rectf* rect)
{
    GUIWindows::MoveWindow(GetGUIState(), id, *rect);
}

Rectf GUILayoutUtility_Internal_GetWindowRect(int id)
{
    return GUIWindows::GetWindowRect(GetGUIState(), id);
}

// Without a GUI manager the value is dropped.
void GUIUtility_SetDidGUIWindowsEatLastEvent(MonoBoolean value)
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetDidGUIWindowsEatLastEvent(value != 0);
}

// Without a GUI manager the offset is 0.
float GUIStyle_Internal_GetCursorFlashOffset()
{
    GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr ? manager->GetCursorFlashOffset() : 0.0f;
}

// The colours of the current GUI state, tinting what the GUI draws after them.

void GUI_INTERNAL_get_color(ColorRGBA* value) { *value = GetGUIState().color; }
void GUI_INTERNAL_set_color(const ColorRGBA* value) { GetGUIState().color = *value; }
void GUI_INTERNAL_get_backgroundColor(ColorRGBA* value) { *value = GetGUIState().backgroundColor; }
void GUI_INTERNAL_set_backgroundColor(const ColorRGBA* value) { GetGUIState().backgroundColor = *value; }
void GUI_INTERNAL_get_contentColor(ColorRGBA* value) { *value = GetGUIState().contentColor; }
void GUI_INTERNAL_set_contentColor(const ColorRGBA* value) { GetGUIState().contentColor = *value; }

// Points through the clip stack of the current GUI state, and its matrix.

void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point) { *point = GUIClip::Unclip(*point); }

// The point is both input and output: it is read, converted and written back in place.
void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point) { *point = GUIClip::Clip(*point); }

Matrix4x4f GUIClip_GetMatrix() { return GUIClip::GetMatrix(); }

void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix) { GUIClip::SetMatrix(*matrix); }

// Accepts any function signature and erases it to a plain pointer, so the compiler can't check a
// binding against its managed declaration. Parameter types and order must be kept equal by hand on
// both sides.
template <class Function>
void Add(const char* name, Function* function)
{
    AddScriptingInternalCall(name, reinterpret_cast<const void*>(function));
}

}  // namespace

// Fills the shared record from the managed fields and returns it; the reference is good until the
// next conversion.
GUIContent& ManagedGUIContentToTempNative(ScriptingObjectPtr content)
{
    GUIContent& native = TempContent();
    if (content == nullptr) {
        WarningString(kNullContentWarning);
        // All three fields are reset because the record still holds the previous content, which
        // would otherwise be drawn in place of the null one.
        native.text.Borrow(nullptr, 0);
        native.tooltip.Borrow(nullptr, 0);
        native.image = 0;
        return native;
    }
    const ContentFields& fields = FieldsOf(content);
    BorrowString(content, fields.text, native.text);
    BorrowString(content, fields.tooltip, native.tooltip);
    MonoObject* image = nullptr;
    if (fields.image != nullptr)
        mono_field_get_value(content, fields.image, &image);
    // The image is kept as an instance ID, not as a pointer; an image with no native object behind
    // it becomes 0.
    Object* texture = ScriptingObjectToObject<Object>(image);
    native.image = texture != nullptr ? texture->GetInstanceID() : 0;
    return native;
}

// Runs a window's managed body. Without a scripting manager or the delegate method it returns
// quietly and the body is skipped. An exception is first offered to the managed GUI code and
// logged only if that does not accept it.
void CallGUIWindowFunction(GUIWindow& window, GUIState& state)
{
    ScriptingManager* manager = FindScriptingManager();
    if (manager == nullptr || manager->GetCommonClasses().callWindowDelegate == nullptr)
        return;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    ScriptingInvocation invocation(common.callWindowDelegate);
    // The arguments are positional and must follow the managed method's parameters: function, ID,
    // skin, force flag, width, height, style. The objects are fetched from their handles at the
    // time of the call.
    invocation.arguments.AddObject(ScriptingGCHandleGetTarget(window.m_Function));
    invocation.arguments.AddInt(window.m_ID);
    invocation.arguments.AddObject(ScriptingGCHandleGetTarget(window.m_Skin));
    invocation.arguments.AddInt(window.m_ForceRect ? 1 : 0);
    invocation.arguments.AddFloat(window.m_Rect.width);
    invocation.arguments.AddFloat(window.m_Rect.height);
    invocation.arguments.AddObject(ScriptingGCHandleGetTarget(window.m_Style));
    // Automatic logging is off because the exception may be one that the handler below accepts,
    // and that one must not reach the log.
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (exception == nullptr)
        return;
    // Stays false when there is no handler method, so the exception is then logged.
    bool accepted = false;
    if (common.endGUIFromException != nullptr) {
        ScriptingInvocation end(common.endGUIFromException);
        end.arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
        ScriptingExceptionPtr nested = nullptr;
        // The call comes first because it sets nested. A handler that returns true without
        // throwing accepts the exception; one that returns false or throws leaves the original to
        // be logged.
        accepted = end.InvokeBoolean(&nested) && nested == nullptr;
    }
    if (!accepted)
        LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(exception), 0, nullptr);
}

// Counterpart of Pin: frees the handle, and ignores the 0 that stands for a null object.
void ReleaseGUIScriptReference(uint32_t handle)
{
    if (handle != 0)
        ScriptingGCHandleFree(handle);
}

// Looks the record up through the handle's target on each call and keeps no pointer between calls.
const GUIStyle* GUIStyleOfScriptReference(uint32_t handle)
{
    return static_cast<const GUIStyle*>(GetNativeRecordOfScriptingObject(ScriptingGCHandleGetTarget(handle)));
}

// The runtime finds a call by its full name, so each string must match the managed namespace,
// class and method exactly. A renamed managed method needs its string changed here as well.
void RegisterGUIInternalCalls()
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
    Add("OrvelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
        &GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow);
    Add("OrvelEngine.GUILayoutUtility::Internal_GetWindowRect", &GUILayoutUtility_Internal_GetWindowRect);
    Add("OrvelEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", &GUIUtility_SetDidGUIWindowsEatLastEvent);
    Add("OrvelEngine.GUIStyle::Internal_GetCursorFlashOffset", &GUIStyle_Internal_GetCursorFlashOffset);
    Add("OrvelEngine.GUI::INTERNAL_get_color", &GUI_INTERNAL_get_color);
    Add("OrvelEngine.GUI::INTERNAL_set_color", &GUI_INTERNAL_set_color);
    Add("OrvelEngine.GUI::INTERNAL_get_backgroundColor", &GUI_INTERNAL_get_backgroundColor);
    Add("OrvelEngine.GUI::INTERNAL_set_backgroundColor", &GUI_INTERNAL_set_backgroundColor);
    Add("OrvelEngine.GUI::INTERNAL_get_contentColor", &GUI_INTERNAL_get_contentColor);
    Add("OrvelEngine.GUI::INTERNAL_set_contentColor", &GUI_INTERNAL_set_contentColor);
    Add("OrvelEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", &GUIClip_INTERNAL_CALL_Unclip_Vector2);
    Add("OrvelEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", &GUIClip_INTERNAL_CALL_Clip_Vector2);
    Add("OrvelEngine.GUIClip::GetMatrix", &GUIClip_GetMatrix);
    Add("OrvelEngine.GUIClip::INTERNAL_CALL_SetMatrix", &GUIClip_INTERNAL_CALL_SetMatrix);
}

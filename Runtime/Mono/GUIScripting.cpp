// The script side of the GUI core: a managed content converted into the one temporary native
// content, and the services of GUI windows (their callbacks run through "GUI"."CallWindowDelegate",
// their references are pinned handles).
#include "Runtime/Mono/GUIScripting.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace {

// Logged as a warning, not raised, so the calling script carries on with an empty content.
const char* const kNullContentWarning = "GUIContent is null. Use GUIContent.none.";

// One function-local instance serves every conversion, so what the previous one left in it stays
// until it is overwritten.
GUIContent& TempContent()
{
    static GUIContent content;
    return content;
}

/// The content class's three fields, looked up once per class.
struct ContentFields {
    MonoClass* klass = nullptr;
    MonoClassField* text = nullptr;
    MonoClassField* image = nullptr;
    MonoClassField* tooltip = nullptr;
};

// Remembers the fields of the last class seen: a content of the same class costs one comparison,
// another class refills the whole entry. Mono gives null for a field name it cannot find, and the
// readers below test for that.
const ContentFields& FieldsOf(MonoObject* content)
{
    static ContentFields fields;
    MonoClass* klass = mono_object_get_class(content);
    if (fields.klass != klass) {
        fields.klass = klass;
        fields.text = mono_class_get_field_from_name(klass, "textValue");
        fields.image = mono_class_get_field_from_name(klass, "imageValue");
        fields.tooltip = mono_class_get_field_from_name(klass, "tooltipValue");
    }
    return fields;
}

// Points `out` at the managed characters without copying them. A missing field or a null string
// borrows an empty range rather than leaving `out` alone, since it still holds the text of the
// previous conversion.
void BorrowString(MonoObject* content, MonoClassField* field, UTF16String& out)
{
    MonoString* text = nullptr;
    if (field != nullptr)
        mono_field_get_value(content, field, &text);
    if (text == nullptr) {
        out.Borrow(nullptr, 0);
        return;
    }
    // The length counts UTF-16 units, so a surrogate pair counts as 2.
    out.Borrow(reinterpret_cast<const uint16_t*>(mono_string_chars(text)), mono_string_length(text));
}

}  // namespace

GUIContent& ManagedGUIContentToTempNative(ScriptingObjectPtr content)
{
    GUIContent& native = TempContent();
    if (content == nullptr) {
        WarningString(kNullContentWarning);
        native.text.Borrow(nullptr, 0);
        native.tooltip.Borrow(nullptr, 0);
        native.image = 0;
        return native;
    }
    const ContentFields& fields = FieldsOf(content);
    BorrowString(content, fields.text, native.text);
    BorrowString(content, fields.tooltip, native.tooltip);
    // Starts as null so that a missing field and an unset one take the same path.
    MonoObject* image = nullptr;
    if (fields.image != nullptr)
        mono_field_get_value(content, fields.image, &image);
    Object* texture = ScriptingObjectToObject<Object>(image);
    // The content keeps the instance ID, not the pointer; 0 stands for no image.
    native.image = texture != nullptr ? texture->GetInstanceID() : 0;
    return native;
}

// The arguments are positional and must follow the parameter order of the managed method. Without
// a manager or that method, the window's function is skipped silently.
void CallGUIWindowFunction(GUIWindow& window, GUIState& state)
{
    ScriptingManager* manager = FindScriptingManager();
    if (manager == nullptr || manager->GetCommonClasses().callWindowDelegate == nullptr)
        return;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    ScriptingInvocation invocation(common.callWindowDelegate);
    invocation.arguments.AddObject(ScriptingGCHandleGetTarget(window.m_Function));
    invocation.arguments.AddInt(window.m_ID);
    invocation.arguments.AddObject(ScriptingGCHandleGetTarget(window.m_Skin));
    invocation.arguments.AddInt(window.m_ForceRect ? 1 : 0);
    invocation.arguments.AddFloat(window.m_Rect.width);
    invocation.arguments.AddFloat(window.m_Rect.height);
    invocation.arguments.AddObject(ScriptingGCHandleGetTarget(window.m_Style));
    // Logging is held back because the exception is first offered to the managed handler; it is
    // logged below only if that handler does not accept it.
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (exception == nullptr)
        return;
    bool accepted = false;
    if (common.endGUIFromException != nullptr) {
        ScriptingInvocation end(common.endGUIFromException);
        end.arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
        ScriptingExceptionPtr nested = nullptr;
        // The call has to come first, since it fills `nested`, and && guarantees that order. A
        // handler that returns true but throws as well has not accepted.
        accepted = end.InvokeBoolean(&nested) && nested == nullptr;
    }
    if (!accepted)
        LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(exception), 0, nullptr);
}

void ReleaseGUIScriptReference(uint32_t handle)
{
    // Handle 0 means no reference, so there is nothing to free.
    if (handle != 0)
        ScriptingGCHandleFree(handle);
}

// Goes from the handle to the managed object and on to its native record, afresh on each call.
const GUIStyle* GUIStyleOfScriptReference(uint32_t handle)
{
    return static_cast<const GUIStyle*>(GetNativeRecordOfScriptingObject(ScriptingGCHandleGetTarget(handle)));
}

// On-screen keyboard bindings. The keyboard comes from the shell, through its callbacks: without
// a shell a keyboard shows nothing and reads empty. The old iPhoneKeyboard name of the class
// keeps its Destroy.
#include "Runtime/ScriptBindings/TouchScreenKeyboardBindings.h"

#include <cstdint>

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

/// The managed TouchScreenKeyboard_InternalConstructorHelperArguments.
struct ScriptingKeyboardArguments {
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};
static_assert(sizeof(ScriptingKeyboardArguments) == 20, "the keyboard arguments are five 32-bit words");

const PlayerShellCallbacks& Shell() { return GetPlayerShellCallbacks(); }

// Keyboards: the native keyboard is the managed object's first field.

void* KeyboardOf(MonoObject* self) { return self != nullptr ? GetNativeRecordOfScriptingObject(self) : nullptr; }

void TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self, const ScriptingKeyboardArguments* arguments,
                                                   MonoString* text, MonoString* placeholder)
{
    if (self == nullptr || arguments == nullptr || Shell().createKeyboard == nullptr)
        return;
    void* keyboard = Shell().createKeyboard(int(arguments->keyboardType), arguments->autocorrection != 0,
                                            arguments->multiline != 0, arguments->secure != 0, arguments->alert != 0,
                                            ConvertScriptingStringToUtf8(text).c_str(),
                                            ConvertScriptingStringToUtf8(placeholder).c_str());
    SetNativeRecordOfScriptingObject(self, keyboard);
}

// A null keyboard, or one already destroyed, has nothing to free.
void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    void* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return;
    SetNativeRecordOfScriptingObject(self, nullptr);
    if (Shell().destroyKeyboard != nullptr)
        Shell().destroyKeyboard(keyboard);
}

MonoString* TouchScreenKeyboard_get_text(MonoObject* self)
{
    const void* keyboard = KeyboardOf(self);
    if (keyboard == nullptr || Shell().keyboardText == nullptr)
        return CreateScriptingStringFromUtf8("");
    return CreateScriptingStringFromUtf8(Shell().keyboardText(keyboard).c_str());
}

void TouchScreenKeyboard_set_text(MonoObject* self, MonoString* value)
{
    void* keyboard = KeyboardOf(self);
    if (keyboard != nullptr && Shell().setKeyboardText != nullptr)
        Shell().setKeyboardText(keyboard, ConvertScriptingStringToUtf8(value).c_str());
}

void TouchScreenKeyboard_set_active(MonoObject* self, MonoBoolean value)
{
    void* keyboard = KeyboardOf(self);
    if (keyboard != nullptr && Shell().setKeyboardActive != nullptr)
        Shell().setKeyboardActive(keyboard, value != 0);
}

MonoBoolean TouchScreenKeyboard_get_done(MonoObject* self)
{
    const void* keyboard = KeyboardOf(self);
    return keyboard != nullptr && Shell().keyboardDone != nullptr && Shell().keyboardDone(keyboard);
}

MonoBoolean TouchScreenKeyboard_get_wasCanceled(MonoObject* self)
{
    const void* keyboard = KeyboardOf(self);
    return keyboard != nullptr && Shell().keyboardCanceled != nullptr && Shell().keyboardCanceled(keyboard);
}

}  // namespace

void RegisterTouchScreenKeyboardBindings()
{
    Add("OrvelEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
        reinterpret_cast<const void*>(&TouchScreenKeyboard_InternalConstructorHelper));
    Add("OrvelEngine.TouchScreenKeyboard::Destroy", reinterpret_cast<const void*>(&TouchScreenKeyboard_Destroy));
    Add("OrvelEngine.TouchScreenKeyboard::get_text", reinterpret_cast<const void*>(&TouchScreenKeyboard_get_text));
    Add("OrvelEngine.TouchScreenKeyboard::set_text", reinterpret_cast<const void*>(&TouchScreenKeyboard_set_text));
    Add("OrvelEngine.TouchScreenKeyboard::set_active", reinterpret_cast<const void*>(&TouchScreenKeyboard_set_active));
    Add("OrvelEngine.TouchScreenKeyboard::get_done", reinterpret_cast<const void*>(&TouchScreenKeyboard_get_done));
    Add("OrvelEngine.TouchScreenKeyboard::get_wasCanceled",
        reinterpret_cast<const void*>(&TouchScreenKeyboard_get_wasCanceled));
    Add("OrvelEngine.iPhoneKeyboard::Destroy", reinterpret_cast<const void*>(&TouchScreenKeyboard_Destroy));
}

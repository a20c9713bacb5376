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
    // The fields are read straight from managed memory, so their order and width must match the
    // managed struct. The four flags are whole words, and any nonzero value counts as true.
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};
// Five words of 4 bytes make 20. The check catches an added or resized field, but not two fields
// that swapped places.
static_assert(sizeof(ScriptingKeyboardArguments) == 20, "the keyboard arguments are five 32-bit words");

// Keyboards: the native keyboard is the managed object's first field.

void* KeyboardOf(MonoObject* self) { return self != nullptr ? GetNativeRecordOfScriptingObject(self) : nullptr; }

// Asks the shell for a keyboard and stores the handle in the managed object, where the other calls
// find it through KeyboardOf.
void TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self, const ScriptingKeyboardArguments* arguments,
                                                   MonoString* text, MonoString* placeholder)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // On this early return the field is not written, so a new object holds no keyboard and the
    // later calls take their empty branches.
    if (self == nullptr || arguments == nullptr || shell.createKeyboard == nullptr)
        return;
    // Both UTF-8 strings are temporaries that live until this statement ends, so the shell may use
    // the pointers only during the call and must copy any text it keeps.
    void* keyboard = shell.createKeyboard(int(arguments->keyboardType), arguments->autocorrection != 0,
                                            arguments->multiline != 0, arguments->secure != 0, arguments->alert != 0,
                                            ConvertScriptingStringToUtf8(text).c_str(),
                                            ConvertScriptingStringToUtf8(placeholder).c_str());
    // A null result from the shell is stored as well and reads as no keyboard from then on.
    SetNativeRecordOfScriptingObject(self, keyboard);
}

// A null keyboard, or one already destroyed, has nothing to free.
void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    void* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return;
    // The field is cleared before the shell frees the keyboard, so no later call can reach the
    // freed handle and a second Destroy finds null. It is cleared even when the shell has no
    // destroy callback.
    SetNativeRecordOfScriptingObject(self, nullptr);
    if (shell.destroyKeyboard != nullptr)
        shell.destroyKeyboard(keyboard);
}

MonoString* TouchScreenKeyboard_get_text(MonoObject* self)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    const void* keyboard = KeyboardOf(self);
    // A missing keyboard gives an empty string, not null, so scripts can use the result without a
    // null check.
    if (keyboard == nullptr || shell.keyboardText == nullptr)
        return CreateScriptingStringFromUtf8("");
    return CreateScriptingStringFromUtf8(shell.keyboardText(keyboard).c_str());
}

void TouchScreenKeyboard_set_text(MonoObject* self, MonoString* value)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    void* keyboard = KeyboardOf(self);
    // Without a keyboard or a callback the new text is dropped and not remembered; get_text goes
    // on reading empty for a missing keyboard.
    if (keyboard != nullptr && shell.setKeyboardText != nullptr)
        shell.setKeyboardText(keyboard, ConvertScriptingStringToUtf8(value).c_str());
}

void TouchScreenKeyboard_set_active(MonoObject* self, MonoBoolean value)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    void* keyboard = KeyboardOf(self);
    if (keyboard != nullptr && shell.setKeyboardActive != nullptr)
        shell.setKeyboardActive(keyboard, value != 0);
}

// False also stands for a missing keyboard or callback, so a script that waits for done alone
// would wait forever in that case.
MonoBoolean TouchScreenKeyboard_get_done(MonoObject* self)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    const void* keyboard = KeyboardOf(self);
    return keyboard != nullptr && shell.keyboardDone != nullptr && shell.keyboardDone(keyboard);
}

// Asked separately from done; a missing keyboard reads as neither done nor cancelled.
MonoBoolean TouchScreenKeyboard_get_wasCanceled(MonoObject* self)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    const void* keyboard = KeyboardOf(self);
    return keyboard != nullptr && shell.keyboardCanceled != nullptr && shell.keyboardCanceled(keyboard);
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
    // Both class names share one function, which works only while the old class also keeps its
    // native keyboard in the first field.
    Add("OrvelEngine.iPhoneKeyboard::Destroy", reinterpret_cast<const void*>(&TouchScreenKeyboard_Destroy));
}

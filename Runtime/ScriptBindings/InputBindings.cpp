// Input bindings. Keys, mouse and text come from the input manager; touches from the shell,
// through its callbacks: without a shell there are no touches. Key codes outside the key sets
// raise or read false, never past the sets.
#include "Runtime/ScriptBindings/InputBindings.h"

#include <cstdint>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

/// The managed Touch, 40 bytes of 4-byte fields, as the shell's touch slots hold it.
struct ScriptingTouch {
    int32_t fingerId;
    Vector2f position;
    Vector2f rawPosition;
    Vector2f positionDelta;
    float timeDelta;
    int32_t tapCount;
    int32_t phase;
};
static_assert(sizeof(ScriptingTouch) == 40, "the managed touch is 40 bytes");

InputManager& Input() { return GetInputManager(); }

// Key codes: 0 is no key, 1 to kKeyCodeCount - 1 the valid ones, anything else raises.
bool IsValidKeyCode(int key)
{
    if (key >= 0 && key < kKeyCodeCount)
        return true;
    RaiseOrvelException("Invalid KeyCode enum.");
    return false;
}

MonoBoolean Input_GetKeyInt(int key) { return IsValidKeyCode(key) && key != 0 && Input().GetKey(key); }
MonoBoolean Input_GetKeyUpInt(int key) { return IsValidKeyCode(key) && key != 0 && Input().GetKeyUp(key); }
MonoBoolean Input_GetKeyDownInt(int key) { return IsValidKeyCode(key) && key != 0 && Input().GetKeyDown(key); }

float Input_GetAxis(MonoString* axisName) { return Input().GetAxis(ConvertScriptingStringToUtf8(axisName)); }

// Mouse button b is key code kMouseButtonKeyCodeBase + b; a button whose code falls outside the
// key sets is not pressed (the input manager answers false outside them).
int MouseButtonKeyCode(int button)
{
    const int64_t code = int64_t(kMouseButtonKeyCodeBase) + button;
    return code >= 0 && code < kKeyCodeCount ? int(code) : -1;
}

MonoBoolean Input_GetMouseButton(int button) { return Input().GetKey(MouseButtonKeyCode(button)); }
MonoBoolean Input_GetMouseButtonDown(int button) { return Input().GetKeyDown(MouseButtonKeyCode(button)); }
MonoBoolean Input_GetMouseButtonUp(int button) { return Input().GetKeyUp(MouseButtonKeyCode(button)); }

Vector3f Input_get_mousePosition() { return Input().GetMousePosition(); }

MonoString* Input_get_inputString() { return CreateScriptingStringFromUtf8(Input().GetInputString().c_str()); }

int Input_get_touchCount()
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    return shell.touchCount != nullptr ? shell.touchCount() : 0;
}

ScriptingTouch Input_GetTouch(int index)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    ScriptingTouch touch = {};
    if (index < 0 || index >= Input_get_touchCount())
    {
        RaiseOrvelException("Index out of bounds.");
        return touch;
    }
    if (shell.getTouch == nullptr || !shell.getTouch(index, &touch))
        RaiseOrvelException("Internal error.");
    return touch;
}

void Input_set_imeCompositionMode(int mode) { Input().SetIMECompositionMode(mode); }

MonoString* Input_get_compositionString()
{
    return CreateScriptingStringFromUtf8(Input().GetCompositionString().c_str());
}

void Input_INTERNAL_set_compositionCursorPos(const Vector2f* value)
{
    if (value != nullptr)
        Input().SetCompositionCursorPos(value->x, value->y);
}

}  // namespace

void RegisterInputBindings()
{
    Add("OrvelEngine.Input::GetKeyInt", reinterpret_cast<const void*>(&Input_GetKeyInt));
    Add("OrvelEngine.Input::GetKeyUpInt", reinterpret_cast<const void*>(&Input_GetKeyUpInt));
    Add("OrvelEngine.Input::GetKeyDownInt", reinterpret_cast<const void*>(&Input_GetKeyDownInt));
    Add("OrvelEngine.Input::GetAxis", reinterpret_cast<const void*>(&Input_GetAxis));
    Add("OrvelEngine.Input::GetMouseButton", reinterpret_cast<const void*>(&Input_GetMouseButton));
    Add("OrvelEngine.Input::GetMouseButtonDown", reinterpret_cast<const void*>(&Input_GetMouseButtonDown));
    Add("OrvelEngine.Input::GetMouseButtonUp", reinterpret_cast<const void*>(&Input_GetMouseButtonUp));
    Add("OrvelEngine.Input::get_mousePosition", reinterpret_cast<const void*>(&Input_get_mousePosition));
    Add("OrvelEngine.Input::get_inputString", reinterpret_cast<const void*>(&Input_get_inputString));
    Add("OrvelEngine.Input::GetTouch", reinterpret_cast<const void*>(&Input_GetTouch));
    Add("OrvelEngine.Input::get_touchCount", reinterpret_cast<const void*>(&Input_get_touchCount));
    Add("OrvelEngine.Input::set_imeCompositionMode", reinterpret_cast<const void*>(&Input_set_imeCompositionMode));
    Add("OrvelEngine.Input::get_compositionString", reinterpret_cast<const void*>(&Input_get_compositionString));
    Add("OrvelEngine.Input::INTERNAL_set_compositionCursorPos",
        reinterpret_cast<const void*>(&Input_INTERNAL_set_compositionCursorPos));
}

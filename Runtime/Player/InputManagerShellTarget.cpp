// Forwarding of the shell's input writes to the input manager in force.
#include "Runtime/Player/InputManagerShellTarget.h"

#include "Runtime/Player/InputManager.h"

// Passes the shell's reads and writes of input state to whichever input manager GetInputManager
// returns at that moment. Since the target keeps no state or pointer of its own, it works before
// the managers are loaded and follows the switch afterwards.
bool InputManagerShellTarget::GetTouchesDriveMouse() const
{
    return GetInputManager().GetSimulateMouseWithTouches();
}

void InputManagerShellTarget::SetKeyState(int keyCode, bool down)
{
    GetInputManager().SetKeyState(keyCode, down);
}

void InputManagerShellTarget::GetMousePosition(float& x, float& y) const
{
    Vector3f position = GetInputManager().GetMousePosition();
    x = position.x;
    y = position.y;
}

void InputManagerShellTarget::SetMousePosition(float x, float y)
{
    GetInputManager().SetMousePosition(x, y);
}

void InputManagerShellTarget::GetMouseDelta(float& x, float& y, float& z) const
{
    const Vector3f& delta = GetInputManager().GetMouseDelta();
    x = delta.x;
    y = delta.y;
    z = delta.z;
}

void InputManagerShellTarget::SetMouseDelta(float x, float y, float z)
{
    GetInputManager().SetMouseDelta(x, y, z);
}

void InputManagerShellTarget::SetJoystickPosition(int joystick, int axis, float value)
{
    GetInputManager().SetJoystickPosition(joystick, axis, value);
}

// A null name gives 0, the same as an unknown one; it must not reach the std::string conversion.
int InputManagerShellTarget::StringToKey(const char* name) const
{
    return name != nullptr ? KeyNameToCode(name) : 0;
}

// The static target outlives every install and removal, so the pointer handed over stays valid
// until exit.
void InstallInputManagerAsShellTarget(bool install)
{
    static InputManagerShellTarget s_Target;
    SetShellInputTarget(install ? &s_Target : nullptr);
}

// The input manager as the shell's input target: touch-to-mouse emulation, game controllers and
// key reports from the shell reach the input manager in force. Main thread only.
#pragma once

#include "Runtime/Player/ShellInputTarget.h"

class InputManagerShellTarget : public ShellInputTarget {
public:
    bool GetTouchesDriveMouse() const override;
    /// Codes outside 0..569 are ignored.
    void SetKeyState(int keyCode, bool down) override;
    void GetMousePosition(float& x, float& y) const override;
    void SetMousePosition(float x, float y) override;
    void GetMouseDelta(float& x, float& y, float& z) const override;
    void SetMouseDelta(float x, float y, float z) override;
    void SetJoystickPosition(int joystick, int axis, float value) override;
    int StringToKey(const char* name) const override;
};

/// Makes the input manager the shell's input target, or gives the shell back its stand-in.
void InstallInputManagerAsShellTarget(bool install);

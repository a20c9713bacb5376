// The narrow part of the input manager and of the GUI's input event queue that the shell's
// touch-to-mouse emulation and sensor layer write into. The input manager and the GUI install
// their implementations; until then a recording stand-in keeps the values so the shell runs
// (and is tested) on its own. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

/// Mouse buttons 0, 1, 2 as key codes of the input manager.
const int kMouseButtonKeyCode0 = 323;
/// The Escape key's code, the device's back key.
const int kEscapeKeyCode = 27;

class ShellInputTarget {
public:
    virtual ~ShellInputTarget() {}
    /// Whether touches drive the mouse buttons (true after construction).
    virtual bool GetTouchesDriveMouse() const = 0;
    virtual void SetKeyState(int keyCode, bool down) = 0;
    virtual void GetMousePosition(float& x, float& y) const = 0;
    virtual void SetMousePosition(float x, float y) = 0;
    virtual void GetMouseDelta(float& x, float& y, float& z) const = 0;
    virtual void SetMouseDelta(float x, float y, float z) = 0;
    /// Ignored when the joystick row or the axis lies outside the table.
    virtual void SetJoystickPosition(int joystick, int axis, float value) = 0;
    /// The key code of a key name; 0 when the name is unknown.
    virtual int StringToKey(const char* name) const = 0;
};

/// The mouse part of the GUI's input event: types 0 MouseDown, 1 MouseUp, 2 MouseMove,
/// 3 MouseDrag, 11 Ignore.
struct ShellMouseEvent {
    int type = 11;
    float position[2] = {0.0f, 0.0f};
    float delta[2] = {0.0f, 0.0f};
    int button = 0;
    float pressure = 0.0f;
    int clickCount = 0;
};

class ShellInputEventQueue {
public:
    virtual ~ShellInputEventQueue() {}
    /// An event of type 11 is dropped.
    virtual void Push(const ShellMouseEvent& event) = 0;
};

/// The installed targets, or the recording stand-ins below when none (or null) was installed.
ShellInputTarget& GetShellInputTarget();
void SetShellInputTarget(ShellInputTarget* target);
ShellInputEventQueue& GetShellInputEventQueue();
void SetShellInputEventQueue(ShellInputEventQueue* queue);

/// Keeps what is written: key states by code, mouse values, joystick axes (4 joysticks of
/// 4 axes after the any-joystick row 0), and knows the joystick button names.
class RecordingShellInputTarget : public ShellInputTarget {
public:
    static const int kJoystickRows = 5;
    static const int kJoystickAxes = 4;

    bool GetTouchesDriveMouse() const override { return touchesDriveMouse; }
    void SetKeyState(int keyCode, bool down) override;
    void GetMousePosition(float& x, float& y) const override;
    void SetMousePosition(float x, float y) override;
    void GetMouseDelta(float& x, float& y, float& z) const override;
    void SetMouseDelta(float x, float y, float z) override;
    void SetJoystickPosition(int joystick, int axis, float value) override;
    /// "joystick button B" and "joystick J button B" (J 1..4, B 0..19) get their own codes.
    int StringToKey(const char* name) const override;

    bool IsKeyDown(int keyCode) const;
    float GetJoystickPosition(int joystick, int axis) const;

    bool touchesDriveMouse = true;
    float mousePosition[2] = {0.0f, 0.0f};
    float mouseDelta[3] = {0.0f, 0.0f, 0.0f};
    std::vector<int> downKeys;
    float joystickAxes[kJoystickRows][kJoystickAxes] = {};
};

/// Keeps the events of the current frame; Clear drops them.
class RecordingShellInputEventQueue : public ShellInputEventQueue {
public:
    /// Bounded so that a run nobody drains stays small; the oldest events go first.
    static const std::size_t kCapacity = 1024;
    void Push(const ShellMouseEvent& event) override;
    void Clear() { events.clear(); }
    std::vector<ShellMouseEvent> events;
};

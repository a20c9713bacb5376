// Touch-to-mouse emulation: one finger is button 0, two fingers add button 1, three add
// button 2 (key state only); the mouse follows the average of the touches changed in the frame.
#include "Classes/Orvel/TouchMouseEmulation.h"

#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/Orvel/TouchInput.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <algorithm>

namespace {
enum { kMouseDown = 0, kMouseUp = 1, kMouseMove = 2, kMouseDrag = 3 };
const float kFarAway = 3.4028235e38f;

struct EmulationState {
    int activeTouches = 0;
    float averagePosition[2] = {0.0f, 0.0f};
    bool buttonDown[2] = {false, false};
};
EmulationState s_Emulation;

ShellMouseEvent MakeMouseEvent(int type, int button)
{
    ShellInputTarget& input = GetShellInputTarget();
    float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f, dz = 0.0f;
    input.GetMousePosition(x, y);
    input.GetMouseDelta(dx, dy, dz);

    ShellMouseEvent event;
    event.type = type;
    event.button = button;
    event.position[0] = x;
    event.position[1] = static_cast<float>(GetScreenManagerIPhone().GetHeight()) - y;
    // GUI coordinates grow downwards: the y of the delta turns with the y of the position.
    event.delta[0] = dx;
    event.delta[1] = -dy;
    event.pressure = 1.0f;
    event.clickCount = 1;
    for (int i = 0; i < kMaxTouchSlots; ++i) {
        const TouchSlot& slot = GetTouchSlot(i);
        if (IsTouchSlotInCurrentFrame(slot))
            event.clickCount = std::max(event.clickCount, slot.value.tapCount);
    }
    return event;
}

void SendMouseButtonEvent(int button, bool down)
{
    ShellInputEventQueue& queue = GetShellInputEventQueue();
    queue.Push(MakeMouseEvent(down ? kMouseDown : kMouseUp, button));
    if (!down) {
        // Released far outside the screen, so that no control stays under the lifted pointer.
        ShellMouseEvent away;
        away.type = kMouseUp;
        away.position[0] = away.position[1] = kFarAway;
        queue.Push(away);
    }
}
}

void UpdateTouchMouseEmulation()
{
    ShellInputTarget& input = GetShellInputTarget();
    int active = GetActiveTouchCount();
    bool down[3];
    for (int i = 0; i < 3; ++i) {
        down[i] = i < active;
        if (input.GetTouchesDriveMouse() && (i < active || i < s_Emulation.activeTouches))
            input.SetKeyState(kMouseButtonKeyCode0 + i, down[i]);
    }
    s_Emulation.activeTouches = active;

    int changed = 0;
    float sum[2] = {0.0f, 0.0f};
    for (int i = 0; i < kMaxTouchSlots; ++i) {
        const TouchSlot& slot = GetTouchSlot(i);
        if (!IsTouchSlotInCurrentFrame(slot))
            continue;
        sum[0] += slot.value.position[0];
        sum[1] += slot.value.position[1];
        ++changed;
    }
    if (changed > 0) {
        float x = sum[0] / static_cast<float>(changed);
        float y = sum[1] / static_cast<float>(changed);
        input.SetMousePosition(x, y);
        input.SetMouseDelta(x - s_Emulation.averagePosition[0], y - s_Emulation.averagePosition[1], 0.0f);
        s_Emulation.averagePosition[0] = x;
        s_Emulation.averagePosition[1] = y;
    }

    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    input.GetMouseDelta(dx, dy, dz);
    if (dx * dx + dy * dy + dz * dz > 0.000001f) {
        int type = kMouseMove, button = 0;
        if (down[0] && s_Emulation.buttonDown[0])
            type = kMouseDrag;
        if (down[1] && s_Emulation.buttonDown[1]) {
            type = kMouseDrag;
            button = 1;
        }
        GetShellInputEventQueue().Push(MakeMouseEvent(type, button));
    }

    for (int button = 0; button < 2; ++button) {
        if (down[button] != s_Emulation.buttonDown[button]) {
            SendMouseButtonEvent(button, down[button]);
            s_Emulation.buttonDown[button] = down[button];
        }
    }
}

void ResetTouchMouseEmulation()
{
    s_Emulation = EmulationState();
}

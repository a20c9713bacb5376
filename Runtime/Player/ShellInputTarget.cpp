// The installed input targets and the recording stand-ins used until the input manager and the
// GUI's event queue provide theirs.
#include "Runtime/Player/ShellInputTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
ShellInputTarget* s_Target = nullptr;
ShellInputEventQueue* s_Queue = nullptr;

// Codes of the recording stand-in: any-joystick buttons from 330, joystick J's from 330 + 20 J.
const int kJoystickButtonBase = 330;
const int kButtonsPerJoystick = 20;
}

ShellInputTarget& GetShellInputTarget()
{
    static RecordingShellInputTarget* s_Recording = new RecordingShellInputTarget();
    return s_Target != nullptr ? *s_Target : *s_Recording;
}

void SetShellInputTarget(ShellInputTarget* target)
{
    s_Target = target;
}

ShellInputEventQueue& GetShellInputEventQueue()
{
    static RecordingShellInputEventQueue* s_Recording = new RecordingShellInputEventQueue();
    return s_Queue != nullptr ? *s_Queue : *s_Recording;
}

void SetShellInputEventQueue(ShellInputEventQueue* queue)
{
    s_Queue = queue;
}

// Keeps each held code in the list once: a repeated press adds nothing, and releasing a key that
// isn't held does nothing.
void RecordingShellInputTarget::SetKeyState(int keyCode, bool down)
{
    auto found = std::find(downKeys.begin(), downKeys.end(), keyCode);
    if (down && found == downKeys.end())
        downKeys.push_back(keyCode);
    else if (!down && found != downKeys.end())
        downKeys.erase(found);
}

bool RecordingShellInputTarget::IsKeyDown(int keyCode) const
{
    return std::find(downKeys.begin(), downKeys.end(), keyCode) != downKeys.end();
}

void RecordingShellInputTarget::GetMousePosition(float& x, float& y) const
{
    x = mousePosition[0];
    y = mousePosition[1];
}

void RecordingShellInputTarget::SetMousePosition(float x, float y)
{
    mousePosition[0] = x;
    mousePosition[1] = y;
}

void RecordingShellInputTarget::GetMouseDelta(float& x, float& y, float& z) const
{
    x = mouseDelta[0];
    y = mouseDelta[1];
    z = mouseDelta[2];
}

void RecordingShellInputTarget::SetMouseDelta(float x, float y, float z)
{
    mouseDelta[0] = x;
    mouseDelta[1] = y;
    mouseDelta[2] = z;
}

void RecordingShellInputTarget::SetJoystickPosition(int joystick, int axis, float value)
{
    // Row 0 (any joystick) is a valid row here, so the accepted range is 0..4 for rows and 0..3
    // for axes.
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return;
    joystickAxes[joystick][axis] = value;
}

float RecordingShellInputTarget::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return 0.0f;
    return joystickAxes[joystick][axis];
}

int RecordingShellInputTarget::StringToKey(const char* name) const
{
    if (name == nullptr)
        return 0;
    int joystick = 0, button = 0, consumed = 0;
    // %n stores how many characters were read without adding to the result, and the terminator
    // test then refuses trailing text such as "joystick button 3x". The count is compared first
    // because consumed is set only once the number was read.
    if (std::sscanf(name, "joystick button %d%n", &button, &consumed) == 1 && name[consumed] == '\0') {
        joystick = 0;
    } else if (std::sscanf(name, "joystick %d button %d%n", &joystick, &button, &consumed) == 2 &&
               name[consumed] == '\0') {
        // An explicit joystick 0 is refused; row 0 is reached only through the name without a
        // joystick number.
        if (joystick < 1 || joystick >= kJoystickRows)
            return 0;
    } else {
        return 0;
    }
    // A larger button would run into the next joystick's codes: joystick 1 button 20 would be 370,
    // which is joystick 2 button 0.
    if (button < 0 || button >= kButtonsPerJoystick)
        return 0;
    // "joystick 2 button 5" gives 330 + 2 * 20 + 5 = 375.
    return kJoystickButtonBase + joystick * kButtonsPerJoystick + button;
}

void RecordingShellInputEventQueue::Push(const ShellMouseEvent& event)
{
    // Tested before room is made, so an ignored event never pushes out an old one. A
    // default-constructed event has this type.
    if (event.type == 11)
        return;
    if (events.size() >= kCapacity)
        events.erase(events.begin());
    events.push_back(event);
}

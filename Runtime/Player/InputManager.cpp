// Input state, the virtual axes' update rules, the default axes, and the manager's registration
// in slot 1 with the key-name table.
#include "Runtime/Player/InputManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Core/Utilities/LoadedValueChecks.h"
#include "Runtime/Player/InputManagerShellTarget.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Objects/TransferFunctions.h"

// Turns raw device state into the named axis values that scripts read. Setters record keys, mouse
// and joysticks; ProcessInput then merges the joysticks into row 0 and lets each axis move its
// value, which GetAxis looks up by name. EndFrame has to come after both, since it wipes the mouse
// movement and key events they depend on. Axis buttons are codes from the key-name table, so that
// table must exist before default axes are made. GetInputManager supplies a fallback manager while
// slot 1 is empty.
IMPLEMENT_OBJECT_SERIALIZE(InputManager)

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The stored value is already inverted, so it is flipped back here and flipped again after the
    // switch. With invert set, a stored -0.5 is worked on as 0.5, may rise to 0.6 and is stored as
    // -0.6. Leaving a case by return instead of break would keep the wrong sign.
    if (invert)
        value = -value;
    switch (type)
    {
        case kKeyOrMouseButton:
        {
            bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
            bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
            // With both directions pressed the value freezes: neither sensitivity nor gravity acts
            // on it.
            if (positive && negative)
                break;
            if (positive)
            {
                // Snapping uses up the whole update: -0.6 becomes 0 now, and the climb starts with
                // the next one.
                if (snap && value < 0)
                    value = 0;
                else
                {
                    // While the value is still on the opposite side, gravity helps it back. With
                    // sensitivity and gravity 3 and a delta of 0.1, -0.5 goes to -0.2 and then to
                    // 0.1.
                    value += deltaTime * sensitivity;
                    if (value < 0)
                        value += deltaTime * gravity;
                    value = std::min(value, 1.0f);
                }
            }
            else if (negative)
            {
                if (snap && value > 0)
                    value = 0;
                else
                {
                    value -= deltaTime * sensitivity;
                    if (value > 0)
                        value -= deltaTime * gravity;
                    value = std::max(value, -1.0f);
                }
            }
            else if (gravity != 0)
            {
                // The clamp at 0 stops a large step from swinging past rest: 0.2 less 0.3 gives 0,
                // not -0.1. With gravity 0 this branch is not entered and the value stays where it
                // was.
                if (value > 0)
                    value = std::max(value - deltaTime * gravity, 0.0f);
                else if (value < 0)
                    value = std::min(value + deltaTime * gravity, 0.0f);
            }
            break;
        }
        case kMouseMovement:
        {
            const Vector3f& delta = input.GetMouseDelta();
            float moved = axis == 0 ? delta.x : (axis == 1 ? delta.y : delta.z);
            // Movement is already a per-frame amount, so it is not scaled by delta time, and the
            // result is not limited to -1..1.
            value = moved * sensitivity;
            break;
        }
        case kJoystickAxis:
        {
            // Sensitivity applies before the dead zone. What lies outside the zone is stretched to
            // start at 0 and still reach 1: with dead 0.19, 0.595 becomes 0.405 / 0.81 = 0.5.
            float v = input.GetJoystickPosition(joyNum, axis) * sensitivity;
            if (v > 1)
                value = 1;
            else if (v < -1)
                value = -1;
            else if ((-dead < v && v < dead) || dead >= 1)
                // A dead zone of 1 or more covers the whole range (and would divide by zero).
                value = 0;
            else if (v > 0)
                value = (v - dead) / (1 - dead);
            else
                value = -((-v - dead) / (1 - dead));
            break;
        }
        default:
            break;
    }
    if (invert)
        value = -value;
}

InputManager::InputManager(MemoryLabel label) : GlobalGameManager(label)
{
    MakeDefaultAxes();
}

void InputManager::Reset()
{
    Super::Reset();
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputAxis::CheckConsistency()
{
    const char* const owner = "InputManager";
    const float largest = std::numeric_limits<float>::max();
    CheckLoadedInt(owner, "type", type, kKeyOrMouseButton, kJoystickAxis, kKeyOrMouseButton);
    // The permitted axis range depends on the type, so the type has to be checked first. Mouse
    // axes allow 0 to 2, the other types 0 to 19.
    const int lastAxis = type == kMouseMovement ? 2 : InputManager::kJoystickAxes - 1;
    CheckLoadedInt(owner, "axis", axis, 0, lastAxis, 0);
    CheckLoadedInt(owner, "joyNum", joyNum, 0, InputManager::kJoystickRows - 1, 0);
    const InputAxis defaults;
    CheckLoadedFloat(owner, "gravity", gravity, -largest, largest, defaults.gravity);
    CheckLoadedFloat(owner, "dead", dead, -largest, largest, defaults.dead);
    CheckLoadedFloat(owner, "sensitivity", sensitivity, -largest, largest, defaults.sensitivity);
}

void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    for (InputAxis& axis : m_Axes)
        axis.CheckConsistency();
    ResetInput();
}

// Appends without clearing, so Reset empties the list first. The key names are built here as well
// because a manager can be constructed before the class hook has run, and every button would then
// resolve to 0. Names repeat on purpose: GetAxis picks between the keyboard and joystick entries
// of "Horizontal".
void InputManager::MakeDefaultAxes()
{
    InitializeKeyNames();
    auto fourKeys = [this](const char* name, const char* positive, const char* negative, const char* altPositive,
                           const char* altNegative) {
        InputAxis axis(name);
        axis.positiveButton = KeyNameToCode(positive);
        axis.negativeButton = KeyNameToCode(negative);
        axis.altPositiveButton = KeyNameToCode(altPositive);
        axis.altNegativeButton = KeyNameToCode(altNegative);
        axis.gravity = 3;
        axis.sensitivity = 3;
        axis.snap = true;
        m_Axes.push_back(axis);
    };
    auto twoKeys = [this](const char* name, const char* positive, const char* altPositive) {
        InputAxis axis(name);
        axis.positiveButton = KeyNameToCode(positive);
        // Code 0 means no button; it has no entry in the key-name table.
        axis.altPositiveButton = altPositive != nullptr ? KeyNameToCode(altPositive) : 0;
        // Steep enough to act as a switch: any delta time of 0.001 or more takes the value from 0
        // to 1, or back, in one update.
        axis.gravity = 1000;
        axis.sensitivity = 1000;
        m_Axes.push_back(axis);
    };
    auto mouse = [this](const char* name, int index) {
        InputAxis axis(name);
        axis.type = InputAxis::kMouseMovement;
        axis.axis = index;
        axis.dead = 0;
        axis.sensitivity = 0.1f;
        m_Axes.push_back(axis);
    };
    auto joystick = [this](const char* name, int index, bool invert) {
        InputAxis axis(name);
        axis.type = InputAxis::kJoystickAxis;
        axis.axis = index;
        axis.dead = 0.19f;
        axis.sensitivity = 1;
        axis.invert = invert;
        m_Axes.push_back(axis);
    };
    fourKeys("Horizontal", "right", "left", "d", "a");
    fourKeys("Vertical", "up", "down", "w", "s");
    twoKeys("Fire1", "left ctrl", "mouse 0");
    twoKeys("Fire2", "left alt", "mouse 1");
    twoKeys("Fire3", "left cmd", "mouse 2");
    twoKeys("Jump", "space", nullptr);
    mouse("Mouse X", 0);
    mouse("Mouse Y", 1);
    mouse("Mouse ScrollWheel", 2);
    joystick("Horizontal", 0, false);
    joystick("Vertical", 1, true);
    twoKeys("Fire1", "joystick button 0", nullptr);
    twoKeys("Fire2", "joystick button 1", nullptr);
    twoKeys("Fire3", "joystick button 2", nullptr);
    twoKeys("Jump", "joystick button 3", nullptr);
}

// Events are recorded on changes only, so a repeated down report for a held key adds nothing. The
// held state is written last because both tests need the previous one. A press and release within
// one frame leaves both events set and the key not held.
void InputManager::SetKeyState(int keyCode, bool down)
{
    if (!IsInRange(keyCode))
        return;
    if (down && !m_HeldKeys[size_t(keyCode)])
        m_KeysDownThisFrame[size_t(keyCode)] = true;
    if (!down && m_HeldKeys[size_t(keyCode)])
        m_KeysUpThisFrame[size_t(keyCode)] = true;
    m_HeldKeys[size_t(keyCode)] = down;
}

// Row 0 is rebuilt by ProcessInput from rows 1 to 11, so a value written there does not last.
void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return;
    m_JoystickAxes[joystick][axis] = value;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return 0;
    return m_JoystickAxes[joystick][axis];
}

void InputManager::SetMousePosition(float x, float y)
{
    m_MousePosition[0] = x;
    m_MousePosition[1] = y;
}

void InputManager::SetMouseDelta(float x, float y, float wheel)
{
    m_MouseDelta = Vector3f(x, y, wheel);
}

void InputManager::SetCompositionCursorPos(float x, float y)
{
    m_CompositionCursorPos[0] = x;
    m_CompositionCursorPos[1] = y;
}

// Without a time manager the delta is 0: key axes stop ramping, while mouse and joystick axes
// still follow their devices.
void InputManager::ProcessInput()
{
    TimeManager* time = GetTimeManagerPtr();
    ProcessInput(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

// Row 0 must be merged before the axes update, since axes with joyNum 0 read it. The entry
// furthest from 0 wins with its sign: -0.7 and 0.5 give -0.7.
void InputManager::ProcessInput(float deltaTime)
{
    for (int axis = 0; axis < kJoystickAxes; ++axis)
    {
        float combined = 0;
        for (int row = 1; row < kJoystickRows; ++row)
            if (std::fabs(m_JoystickAxes[row][axis]) > std::fabs(combined))
                combined = m_JoystickAxes[row][axis];
        m_JoystickAxes[0][axis] = combined;
    }
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

// Held keys and joystick positions stay, as they describe a lasting state that is reported only
// when it changes.
void InputManager::EndFrame()
{
    m_KeysDownThisFrame.reset();
    m_KeysUpThisFrame.reset();
    m_MouseDelta = Vector3f(0, 0, 0);
    m_InputString.clear();
}

// Held keys are dropped without an up event, and their later release reports none either, because
// SetKeyState then sees no change. The mouse position and the texts are kept.
void InputManager::ResetInput()
{
    for (InputAxis& axis : m_Axes)
        axis.value = 0;
    m_HeldKeys.reset();
    m_KeysDownThisFrame.reset();
    m_KeysUpThisFrame.reset();
    for (auto& row : m_JoystickAxes)
        for (float& entry : row)
            entry = 0;
    m_MouseDelta = Vector3f(0, 0, 0);
}

// Counting the down event lets a tap that began and ended within one frame still be seen.
bool InputManager::GetKey(int keyCode) const
{
    return IsInRange(keyCode) && (m_HeldKeys[size_t(keyCode)] || m_KeysDownThisFrame[size_t(keyCode)]);
}

bool InputManager::GetKeyDown(int keyCode) const
{
    return IsInRange(keyCode) && m_KeysDownThisFrame[size_t(keyCode)];
}

bool InputManager::GetKeyUp(int keyCode) const
{
    return IsInRange(keyCode) && m_KeysUpThisFrame[size_t(keyCode)];
}

float InputManager::GetAxis(const std::string& name) const
{
    float kept = 0;
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name && std::fabs(axis.value) > std::fabs(kept))
            kept = axis.value;
    return kept;
}

// The slot yields a plain Object, so its class is checked before the cast.
InputManager* GetInputManagerPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kInputManager);
    if (manager == nullptr || !manager->IsDerivedFrom(InputManager::kClassID))
        return nullptr;
    return static_cast<InputManager*>(manager);
}

// Looked up on every call, so callers move to the loaded manager as soon as slot 1 is filled. Do
// not hold on to the reference across loading: it may still name the fallback, whose state is not
// carried over here.
InputManager& GetInputManager()
{
    if (InputManager* loaded = GetInputManagerPtr())
        return *loaded;
    // Read by the shell before the first data file is loaded; never registered or destroyed.
    static InputManager* s_BeforeLoading = ORVEL_NEW(InputManager, kMemBaseObject)(kMemBaseObject);
    return *s_BeforeLoading;
}

// The names come first so that the shell can resolve keys once the target is installed; clean-up
// runs in the reverse order.
void InitializeClass_InputManager()
{
    InitializeKeyNames();
    InstallInputManagerAsShellTarget(true);
}

void CleanupClass_InputManager()
{
    InstallInputManagerAsShellTarget(false);
    CleanupKeyNames();
}

// The base class is registered first if nothing else has done so yet.
void RegisterClass_InputManager()
{
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(InputManager::kClassID, GlobalGameManager::kClassID, "InputManager", sizeof(InputManager),
                          CreateObjectOfClass<InputManager>, false);
}

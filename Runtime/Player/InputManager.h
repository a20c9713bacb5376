// The global input manager (slot 1): key, mouse-button and joystick-button state as sets of key
// codes, the mouse, the joystick axis table, and the named virtual axes scripts read. The shell
// writes device state between frames; the player loop updates the axes once per frame and
// forgets the one-frame events at its end. Only the axis list is serialized. Main thread only.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Player/KeyNames.h"

class InputManager;

/// One virtual axis.
struct InputAxis {
    enum Type { kKeyOrMouseButton = 0, kMouseMovement = 1, kJoystickAxis = 2 };

    InputAxis() = default;
    explicit InputAxis(const std::string& name) : m_Name(name) {}
    virtual ~InputAxis() {}

    /// Moves the value by the frame's keys, mouse movement or joystick position.
    virtual void Update(const InputManager& input, float deltaTime);
    /// A loaded type, axis or joystick number out of range, or a value that is not a number, is
    /// logged and replaced by its default.
    void CheckConsistency();

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0;
    int type = kKeyOrMouseButton;
    float value = 0;
    int axis = 0;
    float gravity = 0;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

    static const char* GetTypeString() { return "InputAxis"; }
    /// Buttons travel as key names.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template <class TransferFunction>
    static void TransferButton(TransferFunction& transfer, int& code, const char* name);
};

template <class TransferFunction>
void InputAxis::TransferButton(TransferFunction& transfer, int& code, const char* name)
{
    std::string text;
    if (!transfer.IsReading())
        text = KeyCodeToName(code);
    transfer.Transfer(text, name, 0x800);
    transfer.Align();
    if (transfer.IsReading())
        code = KeyNameToCode(text);
}

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Align();
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Align();
    TransferButton(transfer, negativeButton, "negativeButton");
    TransferButton(transfer, positiveButton, "positiveButton");
    TransferButton(transfer, altNegativeButton, "altNegativeButton");
    TransferButton(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 0x800);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", 0x800);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

class InputManager : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kInputManagerClassID };
    enum { kJoystickRows = 12, kJoystickAxes = 20 };

    explicit InputManager(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Forgets every state (ResetInput).
    void CheckConsistency() override;
    /// The 15 default axes, no composition text.
    void Reset() override;

    /// "m_Axes".
    DECLARE_OBJECT_SERIALIZE()

    // The shell's writes, between frames.
    /// Records a change of a key, mouse button or joystick button; the code must be below 570.
    void SetKeyState(int keyCode, bool down);
    /// Ignored outside the table.
    void SetJoystickPosition(int joystick, int axis, float value);
    /// 0 outside the table.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetMousePosition(float x, float y);
    void SetMouseDelta(float x, float y, float wheel);
    const Vector3f& GetMouseDelta() const { return m_MouseDelta; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }

    // The player loop.
    /// Combines the joysticks into row 0, then updates every axis with the frame's delta time.
    void ProcessInput();
    /// The same with a given delta time.
    void ProcessInput(float deltaTime);
    /// Forgets the one-frame events: keys down and up, the mouse movement and the typed text.
    void EndFrame();
    /// Every axis value, key set, joystick entry and the mouse movement to zero.
    void ResetInput();

    // Scripts.
    /// Held, or went down during this frame.
    bool GetKey(int keyCode) const;
    bool GetKeyDown(int keyCode) const;
    bool GetKeyUp(int keyCode) const;
    /// Of the axes with this name, the value furthest from 0 (the first of equals); 0 for none.
    float GetAxis(const std::string& name) const;
    Vector3f GetMousePosition() const { return Vector3f(m_MousePosition[0], m_MousePosition[1], 0); }
    const std::string& GetInputString() const { return m_InputString; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionCursorPos(float x, float y);
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    int GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    bool GetShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }

    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    /// The 15 default axes appended.
    void MakeDefaultAxes();

private:
    bool IsInRange(int keyCode) const { return keyCode >= 0 && keyCode < kKeyCodeCount; }

    std::vector<InputAxis> m_Axes;
    std::bitset<kKeyCodeCount> m_HeldKeys;
    std::bitset<kKeyCodeCount> m_KeysDownThisFrame;
    std::bitset<kKeyCodeCount> m_KeysUpThisFrame;
    Vector3f m_MouseDelta = Vector3f(0, 0, 0);
    float m_MousePosition[2] = {0, 0};
    float m_JoystickAxes[kJoystickRows][kJoystickAxes] = {};
    std::string m_InputString;
    std::string m_CompositionString;
    float m_CompositionCursorPos[2] = {0, 0};
    bool m_TextFieldInput = false;
    int m_IMECompositionMode = 0;
    bool m_ShouldQuit = false;
    bool m_SimulateMouseWithTouches = true;
};

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", 0x800);
}

/// The loaded manager; before the managers are loaded a process-wide one with the default axes
/// (the shell reads its quit flag from the first frame on).
InputManager& GetInputManager();
/// The manager of slot 1, or null while none is loaded.
InputManager* GetInputManagerPtr();

void RegisterClass_InputManager();
/// The class's hooks: the key-name table is built and freed with them.
void InitializeClass_InputManager();
void CleanupClass_InputManager();

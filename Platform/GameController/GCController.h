// The game-controller framework of the simulated device. It is loaded at run time by its
// path; on this machine it is present only when the test (or ORVEL_GAME_CONTROLLERS=1 in the
// environment) installs it. Controllers, their profiles and element values are set by the
// test. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

extern const char* const kGameControllerFrameworkPath;

struct GCControllerButtonInput {
    bool pressed = false;
};
struct GCControllerAxisInput {
    float value = 0.0f;
};
struct GCControllerDirectionPad {
    GCControllerAxisInput xAxis, yAxis;
    GCControllerButtonInput up, down, left, right;
};

/// The standard profile: d-pad, four face buttons, two shoulders.
struct GCGamepad {
    GCControllerDirectionPad dpad;
    GCControllerButtonInput buttonA, buttonB, buttonX, buttonY;
    GCControllerButtonInput leftShoulder, rightShoulder;
};
/// The extended profile adds two thumbsticks and two triggers.
struct GCExtendedGamepad : GCGamepad {
    GCControllerDirectionPad leftThumbstick, rightThumbstick;
    GCControllerButtonInput leftTrigger, rightTrigger;
};

class GCController {
public:
    typedef std::function<void(GCController* controller)> PausedHandler;

    /// The extended profile when the controller has one, else null.
    GCExtendedGamepad* extendedGamepad() { return m_HasExtended ? &m_Extended : nullptr; }
    /// The standard profile: every controller has one (the extended one's common part).
    GCGamepad* gamepad() { return &m_Extended; }
    const PausedHandler& controllerPausedHandler() const { return m_PausedHandler; }
    void setControllerPausedHandler(const PausedHandler& handler) { m_PausedHandler = handler; }

    // The system's side.
    explicit GCController(bool extended) : m_HasExtended(extended) {}
    /// The pause button was pressed: runs the pause handler when there is one.
    void PressPause();

private:
    bool m_HasExtended;
    GCExtendedGamepad m_Extended;
    PausedHandler m_PausedHandler;
};

/// The framework's controller class, as found in a loaded framework.
class GCControllerClass {
public:
    /// The connected controllers, in order of connection (not owned).
    const std::vector<GCController*>& controllers() const { return m_Controllers; }
    bool respondsToControllers() const { return true; }

    // The system's side.
    void Connect(GCController* controller) { m_Controllers.push_back(controller); }
    void Disconnect(GCController* controller);
    void DisconnectAll() { m_Controllers.clear(); }

private:
    std::vector<GCController*> m_Controllers;
};

/// Opens and loads the framework bundle at `path`; the class named `className` in it, or null
/// when the framework or the class is missing.
GCControllerClass* LoadGameControllerClass(const char* path, const char* className);

/// The system's side: whether the framework is installed (default: ORVEL_GAME_CONTROLLERS=1).
void SetGameControllerFrameworkInstalled(bool installed);
/// The framework's one controller class, also while it is not installed (for tests).
GCControllerClass& GetGameControllerClassForSystem();

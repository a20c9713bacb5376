// The player's wiring of the immediate-mode GUI core: the shell's emulated mouse events reach the
// GUI's input event queue, the queue is emptied at the end of every frame, the GUI state lives from
// engine start-up to shut-down, and the GUI draws into the active render texture or the screen and
// tells the scripts' event class before each event. Main thread only.
#pragma once

#include "Runtime/Player/ShellInputTarget.h"

/// The GUI's input event queue as the shell's event target.
class GUIEventQueueShellTarget : public ShellInputEventQueue {
public:
    void Push(const ShellMouseEvent& event) override;
};

/// Installs everything above (install) or takes it back and destroys the GUI state.
void InstallGUIPlayerServices(bool install);

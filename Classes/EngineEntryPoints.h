// The engine-side entry points of the shell: the start-up stages with the failure lines and
// exits they own, one frame per tick, pause, quit and termination (the engine's calls back,
// graphics ready, present and frame-rate change, go through the application controller's
// interface). Main thread only.
#pragma once

#include "Runtime/Player/PlayerShellInterface.h"

/// Starts the scripting runtime on "Data/Managed" of the bundle and the engine without
/// graphics; a failure prints its line and ends the process with exit code 1.
void InitPlayerNoGraphics(const char* bundlePath);
/// The graphics device, then the engine's graphics; failures end the process likewise.
void InitPlayerGraphics();
void LoadFirstLevelFromShell();
/// Pauses (true) or resumes the engine.
void SetPlayerPauseFromShell(bool pause);
/// One frame while resigning, whatever the pause state (none once the run is ending).
void PlayerLoopOnResign();
void TerminatePlayer();
/// Input of the frame; nothing while paused.
void UpdatePlayerInput();
/// One frame unless paused or the run is ending; a quit request then ends the process with exit
/// code 0, and the run's frame limit ends the run.
void RunPlayerFrame();
/// Ends the process once the player is cleaned up and its preferences are written: standard
/// output is flushed and the process ends without the libraries' exit handlers and static
/// destructors, as the system ends an application that has terminated (the GL driver joins its
/// shader-cache thread there, tens of milliseconds on a busy machine). Sanitizer builds leave
/// through exit() so that their checks at exit still run.
[[noreturn]] void EndPlayerProcess(int status);

/// The engine's target frame rate as the display link starts with it: below 1 counts as 30,
/// above 60 as 60.
int GetShellTargetFrameRate();

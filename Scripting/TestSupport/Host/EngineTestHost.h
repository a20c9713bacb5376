// The managed test host's engine mode (EngineTestHost.cpp): the engine started headless on a
// test bundle, and the frames, clock and preferences the tests drive through the host's
// exported functions (OrvelTesting.EngineHost on the managed side).
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

/// Starts the shell, the engine and its first level on the bundle (which holds Data/) in a
/// temporary device root; false when the launch fails.
bool StartTestEngine(const char* bundlePath);
/// Between two tests: starts the engine over as far as a test can tell from what a launch gives it:
/// the input released, the first level loaded again (what was kept across level loads goes with
/// the scene), the assets made through the host destroyed, the device's services and the GUI's
/// state as the start-up makes them, the files and preferences written since the launch removed,
/// the clock reset. False when the level does not load.
bool ResetTestEngine();
/// Terminates the application as the player's run ends, then removes the run's device folder.
void StopTestEngine();
/// The image of a loaded assembly of the engine's scripting manager, by file name; null when
/// it is not loaded.
ScriptingImagePtr FindTestEngineImage(const char* assemblyFileName);

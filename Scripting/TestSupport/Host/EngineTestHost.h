// The managed test host's engine mode (EngineTestHost.cpp): the engine started headless on a
// test bundle, and the frames, clock and preferences the tests drive through the host's
// exported functions (OrvelTesting.EngineHost on the managed side).
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

/// Starts the shell, the engine and its first level on the bundle (which holds Data/) in a
/// temporary device root; false when the launch fails.
bool StartTestEngine(const char* bundlePath);
/// Terminates the application as the player's run ends, then removes the run's device folder.
void StopTestEngine();
/// The image of a loaded assembly of the engine's scripting manager, by file name; null when
/// it is not loaded.
ScriptingImagePtr FindTestEngineImage(const char* assemblyFileName);

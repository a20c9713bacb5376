// The class library's first reading of the local time, done on a helper thread while the main
// thread brings up the engine and the graphics device. That first reading finds and parses the
// system's time zone and compiles the few hundred class-library methods on its way (a third of
// the compilation of the first level's start); the main thread then finds the zone read and the
// methods compiled.
#pragma once

/// Starts the helper thread once the runtime runs; nothing when it does not or when the thread
/// already ran. Nothing that the helper thread does is visible to scripts beyond the time zone
/// being read earlier.
void StartScriptingStartupWarmUp();
/// Waits for the helper thread when it was started (the runtime's shut-down calls it first).
void FinishScriptingStartupWarmUp();

// The class library's first reading of the local time, done on a helper thread while the main
// thread brings up the engine and the graphics device. That first reading finds and parses the
// system's time zone and compiles the few hundred class-library methods on its way (a third of
// the compilation of the first level's start); the main thread then finds the zone read and the
// methods compiled. The helper runs alone in managed code: the scripting manager's first load of
// the assemblies, before which no other managed code runs, waits for it. So the class constructors
// it runs never meet another thread's managed code (a thread that waited for a constructor the
// helper ran, while the helper waited for a lock that thread held, hung a start).
#pragma once

/// Starts the helper thread once the runtime runs; nothing when it does not or when the thread
/// already ran. Call it before the scripting manager first loads the assemblies (the shell does
/// so right after the runtime's start). Nothing that the helper thread does is visible to scripts
/// beyond the time zone being read earlier.
void StartScriptingStartupWarmUp();
/// Waits for the helper thread when it was started: the scripting manager's load of the
/// assemblies, the runtime's shut-down and a failing start call it before they go on. Main thread.
void FinishScriptingStartupWarmUp();

/// Tests: the next helper thread holds back its reading until ReleaseScriptingStartupWarmUpForTests
/// or the wait for it, whichever comes first.
void HoldScriptingStartupWarmUpForTests();
/// Tests: lets a held helper thread go on. Any thread may call it.
void ReleaseScriptingStartupWarmUpForTests();

// What happens when native code crashes in a process with the scripting runtime. The runtime's
// own crash report forks a dumper and a debugger and allocates while it writes; after a crash
// inside the allocator (a double free, a corrupted heap) its fork waits for the allocator's lock
// for ever. The engine's handler instead writes one line and the native stack with calls that
// neither allocate nor lock, then ends the process by the signal.
#pragma once

/// Handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, and has the runtime pass it every such
/// signal that is not its own (a fault in managed code still becomes a managed exception).
/// Must run before the runtime starts; a second call does nothing. Main thread.
void InstallNativeCrashHandler();

/// The line the handler writes first, before the name of the signal and the native stack.
extern const char* const kNativeCrashLine;

// What happens when native code crashes in a process with the scripting runtime. The runtime's
// own crash report forks a dumper and a debugger and allocates while it writes; after a crash
// inside the allocator (a double free, a corrupted heap) its fork waits for the allocator's lock
// for ever. The engine's handler instead writes one line and the native stack with calls that
// neither allocate nor lock, then ends the process by the signal. What the runtime still does
// itself with a crash signal (a stack overflow in native code, say) runs under a deadline.
#pragma once

/// Handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, and has the runtime pass it every such
/// signal that is not its own (a fault in managed code still becomes a managed exception).
/// Must run before the runtime starts; a second call does nothing. Main thread.
void InstallNativeCrashHandler();

/// Puts each handler now installed for those signals (the runtime's, once it has started) under
/// a deadline: a handling that has not returned within a second ends the process by the signal,
/// after kCrashHandlingCutLine. A handling that returns (a managed exception thrown) lifts it.
/// Needs SIGALRM, and does nothing if something else handles it. Handlers installed later are
/// bounded by a later call.
void BoundCrashSignalHandling();

/// The line the handler writes first, before the name of the signal and the native stack.
extern const char* const kNativeCrashLine;
/// The line written when the deadline ends a handling, before the name of the signal.
extern const char* const kCrashHandlingCutLine;

// The internal call of the managed UnhandledExceptionHandler: an unhandled exception on the main
// thread ends the process.
#pragma once

/// The status a process ends with after an unhandled exception on the main thread.
const int kUnhandledExceptionExitCode = 70;

/// Registers it; at scripting start, before the assemblies load.
void RegisterUnhandledExceptionHandlerBindings();

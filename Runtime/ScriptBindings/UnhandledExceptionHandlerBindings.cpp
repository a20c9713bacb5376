// UnhandledExceptionHandler binding: an unhandled exception on the main thread ends the process.
#include "Runtime/ScriptBindings/UnhandledExceptionHandlerBindings.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Mono/MonoAdaptation.h"

namespace {

// Ends the process at once, without clean-up, when the exception went unhandled on the main thread.
void UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    if (!CurrentThread::IsMainThread())
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(kUnhandledExceptionExitCode);
}

}  // namespace

void RegisterUnhandledExceptionHandlerBindings()
{
    AddScriptingInternalCall("OrvelEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
                             reinterpret_cast<const void*>(&UnhandledExceptionHandler_NativeUnhandledExceptionHandler));
}

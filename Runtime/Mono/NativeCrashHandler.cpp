// The engine's handler of native crashes, called by the runtime's signal handlers for every
// crash outside managed code (signal chaining). It runs in a signal handler after any fault,
// the allocator's own included: only write(2), the unwinder loaded in advance, sigaction and
// raise are called.
#include "Runtime/Mono/NativeCrashHandler.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

#include "Runtime/Mono/MonoIncludes.h"

const char* const kNativeCrashLine = "The process crashed in native code and ends now";

namespace {

struct CrashSignal {
    int number;
    const char* name;
};

const CrashSignal kCrashSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}, {SIGABRT, "SIGABRT"},
};
const int kCrashSignalCount = int(sizeof(kCrashSignals) / sizeof(kCrashSignals[0]));
const int kMaximumStackFrames = 64;

/// What each signal did before the handler: the default action, or a sanitizer's handler.
struct sigaction s_PreviousActions[kCrashSignalCount];
bool s_Installed = false;
volatile sig_atomic_t s_Reporting = 0;

void WriteText(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

void HandleNativeCrash(int signal, siginfo_t* info, void*)
{
    int index = 0;
    while (index < kCrashSignalCount && kCrashSignals[index].number != signal)
        ++index;
    // Only the first crashing thread reports; any other ends the process as well.
    if (index < kCrashSignalCount && s_Reporting++ == 0)
    {
        WriteText("\n");
        WriteText(kNativeCrashLine);
        WriteText(" (");
        WriteText(kCrashSignals[index].name);
        WriteText("). Native stack:\n");
        void* frames[kMaximumStackFrames];
        backtrace_symbols_fd(frames, backtrace(frames, kMaximumStackFrames), STDERR_FILENO);
    }
    if (index < kCrashSignalCount)
        sigaction(signal, &s_PreviousActions[index], nullptr);
    else
        std::signal(signal, SIG_DFL);
    // A signal that was sent (kill, raise, abort) is sent again; after a fault the faulting
    // instruction runs again once the handlers return, under the action restored above.
    if (info == nullptr || info->si_code <= 0)
        raise(signal);
}

}  // namespace

void InstallNativeCrashHandler()
{
    if (s_Installed)
        return;
    s_Installed = true;
    // The first backtrace loads the unwinder, which allocates: not inside the handler.
    void* frames[1];
    backtrace(frames, 1);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = HandleNativeCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kCrashSignalCount; ++i)
        sigaction(kCrashSignals[i].number, &action, &s_PreviousActions[i]);
    // The runtime keeps the handlers it finds and calls them for signals outside managed code,
    // before (and instead of) its own crash report.
    mono_set_signal_chaining(1);
}

// The engine's handler of native crashes, called by the runtime's signal handlers for every
// crash outside managed code (signal chaining), and the deadline on the runtime's own handling
// of a crash signal. Both run in signal handlers after any fault, the allocator's own included:
// only write(2), the unwinder loaded in advance, sigaction, setitimer, the signal mask and raise
// are called.
#include "Runtime/Mono/NativeCrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include "Runtime/Mono/MonoIncludes.h"

const char* const kNativeCrashLine = "The process crashed in native code and ends now";
const char* const kCrashHandlingCutLine =
    "The scripting runtime's handling of a crash signal did not end within a second: the process ends now";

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

int IndexOfCrashSignal(int signal)
{
    int index = 0;
    while (index < kCrashSignalCount && kCrashSignals[index].number != signal)
        ++index;
    return index;
}

void HandleNativeCrash(int signal, siginfo_t* info, void*)
{
    const int index = IndexOfCrashSignal(signal);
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

// The deadline. The runtime's handler of a crash signal turns a fault in managed code into an
// exception and returns at once; on other paths (a stack overflow in native code, a crash it
// reports itself) it writes with calls that allocate, and after a fault inside the allocator it
// waits for the allocator's lock for ever. Each call of it runs under a one-second real-time
// timer whose signal ends the process.
const int kCrashHandlingSeconds = 1;
struct sigaction s_RuntimeActions[kCrashSignalCount];
/// The handlings under way (threads may fault at once); the timer runs while there is one.
std::atomic<int> s_HandlingsUnderWay(0);
std::atomic<int> s_HandledSignal(0);

void CutCrashHandling(int, siginfo_t*, void*)
{
    // A handling that ended while the timer's signal was on its way: nothing to cut.
    if (s_HandlingsUnderWay.load() == 0)
        return;
    const int signal = s_HandledSignal.load();
    const int index = IndexOfCrashSignal(signal);
    WriteText("\n");
    WriteText(kCrashHandlingCutLine);
    if (index < kCrashSignalCount)
    {
        WriteText(" (");
        WriteText(kCrashSignals[index].name);
        WriteText(")");
    }
    WriteText(".\n");
    // Ends by the signal being handled, under its default action; it is blocked in the thread
    // that handles it, not necessarily in this one.
    struct sigaction byDefault;
    std::memset(&byDefault, 0, sizeof(byDefault));
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void SetCrashHandlingTimer(int seconds)
{
    struct itimerval timer;
    std::memset(&timer, 0, sizeof(timer));
    timer.it_value.tv_sec = seconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void HandleThroughRuntime(int signal, siginfo_t* info, void* context)
{
    const int index = IndexOfCrashSignal(signal);
    if (index >= kCrashSignalCount)
        return;
    const struct sigaction& runtime = s_RuntimeActions[index];
    if (s_HandlingsUnderWay.fetch_add(1) == 0)
    {
        s_HandledSignal.store(signal);
        SetCrashHandlingTimer(kCrashHandlingSeconds);
    }
    if ((runtime.sa_flags & SA_SIGINFO) != 0)
        runtime.sa_sigaction(signal, info, context);
    else
        runtime.sa_handler(signal);
    if (s_HandlingsUnderWay.fetch_sub(1) == 1)
        SetCrashHandlingTimer(0);
}

bool IsHandler(const struct sigaction& action, void (*handler)(int, siginfo_t*, void*))
{
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == handler;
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

void BoundCrashSignalHandling()
{
    // The timer's signal must be free: nothing else in the engine uses it.
    struct sigaction alarmAction;
    if (sigaction(SIGALRM, nullptr, &alarmAction) != 0)
        return;
    if (!IsHandler(alarmAction, CutCrashHandling))
    {
        if ((alarmAction.sa_flags & SA_SIGINFO) != 0 || alarmAction.sa_handler != SIG_DFL)
            return;
        std::memset(&alarmAction, 0, sizeof(alarmAction));
        alarmAction.sa_sigaction = CutCrashHandling;
        alarmAction.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&alarmAction.sa_mask);
        sigaction(SIGALRM, &alarmAction, nullptr);
    }
    for (int i = 0; i < kCrashSignalCount; ++i)
    {
        struct sigaction current;
        if (sigaction(kCrashSignals[i].number, nullptr, &current) != 0)
            continue;
        // Already bounded, the engine's own handler (which ends the process itself), or no
        // handler at all.
        if (IsHandler(current, HandleThroughRuntime) || IsHandler(current, HandleNativeCrash))
            continue;
        if ((current.sa_flags & SA_SIGINFO) == 0 && (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN))
            continue;
        s_RuntimeActions[i] = current;
        struct sigaction bounded = current;
        bounded.sa_sigaction = HandleThroughRuntime;
        bounded.sa_flags = (current.sa_flags | SA_SIGINFO) & ~SA_RESETHAND;
        sigaction(kCrashSignals[i].number, &bounded, nullptr);
    }
}

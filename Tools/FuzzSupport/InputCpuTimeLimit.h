// The fuzz targets' guard against an input that never ends. It counts the CPU time the process
// spends on one input (ITIMER_PROF), not the wall clock: on a loaded machine an input that takes a
// tenth of a second can wait far longer for a processor, or inside the sanitizer allocator's
// release of memory to the system, and a wall-clock limit would fail the run for that. An input
// past the limit aborts, so that libFuzzer reports it and keeps it as a crash.
#pragma once

#include <csignal>
#include <cstdlib>
#include <sys/time.h>
#include <unistd.h>

namespace fuzzlimits {

/// CPU seconds one input may use; every target needs well under one for any input the fuzzer makes.
constexpr long kInputCpuSeconds = 60;

inline void AbortOnCpuLimit(int)
{
    static const char kMessage[] = "The input used more than the fuzz target's CPU time limit\n";
    ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    std::abort();
}

/// Installs the handler; once, before the first input.
inline void InstallInputCpuTimeLimit()
{
    struct sigaction action {};
    action.sa_handler = AbortOnCpuLimit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPROF, &action, nullptr);
}

/// Arms the limit for the scope of one input and disarms it at the end.
class InputCpuTimeScope {
public:
    InputCpuTimeScope() { Arm(kInputCpuSeconds); }
    ~InputCpuTimeScope() { Arm(0); }
    InputCpuTimeScope(const InputCpuTimeScope&) = delete;
    InputCpuTimeScope& operator=(const InputCpuTimeScope&) = delete;

private:
    static void Arm(long seconds)
    {
        itimerval timer {};
        timer.it_value.tv_sec = seconds;
        setitimer(ITIMER_PROF, &timer, nullptr);
    }
};

}  // namespace fuzzlimits

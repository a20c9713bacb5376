// The CPU time of every thread of the process, for benchmarks of work spread over worker threads:
// their own CPU column counts the calling thread only.
#pragma once

#include <time.h>

/// Seconds of CPU time the whole process has used so far.
inline double ProcessCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

/// Measures from construction to Microseconds(): the process's CPU time, for a benchmark's
/// "process_cpu_us" counter averaged over its iterations (what the work cost, wherever it ran).
class ProcessCpuClock {
public:
    ProcessCpuClock() : m_Start(ProcessCpuSeconds()) {}
    double Microseconds() const { return (ProcessCpuSeconds() - m_Start) * 1e6; }

private:
    double m_Start;
};

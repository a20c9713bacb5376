// The system's monotonic clock: what the engine times its own work with (waits, time limits,
// load and profile timings). It never follows a simulated clock; game time reads the device
// clock instead. Inline, so that the device stand-in below the core reads it without linking
// the core. Any thread.
#pragma once

#include <cstdint>
#include <time.h>

/// Nanoseconds since an arbitrary origin; never decreases.
inline uint64_t GetMonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

/// The same clock in seconds.
inline double GetMonotonicSeconds()
{
    return static_cast<double>(GetMonotonicNanoseconds()) * 1e-9;
}

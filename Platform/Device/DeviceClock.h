// The device's monotonic clock as the system's absolute-time queries give it: a tick count and
// the timebase that turns ticks into nanoseconds; game time reads it. Real time (the system's
// monotonic clock) by default; a run on the simulated display installs the simulated clock
// (SimulatedClock.h) as its source before anything reads the clock. Any thread.
#pragma once

#include <cstdint>

namespace Device {

struct Timebase {
    uint32_t numer;
    uint32_t denom;
};

/// Ticks since an arbitrary origin; never decreases while one source is installed.
uint64_t GetAbsoluteTime();
/// Ticks x numer / denom = nanoseconds.
Timebase GetTimebase();

/// Seconds on the installed clock; null restores the real monotonic clock.
typedef double (*ClockSource)();
void SetClockSource(ClockSource source);

}

// Ticks are nanoseconds (timebase 1/1): the system's monotonic clock, or the installed source's
// seconds.
#include "Platform/Device/DeviceClock.h"

#include "Runtime/Core/Time/MonotonicClock.h"

#include <atomic>

namespace Device {
namespace {
std::atomic<ClockSource> s_Source{nullptr};
}

uint64_t GetAbsoluteTime()
{
    if (ClockSource source = s_Source.load()) {
        double seconds = source();
        return seconds > 0.0 ? static_cast<uint64_t>(seconds * 1e9) : 0;
    }
    return GetMonotonicNanoseconds();
}

Timebase GetTimebase()
{
    return Timebase{1, 1};
}

void SetClockSource(ClockSource source)
{
    s_Source.store(source);
}

}

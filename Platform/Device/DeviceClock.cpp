// Ticks are nanoseconds (timebase 1/1): CLOCK_MONOTONIC, or the installed source's seconds.
#include "Platform/Device/DeviceClock.h"

#include <atomic>
#include <time.h>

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
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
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

// Refreshes are whole numbers, so the seconds of a frame do not depend on the frames before it.
#include "Platform/Device/SimulatedClock.h"

#include "Platform/Device/DeviceClock.h"

#include <atomic>

namespace Device {
namespace {
std::atomic<uint64_t> s_Refresh{0};
}

void StartSimulatedClock()
{
    s_Refresh.store(0);
    SetClockSource(GetSimulatedClockSeconds);
}

void AdvanceSimulatedClock(uint64_t refresh)
{
    uint64_t current = s_Refresh.load();
    while (refresh > current && !s_Refresh.compare_exchange_weak(current, refresh)) {
    }
}

uint64_t GetSimulatedClockRefresh()
{
    return s_Refresh.load();
}

double GetSimulatedClockSeconds()
{
    return static_cast<double>(s_Refresh.load()) / kDisplayRefreshesPerSecond;
}

}

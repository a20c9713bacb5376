// The device clock of a run on the simulated display: time counted in display refreshes (60 a
// second) that stands still between frames. A display link firing on the simulated run loop
// moves it to the refresh of its tick, so each frame sees exactly its frame interval pass,
// however loaded the machine is. A simulated run starts it, which installs it as the device
// clock, before anything reads the time. Main thread moves it; any thread reads it.
#pragma once

#include <cstdint>

namespace Device {

const int kDisplayRefreshesPerSecond = 60;

/// Back to refresh 0, installed as the device clock's source (SetClockSource).
void StartSimulatedClock();
/// Moves the clock on to the refresh (counted from the start); an earlier one leaves it.
void AdvanceSimulatedClock(uint64_t refresh);
uint64_t GetSimulatedClockRefresh();
/// Seconds at the current refresh.
double GetSimulatedClockSeconds();

}

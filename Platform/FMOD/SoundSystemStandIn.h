// What the sound system's tests and tools set about the machine it runs on: the output device
// (none by default; a WAV file standing in for a sound card), and failures to inject into named
// system calls. Any thread; guarded by one mutex.
#pragma once

#include <string>

#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
namespace StandIn {
struct OutputDevice {
    std::string name;
    /// The WAV file the device plays into.
    std::string wavPath;
    /// Real time: a mixer thread plays blocks at the output rate. Otherwise the caller mixes
    /// with System::mixOffline and the DSP clock is the caller's.
    bool realTime = false;
    int rate = 48000;
    FMOD_SPEAKERMODE speakerMode = FMOD_SPEAKERMODE_STEREO;
};

/// Plugs a device in (replacing any other); systems see a changed device list at their next update.
void SetOutputDevice(const OutputDevice& device);
/// Unplugs it: the machine has no output driver.
void RemoveOutputDevice();
bool GetOutputDevice(OutputDevice& device);
/// Counts device-list changes; each system compares it at update.
int GetDeviceListSerial();

/// The next `times` calls of the named operation (as "System::init") fail with `result`.
void FailCall(const char* operation, FMOD_RESULT result, int times = 1);
void ClearFailures();
/// FMOD_OK, or the failure injected for this call (counting it).
FMOD_RESULT TakeInjectedFailure(const char* operation);
}  // namespace StandIn
}  // namespace FMOD

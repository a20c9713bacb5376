// The machine's output device and the injected failures, under one mutex.
#include "Platform/FMOD/SoundSystemStandIn.h"

#include <map>
#include <mutex>
#include <utility>

namespace FMOD {
namespace StandIn {
namespace {
// Keeps one process-wide output device and a table of failures to inject, both reached only under
// s_Mutex. The device setters bump a serial number, so a system can notice a change by comparing
// numbers instead of devices. FailCall arms an operation by name, and TakeInjectedFailure uses up
// one armed failure per call.
std::mutex s_Mutex;
bool s_HasDevice = false;
OutputDevice s_Device;
int s_DeviceSerial = 0;
std::map<std::string, std::pair<FMOD_RESULT, int>> s_Failures;
}  // namespace

void SetOutputDevice(const OutputDevice& device)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Device = device;
    s_HasDevice = true;
    ++s_DeviceSerial;
}

void RemoveOutputDevice()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_HasDevice)
        return;
    s_HasDevice = false;
    s_Device = OutputDevice();
    ++s_DeviceSerial;
}

bool GetOutputDevice(OutputDevice& device)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_HasDevice)
        device = s_Device;
    return s_HasDevice;
}

int GetDeviceListSerial()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_DeviceSerial;
}

void FailCall(const char* operation, FMOD_RESULT result, int times)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Failures[operation] = std::make_pair(result, times);
}

void ClearFailures()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Failures.clear();
}

FMOD_RESULT TakeInjectedFailure(const char* operation)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_Failures.empty())
        return FMOD_OK;
    auto found = s_Failures.find(operation);
    if (found == s_Failures.end())
        return FMOD_OK;
    const FMOD_RESULT result = found->second.first;
    // The count drops before the test, so times = 2 fails two calls and the second erases the
    // entry. A count of 0 or less still fails one call.
    if (--found->second.second <= 0)
        s_Failures.erase(found);
    return result;
}
}  // namespace StandIn
}  // namespace FMOD

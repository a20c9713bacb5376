// The simulated phone's hardware and system facts, chosen by name ("-device" on the command
// line, else the environment variable ORVEL_DEVICE_PROFILE, else "iphone5s").
#pragma once

#include <string>

struct DeviceProfile {
    const char* name;
    const char* machine;       ///< hardware model string, as "iPhone6,1"
    const char* model;         ///< "iPhone", "iPad" or "iPod touch"
    const char* systemVersion;
    float screenWidth;         ///< portrait, in points
    float screenHeight;
    float screenScale;
    int maxGlesApi;            ///< highest OpenGL ES major version of the GPU
};

/// The profile of that name (ASCII case ignored), null when unknown.
const DeviceProfile* FindDeviceProfile(const std::string& name);
const DeviceProfile& GetDefaultDeviceProfile();

const DeviceProfile& GetCurrentDeviceProfile();
void SetCurrentDeviceProfile(const DeviceProfile& profile);

// The simulated phone's hardware and system facts, chosen by name: "-device NAME" on the
// command line, else the environment variable ORVEL_DEVICE_PROFILE, else "iphone5s". The
// choice is made before the program's own code runs, as a device is what it is at launch.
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
    int physicalMemoryMB;      ///< the memory the system reports
    int cameras;               ///< 2: a back and a front camera, 1: a back camera, 0: none
};

/// The profile of that name (ASCII case ignored), null when unknown.
const DeviceProfile* FindDeviceProfile(const std::string& name);
const DeviceProfile& GetDefaultDeviceProfile();
/// Every profile's name, the default first, as "iphone5s, iphone4, ...".
std::string GetDeviceProfileNames();
/// The requested name, else ORVEL_DEVICE_PROFILE, else the default; null when a name is
/// given (or set in the environment) that no profile has.
const DeviceProfile* ResolveDeviceProfile(const std::string& requested);

/// The profile of this run: from the process's command line and environment until set.
const DeviceProfile& GetCurrentDeviceProfile();
void SetCurrentDeviceProfile(const DeviceProfile& profile);

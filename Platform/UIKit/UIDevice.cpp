// Device facts come from the current device profile.
#include "Platform/UIKit/UIDevice.h"

#include "Platform/UIKit/DeviceProfile.h"

UIDevice& UIDevice::currentDevice()
{
    static UIDevice* s_Device = new UIDevice();
    return *s_Device;
}

std::string UIDevice::systemVersion() const
{
    return GetCurrentDeviceProfile().systemVersion;
}

std::string UIDevice::model() const
{
    return GetCurrentDeviceProfile().model;
}

std::string UIDevice::machine() const
{
    return GetCurrentDeviceProfile().machine;
}

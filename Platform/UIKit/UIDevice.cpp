// Device facts come from the current device profile; a turn of the device reaches the key
// window.
#include "Platform/UIKit/UIDevice.h"

#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIWindow.h"

#include <cstdlib>
#include <cstring>

const char* const UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

UIDevice& UIDevice::currentDevice()
{
    // Never deleted, so the reference stays valid even during static destruction.
    static UIDevice* s_Device = new UIDevice();
    return *s_Device;
}

std::string UIDevice::systemVersion() const
{
    return GetCurrentDeviceProfile().systemVersion;
}

int UIDevice::systemMajorVersion() const
{
    // strtol stops at the first character that is not a digit, so "10.3" gives 10; text without a
    // leading number gives 0.
    return static_cast<int>(std::strtol(GetCurrentDeviceProfile().systemVersion, nullptr, 10));
}

std::string UIDevice::model() const
{
    return GetCurrentDeviceProfile().model;
}

std::string UIDevice::machine() const
{
    return GetCurrentDeviceProfile().machine;
}

UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const
{
    return std::strncmp(GetCurrentDeviceProfile().model, "iPad", 4) == 0 ? UIUserInterfaceIdiomPad
                                                                          : UIUserInterfaceIdiomPhone;
}

void UIDevice::RotateTo(int orientation)
{
    // Values outside 1 to 4, the unknown orientation 0 among them, change nothing and notify
    // nobody.
    if (orientation < UIDeviceOrientationPortrait || orientation > UIDeviceOrientationLandscapeRight)
        return;
    // Stored before posting, so observers that read orientation() get the new value. The window is
    // turned whether or not notifications are being generated, and repeating the current
    // orientation runs all the steps again.
    m_Orientation = orientation;
    if (m_GeneratingOrientation)
        NSNotificationCenter::defaultCenter().postNotification(UIDeviceOrientationDidChangeNotification, this);
    if (UIWindow* window = UIWindow::keyWindow())
        window->AutorotateToDeviceOrientation(orientation);
}

// The current device: its model and system version from the device profile, and whether it
// generates orientation notifications.
#pragma once

#include <string>

class UIDevice {
public:
    static UIDevice& currentDevice();

    std::string systemName() const { return "iPhone OS"; }
    std::string systemVersion() const;
    std::string model() const;
    /// The hardware model string (as "iPhone6,1").
    std::string machine() const;

    bool isGeneratingDeviceOrientationNotifications() const { return m_GeneratingOrientation; }
    void beginGeneratingDeviceOrientationNotifications() { m_GeneratingOrientation = true; }
    void endGeneratingDeviceOrientationNotifications() { m_GeneratingOrientation = false; }

private:
    bool m_GeneratingOrientation = false;
};

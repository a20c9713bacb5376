// Test helpers for code over the device and Foundation stand-ins: a temporary device root,
// made the device stand-in's root (and the standard preferences store re-read from it) for the
// object's lifetime.
#pragma once

#include <string>

class TemporaryDeviceRoot {
public:
    TemporaryDeviceRoot();
    ~TemporaryDeviceRoot();
    TemporaryDeviceRoot(const TemporaryDeviceRoot&) = delete;
    TemporaryDeviceRoot& operator=(const TemporaryDeviceRoot&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

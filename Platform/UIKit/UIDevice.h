// The current device: its model, idiom and system version from the device profile, its
// physical orientation, and whether it generates orientation notifications. Turning the
// device is the system's side: it posts the notification and lets the key window rotate.
#pragma once

#include <string>

extern const char* const UIDeviceOrientationDidChangeNotification;

enum UIUserInterfaceIdiom { UIUserInterfaceIdiomPhone = 0, UIUserInterfaceIdiomPad = 1 };

/// Device orientations carry the number of the interface orientation they allow: 1 portrait,
/// 2 upside down, 3 and 4 the two landscapes; 0 unknown.
enum UIDeviceOrientation {
    UIDeviceOrientationUnknown = 0,
    UIDeviceOrientationPortrait = 1,
    UIDeviceOrientationPortraitUpsideDown = 2,
    UIDeviceOrientationLandscapeLeft = 3,
    UIDeviceOrientationLandscapeRight = 4,
};

class UIDevice {
public:
    static UIDevice& currentDevice();

    std::string systemName() const { return "iPhone OS"; }
    std::string systemVersion() const;
    /// The leading number of the system version (8 for "8.1").
    int systemMajorVersion() const;
    std::string model() const;
    /// The hardware model string (as "iPhone6,1").
    std::string machine() const;
    /// Pad for a model starting with "iPad", else phone.
    UIUserInterfaceIdiom userInterfaceIdiom() const;

    bool isGeneratingDeviceOrientationNotifications() const { return m_GeneratingOrientation; }
    void beginGeneratingDeviceOrientationNotifications() { m_GeneratingOrientation = true; }
    void endGeneratingDeviceOrientationNotifications() { m_GeneratingOrientation = false; }

    int orientation() const { return m_Orientation; }
    /// The system's side: the device now lies in `orientation` (1..4). Posts the notification
    /// while generating them, then the key window autorotates when its controller allows it.
    void RotateTo(int orientation);
    /// Tests: the device upright again, without notifications.
    void ResetOrientation() { m_Orientation = UIDeviceOrientationPortrait; }

private:
    bool m_GeneratingOrientation = false;
    int m_Orientation = UIDeviceOrientationPortrait;
};

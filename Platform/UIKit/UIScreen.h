// Screens: the device's own (the main screen, sized by the device profile) and external ones
// that the system side connects and disconnects (a cable or mirroring target), each with
// the notification the platform posts. Main thread only.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Platform/UIKit/NSObject.h"

#include <vector>

extern const char* const UIScreenDidConnectNotification;
extern const char* const UIScreenDidDisconnectNotification;

/// A display mode of a screen: its size in pixels.
struct UIScreenMode {
    CGSize size;
};

enum UIScreenOverscanCompensation {
    UIScreenOverscanCompensationScale = 0,
    UIScreenOverscanCompensationInsetBounds = 1,
    UIScreenOverscanCompensationInsetApplicationFrame = 2,
};

class UIScreen : public NSObject {
public:
    /// Its one mode, which is also the preferred and current one, is bounds times scale.
    UIScreen(const CGRect& bounds, float scale);

    static UIScreen* mainScreen();
    /// Every connected screen, the main one first.
    static const std::vector<UIScreen*>& screens();

    CGRect bounds() const { return m_Bounds; }
    float scale() const { return m_Scale; }
    void SetBounds(const CGRect& bounds);
    void SetScale(float scale);

    UIScreenMode currentMode() const { return m_CurrentMode; }
    void setCurrentMode(const UIScreenMode& mode) { m_CurrentMode = mode; }
    UIScreenMode preferredMode() const { return m_PreferredMode; }
    int overscanCompensation() const { return m_OverscanCompensation; }
    void setOverscanCompensation(int compensation) { m_OverscanCompensation = compensation; }

    /// Re-reads the main screen's size and scale from the current device profile.
    static void ApplyDeviceProfile();

    // The system's side.
    /// Connects a new external screen and posts UIScreenDidConnectNotification with it.
    static UIScreen* ConnectExternalScreen(const CGRect& bounds, float scale);
    /// Removes an external screen, posts UIScreenDidDisconnectNotification with it, then
    /// deletes it. The main screen and unknown screens are refused (false).
    static bool DisconnectScreen(UIScreen* screen);
    /// The newest external screen, or null.
    static UIScreen* LastExternalScreen();

private:
    void ResetModes();

    CGRect m_Bounds;
    float m_Scale;
    UIScreenMode m_CurrentMode;
    UIScreenMode m_PreferredMode;
    int m_OverscanCompensation = UIScreenOverscanCompensationScale;
};

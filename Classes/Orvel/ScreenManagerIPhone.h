// The engine's screen on this device: the main display's GL surface. The shell pushes the
// view's pixel size and orientation and the surface's rendering size in; the engine's
// resolution and orientation requests wait here until the shell pulls them at the next tick.
// Requested sizes keep their long side along the orientation's. Orientations: 1 portrait,
// 2 upside down, 3 and 4 the two landscapes, 5 (requests only) automatic rotation.
// Main thread only.
#pragma once

#include "Runtime/Textures/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager {
public:
    /// Every orientation allowed.
    ScreenManagerIPhone();

    int GetWidth() const override { return m_ScreenWidth; }
    int GetHeight() const override { return m_ScreenHeight; }
    /// The screen width and height at 60 frames a second.
    Resolution GetCurrentResolution() const override;
    /// The device's density, its screen scale included.
    float GetDPI() const override;

    /// A width or height of 0 or less returns to following the surface.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate) override;
    /// The surface follows requests at the next tick, so this does nothing and succeeds.
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override { return true; }

    /// 1..4 an orientation, 5 automatic rotation.
    void RequestOrientation(int orientation);
    void SetRequestedOrientation(int orientation) override { RequestOrientation(orientation); }
    int GetRequestedOrientation() const override { return m_RequestedOrientation; }
    /// The orientation of the view as its shape shows it (1..4).
    int GetScreenOrientation() const override { return m_ActualOrientation; }
    /// Not for this platform: the orientation is requested, never set. Prints a warning only.
    void SetScreenOrientation(int orientation) override;
    /// Allowed-orientation bits: 1 portrait, 2 upside down, 4 landscape right, 8 landscape left.
    /// A change lets the interface rotate to the device's orientation when now allowed.
    void EnableOrientation(int bit, bool enabled) { SetAllowedOrientation(bit, enabled); }

    /// 15 seconds while the system idle timer is enabled, -1 (never dims) while disabled.
    int GetSleepTimeout() const override;
    /// -1 disables the idle timer; any other value enables it.
    void SetSleepTimeout(int seconds) override;

    /// The view's size in pixels and orientation; returns the engine's screen width.
    int SetSystemSurfaceSize(unsigned width, unsigned height, int viewOrientation);
    void SetRenderingSize(int width, int height);
    /// The requested size where positive, else the view's pixel size.
    void GetWantedRenderingSize(int& width, int& height) const;
    void GetSystemSurfaceSize(unsigned& width, unsigned& height) const;

protected:
    void AllowedOrientationsChanged() override;

private:
    void FitRequestToOrientation(int orientation);

    int m_ScreenWidth = 0, m_ScreenHeight = 0;
    int m_RequestedWidth = 0, m_RequestedHeight = 0;
    unsigned m_SystemWidth = 0, m_SystemHeight = 0;
    int m_ActualOrientation = 1;
    int m_RequestedOrientation = 1;
};

/// The engine's screen manager, this platform's kind (installs the factory that makes it).
ScreenManagerIPhone& GetScreenManagerIPhone();

/// The system idle timer (the device dims and sleeps when idle while it is enabled).
void SetIdleTimerEnabled(bool enabled);
bool IsIdleTimerEnabled();

// The engine's screen on this device: the main display's GL surface. The shell pushes the
// view's pixel size and orientation and the surface's rendering size in; the engine's
// resolution and orientation requests wait here until the shell pulls them at the next tick.
// Requested sizes keep their long side along the orientation's. Main thread only.
#pragma once

class ScreenManagerIPhone {
public:
    int GetWidth() const { return m_ScreenWidth; }
    int GetHeight() const { return m_ScreenHeight; }

    /// A width or height of 0 or less returns to following the surface.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    /// 1..4 an orientation, 5 automatic rotation.
    void RequestOrientation(int orientation);
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    int GetScreenOrientation() const { return m_ActualOrientation; }
    /// Allowed-orientation bits: 1 portrait, 2 upside down, 4 landscape right, 8 landscape left.
    void EnableOrientation(int bit, bool enabled);
    bool IsOrientationEnabled(int bit) const { return (m_AllowedOrientations & bit) != 0; }

    /// The view's size in pixels and orientation; returns the engine's screen width.
    int SetSystemSurfaceSize(unsigned width, unsigned height, int viewOrientation);
    void SetRenderingSize(int width, int height);
    void GetWantedRenderingSize(int& width, int& height) const;
    void GetSystemSurfaceSize(unsigned& width, unsigned& height) const;

private:
    void FitRequestToOrientation(int orientation);

    int m_ScreenWidth = 0, m_ScreenHeight = 0;
    int m_RequestedWidth = 0, m_RequestedHeight = 0;
    unsigned m_SystemWidth = 0, m_SystemHeight = 0;
    int m_ActualOrientation = 1;
    int m_RequestedOrientation = 1;
    int m_AllowedOrientations = 1 | 2 | 4 | 8;
};

ScreenManagerIPhone& GetScreenManager();

// The engine-wide record of the screen: its size in pixels, a pending resolution request,
// full-screen state, cursor lock, and the allowed and current orientations. The platform layer
// subclasses it and overrides what the device really does; the base answers for a screen that
// does nothing. One screen manager exists for the process, made by the factory the platform
// installs (the base class without one). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class LowerResBlitTexture;

/// A screen resolution as the resolution queries answer it.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

/// Screen orientation values; the platform also takes kAutoRotation in requests.
enum ScreenOrientation {
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5
};

/// The allowed-orientation bit of an orientation value.
inline int AllowedOrientationBit(int orientation)
{
    return orientation >= kPortrait && orientation <= kLandscapeRight ? 1 << (orientation - 1) : 0;
}

/// The four autorotation choices of the player settings.
struct AutorotationSettings {
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeRight = true;
    bool landscapeLeft = true;
};

/// The sleep timeout that never dims the screen.
const int kNeverSleep = -1;

class ScreenManager {
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;

    /// Stores the four requests (-1 for none).
    virtual void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    /// Applies a pending size request, then a pending full-screen request; true when either was
    /// pending (also when the state already matched).
    virtual bool ApplyPendingRequests();
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) { return false; }
    virtual std::vector<Resolution> GetResolutions() const { return std::vector<Resolution>(); }
    virtual Resolution GetCurrentResolution() const;

    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursorToWindow() const { return false; }
    virtual void SetLockCursorToWindow(bool) {}
    /// Seconds until the screen dims; kNeverSleep means never.
    virtual int GetSleepTimeout() const { return kNeverSleep; }
    virtual void SetSleepTimeout(int) {}

    /// Whether the mouse lies inside the screen, as the player loop reports it each frame (and
    /// outside once the player pauses or quits).
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    bool GetCursorLock() const { return m_CursorLocked; }
    /// Stores the lock, then shows the cursor as the cursor query answers.
    void SetCursorLock(bool lock);
    bool GetCursorAllowed() const { return m_CursorAllowed; }
    /// Clearing it also releases the cursor from the window.
    void SetCursorAllowed(bool allowed);

    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    bool IsFullScreen() const { return m_FullScreen; }

    virtual void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetRequestedOrientation() const { return m_RequestedOrientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    /// Each size rounded to the nearest integer.
    void SetScreenSize(float width, float height);

    /// Sets or clears the bits, then lets the platform re-evaluate the interface orientation.
    void SetAllowedOrientation(int bits, bool allowed);
    int GetAllowedOrientations() const { return m_AllowedOrientations; }
    bool IsOrientationEnabled(int bit) const { return (m_AllowedOrientations & bit) != 0; }
    /// Bits 1, 2, 8 and 4 from the portrait, upside-down, landscape-right and landscape-left choices.
    void EnableOrientationsFromPlayerSettings(const AutorotationSettings& settings);
    /// Index 0, 1, 2, 3 requests portrait, upside down, landscape right, landscape left.
    void SetRequestedOrientationFromIndex(int index);

    /// Made on the first call and kept.
    LowerResBlitTexture* GetLowerResBlitTexture();
    /// The blit texture when one was made and still exists, else null.
    LowerResBlitTexture* FindLowerResBlitTexture() const;

    /// Makes the single screen manager with the installed factory.
    static void InitializeClass();
    static void CleanupClass();

protected:
    /// Called when the allowed orientations changed.
    virtual void AllowedOrientationsChanged() {}

    int32_t m_RequestedWidth = -1;
    int32_t m_RequestedHeight = -1;
    int32_t m_RequestedFullScreen = -1;
    int32_t m_RequestedRefreshRate = -1;
    bool m_CursorAllowed = true;
    bool m_CursorLocked = false;
    bool m_CursorInsideWindow = false;
    bool m_FullScreen = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_AllowedOrientations = 0;
    int32_t m_ScreenOrientation = kPortrait;
    int32_t m_RequestedOrientation = 0;

private:
    int32_t m_BlitTextureID = 0;
};

/// Makes the screen manager with ORVEL_NEW under kMemManager.
typedef ScreenManager* (*ScreenManagerFactory)();
/// The platform's screen manager; InitializeClass makes a base screen manager without one.
void SetScreenManagerFactory(ScreenManagerFactory factory);
/// The screen manager, made on first use.
ScreenManager& GetScreenManager();
/// Null before InitializeClass and after CleanupClass.
ScreenManager* GetScreenManagerPtr();

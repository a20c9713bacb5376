// What the player calls of the application shell. The shell registers its functions once at
// start-up; the player calls each filled slot and skips an empty one, so the engine never
// links against the shell. Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

struct RenderSurfaceBase;

struct PlayerShellCallbacks {
    /// The target frame rate changed to `fps` (the raw value).
    void (*frameRateChanged)(int fps) = nullptr;
    /// Hides the on-screen keyboard (level loads).
    void (*hideKeyboard)() = nullptr;
    /// Writes the preferences store.
    void (*syncPreferences)() = nullptr;
    /// Cancels every touch slot (quit).
    void (*resetTouchSlots)() = nullptr;
    /// Starts and releases the hardware statistics report (graphics start, quit).
    void (*startHardwareStats)() = nullptr;
    void (*releaseHardwareStats)() = nullptr;
    /// Delivers the pending display and advertising events to scripts.
    void (*dispatchPlatformEvents)() = nullptr;
    /// Delivers the messages native plugins queued.
    void (*deliverPluginMessages)() = nullptr;
    /// Delivers at most one queued social-platform completion.
    void (*dispatchSocialCallback)() = nullptr;
    /// The screen's size in pixels.
    void (*getScreenSize)(int* width, int* height) = nullptr;
    /// Monotonic seconds since start-up: the time manager's clock unless a test sets its own
    /// (0 without a shell).
    double (*timeSinceStartup)() = nullptr;
    /// The application's Library folder, where the disk cache keeps its root; empty when unknown.
    EngineString (*libraryPath)() = nullptr;
    /// The integer preference under `key`, else `defaultValue` (the chosen quality level).
    int (*preferenceInt)(const char* key, int defaultValue) = nullptr;
    /// The player settings' accelerometer frequency, per second, for the shell's sensor layer.
    void (*accelerometerFrequencyChanged)(int frequency) = nullptr;
    /// Hands a URL to the system (scripts' Application.OpenURL).
    void (*openURL)(const char* url) = nullptr;
    /// The device language code of scripts (40 when unknown).
    int (*systemLanguage)() = nullptr;
    /// 0 not reachable, 1 through the carrier's network, 2 through a local network.
    int (*internetReachability)() = nullptr;
    /// The preferences store as scripts use it: typed entries, a getter's default when the
    /// entry is missing or of another kind.
    void (*setPreferenceInt)(const char* key, int value) = nullptr;
    void (*setPreferenceFloat)(const char* key, float value) = nullptr;
    void (*setPreferenceString)(const char* key, const char* value) = nullptr;
    float (*preferenceFloat)(const char* key, float defaultValue) = nullptr;
    EngineString (*preferenceString)(const char* key, const char* defaultValue) = nullptr;
    bool (*hasPreference)(const char* key) = nullptr;
    void (*deletePreference)(const char* key) = nullptr;
    void (*deleteAllPreferences)() = nullptr;
    /// A display of the scripts' display list: its system size, its engine colour and depth
    /// buffers, a rendering-size request. An unknown screen is reported and answers zeros.
    void (*displaySystemResolution)(const void* screen, int* width, int* height) = nullptr;
    void (*displayRenderBuffers)(const void* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth) = nullptr;
    void (*setDisplayRenderingResolution)(const void* screen, int width, int height) = nullptr;
    /// The number of displays, at least 1.
    int (*displayCount)() = nullptr;
    /// The running system's version as the flags of the system font catalogue (4.2, 5.0, 6.0,
    /// 7.0 and 8.0 or later, Runtime/Text); 0 when unknown.
    unsigned (*systemVersionFlags)() = nullptr;
    /// The touch slots of the frame being processed: their number, and the index-th one's 40-byte
    /// touch value (false when there is none).
    int (*touchCount)() = nullptr;
    bool (*getTouch)(int index, void* touchValue) = nullptr;
    /// The on-screen keyboard for scripts: a native keyboard per managed keyboard object, shown at
    /// once; the text, done flag and activation act on the one keyboard on the screen.
    void* (*createKeyboard)(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                            const char* text, const char* placeholder) = nullptr;
    void (*destroyKeyboard)(void* keyboard) = nullptr;
    EngineString (*keyboardText)(const void* keyboard) = nullptr;
    void (*setKeyboardText)(void* keyboard, const char* text) = nullptr;
    void (*setKeyboardActive)(void* keyboard, bool active) = nullptr;
    bool (*keyboardDone)(const void* keyboard) = nullptr;
    /// Whether the keyboard on the screen was closed by cancelling (its text reverted).
    bool (*keyboardCanceled)(const void* keyboard) = nullptr;
};

void SetPlayerShellCallbacks(const PlayerShellCallbacks& callbacks);
const PlayerShellCallbacks& GetPlayerShellCallbacks();

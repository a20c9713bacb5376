// The stand-in platform's own command-line switches, read by UIApplicationMain:
//   -frames N        end the run after N frames (0 or absent: run until terminated): the
//                    application ends it after its N-th frame (the player: the N-th frame
//                    scripts see, the two frames of its start-up included), and it ends at
//                    the latest after N display refreshes (while the application is paused)
//   -realtime        pace the display link and game time by the real clock (default: simulated
//                    fixed steps; game time advances one frame interval per display frame)
//   -window          show frames in a window when a display is present (default: headless)
//   -device NAME     the device profile (default: ORVEL_DEVICE_PROFILE, else "iphone5s")
//   -maxGles N       the highest OpenGL ES version the GPU offers (default: the profile's):
//                    2 or 3, or 0 for a GPU without OpenGL ES (the player cannot start on it)
//   -lifecycle LIST  system events at display refreshes, as "resign@10,active@12"; events are
//                    resign, active, background, foreground, memorywarning, terminate,
//                    screenconnect and screendisconnect (an external screen), and the device
//                    turns portrait, upsidedown, landscapeleft and landscaperight
//   -externalScreen WxH[@S]  the size in points (and scale) of the screen screenconnect
//                    connects (default 1280x720@1)
#pragma once

#include <string>
#include <vector>

enum PlatformLifeCycleEvent {
    kLifeCycleResign,
    kLifeCycleActive,
    kLifeCycleBackground,
    kLifeCycleForeground,
    kLifeCycleMemoryWarning,
    kLifeCycleTerminate,
    kLifeCycleScreenConnect,
    kLifeCycleScreenDisconnect,
    kLifeCycleRotatePortrait,
    kLifeCycleRotatePortraitUpsideDown,
    kLifeCycleRotateLandscapeLeft,
    kLifeCycleRotateLandscapeRight,
};

struct ScheduledLifeCycleEvent {
    unsigned frame;
    PlatformLifeCycleEvent event;
};

struct PlatformOptions {
    unsigned frames = 0;
    bool realTime = false;
    bool window = false;
    std::string device;
    int maxGles = -1;
    std::vector<ScheduledLifeCycleEvent> lifeCycle;
    float externalScreenWidth = 1280.0f;
    float externalScreenHeight = 720.0f;
    float externalScreenScale = 1.0f;
};

/// Reads the switches above and ignores every other argument. A missing or malformed value (or
/// one the player cannot honour) is reported through the central log and left at its default.
PlatformOptions ParsePlatformOptions(int argc, const char* const* argv);
/// The same, with each such value's report added to `problems` instead of the log.
PlatformOptions ParsePlatformOptions(int argc, const char* const* argv, std::vector<std::string>& problems);

/// Whether `argument` is one of the switches above, as written (case counts); `takesValue` then
/// tells whether the next argument is its value.
bool IsPlatformSwitch(const char* argument, bool& takesValue);

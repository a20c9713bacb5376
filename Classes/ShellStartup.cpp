// The process's early set-up and its start-up registration.
#include "Classes/ShellStartup.h"

#include "Classes/Orvel/ShellState.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/MotionInput.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/UIKit/NSLog.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Startup/CommandLine.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Player.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {
NSUncaughtExceptionHandler s_PreviousExceptionHandler = nullptr;

// In the order the runtime registers them. The engine's and the class libraries' names are
// their assembly names in Data/Managed; the others name the game's script modules. Assemblies
// are compiled just in time from Data/Managed, so there are no ahead-of-time tables to hand the
// runtime: the modules are recorded by name, and the ahead-of-time mode is only the flag the
// scripting bridge reads. The runtime the engine embeds (6.8 with the Boehm collector) loads no
// ahead-of-time image: one compiled by the SGen runtime is refused as made for another
// collector, and one compiled by the Boehm runtime aborts the load, which asks the collector for
// a card table it does not have. The start-up warm-up (Runtime/Mono/ScriptingStartupWarmUp.h)
// moves the costliest compilation of the first level off the main thread instead.
const char* const kManagedModules[] = {
    "GameFirstPass", "Game", "Tween", "CrossPlatformPlugin", "System.Core",
    "System.Xml",    "System", "SpriteSheets", "OrvelEngine", "mscorlib",
};

// Entry points scripts call through platform invoke: the music-library listener, then the
// game's services plugin. Platform invoke with "__Internal" resolves against the executable's
// exported symbols, so each is only recorded with its address. The advertising clients have no
// script binding in this build (no script declares their entry points), so none is listed.
const char* const kPluginEntryPoints[] = {
    "IsIPodMusicPlaying", "RegisterOrvelIPodCallbackListener",
    "startAnalytics", "startGameStats", "endAnalytics", "endGameStats", "showOkPopup", "askUserForRating",
    "areLocalNotificationsSupported", "scheduleLocalNotification", "cancelLocalNotification", "showSharingDialog",
    "logEndOfLevel", "logSessionStart", "logAchievementUnlock", "logLeaderboardScore", "logAskUserForRating",
    "areAchievementsAvailable", "areLeaderboardsAvailable", "isGameStatsLoggedIn", "addLeaderboardStat",
    "addAchievementStat", "showLeaderboard", "showAchievements", "resetAchievements", "isAchievementUnlocked",
};

std::vector<const char*> s_RegisteredModules;
std::vector<RegisteredPluginEntryPoint> s_RegisteredEntryPoints;

int ConsoleHook(ConsoleType type, const char* format, va_list args)
{
    return ConsoleToNSLog(static_cast<int>(type), format, args);
}
}

void OnUncaughtException(const NSException& exception)
{
    std::string stack;
    for (const std::string& symbol : exception.callStackSymbols)
        stack += symbol + "\n";
    NSLog("Uncaught exception: %s: %s\n%s", exception.name.c_str(), exception.reason.c_str(), stack.c_str());
    if (s_PreviousExceptionHandler != nullptr)
        s_PreviousExceptionHandler(exception);
}

int ConsoleToNSLog(int type, const char* format, va_list args)
{
    NSLogv(format, args);
    return 1;
}

void InitShellEarly()
{
    s_PreviousExceptionHandler = NSGetUncaughtExceptionHandler();
    NSSetUncaughtExceptionHandler(OnUncaughtException);

    SetOSVersionFlags(UIDevice::currentDevice().systemVersion());

    // The system log here is the standard error, beside the standard output on every terminal
    // and pipe: it takes the console text only when nothing can read the standard output, so
    // that each line reaches the reader once.
    bool written = std::fputs("\n", stdout) != EOF;
    if (std::fflush(stdout) != 0 || !written)
        SetConsoleOutputHook(ConsoleHook);

    setenv("XDG_CONFIG_HOME", Device::GetDocumentsFolder().c_str(), 1);
    ProbeGameControllers();
}

bool IsUsageRequested(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

const char* GetPlayerUsage()
{
    return "Usage: orvel-player [options]\n"
           "Plays the game on the simulated device, headless unless -window is given.\n"
           "\n"
           "  -frames N             end the run after frame N (0 or absent: run until the game quits)\n"
           "  -screenshot N:FILE    write the picture of frame N to FILE as an RGB PNG (repeatable);\n"
           "                        a frame the run does not reach is reported at its end\n"
           "  -drawCapturedFramesOnly  send draws to the GPU only in frames whose picture is taken;\n"
           "                        the others run in full, the game unchanged (headless test runs)\n"
           "  -touchScript FILE     play the touches, accelerometer samples and alert answers of FILE\n"
           "                        (its format is below)\n"
           "  -window               show the frames in a window on DISPLAY, scaled to fit; the left\n"
           "                        mouse button is one finger, Escape the back key, and closing the\n"
           "                        window quits the game; without a display the run is headless\n"
           "  -realtime             pace frames and game time by the wall clock (default: one frame\n"
           "                        interval per frame, reproducible)\n"
           "  -device NAME          the device: iphone5s (default), iphone4, iphone5, iphone6, ipad2,\n"
           "                        ipadair, ipod5 (default: ORVEL_DEVICE_PROFILE, else iphone5s)\n"
           "  -maxGles N            the highest OpenGL ES version the device's GPU offers: 2 or 3\n"
           "                        (default: the device's), or 0 for a GPU without OpenGL ES, on\n"
           "                        which the start-up fails\n"
           "  -lifecycle LIST       system events at display refreshes, as resign@10,active@12:\n"
           "                        resign, active, background, foreground, memorywarning, terminate,\n"
           "                        screenconnect, screendisconnect (an external screen), and the\n"
           "                        device turned portrait, upsidedown, landscapeleft, landscaperight\n"
           "  -externalScreen WxH[@S]  the size in points and the scale of the screen that\n"
           "                        screenconnect connects (default 1280x720@1)\n"
           "  -batchmode, -automated  a session no one watches: no hardware statistics report\n"
           "  -fmoddebuglevel N, -fmodprofiler  the audio mixer's debug level and profiler flag\n"
           "\n"
           "-frames, -screenshot and -touchScript count the same frames, from 1: the frames scripts\n"
           "see, the two of the start-up included. -lifecycle counts display refreshes.\n"
           "\n"
           "A touch script has one entry a line; '#' starts a comment, blank lines are skipped:\n"
           "  WHEN FINGER PHASE X Y [TAPS]  a touch: FINGER is a number (0, 1, ...) naming the finger,\n"
           "                        PHASE is began, moved, stationary, ended or cancelled, X Y are\n"
           "                        points of the device's screen from its top left (not the\n"
           "                        picture's pixels: iphone5s is 320x568 points), TAPS the tap count\n"
           "                        (else a begin soon after an end nearby counts one more tap)\n"
           "  WHEN accel X Y Z      an accelerometer sample, in g along the device's axes\n"
           "  WHEN alert BUTTON     the user presses button BUTTON of the frontmost system alert\n"
           "                        (0 is its cancel button when it has one)\n"
           "WHEN is a frame N (delivered before frame N) or a time Ts in seconds on the run's clock;\n"
           "entries run in file order, each waiting for its frame or time.\n"
           "\n"
           "Environment: ORVEL_DEVICE_LANGUAGES the device's languages, first the interface's, as\n"
           "pt-BR,en (the game speaks English and Portuguese; default en); ORVEL_DEVICE_ROOT the\n"
           "device folder with its saves (default $HOME/.orvel-device); ORVEL_BUNDLE_PATH the folder\n"
           "holding Data/ (default the executable's folder).\n"
           "\n"
           "Exit status: 0 when the run ends, 1 when the start-up fails, 2 for a command line the\n"
           "player refuses (an unknown option or a value it cannot take).\n";
}

int ParsePlayerCommandLine(int argc, char* argv[])
{
    RuntimeStaticInitialize();
    ParseCommandLine(argc, argv);
    return 1;
}

void RegisterManagedModules()
{
    gShellState.enableGyroscope = false;
    SetScriptingAheadOfTimeMode(true);

    s_RegisteredModules.assign(std::begin(kManagedModules), std::end(kManagedModules));
    s_RegisteredEntryPoints.clear();
    for (const char* name : kPluginEntryPoints)
        s_RegisteredEntryPoints.push_back(RegisteredPluginEntryPoint{name, dlsym(RTLD_DEFAULT, name)});
}

const std::vector<const char*>& GetRegisteredManagedModules()
{
    return s_RegisteredModules;
}

const std::vector<RegisteredPluginEntryPoint>& GetRegisteredPluginEntryPoints()
{
    return s_RegisteredEntryPoints;
}

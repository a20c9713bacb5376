// Start-up stages and frames as the shell drives them. Start-up failures print
// "   <reason>" and end the process with exit code 1; a quit request ends it with 0, a run whose
// data refer to built-in resources that are missing with 1.
#include "Classes/EngineEntryPoints.h"

#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/CVTextureCache.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/GameCenter.h"
#include "Classes/Orvel/GameCenterScriptBridge.h"
#include "Classes/Orvel/HWStats.h"
#include "Classes/Orvel/MotionInput.h"
#include "Classes/Orvel/OpenURL.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/PlayerPrefs.h"
#include "Classes/Orvel/PluginMessageQueue.h"
#include "Classes/Orvel/ScenePluginMessageReceiver.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/Orvel/ShellInputEntries.h"
#include "Classes/Orvel/TouchFrame.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/Orvel/WWWConnection.h"
#include "Classes/PluginBase/MainThreadCalls.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Audio/Capture/VideoTextureCache.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStartupWarmUp.h"
#include "Runtime/Networking/FileStreamDiskCache.h"
#include "Runtime/Player/EngineModules.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Text/SystemFontCatalogueTables.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
// Does not return, so the start-up stages carry on after a failed test without an else. The reason
// is on the console before the later steps run, and both the screenshot report and the helper
// thread's end come before the flush and exit().
[[noreturn]] void EndStartup(const char* reason)
{
    PrintToConsole("   %s\n", reason);
    ReportUnreachedScheduledScreenshots();
    // The start-up's helper thread runs in the scripting runtime: it ends before exit() tears
    // down what it uses.
    FinishScriptingStartupWarmUp();
    std::fflush(stdout);
    std::exit(1);
}

// "defaultScreenOrientation" 0..3 to the engine orientation; 4 is automatic rotation.
int RequestedOrientationFromSetting(int setting)
{
    // Indexed by the setting, and not simply the setting plus one: 2 gives 4 while 3 gives 3. A
    // value outside 0..4, such as 7 or -1, gives 1, the same as setting 0.
    static const int kOrientations[] = {1, 2, 4, 3, 5};
    return setting >= 0 && setting <= 4 ? kOrientations[setting] : 1;
}

// Both hardware-statistics callbacks below pass the address of this pointer, so the release works
// on the same request as the sending. As a static it is reachable from lambdas that capture
// nothing.
WWW* s_HardwareStatsRequest = nullptr;

// Data that refer to the built-in resources draw no text, GUI or error shader without them: once
// the engine has said that their file is missing, the run ends.
void EndRunWithoutBuiltinResources()
{
    // The manager is only asked once the built-in resources are initialised. Until then the check
    // lets the run go on, and the call after a later frame tests again.
    if (!AreBuiltinResourcesInitialized() || !GetBuiltinResourceManager().IsResourceFileMissingForData())
        return;
    PrintToConsole("   the built-in resources are missing: the run ends\n");
    // The same teardown order as TerminatePlayer. The process then leaves through exit() with 1,
    // so exit handlers and static destructors do run here, unlike on the usual path of
    // EndPlayerProcess.
    UninstallGameCenterScripting();
    PlayerCleanup(true);
    RuntimeStaticCleanup();
    std::fflush(stdout);
    std::exit(1);
}

// Once the run is ending (its frame limit reached, or the system terminating it) no frame runs.
bool IsRunEnding()
{
    // Without a shared application there is nothing that could have asked for the end, so the
    // answer is false and frames go on.
    UIApplication* application = UIApplication::sharedApplication();
    return application != nullptr && application->IsTerminationRequested();
}

// The run's frame limit (-frames N) counts the frames scripts see, the two of the start-up
// included.
void EndRunAtFrameLimit()
{
    // Called after a frame, so the count already includes it: with -frames 10 the frame that
    // brings the count to 10 is the last, because IsRunEnding then holds back the next one. A
    // limit of 0 means none.
    UIApplication* application = UIApplication::sharedApplication();
    unsigned limit = application != nullptr ? application->GetOptions().frames : 0;
    // A limit above 0 implies an application, since the null case sets it to 0; the call below
    // needs no test of its own. The comparison is >= so that a count already past the limit also
    // ends the run.
    if (limit > 0 && GetPlayerLoopFrameCount() >= limit)
        application->RequestTermination();
}

// The shell services the engine calls back through; the views add theirs when the application
// launches (OrvelAppController).
void RegisterShellCallbacks()
{
    // Functions whose signature fits are assigned directly; the others are wrapped in lambdas
    // without captures that adapt arguments or combine several calls. Nothing here may depend on a
    // player that has started, because this runs during static initialisation.
    PlayerShellCallbacks callbacks;
    callbacks.frameRateChanged = NotifyShellFrameRateChange;
    callbacks.syncPreferences = PlayerPrefs::Sync;
    callbacks.resetTouchSlots = ResetTouchSlotsForQuit;
    callbacks.startHardwareStats = []() {
        TakeHardwareStatsSettingsFromPlayer(GetHardwareStatsSettings());
        SendHardwareStatsReport(&s_HardwareStatsRequest);
    };
    callbacks.releaseHardwareStats = []() { ReleaseHardwareStatsRequest(&s_HardwareStatsRequest); };
    callbacks.deliverPluginMessages = []() {
        // The message queue goes last, so that whatever the main-thread calls or the drained main
        // queue add to it is handled in the same pass and not one later.
        RunMainThreadCalls();
        // The main queue: the camera's frames of the non-readable mode, among others.
        DispatchDrainMainQueue();
        SendMessage(GetSendMessageQueue());
    };
    callbacks.dispatchSocialCallback = DispatchGameCenterCallback;
    callbacks.getScreenSize = [](int* width, int* height) {
        *width = GetScreenManagerIPhone().GetWidth();
        *height = GetScreenManagerIPhone().GetHeight();
    };
    callbacks.timeSinceStartup = GetTimeSinceStartup;
    callbacks.libraryPath = GetLibraryPath;
    callbacks.preferenceInt = [](const char* key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); };
    callbacks.accelerometerFrequencyChanged = SetAccelerometerFrequencySetting;
    callbacks.openURL = OpenURL;
    callbacks.systemLanguage = GetSystemLanguage;
    callbacks.internetReachability = GetInternetReachability;
    callbacks.setPreferenceInt = [](const char* key, int value) { PlayerPrefs::SetInt(key, value); };
    callbacks.setPreferenceFloat = [](const char* key, float value) { PlayerPrefs::SetFloat(key, value); };
    callbacks.setPreferenceString = [](const char* key, const char* value) { PlayerPrefs::SetString(key, value); };
    callbacks.preferenceFloat = [](const char* key, float defaultValue) { return PlayerPrefs::GetFloat(key, defaultValue); };
    callbacks.preferenceString = [](const char* key, const char* defaultValue) {
        return PlayerPrefs::GetString(key, defaultValue);
    };
    callbacks.hasPreference = [](const char* key) { return PlayerPrefs::HasKey(key); };
    callbacks.deletePreference = [](const char* key) { PlayerPrefs::DeleteKey(key); };
    callbacks.deleteAllPreferences = PlayerPrefs::DeleteAll;
    callbacks.displaySystemResolution = GetDisplaySystemResolution;
    callbacks.displayRenderBuffers = GetDisplayRenderBuffers;
    callbacks.setDisplayRenderingResolution = SetDisplayRenderingResolution;
    callbacks.displayCount = GetDisplayCount;
    // Packs the five flags into one bit mask, so 6.1 has the bits for 4.2, 5.0 and 6.0 set and
    // those for 7.0 and 8.0 clear. The flags are read at each call and must not be read at
    // registration, when SetOSVersionFlags has not run yet and they are still false.
    callbacks.systemVersionFlags = [] {
        return (gIOS42OrLater ? unsigned(kSystemVersion42OrLater) : 0u) |
               (gIOS50OrLater ? unsigned(kSystemVersion50OrLater) : 0u) |
               (gIOS60OrLater ? unsigned(kSystemVersion60OrLater) : 0u) |
               (gIOS70OrLater ? unsigned(kSystemVersion70OrLater) : 0u) |
               (gIOS80OrLater ? unsigned(kSystemVersion80OrLater) : 0u);
    };
    callbacks.touchCount = GetFrameTouchCount;
    // The engine's side passes an untyped pointer; it must point to an OrvelTouchValue, as the
    // cast cannot check it.
    callbacks.getTouch = [](int index, void* touchValue) {
        return GetFrameTouch(index, *static_cast<OrvelTouchValue*>(touchValue));
    };
    SetPlayerShellCallbacks(callbacks);
    // A second table, of the functions in CVTextureCache.cpp, lets the engine's video code reach
    // the shell's texture cache through pointers.
    VideoTextureCacheCalls textureCache;
    textureCache.canUseTextureCache = CanUseTextureCache;
    textureCache.createTextureCache = CreateTextureCache;
    textureCache.flushTextureCache = FlushTextureCache;
    textureCache.createTextureCacheTexture = CreateTextureCacheTexture;
    textureCache.getTextureCacheTextureName = GetTextureCacheTextureName;
    SetVideoTextureCacheCalls(textureCache);
    InstallWWWDownloads();
    SetCachedFileBackupExclusion(ExcludeFromBackup);
}
// Performs the registration while this file's statics are initialised; the comma operator supplies
// the bool's value. The order relative to statics of other source files is not defined, so the
// registration must not use objects there that need a constructor to have run.
const bool s_ShellCallbacksRegistered = (RegisterShellCallbacks(), true);

// The allowed orientations are set before the request, so a request for automatic rotation
// (setting 4, passed on as 5) finds them in place.
void ApplyOrientationSettings()
{
    const PlayerSettings& settings = GetPlayerSettings();
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    AutorotationSettings autorotation;
    autorotation.portrait = settings.allowedAutorotateToPortrait;
    autorotation.portraitUpsideDown = settings.allowedAutorotateToPortraitUpsideDown;
    autorotation.landscapeRight = settings.allowedAutorotateToLandscapeRight;
    autorotation.landscapeLeft = settings.allowedAutorotateToLandscapeLeft;
    screen.EnableOrientationsFromPlayerSettings(autorotation);
    screen.RequestOrientation(RequestedOrientationFromSetting(settings.defaultScreenOrientation));
}
}

// The first stage, to be followed by InitPlayerGraphics and then LoadFirstLevelFromShell. A null
// path counts as an empty one. For a bundle "/app" the engine gets "/app/Data" and the runtime
// "/app/Data/Managed".
void InitPlayerNoGraphics(const char* bundlePath)
{
    EngineString bundle = bundlePath != nullptr ? bundlePath : "";
    EngineString dataFolder = JoinPath(bundle, "Data");
    EngineString managedFolder = JoinPath(dataFolder, "Managed");
    // The runtime's start records the static modules: their recorders must be in place first.
    InstallStaticModuleRecorders();
    // The managed folder serves twice: as the only entry of the list of folders and as the folder
    // argument itself.
    if (!InitializeScriptingRuntime(std::vector<std::string>(1, managedFolder), managedFolder))
        EndStartup("mono intialization failed");
    // Runs beside the engine's and the graphics device's start, until the scripting manager
    // loads the assemblies.
    StartScriptingStartupWarmUp();
    // Bindings need a started runtime and must be there before the engine starts, so they go
    // between the two.
    InstallScriptBindings();
    InstallGameCenterScripting();
    if (!PlayerInitEngineNoGraphics(dataFolder, bundle))
        EndStartup("engine intialization failed");
    // Reached only when the engine has started; the orientation step reads the player settings, so
    // it must not move ahead of that start.
    InstallScenePluginMessageReceiver();
    ApplyOrientationSettings();
}

// The controller hears that graphics are up after the device exists but before the engine's own
// graphics start, so its callback must not count on the latter. Sensors and touch slots wait until
// both steps have succeeded.
void InitPlayerGraphics()
{
    if (!InitializeShellGfxDevice())
        EndStartup("gfx device intialization failed");
    NotifyShellGfxInited();
    if (!PlayerInitEngineGraphics())
        EndStartup("gfx intialization failed");
    StartMotionSensors();
    ResetTouchSlots();
}

void LoadFirstLevelFromShell()
{
    PlayerLoadFirstLevel();
    // Checked straight after the load, so that a run without its resources ends here and not after
    // another frame.
    EndRunWithoutBuiltinResources();
    // Clears what the load added to the device's statistics, so that the next frame starts from
    // fresh counts.
    if (GfxDevice* device = GetGfxDevice())
        device->ResetFrameStats();
}

// Preferences are written on pause as well as on resume. The one on pause matters most: the system
// may end a suspended application without any further call.
void SetPlayerPauseFromShell(bool pause)
{
    SetPlayerPause(pause ? kPlayerPaused : kPlayerRunning);
    PlayerPrefs::Sync();
}

// Differs from RunPlayerFrame in that it ignores the pause state and does not look at a quit
// request, which stays for RunPlayerFrame to act on.
void PlayerLoopOnResign()
{
    if (IsRunEnding())
        return;
    PlayerLoop();
    EndRunWithoutBuiltinResources();
    EndRunAtFrameLimit();
}

// Cleans up but leaves the process running; RunPlayerFrame follows it with EndPlayerProcess.
// Scripting's Game Center bridge goes first, while the player still exists, and the runtime's
// statics go last.
void TerminatePlayer()
{
    UninstallGameCenterScripting();
    PlayerCleanup(true);
    RuntimeStaticCleanup();
}

void UpdatePlayerInput()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    // Motion is sampled before the touch frame is closed. Unlike RunPlayerFrame, this tests only
    // the pause and still runs when the run is ending.
    UpdateMotionInput();
    EndTouchFrame();
}

void RunPlayerFrame()
{
    if (GetPlayerPause() != kPlayerRunning || IsRunEnding())
        return;
    PlayerLoop();
    EndRunWithoutBuiltinResources();
    // The order decides the exit code: missing resources have already ended the process with 1
    // above, even if the same frame asked to quit. EndPlayerProcess does not return, so the frame
    // limit is not looked at after a quit.
    if (GetInputManager().GetShouldQuit()) {
        TerminatePlayer();
        EndPlayerProcess(0);
    }
    EndRunAtFrameLimit();
}

void EndPlayerProcess(int status)
{
    // A null argument flushes every open output stream. It is needed because _exit() below
    // discards whatever stdio still holds in its buffers.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    std::exit(status);
#else
    _exit(status);
#endif
}

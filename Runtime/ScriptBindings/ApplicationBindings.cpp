// Application bindings; all of them run on the main thread, but for the log hook, which the
// central log calls on the thread that logged.
#include "Runtime/ScriptBindings/ApplicationBindings.h"

#include <csignal>
#include <cstdlib>

#include "Runtime/Core/Authorization/UserAuthorizationManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Startup/ApplicationPaths.h"
#include "Runtime/Core/Strings/NumericVersion.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Player/UserAuthorizationHost.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Serialization/SerializedFileFormat.h"

namespace {

// Answers the managed Application's calls by forwarding them to the engine's managers and level
// functions, to the build and player settings, or to callbacks of the player shell. Arguments are
// converted on the way in and results on the way out: strings between managed and UTF-8 form,
// booleans as int 0 or 1. Settings and several shell callbacks may be absent, and the calls that
// use them then give a fixed fallback or do nothing. ForwardLogToScripts runs the other way, from
// the native log into a managed callback, once SetLogCallbackDefined has installed it.
const int kWebPlayerPlatform = 3;
const int kWebPlayerStreamedPlatform = 5;
// The language reported when the shell supplies no systemLanguage callback.
const int kUnknownSystemLanguage = 40;
// Handed to ReportLogMessage as a fixed number, so the report stays the same when code in this
// file moves.
const int kExternalCallLine = 334;
const int kFatalErrorLine = 429;
const int kFatalErrorMode = 0x8011;

// Passes only the C string, so text after an embedded zero byte would not reach scripts. Each
// getter built on it asks for a managed string again on every call.
MonoString* String(const EngineString& text) { return CreateScriptingStringFromUtf8(text.c_str()); }

// Quitting.

void Application_Quit() { GetInputManager().SetShouldQuit(true); }
// Clears the same flag that Quit sets, so the later of the two calls wins until the flag is read.
// Neither call ends the process here.
void Application_CancelQuit() { GetInputManager().SetShouldQuit(false); }

// Levels.

int Application_get_loadedLevel() { return GetLoadedLevelIndex(); }
MonoString* Application_get_loadedLevelName() { return String(GetLoadedLevelName()); }

// Hands both the name and the index to the level loader, which decides between them; this function
// does not check either. The two int flags count as true for any nonzero value.
MonoObject* Application_LoadLevelAsync(MonoString* levelName, int index, int additive, int mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = LoadLevelAsync(ConvertScriptingStringToUtf8(levelName), index, additive != 0,
                                                      mustCompleteNextFrame != 0);
    // When the loader returns no operation the script gets null, so no managed wrapper is made
    // around nothing.
    return operation != nullptr ? CreateScriptingAsyncOperation(operation) : nullptr;
}

int Application_get_isLoadingLevel() { return IsLoadingLevel() ? 1 : 0; }
int Application_get_levelCount() { return GetLevelCount(); }
// The name is not looked at: an unknown or null one gives 1.0 too, whereas the index form below
// tests its range.
float Application_GetStreamProgressForLevelByName(MonoString*) { return 1.0f; }

float Application_GetStreamProgressForLevel(int levelIndex)
{
    // A level is either wholly there or not a level, so no value between 0 and 1 occurs. With
    // three levels, indices 0 to 2 give 1.0, while -1 and 3 give 0.0.
    return levelIndex >= 0 && levelIndex < GetLevelCount() ? 1.0f : 0.0f;
}

int Application_get_streamedBytes() { return 0; }

// Asks two sources in turn: the level list of the build settings, then the streamed-level lookup.
// The second is reached when the settings are not loaded as well as when they do not list the
// name.
int Application_CanStreamedLevelBeLoadedByName(MonoString* levelName)
{
    const EngineString name = ConvertScriptingStringToUtf8(levelName);
    if (BuildSettings* settings = GetBuildSettingsIfLoaded())
    {
        // -1 is the not-found result; index 0 is a valid level, so the test must not be for a
        // positive index.
        if (settings->GetLevelIndexByName(name) != -1)
            return 1;
    }
    return CanStreamedLevelBeLoaded(name) ? 1 : 0;
}

int Application_CanStreamedLevelBeLoaded(int levelIndex)
{
    // Tests the index against the level count alone; unlike the name form it does not consult the
    // streamed-level lookup.
    return levelIndex >= 0 && levelIndex < GetLevelCount() ? 1 : 0;
}

// The player.

int Application_get_isPlaying() { return 1; }
int Application_get_isEditor() { return 0; }

int Application_get_isWebPlayer()
{
    const int platform = GetRuntimePlatform();
    // The conditional operator binds more loosely than ||, so both comparisons are joined before 1
    // or 0 is chosen: platforms 3 and 5 give 1, any other gives 0.
    return platform == kWebPlayerPlatform || platform == kWebPlayerStreamedPlatform ? 1 : 0;
}

int Application_get_platform() { return GetRuntimePlatform(); }

// The name must stay inside the Documents folder; Screenshot refuses any other with an error.
void Application_CaptureScreenshot(MonoString* filename, int superSize)
{
    RequestScreenshot(ConvertScriptingStringToUtf8(filename), superSize);
}

// A null or destroyed target is ignored.
void Application_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject<Object>(target))
        DontDestroyOnLoad(object);
}

int Application_get_runInBackground() { return GetRunInBackground() ? 1 : 0; }
// Any nonzero value turns it on, and the getter reports it as 0 or 1.
void Application_set_runInBackground(int value) { SetRunInBackground(value != 0); }

// Folders.

MonoString* Application_get_dataPath() { return String(GetAppDataPath()); }
MonoString* Application_get_streamingAssetsPath() { return String(GetStreamingAssetsPath()); }
MonoString* Application_get_persistentDataPath() { return String(GetPersistentDataPath()); }
MonoString* Application_get_temporaryCachePath() { return String(GetTemporaryCachePath()); }

MonoString* Application_get_srcValue()
{
    // The settings object can be missing; scripts then receive an empty string and not null, so
    // they may use the result without a null test.
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return String(settings != nullptr ? EngineString(settings->srcValue) : EngineString());
}

MonoString* Application_get_absoluteURL()
{
    // Same rule as for srcValue: missing settings give an empty string.
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return String(settings != nullptr ? EngineString(settings->absoluteURL) : EngineString());
}

// There is no script host: the call is only logged.
void Application_Internal_ExternalCall(MonoString* script)
{
    // The script text is put behind a fixed prefix, so a call with "foo()" is logged as "External
    // Call: foo()". It is not run, and nothing is returned to the caller.
    const EngineString text = "External Call: " + ConvertScriptingStringToUtf8(script);
    ReportLogMessage(text.c_str(), 0, "", kExternalCallLine, kLogModeLog);
}

// Comes from a constant built into the engine, whereas GetBuildOrvelVersion reads the version
// stored in the build settings; the two need not agree.
MonoString* Application_get_orvelVersion() { return CreateScriptingStringFromUtf8(kEngineReleaseString); }

int Application_GetBuildOrvelVersion()
{
    BuildSettings* settings = GetBuildSettingsIfLoaded();
    // 0 stands for settings that are not loaded yet, so a caller should not take it for a real
    // version.
    return settings != nullptr ? int(settings->GetNumericVersion()) : 0;
}

int Application_GetNumericOrvelVersion(MonoString* version)
{
    // Does no checking of its own: what malformed text gives is up to ParseNumericVersion.
    return int(ParseNumericVersion(ConvertScriptingStringToUtf8(version).c_str()));
}

int Application_get_webSecurityEnabled() { return 0; }
MonoString* Application_get_webSecurityHostUrl() { return CreateScriptingStringFromUtf8(""); }

void Application_OpenURL(MonoString* url)
{
    // The callback is optional; without it the request is dropped silently. The converted URL is a
    // temporary that lives until the call returns, so a shell that opens the address later has to
    // copy the text first.
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.openURL != nullptr)
        shell.openURL(ConvertScriptingStringToUtf8(url).c_str());
}

// A test of crash handling: 0 faults (raised as the signal a null dereference gives, which the
// crash handler reports), 1 logs a fatal error and returns, 2 aborts; other modes do nothing.
void Application_CommitSuicide(int mode)
{
    switch (mode)
    {
    case 0:
        // Printed before the signal is raised, since nothing after it can be relied on to run.
        PrintToConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        std::raise(SIGSEGV);
        // raise returns if a handler for the signal returns. The abort ends the process even then
        // and keeps mode 0 from running on into the case for mode 1.
        std::abort();
    case 1:
        ReportLogMessage("Intentionally caused fatal error", 0, "", kFatalErrorLine, kFatalErrorMode);
        break;
    case 2:
        // abort does not return, so this case needs no break.
        std::abort();
    default:
        break;
    }
}

int Application_get_targetFrameRate() { return GetTargetFrameRate(); }
void Application_set_targetFrameRate(int frameRate) { SetTargetFrameRate(frameRate); }

int Application_get_systemLanguage()
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // The shell's number is passed through unchanged; the fallback is used only when no callback
    // is set, not when the shell gives an odd value.
    return shell.systemLanguage != nullptr ? shell.systemLanguage() : kUnknownSystemLanguage;
}

int Application_get_backgroundLoadingPriority() { return int(GetPreloadManager().GetThreadPriority()); }

void Application_set_backgroundLoadingPriority(int priority)
{
    PreloadManager& preload = GetPreloadManager();
    // Compares first, so setting the priority it already has does not reach SetThreadPriority.
    if (int(preload.GetThreadPriority()) != priority)
        preload.SetThreadPriority(ThreadPriority(priority));
}

int Application_get_internetReachability()
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // Without a callback the answer is 0, the same value a shell may itself return, so scripts
    // cannot tell the two apart.
    return shell.internetReachability != nullptr ? shell.internetReachability() : 0;
}

// User authorization.

MonoObject* Application_RequestUserAuthorization(int mode)
{
    // static_cast makes no check at run time: the manager must return an object that really is an
    // AsyncOperation, or the wrapper would be built on a wrong type.
    AsyncOperation* operation =
        static_cast<AsyncOperation*>(GetUserAuthorizationManager().RequestUserAuthorization(mode));
    return CreateScriptingAsyncOperation(operation);
}

int Application_HasUserAuthorization(int mode) { return GetUserAuthorizationManager().HasUserAuthorization(mode) ? 1 : 0; }

// The reply grants what was asked for: it counts only as the dialog's answer, given while the
// dialog handles its GUI event; from any other caller it is refused. `remember` is not used.
void Application_ReplyToUserAuthorizationRequest(int reply, int /*remember*/)
{
    // Tested before the manager is touched, so a refused reply leaves the pending request as it
    // was and only logs an error.
    if (!IsUserAuthorizationDialogAnswering()) {
        ErrorString("Application.ReplyToUserAuthorizationRequest is answered by the authorization dialog only: "
                    "the reply was ignored");
        return;
    }
    // Any nonzero reply counts as consent; 0 is a refusal.
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0);
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationManager().GetUserAuthorizationRequestMode();
}

// The log hook.

void Application_SetLogCallbackDefined(int defined, int threaded)
{
    // Passing a null hook removes the forwarding, after which log entries no longer enter managed
    // code through it. The threaded flag is handed on in both cases.
    SetScriptLogCallback(defined != 0 ? ForwardLogToScripts : nullptr, threaded != 0);
}

}  // namespace

// Runs inside the log's own reporting, possibly on a thread the scripting runtime has not seen. It
// therefore looks up the callback first, attaches the thread, builds the arguments and invokes,
// and keeps a managed exception from leaving this function.
void ForwardLogToScripts(const char* message, const char* stackTrace, LogType type)
{
    MonoManager* manager = FindMonoManager();
    // Either the manager or the method may be missing; the entry is then not forwarded, and the
    // return comes before any managed object is made.
    ScriptingMethodPtr callback = manager != nullptr ? manager->GetCommonClasses().callLogCallback : nullptr;
    if (callback == nullptr)
        return;
    // Has to precede the string creation below, because Mono requires a thread to be attached
    // before it uses managed objects. The scope lasts to the end of the function, so it also
    // covers reading the exception.
    ScriptingThreadAttachScope attach;
    int logType = int(type);
    // mono_runtime_invoke takes references as they are but value types by address: the two strings
    // are passed directly, the type as a pointer to the local, which outlives the call.
    void* arguments[3] = {CreateScriptingStringFromUtf8(message), CreateScriptingStringFromUtf8(stackTrace), &logType};
    MonoObject* thrown = nullptr;
    // The null second argument means a static method with no target object. Because an exception
    // slot is given, Mono stores a thrown exception there and returns normally, so it has to be
    // tested afterwards.
    mono_runtime_invoke(callback->method, nullptr, arguments, &thrown);
    if (thrown == nullptr)
        return;
    // The central log takes no report while this one is written: the exception goes to the
    // console directly.
    ScriptingExceptionInfo info = ExtractExceptionInfo(thrown);
    PrintErrorToConsole("%s\n%s\n", info.message.c_str(), info.processedStackTrace.c_str());
}

void RegisterApplicationBindings()
{
    Add("OrvelEngine.Application::SetLogCallbackDefined",
        reinterpret_cast<const void*>(&Application_SetLogCallbackDefined));
    Add("OrvelEngine.Application::Quit", reinterpret_cast<const void*>(&Application_Quit));
    Add("OrvelEngine.Application::CancelQuit", reinterpret_cast<const void*>(&Application_CancelQuit));
    Add("OrvelEngine.Application::get_loadedLevel", reinterpret_cast<const void*>(&Application_get_loadedLevel));
    Add("OrvelEngine.Application::get_loadedLevelName", reinterpret_cast<const void*>(&Application_get_loadedLevelName));
    Add("OrvelEngine.Application::LoadLevelAsync", reinterpret_cast<const void*>(&Application_LoadLevelAsync));
    Add("OrvelEngine.Application::get_isLoadingLevel", reinterpret_cast<const void*>(&Application_get_isLoadingLevel));
    Add("OrvelEngine.Application::get_levelCount", reinterpret_cast<const void*>(&Application_get_levelCount));
    // The names are registered without parameter lists, so the name form and the index form need
    // different names to be told apart.
    Add("OrvelEngine.Application::GetStreamProgressForLevelByName",
        reinterpret_cast<const void*>(&Application_GetStreamProgressForLevelByName));
    Add("OrvelEngine.Application::GetStreamProgressForLevel",
        reinterpret_cast<const void*>(&Application_GetStreamProgressForLevel));
    Add("OrvelEngine.Application::get_streamedBytes", reinterpret_cast<const void*>(&Application_get_streamedBytes));
    Add("OrvelEngine.Application::CanStreamedLevelBeLoadedByName",
        reinterpret_cast<const void*>(&Application_CanStreamedLevelBeLoadedByName));
    Add("OrvelEngine.Application::CanStreamedLevelBeLoaded",
        reinterpret_cast<const void*>(&Application_CanStreamedLevelBeLoaded));
    Add("OrvelEngine.Application::get_isPlaying", reinterpret_cast<const void*>(&Application_get_isPlaying));
    Add("OrvelEngine.Application::get_isEditor", reinterpret_cast<const void*>(&Application_get_isEditor));
    Add("OrvelEngine.Application::get_isWebPlayer", reinterpret_cast<const void*>(&Application_get_isWebPlayer));
    Add("OrvelEngine.Application::get_platform", reinterpret_cast<const void*>(&Application_get_platform));
    Add("OrvelEngine.Application::CaptureScreenshot", reinterpret_cast<const void*>(&Application_CaptureScreenshot));
    Add("OrvelEngine.Application::get_runInBackground", reinterpret_cast<const void*>(&Application_get_runInBackground));
    Add("OrvelEngine.Application::set_runInBackground", reinterpret_cast<const void*>(&Application_set_runInBackground));
    Add("OrvelEngine.Application::DontDestroyOnLoad", reinterpret_cast<const void*>(&Application_DontDestroyOnLoad));
    Add("OrvelEngine.Application::get_dataPath", reinterpret_cast<const void*>(&Application_get_dataPath));
    Add("OrvelEngine.Application::get_streamingAssetsPath",
        reinterpret_cast<const void*>(&Application_get_streamingAssetsPath));
    Add("OrvelEngine.Application::get_persistentDataPath",
        reinterpret_cast<const void*>(&Application_get_persistentDataPath));
    Add("OrvelEngine.Application::get_temporaryCachePath",
        reinterpret_cast<const void*>(&Application_get_temporaryCachePath));
    Add("OrvelEngine.Application::get_srcValue", reinterpret_cast<const void*>(&Application_get_srcValue));
    Add("OrvelEngine.Application::get_absoluteURL", reinterpret_cast<const void*>(&Application_get_absoluteURL));
    Add("OrvelEngine.Application::Internal_ExternalCall",
        reinterpret_cast<const void*>(&Application_Internal_ExternalCall));
    Add("OrvelEngine.Application::get_orvelVersion", reinterpret_cast<const void*>(&Application_get_orvelVersion));
    Add("OrvelEngine.Application::GetBuildOrvelVersion", reinterpret_cast<const void*>(&Application_GetBuildOrvelVersion));
    Add("OrvelEngine.Application::GetNumericOrvelVersion",
        reinterpret_cast<const void*>(&Application_GetNumericOrvelVersion));
    Add("OrvelEngine.Application::get_webSecurityEnabled",
        reinterpret_cast<const void*>(&Application_get_webSecurityEnabled));
    Add("OrvelEngine.Application::get_webSecurityHostUrl",
        reinterpret_cast<const void*>(&Application_get_webSecurityHostUrl));
    Add("OrvelEngine.Application::OpenURL", reinterpret_cast<const void*>(&Application_OpenURL));
    Add("OrvelEngine.Application::CommitSuicide", reinterpret_cast<const void*>(&Application_CommitSuicide));
    Add("OrvelEngine.Application::get_targetFrameRate", reinterpret_cast<const void*>(&Application_get_targetFrameRate));
    Add("OrvelEngine.Application::set_targetFrameRate", reinterpret_cast<const void*>(&Application_set_targetFrameRate));
    Add("OrvelEngine.Application::get_systemLanguage", reinterpret_cast<const void*>(&Application_get_systemLanguage));
    Add("OrvelEngine.Application::get_backgroundLoadingPriority",
        reinterpret_cast<const void*>(&Application_get_backgroundLoadingPriority));
    Add("OrvelEngine.Application::set_backgroundLoadingPriority",
        reinterpret_cast<const void*>(&Application_set_backgroundLoadingPriority));
    Add("OrvelEngine.Application::RequestUserAuthorization",
        reinterpret_cast<const void*>(&Application_RequestUserAuthorization));
    Add("OrvelEngine.Application::HasUserAuthorization", reinterpret_cast<const void*>(&Application_HasUserAuthorization));
    Add("OrvelEngine.Application::ReplyToUserAuthorizationRequest",
        reinterpret_cast<const void*>(&Application_ReplyToUserAuthorizationRequest));
    Add("OrvelEngine.Application::GetUserAuthorizationRequestMode_Internal",
        reinterpret_cast<const void*>(&Application_GetUserAuthorizationRequestMode_Internal));
    Add("OrvelEngine.Application::get_internetReachability",
        reinterpret_cast<const void*>(&Application_get_internetReachability));
}

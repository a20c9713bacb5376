// The runtime's start, in the order the engine depends on, and its shut-down.
#include "Runtime/Mono/ScriptingRuntime.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeCrashHandler.h"
#include "Runtime/Mono/RuntimeAdditions.h"
#include "Runtime/Mono/ScriptingStartupWarmUp.h"
#include "Runtime/Mono/ScriptingWrapperHooks.h"
#include "Runtime/Mono/UnusedAssetScriptingMono.h"
#include "Runtime/Mono/WrapperHeldRecords.h"
#include "Runtime/Objects/StaticModules.h"

namespace {

const char* const kRootDomainName = "Orvel Root Domain";
const char* const kCoreLibraryFileName = "mscorlib.dll";

std::vector<std::string> s_AssemblyFolders;
MonoDomain* s_RootDomain = nullptr;
// Set by the shut-down: the runtime cannot start twice in one process.
bool s_ShutDown = false;
uint32_t s_QuitFinalizerTimeoutMilliseconds = 2000;
bool s_AheadOfTime = false;
ScriptingInternalCallRegistration s_InternalCallRegistration = nullptr;
thread_local bool t_AttachedToScripting = false;

int IsPlatformAssemblyCallback(const char* path)
{
    return IsPlatformAssembly(path) ? 1 : 0;
}

}

bool InitializeScriptingRuntime(const std::vector<std::string>& assemblyFolders, const std::string& configFolder)
{
    // The runtime aborts the process when it cannot find its core library, so a folder list
    // without one fails here instead.
    bool hasCoreLibrary = false;
    for (const std::string& folder : assemblyFolders)
        hasCoreLibrary = hasCoreLibrary || IsFileCreated(JoinPath(folder, kCoreLibraryFileName));
    if (!hasCoreLibrary)
    {
        ErrorString(FormatString("The scripting runtime's core library %s is in none of the assembly folders",
                                 kCoreLibraryFileName).c_str());
        return false;
    }
    // One runtime per process: a second start is refused.
    if (s_RootDomain != nullptr)
        return false;
    if (s_ShutDown)
    {
        ErrorString("The scripting runtime was shut down and cannot start again in this process");
        return false;
    }
    SetLogPreprocessHook(nullptr);

    for (size_t i = 0; i < assemblyFolders.size(); ++i)
        PrintToConsole("Mono path[%d] = '%s'\n", int(i), assemblyFolders[i].c_str());
    PrintToConsole("Mono config path = '%s'\n", configFolder.c_str());

    SelectPreemptiveThreadSuspension();
    LimitCollectorMarkerThreads();
    mono_set_dirs(assemblyFolders[0].c_str(), configFolder.c_str());
    std::string joined;
    for (size_t i = 0; i < assemblyFolders.size(); ++i)
    {
        if (i != 0)
            joined += ':';
        joined += assemblyFolders[i];
    }
    mono_set_assemblies_path(joined.c_str());
    s_AssemblyFolders = assemblyFolders;

    mono_config_parse(nullptr);
    SetScriptingRuntimeDefaults();
    EnableScriptingDebugInformation();
    // Before the runtime installs its signal handlers, which then chain to the engine's.
    InstallNativeCrashHandler();

    s_RootDomain = mono_jit_init_version(kRootDomainName, kScriptingRuntimeVersion);
    if (s_RootDomain == nullptr)
    {
        s_AssemblyFolders.clear();
        return false;
    }
    ReserveCollectorHeap();
    // The runtime's own handling of crash signals, installed by its start, gets a deadline.
    BoundCrashSignalHandling();
    mono_thread_set_main(mono_thread_current());
    t_AttachedToScripting = true;
    InstallScriptingWrapperHooks();
    RegisterRuntimeAdditionInternalCalls();
    SetSocketSecurityEnabled(false);
    InstallUnusedAssetScripting();
    // The legacy unhandled-exception policy cannot be chosen any more: the engine catches every
    // exception of the calls it starts, so only exceptions of script-made threads meet the
    // runtime's own policy.

    InitializeModules();
    if (s_InternalCallRegistration != nullptr)
        s_InternalCallRegistration();
    return true;
}

void CleanupScriptingRuntime()
{
    if (s_RootDomain == nullptr)
        return;
    FinishScriptingStartupWarmUp();
    SetLogPreprocessHook(nullptr);
    // The finalizers release the native records of managed objects still alive, so the wrapper
    // hooks stay until they have run.
    if (!ShutDownScriptingRuntime(s_RootDomain, s_QuitFinalizerTimeoutMilliseconds))
        ErrorString(FormatString("The scripting runtime's finalizers did not finish within %u ms at shut-down",
                                 unsigned(s_QuitFinalizerTimeoutMilliseconds)).c_str());
    else {
        // A wrapper still reachable at the end is never finalized: a coroutine's record, and what
        // other managed objects hold, go here.
        Coroutine::DeleteRecordsLeftToWrappers();
        ReleaseRecordsLeftToWrappers();
    }
    RemoveScriptingWrapperHooks();
    s_RootDomain = nullptr;
    s_ShutDown = true;
    t_AttachedToScripting = false;
    s_AssemblyFolders.clear();
    s_AssemblyFolders.shrink_to_fit();
}

void SetScriptingQuitFinalizerTimeout(uint32_t milliseconds)
{
    s_QuitFinalizerTimeoutMilliseconds = milliseconds;
}

bool IsScriptingRuntimeRunning()
{
    return s_RootDomain != nullptr;
}

void CollectScriptingGarbage()
{
    if (IsScriptingRuntimeRunning())
        mono_gc_collect(mono_gc_max_generation());
}

const std::vector<std::string>& GetScriptingAssemblyFolders()
{
    return s_AssemblyFolders;
}

bool IsPlatformAssembly(const char* path)
{
    std::string normalized = path != nullptr ? path : "";
    for (char& c : normalized)
    {
        if (c == '\\')
            c = '/';
    }
    size_t slash = normalized.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : normalized.substr(0, slash);
    bool platform = false;
    for (const std::string& assemblyFolder : s_AssemblyFolders)
    {
        if (assemblyFolder == folder)
        {
            platform = true;
            break;
        }
    }
    if (platform)
        PrintToConsole("Platform assembly: %s (this message is harmless)\n", normalized.c_str());
    else
        PrintToConsole("Non platform assembly: %s (this message is harmless)\n", normalized.c_str());
    return platform;
}

bool IsCurrentThreadAttachedToScripting()
{
    return s_RootDomain != nullptr && t_AttachedToScripting;
}

void SetCurrentThreadAttachedToScripting(bool attached)
{
    t_AttachedToScripting = attached;
}

bool CheckCurrentThreadAttachedToScripting()
{
    if (IsCurrentThreadAttachedToScripting())
        return true;
    ReportLogMessage("Thread is not attached to scripting runtime", 0, "", __LINE__, kLogModeUnattachedThread);
    return false;
}

void SetScriptingAheadOfTimeMode(bool enabled)
{
    s_AheadOfTime = enabled;
}

bool IsScriptingAheadOfTimeMode()
{
    return s_AheadOfTime;
}

void SetScriptingInternalCallRegistration(ScriptingInternalCallRegistration registration)
{
    s_InternalCallRegistration = registration;
}

void InstallPlatformAssemblyCallback()
{
    ConfigureScriptingSecurityModes(IsPlatformAssemblyCallback);
}

// Start and shut-down of the embedded scripting runtime: one root domain per process, brought
// up by the application shell before any data file is read and shut down at quit. Also the
// process-wide flags the bridge consults: whether the runtime runs, whether the calling thread
// is attached to it, and whether ahead-of-time modules were registered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Starts the runtime with the assembly folders (at least one; the first is the assembly root)
/// and the configuration folder. False when the root domain cannot be created: the core
/// library is in none of the folders, the runtime already runs, or it was shut down (logged).
bool InitializeScriptingRuntime(const std::vector<std::string>& assemblyFolders, const std::string& configFolder);
/// Shuts the runtime down at quit: script threads end, finalizers run (their native records
/// are released) for at most the quit's finalizer time; the runtime's memory stays to the end
/// of the process. Nothing restarts it.
void CleanupScriptingRuntime();

/// The finalizer time of the quit, by default 2000 ms: a finalizer that never returns must not
/// keep the player from ending.
void SetScriptingQuitFinalizerTimeout(uint32_t milliseconds);
/// Waits for the finalizers however long they take: for test hosts, whose own time limit guards
/// against a hang, so that their verdict does not depend on the machine's load.
constexpr uint32_t kNoFinalizerTimeout = 0xFFFFFFFFu;
bool IsScriptingRuntimeRunning();
/// A full collection of the managed heap (its oldest generation); nothing while the runtime does
/// not run.
void CollectScriptingGarbage();

/// The assembly folders given at start-up (empty before and after the runtime's life).
const std::vector<std::string>& GetScriptingAssemblyFolders();
/// True when the folder part of the path (every "\" read as "/") equals one of the assembly
/// folders exactly. Prints which answer it gave.
bool IsPlatformAssembly(const char* path);

/// The calling thread may call into managed code: the main thread once the runtime runs, and
/// native threads that attached themselves.
bool IsCurrentThreadAttachedToScripting();
/// Kept by whoever attaches and detaches native threads.
void SetCurrentThreadAttachedToScripting(bool attached);
/// Reports "Thread is not attached to scripting runtime" and returns false on an unattached
/// thread; true otherwise.
bool CheckCurrentThreadAttachedToScripting();

/// Set when the ahead-of-time modules are registered; on for the rest of the run.
void SetScriptingAheadOfTimeMode(bool enabled);
bool IsScriptingAheadOfTimeMode();

/// Further internal calls, run once by the start right after the root domain exists and the
/// runtime's own internal calls and the static modules' are registered, and before any managed
/// code runs. (The engine classes' internal calls are the script bindings, which their host
/// registers once the runtime runs: Runtime/ScriptBindings.)
typedef void (*ScriptingInternalCallRegistration)();
void SetScriptingInternalCallRegistration(ScriptingInternalCallRegistration registration);

/// Installs IsPlatformAssembly as the runtime's platform-assembly callback.
void InstallPlatformAssemblyCallback();

// What the embedded runtime of this platform (6.8, x86_64) lacks or lays out differently from
// the runtime the bridge was designed for: the runtime version, calls that no longer exist,
// how internal calls are registered, and object offsets taken from the runtime's own queries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

typedef struct _MonoAssemblyName MonoAssemblyName;
typedef struct _MonoDomain MonoDomain;

/// The profile the class libraries in Data/Managed were built for (only 4.5 is installed).
extern const char* const kScriptingRuntimeVersion;
/// Name of the item array of the class library's generic list (found by name: its position
/// among the fields differs between class-library versions).
extern const char* const kGenericListItemsFieldName;
/// Name of the generic list's element count, which follows its item array (found by name, as
/// the items are).
extern const char* const kGenericListSizeFieldName;

/// Registers an internal call that runs in the runtime's cooperative mode, as every engine
/// internal call expects: it may allocate managed objects and raise exceptions without
/// first leaving a GC-safe region.
void AddScriptingInternalCall(const char* name, const void* function);
/// Every name registered so far, sorted, each once.
std::vector<std::string> GetRegisteredScriptingInternalCalls();

/// The collector stops the world with signals: threads are suspended preemptively. The
/// runtime's default hybrid policy would make native callers enter and leave GC-safe regions,
/// which the collector does not support. Must run before the runtime starts.
void SelectPreemptiveThreadSuspension();

/// The collector marks on the thread that collects. By default it starts a marker thread per
/// processor and wakes them all for every collection, which on heaps of a game's size costs more
/// in wake-ups than the parallel marking saves (and far more on a loaded machine). A setting in
/// the environment is kept. Must run before the runtime starts.
void LimitCollectorMarkerThreads();

/// Grows the collector's heap to a start size at once. It starts at 64 KB and grows by collecting
/// first: a start collected 8 times on its way to 1 MB, stopping every thread each time, with
/// almost nothing to free. Must run after the runtime started.
void ReserveCollectorHeap();

/// Verbosity 0 and the runtime's default optimisation set without inlining: this JIT inlines
/// methods that throw, even into the direct-call entries, and the inlined frames vanish from
/// managed stack traces, so logged exceptions would lose the script's file and line. Nor does it
/// look for ahead-of-time images: this runtime loads none (Classes/ShellStartup.cpp says why),
/// and the search tried four files for every assembly loaded. (The calls exist but left the
/// public headers.)
void SetScriptingRuntimeDefaults();

/// Turns on the runtime's symbol support so managed stack traces carry file and line.
/// Must run before the root domain is created.
void EnableScriptingDebugInformation();

/// Security and verifier modes no longer exist: code access security and the verifier were
/// removed, so "none" and "off" are the only states. Installs the platform-assembly callback.
void ConfigureScriptingSecurityModes(int (*isPlatformAssembly)(const char* path));

/// Shuts the runtime down at quit: waits for the scripts' foreground threads, raises the
/// process-exit event, stops the background threads and runs the finalizers of the root
/// domain, waiting at most the timeout for them. The runtime's memory is left to the end of
/// the process and the runtime cannot be used (or started) again. False when the finalizers
/// did not finish in time.
bool ShutDownScriptingRuntime(MonoDomain* rootDomain, uint32_t finalizerTimeoutMilliseconds);

/// Parses an assembly display name ("System.Core"); null when it does not parse. Free with
/// FreeAssemblyName.
/// The class of a type definition row of the image, or null when it cannot be loaded (its base
/// class lives in an assembly that is not there, as the configuration classes of the class
/// library do): the runtime's public lookup aborts the process on such a type.
ScriptingClassPtr TryGetScriptingClassOfTypeDefinition(MonoImage* image, int row);
MonoAssemblyName* ParseAssemblyName(const char* name);
void FreeAssemblyName(MonoAssemblyName* name);

/// Whether the method declares type parameters of its own (a generic method definition, which
/// has no code of its own until it is instantiated).
bool IsScriptingMethodGenericDefinition(ScriptingRuntimeMethodPtr method);

/// The direct-call entry of a managed method: a native function taking the target object and
/// the address of an exception slot (followed by the parameters). The runtime has no
/// precompiled code here, so this is the runtime's unmanaged thunk.
void* GetScriptingMethodDirectCode(ScriptingRuntimeMethodPtr method);

/// The exception that stands for a method whose signature cannot be read (the runtime no
/// longer hands out its last loader error).
ScriptingExceptionPtr CreateSignatureLoadException(ScriptingRuntimeMethodPtr method);

/// Makes the exception pending on the calling thread: it is thrown into the managed caller as
/// soon as the current internal call returns. A pending exception already set is kept.
void SetPendingScriptingException(ScriptingExceptionPtr exception);

/// Size of a managed object's header: where a boxed value's data begins.
size_t GetScriptingObjectHeaderSize();

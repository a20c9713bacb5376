// The 6.8/x86_64 equivalents of the runtime calls and layouts the bridge relies on.
#include "Runtime/Mono/MonoAdaptation.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "Runtime/Mono/MonoIncludes.h"

// Exported by the runtime but missing from its public headers: registers an internal call that
// is entered without a switch to the GC-safe state (the legacy internal-call contract).
extern "C" void mono_add_internal_call_with_flags(const char* name, const void* method, mono_bool cooperative);
extern "C" uint32_t mono_parse_default_optimizations(const char* optimizations);
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);
extern "C" void* mono_threads_enter_gc_unsafe_region(void** stackData);
extern "C" void mono_threads_exit_gc_unsafe_region(void* cookie, void** stackData);
extern "C" MonoClass* mono_class_get_checked(MonoImage* image, uint32_t typeToken, MonoError* error);
// The collector's own call, exported by the runtime that embeds it.
extern "C" int GC_expand_hp(size_t bytes);

const char* const kScriptingRuntimeVersion = "v4.0.30319";
const char* const kGenericListItemsFieldName = "_items";
const char* const kGenericListSizeFieldName = "_size";

namespace {
// What the collector's heap starts at: above what the start and the menu hold (about 1 MB).
const size_t kCollectorStartHeap = size_t(8) << 20;

std::set<std::string>& RegisteredInternalCallNames()
{
    static std::set<std::string> s_Names;
    return s_Names;
}
}

void AddScriptingInternalCall(const char* name, const void* function)
{
    mono_add_internal_call_with_flags(name, function, 1);
    RegisteredInternalCallNames().insert(name);
}

std::vector<std::string> GetRegisteredScriptingInternalCalls()
{
    return std::vector<std::string>(RegisteredInternalCallNames().begin(), RegisteredInternalCallNames().end());
}

void SelectPreemptiveThreadSuspension()
{
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
}

void LimitCollectorMarkerThreads()
{
    setenv("GC_MARKERS", "1", 0);
}

void ReserveCollectorHeap()
{
    GC_expand_hp(kCollectorStartHeap);
}

void SetScriptingRuntimeDefaults()
{
    mono_set_defaults(0, mono_parse_default_optimizations("-inline,-aot"));
}

void EnableScriptingDebugInformation()
{
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
}

void ConfigureScriptingSecurityModes(int (*isPlatformAssembly)(const char* path))
{
    mono_security_set_core_clr_platform_callback(reinterpret_cast<MonoCoreClrPlatformCB>(isPlatformAssembly));
}

bool ShutDownScriptingRuntime(MonoDomain* rootDomain, uint32_t finalizerTimeoutMilliseconds)
{
    // Not the runtime's own clean-up (mono_jit_cleanup): it waits a fixed 2 s for stopped runtime
    // threads to be joined, and with the Boehm collector a stopping thread (the finalizer thread
    // first) is put on the pending-join list and never taken off it, so every quit ran into that
    // timeout. After these calls the clean-up must not run (it hangs).
    mono_thread_manage();
    mono_runtime_set_shutting_down();
    // Under hybrid suspension the wait for the finalizer thread must start in GC-unsafe mode
    // (a no-op under the preemptive suspension selected here).
    void* stackMarker = nullptr;
    void* cookie = mono_threads_enter_gc_unsafe_region(&stackMarker);
    const bool finished = mono_domain_finalize(rootDomain, finalizerTimeoutMilliseconds) != 0;
    mono_threads_exit_gc_unsafe_region(cookie, &stackMarker);
    return finished;
}

ScriptingClassPtr TryGetScriptingClassOfTypeDefinition(MonoImage* image, int row)
{
    if (image == nullptr || row < 1)
        return nullptr;
    MonoError error;
    mono_error_init(&error);
    MonoClass* klass = mono_class_get_checked(image, MONO_TOKEN_TYPE_DEF | uint32_t(row), &error);
    if (!mono_error_ok(&error)) {
        mono_error_cleanup(&error);
        return nullptr;
    }
    return klass;
}

MonoAssemblyName* ParseAssemblyName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    return mono_assembly_name_new(name);
}

void FreeAssemblyName(MonoAssemblyName* name)
{
    if (name != nullptr)
        mono_assembly_name_free(name);
}

bool IsScriptingMethodGenericDefinition(ScriptingRuntimeMethodPtr method)
{
    if (method == nullptr)
        return false;
    // A type parameter's owner is a TypeOrMethodDef coded index: the row shifted left once, tag
    // 1 for a method.
    const uint32_t owner = ((mono_method_get_token(method) & 0x00FFFFFFu) << 1) | 1u;
    MonoImage* image = mono_class_get_image(mono_method_get_class(method));
    const MonoTableInfo* parameters = mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM);
    const int rows = parameters != nullptr ? mono_table_info_get_rows(parameters) : 0;
    for (int row = 0; row < rows; ++row)
        if (mono_metadata_decode_row_col(parameters, row, MONO_GENERICPARAM_OWNER) == owner)
            return true;
    return false;
}

void* GetScriptingMethodDirectCode(ScriptingRuntimeMethodPtr method)
{
    return method != nullptr ? mono_method_get_unmanaged_thunk(method) : nullptr;
}

ScriptingExceptionPtr CreateSignatureLoadException(ScriptingRuntimeMethodPtr method)
{
    char message[512];
    MonoClass* klass = method != nullptr ? mono_method_get_class(method) : nullptr;
    std::snprintf(message, sizeof(message), "Could not load the signature of %s.%s",
                  klass != nullptr ? mono_class_get_name(klass) : "", method != nullptr ? mono_method_get_name(method) : "");
    return mono_exception_from_name_msg(mono_get_corlib(), "System", "TypeLoadException", message);
}

void SetPendingScriptingException(ScriptingExceptionPtr exception)
{
    if (exception != nullptr)
        mono_runtime_set_pending_exception(exception, 0);
}

size_t GetScriptingObjectHeaderSize()
{
    static size_t headerSize = 0;
    if (headerSize == 0)
    {
        int value = 0;
        MonoObject* boxed = mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
        headerSize = static_cast<size_t>(static_cast<char*>(mono_object_unbox(boxed)) - reinterpret_cast<char*>(boxed));
    }
    return headerSize;
}

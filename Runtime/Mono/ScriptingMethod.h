// The record of one found managed method, made by the method factory and owned by the method
// registry; callers keep pointers to it until the registry is cleared.
#pragma once

#include <atomic>

#include "Runtime/Mono/ScriptingTypes.h"

/// What a direct call returns, so the native call is made through the matching function type.
enum ScriptingDirectReturn {
    kScriptingDirectReturnNone = 0,
    kScriptingDirectReturnBoolean = 1,
    kScriptingDirectReturnObject = 2
};

struct ScriptingMethod {
    ScriptingRuntimeMethodPtr method = nullptr;
    /// The method is called through a native entry: in ahead-of-time mode, an instance method
    /// without parameters returning nothing, a boolean or a reference.
    bool hasDirectCode = false;
    /// That native entry once made (GetScriptingMethodDirectEntry); null before.
    std::atomic<void*> directCode{nullptr};
    /// The signature has an implicit target object.
    bool isInstance = false;
    ScriptingDirectReturn directReturn = kScriptingDirectReturnNone;
};

/// Method search flags (a bit set; 0 = no restriction).
enum MethodSearchFlags {
    kMethodSearchAny = 0,
    kMethodSearchInstanceOnly = 1,
    kMethodSearchStaticOnly = 2,
    kMethodSearchNoParameters = 4,
    kMethodSearchThisClassOnly = 8
};

int GetScriptingMethodParameterCount(const ScriptingMethod* method);
const char* GetScriptingMethodName(const ScriptingMethod* method);
/// Whether the method's signature satisfies the flags (bit 8 is the caller's business).
bool ScriptingMethodSatisfiesFlags(const ScriptingMethod* method, int flags);
/// The native entry of a record with direct code, made at its first call (making it compiles a
/// wrapper, which the many methods found but never called skip); null for other records. Any
/// thread may ask.
void* GetScriptingMethodDirectEntry(ScriptingMethod* method);

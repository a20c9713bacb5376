// Libraries the player loads when a feature is first used instead of linking them (the video
// decoders, the URL library), and their entry points looked up by name. Header only: its users
// link the dynamic loader themselves.
#pragma once

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

/// Opens the libraries in order (each one's dependencies before it) into `handles`; false with
/// `error` = `failurePrefix` + the loader's reason at the first one missing (those opened before
/// it are closed again).
inline bool OpenLibraries(const std::vector<std::string>& names, std::vector<void*>& handles, const char* failurePrefix,
                          std::string& error)
{
    for (const std::string& name : names) {
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            error = failurePrefix + (reason != nullptr ? std::string(reason) : name);
            for (void* opened : handles)
                dlclose(opened);
            handles.clear();
            return false;
        }
        handles.push_back(handle);
    }
    return true;
}

inline void CloseLibraries(std::vector<void*>& handles)
{
    for (void* handle : handles)
        dlclose(handle);
    handles.clear();
}

/// Looks `name` up in the libraries into `entry`; false with `missing` = `name` when none has it.
template <class Function>
bool ResolveEntry(const std::vector<void*>& handles, const char* name, Function& entry, std::string& missing)
{
    for (void* handle : handles)
        if (void* address = dlsym(handle, name)) {
            entry = reinterpret_cast<Function>(address);
            return true;
        }
    missing = name;
    return false;
}

/// The entry points of a library set, loaded by `load` on the first call for the process's life;
/// null, with the first load's error, when it failed (a failure is final).
template <class Functions>
const Functions* LoadLibraryFunctionsOnce(bool (*load)(Functions&, std::string&), std::string& error)
{
    static std::once_flag s_Once;
    static Functions s_Functions;
    static bool s_Loaded = false;
    static std::string s_Error;
    std::call_once(s_Once, [load] { s_Loaded = load(s_Functions, s_Error); });
    if (!s_Loaded) {
        error = s_Error;
        return nullptr;
    }
    return &s_Functions;
}

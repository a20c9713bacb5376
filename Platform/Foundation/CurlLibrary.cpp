// Loading libcurl at first use.
#include "Platform/Foundation/CurlLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace {
const char* const kLoadFailure = "the URL library could not be loaded: ";

template <class Function>
bool Resolve(void* handle, const char* name, Function& entry, std::string& missing)
{
    if (void* address = dlsym(handle, name)) {
        entry = reinterpret_cast<Function>(address);
        return true;
    }
    missing = name;
    return false;
}
}

const char* GetCurlLibraryName()
{
    return "libcurl.so.4";
}

bool LoadCurlFunctions(const char* libraryName, CurlFunctions& functions, std::string& error)
{
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = kLoadFailure + (reason != nullptr ? std::string(reason) : std::string(libraryName));
        return false;
    }
    std::string missing;
    bool found = Resolve(handle, "curl_global_init", functions.global_init, missing) &&
                 Resolve(handle, "curl_easy_init", functions.easy_init, missing) &&
                 Resolve(handle, "curl_easy_setopt", functions.easy_setopt, missing) &&
                 Resolve(handle, "curl_easy_strerror", functions.easy_strerror, missing) &&
                 Resolve(handle, "curl_easy_cleanup", functions.easy_cleanup, missing) &&
                 Resolve(handle, "curl_slist_append", functions.slist_append, missing) &&
                 Resolve(handle, "curl_slist_free_all", functions.slist_free_all, missing) &&
                 Resolve(handle, "curl_multi_init", functions.multi_init, missing) &&
                 Resolve(handle, "curl_multi_add_handle", functions.multi_add_handle, missing) &&
                 Resolve(handle, "curl_multi_perform", functions.multi_perform, missing) &&
                 Resolve(handle, "curl_multi_poll", functions.multi_poll, missing) &&
                 Resolve(handle, "curl_multi_info_read", functions.multi_info_read, missing) &&
                 Resolve(handle, "curl_multi_remove_handle", functions.multi_remove_handle, missing) &&
                 Resolve(handle, "curl_multi_wakeup", functions.multi_wakeup, missing) &&
                 Resolve(handle, "curl_multi_cleanup", functions.multi_cleanup, missing);
    if (!found) {
        error = kLoadFailure + missing + " is missing";
        dlclose(handle);
        return false;
    }
    // A successful load stays for the process's life.
    return true;
}

const CurlFunctions* GetCurlFunctions(std::string& error)
{
    static std::once_flag s_Once;
    static CurlFunctions s_Functions;
    static bool s_Loaded = false;
    static std::string s_Error;
    std::call_once(s_Once, [] {
        s_Loaded = LoadCurlFunctions(GetCurlLibraryName(), s_Functions, s_Error);
        if (s_Loaded)
            s_Functions.global_init(CURL_GLOBAL_DEFAULT);
    });
    if (!s_Loaded) {
        error = s_Error;
        return nullptr;
    }
    return &s_Functions;
}

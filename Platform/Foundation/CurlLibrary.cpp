// Loading libcurl at first use.
#include "Platform/Foundation/CurlLibrary.h"

#include "Platform/Foundation/LibraryLoading.h"

namespace {
// Put before both kinds of failure text: the loader's reason when the library cannot be opened, or
// a missing entry's name, as in "the URL library could not be loaded: curl_multi_poll is missing".
const char* const kLoadFailure = "the URL library could not be loaded: ";
}

const char* GetCurlLibraryName()
{
    return "libcurl.so.4";
}

bool LoadCurlFunctions(const char* libraryName, CurlFunctions& functions, std::string& error)
{
    // Local to this call: on success the handles are dropped without dlclose, which keeps the
    // library mapped and the pointers in `functions` valid.
    std::vector<void*> handles;
    if (!OpenLibraries({libraryName}, handles, kLoadFailure, error))
        return false;
    std::string missing;
    // The && chain stops at the first name not found, so `missing` holds that one and the later
    // fields stay unset. Use `functions` only after a true result.
    bool found = ResolveEntry(handles, "curl_global_init", functions.global_init, missing) &&
                 ResolveEntry(handles, "curl_easy_init", functions.easy_init, missing) &&
                 ResolveEntry(handles, "curl_easy_setopt", functions.easy_setopt, missing) &&
                 ResolveEntry(handles, "curl_easy_strerror", functions.easy_strerror, missing) &&
                 ResolveEntry(handles, "curl_easy_cleanup", functions.easy_cleanup, missing) &&
                 ResolveEntry(handles, "curl_slist_append", functions.slist_append, missing) &&
                 ResolveEntry(handles, "curl_slist_free_all", functions.slist_free_all, missing) &&
                 ResolveEntry(handles, "curl_multi_init", functions.multi_init, missing) &&
                 ResolveEntry(handles, "curl_multi_add_handle", functions.multi_add_handle, missing) &&
                 ResolveEntry(handles, "curl_multi_perform", functions.multi_perform, missing) &&
                 ResolveEntry(handles, "curl_multi_poll", functions.multi_poll, missing) &&
                 ResolveEntry(handles, "curl_multi_info_read", functions.multi_info_read, missing) &&
                 ResolveEntry(handles, "curl_multi_remove_handle", functions.multi_remove_handle, missing) &&
                 ResolveEntry(handles, "curl_multi_wakeup", functions.multi_wakeup, missing) &&
                 ResolveEntry(handles, "curl_multi_cleanup", functions.multi_cleanup, missing);
    if (!found) {
        error = kLoadFailure + missing + " is missing";
        CloseLibraries(handles);
        return false;
    }
    // A successful load stays for the process's life.
    return true;
}

const CurlFunctions* GetCurlFunctions(std::string& error)
{
    // Threads that race on the first call wait for the one running the load. The lambda captures
    // nothing, so it converts to the plain function pointer that the helper takes.
    return LoadLibraryFunctionsOnce<CurlFunctions>(
        [](CurlFunctions& functions, std::string& failure) {
            if (!LoadCurlFunctions(GetCurlLibraryName(), functions, failure))
                return false;
            // Runs inside the once-only load, before any caller is handed the table, so no other
            // entry is called through it first.
            functions.global_init(CURL_GLOBAL_DEFAULT);
            return true;
        },
        error);
}

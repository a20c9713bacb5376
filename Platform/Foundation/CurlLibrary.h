// The entry points of libcurl, loaded when the first URL connection is made instead of linked into
// the executable: the library brings in some twenty-five more (TLS, Kerberos, LDAP, SSH, IDN,
// compression) that every start of the player would otherwise map and relocate, and that the
// graphics driver's own loading then searched through. Any thread; loaded once per process.
#pragma once

#include <curl/curl.h>

#include <string>

struct CurlFunctions {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

/// The library's file name (its soname).
const char* GetCurlLibraryName();

/// The entry points, the library loaded and initialised (curl_global_init) on the first call;
/// null when the library or an entry point is missing, with `error` saying which ("the URL
/// library could not be loaded: ..."). A failure is final for the process.
const CurlFunctions* GetCurlFunctions(std::string& error);

/// Loads the entry points from the named library into `functions` (what the call above does
/// once; tests name a missing library). False with `error` set when it or an entry is missing.
bool LoadCurlFunctions(const char* libraryName, CurlFunctions& functions, std::string& error);

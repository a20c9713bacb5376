#include "Runtime/Core/Startup/RuntimeInitialize.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Zero-initialised storage: no constructor runs, so registration works from any static
// initialiser whatever the order of initialisation.
RuntimeCallbackEntry s_Entries[kMaxRuntimeCallbacks];
int s_Count;
// Set by the initialisers' walk, cleared by the clean-ups': state each initialiser creates
// exists once, whoever else asks for the start-up.
bool s_Initialized;
}

void RegisterRuntimeCallbackEntry(RuntimeCallback initialize, RuntimeCallback cleanup, int order)
{
    if (s_Count >= kMaxRuntimeCallbacks)
    {
        // Runs before main and before the log exists: write straight to stderr.
        std::fprintf(stderr, "RegisterRuntimeCallbacks: more than %d start-up registrations\n", kMaxRuntimeCallbacks);
        std::abort();
    }
    s_Entries[s_Count++] = RuntimeCallbackEntry{order, initialize, cleanup};
}

void RunRuntimeInitializers()
{
    if (s_Count == 0 || s_Initialized)
        return;
    s_Initialized = true;
    std::sort(s_Entries, s_Entries + s_Count,
              [](const RuntimeCallbackEntry& a, const RuntimeCallbackEntry& b) { return a.order < b.order; });
    // The count is read again after every call: an initialiser may register further entries,
    // which then run in this same walk.
    for (int i = 0; i < s_Count; ++i)
        if (s_Entries[i].initialize)
            s_Entries[i].initialize();
}

void RunRuntimeCleanups()
{
    s_Initialized = false;
    for (int i = s_Count - 1; i >= 0; --i)
        if (s_Entries[i].cleanup)
            s_Entries[i].cleanup();
}

int GetRuntimeCallbackCount()
{
    return s_Count;
}

void ResetRuntimeCallbacksForTests()
{
    s_Count = 0;
    s_Initialized = false;
}

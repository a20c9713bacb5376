// Start-up and shut-down callbacks of process-wide state. Static initialisers register
// (initialise, clean-up, order) pairs; the runtime start-up runs the initialisers sorted by
// order once the memory manager is ready, and the clean-up runs them in reverse.
#pragma once

typedef void (*RuntimeCallback)();

struct RuntimeCallbackEntry {
    int order;
    RuntimeCallback initialize;
    RuntimeCallback cleanup;
};

enum { kMaxRuntimeCallbacks = 40 };

/// Appends one entry and returns `owner` unchanged, so a static object can be initialised by the call.
/// A registration past the table's capacity aborts the process: it would otherwise overwrite memory.
template <class T>
T& RegisterRuntimeCallbacks(T& owner, RuntimeCallback initialize, RuntimeCallback cleanup, int order);

void RegisterRuntimeCallbackEntry(RuntimeCallback initialize, RuntimeCallback cleanup, int order);
/// A second call before the clean-ups does nothing: the state the initialisers made stays as it is.
void RunRuntimeInitializers();
void RunRuntimeCleanups();

int GetRuntimeCallbackCount();
/// Tests only: forgets every entry.
void ResetRuntimeCallbacksForTests();

template <class T>
T& RegisterRuntimeCallbacks(T& owner, RuntimeCallback initialize, RuntimeCallback cleanup, int order)
{
    RegisterRuntimeCallbackEntry(initialize, cleanup, order);
    return owner;
}

/// Registers a pair from a static initialiser: ORVEL_RUNTIME_CALLBACKS(Tags, InitTags, CleanupTags, 0).
#define ORVEL_RUNTIME_CALLBACKS(tag, initialize, cleanup, order) \
    static const int s_RuntimeCallbacks_##tag = (RegisterRuntimeCallbackEntry((initialize), (cleanup), (order)), 0)

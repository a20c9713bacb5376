// The calling thread's identity and the process's main thread (the one that runs the
// player loop, every script and all rendering).
#pragma once

#include <pthread.h>

typedef pthread_t ThreadID;

/// The calling thread's handle.
ThreadID GetCurrentThreadID();
/// Records the calling thread as the main thread. Until the first call, the thread that ran
/// the static initialisers (the process's initial thread) counts as the main thread.
void SetCurrentThreadAsMainThread();

namespace CurrentThread {
ThreadID GetID();
bool IsMainThread();
}

// The main thread's handle, recorded once at start-up and read by any thread.
#include "Runtime/Core/Threads/CurrentThread.h"

#include <atomic>

namespace {
// Static initialisers run on the initial thread, which is the main thread of every program
// that never records another one.
std::atomic<ThreadID> s_MainThread{pthread_self()};
}

ThreadID GetCurrentThreadID()
{
    return pthread_self();
}

void SetCurrentThreadAsMainThread()
{
    s_MainThread.store(pthread_self());
}

namespace CurrentThread {
ThreadID GetID()
{
    return pthread_self();
}

bool IsMainThread()
{
    return pthread_equal(pthread_self(), s_MainThread.load()) != 0;
}
}

// The engine's own threads. Each one runs through ThreadMain, which gives it its temporary
// memory when it starts and takes it back when it ends. A Thread object is driven by one
// owner thread; the running flag is written by the thread itself when its function returns.
#pragma once

#include "Runtime/Core/Threads/CurrentThread.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>

enum ThreadPriority {
    kLowestPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighestPriority = 4,
};

class Thread;

/// The platform part of a Thread: the handle, the priority it had when created, the processor asked for.
struct PlatformThread {
    pthread_t thread = 0;
    bool hasThread = false;
    int defaultPriority = 0;
    int processor = -1;
};

class Thread {
public:
    typedef int (*ThreadFunction)(void* userData);

    Thread();
    /// Releases the platform part; it does not join (owners call WaitForExit first).
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Starts `function(userData)`. A stack size of 0 keeps the platform default. The processor
    /// is recorded only. A priority other than normal is applied right after creation.
    void Run(ThreadFunction function, void* userData, size_t stackSize = 0, int processor = -1);
    /// Sets the quit flag first when `signalQuit` and the thread runs, then joins it.
    void WaitForExit(bool signalQuit = true);
    /// On a running thread applies the priority; before Run it is stored for Run to apply.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    bool IsRunning() const { return m_Running.load(); }
    /// Polled by the thread function to end its loop.
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_relaxed); }
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    /// True when called on this thread.
    bool IsCurrentThread() const;

    /// Sleeps the calling thread, to a microsecond; a signal does not cut the sleep short.
    static void Sleep(double seconds);
    /// The number of Sleep calls of every thread since the process started.
    static uint64_t GetSleepCount();
    /// The interval Sleep asks the platform for.
    static timespec SleepInterval(double seconds);
    /// The platform priority for a ThreadPriority given the policy's range and the default.
    static int PlatformPriority(ThreadPriority priority, int minimum, int maximum, int defaultPriority);

private:
    friend void* ThreadMain(void* thread);
    void ApplyPriority();
    void Join();

    PlatformThread m_PlatformThread;
    // Held by Run until the handle is published, so the thread never sees a half-made record.
    std::mutex m_StartLock;
    void* m_UserData;
    ThreadFunction m_Function;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    ThreadPriority m_Priority;
    const char* m_Name;
};

/// The entry point handed to the platform for every Thread; returns the function's result.
void* ThreadMain(void* thread);

/// Called by ThreadMain around the thread function; the memory manager installs them so each
/// engine thread gets and releases its temporary stack. Null hooks are skipped.
typedef void (*ThreadMemoryHook)();
void SetThreadMemoryHooks(ThreadMemoryHook attach, ThreadMemoryHook detach);

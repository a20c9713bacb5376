// POSIX threads with the engine's priorities, joins and failure reports.
#include "Runtime/Core/Threads/Thread.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sched.h>

namespace {
// Atomic because new threads load the hooks while another thread may store them. Each thread loads
// attach at its start and detach at its end, so install both before the first Run to keep the
// calls paired.
std::atomic<ThreadMemoryHook> s_AttachThreadHook{nullptr};
std::atomic<ThreadMemoryHook> s_DetachThreadHook{nullptr};
std::atomic<uint64_t> s_SleepCount{0};
}

void SetThreadMemoryHooks(ThreadMemoryHook attach, ThreadMemoryHook detach)
{
    s_AttachThreadHook.store(attach);
    s_DetachThreadHook.store(detach);
}

void* ThreadMain(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    // Waits until Run lets go of the lock, after the handle is stored and the priority applied.
    // Without this the thread function could call IsCurrentThread while Run is still writing the
    // record.
    thread->m_StartLock.lock();
    thread->m_StartLock.unlock();
    if (ThreadMemoryHook attach = s_AttachThreadHook.load())
        attach();
    int result = thread->m_Function(thread->m_UserData);
    // A sequentially consistent store: a full barrier before owners see the thread as ended.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    // The Thread object is not touched from here on. The running flag is already false while
    // detach still works, so a false IsRunning does not mean the temporary memory is back; a join
    // does.
    if (ThreadMemoryHook detach = s_DetachThreadHook.load())
        detach();
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

Thread::Thread()
    : m_UserData(nullptr), m_Function(nullptr), m_Running(false), m_QuitRequested(false),
      m_Priority(kNormalPriority), m_Name(nullptr)
{
}

Thread::~Thread()
{
    // A thread that was never joined still holds its platform resources; let them go when it ends.
    if (m_PlatformThread.hasThread)
        pthread_detach(m_PlatformThread.thread);
}

void Thread::Run(ThreadFunction function, void* userData, size_t stackSize, int processor)
{
    // Set before pthread_create, which makes these writes visible to the new thread. An earlier
    // run must have been joined by now, because its handle is overwritten below.
    m_QuitRequested.store(false);
    m_Function = function;
    m_UserData = userData;
    m_Running.store(true);

    m_PlatformThread.processor = processor;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
    {
        // A refused size is reported but does not stop the start: the attributes keep the default
        // stack size.
        int error = pthread_attr_setstacksize(&attributes, stackSize);
        if (error != 0)
            ErrorString(FormatString("pthread_attr_setstacksize(%zu) failed: %d", stackSize, error).c_str());
    }
    // Taken before the thread exists, so that ThreadMain cannot get past its own lock first; the
    // guard also releases it on the failure return.
    std::lock_guard<std::mutex> published(m_StartLock);
    int error = pthread_create(&m_PlatformThread.thread, &attributes, ThreadMain, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        ErrorString(FormatString("pthread_create failed: %d", error).c_str());
        m_PlatformThread.hasThread = false;
        // Takes back the flag set above, so that owners do not wait for a thread that was not
        // created.
        m_Running.store(false);
        return;
    }
    m_PlatformThread.hasThread = true;

    int policy = 0;
    sched_param param;
    std::memset(&param, 0, sizeof(param));
    // Read before any priority is applied, since kNormalPriority later maps back to this value; 0
    // when the query fails.
    m_PlatformThread.defaultPriority =
        pthread_getschedparam(m_PlatformThread.thread, &policy, &param) == 0 ? param.sched_priority : 0;
    if (m_Priority != kNormalPriority)
        ApplyPriority();
}

void Thread::WaitForExit(bool signalQuit)
{
    // The request has to come before the join, or a function that loops until IsQuitSignaled would
    // keep the owner waiting forever.
    if (m_Running.load() && signalQuit)
        m_QuitRequested.store(true);
    Join();
    m_Running.store(false);
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    if (m_Running.load() && m_PlatformThread.hasThread)
        ApplyPriority();
}

bool Thread::IsCurrentThread() const
{
    return m_PlatformThread.hasThread && pthread_equal(m_PlatformThread.thread, pthread_self());
}

int Thread::PlatformPriority(ThreadPriority priority, int minimum, int maximum, int defaultPriority)
{
    switch (priority)
    {
    case kHighestPriority: return maximum;
    case kNormalPriority: return defaultPriority;
    // Halfway between the minimum and the default, rounded down: minimum 1 and default 50 give 1 +
    // 49 / 2 = 25.
    case kBelowNormalPriority: return minimum + (defaultPriority - minimum) / 2;
    default: return minimum;
    }
}

void Thread::ApplyPriority()
{
    int policy = 0;
    sched_param param;
    std::memset(&param, 0, sizeof(param));
    if (pthread_getschedparam(m_PlatformThread.thread, &policy, &param) != 0)
    {
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        policy = 0;
        std::memset(&param, 0, sizeof(param));
    }
    int wanted = PlatformPriority(m_Priority, sched_get_priority_min(policy), sched_get_priority_max(policy),
                                  m_PlatformThread.defaultPriority);
    // Under Linux's ordinary policy the range is 0 to 0 and the default 0, so each ThreadPriority
    // maps to 0 and the call ends here.
    if (wanted == param.sched_priority)
        return;
    param.sched_priority = wanted;
    if (pthread_setschedparam(m_PlatformThread.thread, policy, &param) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

void Thread::Join()
{
    // Worked out while hasThread is still set, because IsCurrentThread depends on it.
    bool self = IsCurrentThread();
    if (self)
        ErrorString(FormatString("***Thread '%s' tried to join itself!***", m_Name ? m_Name : "").c_str());
    if (m_PlatformThread.hasThread)
    {
        // A thread's join of itself can only fail (it would wait for itself): it is not tried.
        int error = self ? EDEADLK : pthread_join(m_PlatformThread.thread, nullptr);
        if (error != 0)
        {
            ErrorString(FormatString("Error joining threads: %d", error).c_str());
            // The handle is dropped below; nobody can join the thread any more.
            if (self)
                pthread_detach(m_PlatformThread.thread);
        }
    }
    // Forgetting the handle makes a second WaitForExit, or the destructor, leave it alone; a
    // joined or detached handle may already belong to a new thread.
    m_PlatformThread.hasThread = false;
    m_PlatformThread.thread = 0;
}

uint64_t Thread::GetSleepCount()
{
    return s_SleepCount.load(std::memory_order_relaxed);
}

timespec Thread::SleepInterval(double seconds)
{
    float single = static_cast<float>(seconds);
    // Moves negative values down before the cast truncates toward zero: -0.5 becomes about -1.5
    // and then -1, leaving 500000 microseconds, so the interval is {-1 s, 500000000 ns}. A
    // positive 1.25 gives {1 s, 250000000 ns}.
    if (single < 0.0f)
        single -= 0.99999994f;
    long whole = static_cast<long>(single);
    long micro = static_cast<long>((seconds - static_cast<double>(whole)) * 1000000.0);
    timespec interval;
    interval.tv_sec = whole;
    interval.tv_nsec = micro * 1000;
    return interval;
}

void Thread::Sleep(double seconds)
{
    s_SleepCount.fetch_add(1, std::memory_order_relaxed);
    timespec remaining = SleepInterval(seconds);
    // Sleep(-0.5) returns here without a system call, though it has been counted.
    if (remaining.tv_sec < 0 || remaining.tv_nsec < 0)
        return;
    // nanosleep writes the unslept time back into remaining, so a retry after a signal sleeps just
    // the rest; another error ends the loop.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

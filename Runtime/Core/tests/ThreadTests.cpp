// Threads, mutexes, semaphores and the lightweight lock, including waits interrupted by
// signals as the collector's stop-the-world sends them.
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/LightweightLock.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/SpinLock.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/TestSupport/ThreadObservation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>
#include <thread>

namespace {
// Measured on the steady clock, so a change of the system time cannot distort the result.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Grows for the whole run and is never reset, so tests take its value beforehand and look for a
// greater one.
std::atomic<int> s_HandledSignals{0};

// Installs a handler that only counts, without SA_RESTART, so a blocked call returns EINTR.
class InterruptingSignal {
public:
    // Create it before the threads to be signalled and let it outlive them: with the default
    // action SIGUSR1 would end the process.
    InterruptingSignal()
    {
        struct sigaction action;
        // Zeroing the structure leaves sa_flags at 0, and that is what keeps SA_RESTART off.
        std::memset(&action, 0, sizeof(action));
        // A plain handler can capture nothing, hence the counter outside the class.
        action.sa_handler = [](int) { ++s_HandledSignals; };
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &m_Previous);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_Previous, nullptr); }

private:
    struct sigaction m_Previous;
};
}

TEST(Mutex, IsRecursiveAndLockedOnlyForOtherThreads)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // IsLocked answers for the calling thread: false here although the mutex is held twice, true
    // from any other thread.
    EXPECT_FALSE(mutex.IsLocked()) << "the holder's own try succeeds";
    bool lockedElsewhere = false;
    // Joining at once ensures that the result is written before it is read.
    std::thread([&] { lockedElsewhere = mutex.IsLocked(); }).join();
    EXPECT_TRUE(lockedElsewhere);

    mutex.Unlock();
    std::thread([&] { lockedElsewhere = mutex.IsLocked(); }).join();
    EXPECT_TRUE(lockedElsewhere) << "still held once";

    mutex.Unlock();
    bool acquired = false;
    std::thread([&] {
        acquired = mutex.TryLock();
        // The thread that took the mutex must release it, and before it ends, or the mutex would
        // be destroyed while held.
        if (acquired)
            mutex.Unlock();
    }).join();
    EXPECT_TRUE(acquired);
}

TEST(Semaphore, WaitBlocksUntilSignalledEvenWhenInterrupted)
{
    InterruptingSignal handler;
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.IsValid());
    std::atomic<bool> woke{false};
    // 0 means that the waiter has not yet reported its id.
    std::atomic<pid_t> waiterID{0};
    std::thread waiter([&] {
        waiterID = CurrentKernelThreadId();
        semaphore.WaitForSignal();
        woke = true;
    });
    // Sending the signal only once the kernel shows the waiter asleep aims it at the wait and not
    // at the code before it.
    ASSERT_TRUE(WaitUntil([&] { return waiterID != 0 && IsKernelThreadSleeping(waiterID); }));
    const int handled = s_HandledSignals;
    // Directed at the one thread; a signal sent to the process could be handled by another.
    pthread_kill(waiter.native_handle(), SIGUSR1);
    // Interrupted, the waiter either returns or blocks again.
    ASSERT_TRUE(WaitUntil([&] { return woke || (s_HandledSignals > handled && IsKernelThreadSleeping(waiterID)); }));
    EXPECT_FALSE(woke) << "an interrupted wait must wait again";
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woke);

    // Counts accumulate.
    semaphore.Signal();
    // Both signals come before any wait. If the second were lost, the second wait below would
    // never return.
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
}

// Both short locks keep a counter exact under more threads than there are processors (the spin
// lock's waiters yield to the holder).
template <class Lock>
void ExpectExclusion()
{
    Lock lock;
    // Deliberately a plain int: if two threads were ever inside the lock together, increments
    // could be lost and the total would fall short of 240000.
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            lock.Lock();
            ++counter;
            lock.Unlock();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 12; ++i)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(12 * 20000, counter);
}

TEST(LightweightLock, ExcludesOtherThreads)
{
    ExpectExclusion<LightweightLock>();
}

TEST(SpinLock, ExcludesOtherThreads)
{
    ExpectExclusion<SpinLock>();
}

// Run alone, the test takes the lock while the process still has one thread, where taking it is
// a plain store: a thread started afterwards must still find it held.
TEST(SpinLock, TakenBeforeAThreadStartsHoldsItOff)
{
    SpinLock lock;
    lock.Lock();
    std::atomic<bool> entered{false};
    // Negative until the other thread has started, so the wait below cannot measure from a time
    // that was never taken.
    std::atomic<double> tryingSince{-1.0};
    std::thread other([&] {
        // Read just before the first try, so that the 20 ms do not include the thread's start.
        tryingSince = ThreadProcessorSeconds(pthread_self());
        lock.Lock();
        entered = true;
        lock.Unlock();
    });
    // 20 ms of its own processor time are thousands of tries at the lock, however busy the machine.
    ASSERT_TRUE(WaitUntil([&] {
        // Ends at once if the lock lets the thread in, and the check below then fails without a
        // long wait.
        return entered || (tryingSince >= 0.0 && ThreadProcessorSeconds(other.native_handle()) > tryingSince + 0.02);
    }));
    EXPECT_FALSE(entered.load());
    // Must come before the join, as the other thread cannot finish without the lock.
    lock.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

TEST(Thread, RunsFunctionAndClearsRunningWhenItReturns)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(kNormalPriority, thread.GetPriority());
    EXPECT_EQ(nullptr, thread.GetName());

    // Holds the function back until the test has seen IsRunning return true.
    std::atomic<bool> release{false};
    // onThread and wasMain start at the opposite of what is expected, so a function that never ran
    // fails both checks.
    struct Data {
        std::atomic<bool>* release;
        bool onThread;
        bool wasMain;
        Thread* thread;
    } data{&release, false, true, &thread};
    thread.Run(
        [](void* user) {
            Data* d = static_cast<Data*>(user);
            while (!d->release->load())
                Thread::Sleep(0.001);
            d->onThread = d->thread->IsCurrentThread();
            d->wasMain = CurrentThread::IsMainThread();
            return 3;
        },
        &data, 256 * 1024, 1);
    EXPECT_TRUE(thread.IsRunning());
    release = true;
    // Polls before any join, since WaitForExit clears the flag as well and would hide whether the
    // thread did. The limit of 2000 sleeps keeps a failure from hanging the test.
    for (int i = 0; i < 2000 && thread.IsRunning(); ++i)
        Thread::Sleep(0.001);
    EXPECT_FALSE(thread.IsRunning()) << "the thread clears the flag itself";
    // data lives on this stack and is written by the thread, so the join must come before it is
    // read or goes out of scope.
    thread.WaitForExit(false);
    EXPECT_TRUE(data.onThread);
    EXPECT_FALSE(data.wasMain);
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST(Thread, WaitForExitSignalsQuitOnlyWhenAsked)
{
    Thread thread;
    // The function ends only when it sees the quit flag, so WaitForExit(true) must set the flag
    // before it joins, or both would wait forever.
    thread.Run(
        [](void* user) {
            Thread* self = static_cast<Thread*>(user);
            while (!self->IsQuitSignaled())
                Thread::Sleep(0.001);
            return 0;
        },
        &thread);
    thread.WaitForExit(true);
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());

    // A joined thread can be run again; WaitForExit(false) lets its function finish on its own.
    std::atomic<int> steps{0};
    thread.Run(
        [](void* user) {
            std::atomic<int>* count = static_cast<std::atomic<int>*>(user);
            // Takes at least 20 ms, so the wait normally begins while steps remain; the count of
            // 20 shows that it lasted to the end.
            for (int i = 0; i < 20; ++i)
            {
                Thread::Sleep(0.001);
                ++*count;
            }
            return 0;
        },
        &steps);
    EXPECT_FALSE(thread.IsQuitSignaled()) << "Run clears the quit flag";
    thread.WaitForExit(false);
    EXPECT_EQ(20, steps.load());
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST(Thread, JoiningItselfReportsAndReturns)
{
    ConsoleCapture log;
    // Static: the thread still touches its object after its function returns.
    static Thread thread;
    thread.SetName("Selfish");
    thread.Run(
        [](void* user) {
            // pthread_join on the calling thread can return EDEADLK instead of blocking; the log
            // must carry that number.
            static_cast<Thread*>(user)->WaitForExit(false);
            return 0;
        },
        &thread);
    // The inner WaitForExit clears the running flag after its failed join.
    for (int i = 0; i < 2000 && thread.IsRunning(); ++i)
        Thread::Sleep(0.001);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(log.Contains("***Thread 'Selfish' tried to join itself!***"));
    EXPECT_TRUE(log.Contains("Error joining threads: " + std::to_string(EDEADLK)));
}

TEST(Thread, PriorityAskedBeforeRunIsKept)
{
    Thread thread;
    // No system thread exists yet, so the value has to be kept in the object and must survive Run.
    thread.SetPriority(kBelowNormalPriority);
    EXPECT_EQ(kBelowNormalPriority, thread.GetPriority());
    thread.Run([](void*) { return 0; }, nullptr);
    EXPECT_EQ(kBelowNormalPriority, thread.GetPriority());
    thread.WaitForExit();
}

TEST(Thread, PriorityMapsOntoThePolicyRange)
{
    struct Case {
        ThreadPriority priority;
        int platform;
    };
    // With a range of 1 to 99 and a default of 50, highest takes the top, normal the default and
    // lowest the bottom, while below normal lands between the last two at 25. The cast value 3
    // gets the minimum.
    const Case cases[] = {
        {kHighestPriority, 99}, {kNormalPriority, 50}, {kBelowNormalPriority, 25}, {kLowestPriority, 1},
        {static_cast<ThreadPriority>(3), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.platform, Thread::PlatformPriority(c.priority, 1, 99, 50)) << c.priority;
    // A policy without a priority range, such as SCHED_OTHER on Linux with 0 to 0, must give 0.
    EXPECT_EQ(0, Thread::PlatformPriority(kBelowNormalPriority, 0, 0, 0));
}

TEST(Thread, SleepResolvesToMicroseconds)
{
    struct Case {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    // Parts of a microsecond are dropped, so half of one becomes no sleep at all. 1.25 splits into
    // 1 second and 250000000 nanoseconds.
    const Case cases[] = {
        {0.0000005, 0, 0}, {1.25, 1, 250000000}, {0.0, 0, 0}, {2.000001, 2, 1000},
    };
    for (const Case& c : cases)
    {
        timespec interval = Thread::SleepInterval(c.seconds);
        EXPECT_EQ(c.wholeSeconds, interval.tv_sec) << c.seconds;
        EXPECT_EQ(c.nanoseconds, interval.tv_nsec) << c.seconds;
    }
}

TEST(Thread, SleepIsNotCutShortBySignals)
{
    InterruptingSignal handler;
    // The signal is sent once the sleeper sleeps; a run in which it only arrived after the sleep
    // ended proves nothing and is made again.
    bool interrupted = false;
    for (int run = 0; run < 10 && !interrupted; ++run)
    {
        double slept = 0;
        std::atomic<pid_t> sleeperID{0};
        const int handled = s_HandledSignals;
        std::thread sleeper([&] {
            sleeperID = CurrentKernelThreadId();
            auto start = std::chrono::steady_clock::now();
            Thread::Sleep(0.2);
            slept = SecondsSince(start);
            // Read on the sleeper right after waking: a handler that ran only later does not
            // count, and the loop tries again.
            interrupted = s_HandledSignals > handled;
        });
        ASSERT_TRUE(WaitUntil([&] { return sleeperID != 0 && IsKernelThreadSleeping(sleeperID); }));
        pthread_kill(sleeper.native_handle(), SIGUSR1);
        sleeper.join();
        // Holds for each run, interrupted or not. The 10 ms of slack are small beside the 200
        // asked for, so a sleep ended early by the signal still fails.
        EXPECT_GE(slept, 0.19);
    }
    EXPECT_TRUE(interrupted) << "no signal reached the sleeper while it slept";
}

namespace {
// At namespace scope because the hooks and the thread function are lambdas without captures.
std::atomic<int> g_Attached{0};
std::atomic<int> g_Detached{0};
}

TEST(Thread, MemoryHooksBracketTheFunction)
{
    g_Attached = 0;
    g_Detached = 0;
    SetThreadMemoryHooks([] { ++g_Attached; }, [] { ++g_Detached; });
    Thread thread;
    int seenAttached = -1;
    thread.Run(
        [](void* user) {
            *static_cast<int*>(user) = g_Attached.load() * 10 + g_Detached.load();
            return 0;
        },
        &seenAttached);
    thread.WaitForExit();
    // Removed only after the join, so the detach hook has run for this thread and threads of later
    // tests are not counted.
    SetThreadMemoryHooks(nullptr, nullptr);
    // Tens count attaches and units detaches, both read inside the function: 10 is one attach and
    // no detach yet, while 11 would mean that detach came too early.
    EXPECT_EQ(10, seenAttached);
    EXPECT_EQ(1, g_Detached.load());
}

TEST(CurrentThread, MainThreadIsTheRecordedOne)
{
    // Relies on this thread having been recorded as the main one before the test starts.
    EXPECT_TRUE(CurrentThread::IsMainThread());
    bool mainElsewhere = true;
    std::thread([&] { mainElsewhere = CurrentThread::IsMainThread(); }).join();
    EXPECT_FALSE(mainElsewhere);

    // Makes a short-lived thread the recorded one, so the test's own thread must stop counting as
    // main.
    std::thread([] { SetCurrentThreadAsMainThread(); }).join();
    EXPECT_FALSE(CurrentThread::IsMainThread());
    // Puts the record back, which later tests in this process depend on.
    SetCurrentThreadAsMainThread();
    EXPECT_TRUE(CurrentThread::IsMainThread());
    EXPECT_TRUE(pthread_equal(GetCurrentThreadID(), pthread_self()));
}

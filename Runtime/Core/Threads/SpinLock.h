// A lock for critical sections of a few instructions (the heaps' bookkeeping): taking it is one
// atomic exchange and releasing it one store, where a mutex costs two atomic operations each way.
// While the process has a single thread nobody can contend, so taking it is a plain store; the
// lock's state stays exact, and a thread started later sees it through the thread start's
// ordering. A waiter spins briefly, then yields its processor until the lock is free. Not
// recursive. Any thread may use it.
#pragma once

#include <atomic>

#include <sched.h>
#include <sys/single_threaded.h>

class SpinLock {
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void Lock()
    {
        if (__libc_single_threaded) {
            m_Locked.store(true, std::memory_order_relaxed);
            return;
        }
        int spins = 0;
        while (m_Locked.exchange(true, std::memory_order_acquire)) {
            while (m_Locked.load(std::memory_order_relaxed)) {
                if (++spins < kSpinsBeforeYield)
                    __builtin_ia32_pause();
                else
                    sched_yield();
            }
        }
    }
    void Unlock() { m_Locked.store(false, std::memory_order_release); }

private:
    enum { kSpinsBeforeYield = 64 };
    std::atomic<bool> m_Locked{false};
};

/// Holds the lock for the lifetime of the scope.
class SpinLockScope {
public:
    explicit SpinLockScope(SpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~SpinLockScope() { m_Lock.Unlock(); }
    SpinLockScope(const SpinLockScope&) = delete;
    SpinLockScope& operator=(const SpinLockScope&) = delete;

private:
    SpinLock& m_Lock;
};

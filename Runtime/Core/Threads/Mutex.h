// Recursive mutex over the platform's POSIX mutex: the holder may lock it again and must
// unlock it as many times. Any thread may use it.
#pragma once

#include <pthread.h>

class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    /// True when acquired.
    bool TryLock();
    /// Tries to lock; on success unlocks at once and answers false. So the holder's own
    /// thread sees false and only other threads see a held mutex as locked.
    bool IsLocked();

private:
    pthread_mutex_t m_Mutex;
};

/// Locks for the lifetime of the scope.
class MutexLocker {
public:
    explicit MutexLocker(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~MutexLocker() { m_Mutex.Unlock(); }
    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

private:
    Mutex& m_Mutex;
};

// Counting semaphore over a POSIX semaphore, initial count 0. Waits retry when a signal
// interrupts them (the collector stops threads with signals). Failing platform calls are
// reported through the log and otherwise have no effect. Any thread may use it.
#pragma once

#include <semaphore.h>

class Semaphore {
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    /// Blocks until signalled.
    void WaitForSignal();
    void Signal();
    /// False when the platform semaphore could not be created.
    bool IsValid() const { return m_Valid; }

private:
    sem_t m_Semaphore;
    bool m_Valid;
};

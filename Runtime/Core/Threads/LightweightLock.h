// A lock that takes no system call when uncontended: a counter, and a semaphore that
// contending threads wait on. Not recursive. Any thread may use it.
#pragma once

#include "Runtime/Core/Threads/Semaphore.h"

#include <atomic>
#include <cstdint>

class LightweightLock {
public:
    LightweightLock() : m_Count(0), m_Reserved(0) {}

    void Lock()
    {
        if (m_Count.fetch_add(1) + 1 != 1)
            m_Semaphore.WaitForSignal();
    }
    void Unlock()
    {
        if (m_Count.fetch_sub(1) - 1 != 0)
            m_Semaphore.Signal();
    }

private:
    std::atomic<int32_t> m_Count;
    int32_t m_Reserved;
    Semaphore m_Semaphore;
};

// A reference-counted base for objects shared between owners that may release them on
// different threads: the count starts at 1 and the release that brings it to 0 deletes the
// object. Only the count is atomic; the object's own data is guarded by its users.
#pragma once

#include <atomic>
#include <cstdint>

class ThreadSharedObject {
public:
    ThreadSharedObject() : m_RefCount(1) {}
    ThreadSharedObject(const ThreadSharedObject&) : m_RefCount(1) {}
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    /// Decrements with a full barrier; deletes the object when the count reaches 0.
    void Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
            delete this;
    }
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

protected:
    virtual ~ThreadSharedObject() {}

private:
    std::atomic<int32_t> m_RefCount;
};

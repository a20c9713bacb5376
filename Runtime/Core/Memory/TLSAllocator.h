// Process-wide holder of one stack allocator per thread: each operation acts on the calling
// thread's own stack, found through a thread-local slot. A registry of the attached stacks
// serves the totals (read without a lock, so they are a snapshot).
#pragma once

#include <atomic>
#include <pthread.h>

#include "Runtime/Core/Memory/BaseAllocator.h"

template <class ThreadAllocator>
class TLSAllocator : public BaseAllocator {
public:
    enum { kMaxRegisteredThreads = 128 };

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    bool IsActiveOnThisThread() const override { return GetThreadAllocator() != nullptr; }

    size_t GetUsedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetBlockSize(const void* pointer) const override;
    void* GetTrackedBlock(void* pointer) override;

    /// Binds a stack to the calling thread and registers it (unregistered when all entries are
    /// taken, but still usable).
    void AttachThread(BaseAllocator* threadAllocator) override;
    /// Unbinds the calling thread's stack, destroys it and frees its object (label Manager).
    void DetachThread() override;

    /// Frees the block when the calling thread's stack holds it; false otherwise.
    bool TryDeallocate(void* pointer) override;
    ThreadAllocator* GetThreadAllocator() const;

private:
    pthread_key_t m_Slot;
    bool m_HasSlot;
    std::atomic<ThreadAllocator*> m_Registry[kMaxRegisteredThreads];
};

/// Number of live TLSAllocator objects of any kind (only one is allowed).
std::atomic<int>& GetTLSAllocatorInstanceCount();

#define ORVEL_TLS_ALLOCATOR_INL
#include "Runtime/Core/Memory/TLSAllocatorImpl.h"
#undef ORVEL_TLS_ALLOCATOR_INL

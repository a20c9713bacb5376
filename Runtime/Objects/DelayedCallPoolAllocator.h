// The allocator of the delayed-call schedule: every node comes from one
// process-wide fixed-block pool ("mempoolalloc", 32 KiB chunks) made on first
// use and handed to the pool registry, which frees it at clean-up. Main thread
// only.
#pragma once

#include <cstddef>

#include "Runtime/Core/Memory/MemoryMacros.h"

/// One node from the pool, which is made on first use with the block size of
/// that request; a request of another size is served by the pool label's
/// allocator.
void* AllocateDelayedCallNode(size_t size);
/// Returns a block from AllocateDelayedCallNode of the same size.
void FreeDelayedCallNode(void* block, size_t size);

template <class T>
class DelayedCallPoolAllocator {
public:
    typedef T value_type;

    template <class U>
    struct rebind {
        typedef DelayedCallPoolAllocator<U> other;
    };

    DelayedCallPoolAllocator() = default;
    template <class U>
    DelayedCallPoolAllocator(const DelayedCallPoolAllocator<U>&)
    {
    }

    T* allocate(size_t count)
    {
        if (count == 1)
            return static_cast<T*>(AllocateDelayedCallNode(sizeof(T)));
        return static_cast<T*>(ORVEL_MALLOC_ALIGNED(kMemPoolAlloc, count * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, size_t count)
    {
        if (count == 1)
            FreeDelayedCallNode(block, sizeof(T));
        else
            ORVEL_FREE(kMemPoolAlloc, block);
    }

    bool operator==(const DelayedCallPoolAllocator&) const { return true; }
    bool operator!=(const DelayedCallPoolAllocator&) const { return false; }
};

// Heap of large pools carved by the TLSF allocator, with big requests served as separate
// system regions. Requests are rounded to 32 size steps per power of two to limit
// fragmentation; a pool whose last block is freed goes back to the system. A freed small block
// waits in its pool's list for its block size and serves the next request of that size without
// a search or a merge; the lists go back to the TLSF allocator when it runs short, before the
// heap is checked or its blocks are counted, and with the pool. A thread-safe instance holds its
// lock for each whole operation; no operation takes it twice.
#pragma once

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/TLSFAllocator.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/SpinLock.h"

template <class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator {
public:
    /// Requests whose rounded size is below splitSize use the first pool list, the others the
    /// second; with 0 only the second list is used.
    DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool threadSafe, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    bool VerifyHeap() override;
    void CountFreeBlocksBySize(int* counts, int bucketCount) override { CountBlocks(counts, bucketCount, false); }
    void CountUsedBlocksBySize(int* counts, int bucketCount) override { CountBlocks(counts, bucketCount, true); }
    size_t GetBlockSize(const void* pointer) const override { return AllocationHeader::GetSize(pointer); }
    void* GetTrackedBlock(void* pointer) override { return pointer; }

    int GetPoolCount() const;
    int GetLargeAllocationCount() const { return m_RegionCount - GetPoolCount(); }

private:
    enum { kQuickBlockStep = TLSF::kAlignment, kLargestQuickBlock = 512, kQuickListCount = kLargestQuickBlock / kQuickBlockStep + 1 };
    struct Pool {
        Pool* prev;
        Pool* next;
        TLSFHandle tlsf;
        char* memory;
        size_t size;
        size_t liveBlocks;
        size_t liveBytes;
        int list;
        // Freed blocks by block size, linked through their first word; counted as used by TLSF.
        void* quick[kQuickListCount];
        size_t quickCount;
    };
    // One system region of the heap, a pool or a large allocation, kept sorted by address so
    // that ownership is a binary search.
    struct Region {
        char* start;
        size_t size;
        Pool* pool;    // null for a large allocation
        void* user;    // user pointer of a large allocation
    };

    void Lock() { if (m_ThreadSafe) m_Lock.Lock(); }
    void Unlock() { if (m_ThreadSafe) m_Lock.Unlock(); }

    static size_t RoundRequest(size_t n);
    Pool* CreatePool(int list, size_t size);
    void DestroyPool(Pool* pool);
    void MoveToFront(Pool* pool);
    Region* FindRegion(const void* pointer) const;
    bool InsertRegion(const Region& region);
    void RemoveRegion(Region* region);
    void CountBlocks(int* counts, int bucketCount, bool used);
    /// Gives the pool's waiting blocks back to its TLSF allocator.
    static void FlushQuickLists(Pool* pool);
    void FlushAllQuickLists();
    /// A raw region of at least n bytes from the pool, its waiting blocks given back first when
    /// TLSF cannot serve it otherwise.
    static void* AllocateInPool(Pool* pool, size_t n);

    size_t m_SplitSize;
    Pool* m_PoolLists[2];
    SpinLock m_Lock;
    bool m_ThreadSafe;
    size_t m_PoolSize;
    Region* m_Regions;
    int m_RegionCount;
    int m_RegionCapacity;
};

#define ORVEL_DYNAMIC_HEAP_ALLOCATOR_INL
#include "Runtime/Core/Memory/DynamicHeapAllocatorImpl.h"
#undef ORVEL_DYNAMIC_HEAP_ALLOCATOR_INL

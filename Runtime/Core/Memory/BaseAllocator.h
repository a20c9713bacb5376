// Common interface of the allocators the memory manager routes labels to, with the counters
// each of them keeps.
#pragma once

#include <cstddef>

class BaseAllocator {
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}

    virtual void* Allocate(size_t size, int alignment) = 0;
    virtual void* Reallocate(void* pointer, size_t size, int alignment) { return nullptr; }
    virtual void Deallocate(void* pointer) = 0;
    /// Whether the pointer is a block of this allocator (the exact precision is per class).
    virtual bool Contains(const void* pointer) = 0;
    /// Frees the block when it is one of this allocator's (Contains); false, changing nothing,
    /// otherwise. Allocators that can answer both with one lookup override it.
    virtual bool TryDeallocate(void* pointer)
    {
        if (!Contains(pointer))
            return false;
        Deallocate(pointer);
        return true;
    }
    virtual bool IsActiveOnThisThread() const { return true; }
    virtual bool VerifyHeap() { return true; }
    virtual bool IsValidBlock(void* pointer) { return true; }

    virtual size_t GetUsedBytes() const { return m_UsedBytes; }
    virtual size_t GetUsedBytesWithOverhead() const { return m_UsedBytes + m_BookKeepingBytes; }
    virtual size_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual size_t GetPeakUsedBytes() const { return m_PeakUsedBytes; }
    /// Adds 1 to counts[min(floor(log2 size), bucketCount - 1)] for each free block.
    virtual void CountFreeBlocksBySize(int* counts, int bucketCount) {}
    virtual void CountUsedBlocksBySize(int* counts, int bucketCount) {}

    /// The size the block was requested with.
    virtual size_t GetBlockSize(const void* pointer) const { return 0; }
    /// The pointer itself for allocators that keep a size header ahead of each block, else null.
    virtual void* GetTrackedBlock(void* pointer) { return nullptr; }
    virtual const char* GetName() const { return m_Name; }

    virtual void AttachThread(BaseAllocator* threadAllocator) {}
    virtual void DetachThread() {}
    virtual void EndFrame(bool shuttingDown) {}

    int GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }
    size_t GetBookKeepingBytes() const { return m_BookKeepingBytes; }
    size_t GetNumberOfAllocations() const { return m_NumAllocations; }

protected:
    /// Counts one new live block of `size` requested bytes. Inline: the heaps call these on
    /// every block.
    void RegisterAllocationData(size_t size, size_t overhead)
    {
        m_UsedBytes += size;
        m_BookKeepingBytes += overhead;
        if (m_UsedBytes > m_PeakUsedBytes)
            m_PeakUsedBytes = m_UsedBytes;
        ++m_NumAllocations;
    }
    void RegisterDeallocationData(size_t size, size_t overhead)
    {
        m_UsedBytes -= size;
        m_BookKeepingBytes -= overhead;
        --m_NumAllocations;
    }

    const char* m_Name;
    int m_AllocatorIdentifier;
    size_t m_UsedBytes;
    size_t m_ReservedBytes;
    size_t m_BookKeepingBytes;
    size_t m_PeakUsedBytes;
    size_t m_NumAllocations;
};

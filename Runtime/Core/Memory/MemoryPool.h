// Pool of equal-sized small blocks served from large chunks (bubbles) taken from the memory
// manager, with a free list threaded through the free blocks: allocating and freeing are a few
// pointer moves. A pool takes no lock; one thread at a time uses it. Pools that live for the
// whole process may be handed to the registry, which the runtime clean-up destroys.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabel.h"

class MemoryPool {
public:
    /// A block is at least one pointer wide (room for the free-list link). The thread-check flag
    /// and the name are not kept.
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemoryLabel label);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    /// Null (with an error) for a size above the block size, or when no bubble can be had.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate(size_t(m_BlockSize)); }
    /// Null is ignored. The last freed block is the next one handed out.
    void Deallocate(void* block);
    /// Frees every bubble; every block handed out becomes invalid.
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }
    /// Whether new bubbles may be taken (true unless turned off).
    void SetAllowGrowth(bool allow) { m_AllowGrowth = allow; }

private:
    void AllocateBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_HeadOfFreeList;
    bool m_AllowGrowth;
    MemoryLabel m_Label;
};

/// Hands a pool to the process-wide registry, which owns it from then on; it must have been
/// made with ORVEL_NEW under kMemPoolAlloc.
void RegisterMemoryPool(MemoryPool* pool);
/// Start-up and clean-up callbacks of the registry (registered with order 0).
void CreateMemoryPoolRegistry();
void DestroyMemoryPoolRegistry();
/// Number of registered pools (0 when the registry does not exist).
size_t GetRegisteredMemoryPoolCount();

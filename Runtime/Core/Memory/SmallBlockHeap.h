// Small blocks of the default allocator carved from chunks: one chunk serves one size class (16-byte
// steps), is aligned to its size so a block finds its chunk from its address, and is entered in a
// page table once, when it is made. Each chunk keeps a bit per 16-byte granule for the exact user
// pointers of its live blocks. Blocks carry the usual size header. One empty chunk per class is
// kept for the next request; further emptied chunks go back to the system. Not thread-safe: the
// owning allocator locks around it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/AllocationPageTable.h"

class SmallBlockHeap {
public:
    typedef void* (*ChunkAllocate)(size_t size, size_t alignment);
    typedef void (*ChunkFree)(void* chunk);

    enum {
        kChunkSize = 16 * 1024,
        kSlotStep = 16,
        /// The largest slot; requests that need more go to the allocator's own regions.
        kLargestSlot = 512,
        kClassCount = kLargestSlot / kSlotStep,
        /// The alignment small blocks are served at (the manager's).
        kAlignment = 16,
    };

    SmallBlockHeap(ChunkAllocate allocate, ChunkFree release);
    /// Returns every chunk to the system.
    ~SmallBlockHeap();
    SmallBlockHeap(const SmallBlockHeap&) = delete;
    SmallBlockHeap& operator=(const SmallBlockHeap&) = delete;

    /// Whether a request is served here.
    static bool Serves(size_t size, int alignment)
    {
        return alignment == kAlignment && size <= kLargestSlot - kSlotStep;
    }
    /// The user pointer of a new block with its header written, or null when no chunk could be had.
    void* Allocate(size_t size);
    /// Frees a block that lies in a chunk (IsInChunk).
    void Deallocate(void* user);
    /// Whether the pointer is the exact user pointer of a live block of this heap.
    bool Owns(const void* pointer) const;
    /// Whether the pointer lies in one of the chunks: a live block given to Deallocate or
    /// Reallocate is one of this heap's exactly then. Inline for the recently seen chunks, as
    /// every free asks.
    bool IsInChunk(const void* pointer) const
    {
        Chunk* chunk = ChunkOf(pointer);
        return RecentChunk(chunk) == chunk || IsInChunkTable(chunk);
    }
    /// Bytes taken by the chunk table.
    size_t GetBookKeepingBytes() const { return m_ChunkTable.GetBookKeepingBytes(); }

private:
    struct Chunk;

    Chunk* MakeChunk(int classIndex);
    void ReleaseChunk(Chunk* chunk);
    /// Whether the chunk is in the table; a hit is remembered among the recent chunks.
    bool IsInChunkTable(Chunk* chunk) const;
    static inline void Unlink(Chunk*& head, Chunk* chunk);
    static Chunk* ChunkOf(const void* pointer)
    {
        return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(pointer) & ~uintptr_t(kChunkSize - 1));
    }
    Chunk*& RecentChunk(const Chunk* chunk) const
    {
        return m_RecentChunks[(reinterpret_cast<uintptr_t>(chunk) / kChunkSize) % kRecentChunkCount];
    }

    ChunkAllocate m_AllocateChunk;
    ChunkFree m_FreeChunk;
    AllocationPageTable m_ChunkTable;
    // The chunks by address bits above the chunk size, direct-mapped: a hit answers membership
    // without the walk through the chunk table. Holds only live chunks.
    enum { kRecentChunkCount = 256 };
    mutable Chunk* m_RecentChunks[kRecentChunkCount];
    // Per class: chunks with a free slot, chunks without one, and whether an empty chunk is kept.
    Chunk* m_Available[kClassCount];
    Chunk* m_Full[kClassCount];
    bool m_HasEmptyChunk[kClassCount];
};

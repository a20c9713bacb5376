// Per-thread bump stack for temporary memory (label TempAlloc). Blocks may be freed in any
// order; space is reclaimed once everything above a block is freed. A request that does not
// fit overflows to the memory manager under TempOverflow. Used only by its own thread: no locks.
#pragma once

#include <cstdint>

#include "Runtime/Core/Memory/BaseAllocator.h"

class StackAllocator : public BaseAllocator {
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;

    size_t GetUsedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override { return m_BlockSize; }
    size_t GetBlockSize(const void* pointer) const override { return GetSize(pointer); }

    /// Header bytes kept per block (the three header words).
    enum { kHeaderWords = 3, kHeaderBytes = kHeaderWords * sizeof(void*) };

    /// The most recent live block, or null when the stack is empty.
    void* GetTopBlock() const { return m_TopBlock; }
    bool IsInBlockArea(const void* pointer) const;

private:
    // Header words just before each user pointer, from the lowest: (size << 1) | freed,
    // the previous top block, the start of the region holding the block.
    static size_t GetSize(const void* user) { return Word(user, 3) >> 1; }
    static bool IsFreed(const void* user) { return Word(user, 3) & 1; }
    static void* GetPrevious(const void* user) { return reinterpret_cast<void*>(Word(user, 2)); }
    static void* GetRegion(const void* user) { return reinterpret_cast<void*>(Word(user, 1)); }
    static uintptr_t& Word(const void* user, int wordsBefore)
    {
        return reinterpret_cast<uintptr_t*>(const_cast<void*>(user))[-wordsBefore];
    }
    static size_t HeaderSize(int alignment);
    void PopTop();

    char* m_Block;
    size_t m_BlockSize;
    void* m_TopBlock;
};

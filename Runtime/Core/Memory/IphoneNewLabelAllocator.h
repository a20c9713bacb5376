// Thin wrapper of the system heap for the global allocation operators (label NewDelete). The
// system heap's 16-byte alignment serves the manager's alignment. This heap offers no safe
// ownership query for foreign pointers, so live blocks are marked in a page table.
#pragma once

#include "Runtime/Core/Memory/AllocationPageTable.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

class IphoneNewLabelAllocator : public BaseAllocator {
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    /// malloc for the manager's alignment of 16; larger alignments use aligned_alloc.
    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    /// Contains and Deallocate under one lock and one walk of the live-block table.
    bool TryDeallocate(void* pointer) override;
    size_t GetBlockSize(const void* pointer) const override { return GetSystemBlockSize(pointer); }
    /// The system heap's usable size of a block of this allocator.
    static size_t GetSystemBlockSize(const void* pointer);

private:
    AllocationPageTable m_LiveBlocks;
    Mutex m_Mutex;
};

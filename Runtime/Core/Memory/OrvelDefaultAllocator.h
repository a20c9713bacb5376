// General heap: every block carries a size header. Small blocks at the manager's alignment come
// from size-class chunks, each entered once in a page table of chunks; every other block is a
// system region of its own, entered in a page table of live user pointers. Ownership is four
// lookups either way. The chunks are there because a system region per block made every small
// allocation a system heap call and a page-table update under the lock; the counters still charge
// each block its size and header as a region of its own would. Thread-safe: the counters, the
// tables and the chunks are guarded by the allocator's lock; the system heap is called outside
// it, except to make or return a chunk.
#pragma once

#include <cstring>

#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/AllocationPageTable.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/SmallBlockHeap.h"
#include "Runtime/Core/Threads/SpinLock.h"

template <class LLAlloc>
class OrvelDefaultAllocator : public BaseAllocator {
public:
    explicit OrvelDefaultAllocator(const char* name)
        : BaseAllocator(name)
        , m_SmallBlocks(LLAlloc::AlignedMalloc, LLAlloc::AlignedFree)
    {
    }

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    /// Contains and Deallocate under one lock; a small block's chunk is looked up once.
    bool TryDeallocate(void* pointer) override;
    size_t GetBlockSize(const void* pointer) const override { return AllocationHeader::GetSize(pointer); }
    void* GetTrackedBlock(void* pointer) override { return pointer; }

private:
    // Both expect the lock held; Register fails only when the page table cannot take the pointer.
    bool RegisterBlock(void* user, size_t size);
    void UnregisterBlock(void* user, size_t size);
    // Small blocks: the counters as for any block, and the chunk table's bookkeeping change.
    void* AllocateSmall(size_t size);
    void DeallocateSmall(void* user);

    AllocationPageTable m_PageTable;
    SmallBlockHeap m_SmallBlocks;
    SpinLock m_Lock;
};

template <class LLAlloc>
bool OrvelDefaultAllocator<LLAlloc>::RegisterBlock(void* user, size_t size)
{
    size_t nodeBytes = m_PageTable.GetBookKeepingBytes();
    if (!m_PageTable.Insert(user)) {
        m_BookKeepingBytes += m_PageTable.GetBookKeepingBytes() - nodeBytes;
        return false;
    }
    m_BookKeepingBytes += m_PageTable.GetBookKeepingBytes() - nodeBytes;
    RegisterAllocationData(size, AllocationHeader::kBookKeepingBytes);
    m_ReservedBytes += size + AllocationHeader::kBookKeepingBytes;
    return true;
}

template <class LLAlloc>
void OrvelDefaultAllocator<LLAlloc>::UnregisterBlock(void* user, size_t size)
{
    size_t nodeBytes = m_PageTable.GetBookKeepingBytes();
    m_PageTable.Erase(user);
    m_BookKeepingBytes -= nodeBytes - m_PageTable.GetBookKeepingBytes();
    RegisterDeallocationData(size, AllocationHeader::kBookKeepingBytes);
    m_ReservedBytes -= size + AllocationHeader::kBookKeepingBytes;
}

template <class LLAlloc>
void* OrvelDefaultAllocator<LLAlloc>::AllocateSmall(size_t size)
{
    size_t tableBytes = m_SmallBlocks.GetBookKeepingBytes();
    void* user = m_SmallBlocks.Allocate(size);
    m_BookKeepingBytes += m_SmallBlocks.GetBookKeepingBytes() - tableBytes;
    if (user == nullptr)
        return nullptr;
    RegisterAllocationData(size, AllocationHeader::kBookKeepingBytes);
    m_ReservedBytes += size + AllocationHeader::kBookKeepingBytes;
    return user;
}

template <class LLAlloc>
void OrvelDefaultAllocator<LLAlloc>::DeallocateSmall(void* user)
{
    size_t size = AllocationHeader::GetSize(user);
    size_t tableBytes = m_SmallBlocks.GetBookKeepingBytes();
    m_SmallBlocks.Deallocate(user);
    m_BookKeepingBytes -= tableBytes - m_SmallBlocks.GetBookKeepingBytes();
    RegisterDeallocationData(size, AllocationHeader::kBookKeepingBytes);
    m_ReservedBytes -= size + AllocationHeader::kBookKeepingBytes;
}

template <class LLAlloc>
void* OrvelDefaultAllocator<LLAlloc>::Allocate(size_t size, int alignment)
{
    if (SmallBlockHeap::Serves(size, alignment)) {
        SpinLockScope lock(m_Lock);
        return AllocateSmall(size);
    }
    size_t regionSize = AllocationHeader::GetRequiredRegionSize(size, alignment);
    if (regionSize == 0)
        return nullptr;
    void* raw = LLAlloc::Malloc(regionSize);
    if (raw == nullptr)
        return nullptr;
    void* user = AllocationHeader::Write(raw, size, alignment);
    bool registered;
    {
        SpinLockScope lock(m_Lock);
        registered = RegisterBlock(user, size);
    }
    if (!registered) {
        LLAlloc::Free(raw);
        return nullptr;
    }
    return user;
}

template <class LLAlloc>
void OrvelDefaultAllocator<LLAlloc>::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    {
        SpinLockScope lock(m_Lock);
        if (m_SmallBlocks.IsInChunk(pointer)) {
            DeallocateSmall(pointer);
            return;
        }
        UnregisterBlock(pointer, AllocationHeader::GetSize(pointer));
    }
    LLAlloc::Free(AllocationHeader::GetRawRegion(pointer));
}

// The old block leaves the page table before the system call: once the system has resized the
// region, another thread may be given the old address, and its bit must not be cleared later.
template <class LLAlloc>
void* OrvelDefaultAllocator<LLAlloc>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    size_t regionSize = AllocationHeader::GetRequiredRegionSize(size, alignment);
    if (regionSize == 0)
        return nullptr;
    size_t oldSize = AllocationHeader::GetSize(pointer);
    bool small;
    {
        SpinLockScope lock(m_Lock);
        small = m_SmallBlocks.IsInChunk(pointer);
    }
    if (small) {
        // A chunk slot does not grow: the bytes move to a new block.
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        memcpy(moved, pointer, oldSize < size ? oldSize : size);
        Deallocate(pointer);
        return moved;
    }
    size_t oldPad = AllocationHeader::GetPadding(pointer);
    // The bytes kept must still fit at their old offset while the region is resized (a smaller
    // alignment can shrink the region below the old pad).
    size_t kept = oldSize < size ? oldSize : size;
    if (regionSize < oldPad + AllocationHeader::kHeaderSize + kept)
        regionSize = oldPad + AllocationHeader::kHeaderSize + kept;
    {
        SpinLockScope lock(m_Lock);
        UnregisterBlock(pointer, oldSize);
    }
    void* raw = LLAlloc::Realloc(AllocationHeader::GetRawRegion(pointer), regionSize);
    if (raw == nullptr) {
        SpinLockScope lock(m_Lock);
        RegisterBlock(pointer, oldSize);  // the bit was set before, its nodes still exist
        return nullptr;
    }
    size_t newPad = AllocationHeader::GetPadding(raw, alignment);
    if (newPad != oldPad) {
        char* region = static_cast<char*>(raw);
        memmove(region + newPad + AllocationHeader::kHeaderSize, region + oldPad + AllocationHeader::kHeaderSize,
                kept);
    }
    void* user = AllocationHeader::Write(raw, size, alignment);
    bool registered;
    {
        SpinLockScope lock(m_Lock);
        registered = RegisterBlock(user, size);
    }
    if (!registered) {
        LLAlloc::Free(raw);
        return nullptr;
    }
    return user;
}

template <class LLAlloc>
bool OrvelDefaultAllocator<LLAlloc>::Contains(const void* pointer)
{
    SpinLockScope lock(m_Lock);
    return m_PageTable.Contains(pointer) || m_SmallBlocks.Owns(pointer);
}

template <class LLAlloc>
bool OrvelDefaultAllocator<LLAlloc>::TryDeallocate(void* pointer)
{
    {
        SpinLockScope lock(m_Lock);
        // An owned small block lies in a chunk, where Deallocate would take it.
        if (m_SmallBlocks.Owns(pointer)) {
            DeallocateSmall(pointer);
            return true;
        }
        if (!m_PageTable.Contains(pointer))
            return false;
        UnregisterBlock(pointer, AllocationHeader::GetSize(pointer));
    }
    LLAlloc::Free(AllocationHeader::GetRawRegion(pointer));
    return true;
}

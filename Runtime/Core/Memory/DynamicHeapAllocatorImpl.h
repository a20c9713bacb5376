// Template definitions of DynamicHeapAllocator; include DynamicHeapAllocator.h instead.
#pragma once

#ifndef ORVEL_DYNAMIC_HEAP_ALLOCATOR_INL
#error "Include Runtime/Core/Memory/DynamicHeapAllocator.h"
#endif

// Serves each request from a pool in one of two lists or, failing that, from a system region of
// its own, and records both kinds in one array sorted by address. Allocate tries the front pool
// first; Deallocate and Reallocate look the pointer up in the array before they read the header
// ahead of it. A pool's liveBlocks decides when it is destroyed, and leaves out the blocks waiting
// in its quick lists, which TLSF still takes for used. The pool, region and flush helpers take no
// lock themselves.
template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool threadSafe,
                                                    const char* name)
    : BaseAllocator(name)
    , m_SplitSize(splitSize)
    , m_PoolLists{nullptr, nullptr}
    , m_ThreadSafe(threadSafe)
    , m_PoolSize(poolSize)
    , m_Regions(nullptr)
    , m_RegionCount(0)
    , m_RegionCapacity(0)
{
}

template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator()
{
    // Large allocations are left to the system: their users may still hold them.
    for (int list = 0; list < 2; ++list) {
        // DestroyPool advances the list head, which ends the loop. It also searches m_Regions, so
        // the array can be freed only after the last pool.
        while (m_PoolLists[list])
            DestroyPool(m_PoolLists[list]);
    }
    LLAlloc::Free(m_Regions);
}

// Keeps the leading bit and the five below it, rounding up: for 1000 the step is 16 and the result
// 1008. Below 32 the shift would be negative, hence the early return.
template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::RoundRequest(size_t n)
{
    if (n <= 32)
        return n;
    size_t step = size_t(1) << (63 - __builtin_clzll(n) - 5);
    return (n + step - 1) & ~(step - 1);
}

template <class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetPoolCount() const
{
    int count = 0;
    for (int i = 0; i < m_RegionCount; ++i)
        count += m_Regions[i].pool != nullptr;
    return count;
}

// The search ends just past the last region starting at or before the address, so only that one
// can hold it. An address inside a region matches too, which is why callers compare `user` for
// large allocations. The result points into the array and holds only until a region is inserted or
// removed.
template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::Region* DynamicHeapAllocator<LLAlloc>::FindRegion(const void* pointer) const
{
    const char* address = static_cast<const char*>(pointer);
    int low = 0, high = m_RegionCount;  // first region starting after the address
    while (low < high) {
        int middle = (low + high) / 2;
        if (m_Regions[middle].start <= address)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0)
        return nullptr;
    Region* region = &m_Regions[low - 1];
    return address < region->start + region->size ? region : nullptr;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::InsertRegion(const Region& region)
{
    // Growing is the only step that can fail, and the fields change only after it succeeded. The
    // array may move here, so Region pointers taken earlier are void.
    if (m_RegionCount == m_RegionCapacity) {
        int capacity = m_RegionCapacity == 0 ? 16 : m_RegionCapacity * 2;
        void* grown = LLAlloc::Realloc(m_Regions, sizeof(Region) * size_t(capacity));
        if (grown == nullptr)
            return false;
        m_BookKeepingBytes += sizeof(Region) * size_t(capacity - m_RegionCapacity);
        m_Regions = static_cast<Region*>(grown);
        m_RegionCapacity = capacity;
    }
    // Shifts the regions with higher addresses up by one, which keeps the order FindRegion's
    // binary search depends on.
    int index = m_RegionCount;
    while (index > 0 && m_Regions[index - 1].start > region.start) {
        m_Regions[index] = m_Regions[index - 1];
        --index;
    }
    m_Regions[index] = region;
    ++m_RegionCount;
    return true;
}

// Afterwards `region` names the following entry, or the end, so callers must have read what they
// need from it.
template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::RemoveRegion(Region* region)
{
    int index = int(region - m_Regions);
    memmove(region, region + 1, sizeof(Region) * size_t(m_RegionCount - index - 1));
    --m_RegionCount;
}

// Allocate starts with the front pool, so a pool that has just served a request is tried first by
// the next one. The early return also keeps the first pool from being linked to itself.
template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::MoveToFront(Pool* pool)
{
    Pool*& first = m_PoolLists[pool->list];
    if (first == pool)
        return;
    if (pool->prev)
        pool->prev->next = pool->next;
    if (pool->next)
        pool->next->prev = pool->prev;
    pool->prev = nullptr;
    pool->next = first;
    if (first)
        first->prev = pool;
    first = pool;
}

// Starts at the pool size and halves after each refusal while the amount stays above twice
// the request.
template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::Pool* DynamicHeapAllocator<LLAlloc>::CreatePool(int list, size_t size)
{
    size_t amount = m_PoolSize;
    char* memory = nullptr;
    for (;;) {
        memory = static_cast<char*>(LLAlloc::Malloc(amount));
        if (memory)
            break;
        // With a pool size of 1024 KB and a request of 100 KB, 1024, 512 and 256 KB are tried; 128
        // KB is not above 200 KB and ends the search.
        amount /= 2;
        if (amount <= 2 * size)
            return nullptr;
    }
    Pool* pool = static_cast<Pool*>(LLAlloc::Malloc(sizeof(Pool)));
    TLSFHandle tlsf = pool ? TLSF::Create(memory, amount) : nullptr;
    // Inserting the region comes last among the steps that can fail, so the failure path has only
    // the two memory blocks to give back and no list or counter to restore.
    if (tlsf == nullptr || !InsertRegion(Region{memory, amount, pool, nullptr})) {
        LLAlloc::Free(pool);
        LLAlloc::Free(memory);
        return nullptr;
    }
    *pool = Pool{nullptr, nullptr, tlsf, memory, amount, 0, 0, list, {}, 0};
    m_ReservedBytes += amount;
    m_BookKeepingBytes += sizeof(Pool);
    pool->next = m_PoolLists[list];
    if (pool->next)
        pool->next->prev = pool;
    m_PoolLists[list] = pool;
    return pool;
}

// Waiting quick blocks need no flush, since they lie inside the pool's memory and go back with it.
// The region must leave the array too, or FindRegion would go on matching addresses in the
// released memory.
template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DestroyPool(Pool* pool)
{
    if (pool->prev)
        pool->prev->next = pool->next;
    else
        m_PoolLists[pool->list] = pool->next;
    if (pool->next)
        pool->next->prev = pool->prev;
    RemoveRegion(FindRegion(pool->memory));
    TLSF::Destroy(pool->tlsf);
    LLAlloc::Free(pool->memory);
    m_ReservedBytes -= pool->size;
    m_BookKeepingBytes -= sizeof(Pool);
    LLAlloc::Free(pool);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::FlushQuickLists(Pool* pool)
{
    if (pool->quickCount == 0)
        return;
    for (void*& head : pool->quick) {
        while (head != nullptr) {
            void* block = head;
            // The link is read before the block is freed, because from then on its bytes belong to
            // TLSF.
            memcpy(&head, block, sizeof(void*));
            TLSF::Free(pool->tlsf, block);
        }
    }
    pool->quickCount = 0;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::FlushAllQuickLists()
{
    for (int list = 0; list < 2; ++list) {
        for (Pool* pool = m_PoolLists[list]; pool; pool = pool->next)
            FlushQuickLists(pool);
    }
}

// Looks in the quick list for the block size TLSF would use for n, the same measure by which
// Deallocate files blocks, so a waiting block fits without being split. The live counters are left
// to the caller.
template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateInPool(Pool* pool, size_t n)
{
    const size_t blockSize = TLSF::GetRequestBlockSize(n);
    if (blockSize <= kLargestQuickBlock) {
        void*& head = pool->quick[blockSize / kQuickBlockStep];
        if (head != nullptr) {
            void* block = head;
            memcpy(&head, block, sizeof(void*));
            // TLSF never saw this block as free, so handing it out again needs no call to it.
            --pool->quickCount;
            return block;
        }
    }
    void* raw = TLSF::Allocate(pool->tlsf, n);
    if (raw == nullptr && pool->quickCount != 0) {
        // Waiting blocks may merge into the room the request needs.
        FlushQuickLists(pool);
        raw = TLSF::Allocate(pool->tlsf, n);
    }
    return raw;
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, int alignment)
{
    // Zero here means that the size overflowed. A request of 0 bytes is still served, with a
    // region of 23 bytes at alignment 16.
    size_t regionSize = AllocationHeader::GetRequiredRegionSize(size, alignment);
    if (regionSize == 0)
        return nullptr;
    size_t n = RoundRequest(regionSize);
    Lock();
    int list = n < m_SplitSize ? 0 : 1;
    Pool* pool = m_PoolLists[list];
    void* raw = pool ? AllocateInPool(pool, n) : nullptr;
    // Requests of a quarter of the pool size or more get one try in the front pool and then a
    // region of their own. Smaller ones go through the remaining pools and may create a new one,
    // also when the list is empty.
    if (raw == nullptr && size < m_PoolSize / 4) {
        for (pool = pool ? pool->next : nullptr; pool; pool = pool->next) {
            raw = AllocateInPool(pool, n);
            if (raw) {
                // The loop is left with `pool` naming the pool that served the request, whose live
                // counters are raised below.
                MoveToFront(pool);
                break;
            }
        }
        if (raw == nullptr) {
            pool = CreatePool(list, size);
            raw = pool ? TLSF::Allocate(pool->tlsf, n) : nullptr;
            if (pool && raw == nullptr)
                DestroyPool(pool);  // too small for the request once the TLSF overhead is taken
        }
    }
    Region* large = nullptr;
    if (raw) {
        pool->liveBlocks += 1;
        pool->liveBytes += size;
    } else {
        raw = LLAlloc::Malloc(n);
        if (raw == nullptr || !InsertRegion(Region{static_cast<char*>(raw), n, nullptr, nullptr})) {
            LLAlloc::Free(raw);
            Unlock();
            PrintToConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
            return nullptr;
        }
        // Deallocate subtracts the size from the block's header, so the requested size is added
        // here and not the rounded n.
        m_ReservedBytes += size;
        // InsertRegion stored a copy at its sorted place, so the entry is looked up again to
        // receive the user pointer, known only once the header is written.
        large = FindRegion(raw);
    }
    void* user = AllocationHeader::Write(raw, size, alignment);
    RegisterAllocationData(size, AllocationHeader::kBookKeepingBytes);
    if (large)
        large->user = user;
    Unlock();
    return user;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    Lock();
    Region* region = FindRegion(pointer);
    if (region == nullptr || (region->pool == nullptr && region->user != pointer)) {
        // Not a block of this heap: nothing is read from it and no counter changes.
        Unlock();
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return;
    }
    // Size and raw start are read first, because the quick-list link written to the start of the
    // raw region can overwrite the header.
    size_t size = AllocationHeader::GetSize(pointer);
    void* raw = AllocationHeader::GetRawRegion(pointer);
    RegisterDeallocationData(size, AllocationHeader::kBookKeepingBytes);
    if (Pool* pool = region->pool) {
        pool->liveBlocks -= 1;
        pool->liveBytes -= size;
        const size_t blockSize = TLSF::GetBlockSize(raw);
        // With the last live block the whole pool goes, so the block itself needs neither a quick
        // list nor a TLSF free.
        if (pool->liveBlocks == 0) {
            DestroyPool(pool);
        } else if (blockSize <= kLargestQuickBlock) {
            void*& head = pool->quick[blockSize / kQuickBlockStep];
            memcpy(raw, &head, sizeof(void*));
            head = raw;
            ++pool->quickCount;
        } else {
            TLSF::Free(pool->tlsf, raw);
        }
    } else {
        RemoveRegion(region);
        LLAlloc::Free(raw);
        m_ReservedBytes -= size;
    }
    Unlock();
}

// Resizes a pool block within its pool when TLSF can, and otherwise allocates, copies and frees.
// Large allocations always take the second way. If no new block can be had, null is returned and
// the old block stays as it was.
template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    size_t regionSize = AllocationHeader::GetRequiredRegionSize(size, alignment);
    if (regionSize == 0)
        return nullptr;
    Lock();
    Region* region = FindRegion(pointer);
    if (region == nullptr || (region->pool == nullptr && region->user != pointer)) {
        Unlock();
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return nullptr;
    }
    size_t oldSize = AllocationHeader::GetSize(pointer);
    if (Pool* pool = region->pool) {
        size_t oldPad = AllocationHeader::GetPadding(pointer);
        // The bytes kept must still fit at their old offset while the region is resized.
        size_t kept = oldSize < size ? oldSize : size;
        size_t resized = RoundRequest(regionSize);
        // Matters when shrinking with a smaller alignment: with an old pad of 56 and a new size of
        // 100 at alignment 16, the rounded request is 124 bytes, but the kept bytes end at 56 + 8
        // + 100 = 164.
        if (resized < oldPad + AllocationHeader::kHeaderSize + kept)
            resized = oldPad + AllocationHeader::kHeaderSize + kept;
        char* raw = static_cast<char*>(TLSF::Resize(pool->tlsf, AllocationHeader::GetRawRegion(pointer), resized));
        if (raw) {
            size_t newPad = AllocationHeader::GetPadding(raw, alignment);
            // The pad depends on the raw address and the alignment, so the data may have to shift.
            // That happens before Write, whose header could otherwise land on bytes still to be
            // moved; old and new place may overlap, hence memmove.
            if (newPad != oldPad)
                memmove(raw + newPad + AllocationHeader::kHeaderSize, raw + oldPad + AllocationHeader::kHeaderSize,
                        kept);
            void* user = AllocationHeader::Write(raw, size, alignment);
            // When shrinking, the unsigned difference wraps round and the sum still comes out
            // right: 100 live bytes with a block going from 60 to 40 give 80.
            pool->liveBytes += size - oldSize;
            // Taking the old size off first keeps the peak from counting both sizes of one block.
            RegisterDeallocationData(oldSize, AllocationHeader::kBookKeepingBytes);
            RegisterAllocationData(size, AllocationHeader::kBookKeepingBytes);
            Unlock();
            return user;
        }
    }
    // Allocate and Deallocate take the lock themselves, so it must be released before they are
    // called.
    Unlock();
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::Contains(const void* pointer)
{
    bool lock = m_ThreadSafe || !CurrentThread::IsMainThread();
    if (lock)
        m_Lock.Lock();
    Region* region = FindRegion(pointer);
    // Any address inside a pool counts as owned, but of a large allocation only its exact user
    // pointer.
    bool owned = region && (region->pool != nullptr || region->user == pointer);
    if (lock)
        m_Lock.Unlock();
    return owned;
}

// Answers the pools' consistency checks rather than true: a damaged pool reported as sound
// would hide the fault the check is run to find.
template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::VerifyHeap()
{
    SpinLockScope lock(m_Lock);
    FlushAllQuickLists();
    bool sound = true;
    for (int list = 0; list < 2; ++list) {
        for (Pool* pool = m_PoolLists[list]; pool; pool = pool->next)
            sound = TLSF::Check(pool->tlsf) && sound;
    }
    return sound;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountBlocks(int* counts, int bucketCount, bool used)
{
    struct Counter {
        int* counts;
        int bucketCount;
        bool used;
        static void Visit(void* block, size_t size, bool blockUsed, void* userData)
        {
            Counter* counter = static_cast<Counter*>(userData);
            // A size of 0 has no highest bit, and __builtin_clzll is undefined for it.
            if (blockUsed != counter->used || size == 0)
                return;
            // Size 100 has its highest bit at 6 and goes to bucket 6, or to bucket 4, the last,
            // when there are only five.
            int bucket = 63 - __builtin_clzll(size);
            counter->counts[bucket < counter->bucketCount - 1 ? bucket : counter->bucketCount - 1] += 1;
        }
    };
    SpinLockScope lock(m_Lock);
    if (!used) {
        for (int i = 0; i < bucketCount; ++i)
            counts[i] = 0;
    }
    // TLSF would report waiting blocks as used, so they are given back before the walk. Only pools
    // are walked; large allocations do not appear in either count.
    FlushAllQuickLists();
    Counter counter{counts, bucketCount, used};
    for (int list = 0; list < 2; ++list) {
        for (Pool* pool = m_PoolLists[list]; pool; pool = pool->next)
            TLSF::WalkBlocks(pool->tlsf, &Counter::Visit, &counter);
    }
}

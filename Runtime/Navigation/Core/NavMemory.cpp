// The navigation core's allocation entry points over the engine's memory manager.
#include "Runtime/Navigation/Core/NavMemory.h"

#include <atomic>

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {

constexpr int kNavMemoryAlignment = 16;

/// Allocations left before the failure test hook refuses them; negative: no limit.
std::atomic<int> s_AllocationsBeforeFailure{-1};
std::atomic<unsigned long long> s_AllocationCount{0};

// Refused attempts are counted too. The exchange lets each permitted allocation be taken once even
// across threads: when another thread changes the value first, `left` is reloaded and tested
// again. A limit of 2 goes to 1, then 0, and the third call is refused.
bool takeAllocation()
{
    s_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    int left = s_AllocationsBeforeFailure.load(std::memory_order_relaxed);
    while (left >= 0) {
        if (left == 0)
            return false;
        if (s_AllocationsBeforeFailure.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return true;
    }
    return true;
}

}  // namespace

void* allocNavMemory(size_t size)
{
    if (!takeAllocation())
        return nullptr;
    return AllocateMemory(size, kNavMemoryAlignment, kMemNavigation, kAllocateOptionNone, "", 0);
}

void* reallocNavMemory(void* block, size_t size)
{
    // Refusing before the memory manager is called leaves the old block untouched, as a real
    // failure must.
    if (!takeAllocation())
        return nullptr;
    return ReallocateMemory(block, size, kNavMemoryAlignment, kMemNavigation, kAllocateOptionNone, "", 0);
}

void freeNavMemory(void* block)
{
    FreeMemory(block, kMemNavigation);
}

void setNavMemoryFailureAfter(int count)
{
    // Every negative count is stored as -1, which takeAllocation never lowers, so the limit stays
    // lifted.
    s_AllocationsBeforeFailure.store(count < 0 ? -1 : count, std::memory_order_relaxed);
}

unsigned long long navMemoryAllocationCount()
{
    return s_AllocationCount.load(std::memory_order_relaxed);
}

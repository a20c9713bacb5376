// The delayed-call schedule's node pool.
#include "Runtime/Objects/DelayedCallPoolAllocator.h"

#include "Runtime/Core/Memory/MemoryPool.h"

namespace {
// Serves schedule nodes from a single pool whose block size is fixed by the first request. Other
// sizes go to the general allocator, and freeing picks the same route by comparing sizes again.
const int kDelayedCallPoolBubbleSize = 0x8000;
MemoryPool* s_DelayedCallPool;
size_t s_NodeSize;
}  // namespace

void* AllocateDelayedCallNode(size_t size)
{
    if (s_DelayedCallPool == nullptr)
    {
        s_DelayedCallPool = ORVEL_NEW(MemoryPool, kMemPoolAlloc)(false, "mempoolalloc", int(size),
                                                                 kDelayedCallPoolBubbleSize, kMemPoolAlloc);
        RegisterMemoryPool(s_DelayedCallPool);
        // This is the size of the container's tree node, links included, not of a bare
        // DelayedCall.
        s_NodeSize = size;
    }
    if (size != s_NodeSize)
        return ORVEL_MALLOC_ALIGNED(kMemPoolAlloc, size, alignof(std::max_align_t));
    return s_DelayedCallPool->Allocate();
}

void FreeDelayedCallNode(void* block, size_t size)
{
    // A size different from the one allocated with would hand the block to the wrong allocator.
    if (s_DelayedCallPool != nullptr && size == s_NodeSize)
        s_DelayedCallPool->Deallocate(block);
    else
        ORVEL_FREE(kMemPoolAlloc, block);
}

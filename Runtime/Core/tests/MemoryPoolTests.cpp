// Memory pool: block sizes, bubble growth, last-freed-first reuse, oversize requests and the
// registry of process-lifetime pools.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

// Asking for 2-byte blocks yields pointer-sized ones: with 8-byte pointers the block size reads 8,
// and the second block starts 8 bytes after the first, with no header between them.
TEST(MemoryPool, TinyBlocksAreRaisedToTheFreeListLink)
{
    MemoryPool pool(false, "tiny", 2, 256, kMemPoolAlloc);
    EXPECT_EQ(int(sizeof(void*)), pool.GetBlockSize());
    char* first = static_cast<char*>(pool.Allocate());
    char* second = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(sizeof(void*), size_t(second - first));
    // A sized request is measured against the raised block size, not against the 2 given to the
    // constructor.
    EXPECT_NE(nullptr, pool.Allocate(sizeof(void*)));
}

TEST(MemoryPool, LastFreedIsFirstReused)
{
    MemoryPool pool(false, "order", 24, 16384, kMemPoolAlloc);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    // A null pointer must leave the free list as it was; the next two calls still return b and
    // then a.
    pool.Deallocate(nullptr);
    EXPECT_EQ(b, pool.Allocate());
    EXPECT_EQ(a, pool.Allocate());
}

TEST(MemoryPool, ABubbleServesItsBlocksBeforeTheNextIsTaken)
{
    MemoryPool pool(false, "Remapper pool", 12, 4096, kMemPoolAlloc);
    EXPECT_EQ(0u, pool.GetBubbleCount());
    // 4096 / 12 is 341 with 4 bytes left over, too few for another block.
    EXPECT_EQ(341, pool.GetBlocksPerBubble());
    std::set<char*> blocks;
    char* first = static_cast<char*>(pool.Allocate());
    blocks.insert(first);
    // Counting starts at 1 because the first block is already out; after the loop the bubble has
    // given all 341 blocks and is still the only one.
    for (int i = 1; i < 341; ++i) {
        char* block = static_cast<char*>(pool.Allocate());
        EXPECT_EQ(first + 12 * i, block);  // contiguous inside the bubble
        blocks.insert(block);
    }
    EXPECT_EQ(1u, pool.GetBubbleCount());
    char* next = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(2u, pool.GetBubbleCount());
    EXPECT_EQ(0u, blocks.count(next));
    // Offset 11 is the last byte of a 12-byte block. For the last block that is 340 * 12 + 11 =
    // 4091, still inside the 4096-byte bubble.
    for (char* block : blocks)
        block[11] = 1;  // every byte of every block is usable
}

TEST(MemoryPool, OversizeRequestsAreRefusedWithBothSizes)
{
    MemoryPool pool(false, "oversize", 12, 4096, kMemPoolAlloc);
    ConsoleCapture capture;
    EXPECT_EQ(nullptr, pool.Allocate(13));
    EXPECT_TRUE(capture.Contains("requested larger amount than block size! requested: 13, blocksize: 12"));
    // The size check comes before growth, so a refused request costs no memory. A request of
    // exactly the block size still passes.
    EXPECT_EQ(0u, pool.GetBubbleCount());
    EXPECT_NE(nullptr, pool.Allocate(12));
}

TEST(MemoryPool, DeallocateAllStartsAFreshBubble)
{
    MemoryPool pool(false, "reset", 220, 4096, kMemPoolAlloc);
    pool.Allocate();
    pool.Allocate();
    // Two blocks are still out here; the call takes them back along with their bubble, so pointers
    // to them are dead afterwards.
    pool.DeallocateAll();
    EXPECT_EQ(0u, pool.GetBubbleCount());
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_EQ(1u, pool.GetBubbleCount());
}

TEST(MemoryPool, WithoutGrowthNoBubbleIsTaken)
{
    MemoryPool pool(false, "fixed", 16, 64, kMemPoolAlloc);
    // Growth is turned off while the pool is still empty, so the very first request already fails
    // with null.
    pool.SetAllowGrowth(false);
    EXPECT_EQ(nullptr, pool.Allocate());
    EXPECT_EQ(0u, pool.GetBubbleCount());
}

TEST(MemoryPool, TheRegistryDestroysRegisteredPools)
{
    // Starts from an empty registry, so that the count of 2 below covers these two pools alone.
    DestroyMemoryPoolRegistry();
    CreateMemoryPoolRegistry();
    MemoryPool* pool = ORVEL_NEW(MemoryPool, kMemPoolAlloc)(false, "EventManager", 32, 32768, kMemPoolAlloc);
    // One pool goes down with a block and its bubble still in use, the other without ever having
    // taken a bubble.
    pool->Allocate();
    RegisterMemoryPool(pool);
    RegisterMemoryPool(ORVEL_NEW(MemoryPool, kMemPoolAlloc)(false, "mempoolalloc", 12, 4096, kMemPoolAlloc));
    EXPECT_EQ(2u, GetRegisteredMemoryPoolCount());
    DestroyMemoryPoolRegistry();  // the sanitizer build checks that nothing leaks or is freed twice
    EXPECT_EQ(0u, GetRegisteredMemoryPoolCount());
    // Leaves a registry in place for tests that run later in the same process.
    CreateMemoryPoolRegistry();
}

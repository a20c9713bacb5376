// Allocators behind the memory manager: the default heap's headers and ownership, the dynamic
// heap's pools, large blocks and refusal sequence, the per-thread stack and its TLS holder, and
// the TLSF allocator the pools are carved with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/OrvelDefaultAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/TLSFAllocator.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

// A system heap for the tests: it can refuse requests above a limit, records the sizes asked
// for, and places each region at a chosen offset from a 64-byte boundary so that moving a
// block changes its pad.
struct TestSystemHeap {
    // The largest size still granted; a larger one fails. All members are static, so one set of
    // switches serves every allocator built on this heap, and a test that changes them affects the
    // next one until Reset runs.
    static size_t refuseAbove;
    // Fails Realloc of an existing region even when the new size would be granted by refuseAbove.
    static bool refuseResize;
    // Stays in force for each later Malloc until it is changed. It has to be a multiple of 8 to
    // keep the two words stored in front of the region aligned.
    static size_t nextOffset;
    // Refused sizes are recorded too, which lets a test read the sequence of attempts.
    static std::vector<size_t> requests;
    // Reset leaves this count alone, so TearDown can still see a leaked region. A surplus free
    // would wrap it to a huge value and fail the same check.
    static size_t liveRegions;

    static void Reset()
    {
        refuseAbove = SIZE_MAX;
        refuseResize = false;
        nextOffset = 0;
        requests.clear();
    }
    static void* Malloc(size_t size)
    {
        requests.push_back(size);
        if (size > refuseAbove)
            return nullptr;
        // The 128 extra bytes cover the shift to the boundary and nextOffset. With malloc results
        // aligned to 16, the boundary lies 32 to 80 bytes past base, so offsets up to 48 fit.
        char* base = static_cast<char*>(malloc(size + 128));
        // Adding 32 before rounding up leaves room in front of the region for the two words
        // written next. A base 16 bytes past a boundary gives a region 48 bytes after base when
        // nextOffset is 0.
        char* raw = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + 32 + 63) & ~uintptr_t(63)) + nextOffset;
        // Free needs the address malloc returned and Realloc needs the old size, and neither can
        // be worked out from the shifted pointer.
        reinterpret_cast<void**>(raw)[-1] = base;
        reinterpret_cast<size_t*>(raw)[-2] = size;
        ++liveRegions;
        return raw;
    }
    static void* Realloc(void* pointer, size_t size)
    {
        if (pointer == nullptr)
            return Malloc(size);
        if (refuseResize)
            return nullptr;
        // The new region is taken while the old one is still held, so a successful resize changes
        // the address, and a refused one leaves the old region and its bytes untouched.
        void* moved = Malloc(size);
        if (moved == nullptr)
            return nullptr;
        size_t old = reinterpret_cast<size_t*>(pointer)[-2];
        memcpy(moved, pointer, old < size ? old : size);
        Free(pointer);
        return moved;
    }
    static void Free(void* pointer)
    {
        if (pointer == nullptr)
            return;
        --liveRegions;
        free(reinterpret_cast<void**>(pointer)[-1]);
    }
    static void* AlignedMalloc(size_t size, size_t alignment)
    {
        requests.push_back(size);
        void* block = nullptr;
        // These regions carry no words in front of them, so they have to go back through
        // AlignedFree; Free would read a base pointer that was not written.
        if (size > refuseAbove || posix_memalign(&block, alignment, size) != 0)
            return nullptr;
        ++liveRegions;
        return block;
    }
    static void AlignedFree(void* pointer)
    {
        --liveRegions;
        free(pointer);
    }
};
size_t TestSystemHeap::refuseAbove = SIZE_MAX;
bool TestSystemHeap::refuseResize = false;
size_t TestSystemHeap::nextOffset = 0;
std::vector<size_t> TestSystemHeap::requests;
size_t TestSystemHeap::liveRegions = 0;

const size_t KB = 1024;
const size_t MB = 1024 * 1024;

class AllocatorTest : public ::testing::Test {
protected:
    void SetUp() override { TestSystemHeap::Reset(); }
    void TearDown() override
    {
        // Runs after the test body's allocators are destroyed, so chunks they kept for reuse must
        // have been returned by then. Resetting first does not hide a leak.
        TestSystemHeap::Reset();
        EXPECT_EQ(0u, TestSystemHeap::liveRegions);
    }
};

// Byte i is seed + i * 13 modulo 256, so seed 3 gives 3, 16, 29. As 13 is odd, the pattern repeats
// only after 256 bytes, and a copy shifted by less than that is noticed.
void Fill(void* block, size_t size, unsigned seed)
{
    for (size_t i = 0; i < size; ++i)
        static_cast<unsigned char*>(block)[i] = static_cast<unsigned char>(seed + i * 13);
}

// May be asked about a shorter range than was filled, which is how the tests check the bytes kept
// by a shrink.
bool Holds(const void* block, size_t size, unsigned seed)
{
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<const unsigned char*>(block)[i] != static_cast<unsigned char>(seed + i * 13))
            return false;
    }
    return true;
}

}  // namespace

TEST_F(AllocatorTest, DefaultAllocatorAlignsAndOwnsOnlyExactUserPointers)
{
    OrvelDefaultAllocator<LowLevelAllocator> allocator("test");
    for (int alignment : {16, 32, 64, 128}) {
        SCOPED_TRACE(alignment);
        void* block = allocator.Allocate(100, alignment);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % alignment);
        EXPECT_EQ(100u, allocator.GetBlockSize(block));
        EXPECT_EQ(block, allocator.GetTrackedBlock(block));
        EXPECT_TRUE(allocator.Contains(block));
        // An address inside the block is refused, so ownership means the exact pointer that
        // Allocate returned and not a range.
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(block) + 16));
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(block) + 8));
        // Used bytes count what was asked for, without header or padding.
        EXPECT_EQ(100u, allocator.GetUsedBytes());
        EXPECT_EQ(1u, allocator.GetNumberOfAllocations());
        allocator.Deallocate(block);
        EXPECT_FALSE(allocator.Contains(block));
        EXPECT_EQ(0u, allocator.GetUsedBytes());
        EXPECT_EQ(0u, allocator.GetReservedBytes());
    }
    // The four blocks lived one after another, so the peak is 100 and not 400.
    EXPECT_EQ(100u, allocator.GetPeakUsedBytes());
    int stackValue = 0;
    EXPECT_FALSE(allocator.Contains(&stackValue));
}

TEST_F(AllocatorTest, DefaultAllocatorReallocationKeepsBytesWhenThePadChanges)
{
    OrvelDefaultAllocator<TestSystemHeap> allocator("test");
    void* block = allocator.Allocate(200, 64);
    Fill(block, 200, 3);
    struct Step {
        size_t offset;
        size_t size;
        int alignment;
    } steps[] = {{32, 300, 64}, {8, 200, 64}, {48, 250, 64}, {0, 220, 64}, {40, 200, 16}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.offset);
        size_t oldPad = AllocationHeader::GetPadding(block);
        // Set before the call, because the test heap moves the region during Reallocate and places
        // it at this offset.
        TestSystemHeap::nextOffset = step.offset;
        void* moved = allocator.Reallocate(block, step.size, step.alignment);
        ASSERT_NE(nullptr, moved);
        // Confirms that the step does test a changed pad. A raw copy of the region keeps the bytes
        // at their old distance from its start, which is the wrong place once the pad differs.
        EXPECT_NE(oldPad, AllocationHeader::GetPadding(moved));
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(moved) % step.alignment);
        EXPECT_TRUE(Holds(moved, 200, 3));
        EXPECT_TRUE(allocator.Contains(moved));
        EXPECT_EQ(step.size, allocator.GetUsedBytes());
        EXPECT_EQ(step.size, allocator.GetBlockSize(moved));
        block = moved;
    }
    allocator.Deallocate(block);
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
}

TEST_F(AllocatorTest, DefaultAllocatorRefusedReallocationKeepsTheBlock)
{
    // A block of its own whose system region cannot grow, and a chunk's block whose new region
    // is refused.
    struct Case {
        size_t size;
        bool refuseResize;
        size_t refuseAbove;
    } cases[] = {{1024, true, SIZE_MAX}, {64, false, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        OrvelDefaultAllocator<TestSystemHeap> allocator("test");
        void* block = allocator.Allocate(c.size, 16);
        Fill(block, c.size, 9);
        // The switches are set after the block exists, so they hit the reallocation and not the
        // first allocation.
        TestSystemHeap::refuseResize = c.refuseResize;
        TestSystemHeap::refuseAbove = c.refuseAbove;
        // In the second case 4096 is above the limit of 2048, so the new region is refused while
        // the old block is still held.
        EXPECT_EQ(nullptr, allocator.Reallocate(block, 4096, 16));
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_TRUE(Holds(block, c.size, 9));
        EXPECT_EQ(c.size, allocator.GetUsedBytes());
        EXPECT_EQ(1u, allocator.GetNumberOfAllocations());
        allocator.Deallocate(block);
        // Lifts the refusals before the next case allocates its block.
        TestSystemHeap::Reset();
    }
}

TEST_F(AllocatorTest, DefaultAllocatorServesSmallBlocksFromChunksItReturnsWhenEmptied)
{
    OrvelDefaultAllocator<TestSystemHeap> allocator("test");
    std::vector<void*> blocks;
    for (int i = 0; i < 2000; ++i) {
        // Cycles through seven sizes, 8, 48, 88 and so on up to 248, which are the seven size
        // classes counted at the end.
        const size_t size = 8 + size_t(i % 7) * 40;
        void* block = allocator.Allocate(size, 16);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
        EXPECT_EQ(size, allocator.GetBlockSize(block));
        Fill(block, size, unsigned(i));
        blocks.push_back(block);
    }
    // Far fewer system regions than blocks: one per chunk.
    EXPECT_LT(TestSystemHeap::liveRegions, 40u);
    // Checked after all blocks are written, so a block that overlaps its neighbour shows up as
    // damaged bytes.
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_TRUE(Holds(blocks[i], allocator.GetBlockSize(blocks[i]), unsigned(i)));
        EXPECT_TRUE(allocator.Contains(blocks[i]));
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(blocks[i]) + 16));
    }
    // Every other block freed: those are no longer owned, the rest still are.
    for (size_t i = 0; i < blocks.size(); i += 2)
        allocator.Deallocate(blocks[i]);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(i % 2 == 1, allocator.Contains(blocks[i])) << i;
    for (size_t i = 1; i < blocks.size(); i += 2)
        allocator.Deallocate(blocks[i]);
    EXPECT_EQ(0u, allocator.GetUsedBytes());
    // Zero although seven chunks are still held: reserved bytes do not include the empty chunks
    // kept for reuse.
    EXPECT_EQ(0u, allocator.GetReservedBytes());
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
    // Each of the seven size classes keeps one empty chunk for the next request.
    EXPECT_EQ(7u, TestSystemHeap::liveRegions);
}

// A free that first asks whether the block is the allocator's: its own blocks, small and large,
// go and their bytes are counted back; a pointer into a block, one of the stack and one of
// another heap change nothing.
TEST_F(AllocatorTest, TryDeallocateFreesOnlyTheAllocatorsOwnBlocks)
{
    OrvelDefaultAllocator<TestSystemHeap> defaultHeap("default");
    IphoneNewLabelAllocator newLabel("new");
    OrvelDefaultAllocator<TestSystemHeap> otherHeap("other");
    // Both are driven through the base class, so the same expectations hold for two different
    // implementations.
    for (BaseAllocator* allocator : {static_cast<BaseAllocator*>(&defaultHeap), static_cast<BaseAllocator*>(&newLabel)}) {
        SCOPED_TRACE(allocator->GetName());
        for (size_t size : {size_t(24), size_t(300), size_t(64 * KB)}) {
            SCOPED_TRACE(size);
            void* block = allocator->Allocate(size, 16);
            ASSERT_NE(nullptr, block);
            Fill(block, size, 7);
            // For defaultHeap this block comes from another allocator of the same type, so a
            // well-formed header in front of a pointer is not enough to prove ownership.
            void* foreign = otherHeap.Allocate(size, 16);
            int onTheStack = 0;
            // The refused frees come first and the block is checked after them, so a wrong free of
            // the live block would be noticed.
            EXPECT_FALSE(allocator->TryDeallocate(static_cast<char*>(block) + 16));
            EXPECT_FALSE(allocator->TryDeallocate(&onTheStack));
            EXPECT_FALSE(allocator->TryDeallocate(foreign));
            EXPECT_TRUE(otherHeap.Contains(foreign));
            EXPECT_TRUE(allocator->Contains(block));
            EXPECT_TRUE(Holds(block, size, 7));
            EXPECT_TRUE(allocator->TryDeallocate(block));
            EXPECT_FALSE(allocator->Contains(block));
            EXPECT_EQ(0u, allocator->GetNumberOfAllocations());
            otherHeap.Deallocate(foreign);
        }
    }
    EXPECT_EQ(0u, defaultHeap.GetUsedBytes());
    EXPECT_EQ(0u, otherHeap.GetUsedBytes());
}

TEST_F(AllocatorTest, DefaultAllocatorIsSafeAcrossThreads)
{
    OrvelDefaultAllocator<LowLevelAllocator> allocator("test");
    // Each thread has its own generator and its own list and frees what it allocated itself; the
    // allocator is the one object they share.
    auto work = [&allocator](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<void*> blocks;
        for (int i = 0; i < 2000; ++i) {
            // About one step in six frees and two in three allocate, so a thread ends with roughly
            // 1000 live blocks, which the loop below releases.
            if (!blocks.empty() && random() % 3 == 0) {
                size_t index = random() % blocks.size();
                if (random() % 2)
                    blocks[index] = allocator.Reallocate(blocks[index], 16 + random() % 300, 16);
                else {
                    allocator.Deallocate(blocks[index]);
                    blocks.erase(blocks.begin() + long(index));
                }
            } else {
                blocks.push_back(allocator.Allocate(16 + random() % 300, 16));
            }
        }
        for (void* block : blocks)
            allocator.Deallocate(block);
    };
    std::thread a(work, 1), b(work, 2), c(work, 3);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
    EXPECT_EQ(0u, allocator.GetUsedBytes());
}

TEST_F(AllocatorTest, DynamicHeapServesLargeRequestsAsSeparateRegions)
{
    DynamicHeapAllocator<TestSystemHeap> heap(1 * MB, 0, true, "heap");
    void* large = heap.Allocate(300 * KB, 16);
    ASSERT_NE(nullptr, large);
    // With pools of 1 MB, a request of 300 KB gets a region of its own and opens no pool.
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(1, heap.GetLargeAllocationCount());
    EXPECT_TRUE(heap.Contains(large));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(large) + 16));
    EXPECT_EQ(300 * KB, heap.GetBlockSize(large));
    // Reserved bytes equal the requested size, so the region's overhead is not counted.
    EXPECT_EQ(300 * KB, heap.GetReservedBytes());
    heap.Deallocate(large);
    EXPECT_EQ(0, heap.GetLargeAllocationCount());
    EXPECT_EQ(0u, heap.GetReservedBytes());
    EXPECT_EQ(0u, heap.GetUsedBytes());
}

TEST_F(AllocatorTest, DynamicHeapReturnsAnEmptiedPool)
{
    DynamicHeapAllocator<TestSystemHeap> heap(1 * MB, 0, false, "heap");
    void* first = heap.Allocate(100, 16);
    void* second = heap.Allocate(5000, 32);
    EXPECT_EQ(1, heap.GetPoolCount());
    // The whole pool counts as reserved, though the two blocks use 5100 bytes of it.
    EXPECT_EQ(1 * MB, heap.GetReservedBytes());
    EXPECT_TRUE(heap.Contains(first));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(second) % 32);
    heap.Deallocate(first);
    // The second block still lives in the pool, so the pool has to stay.
    EXPECT_EQ(1, heap.GetPoolCount());
    heap.Deallocate(second);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.GetReservedBytes());

    size_t poolRequests = 0;
    // Counts requests of exactly the pool size; each comparison adds 0 or 1. One more after the
    // next allocation proves that the emptied pool really went back to the system heap.
    for (size_t size : TestSystemHeap::requests)
        poolRequests += size == 1 * MB;
    void* again = heap.Allocate(100, 16);
    size_t poolRequestsAfter = 0;
    for (size_t size : TestSystemHeap::requests)
        poolRequestsAfter += size == 1 * MB;
    EXPECT_EQ(poolRequests + 1, poolRequestsAfter);
    heap.Deallocate(again);
}

TEST_F(AllocatorTest, DynamicHeapHalvesThePoolWhileAboveTwiceTheRequest)
{
    struct Case {
        size_t request;
        std::vector<size_t> poolAttempts;
    } cases[] = {
        {100 * KB, {1 * MB, 512 * KB, 256 * KB}},
        {200 * KB, {1 * MB, 512 * KB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        TestSystemHeap::Reset();
        // Refuses pools of 256 KB and more but grants the requests themselves, so the fallback to
        // a large allocation can succeed.
        TestSystemHeap::refuseAbove = 250 * KB;
        DynamicHeapAllocator<TestSystemHeap> heap(1 * MB, 0, true, "heap");
        ConsoleCapture capture;
        void* block = heap.Allocate(c.request, 16);
        std::vector<size_t> attempts;
        for (size_t size : TestSystemHeap::requests) {
            // Drops the later request for the large allocation and leaves the pool attempts. For
            // 100 KB, 256 KB is still above twice the request and is tried, while 128 KB is not;
            // for 200 KB the attempts stop after 512 KB.
            if (size >= 256 * KB)
                attempts.push_back(size);
        }
        EXPECT_EQ(c.poolAttempts, attempts);
        // No pool could be had: the request became a large allocation.
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(1, heap.GetLargeAllocationCount());
        heap.Deallocate(block);
    }
}

TEST_F(AllocatorTest, DynamicHeapReportsARefusedLargeRegion)
{
    TestSystemHeap::refuseAbove = 100 * KB;
    DynamicHeapAllocator<TestSystemHeap> heap(1 * MB, 0, true, "heap");
    ConsoleCapture capture;
    EXPECT_EQ(nullptr, heap.Allocate(400 * KB, 16));
    EXPECT_TRUE(capture.Contains("DynamicHeapAllocator out of memory - Could not get memory for large allocation"));
    // A failed allocation must leave the counters as they were.
    EXPECT_EQ(0u, heap.GetUsedBytes());
    EXPECT_EQ(0u, heap.GetNumberOfAllocations());
}

TEST_F(AllocatorTest, DynamicHeapFreeOfAForeignPointerChangesNothing)
{
    DynamicHeapAllocator<TestSystemHeap> heap(64 * KB, 0, true, "heap");
    void* own = heap.Allocate(40, 16);
    void* large = heap.Allocate(100 * KB, 16);  // more than a pool holds
    size_t used = heap.GetUsedBytes(), count = heap.GetNumberOfAllocations(), reserved = heap.GetReservedBytes();
    // Pointing 16 bytes into the vector keeps a look at the bytes just in front of the pointer
    // within its storage.
    std::vector<char> foreign(64);
    ConsoleCapture capture;
    heap.Deallocate(foreign.data() + 16);
    heap.Deallocate(static_cast<char*>(large) + 16);  // inside a large region, not its block
    std::string text = capture.Get();
    const std::string message = "Could not find reallocpointer in LargeAllocationlist";
    size_t first = text.find(message);
    ASSERT_NE(std::string::npos, first);
    // The search resumes after the first match, so this needs a second message: one for each of
    // the two foreign pointers.
    EXPECT_NE(std::string::npos, text.find(message, first + message.size()));
    EXPECT_EQ(used, heap.GetUsedBytes());
    EXPECT_EQ(count, heap.GetNumberOfAllocations());
    EXPECT_EQ(reserved, heap.GetReservedBytes());
    EXPECT_TRUE(heap.VerifyHeap());
    heap.Deallocate(own);
    heap.Deallocate(large);
}

TEST_F(AllocatorTest, DynamicHeapReallocationKeepsBytesInAndOutOfPools)
{
    DynamicHeapAllocator<TestSystemHeap> heap(256 * KB, 0, true, "heap");
    void* block = heap.Allocate(100, 16);
    Fill(block, 100, 1);
    // Lies in the pool throughout, which keeps the pool alive while the other block moves, and
    // accounts for the extra 100 in the used bytes below.
    void* neighbour = heap.Allocate(100, 16);
    struct Step {
        size_t size;
        int alignment;
    } steps[] = {{3000, 16}, {3000, 64}, {40, 16}, {128 * KB, 16}, {1000, 32}};
    size_t kept = 100;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.size);
        block = heap.Reallocate(block, step.size, step.alignment);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % step.alignment);
        // The smallest size so far limits what can be compared: 100 for the first two steps, then
        // 40 from the shrink on, even after the block grows again.
        kept = kept < step.size ? kept : step.size;
        EXPECT_TRUE(Holds(block, kept, 1));
        EXPECT_EQ(step.size, heap.GetBlockSize(block));
        EXPECT_EQ(step.size + 100, heap.GetUsedBytes());
        EXPECT_TRUE(heap.VerifyHeap());
    }
    heap.Deallocate(block);
    heap.Deallocate(neighbour);
    EXPECT_EQ(0, heap.GetPoolCount());
}

TEST_F(AllocatorTest, DynamicHeapSurvivesARandomWorkload)
{
    DynamicHeapAllocator<LowLevelAllocator> heap(128 * KB, 256, true, "heap");
    std::mt19937 random(42);
    std::vector<std::pair<void*, unsigned>> blocks;
    for (int i = 0; i < 5000; ++i) {
        // Two steps in five free a block and the rest allocate, so about 1000 blocks are live at
        // the end.
        if (!blocks.empty() && random() % 5 < 2) {
            size_t index = random() % blocks.size();
            ASSERT_TRUE(Holds(blocks[index].first, 8, blocks[index].second));
            heap.Deallocate(blocks[index].first);
            // The last entry fills the hole, which avoids shifting the list; the order of the
            // entries does not matter.
            blocks[index] = blocks.back();
            blocks.pop_back();
        } else {
            // One request in ten is between 8 and 40007 bytes, the others between 8 and 207. The
            // minimum of 8 leaves room for the pattern written below.
            size_t size = random() % 10 == 0 ? random() % 40000 + 8 : random() % 200 + 8;
            void* block = heap.Allocate(size, 16 << (random() % 3));
            ASSERT_NE(nullptr, block);
            Fill(block, 8, unsigned(i));
            blocks.push_back({block, unsigned(i)});
        }
    }
    EXPECT_TRUE(heap.VerifyHeap());
    int used[32], freeBlocks[32];
    memset(used, 0, sizeof(used));
    heap.CountUsedBlocksBySize(used, 32);
    heap.CountFreeBlocksBySize(freeBlocks, 32);
    int usedTotal = 0;
    for (int count : used)
        usedTotal += count;
    // The histogram covers the blocks in pools, so the large allocations are taken off the
    // expected total.
    EXPECT_EQ(int(blocks.size()) - heap.GetLargeAllocationCount(), usedTotal);
    for (auto& block : blocks)
        heap.Deallocate(block.first);
    EXPECT_EQ(0u, heap.GetUsedBytes());
    EXPECT_EQ(0, heap.GetPoolCount());
}

TEST_F(AllocatorTest, TLSFFindsFitsMergesAndResizes)
{
    std::vector<uint64_t> memory(64 * KB / 8);
    TLSFHandle tlsf = TLSF::Create(memory.data(), memory.size() * 8);
    ASSERT_NE(nullptr, tlsf);
    // 64 bytes cannot hold the allocator's own bookkeeping. The refusal also has to leave the
    // memory untouched, as the allocator created above lives at the same address.
    EXPECT_EQ(nullptr, TLSF::Create(memory.data(), 64));
    void* a = TLSF::Allocate(tlsf, 1);
    void* b = TLSF::Allocate(tlsf, 1000);
    void* c = TLSF::Allocate(tlsf, 24);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b) % TLSF::kAlignment);
    EXPECT_GE(TLSF::GetBlockSize(b), 1000u);
    // The region is 64 KB in all and part of it holds bookkeeping, so a block of that size cannot
    // fit.
    EXPECT_EQ(nullptr, TLSF::Allocate(tlsf, 64 * KB));
    Fill(b, 1000, 5);
    void* grown = TLSF::Resize(tlsf, b, 1500);  // the neighbour c is used: the block moves
    EXPECT_NE(b, grown);
    EXPECT_TRUE(Holds(grown, 1000, 5));
    EXPECT_EQ(b, TLSF::Allocate(tlsf, 900));   // the freed hole is reused
    // Frees the hole again, between the used blocks a and c, so it cannot merge with a neighbour
    // yet.
    TLSF::Free(tlsf, b);
    EXPECT_EQ(grown, TLSF::Resize(tlsf, grown, 3000));  // the rest of the region follows it
    EXPECT_TRUE(Holds(grown, 1000, 5));
    EXPECT_EQ(grown, TLSF::Resize(tlsf, grown, 100));
    EXPECT_TRUE(TLSF::Check(tlsf));
    TLSF::Free(tlsf, a);
    TLSF::Free(tlsf, c);
    TLSF::Free(tlsf, grown);
    EXPECT_TRUE(TLSF::Check(tlsf));
    int blocks = 0;
    // A used block adds 100 and a free one adds 1, so a total of 1 means a single free block and
    // no used one; one of each would give 101.
    TLSF::WalkBlocks(tlsf, [](void*, size_t, bool used, void* count) { *static_cast<int*>(count) += used ? 100 : 1; },
                     &blocks);
    EXPECT_EQ(1, blocks);  // everything merged back into one free block
    TLSF::Destroy(tlsf);
}

TEST_F(AllocatorTest, StackPopsFreedBlocksOnceTheTopIsFreed)
{
    StackAllocator stack(4096, "ALLOC_TEMP_THREAD");
    EXPECT_EQ(4096u, stack.GetReservedBytes());
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    void* b = stack.Allocate(50, 16);
    void* c = stack.Allocate(70, 16);
    EXPECT_EQ(220u, stack.GetUsedBytes());
    // 220 bytes plus three headers of 32 make 316; the padding between blocks is not included.
    EXPECT_EQ(220u + 3 * StackAllocator::kHeaderBytes, stack.GetUsedBytesWithOverhead());
    // A freed block below the top is not popped yet, so its 50 bytes still count as used.
    stack.Deallocate(b);
    EXPECT_EQ(c, stack.GetTopBlock());
    EXPECT_EQ(220u, stack.GetUsedBytes());
    // Pops c and then b, which was already freed, and stops at a, which is live.
    stack.Deallocate(c);
    EXPECT_EQ(a, stack.GetTopBlock());
    EXPECT_EQ(100u, stack.GetUsedBytes());
    char* d = static_cast<char*>(stack.Allocate(10, 16));
    EXPECT_EQ(b, d);  // right after A again
    EXPECT_EQ(a + 112 + 32, d);  // A's end aligned to 16, then the 32-byte header
    // Again freed below the top: a stays until d goes, and then both are popped.
    stack.Deallocate(a);
    stack.Deallocate(d);
    EXPECT_EQ(nullptr, stack.GetTopBlock());
}

TEST_F(AllocatorTest, StackOverflowsOnExactFitAndUntilTheOverflowIsFreed)
{
    StackAllocator stack(1024, "ALLOC_TEMP_THREAD");
    void* exact = stack.Allocate(1024 - 32, 16);  // header and block fill the area exactly
    ASSERT_NE(nullptr, exact);
    // 992 bytes and the 32-byte header end exactly at the area's end, which counts as an overflow,
    // so the block is placed elsewhere.
    EXPECT_FALSE(stack.IsInBlockArea(exact));
    EXPECT_TRUE(stack.Contains(exact));
    void* small = stack.Allocate(8, 16);  // the free position is outside the area now
    EXPECT_FALSE(stack.IsInBlockArea(small));
    EXPECT_TRUE(stack.Contains(small));
    Fill(small, 8, 4);
    // Reallocating a block that lies outside the area has to keep its bytes as well.
    small = stack.Reallocate(small, 5000, 16);
    ASSERT_NE(nullptr, small);
    EXPECT_TRUE(Holds(small, 8, 4));
    exact = stack.Reallocate(exact, 2000, 32);  // not the top: the block above is repointed
    ASSERT_NE(nullptr, exact);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(exact) % 32);
    // small is still above it, so this block goes when small is freed.
    stack.Deallocate(exact);
    stack.Deallocate(small);
    EXPECT_EQ(nullptr, stack.GetTopBlock());
    // 976 bytes plus the header make 1008, which leaves 16 of the 1024 free. It also shows that
    // the area is used again once the overflowed blocks are gone.
    void* fits = stack.Allocate(1024 - 48, 16);
    EXPECT_TRUE(stack.IsInBlockArea(fits));
    stack.Deallocate(fits);
}

TEST_F(AllocatorTest, StackOwnsItsAreaOnlyWhileABlockLives)
{
    StackAllocator stack(2048, "ALLOC_TEMP_THREAD");
    char* block = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_TRUE(stack.Contains(block));
    // The stack answers for its whole area and not for exact blocks, unlike the heaps tested
    // above.
    EXPECT_TRUE(stack.Contains(block + 1500));  // anywhere inside the area
    int local = 0;
    EXPECT_FALSE(stack.Contains(&local));
    stack.Deallocate(block);
    // With no live block the stack disowns the same addresses it claimed before.
    EXPECT_FALSE(stack.Contains(block));
    EXPECT_FALSE(stack.Contains(block + 1500));
}

TEST_F(AllocatorTest, StackGrowsTheTopInPlace)
{
    StackAllocator stack(4096, "ALLOC_TEMP_THREAD");
    void* bottom = stack.Allocate(32, 16);
    void* top = stack.Allocate(32, 16);
    Fill(top, 32, 2);
    EXPECT_EQ(top, stack.Reallocate(top, 1000, 16));
    // 32 bytes at the bottom and 1000 in the grown top.
    EXPECT_EQ(1032u, stack.GetUsedBytes());
    void* moved = stack.Reallocate(bottom, 64, 16);  // not the top and growing: moves
    EXPECT_NE(bottom, moved);
    EXPECT_EQ(moved, stack.Reallocate(moved, 16, 16));  // shrinking stays in place
    // Pops the moved block and stops at top, which is live; the old bottom block lies beneath it,
    // freed but not yet popped.
    stack.Deallocate(moved);
    EXPECT_EQ(top, stack.GetTopBlock());
    stack.Deallocate(top);  // the moved-from bottom block goes with it
    EXPECT_EQ(nullptr, stack.GetTopBlock());
}

TEST_F(AllocatorTest, SecondTLSAllocatorReportsAndStillWorks)
{
    ConsoleCapture capture;
    bool worked = false;
    // The holders keep their state per thread, so a thread of its own leaves the main thread's
    // stack undisturbed.
    std::thread thread([&] {
        TLSAllocator<StackAllocator> first("ALLOC_TEMP_THREAD");
        // Drops anything the first holder reported, so the message found at the end comes from the
        // second.
        capture.Clear();
        TLSAllocator<StackAllocator> second("ALLOC_TEMP_THREAD");
        void* place = ORVEL_MALLOC(kMemManager, sizeof(StackAllocator));
        second.AttachThread(new (place) StackAllocator(4096, "ALLOC_TEMP_THREAD"));
        // The stack was attached through the second holder, so the first must not claim this
        // thread.
        EXPECT_FALSE(first.IsActiveOnThisThread());
        void* block = second.Allocate(100, 16);
        worked = block && second.Contains(block) && second.GetUsedBytes() == 100 && second.IsActiveOnThisThread();
        EXPECT_TRUE(second.TryDeallocate(block));
        // worked lives on the main thread's stack, outside the attached allocator's area.
        EXPECT_FALSE(second.TryDeallocate(&worked));
        second.DetachThread();
        EXPECT_FALSE(second.IsActiveOnThisThread());
        // A detached thread has no stack to allocate from and gets null.
        EXPECT_EQ(nullptr, second.Allocate(10, 16));
    });
    thread.join();
    EXPECT_TRUE(worked);
    EXPECT_TRUE(capture.Contains("Only one instance of the TLS allocator is allowed because of TLS implementation"));
}

TEST_F(AllocatorTest, ThreadsPastTheRegistryStillGetTemporaryMemory)
{
    ConsoleCapture capture;  // a second holder reports the one-instance error
    TLSAllocator<StackAllocator> holder("ALLOC_TEMP_THREAD");
    // One thread more than the registry has room for, so the last one goes unregistered.
    const int threads = TLSAllocator<StackAllocator>::kMaxRegisteredThreads + 1;
    std::vector<StackAllocator*> stacks;
    bool lastWorked = false;
    // Each thread is joined before the next starts, so the shared list and flag need no lock, and
    // lastWorked ends with the result of the thread past the registry.
    for (int i = 0; i < threads; ++i) {
        std::thread thread([&] {
            void* place = ORVEL_MALLOC(kMemManager, sizeof(StackAllocator));
            StackAllocator* stack = new (place) StackAllocator(1024, "ALLOC_TEMP_THREAD");
            holder.AttachThread(stack);
            void* block = holder.Allocate(10, 16);
            lastWorked = block != nullptr && holder.Contains(block);
            stacks.push_back(stack);
        });
        thread.join();
    }
    EXPECT_TRUE(lastWorked);
    // The totals add up the registered stacks, so the last thread's 10 bytes and its 1024-byte
    // area are missing from them. The blocks are not freed, which keeps the sums at their full
    // value here.
    EXPECT_EQ(10u * (threads - 1), holder.GetUsedBytes());
    EXPECT_EQ(1024u * (threads - 1), holder.GetReservedBytes());
    for (StackAllocator* stack : stacks) {
        // The stacks were built with placement new, so the destructor has to run by hand before
        // the memory is given back.
        stack->~StackAllocator();
        ORVEL_FREE(kMemManager, stack);
    }
}

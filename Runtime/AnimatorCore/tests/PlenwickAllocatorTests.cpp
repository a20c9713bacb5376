// Chained and in-place allocation and offset pointers: block growth, reservation, the end of a
// buffer, a block source that fails, and records that resolve after a byte copy and across blocks
// far apart.
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/Transfer/OffsetPtr.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <vector>

using plenwick::memory::Allocator;
using plenwick::memory::ChainedAllocator;
using plenwick::memory::InPlaceAllocator;

namespace {
// Lists capacities from the first block along next, which is the order in which the blocks were
// added.
std::vector<uint32_t> BlockCapacities(const ChainedAllocator& allocator)
{
    std::vector<uint32_t> capacities;
    for (const ChainedAllocator::Block* block = allocator.GetFirstBlock(); block != nullptr; block = block->next)
        capacities.push_back(block->capacity);
    return capacities;
}

bool InBlock(const ChainedAllocator::Block& block, const void* pointer, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(pointer);
    // The end may equal the block's end, so an allocation that fills the block exactly counts as
    // inside.
    return p >= block.data && p + size <= block.data + block.capacity;
}

// The link holds a distance from its own address rather than an address, so a record may be moved
// only together with its target.
struct Record {
    int value;
    OffsetPtr<Record> next;
};

/// Hands out blocks of up to `kBlockSpan` bytes from one reserved address range, each `stride`
/// bytes after the last, so that neighbouring blocks lie that far apart. Only the pages handed
/// out are made usable.
class FarApartBlocks : public Allocator {
public:
    static constexpr size_t kBlockSpan = size_t(1) << 20;

    explicit FarApartBlocks(size_t stride, int blocks)
        : m_Stride(stride), m_Length(stride * size_t(blocks - 1) + kBlockSpan)
    {
        // PROT_NONE with MAP_NORESERVE claims addresses without memory behind them, which makes a
        // range of several gibibytes cheap. A stride of 5 GiB and two blocks need 5 GiB + 1 MiB,
        // since the last block takes only its span.
        void* base = mmap(nullptr, m_Length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        m_Base = base == MAP_FAILED ? nullptr : static_cast<uint8_t*>(base);
        // errno is read straight after mmap, before another call can overwrite it.
        m_Error = base == MAP_FAILED ? errno : 0;
    }
    ~FarApartBlocks()
    {
        if (m_Base)
            munmap(m_Base, m_Length);
    }
    bool IsValid() const { return m_Base != nullptr; }
    size_t ReservedBytes() const { return m_Length; }
    /// Why the range could not be reserved: the error of the reservation.
    int ReservationError() const { return m_Error; }

    void* Allocate(uint32_t size, uint32_t) override
    {
        // The last condition refuses a block beyond the range: with two blocks, m_Used = 2 gives 2
        // * stride + span, more than the length of stride + span.
        if (m_Base == nullptr || size > kBlockSpan || size_t(m_Used) * m_Stride + kBlockSpan > m_Length)
            return nullptr;
        uint8_t* block = m_Base + size_t(m_Used++) * m_Stride;
        // mprotect needs a page-aligned start, so the stride must be a multiple of the page size.
        // The slot is already counted, so a failure here uses it up.
        if (mprotect(block, size, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        return block;
    }
    // Only counts; the pages stay mapped until the destructor unmaps the whole range.
    void Deallocate(void* pointer) override { ++freed; (void)pointer; }

    int freed = 0;

private:
    size_t m_Stride;
    size_t m_Length;
    uint8_t* m_Base = nullptr;
    int m_Error = 0;
    int m_Used = 0;
};
}

TEST(ChainedAllocator, GrowsByBlocksOfAtLeastTheBlockSize)
{
    ChainedAllocator allocator(4096);
    EXPECT_EQ(nullptr, allocator.GetFirstBlock());
    void* large = allocator.Allocate(5000, 4);
    // The 5000 bytes do not fit the first block of 4096, so a second is added at exactly the size
    // asked for.
    ASSERT_EQ(std::vector<uint32_t>({4096, 5000}), BlockCapacities(allocator));
    EXPECT_TRUE(InBlock(*allocator.GetFirstBlock()->next, large, 5000));

    // Small allocations continue in the current block, each aligned as asked.
    void* small = allocator.Allocate(3, 1);
    void* aligned = allocator.Allocate(8, 16);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(aligned) % 16);
    EXPECT_GE(static_cast<uint8_t*>(aligned), static_cast<uint8_t*>(small) + 3);
    // Allocation goes on from the newest block, so the unused first one is passed over and a third
    // is opened.
    EXPECT_EQ(std::vector<uint32_t>({4096, 5000, 4096}), BlockCapacities(allocator)) << "the 5000-byte block was full";

    allocator.Release();
    EXPECT_EQ(nullptr, allocator.GetFirstBlock());
    allocator.Allocate(16, 16);
    EXPECT_EQ(std::vector<uint32_t>({4096}), BlockCapacities(allocator)) << "usable again after Release";
}

TEST(ChainedAllocator, ReserveKeepsABlobOfKnownSizeInOneBlock)
{
    ChainedAllocator allocator(4096);
    allocator.Reserve(10000);
    ASSERT_EQ(std::vector<uint32_t>({10000}), BlockCapacities(allocator));
    const ChainedAllocator::Block& block = *allocator.GetFirstBlock();
    // 4000 + 4000 + 1996 + 4 = 10000, and each size is a multiple of 4, so no padding is needed
    // and the block fills exactly.
    for (uint32_t size : {4000u, 4000u, 1996u, 4u})
        EXPECT_TRUE(InBlock(block, allocator.Allocate(size, 4), size)) << size;
    EXPECT_EQ(1u, BlockCapacities(allocator).size());

    allocator.Reserve(0);
    EXPECT_EQ(1u, BlockCapacities(allocator).size()) << "nothing reserved for 0";
    // The block is full, so even 100 bytes call for a new one, and that gets the usual 4096.
    allocator.Reserve(100);
    EXPECT_EQ(std::vector<uint32_t>({10000, 4096}), BlockCapacities(allocator)) << "later blocks keep the block size";
}

TEST(ChainedAllocator, GivesNullWhenItsBlockSourceFails)
{
    struct NoBlocks : Allocator {
        void* Allocate(uint32_t, uint32_t) override { return nullptr; }
        void Deallocate(void*) override {}
    } none;
    ChainedAllocator allocator(256, &none);
    EXPECT_EQ(nullptr, allocator.Allocate(16, 4));
    allocator.Reserve(1000);
    EXPECT_EQ(nullptr, allocator.GetFirstBlock());
    EXPECT_EQ(nullptr, allocator.Allocate(16, 4)) << "still nothing, no crash";
}

TEST(InPlaceAllocator, BumpsThroughItsBufferAlignedAndGivesNullPastTheEnd)
{
    alignas(16) uint8_t buffer[64];
    InPlaceAllocator allocator(buffer, sizeof(buffer));
    uint8_t* first = static_cast<uint8_t*>(allocator.Allocate(3, 1));
    EXPECT_EQ(buffer, first);
    uint8_t* aligned = static_cast<uint8_t*>(allocator.Allocate(16, 16));
    EXPECT_EQ(buffer + 16, aligned) << "rounded up to the alignment";
    uint8_t* word = static_cast<uint8_t*>(allocator.Allocate(4, 4));
    EXPECT_EQ(buffer + 32, word);
    allocator.Deallocate(word);
    // 3 bytes, 13 of padding, 16 and 4 make 36; padding counts as used.
    EXPECT_EQ(36u, allocator.GetUsedSize()) << "freeing gives nothing back";

    EXPECT_EQ(nullptr, allocator.Allocate(29, 1)) << "one byte past the end";
    // 64 - 36 = 28 bytes remain, and the refused request for 29 has not moved the position.
    EXPECT_EQ(buffer + 36, allocator.Allocate(28, 1)) << "exactly to the end";
    EXPECT_EQ(nullptr, allocator.Allocate(1, 1));
    // In 32 bits 64 + 0xFFFFFFFF wraps to 63, which would seem to fit the buffer of 64.
    EXPECT_EQ(nullptr, allocator.Allocate(0xFFFFFFFFu, 1)) << "no wrap-around";
}

TEST(OffsetPtr, RecordsCopiedWithTheirTargetsResolveToTheCopy)
{
    alignas(16) uint8_t original[64] = {};
    Record* first = new (original) Record{1, {}};
    Record* second = new (original + 32) Record{2, {}};
    first->next.Set(second);
    second->next.Set(first);  // a negative distance
    EXPECT_FALSE(first->next.IsNull());

    alignas(16) uint8_t copy[64];
    std::memcpy(copy, original, sizeof(copy));
    // With the original wiped, a link still leading there would read 0 instead of 2.
    std::memset(original, 0, sizeof(original));
    const Record* copied = reinterpret_cast<const Record*>(copy);
    ASSERT_EQ(reinterpret_cast<const Record*>(copy + 32), copied->next.Get());
    EXPECT_EQ(2, copied->next->value);
    EXPECT_EQ(copied, copied->next->next.Get());

    Record alone{3, {}};
    EXPECT_TRUE(alone.next.IsNull());
    EXPECT_EQ(nullptr, alone.next.Get());
    first->next.Set(nullptr);
    EXPECT_TRUE(first->next.IsNull());
}

TEST(OffsetPtr, BlocksMoreThanFourGibibytesApartStillResolve)
{
    // 5 GiB is beyond what a 32-bit offset can span, signed or unsigned. The cast comes first
    // because shifting an int this far would overflow.
    const size_t kStride = size_t(5) << 30;
    FarApartBlocks blocks(kStride, 2);
    if (!blocks.IsValid())
        GTEST_SKIP() << "skipped: no address range of " << blocks.ReservedBytes() << " bytes to reserve ("
                     << std::strerror(blocks.ReservationError()) << ")";
    {
        // The inner scope ends the allocator's life before freed is checked and while blocks still
        // exists.
        ChainedAllocator allocator(256, &blocks);
        Record* near = static_cast<Record*>(allocator.Allocate(sizeof(Record), 8));
        // 1024 bytes exceed the 256-byte block, which forces a second block and so the long
        // distance.
        Record* far = static_cast<Record*>(allocator.Allocate(1024, 8));
        ASSERT_NE(nullptr, near);
        ASSERT_NE(nullptr, far);
        const uint8_t* a = reinterpret_cast<uint8_t*>(near);
        const uint8_t* b = reinterpret_cast<uint8_t*>(far);
        ASSERT_GT(size_t(b - a), size_t(4) << 30);
        new (near) Record{1, {}};
        new (far) Record{2, {}};
        near->next.Set(far);
        far->next.Set(near);
        EXPECT_EQ(far, near->next.Get());
        EXPECT_EQ(near, far->next.Get());
        EXPECT_EQ(2, near->next->value);
    }
    EXPECT_EQ(2, blocks.freed) << "destruction releases every block";
}

// The blob writer: block placement, alignment padding, offset-pointer widths, byte swapping,
// duplicate reduction, and a blob of the running platform used in place.
#include "Runtime/Transfer/BlobWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the exact bytes that BlobWriter produces for small structures whose layout can be worked
// out by hand. Each test transfers a root as "Base"; the root's own bytes come first, and what its
// offset pointers refer to is appended behind them. The tests then compare words at fixed offsets,
// where a pointer slot holds the distance from its own first byte to its pointee. Leaf serves as
// the plain four-byte pointee, and the structures after it add alignment, padding, null pointers
// and duplicates.
struct Leaf
{
    uint32_t value = 0;
    static const char* GetTypeString() { return "Leaf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
};

// The 16-byte alignment exceeds that of the root's other members, so the test can tell whether a
// pointee's block is aligned by the pointee's own type.
struct alignas(16) Wide
{
    float x = 0, y = 0, z = 0, w = 0;
    static const char* GetTypeString() { return "Wide"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// The single-byte flag before the last pointer forces three padding bytes, and missing stays null.
// The leaves pointer refers to an array whose length is count, so the two must agree.
struct Root
{
    uint32_t count = 0;
    OffsetPtr<Wide> wide;
    OffsetPtr<Leaf> missing;
    uint8_t flag = 0;
    OffsetPtr<Leaf> leaves;
    static const char* GetTypeString() { return "Root"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "count");
        transfer.Transfer(wide, "wide");
        transfer.Transfer(missing, "missing");
        transfer.Transfer(flag, "flag");
        transfer.TransferOffsetPtrArray(leaves, count, "leaves");
    }
};

struct PointerThenWord
{
    OffsetPtr<Leaf> pointer;
    uint32_t after = 0xAABBCCDD;
    static const char* GetTypeString() { return "PointerThenWord"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(pointer, "pointer");
        transfer.Transfer(after, "after");
    }
};

// Two slots of the same pointee type, so that equal pointees can be either stored twice or shared.
struct TwoPointers
{
    OffsetPtr<Leaf> first;
    OffsetPtr<Leaf> second;
    static const char* GetTypeString() { return "TwoPointers"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

std::vector<uint8_t> Range(const BlobBytes& bytes, size_t from, size_t to)
{
    return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + to);
}

// Copies the bytes instead of casting, since offsets such as 21 are not aligned for an int32_t.
// The caller must keep offset + 4 within the blob.
int32_t WordAt(const BlobBytes& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

} // namespace

TEST(BlobWriter, PointeesGetAlignedBlocksAtTheEndAndTheBlobWorksInPlace)
{
    Wide wide{1, 2, 3, 4};
    Leaf leaves[3] = {{10}, {20}, {30}};
    Root root;
    root.count = 3;
    root.wide.Set(&wide);
    root.flag = 1;
    root.leaves.Set(leaves);

    BlobBytes blob;
    BlobWriter writer(blob, 0, kTargetPlatformRunning);
    writer.Transfer(root, "Base");
    // The blocks opened for pointees must all be closed again once the root is done.
    EXPECT_EQ(0u, writer.GetOpenBlockCount());

    // Root: count 0, wide 4, missing 12, flag 20, leaves 24 (after padding), 32 bytes.
    ASSERT_EQ(sizeof(Root), 32u);
    // The 16-aligned pointee starts at 32; its offset counts from the pointer's first byte.
    EXPECT_EQ(32 - 4, WordAt(blob, 4));
    // The upper half of the 8-byte offset that starts at 4.
    EXPECT_EQ(0, WordAt(blob, 8));
    EXPECT_EQ(0, WordAt(blob, 12));
    // Reads bytes 21 to 24 and masks off the last one, which already belongs to the leaves
    // pointer; the three padding bytes that remain must be zero.
    EXPECT_EQ(0, WordAt(blob, 21) & 0xFFFFFF);
    // The 16-byte Wide ends at 48, where the leaves begin; their pointer sits at 24.
    EXPECT_EQ(48 - 24, WordAt(blob, 24));
    // Three leaves of 4 bytes end at 48 + 12 = 60, with no padding after the last block.
    ASSERT_EQ(60u, blob.size());

    // The running platform's blob is the in-memory form: copy it anywhere and follow pointers.
    alignas(16) uint8_t copy[64] = {};
    // Pointee alignment holds relative to the blob's start, so the copy must itself begin on a
    // 16-byte boundary for address 32 to be aligned.
    std::memcpy(copy, blob.data(), blob.size());
    const Root& placed = *reinterpret_cast<const Root*>(copy);
    EXPECT_EQ(3u, placed.count);
    ASSERT_NE(nullptr, placed.wide.Get());
    EXPECT_EQ(3.0f, placed.wide->z);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(placed.wide.Get()) % 16);
    // An offset of zero reads back as a null pointer.
    EXPECT_EQ(nullptr, placed.missing.Get());
    EXPECT_EQ(1, placed.flag);
    EXPECT_EQ(30u, placed.leaves.Get()[2].value);
}

TEST(BlobWriter, NullPointersAndPointerWidthsPerTarget)
{
    struct Case
    {
        int targetPlatform;
        // Equals the width of the pointer slot: 4 + 4 gives a blob of 8, and 8 + 4 = 12 is padded
        // to 16 where the structure aligns to 8. The running platform's 8-byte offset aligns to 4,
        // so its blob stays at 12.
        size_t afterOffset;
        size_t blobSize;
    };
    // 8-byte offsets align the structure to 8, so it is padded.
    const Case cases[] = {{kTargetPlatformRunning, 8, 12}, {9, 4, 8}, {19, 8, 16}, {22, 8, 16}, {24, 8, 16}, {25, 8, 16}};
    for (const Case& c : cases)
    {
        PointerThenWord value;
        BlobBytes blob;
        BlobWriter writer(blob, 0, c.targetPlatform);
        writer.Transfer(value, "Base");
        // The null pointer opens no block: the word follows in the same block, then nothing.
        ASSERT_EQ(c.blobSize, blob.size()) << c.targetPlatform;
        EXPECT_EQ(0, WordAt(blob, 0));
        EXPECT_EQ(int32_t(0xAABBCCDD), WordAt(blob, c.afterOffset)) << c.targetPlatform;
    }
}

TEST(BlobWriter, SwappedWordsAndOffsets)
{
    Leaf leaf{0x10};
    BlobBytes blob;
    BlobWriter writer(blob, kTransferSwapByteOrder, 9);
    writer.Transfer(leaf, "Base");
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 0x10}), Range(blob, 0, blob.size()));

    Leaf target{7};
    PointerThenWord value;
    value.pointer.Set(&target);
    BlobBytes wide;
    BlobWriter wideWriter(wide, kTransferSwapByteOrder, 19);
    wideWriter.Transfer(value, "Base");
    // 8-byte offset 16 (to the leaf after the 12-byte root padded to 16), all bytes reversed.
    ASSERT_EQ(20u, wide.size());
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 16}), Range(wide, 0, 8));
    // The pointee's value is swapped as well, not just the offset leading to it.
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 7}), Range(wide, 16, 20));
}

TEST(BlobWriter, ReduceCopiesPointsADuplicatePointeeAtTheEarlierBytes)
{
    for (bool reduce : {false, true})
    {
        // Two separate objects with equal contents, so a match has to come from the bytes and not
        // from the address.
        Leaf a{5};
        Leaf b{5};
        TwoPointers value;
        value.first.Set(&a);
        value.second.Set(&b);
        BlobBytes blob;
        BlobWriter writer(blob, 0, kTargetPlatformRunning);
        writer.SetReduceCopies(reduce);
        writer.Transfer(value, "Base");
        EXPECT_EQ(16, WordAt(blob, 0));
        if (reduce)
        {
            ASSERT_EQ(20u, blob.size());
            // Both slots lead to the leaf at 16, and the second slot starts at 8, so its offset is
            // 8 where the first slot's is 16.
            EXPECT_EQ(16 - 8, WordAt(blob, 8));
        }
        else
        {
            ASSERT_EQ(24u, blob.size());
            // Without reduction the second leaf gets its own bytes at 20, which is 12 past its
            // slot.
            EXPECT_EQ(20 - 8, WordAt(blob, 8));
        }
    }
}

// Constant strings: common strings shared for free, owned blocks with a holder count and label.
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ConstantString.h"

namespace {
// Reads the running total of the label's allocator, so a test proves "no allocation" or "all
// freed" by comparing the figure before and after.
size_t UsedBytesOf(MemoryLabel label)
{
    return GetMemoryManager().GetAllocator(label)->GetUsedBytes();
}
}

TEST(ConstantString, CommonStringsAllocateNothing)
{
    size_t before = UsedBytesOf(kMemBaseObject);
    {
        ConstantString empty;
        ConstantString textMesh("TextMesh", kMemBaseObject);
        ConstantString copy(textMesh);
        EXPECT_FALSE(empty.IsOwned());
        EXPECT_FALSE(textMesh.IsOwned());
        EXPECT_EQ(copy.c_str(), textMesh.c_str());
        EXPECT_STREQ(empty.c_str(), "");
        EXPECT_EQ(UsedBytesOf(kMemBaseObject), before);
        ConstantString createdEmpty("", kMemBaseObject);
        EXPECT_EQ(createdEmpty.c_str(), empty.c_str());
        // A string that owns no block has no header to read, so the query reports 0.
        EXPECT_EQ(textMesh.GetOwnedHeader(), 0u);
    }
    EXPECT_EQ(UsedBytesOf(kMemBaseObject), before);
}

TEST(ConstantString, OwnedBlockCountsItsHoldersAndIsFreedOnce)
{
    size_t before = UsedBytesOf(kMemBaseObject);
    ConstantString* cube = new ConstantString("Cube", kMemBaseObject);
    EXPECT_TRUE(cube->IsOwned());
    // The header packs the memory label into the upper 16 bits and the holder count into the lower
    // 16: 0x0027 is the label, 0x0001 a single holder.
    EXPECT_EQ(cube->GetOwnedHeader(), 0x00270001u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cube->c_str()) % 4, 0u);
    EXPECT_GT(UsedBytesOf(kMemBaseObject), before);

    ConstantString* second = new ConstantString;
    ConstantString* third = new ConstantString(*cube);
    *second = *cube;
    // Three holders share one block: cube itself, third by copy construction and second by
    // assignment. Only the low half of the header moved.
    EXPECT_EQ(cube->GetOwnedHeader(), 0x00270003u);
    EXPECT_EQ(second->c_str(), cube->c_str());

    // Two names made separately from one text are separate blocks.
    ConstantString other("Cube", kMemBaseObject);
    EXPECT_NE(other.c_str(), cube->c_str());

    // The string that created the block goes first. The block must outlive it, since third still
    // holds it: the count falls from 3 to 1.
    delete cube;
    delete second;
    EXPECT_EQ(third->GetOwnedHeader(), 0x00270001u);
    EXPECT_STREQ(third->c_str(), "Cube");
    delete third;
    // Gives up the separate block now, because other's destructor would run only after the
    // comparison below.
    other.InitEmpty();
    EXPECT_EQ(UsedBytesOf(kMemBaseObject), before);
}

TEST(ConstantString, CreatingFromItsOwnTextAndSelfAssignmentKeepTheName)
{
    ConstantString name("Sphere", kMemBaseObject);
    // The source text lies inside the block that Create replaces, so it has to be read before that
    // block is released.
    name.Create(name.c_str(), kMemBaseObject);
    EXPECT_STREQ(name.c_str(), "Sphere");
    EXPECT_EQ(name.GetOwnedHeader(), 0x00270001u);

    ConstantString& alias = name;
    name = alias;
    EXPECT_STREQ(name.c_str(), "Sphere");
    EXPECT_EQ(name.GetOwnedHeader(), 0x00270001u);
}

TEST(ConstantString, AFullHolderCountCopiesInsteadOfCarryingIntoTheLabel)
{
    ConstantString original("Crowded", kMemSTL);
    // With the original this makes kMaxHolders holders, which fills the low 16 bits: 65534 + 1 =
    // 0xFFFF.
    std::vector<ConstantString> holders(ConstantString::kMaxHolders - 1, original);
    EXPECT_EQ(original.GetOwnedHeader(), (uint32_t(kMemSTL) << 16) | 0xFFFFu);

    // One more holder would turn 0xFFFF into 0x10000 and change the label, so this copy gets a
    // block of its own with the same label and a count of 1.
    ConstantString overflow(original);
    EXPECT_NE(overflow.c_str(), original.c_str());
    EXPECT_STREQ(overflow.c_str(), "Crowded");
    EXPECT_EQ(overflow.GetOwnedHeader(), (uint32_t(kMemSTL) << 16) | 1u);
    EXPECT_EQ(original.GetOwnedHeader(), (uint32_t(kMemSTL) << 16) | 0xFFFFu);

    holders.clear();
    EXPECT_EQ(original.GetOwnedHeader(), (uint32_t(kMemSTL) << 16) | 1u);
}

TEST(ConstantString, CopiesMayBeMadeAndReleasedOnSeveralThreads)
{
    ConstantString shared("Shared", kMemBaseObject);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 10000; ++i)
            {
                // Each round takes two holds on the block and drops both. A lost update among the
                // 40,000 rounds would leave the final count different from 1.
                ConstantString copy(shared);
                ConstantString another;
                another = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared.GetOwnedHeader(), 0x00270001u);
}

// The memory stream's growth rule, its bounded reads, and a typed round trip.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/PhysX/MemoryStream.h"

// Stores into and reads from MemoryStream objects, then checks their capacity, positions and
// values. The tests build their own streams, so no state passes between them and no SDK is needed.
// Stores and reads advance separate positions, which lets a test write values and read them back
// from the start without rewinding.
TEST(MemoryStream, GrowsBy4096OrTwiceALargeStore)
{
    MemoryStream small;
    EXPECT_EQ(small.GetCapacity(), 0u);
    small.storeByte(7);
    EXPECT_EQ(small.GetCapacity(), 4096u);
    EXPECT_TRUE(small.OwnsBuffer());

    MemoryStream large;
    std::vector<uint8_t> block(5000, 1);
    large.storeBuffer(block.data(), block.size());
    // Twice the store of 5000 bytes is more than the 4096 step, so the doubled size wins.
    EXPECT_EQ(large.GetCapacity(), 10000u);
    EXPECT_EQ(large.GetWritePosition(), 5000u);
}

TEST(MemoryStream, AStoreEndingExactlyAtTheCapacityGrows)
{
    MemoryStream stream(nullptr, 8);
    stream.storeDword(1);  // ends at 4, below the capacity: in place
    EXPECT_EQ(stream.GetCapacity(), 8u);
    stream.storeDword(2);  // would end at 8 = capacity: grows
    // Growth adds to the old capacity, giving 4104 bytes, and must carry over the value stored
    // before it.
    EXPECT_EQ(stream.GetCapacity(), 8u + 4096u);
    EXPECT_EQ(stream.readDword(), 1u);
    EXPECT_EQ(stream.readDword(), 2u);
}

TEST(MemoryStream, ReadsPastTheEndAnswerZeroAndKeepThePosition)
{
    uint8_t bytes[6] = {1, 0, 0, 0, 9, 9};
    MemoryStream borrowed(bytes, sizeof(bytes));
    EXPECT_FALSE(borrowed.OwnsBuffer());
    EXPECT_EQ(borrowed.readDword(), 1u);
    EXPECT_EQ(borrowed.readDword(), 0u);  // only 2 bytes left
    EXPECT_EQ(borrowed.GetReadPosition(), 4u);
    EXPECT_EQ(borrowed.readWord(), 0x0909u);

    // An owned stream is readable up to what was written, not up to its capacity.
    MemoryStream owned;
    owned.storeWord(5);
    EXPECT_EQ(owned.readWord(), 5u);
    EXPECT_EQ(owned.readByte(), 0u);
    EXPECT_EQ(owned.GetReadPosition(), 2u);
}

TEST(MemoryStream, TypedValuesRoundTrip)
{
    MemoryStream stream;
    stream.storeByte(0xAB).storeWord(0xBEEF).storeDword(0xDEADBEEF).storeFloat(-1.5f).storeDouble(3.25);
    const char text[] = "cooked";
    // The size includes the terminating zero, which the string comparison below relies on.
    stream.storeBuffer(text, sizeof(text));
    EXPECT_EQ(stream.readByte(), 0xABu);
    EXPECT_EQ(stream.readWord(), 0xBEEFu);
    EXPECT_EQ(stream.readDword(), 0xDEADBEEFu);
    EXPECT_EQ(stream.readFloat(), -1.5f);
    EXPECT_EQ(stream.readDouble(), 3.25);
    char back[sizeof(text)] = {};
    stream.readBuffer(back, sizeof(back));
    EXPECT_STREQ(back, text);
}

TEST(MemoryStream, AHugeReadDoesNotWrapThePosition)
{
    MemoryStream stream;
    stream.storeDword(3);
    stream.readByte();
    uint8_t target = 0x55;
    // In 32 bits, position 1 plus 0xFFFFFFFF wraps to 0 and would pass a check against the 4 bytes
    // written, overrunning the one-byte target.
    stream.readBuffer(&target, size_t(0xFFFFFFFFu));
    EXPECT_EQ(target, 0x55);
    EXPECT_EQ(stream.GetReadPosition(), 1u);
}

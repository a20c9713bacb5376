// The texture name map: growth and shrinking, reuse of deleted slots, the reserved keys, and a
// differential run against std::unordered_map.
#include "Runtime/GfxDevice/TextureNameMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {
// The table starts with 32 slots and doubles when an insertion finds half of them taken. Sixteen
// entries still fit in 32, and the next one moves them to 64.
TEST(TextureNameMapTest, GrowsAtHalfFullAndShrinksBackAfterErasing)
{
    TextureNameMap map;
    EXPECT_EQ(32u, map.SlotCount());
    for (int i = 1; i <= 16; ++i)
        map.Insert(i, 100 + i);
    EXPECT_EQ(32u, map.SlotCount());
    map.Insert(17, 117);
    EXPECT_EQ(64u, map.SlotCount()) << "the 17th insertion grows the table";

    TextureNameMap shrinking;
    for (int i = 1; i <= 25; ++i)
        shrinking.Insert(i, i);
    EXPECT_EQ(64u, shrinking.SlotCount());
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(1u, shrinking.Erase(i));
    // Five entries are left in 64 slots, and after this insertion the table is back at 32 with
    // six. The survivors are looked up afterwards because a resize has to place each key anew.
    shrinking.Insert(100, 1);
    EXPECT_EQ(32u, shrinking.SlotCount());
    EXPECT_EQ(6u, shrinking.Size());
    for (int i = 21; i <= 25; ++i)
        EXPECT_NE(shrinking.end(), shrinking.Find(i));
}

TEST(TextureNameMapTest, ErasedKeysLeaveSlotsThatInsertionReuses)
{
    TextureNameMap map;
    map.Insert(5, 50);
    map.Insert(6, 60);
    EXPECT_EQ(1u, map.Erase(5));
    // Erase returns the number of entries removed, so a second erase of the same key gives 0.
    EXPECT_EQ(0u, map.Erase(5));
    EXPECT_EQ(map.end(), map.Find(5));
    auto inserted = map.Insert(5, 51);
    EXPECT_TRUE(inserted.second);
    EXPECT_EQ(51u, map.Find(5)->second);
    EXPECT_EQ(2u, map.Size());

    // An existing key keeps its value; the caller writes through the position.
    auto again = map.Insert(5, 99);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(51u, again.first->second);

    map.Erase(5);
    map.Erase(6);
    EXPECT_EQ(map.end(), map.Find(6)) << "all erased: end without probing";
    EXPECT_EQ(map.begin(), map.end());
}

// Free and deleted slots are marked by two reserved key values, so 0 remains usable as a key.
// Storing a reserved key would make its entry look like an unused slot, so Insert refuses it and
// the size stays 1.
TEST(TextureNameMapTest, ZeroIsAKeyAndTheReservedKeysAreRefused)
{
    TextureNameMap map;
    EXPECT_TRUE(map.Insert(0, 7).second);
    EXPECT_EQ(7u, map.Find(0)->second);
    EXPECT_FALSE(map.Insert(TextureNameMap::kEmptyKey, 1).second);
    EXPECT_FALSE(map.Insert(TextureNameMap::kDeletedKey, 1).second);
    EXPECT_EQ(1u, map.Size());
}

TEST(TextureNameMapTest, AgreesWithAReferenceMapOverRandomOperations)
{
    TextureNameMap map;
    std::unordered_map<int, uint32_t> reference;
    // The fixed seed makes a failing step repeatable. With 601 keys over 100000 steps each key
    // comes up about 166 times, so duplicates, erasures of absent keys and reused slots are
    // frequent.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> key(0, 600);
    std::uniform_int_distribution<int> operation(0, 9);
    for (int step = 0; step < 100000; ++step) {
        const int k = key(random);
        const int op = operation(random);
        // Half of the steps insert, three in ten erase and two in ten look up.
        if (op < 5) {
            // The step number as value shows a wrong overwrite: both maps must keep the value of
            // the first insertion.
            const uint32_t value = static_cast<uint32_t>(step);
            bool inserted = map.Insert(k, value).second;
            bool referenceInserted = reference.emplace(k, value).second;
            ASSERT_EQ(referenceInserted, inserted) << "step " << step;
        } else if (op < 8) {
            ASSERT_EQ(reference.erase(k), map.Erase(k)) << "step " << step;
        } else {
            auto found = map.Find(k);
            auto expected = reference.find(k);
            ASSERT_EQ(expected != reference.end(), found != map.end()) << "step " << step;
            if (found != map.end()) {
                ASSERT_EQ(expected->second, found->second);
            }
        }
        ASSERT_EQ(reference.size(), map.Size());
    }
    // Iteration has to pass over free and deleted slots. reference.at throws on a key that should
    // be gone, and the count catches entries that were missed.
    size_t visited = 0;
    for (const auto& pair : map) {
        ASSERT_EQ(reference.at(pair.first), pair.second);
        ++visited;
    }
    EXPECT_EQ(reference.size(), visited);
    EXPECT_GE(map.SlotCount(), 32u);
}
}

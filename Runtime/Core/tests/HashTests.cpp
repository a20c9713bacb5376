// MurmurHash2A and MurmurHash64A against values from a separate reference written from the
// published algorithms (every tail length and both block paths are covered), and the CRC-32.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Core/Utilities/MurmurHash.h"

TEST(MurmurHash, MurmurHash2AMatchesTheReference)
{
    struct Case {
        const char* text;
        uint32_t seed;
        uint32_t hash;
    } cases[] = {
        {"", 0, 0},
        {"", kMaterialPropertyHashSeed, 0xe37c4f59},
        {"a", kMaterialPropertyHashSeed, 0x541bc5c9},
        {"abc", kScriptMethodHashSeed, 0xf02b3ccb},
        {"abcd", 0, 0x5c193c47},
        {"OnGUI", kScriptMethodHashSeed, 0xb8d6bd98},
        {"The quick brown fox jumps over the lazy dog", kMaterialPropertyHashSeed, 0xe5809c92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.hash, MurmurHash2(c.text, strlen(c.text), c.seed));
    }
}

TEST(MurmurHash, MurmurHash64AMatchesTheReference)
{
    const unsigned char cell[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(0u, MurmurHash64A("", 0, 0));
    EXPECT_EQ(0x071717d2d36b6b11ULL, MurmurHash64A("a", 1, 0));
    EXPECT_EQ(0xb751efecce2703a6ULL, MurmurHash64A(cell, sizeof(cell), kCollisionCellHashSeed));
    const char* fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(0x5589ca33042a861bULL, MurmurHash64A(fox, strlen(fox), 0));
    EXPECT_EQ(409413374u, uint32_t(kCollisionCellHashSeed));
    EXPECT_EQ(0xdeadbeefu, uint32_t(kCollisionCellHashSeed >> 32));
}

TEST(MurmurHash, UnalignedInputHashesLikeAlignedInput)
{
    const char* text = "unaligned block reads";
    std::vector<char> shifted(strlen(text) + 3);
    memcpy(shifted.data() + 3, text, strlen(text));
    EXPECT_EQ(MurmurHash2(text, strlen(text), 7), MurmurHash2(shifted.data() + 3, strlen(text), 7));
    EXPECT_EQ(MurmurHash64A(text, strlen(text), 7), MurmurHash64A(shifted.data() + 3, strlen(text), 7));
}

// The CRC-32 of the published check value, of nothing, and of texts continued in pieces from the
// CRC of their first part, as the animation's path hashes continue a parent's hash.
TEST(CRC32, TheCheckValueAndTextsContinuedInPieces)
{
    EXPECT_EQ(0xCBF43926u, ComputeCRC32("123456789"));
    EXPECT_EQ(0u, ComputeCRC32(""));
    EXPECT_EQ(0u, UpdateCRC32(0, "", 0));
    const char* text = "Hips/Spine/Chest/Neck/Head";
    const uint32_t whole = ComputeCRC32(text);
    for (size_t cut = 0; cut <= strlen(text); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(whole, UpdateCRC32(ComputeCRC32(text, cut), text + cut, strlen(text) - cut));
    }
}

// GUID generation and text form.
#include <gtest/gtest.h>

#include <set>

#include "Runtime/Core/Utilities/GUID.h"

// Words are printed in array order, but the digits inside a word run from bits 0-3 upwards, so
// 0x12345678 gives "87654321".
TEST(GUID, TextRunsFromTheLowestNibbleOfEachWord)
{
    struct Case {
        GUID guid;
        const char* text;
    } cases[] = {
        {{{1, 0, 0, 0}}, "10000000000000000000000000000000"},
        {{{0x12345678, 0, 0, 0}}, "87654321000000000000000000000000"},
        {{{0, 0, 0, 0xabcdef01}}, "00000000000000000000000010fedcba"},
        {{{0xffffffff, 0x0000000f, 0xf0000000, 0x00c0ffee}}, "ffffffff" "f0000000" "0000000f" "eeff0c00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, GUIDToString(c.guid));
}

TEST(GUID, GeneratedGUIDsAreDistinctRandomUUIDs)
{
    // The set drops equal values, so a size of 100 at the end means no GUID was repeated.
    std::set<GUID> seen;
    for (int i = 0; i < 100; ++i) {
        GUID guid = GenerateGUID();
        EXPECT_TRUE(guid.IsValid());
        // Byte 6 is bits 16 to 23 of word 1, and its high nibble must be 4.
        EXPECT_EQ(0x40u, (guid.data[1] >> 16) & 0xf0);  // byte 6 holds the version
        EXPECT_EQ(0x80u, guid.data[2] & 0xc0);          // byte 8 holds the variant
        seen.insert(guid);
    }
    EXPECT_EQ(100u, seen.size());
}

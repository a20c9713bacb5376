// Legacy curve keys: the text hash over signed bytes, the key hash and its reserved values, and
// the key set's slot numbering, equality and growth.
#include "Runtime/Animation/LegacyCurveKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
LegacyCurveKey HashedKey(const char* path, int classID, const char* attribute, int script = 0)
{
    LegacyCurveKey key(path, classID, attribute, script);
    key.ComputeHash();
    return key;
}
}

TEST(LegacyCurveKey, TheHashIsTheElfHashOfPathAndAttributeOverSignedBytes)
{
    EXPECT_EQ(0u, LegacyCurveTextHash(""));
    EXPECT_EQ(0x672u, LegacyCurveTextHash("ab"));
    // 0xFF is -1: the sum wraps into the top bits, which are folded down and cleared.
    EXPECT_EQ(0x0FFFFF0Fu, LegacyCurveTextHash("\xff"));

    EXPECT_EQ(4u ^ LegacyCurveTextHash("m_LocalPosition"), HashedKey("", 4, "m_LocalPosition").hash);
    EXPECT_EQ(LegacyCurveTextHash("Arm/Hand") ^ 4u ^ LegacyCurveTextHash("m_LocalScale"),
              HashedKey("Arm/Hand", 4, "m_LocalScale").hash);
    // The class and the script do not enter the hash.
    EXPECT_EQ(HashedKey("a", 4, "x").hash, HashedKey("a", 114, "x", 77).hash);
    // h("\x04") is 4 and h("\x05") is 5: the raw hashes 0 and 1 are the set's markers and become 2.
    EXPECT_EQ(2u, HashedKey("", 4, "\x04").hash);
    EXPECT_EQ(2u, HashedKey("", 4, "\x05").hash);
}

TEST(LegacyCurveKeySet, KeysGetSlotsInInsertionOrderAndKeepThem)
{
    LegacyCurveKeySet set;
    set.Init();
    EXPECT_EQ(4096, set.GetBucketCount());
    const LegacyCurveKey position = HashedKey("", 4, "m_LocalPosition");
    const LegacyCurveKey rotation = HashedKey("", 4, "m_LocalRotation");
    // Same hash and texts, but another class or script: other keys.
    const LegacyCurveKey script = HashedKey("", 114, "m_LocalPosition", 12);
    const LegacyCurveKey otherScript = HashedKey("", 114, "m_LocalPosition", 13);
    EXPECT_EQ(0, set.Insert(position));
    EXPECT_EQ(1, set.Insert(rotation));
    EXPECT_EQ(0, set.Insert(HashedKey("", 4, "m_LocalPosition")));
    EXPECT_EQ(2, set.Insert(script));
    EXPECT_EQ(3, set.Insert(otherScript));
    EXPECT_EQ(4, set.size());
    EXPECT_EQ(1, set.Find(rotation));
    EXPECT_EQ(3, set.Find(otherScript));
    EXPECT_EQ(LegacyCurveKeySet::kNotFound, set.Find(HashedKey("Arm", 4, "m_LocalPosition")));
}

TEST(LegacyCurveKeySet, GrowsToKeepHalfItsBucketsEmptyAndFindsEveryKeyAfterwards)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 2100; ++i)
        paths.push_back("node" + std::to_string(i));

    LegacyCurveKeySet fresh;
    EXPECT_EQ(32, fresh.GetBucketCount());
    for (int i = 0; i < 16; ++i)
        fresh.Insert(HashedKey(paths[size_t(i)].c_str(), 4, "m_LocalScale"));
    EXPECT_EQ(32, fresh.GetBucketCount()) << "16 keys fill half of 32 buckets";
    fresh.Insert(HashedKey(paths[16].c_str(), 4, "m_LocalScale"));
    EXPECT_EQ(64, fresh.GetBucketCount());

    LegacyCurveKeySet reserved;
    reserved.Init();
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(int(i), reserved.Insert(HashedKey(paths[i].c_str(), 4, "m_LocalScale")));
    EXPECT_EQ(8192, reserved.GetBucketCount());
    for (size_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(int(i), reserved.Find(HashedKey(paths[i].c_str(), 4, "m_LocalScale")));
    int visited = 0;
    reserved.ForEach([&](const LegacyCurveKey&, int) { ++visited; });
    EXPECT_EQ(2100, visited);
}

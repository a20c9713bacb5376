// Name identifiers against zlib's CRC-32, the built-in table by index, and its one-time build
// under concurrent first calls.
#include "Runtime/AnimatorCore/NameId.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {
uint32_t ZlibCrc32(const char* text)
{
    // The inner call with Z_NULL returns zlib's starting value. strlen ends at the first zero
    // byte, so text with an embedded zero needs its length passed separately.
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}
}

TEST(NameId, EqualsZlibCrc32OverTheNameBytes)
{
    // Names that differ only in case, names with separators and bytes above 0x7F are included; the
    // last would go wrong if a signed char were used as a table index.
    const char* const names[] = {"", "a", "Speed", "LeftFootX", "leftfootx", "Base Layer.Run", "Hips/Spine/Chest",
                                 "blendShape.Smile", "\xc3\xa9t\xc3\xa9", "GravityWeight"};
    for (const char* name : names)
        EXPECT_EQ(ZlibCrc32(name), ComputeNameId(name)) << name;
    EXPECT_EQ(0u, ComputeNameId(""));
    EXPECT_EQ(0xCBF43926u, ComputeNameId("123456789")) << "the standard check value";
    EXPECT_NE(ComputeNameId("LeftFootX"), ComputeNameId("leftfootx"));

    // There is no terminator here, so the length 3 alone bounds the read.
    const char withZero[] = {'a', '\0', 'b'};
    EXPECT_EQ(uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(withZero), 3)), ComputeNameId(withZero, 3))
        << "the byte form reads past a zero byte";
}

TEST(NameId, CRC32TableIsTheStandardTable)
{
    const uint32_t* table = GetCRC32Table();
    const z_crc_t* zlibTable = get_crc_table();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(uint32_t(zlibTable[i]), table[i]) << i;
}

TEST(BuiltinNameIdTable, EntriesByIndex)
{
    const BuiltinNameIdEntry* table = GetBuiltinNameIdTable();
    // Positions matter because names are looked up by number; a row inserted early in the table
    // would shift those after it and fail here.
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "T"}, {12, "Result"}, {43, "GravityWeight"}, {67, "LeftFoot.WeightT"}, {73, "LeftFootX"},
                 {89, "PlantFeet"}, {98, "QuaternionW"}, {102, "DynamicCurve"}};
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.name, table[c.index].name) << c.index;
        EXPECT_EQ(ZlibCrc32(c.name), table[c.index].id) << c.index;
        EXPECT_EQ(ZlibCrc32(c.name), GetBuiltinNameId(c.index)) << c.index;
    }
    EXPECT_EQ(ZlibCrc32("GravityWeight"), GetBuiltinNameId(kGravityWeightNameIndex));
    for (int i = 0; i < kBuiltinNameIdCount; ++i)
        EXPECT_EQ(ComputeNameId(table[i].name), table[i].id) << i;
}

namespace {
/// Eight threads, released together, each make the first call; exits 0 when all got one table
/// and it is right.
void FirstCallsFromEightThreads()
{
    const int kThreads = 8;
    std::atomic<bool> go{false};
    std::vector<const BuiltinNameIdEntry*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&go, &seen, i] {
            while (!go.load())
                std::this_thread::yield();
            // Each thread writes its own element, so no lock is needed, and join makes the writes
            // visible to the loops below.
            seen[size_t(i)] = GetBuiltinNameIdTable();
        });
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
    bool same = true;
    for (const BuiltinNameIdEntry* table : seen)
        same = same && table == seen[0];
    // Skipped when the threads saw different tables, and left at the first wrong id.
    for (int i = 0; same && i < kBuiltinNameIdCount; ++i)
        same = seen[0][i].id == ZlibCrc32(seen[0][i].name);
    // The exit code carries the verdict to the parent process, where a failed EXPECT in this one
    // would not count.
    std::exit(same ? 0 : 1);
}
}

// Run in a process of its own, so that these are the first calls.
TEST(BuiltinNameIdTableDeathTest, ConcurrentFirstCallsBuildOneTable)
{
    // The threadsafe style starts the test program afresh for the child, whereas a plain fork
    // would inherit a table that earlier tests had already built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FirstCallsFromEightThreads(), ::testing::ExitedWithCode(0), "");
}

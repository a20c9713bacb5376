// The animator's curve names: their texts by index and their hashes.
#include "Runtime/Animation/AnimatorCurveNames.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <set>
#include <string>

// Builds the animator's curve names, compares a sample of them with their expected texts and
// checks the hash of each slot against the CRC-32 that zlib computes for its name.
TEST(AnimatorCurveNames, NamesByIndexAndTheirHashes)
{
    BuildAnimatorCurveNames();
    // Many of the indices are the ends of a run, such as 14 to 20 for the seven values of
    // LeftFoot, so names shifted by one slot would show.
    const std::pair<int, const char*> names[] = {
        {0, "MotionT.x"},
        {13, "RootQ.w"},
        {14, "LeftFootT.x"},
        {20, "LeftFootQ.w"},
        {21, "RightFootT.x"},
        {41, "RightHandQ.w"},
        {42, "Spine Front-Back"},
        {93, "Right Hand In-Out"},
        {94, "LeftHand.Thumb.1 Stretched"},
        {95, "LeftHand.Thumb.Spread"},
        {113, "LeftHand.Little.3 Stretched"},
        {114, "RightHand.Thumb.1 Stretched"},
        {133, "RightHand.Little.3 Stretched"},
    };
    for (const auto& name : names)
        EXPECT_STREQ(name.second, GetAnimatorCurveName(name.first)) << name.first;
    // One past the last index gives an empty text, not a null pointer.
    EXPECT_STREQ("", GetAnimatorCurveName(kAnimatorCurveNameCount));

    std::set<std::string> distinct;
    for (int i = 0; i < kAnimatorCurveNameCount; ++i)
    {
        const char* name = GetAnimatorCurveName(i);
        distinct.insert(name);
        // The hash covers the characters without the terminating zero.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name), uInt(std::strlen(name)));
        EXPECT_EQ(uint32_t(crc), GetAnimatorCurveNameHash(i)) << name;
    }
    EXPECT_EQ(size_t(kAnimatorCurveNameCount), distinct.size()) << "every slot has a name of its own";
}

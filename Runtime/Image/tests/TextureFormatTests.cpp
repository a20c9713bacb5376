// Size, mip count and offset rules of the texture formats, and the format groups.
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <climits>

// Pins down the arithmetic of texture storage: bytes per level, levels per chain, the offset of a
// level, and the groups that format ids fall into. The functions are called with plain numbers and
// share no state in these tests. Level size is the base, since offsets and chain totals are sums
// of level sizes, each first rounded up to whole blocks or to the format's minimum area. Ids
// without a size give 0, and results too large for int32 stop at INT32_MAX.
TEST(TextureFormat, LevelSizes)
{
    // Worked sizes: 5 x 5 DXT5 rounds up to 2 x 2 blocks of 16 bytes, 64 in all. 10 x 10 ASTC_6x6
    // also takes 2 x 2 blocks. PVRTC_RGBA4 at 4 x 4 is raised to 8 x 8, and at 4 bits per texel
    // that is 32 bytes.
    struct Case {
        int width, height, format;
        int32_t expected;
    } cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatDXT5, 64},
        {256, 256, kTexFormatRGBA32, 262144},
        {3, 3, kTexFormatRGB24, 27},
        {4, 4, kTexFormatPVRTC_RGBA4, 32},  // 8 x 8 minimum
        {8, 8, kTexFormatPVRTC_RGB2, 32},   // 16 x 8 minimum
        {32, 32, kTexFormatPVRTC_RGB2, 256},
        {1, 1, kTexFormatPVRTC_RGB4, 32},
        {2, 2, kTexFormatETC2_RGB, 8},
        {2, 2, kTexFormatETC2_RGBA8, 16},
        {8, 8, kTexFormatEAC_RG, 64},
        {1, 1, kTexFormatETC2_RGBA8, 16},
        {10, 10, kTexFormatASTC_6x6, 64},
        {12, 12, kTexFormatASTC_12x12_B, 16},
        {16, 16, 39, 0},
        {16, 16, 15, 0},
        {16, 16, 0, 0},
        {16, 16, 60, 0},
        {4, 4, kTexFormatARGBFloat, 256},
        {4, 4, kTexFormatFormat9, 32},
        {7, 3, kTexFormatATC_RGBA, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ComputeTextureSize(c.width, c.height, c.format))
            << c.width << " x " << c.height << " format " << c.format;
}

// ETC and EAC levels whose sizes are not multiples of 4 hold whole blocks, as their decoders read.
TEST(TextureFormat, ETCLevelsOfOddSizesCountWholeBlocks)
{
    // Two blocks each way make 32 bytes. Multiplying 36 texels by 4 bits would give only 18, less
    // than a decoder reads.
    EXPECT_EQ(4 * 8, ComputeTextureSize(6, 6, kTexFormatETC2_RGB));
    EXPECT_EQ(4 * 8, ComputeTextureSize(6, 6, kTexFormatETC1_RGB));
    EXPECT_EQ(6 * 8, ComputeTextureSize(10, 5, kTexFormatEAC_R));
    EXPECT_EQ(4 * 16, ComputeTextureSize(5, 7, kTexFormatETC2_RGBA8));
    EXPECT_EQ(2 * 16, ComputeTextureSize(6, 3, kTexFormatEAC_RG_SIGNED));
}

TEST(TextureFormat, SizesBeyondTheInt32RangeDoNotWrap)
{
    EXPECT_EQ(INT32_MAX, ComputeTextureSize(65536, 65536, kTexFormatRGBA32));
    // Level 0 alone is 2^36 bytes, so the running sum must stop at the limit too, or adding the
    // smaller levels would overflow it.
    EXPECT_EQ(INT32_MAX, ComputeTextureSizeWithMips(65536, 65536, kTexFormatARGBFloat));
}

TEST(TextureFormat, MipLevelCounts)
{
    // The largest dimension decides, halving with rounding down until 1: 300, 150, 75, 37, 18, 9,
    // 4, 2, 1 is 9 levels. Depth counts as well, so 4 x 4 x 64 has 7.
    struct Case {
        int width, height, depth, expected;
    } cases[] = {{1, 1, 1, 1}, {2, 1, 1, 2}, {3, 3, 1, 2}, {256, 256, 1, 9}, {300, 20, 1, 9},
                 {512, 256, 1, 10}, {4, 4, 64, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ComputeMipLevelCount(c.width, c.height, c.depth))
            << c.width << " x " << c.height << " x " << c.depth;
}

TEST(TextureFormat, MipLevelOffsetsAndChainSizes)
{
    EXPECT_EQ(64 + 16 + 4, ComputeTextureSizeWithMips(4, 4, kTexFormatRGBA32));
    // An offset sums the levels before the requested one: 64 + 16.
    EXPECT_EQ(80, ComputeMipLevelOffset(4, 4, kTexFormatRGBA32, 2));
    EXPECT_EQ(0, ComputeMipLevelOffset(4, 4, kTexFormatRGBA32, 0));
    // A zero dimension gives offset 0 whatever the level.
    EXPECT_EQ(0, ComputeMipLevelOffset(0, 4, kTexFormatRGBA32, 3));
    // Small levels of block and PVRTC formats cost a whole minimum area.
    EXPECT_EQ(8 + 8 + 8, ComputeTextureSizeWithMips(4, 4, kTexFormatDXT1));
    EXPECT_EQ(32 * 4, ComputeTextureSizeWithMips(8, 8, kTexFormatPVRTC_RGB4));
    // 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    EXPECT_EQ(64 + 16 + 8 + 4, ComputeTextureSizeWithMips(8, 2, kTexFormatRGBA32));
    // Levels past 1 x 1 stay 1 x 1 and are counted without walking each one.
    EXPECT_EQ(84 + 4 * 1000, ComputeMipLevelOffset(4, 4, kTexFormatRGBA32, 1003));
}

TEST(TextureFormat, FormatGroups)
{
    // The range runs past both ends of the ids so that out-of-range values are shown to belong to
    // no group. Id 9 is valid but neither plain nor compressed, so the two groups do not cover
    // every valid id. Ids 38 to 40 and 48 to 59 are compressed but not software decoded.
    for (int format = -1; format <= 64; ++format) {
        bool plain = (format >= 1 && format <= 8) || format == 13 || format == 14;
        bool compressed = (format >= 10 && format <= 12) || (format >= 30 && format <= 36) ||
                          (format >= 38 && format <= 59);
        bool valid = (format >= 1 && format <= 14) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
        bool decoded = (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 41 && format <= 47);
        EXPECT_EQ(plain, HasPixelLayout(format)) << format;
        EXPECT_EQ(compressed, IsCompressedTextureFormat(format)) << format;
        EXPECT_EQ(valid, IsValidTextureFormat(format)) << format;
        EXPECT_EQ(decoded, IsSoftwareDecodedFormat(format)) << format;
    }
    EXPECT_STREQ("DXT", GetCompressionTypeString(kTexFormatDXT3));
    EXPECT_STREQ("PVRTC", GetCompressionTypeString(kTexFormatPVRTC_RGBA2));
    EXPECT_STREQ("ETC1", GetCompressionTypeString(kTexFormatETC1_RGB));
    EXPECT_STREQ("ATC", GetCompressionTypeString(kTexFormatATC_RGBA));
    EXPECT_STREQ("EAC", GetCompressionTypeString(kTexFormatEAC_RG));
    EXPECT_STREQ("ETC2", GetCompressionTypeString(kTexFormatETC2_RGBA1));
    EXPECT_STREQ("UNKNOWN", GetCompressionTypeString(kTexFormatASTC_4x4));
    // Width and height minimums differ for this format: 16 x 8 at 2 bits per texel is 32 bytes,
    // the same as 8 x 8 at 4 bits.
    EXPECT_EQ(16, GetMinimumMipSize(kTexFormatPVRTC_RGB2));
    EXPECT_EQ(8, GetMinimumMipSize(kTexFormatPVRTC_RGBA4));
    EXPECT_EQ(8, GetMinimumMipHeight(kTexFormatPVRTC_RGB2));
    EXPECT_EQ(8, GetMinimumMipHeight(kTexFormatPVRTC_RGBA4));
    EXPECT_EQ(4, GetMinimumMipHeight(kTexFormatDXT1));
    EXPECT_EQ(4, GetMinimumMipSize(kTexFormatETC2_RGBA8));
    EXPECT_EQ(1, GetMinimumMipSize(kTexFormatASTC_8x8));
    // A block size of 1 does not mean sizes go down to one texel here: a 1 x 1 level of this
    // format still takes 32 bytes.
    EXPECT_EQ(1, GetTextureFormatBlockSize(kTexFormatPVRTC_RGB4));
}

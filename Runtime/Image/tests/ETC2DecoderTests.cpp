// ETC2 and EAC decoding: hand-computed blocks of each mode and format, destination clipping, and a
// comparison with Mesa's own decode on OpenGL ES 3 (upload, draw into RGBA8, read back).
#include "CompressedOnMesaFixture.h"

#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/ETC2Decoder.h"
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Individual mode: bases (5, 3, 9) and (A, C, 6), codewords 2 and 5, side by side, all index 0.
const uint8_t kIndividualBlock[8] = {0x5A, 0x3C, 0x96, 0x54, 0, 0, 0, 0};
// Punch-through with the opaque bit clear and every pixel index 2 (msb 1, lsb 0).
const uint8_t kTransparentBlock[8] = {0x5A, 0x3C, 0x96, 0x54, 0xFF, 0xFF, 0x00, 0x00};
// Differential red 31 + 3 overflows: T mode. Green overflow: H mode. Blue overflow: planar.
const uint8_t kTModeBlock[8] = {0xFB, 0x4A, 0x77, 0x9E, 0x12, 0x34, 0x56, 0x78};
const uint8_t kHModeBlock[8] = {0x40, 0xFB, 0x85, 0x6D, 0x9A, 0xBC, 0xDE, 0xF0};
const uint8_t kPlanarBlock[8] = {0x26, 0x48, 0xFB, 0xC9, 0x35, 0x7B, 0x2D, 0x81};
const uint8_t kDifferentialBlock[8] = {0x81, 0x46, 0xC2, 0x67, 0x0F, 0xF0, 0x33, 0xCC};
// EAC alpha: base 200, multiplier 0.
const uint8_t kFlatAlphaBlock[8] = {200, 0x0B, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};

}

TEST(ETC2Decoder, IndividualModeBlock)
{
    Bytes image = Decode(kTexFormatETC2_RGB, 4, 4, Bytes(kIndividualBlock, kIndividualBlock + 8), 4, 4);
    // Left half: 0x55, 0x33, 0x99 + 9; right half: 0xAA, 0xCC, 0x66 + 24.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ((Bytes{94, 60, 162, 255}), Pixel(image, 4, 1, y));
        EXPECT_EQ((Bytes{194, 228, 126, 255}), Pixel(image, 4, 2, y));
    }
}

TEST(ETC2Decoder, TexelsRunDownColumnsWithinABlock)
{
    // Pixel index bit 1 (lsb) is texel 1: x 0, y 1. Modifier +b of codeword 2 is 29.
    Bytes block(kIndividualBlock, kIndividualBlock + 8);
    block[7] = 0x02;
    Bytes image = Decode(kTexFormatETC2_RGB, 4, 4, block, 4, 4);
    EXPECT_EQ((Bytes{0x55 + 29, 0x33 + 29, 0x99 + 29, 255}), Pixel(image, 4, 0, 1));
    EXPECT_EQ((Bytes{94, 60, 162, 255}), Pixel(image, 4, 1, 0));
}

TEST(ETC2Decoder, PunchThroughIndexTwoIsTransparentBlack)
{
    Bytes image = Decode(kTexFormatETC2_RGBA1, 4, 4, Bytes(kTransparentBlock, kTransparentBlock + 8), 4, 4);
    EXPECT_EQ(Bytes(64, 0), image);
}

TEST(ETC2Decoder, AlphaBlockWithMultiplierZeroGivesTheBase)
{
    Bytes src(kFlatAlphaBlock, kFlatAlphaBlock + 8);
    src.insert(src.end(), kIndividualBlock, kIndividualBlock + 8);
    Bytes image = Decode(kTexFormatETC2_RGBA8, 4, 4, src, 4, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(200, image[size_t(i * 4 + 3)]) << i;
    EXPECT_EQ((Bytes{94, 60, 162, 200}), Pixel(image, 4, 0, 0));
}

// A 2 x 2 level fills a 4 x 4 destination from its one block, and only the corner of a 2 x 2 one.
TEST(ETC2Decoder, WritesOnlyInsideTheDestination)
{
    Bytes src(kDifferentialBlock, kDifferentialBlock + 8);
    Bytes full = Decode(kTexFormatETC2_RGB, 2, 2, src, 4, 4);
    for (size_t i = 3; i < full.size(); i += 4)
        EXPECT_EQ(255, full[i]);
    Bytes corner = Decode(kTexFormatETC2_RGB, 2, 2, src, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Pixel(full, 4, x, y), Pixel(corner, 2, x, y));
}

// 11-bit EAC channels: unsigned base x 8 + 4 + modifier (multiplier 0) or modifier x multiplier x 8,
// clamped to 0..2047 and scaled to a byte; signed base x 8 + ..., clamped to -1023..1023, its
// negative half 0. Red (and green) carry the channels, blue is 0 and alpha 255.
TEST(ETC2Decoder, ElevenBitChannelsScaleToBytes)
{
    struct Case {
        const char* what;
        int format;
        uint8_t block[8];
        int red0, red15;
    };
    // Table 0 is {-3, -6, -9, -15, 2, 5, 8, 14}; indices: texel 0 in the top three bits.
    const Case cases[] = {
        // 100 x 8 + 4 - 3 = 801 -> 801 x 255 / 2047 = 99.8 -> 100 for index 0 everywhere.
        {"unsigned, multiplier 0", kTexFormatEAC_R, {100, 0x00, 0, 0, 0, 0, 0, 0}, 100, 100},
        // Texel 0 index 7: 804 + 14 x 2 x 8 = 1028 -> 128; texel 15 index 3: 804 - 240 = 564 -> 70.
        {"unsigned, multiplier 2", kTexFormatEAC_R, {100, 0x20, 0xE0, 0, 0, 0, 0, 0x03}, 128, 70},
        // 255 x 8 + 4 + 14 x 15 x 8 saturates at 2047 -> 255; index 0: 2044 - 360 = 1684 -> 210.
        {"unsigned, clamped", kTexFormatEAC_R, {255, 0xF0, 0xE0, 0, 0, 0, 0, 0x00}, 255, 210},
        // 0 x 8 + 4 - 15 x 15 x 8 saturates at 0.
        {"unsigned, clamped low", kTexFormatEAC_R, {0, 0xF0, 0x60, 0, 0, 0, 0, 0x03}, 0, 0},
        // 100 x 8 + 14 x 8 = 912 -> 912 x 255 / 1023 = 227.3 -> 227; index 0: 800 - 24 = 776 -> 193.
        {"signed, multiplier 1", kTexFormatEAC_R_SIGNED, {100, 0x10, 0xE0, 0, 0, 0, 0, 0}, 227, 193},
        // -10 x 8 + 2 = -78: below 0, so 0.
        {"signed, negative", kTexFormatEAC_R_SIGNED, {0xF6, 0x00, 0x80, 0, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = Decode(c.format, 4, 4, Bytes(c.block, c.block + 8), 4, 4);
        EXPECT_EQ((Bytes{uint8_t(c.red0), 0, 0, 255}), Pixel(image, 4, 0, 0));
        // Texel 15 is the block's last column, last row.
        EXPECT_EQ((Bytes{uint8_t(c.red15), 0, 0, 255}), Pixel(image, 4, 3, 3));
    }

    // Two channels: the first block is red, the second green. Unsigned: 801 -> 100 and
    // 200 x 8 + 4 - 3 = 1601 -> 199.4 -> 199. Signed: 100 x 8 - 3 = 797 -> 198.7 -> 199, and -78 -> 0.
    Bytes unsignedPair = {100, 0x00, 0, 0, 0, 0, 0, 0, 200, 0x00, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ((Bytes{100, 199, 0, 255}), Pixel(Decode(kTexFormatEAC_RG, 4, 4, unsignedPair, 4, 4), 4, 1, 2));
    Bytes signedPair = {100, 0x00, 0, 0, 0, 0, 0, 0, 0xF6, 0x00, 0x80, 0, 0, 0, 0, 0};
    EXPECT_EQ((Bytes{199, 0, 0, 255}), Pixel(Decode(kTexFormatEAC_RG_SIGNED, 4, 4, signedPair, 4, 4), 4, 0, 0));
}

TEST_F(CompressedOnMesa, HandBuiltBlocksOfEveryMode)
{
    const uint8_t* colorBlocks[] = {kIndividualBlock, kTransparentBlock, kTModeBlock,
                                    kHModeBlock,      kPlanarBlock,      kDifferentialBlock};
    for (int format : {kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8}) {
        Bytes image;
        for (const uint8_t* block : colorBlocks) {
            if (format == kTexFormatETC2_RGBA8)
                image.insert(image.end(), kFlatAlphaBlock, kFlatAlphaBlock + 8);
            image.insert(image.end(), block, block + 8);
        }
        // The punch-through variants of the same blocks with the opaque bit set.
        for (const uint8_t* block : colorBlocks) {
            Bytes opaque(block, block + 8);
            opaque[3] |= 2;
            if (format == kTexFormatETC2_RGBA8) {
                const uint8_t alpha[8] = {90, 0x53, 0x9C, 0x5A, 0x31, 0xE7, 0x0F, 0x42};
                image.insert(image.end(), alpha, alpha + 8);
            }
            image.insert(image.end(), opaque.begin(), opaque.end());
        }
        // Six blocks across, two block rows.
        ExpectSameAsGL(format, 24, 8, image, "hand-built blocks");
    }
}

TEST_F(CompressedOnMesa, RandomBlocksAndSizes)
{
    std::mt19937 random(1234);
    struct Size {
        int width, height;
    } sizes[] = {{64, 64}, {6, 6}, {2, 2}, {1, 1}, {13, 5}, {8, 12}};
    for (int format : {kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8, kTexFormatEAC_R,
                       kTexFormatEAC_R_SIGNED, kTexFormatEAC_RG, kTexFormatEAC_RG_SIGNED}) {
        for (const Size& size : sizes) {
            Bytes data(size_t(ComputeTextureSize(size.width, size.height, format)));
            for (uint8_t& b : data)
                b = uint8_t(random());
            ExpectSameAsGL(format, size.width, size.height, data,
                           "random " + std::to_string(size.width) + " x " + std::to_string(size.height));
        }
    }
}

// ETC2 decoding: hand-computed blocks of each mode and format, destination clipping, and a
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
    for (int format : {kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8}) {
        for (const Size& size : sizes) {
            Bytes data(size_t(ComputeTextureSize(size.width, size.height, format)));
            for (uint8_t& b : data)
                b = uint8_t(random());
            ExpectSameAsGL(format, size.width, size.height, data,
                           "random " + std::to_string(size.width) + " x " + std::to_string(size.height));
        }
    }
}

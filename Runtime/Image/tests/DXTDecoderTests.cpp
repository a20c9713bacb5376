// DXT and ATC decoding: hand-computed blocks of each colour and alpha form, ETC1 through the
// ETC2 decoder, destination clipping, and DXT1, DXT3, DXT5 and ETC1 compared with Mesa's own decode.
#include "CompressedOnMesaFixture.h"

#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
// Red (0xF800) then blue (0x001F); indices 0, 1, 2, 3 along every row.
const uint8_t kFourColorBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
// Blue then red: the three-colour form.
const uint8_t kThreeColorBlock[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};
// Mesa interpolates in floating point: its thirds and halves may round one step the other way.
const int kS3TCRounding = 1;
}

TEST(DXTDecoder, ColourBlocksOfBothForms)
{
    const Bytes four = Decode(kTexFormatDXT1, 4, 4, Bytes(kFourColorBlock, kFourColorBlock + 8), 4, 4);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ((Bytes{255, 0, 0, 255}), Pixel(four, 4, 0, y));
        EXPECT_EQ((Bytes{0, 0, 255, 255}), Pixel(four, 4, 1, y));
        EXPECT_EQ((Bytes{170, 0, 85, 255}), Pixel(four, 4, 2, y)) << "two thirds red";
        EXPECT_EQ((Bytes{85, 0, 170, 255}), Pixel(four, 4, 3, y));
    }
    const Bytes three = Decode(kTexFormatDXT1, 4, 4, Bytes(kThreeColorBlock, kThreeColorBlock + 8), 4, 4);
    EXPECT_EQ((Bytes{127, 0, 127, 255}), Pixel(three, 4, 2, 0)) << "the mean";
    EXPECT_EQ((Bytes{0, 0, 0, 255}), Pixel(three, 4, 3, 0)) << "opaque black: DXT1 goes to the GPU as RGB";

    // DXT3 and DXT5 colour blocks always have four colours; DXT3 alpha is one nibble a texel.
    Bytes dxt3 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    dxt3.insert(dxt3.end(), kThreeColorBlock, kThreeColorBlock + 8);
    const Bytes explicitAlpha = Decode(kTexFormatDXT3, 4, 4, dxt3, 4, 4);
    EXPECT_EQ((Bytes{85, 0, 170, 34}), Pixel(explicitAlpha, 4, 2, 0));
    EXPECT_EQ((Bytes{170, 0, 85, 51}), Pixel(explicitAlpha, 4, 3, 0));
    EXPECT_EQ(255, Pixel(explicitAlpha, 4, 3, 3)[3]);
}

TEST(DXTDecoder, InterpolatedAlphaOfBothForms)
{
    struct Case {
        const char* name;
        uint8_t alpha0, alpha1;
        uint8_t expected[8];
    } cases[] = {
        {"eight values", 210, 70, {210, 70, 190, 170, 150, 130, 110, 90}},
        {"six values with 0 and 255", 70, 220, {70, 220, 100, 130, 160, 190, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Texels 0-7 take indices 0-7 (3 bits each, little-endian), texels 8-15 index 0.
        const uint32_t low = 0 | (1 << 3) | (2 << 6) | (3 << 9) | (4 << 12) | (5 << 15) | (6 << 18) | (7 << 21);
        Bytes block = {c.alpha0, c.alpha1, uint8_t(low), uint8_t(low >> 8), uint8_t(low >> 16), 0, 0, 0};
        block.insert(block.end(), kFourColorBlock, kFourColorBlock + 8);
        const Bytes image = Decode(kTexFormatDXT5, 4, 4, block, 4, 4);
        for (int texel = 0; texel < 8; ++texel)
            EXPECT_EQ(c.expected[texel], Pixel(image, 4, texel % 4, texel / 4)[3]) << texel;
        EXPECT_EQ(c.alpha0, Pixel(image, 4, 3, 3)[3]);
    }
}

TEST(ATCDecoder, ColourBlocksOfBothPalettesAndInterpolatedAlpha)
{
    // First colour RGB555 red (0x7C00), second RGB565 blue; indices 0-3 along every row.
    const uint8_t interpolated[8] = {0x00, 0x7C, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    const Bytes steps = Decode(kTexFormatATC_RGB, 4, 4, Bytes(interpolated, interpolated + 8), 4, 4);
    EXPECT_EQ((Bytes{255, 0, 0, 255}), Pixel(steps, 4, 0, 1));
    EXPECT_EQ((Bytes{159, 0, 95, 255}), Pixel(steps, 4, 1, 1)) << "5/8 of the way from blue";
    EXPECT_EQ((Bytes{95, 0, 159, 255}), Pixel(steps, 4, 2, 1));
    EXPECT_EQ((Bytes{0, 0, 255, 255}), Pixel(steps, 4, 3, 1));
    // The top bit set: black, first less a quarter of the second, first, second. First colour
    // grey 16 (0x4210 | 0x8000), second 565 white.
    const uint8_t offset[8] = {0x10, 0xC2, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4};
    const Bytes palette = Decode(kTexFormatATC_RGB, 4, 4, Bytes(offset, offset + 8), 4, 4);
    EXPECT_EQ((Bytes{0, 0, 0, 255}), Pixel(palette, 4, 0, 0));
    EXPECT_EQ((Bytes{69, 69, 69, 255}), Pixel(palette, 4, 1, 0)) << "132 - 255 / 4";
    EXPECT_EQ((Bytes{132, 132, 132, 255}), Pixel(palette, 4, 2, 0));
    EXPECT_EQ((Bytes{255, 255, 255, 255}), Pixel(palette, 4, 3, 0));

    Bytes withAlpha = {128, 128, 0, 0, 0, 0, 0, 0};
    withAlpha.insert(withAlpha.end(), interpolated, interpolated + 8);
    const Bytes rgba = Decode(kTexFormatATC_RGBA, 4, 4, withAlpha, 4, 4);
    EXPECT_EQ((Bytes{159, 0, 95, 128}), Pixel(rgba, 4, 1, 2));
}

TEST(CompressedImageDecoding, ETC1DecodesAsTheETC2ColourBlocksItIs)
{
    std::mt19937 random(5);
    Bytes data(size_t(ComputeTextureSize(12, 8, kTexFormatETC1_RGB)));
    for (uint8_t& b : data)
        b = uint8_t(random());
    EXPECT_EQ(Decode(kTexFormatETC2_RGB, 12, 8, data, 12, 8), Decode(kTexFormatETC1_RGB, 12, 8, data, 12, 8));
}

TEST(DXTDecoder, WritesOnlyInsideTheDestination)
{
    const Bytes src(kFourColorBlock, kFourColorBlock + 8);
    const Bytes full = Decode(kTexFormatDXT1, 4, 4, src, 4, 4);
    Bytes corner = Decode(kTexFormatDXT1, 3, 2, src, 3, 2);
    ASSERT_EQ(size_t(3 * 2 * 4), corner.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Pixel(full, 4, x, y), Pixel(corner, 3, x, y));
}

TEST_F(CompressedOnMesa, DXTAndETC1LikeMesa)
{
    std::mt19937 random(77);
    struct Size {
        int width, height;
    } sizes[] = {{32, 32}, {8, 4}, {12, 20}};
    for (int format : {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatETC1_RGB}) {
        for (const Size& size : sizes) {
            Bytes data(size_t(ComputeTextureSize(size.width, size.height, format)));
            for (uint8_t& b : data)
                b = uint8_t(random());
            ExpectSameAsGL(format, size.width, size.height, data,
                           "random " + std::to_string(size.width) + " x " + std::to_string(size.height),
                           format == kTexFormatETC1_RGB ? 0 : kS3TCRounding);
        }
    }
    Bytes handBuilt(kFourColorBlock, kFourColorBlock + 8);
    handBuilt.insert(handBuilt.end(), kThreeColorBlock, kThreeColorBlock + 8);
    ExpectSameAsGL(kTexFormatDXT1, 8, 4, handBuilt, "both colour forms", kS3TCRounding);
}

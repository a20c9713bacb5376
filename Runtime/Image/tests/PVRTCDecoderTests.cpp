// PVRTC decoding: colour unpacking, block order, interpolation between block centres and the
// modulation modes, on hand-built blocks (no encoder is at hand).
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {
typedef std::vector<uint8_t> Bytes;

void PutBlock(Bytes& data, int index, uint32_t modulation, uint32_t color)
{
    for (int i = 0; i < 4; ++i) {
        data[size_t(index * 8 + i)] = uint8_t(modulation >> (8 * i));
        data[size_t(index * 8 + 4 + i)] = uint8_t(color >> (8 * i));
    }
}

// An opaque colour half: 5-bit red, green and blue.
uint32_t Opaque(int red, int green, int blue)
{
    return 0x8000u | uint32_t(red << 10) | uint32_t(green << 5) | uint32_t(blue);
}

Bytes Decode(int format, int width, int height, const Bytes& src)
{
    Bytes dst(size_t(width * height * 4), 0xEE);
    EXPECT_TRUE(DecodeCompressedImage(format, width, height, src.data(), width, height, dst.data()));
    return dst;
}

const uint8_t* Texel(const Bytes& image, int width, int x, int y)
{
    return &image[size_t((y * width + x) * 4)];
}
}

// Blocks holding one opaque colour as A and B decode to it whatever the modulation bits.
TEST(PVRTCDecoder, UniformBlocksDecodeToTheirColour)
{
    // Blue 17 has equal top and lowest bits, so colour A (blue bits 1-4) holds the same colour.
    const uint32_t color = Opaque(20, 10, 17);
    const uint8_t expected[4] = {uint8_t((20 << 3) | (20 >> 2)), uint8_t((10 << 3) | (10 >> 2)),
                                 uint8_t((17 << 3) | (17 >> 2)), 255};
    std::mt19937 random(5);
    struct Case {
        int format, width, height;
    } cases[] = {{kTexFormatPVRTC_RGB4, 4, 4},   {kTexFormatPVRTC_RGBA4, 8, 8},  {kTexFormatPVRTC_RGB4, 16, 4},
                 {kTexFormatPVRTC_RGB2, 8, 8},   {kTexFormatPVRTC_RGBA2, 32, 8}, {kTexFormatPVRTC_RGB2, 16, 16},
                 {kTexFormatPVRTC_RGB4, 1, 1}};
    for (const Case& c : cases) {
        Bytes src(size_t(ComputeTextureSize(c.width, c.height, c.format)));
        bool twoBit = c.format == kTexFormatPVRTC_RGB2 || c.format == kTexFormatPVRTC_RGBA2;
        for (size_t block = 0; block < src.size() / 8; ++block) {
            // Punch-through (4 bits, mode bit 1) would make some texels transparent: mode 0 there.
            uint32_t modeBit = twoBit ? random() & 1 : 0;
            PutBlock(src, int(block), uint32_t(random()), (color << 16) | (color & 0xFFFE) | modeBit);
        }
        Bytes image = Decode(c.format, c.width, c.height, src);
        for (int i = 0; i < c.width * c.height; ++i)
            ASSERT_EQ(Bytes(expected, expected + 4), Bytes(&image[size_t(i * 4)], &image[size_t(i * 4 + 4)]))
                << "format " << c.format << " " << c.width << " x " << c.height << " texel " << i;
    }
}

// A 4 x 4 image at 4 bits still reads a 2 x 2 grid of blocks: 32 bytes.
TEST(PVRTCDecoder, SmallImagesReadTheMinimumGrid)
{
    EXPECT_EQ(32, ComputeTextureSize(4, 4, kTexFormatPVRTC_RGB4));
    Bytes src(32, 0);
    for (int block = 0; block < 4; ++block)
        PutBlock(src, block, 0, (Opaque(31, 0, 0) << 16) | (Opaque(0, 0, 0) & 0xFFFE));
    // Only the last block is white: the texel between the centres sees a quarter of it.
    PutBlock(src, 3, 0, (Opaque(31, 31, 31) << 16) | (Opaque(31, 31, 31) & 0xFFFE));
    Bytes image = Decode(kTexFormatPVRTC_RGB4, 4, 4, src);
    // Texel (2, 2) is block 0's centre: colour A, black.
    EXPECT_EQ(0, Texel(image, 4, 2, 2)[0]);
    // Texel (0, 0) lies between all four centres (wrapping): a quarter white.
    EXPECT_EQ(63, Texel(image, 4, 0, 0)[1]);
}

TEST(PVRTCDecoder, TranslucentColoursUnpackToFourBitsOfAlpha)
{
    // A: alpha 3, red 5, green 12, blue 5 (bits 1-3); B: alpha 5, red 10, green 6, blue 9.
    const uint32_t colorA = (3u << 12) | (5u << 8) | (12u << 4) | (5u << 1);
    const uint32_t colorB = (5u << 12) | (10u << 8) | (6u << 4) | 9u;
    Bytes src(32);
    for (int block = 0; block < 4; ++block)
        PutBlock(src, block, 0, (colorB << 16) | colorA);
    Bytes allA = Decode(kTexFormatPVRTC_RGB4, 8, 8, src);
    for (int block = 0; block < 4; ++block)
        PutBlock(src, block, 0xFFFFFFFFu, (colorB << 16) | colorA);
    Bytes allB = Decode(kTexFormatPVRTC_RGB4, 8, 8, src);
    EXPECT_EQ((Bytes{82, 206, 181, 102}), Bytes(Texel(allA, 8, 3, 5), Texel(allA, 8, 3, 5) + 4));
    EXPECT_EQ((Bytes{173, 99, 156, 170}), Bytes(Texel(allB, 8, 6, 1), Texel(allB, 8, 6, 1) + 4));
}

// Blocks are stored in Morton order; colours are interpolated between block centres.
TEST(PVRTCDecoder, BlocksInMortonOrderAreInterpolatedBetweenCentres)
{
    // 8 x 8 at 4 bits: a 2 x 2 grid; block (1, 0) is stored at index 2.
    Bytes src(32, 0);
    const uint32_t black = Opaque(0, 0, 0), red = Opaque(31, 0, 0);
    for (int block = 0; block < 4; ++block)
        PutBlock(src, block, 0, (black << 16) | (black & 0xFFFE));
    PutBlock(src, 2, 0, (red << 16) | (red & 0xFFFE));
    Bytes image = Decode(kTexFormatPVRTC_RGB4, 8, 8, src);
    EXPECT_EQ(0, Texel(image, 8, 2, 2)[0]);    // centre of block (0, 0)
    EXPECT_EQ(255, Texel(image, 8, 6, 2)[0]);  // centre of block (1, 0)
    EXPECT_EQ(127, Texel(image, 8, 4, 2)[0]);  // halfway between them
    EXPECT_EQ(127, Texel(image, 8, 6, 4)[0]);  // halfway down to block (1, 1)

    // 16 x 4: a 4 x 2 grid; one interleaved bit, then the rest of x: block (2, 0) is index 4.
    Bytes wide(64, 0);
    for (int block = 0; block < 8; ++block)
        PutBlock(wide, block, 0, (black << 16) | (black & 0xFFFE));
    PutBlock(wide, 4, 0, (red << 16) | (red & 0xFFFE));
    Bytes wideImage = Decode(kTexFormatPVRTC_RGB4, 16, 4, wide);
    EXPECT_EQ(255, Texel(wideImage, 16, 10, 2)[0]);
    EXPECT_EQ(0, Texel(wideImage, 16, 2, 2)[0]);
}

TEST(PVRTCDecoder, ModulationModes)
{
    const uint32_t black = Opaque(0, 0, 0), white = Opaque(31, 31, 31);
    const uint32_t colors = (white << 16) | (black & 0xFFFE);

    // 4 bits, punch-through: value 2 is weight 4 and alpha 0.
    Bytes punch(32);
    for (int block = 0; block < 4; ++block)
        PutBlock(punch, block, 0xAAAAAAAAu, colors | 1u);
    Bytes image = Decode(kTexFormatPVRTC_RGBA4, 8, 8, punch);
    EXPECT_EQ((Bytes{127, 127, 127, 0}), Bytes(Texel(image, 8, 3, 3), Texel(image, 8, 3, 3) + 4));

    // 4 bits, standard: values 0..3 weigh 0, 3, 5 and 8 eighths; texels row by row from bit 0.
    Bytes standard(32);
    for (int block = 0; block < 4; ++block)
        PutBlock(standard, block, 0x000000E4u, colors);  // texels 0..3 of row 0: 0, 1, 2, 3
    image = Decode(kTexFormatPVRTC_RGB4, 8, 8, standard);
    const uint8_t weighted[4] = {0, 255 * 3 / 8, 255 * 5 / 8, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(weighted[x], Texel(image, 8, x, 0)[0]) << x;

    // 2 bits, mode 0: one bit per texel.
    Bytes oneBit(32);
    for (int block = 0; block < 4; ++block)
        PutBlock(oneBit, block, 0x00000101u, colors);  // texels 0 and 8 (row 1)
    image = Decode(kTexFormatPVRTC_RGB2, 16, 8, oneBit);
    EXPECT_EQ(255, Texel(image, 16, 0, 0)[0]);
    EXPECT_EQ(0, Texel(image, 16, 1, 0)[0]);
    EXPECT_EQ(255, Texel(image, 16, 0, 1)[0]);

    // 2 bits, mode 1: texels with x + y odd average their four neighbours' weights, across
    // block borders. Block (0, 0) has weight 8 everywhere, the others 0.
    Bytes interpolated(32);
    PutBlock(interpolated, 0, 0xFFFFFFFFu, colors | 1u);
    for (int block = 1; block < 4; ++block)
        PutBlock(interpolated, block, 0, colors | 1u);
    image = Decode(kTexFormatPVRTC_RGB2, 16, 8, interpolated);
    EXPECT_EQ(255, Texel(image, 16, 6, 0)[0]);  // stored
    EXPECT_EQ(255, Texel(image, 16, 6, 1)[0]);  // all neighbours in block 0
    EXPECT_EQ(191, Texel(image, 16, 5, 0)[0]);  // the one below wraps to block (0, 1): (24 + 2) / 4
    EXPECT_EQ(127, Texel(image, 16, 7, 0)[0]);  // right and below outside: (16 + 2) / 4
}

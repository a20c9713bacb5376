// Pixel views, image buffers and the image operations over them.
#include "Runtime/Image/Blitter.h"
#include "Runtime/Image/ImageOperations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Checks views over caller-owned pixels, buffers that own theirs, and the copying, cropping,
// flipping, mip, padding and compressed-block operations on them. Most tests fill a byte vector
// with known values, wrap it in a view, run one operation and compare the vector, so stray writes
// show up as well as wrong results. Bytes of 0xEE mark memory an operation should overwrite or
// leave alone. A view points straight into its vector, which must outlive it and must not
// reallocate meanwhile.
typedef std::vector<uint8_t> Bytes;

// Rows are packed without padding, so a 4 pixel wide RGBA32 view has 16 byte rows. The vector's
// length is not checked here: it must hold at least height times that many bytes.
PixelImage View(Bytes& pixels, int width, int height, int format)
{
    return PixelImage(width, height, width * GetBytesPerPixel(format), format, pixels.data());
}
}

TEST(PixelImage, ViewsKeepPixelsOnlyForLayoutsAndPositiveSizes)
{
    // A 2 x 2 RGBA32 image needs 16 of these 64 bytes, so the views below are empty because of
    // their arguments, not for lack of memory.
    Bytes memory(64, 7);
    EXPECT_FALSE(View(memory, 2, 2, kTexFormatRGBA32).IsEmpty());
    EXPECT_TRUE(View(memory, 2, 2, kTexFormatDXT5).IsEmpty());
    // This format has a storage size (32 bytes for 4 x 4 in the format tests) yet gives an empty
    // view: a known size does not imply a pixel layout.
    EXPECT_TRUE(View(memory, 2, 2, kTexFormatFormat9).IsEmpty());
    EXPECT_TRUE(View(memory, 0, 2, kTexFormatRGBA32).IsEmpty());
    EXPECT_TRUE(View(memory, 2, -1, kTexFormatRGBA32).IsEmpty());
    EXPECT_TRUE(PixelImage(2, 2, 8, kTexFormatRGBA32, nullptr).IsEmpty());

    // Operations on empty views do nothing.
    Bytes dst(16, 0xEE);
    PixelImage target = View(dst, 2, 2, kTexFormatRGBA32);
    BlitImage(target, View(memory, 2, 2, kTexFormatDXT5), kBlitCopy);
    BlitImage(target, View(memory, 0, 2, kTexFormatRGBA32), kBlitBilinear);
    // Here the empty view is the destination, which is why the memory behind it is compared at the
    // end as well.
    BlitImage(View(memory, 2, 2, kTexFormatFormat9), target, kBlitCopy);
    BlitImageAt(target, 0, 0, View(memory, 2, 2, kTexFormatDXT1));
    EXPECT_EQ(Bytes(16, 0xEE), dst);
    EXPECT_EQ(Bytes(64, 7), memory);
}

TEST(ImageBuffer, AllocatesForLayoutsOnly)
{
    ImageBuffer buffer(3, 2, kTexFormatRGB24);
    ASSERT_FALSE(buffer.IsEmpty());
    EXPECT_EQ(9, buffer.GetRowBytes());
    // Only the start of the memory is aligned to 16. Rows are not: with 9 byte rows, row 1 begins
    // at offset 9.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer.GetPixels()) % 16);
    EXPECT_TRUE(ImageBuffer(4, 4, kTexFormatDXT1).IsEmpty());
    EXPECT_TRUE(ImageBuffer(0, 4, kTexFormatRGBA32).IsEmpty());
    // The size is 2^34 bytes, which would become 0 if cut to 32 bits and then look like a tiny,
    // valid request.
    EXPECT_TRUE(ImageBuffer(65536, 65536, kTexFormatRGBA32).IsEmpty());  // beyond the int32 range
}

TEST(ImageBuffer, SetDimensionsKeepsMemoryThatIsLargeEnough)
{
    ImageBuffer buffer(8, 8, kTexFormatRGBA32);
    uint8_t* memory = buffer.GetPixels();
    // The buffer holds 8 * 8 * 4 = 256 bytes and 64 are needed, so the pointer stays while the row
    // size follows the new width.
    buffer.SetDimensions(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(memory, buffer.GetPixels());
    EXPECT_EQ(16, buffer.GetRowBytes());
    // With exactSize the surplus may be given up, so the pointer is not compared with the old one
    // here.
    buffer.SetDimensions(2, 2, kTexFormatRGBA32, true);
    EXPECT_FALSE(buffer.IsEmpty());
    EXPECT_EQ(2, buffer.GetWidth());
    // Same capacity with exactSize keeps it.
    uint8_t* exact = buffer.GetPixels();
    buffer.SetDimensions(2, 2, kTexFormatBGRA32, true);
    EXPECT_EQ(exact, buffer.GetPixels());
    // A format without a pixel layout empties the buffer, but not for good: the next call with a
    // usable format fills it again.
    buffer.SetDimensions(2, 2, kTexFormatDXT5, false);
    EXPECT_TRUE(buffer.IsEmpty());
    buffer.SetDimensions(2, 2, kTexFormatAlpha8, false);
    EXPECT_FALSE(buffer.IsEmpty());
}

TEST(ImageOperations, CopyCropsToTheSmallerImage)
{
    Bytes src(4 * 4 * 4, 0x11), dst(2 * 8 * 4, 0xEE);
    // The shared area is 2 x 4 pixels and nothing is scaled. Destination rows are 8 bytes, so the
    // first 32 bytes are written and rows 4 to 7 keep their filler.
    BlitImage(View(dst, 2, 8, kTexFormatRGBA32), View(src, 4, 4, kTexFormatRGBA32), kBlitCopy);
    EXPECT_EQ(Bytes(2 * 4 * 4, 0x11), Bytes(dst.begin(), dst.begin() + 32));
    EXPECT_EQ(Bytes(2 * 4 * 4, 0xEE), Bytes(dst.begin() + 32, dst.end()));
}

// Rectangles reaching past the source's far edges are cut there; a negative start moves to 0
// without shortening the rectangle.
TEST(ImageOperations, MakeSubImageClipsToTheSource)
{
    Bytes memory(8 * 8);
    PixelImage src = View(memory, 8, 8, kTexFormatAlpha8);
    // In the second case x = 6 leaves 2 of 4 columns, while y = -2 becomes 0 and the height stays
    // 4. A rectangle wholly left of the image (x = -9, width 5) therefore still selects columns 0
    // to 4. A start past the far edge stops at 8 with size 0.
    struct Case {
        int x, y, width, height;
        int expectedX, expectedY, expectedWidth, expectedHeight;
    } cases[] = {
        {2, 3, 4, 2, 2, 3, 4, 2},
        {6, -2, 4, 4, 6, 0, 2, 4},
        {-3, 0, 5, 8, 0, 0, 5, 8},
        {-9, 0, 5, 8, 0, 0, 5, 8},
        {9, 9, 2, 2, 8, 8, 0, 0},
        {0, 0, 100, 100, 0, 0, 8, 8},
    };
    for (const Case& c : cases) {
        PixelImage sub = MakeSubImage(src, c.x, c.y, c.width, c.height);
        EXPECT_EQ(c.expectedWidth, sub.GetWidth()) << c.x << "," << c.y;
        EXPECT_EQ(c.expectedHeight, sub.GetHeight()) << c.x << "," << c.y;
        // The sub-image shares the source's memory, so stepping down a row must still skip the
        // full 8 bytes of the source.
        EXPECT_EQ(8, sub.GetRowBytes());
        if (!sub.IsEmpty()) {
            EXPECT_EQ(src.GetPixels() + c.expectedY * 8 + c.expectedX, sub.GetPixels()) << c.x << "," << c.y;
        }
    }
    PixelImage empty = MakeSubImage(PixelImage(0, 0, 0, kTexFormatRGB24, nullptr), 1, 1, 2, 2);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(kTexFormatRGB24, empty.GetFormat());
    EXPECT_EQ(0, empty.GetWidth());
}

TEST(ImageOperations, ReformatConvertsIntoNewMemoryEvenFromItself)
{
    ImageBuffer buffer(2, 1, kTexFormatRGBA32);
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(pixels, pixels + 8, buffer.GetPixels());
    // The buffer is both source and destination, so its old pixels must stay readable until the
    // conversion is done. Red and blue swap places and alpha is dropped.
    buffer.EnsureFormat(2, 1, kTexFormatBGR24, kBlitCopy);
    ASSERT_FALSE(buffer.IsEmpty());
    EXPECT_EQ(kTexFormatBGR24, buffer.GetFormat());
    EXPECT_EQ(6, buffer.GetRowBytes());
    EXPECT_EQ((Bytes{3, 2, 1, 7, 6, 5}), Bytes(buffer.GetPixels(), buffer.GetPixels() + 6));

    // Doubling the width repeats each source pixel twice, and the memory grows from 6 to 12 bytes.
    buffer.EnsureFormat(4, 1, kTexFormatBGR24, kBlitNearest);
    EXPECT_EQ((Bytes{3, 2, 1, 3, 2, 1, 7, 6, 5, 7, 6, 5}), Bytes(buffer.GetPixels(), buffer.GetPixels() + 12));
}

TEST(ImageOperations, FlipImageY)
{
    Bytes rows = {1, 2, 3};
    FlipImageY(View(rows, 1, 3, kTexFormatAlpha8));
    EXPECT_EQ((Bytes{3, 2, 1}), rows);
}

TEST(ImageOperations, MipMapsOfARowAreMeansOfPairs)
{
    // 4 x 1 level 0, then 2 x 1 and 1 x 1, exactly as large as the chain.
    Bytes chain(size_t(ComputeTextureSizeWithMips(4, 1, kTexFormatRGBA32)), 0);
    const uint8_t level0[16] = {0, 10, 100, 255, 20, 30, 200, 255, 40, 50, 0, 0, 60, 70, 100, 0};
    std::copy(level0, level0 + 16, chain.begin());
    // Works in place: level 0 must already be at the start, and smaller levels are written
    // directly behind it.
    GenerateMipMaps(chain.data(), 4, 1, 1, kTexFormatRGBA32);
    EXPECT_EQ((Bytes{10, 20, 150, 255, 50, 60, 50, 0}), Bytes(chain.begin() + 16, chain.begin() + 24));
    // Made from level 1, not level 0: (10 + 50) / 2 = 30 for the first channel. Alpha is (255 + 0)
    // / 2, rounded down to 127.
    EXPECT_EQ((Bytes{30, 40, 100, 127}), Bytes(chain.begin() + 24, chain.end()));
}

TEST(ImageOperations, MipMapsOfAVolumeAverageSlicePairs)
{
    // 2 x 2 x 3 Alpha8, then the 1 x 1 x 1 level: slices 0 and 1 averaged, slice 2 unused.
    Bytes chain(12 + 1, 0);
    const uint8_t slices[12] = {10, 20, 30, 40, 50, 60, 70, 80, 255, 255, 255, 255};
    std::copy(slices, slices + 12, chain.begin());
    GenerateMipMaps(chain.data(), 2, 2, 3, kTexFormatAlpha8);
    // The slice means are 25 and 65, giving 45. Any share of the 255s in slice 2 would raise it.
    EXPECT_EQ((25 + 65) / 2, chain[12]);
}

TEST(ImageOperations, PadImageEdgesRepeatsTheLastColumnAndRow)
{
    Bytes pixels(16, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[size_t(y * 4 + x)] = uint8_t(10 * (y + 1) + x);
    // 3 and 2 are the used width and height. The corner becomes 22 because the repeated rows
    // include the already extended last column.
    PadImageEdges(View(pixels, 4, 4, kTexFormatAlpha8), 3, 2);
    EXPECT_EQ((Bytes{10, 11, 12, 12, 20, 21, 22, 22, 20, 21, 22, 22, 20, 21, 22, 22}), pixels);
}

TEST(ImageOperations, BlitCompressedImageCopiesBlockRows)
{
    // 8 x 4 DXT1 source (two blocks) into a 12 x 8 destination (three blocks, two block rows).
    Bytes src(16);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i + 1);
    Bytes dst(3 * 2 * 8, 0xEE);
    // One source block row of 16 bytes goes into a 24 byte destination row. The final true zeroes
    // the other 32 bytes; with false, below, they are kept.
    BlitCompressedImage(kTexFormatDXT1, src.data(), 8, 4, dst.data(), 12, 8, true);
    Bytes expected(48, 0);
    std::copy(src.begin(), src.end(), expected.begin());
    EXPECT_EQ(expected, dst);

    Bytes kept(3 * 2 * 8, 0xEE);
    BlitCompressedImage(kTexFormatDXT1, src.data(), 8, 4, kept.data(), 12, 8, false);
    Bytes expectedKept(48, 0xEE);
    std::copy(src.begin(), src.end(), expectedKept.begin());
    EXPECT_EQ(expectedKept, kept);

    // A destination smaller than the source is refused.
    Bytes small(8, 0xEE);
    // Not even the clearing requested by true happens when the copy is refused.
    BlitCompressedImage(kTexFormatDXT1, src.data(), 8, 4, small.data(), 4, 4, true);
    EXPECT_EQ(Bytes(8, 0xEE), small);
}

TEST(ImageOperations, WidenDXT1ToDXT5AddsOpaqueAlphaBlocks)
{
    Bytes src(16);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i + 1);
    Bytes dst(3 * 16, 0xEE);
    // The destination row has room for three 16 byte blocks but the source fills two, so the third
    // stays untouched. The result points just past the source bytes read.
    const uint8_t* end = WidenDXT1ToDXT5(src.data(), 8, 4, dst.data(), 12);
    EXPECT_EQ(src.data() + 16, end);
    Bytes expected(3 * 16, 0xEE);
    for (int block = 0; block < 2; ++block) {
        // Eight 0xFF bytes form a DXT5 alpha block that decodes to 255 everywhere; the colour
        // block follows unchanged.
        std::fill(expected.begin() + 16 * block, expected.begin() + 16 * block + 8, 0xFF);
        std::copy(src.begin() + 8 * block, src.begin() + 8 * block + 8, expected.begin() + 16 * block + 8);
    }
    EXPECT_EQ(expected, dst);
}

// Image files loaded into a 2D texture: a PNG or JPEG takes the file's size and layout, a texture
// already of that size and format keeps its mip setting and memory, and data neither codec takes
// leaves the fallback question mark and reports the failure.
#include "Runtime/Image/JPEGCodec.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
class ImageFileLoadingTest : public TextureFixture {
protected:
    dynamic_array<uint8_t> EncodedPNG(int width, int height)
    {
        ImageBuffer image(width, height, kTexFormatRGBA32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy(image.GetRowPtr(y) + x * 4, y == 0 ? "\x10\x20\x30\x40" : "\x50\x60\x70\x80", 4);
        dynamic_array<uint8_t> bytes;
        EXPECT_TRUE(EncodeImageToPNG(image, bytes));
        return bytes;
    }
};

TEST_F(ImageFileLoadingTest, PngAndJpegTakeTheFileSizeAndLayout)
{
    Texture2D& texture = Make<Texture2D>();
    const dynamic_array<uint8_t> png = EncodedPNG(5, 3);
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false));
    EXPECT_EQ(5, texture.GetDataWidth());
    EXPECT_EQ(kTexFormatARGB32, texture.GetTextureFormat());
    EXPECT_EQ(0, std::memcmp(texture.GetRawImageData(), "\x40\x10\x20\x30", 4)) << "the bottom row loads first";
    EXPECT_TRUE(texture.IsUploaded());

    ImageBuffer grey(8, 8, kTexFormatRGB24);
    std::memset(grey.GetPixels(), 0x80, 8 * 8 * 3);
    dynamic_array<uint8_t> jpeg;
    ASSERT_TRUE(EncodeImageToJPEG(grey, jpeg, 90));
    ASSERT_TRUE(LoadImageIntoTexture(texture, jpeg.data(), jpeg.size(), true));
    EXPECT_EQ(kTexFormatRGB24, texture.GetTextureFormat());
    EXPECT_EQ(8, texture.GetDataWidth());
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_EQ(nullptr, texture.GetRawImageData()) << "non-readable pixels go after the upload";
}

TEST_F(ImageFileLoadingTest, MatchingTextureIsNotReinitialised)
{
    Texture2D& texture = Make<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatARGB32, kTextureCreateMipMaps, 1, 0));
    const uint8_t* pixels = texture.GetRawImageData();
    const dynamic_array<uint8_t> png = EncodedPNG(4, 4);
    ASSERT_TRUE(DecodePNGIntoTexture(texture, png.data(), png.size()));
    EXPECT_EQ(pixels, texture.GetRawImageData());
    EXPECT_TRUE(texture.HasMipMap());

    const dynamic_array<uint8_t> wider = EncodedPNG(8, 4);
    ASSERT_TRUE(DecodePNGIntoTexture(texture, wider.data(), wider.size()));
    EXPECT_EQ(8, texture.GetDataWidth());
    EXPECT_TRUE(texture.HasMipMap()) << "a reinitialised texture keeps its mip setting";
}

TEST_F(ImageFileLoadingTest, UnreadableDataGivesTheFallbackAndFails)
{
    const dynamic_array<uint8_t> png = EncodedPNG(16, 16);
    std::vector<std::vector<uint8_t>> inputs = {
        std::vector<uint8_t>(7, 0x42),
        {'G', 'I', 'F', '8', '9', 'a', 0, 0},
        std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)),
    };
    for (const std::vector<uint8_t>& input : inputs) {
        Texture2D& texture = Make<Texture2D>();
        LogCapture log;
        EXPECT_FALSE(LoadImageIntoTexture(texture, input.data(), input.size(), false));
        EXPECT_EQ(1u, log.Count());
        ASSERT_EQ(8, texture.GetDataWidth());
        ASSERT_EQ(kTexFormatRGB24, texture.GetTextureFormat());
        EXPECT_EQ(0, std::memcmp(texture.GetRawImageData(), kFallbackImagePixels, sizeof(kFallbackImagePixels)));
        EXPECT_TRUE(texture.IsUploaded());
    }
    // Row 7, the top row, is the round of the question mark; row 0 its dot.
    const uint8_t* top = kFallbackImagePixels + 7 * 8 * 3;
    EXPECT_EQ(0, std::memcmp(top + 2 * 3, "\xFF\x00\x00", 3));
    EXPECT_EQ(0, std::memcmp(kFallbackImagePixels + 3 * 3, "\xFF\x00\x00", 3));
    EXPECT_EQ(0, std::memcmp(kFallbackImagePixels, "\xFF\xFF\xFF", 3));
}
}  // namespace

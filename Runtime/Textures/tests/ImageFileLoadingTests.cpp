// Image files loaded into a 2D texture: a PNG or JPEG takes the file's size and layout, a texture
// already of that size and format keeps its mip setting and memory, and data neither codec takes
// leaves the fallback question mark and reports the failure, naming the texture and the reason;
// damaged copies of a real JPEG are refused before their pixels are decoded.
#include "Runtime/Image/JPEGCodec.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
class ImageFileLoadingTest : public TextureFixture {
protected:
    // Row 0 gets one colour and the rows above it another, with four different channel values in
    // each, so a flipped image or a swapped channel shows in the bytes.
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
    // Neither 5 nor 3 is a power of two, so the width check also shows that the size is not
    // rounded.
    const dynamic_array<uint8_t> png = EncodedPNG(5, 3);
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false));
    EXPECT_EQ(5, texture.GetDataWidth());
    EXPECT_EQ(kTexFormatARGB32, texture.GetTextureFormat());
    // The file's bottom pixel is 10 20 30 40 in RGBA order. ARGB32 puts alpha first, which gives
    // 40 10 20 30.
    EXPECT_EQ(0, std::memcmp(texture.GetRawImageData(), "\x40\x10\x20\x30", 4)) << "the bottom row loads first";
    EXPECT_TRUE(texture.IsUploaded());

    ImageBuffer grey(8, 8, kTexFormatRGB24);
    std::memset(grey.GetPixels(), 0x80, 8 * 8 * 3);
    dynamic_array<uint8_t> jpeg;
    ASSERT_TRUE(EncodeImageToJPEG(grey, jpeg, 90));
    // Loads into the texture that still holds the 5 x 3 PNG, so both size and format have to
    // change. The last argument is true here and makes the texture non-readable.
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
    // Kept to compare addresses: the same pointer after the decode means that the pixels were
    // written into the existing memory.
    const uint8_t* pixels = texture.GetRawImageData();
    // A 4 x 4 PNG with alpha decodes to ARGB32, the size and format set above, so the decode has
    // no reason to call for a new layout.
    const dynamic_array<uint8_t> png = EncodedPNG(4, 4);
    ASSERT_TRUE(DecodePNGIntoTexture(texture, png.data(), png.size()));
    EXPECT_EQ(pixels, texture.GetRawImageData());
    EXPECT_TRUE(texture.HasMipMap());

    // Now the width differs, 8 against 4, and the texture must be laid out again. The mip setting
    // has to be carried over from the old layout, since the file holds none.
    const dynamic_array<uint8_t> wider = EncodedPNG(8, 4);
    ASSERT_TRUE(DecodePNGIntoTexture(texture, wider.data(), wider.size()));
    EXPECT_EQ(8, texture.GetDataWidth());
    EXPECT_TRUE(texture.HasMipMap()) << "a reinitialised texture keeps its mip setting";
}

TEST_F(ImageFileLoadingTest, UnreadableDataGivesTheFallbackAndFails)
{
    const dynamic_array<uint8_t> png = EncodedPNG(16, 16);
    // The inputs fail at different points. Seven bytes are fewer than the eight of a PNG
    // signature, the GIF header is long enough but belongs to neither codec, and the half PNG has
    // a good signature and runs out of data while it is decoded.
    std::vector<std::vector<uint8_t>> inputs = {
        std::vector<uint8_t>(7, 0x42),
        {'G', 'I', 'F', '8', '9', 'a', 0, 0},
        std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)),
    };
    for (const std::vector<uint8_t>& input : inputs) {
        Texture2D& texture = Make<Texture2D>();
        texture.SetName("Photo");
        LogCapture log;
        EXPECT_FALSE(LoadImageIntoTexture(texture, input.data(), input.size(), false));
        // One message per failure, even where the decoder itself fails. A find result of 0 means
        // that the message starts with the texture's name.
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(0u, log.GetMessages()[0].find("Texture2D 'Photo': ")) << log.GetMessages()[0];
        ASSERT_EQ(8, texture.GetDataWidth());
        ASSERT_EQ(kTexFormatRGB24, texture.GetTextureFormat());
        EXPECT_EQ(0, std::memcmp(texture.GetRawImageData(), kFallbackImagePixels, sizeof(kFallbackImagePixels)));
        EXPECT_TRUE(texture.IsUploaded());
    }
    // Row 7, the top row, is the round of the question mark; row 0 its dot.
    const uint8_t* top = kFallbackImagePixels + 7 * 8 * 3;
    // Rows hold 8 pixels of 3 bytes, so row 7 starts at byte 168 and its pixel 2 at byte 174. The
    // mark is red on white; pixel 3 of row 0 is the dot and pixel 0 is background.
    EXPECT_EQ(0, std::memcmp(top + 2 * 3, "\xFF\x00\x00", 3));
    EXPECT_EQ(0, std::memcmp(kFallbackImagePixels + 3 * 3, "\xFF\x00\x00", 3));
    EXPECT_EQ(0, std::memcmp(kFallbackImagePixels, "\xFF\xFF\xFF", 3));
}

#if defined(ORVEL_TEST_JPEG_FILE)
// A file that can not be opened gives an empty vector. FindSegment then returns 0, and the test
// stops at its first assertion.
std::vector<uint8_t> ReadRealJpeg()
{
    std::ifstream file(ORVEL_TEST_JPEG_FILE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The offset of the first marker segment of the code (0xFF, code), or 0 when there is none.
size_t FindSegment(const std::vector<uint8_t>& jpeg, uint8_t code)
{
    // Starts at 2 to step over the start-of-image marker, which has no length. The bound leaves
    // room for the four bytes read below, two of marker and two of length.
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        // A segment must start with 0xFF; anything else means that the walk is no longer on a
        // segment boundary.
        if (jpeg[at] != 0xFF)
            return 0;
        if (jpeg[at + 1] == code)
            return at;
        // The big-endian length counts its own two bytes but not the marker's, hence the extra 2.
        // A length of 00 10 moves on by 2 + 16 = 18 bytes.
        at += 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return 0;
}

/// A decode target that counts the images the decoder asked for.
class CountingTarget : public ImageBufferDecodeTarget {
public:
    bool PrepareImage(int width, int height, int format, PixelImage& out) override
    {
        // Counted before the base class is asked, so a request that it turns down is counted too.
        ++asked;
        return ImageBufferDecodeTarget::PrepareImage(width, height, format, out);
    }
    int asked = 0;
};

TEST_F(ImageFileLoadingTest, DamagedCopiesOfARealJpegAreRefusedWithTheirReasonBeforeDecoding)
{
    const std::vector<uint8_t> real = ReadRealJpeg();
    // 0xC2 starts a progressive frame header and 0xDA a scan. The search begins at offset 2, so 0
    // can stand for not found.
    const size_t frame = FindSegment(real, 0xC2);
    const size_t scan = FindSegment(real, 0xDA);
    ASSERT_NE(0u, frame) << ORVEL_TEST_JPEG_FILE << " is a progressive JPEG";
    ASSERT_NE(0u, scan);
    {
        // The untouched file must load without a message first; otherwise the refusals below would
        // say nothing about the damage.
        Texture2D& texture = Make<Texture2D>();
        LogCapture log;
        ASSERT_TRUE(LoadImageIntoTexture(texture, real.data(), real.size(), false));
        EXPECT_EQ(493, texture.GetDataWidth());
        EXPECT_EQ(58, texture.GetDataHeight());
        EXPECT_EQ(0u, log.Count());
    }

    // The frame header claims 10000 x 10000 pixels: more blocks than 6.5 KB can code.
    std::vector<uint8_t> huge = real;
    // The marker, the length and the one-byte precision take 5 bytes, so the height is at 5 and
    // the width at 7. Both are big-endian: 10000 is 0x2710, stored as 27 10.
    for (size_t field : {frame + 5, frame + 7}) {
        huge[field] = 10000 >> 8;
        huge[field + 1] = 10000 & 0xFF;
    }
    // A restart marker after every 8 bytes of the first scan's coded data (which ends at the
    // first marker that is neither a stuffed 0xFF nor a restart).
    const size_t data = scan + 2 + (size_t(real[scan + 2]) << 8 | real[scan + 3]);
    size_t end = data;
    // A 0xFF followed by 0 is a coded data byte, and masking with 0xF8 maps D0 to D7 onto D0, so
    // neither ends the scan. The first condition keeps the look at the next byte inside the file.
    while (end + 1 < real.size() && !(real[end] == 0xFF && real[end + 1] != 0 && (real[end + 1] & 0xF8) != 0xD0))
        ++end;
    std::vector<uint8_t> restarts(real.begin(), real.begin() + long(data));
    // The markers run D0 to D7 and start again at D0, as the standard numbers them. The last piece
    // may be shorter than 8 bytes, so its end is clamped to the end of the scan.
    for (size_t at = data, marker = 0; at < end; at += 8, ++marker) {
        restarts.insert(restarts.end(), real.begin() + long(at), real.begin() + long(std::min(at + 8, end)));
        const uint8_t rst[2] = {0xFF, uint8_t(0xD0 + marker % 8)};
        restarts.insert(restarts.end(), rst, rst + 2);
    }
    restarts.insert(restarts.end(), real.begin() + long(end), real.end());
    // Cut inside the coded data.
    const std::vector<uint8_t> cut(real.begin(), real.begin() + long(real.size() * 2 / 3));
    // The bytes are held by reference, so the damaged vectors above must outlive this table. The
    // flag marks the case that has to fail before an image is asked for.
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* reason;
        bool sizeRefused;
    } cases[] = {
        {"huge", huge, "the JPEG's frame header gives a size its data can not hold (10000 x 10000 pixels)", true},
        {"restarts", restarts, "Corrupt JPEG data", false},
        {"cut", cut, "Premature end of JPEG file", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CountingTarget target;
        EngineString reason;
        // Runs the decoder on its own first, because the counting target can only be looked at
        // here; the loader below uses the texture instead.
        EXPECT_FALSE(DecodeJPEGImage(testCase.bytes.data(), testCase.bytes.size(), target, &reason));
        EXPECT_NE(EngineString::npos, reason.find(testCase.reason)) << reason;
        if (testCase.sizeRefused) {
            EXPECT_EQ(0, target.asked) << "no image memory for a size the data can not hold";
        }

        Texture2D& texture = Make<Texture2D>();
        texture.SetName("Portrait");
        LogCapture log;
        EXPECT_FALSE(LoadImageIntoTexture(texture, testCase.bytes.data(), testCase.bytes.size(), false));
        EXPECT_EQ(1u, log.Count());
        // The count check above does not stop the test, so an empty log must not be indexed.
        const std::string message = log.Count() != 0 ? log.GetMessages()[0] : std::string();
        EXPECT_EQ(0u, message.find("Texture2D 'Portrait': the JPEG can not be read: ")) << message;
        EXPECT_NE(std::string::npos, message.find(testCase.reason)) << message;
        EXPECT_EQ(8, texture.GetDataWidth()) << "the fallback picture";
    }
}
#endif
}  // namespace

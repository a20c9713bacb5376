// The decoder entry point: which formats it takes, what it refuses, and that no decoder reads
// or writes beyond buffers of exactly the computed sizes (run under AddressSanitizer).
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Feeds filler and random bytes to DecodeCompressedImage and DecodeCompressedImageLevel and judges
// them by their return value and by what happens to the destination. The destinations of the first
// two tests start as 0xEE, so a refused DecodeCompressedImage call that still wrote something
// shows. The last test gives each call heap vectors with no spare byte, so its real check is the
// sanitizer's; the assertion only proves that the decoder ran instead of refusing.
TEST(CompressedImageDecoding, EveryFormatWithADecoderIsDecodedAndNoOther)
{
    std::vector<uint8_t> src(64, 0x5A), dst(4 * 4 * 4, 0xEE);
    for (int format = 0; format <= 60; ++format) {
        // Refilled for each format, since a successful decode leaves its pixels behind and the
        // untouched check of the next refused format would fail on them.
        std::fill(dst.begin(), dst.end(), 0xEE);
        bool decoded = DecodeCompressedImage(format, 4, 4, src.data(), 4, 4, dst.data());
        EXPECT_EQ(IsSoftwareDecodedFormat(format), decoded) << format;
        if (!decoded) {
            EXPECT_EQ(std::vector<uint8_t>(dst.size(), 0xEE), dst) << format;
        }
    }
    EXPECT_TRUE(DecodeCompressedImageLevel(kTexFormatDXT5, 4, 4, 0, src.data(), 4, 4, dst.data()));
    EXPECT_TRUE(DecodeCompressedImageLevel(kTexFormatETC1_RGB, 4, 4, 0, src.data(), 4, 4, dst.data()));
    EXPECT_TRUE(DecodeCompressedImageLevel(kTexFormatEAC_R, 4, 4, 0, src.data(), 4, 4, dst.data()));
    EXPECT_FALSE(DecodeCompressedImageLevel(kTexFormatASTC_4x4, 4, 4, 0, src.data(), 4, 4, dst.data()));
    EXPECT_TRUE(DecodeCompressedImageLevel(kTexFormatETC2_RGB, 4, 4, 3, src.data(), 4, 4, dst.data()));
}

TEST(CompressedImageDecoding, ArgumentsThatGiveNoImageAreRefused)
{
    ConsoleCapture log;
    // 256 bytes cover the largest image named below, 8 x 8 x 4, so a call that is wrongly accepted
    // changes dst and fails the comparison instead of running off the vector.
    std::vector<uint8_t> src(64, 0x5A), dst(8 * 8 * 4, 0xEE);
    EXPECT_FALSE(DecodeCompressedImage(kTexFormatETC2_RGB, 8, 8, src.data(), 4, 8, dst.data()));
    EXPECT_FALSE(DecodeCompressedImage(kTexFormatPVRTC_RGB4, 8, 8, src.data(), 8, 4, dst.data()));
    EXPECT_FALSE(DecodeCompressedImage(kTexFormatETC2_RGBA8, 0, 4, src.data(), 4, 4, dst.data()));
    EXPECT_FALSE(DecodeCompressedImage(kTexFormatETC2_RGBA8, 4, 4, nullptr, 4, 4, dst.data()));
    EXPECT_FALSE(DecodeCompressedImage(kTexFormatETC2_RGBA8, 4, 4, src.data(), 4, 4, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(dst.size(), 0xEE), dst);
    EXPECT_TRUE(log.Contains("Cannot decode a 8 x 8 ETC2 image into 4 x 8 pixels"));
}

// Random bytes of exactly ComputeTextureSize into destinations of exactly the pixels asked for.
TEST(CompressedImageDecoding, DecodersStayInsideExactBuffers)
{
    struct Size {
        int width, height;
    };
    // Sizes below one 4 x 4 block, sizes that end inside a block such as 13 x 7, and both wide and
    // tall shapes.
    const Size sizes[] = {{1, 1}, {2, 2}, {3, 5}, {4, 4}, {6, 6}, {8, 4}, {4, 8}, {16, 8}, {8, 32}, {32, 32}, {13, 7}};
    const int formats[] = {kTexFormatETC2_RGB,   kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8, kTexFormatPVRTC_RGB2,
                           kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4, kTexFormatDXT1,
                           kTexFormatDXT3,       kTexFormatDXT5,       kTexFormatETC1_RGB,   kTexFormatATC_RGB,
                           kTexFormatATC_RGBA,   kTexFormatEAC_R,      kTexFormatEAC_R_SIGNED, kTexFormatEAC_RG,
                           kTexFormatEAC_RG_SIGNED};
    std::mt19937 random(11);
    for (int format : formats) {
        for (const Size& size : sizes) {
            std::vector<uint8_t> src(size_t(ComputeTextureSize(size.width, size.height, format)));
            for (uint8_t& b : src)
                b = uint8_t(random());
            // Entries pair up by index: first the exact size, then each side raised to at least 4.
            // 3 x 5 is decoded into 3 x 5 (60 bytes) and 4 x 5 (80 bytes); from 4 x 4 up both
            // passes are the same.
            std::vector<int> widths = {size.width, std::max(size.width, 4)};
            std::vector<int> heights = {size.height, std::max(size.height, 4)};
            for (size_t i = 0; i < widths.size(); ++i) {
                std::vector<uint8_t> dst(size_t(widths[i]) * size_t(heights[i]) * 4);
                EXPECT_TRUE(DecodeCompressedImage(format, size.width, size.height, src.data(), widths[i], heights[i],
                                                  dst.data()))
                    << format << " " << size.width << " x " << size.height;
            }
        }
    }
}

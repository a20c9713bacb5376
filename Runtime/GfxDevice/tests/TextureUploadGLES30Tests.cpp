// Texture upload of the OpenGL ES 3.0 device on Mesa: the format table (native, converted, sRGB),
// compressed formats the GPU lacks decoded on the CPU (their texels and sampled pixels are the
// decoder's colours), DXT taken compressed where the GPU has it, skipped levels and the maximum
// level, cubes, 3D textures, refused formats, and data shorter than its chain (each case with a
// heap buffer of exactly the bytes given, so that a read past it shows under the address sanitizer).
#include "GLES30DeviceFixture.h"

#include "Runtime/Core/Memory/TrackedAllocation.h"
#include "Runtime/GfxDevice/GLES/TextureFormatGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
const int kFilterPoint = 0;
const int kFilterTrilinear = 2;
const int kWrapClamp = 1;

// A linear congruential generator that wraps at 32 bits, so the same seed gives the same bytes on
// each run. The top byte is taken because the low bits of such a generator repeat after short
// periods.
std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = seed;
    for (uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

// The tracker is keyed by the texture ID cast to a pointer. -1 means that there is no entry at
// all, which differs from an entry of 0 bytes.
int64_t TrackedBytes(TextureID texture)
{
    TrackedAllocation entry;
    if (!GetTrackedAllocation(reinterpret_cast<const void*>(intptr_t(texture)), &entry))
        return -1;
    return int64_t(entry.size);
}

// Runs uploads through the real device and checks them from three sides: the recorded GL calls,
// the texels or pixels read back, and the tracked memory size. Textures from NewTexture are
// deleted in TearDown.
class TextureUploadGLES30Test : public GLES30DeviceTest {
protected:
    void TearDown() override
    {
        // Counting ends first so that the clean-up is not recorded, and the textures go before the
        // base class is torn down because deleting them needs m_Device.
        StopCounting();
        for (TextureID texture : m_Textures)
            m_Device->DeleteTexture(texture);
        GLES30DeviceTest::TearDown();
    }
    // This only reserves an ID. The GL texture comes with the first successful upload, which is
    // why a refused upload leaves the native name at 0.
    TextureID NewTexture()
    {
        m_Textures.push_back(GfxDevice::CreateTextureID());
        return m_Textures.back();
    }
    // The record covers the calls since the last CountCalls, so a test can count several uploads
    // one after another and expect each count to start from zero.
    const std::vector<TextureUploadCall>& Uploads() const { return GetGLESCallCounts().textureUploads; }
    /// Level 0 of a 2D texture (RGBA8 or sRGB8 storage) as RGBA bytes, read through a framebuffer.
    std::vector<uint8_t> ReadTexels(TextureID texture, int width, int height)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Device->GetNativeTextureName(texture), 0);
        // Reading from an incomplete framebuffer is a GL error and would leave the buffer at its
        // initial zeros. This check names the real cause before the texel comparison fails.
        EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        std::vector<uint8_t> texels(size_t(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glDeleteFramebuffers(1, &framebuffer);
        // The raw GL calls above changed the framebuffer binding without the device knowing. The
        // test target is bound again and the device's remembered state dropped, so that later
        // draws do not rely on stale bindings.
        m_Target.Bind();
        m_Device->InvalidateState();
        return texels;
    }
    /// The pixel (x, y) after the texture is drawn over a width x height viewport with the
    /// shell's full-screen blit (its own sampling settings).
    std::vector<int> SampledPixel(TextureID texture, int width, int height, int x, int y)
    {
        m_Device->SetViewport(0, 0, width, height);
        // The clear keeps pixels of an earlier draw from passing for this one's. With a viewport
        // of the texture's size each pixel covers one texel; a smaller viewport makes GL pick a
        // lower mip level.
        ClearTo(0, 0, 1);
        m_Device->DrawTextureFullScreen(texture);
        m_Device->InvalidateState();
        return PixelAt(x, y);
    }
    GLint MaxLevel(GLenum target, TextureID texture)
    {
        glBindTexture(target, m_Device->GetNativeTextureName(texture));
        // The level stays -1 if the query fails, and no test expects that value. The binding was
        // changed behind the device, so its state is invalidated afterwards.
        GLint level = -1;
        glGetTexParameteriv(target, GL_TEXTURE_MAX_LEVEL, &level);
        m_Device->InvalidateState();
        return level;
    }

    std::vector<TextureID> m_Textures;
};

// One row holds a source format and the arguments that glTexImage2D must receive for it. A row
// with a warning is a format that is converted on the CPU first.
struct PlainFormatCase {
    const char* name;
    int format;
    int colorSpace;
    GLint internalFormat;
    GLenum glFormat;
    GLenum glType;
    /// The conversion warning, or empty.
    const char* warning;
};

TEST_P(TextureUploadGLES30Test, NativeAndConvertedFormatsUploadAsTheTableSays)
{
    const PlainFormatCase cases[] = {
        {"RGBA32", kTexFormatRGBA32, 0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, ""},
        {"RGBA32 in colour space 1 is sRGB", kTexFormatRGBA32, 1, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, ""},
        {"RGB24 in colour space 2 is sRGB", kTexFormatRGB24, 2, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE, ""},
        {"RGB565 has no sRGB form", kTexFormatRGB565, 1, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, ""},
        {"Alpha8", kTexFormatAlpha8, 0, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, ""},
        {"two 8-bit channels", kTexFormatFormat9, 0, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, ""},
        {"RGBA4444", kTexFormatRGBA4444, 0, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, ""},
        {"ARGB32 becomes RGBA32", kTexFormatARGB32, 0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE,
         "WARNING: no native support for texture format 5, converting to 4!"},
        {"BGR24 becomes RGB24", kTexFormatBGR24, 0, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE,
         "WARNING: no native support for texture format 8, converting to 3!"},
    };
    for (const PlainFormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureID texture = NewTexture();
        // The buffer is sized by the source format, as a caller would pass it, even where the
        // upload converts to another one.
        const std::vector<uint8_t> data(size_t(ComputeTextureSize(4, 4, c.format)), 0x80);
        ConsoleCapture console;
        CountCalls();
        m_Device->UploadTexture2D(texture, 2, data.data(), int(data.size()), 4, 4, c.format, 1, 0, 0, 0, c.colorSpace);
        StopCounting();
        ASSERT_EQ(1u, Uploads().size());
        EXPECT_EQ("texImage2D", Uploads()[0].call);
        EXPECT_EQ(c.internalFormat, Uploads()[0].internalFormat);
        EXPECT_EQ(c.glFormat, Uploads()[0].format);
        EXPECT_EQ(c.glType, Uploads()[0].type);
        // The count rejects a warning on native formats and a repeated one on converted formats.
        // The capture is made anew for each row, so earlier rows do not add to it.
        EXPECT_EQ(*c.warning == '\0' ? 0 : 1, console.Count("converting"));
        if (*c.warning != '\0') {
            EXPECT_TRUE(console.Contains(c.warning)) << console.Get();
        }
        // A converted texture is tracked at the size of the format it was converted to, a native
        // one at the size of its own format.
        const int placed = GetTextureFormatGLES30(c.format).kind == kTexFormatKindConverted
                               ? ComputeTextureSize(4, 4, GetTextureFormatGLES30(c.format).target)
                               : ComputeTextureSize(4, 4, c.format);
        EXPECT_EQ(placed, TrackedBytes(texture));
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }

    // A converted texture holds the converted pixels: ARGB bytes become RGBA.
    const TextureID argb = NewTexture();
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {0x11, 0x22, 0x33, 0x44});
    m_Device->UploadTexture2D(argb, 2, pixels.data(), int(pixels.size()), 4, 4, kTexFormatARGB32, 1, 0, 0, 0, 0);
    const std::vector<uint8_t> texels = ReadTexels(argb, 4, 4);
    EXPECT_EQ((std::vector<uint8_t>{0x22, 0x33, 0x44, 0x11}), std::vector<uint8_t>(texels.begin(), texels.begin() + 4));
}

// GL uploads go to the texture bound on the active unit. A device that remembers its bindings must
// therefore not treat a texture as bound just because some other unit holds it.
TEST_P(TextureUploadGLES30Test, AnUploadWhileAnotherUnitIsActiveReachesItsOwnTexture)
{
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const std::vector<uint8_t> green = {0, 255, 0, 255};
    const std::vector<uint8_t> blue = {0, 0, 255, 255};
    const TextureID first = NewTexture();
    const TextureID second = NewTexture();
    m_Device->UploadTexture2D(first, 2, red.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    m_Device->UploadTexture2D(second, 2, blue.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    // Unit 0 still holds the first texture while unit 3 is made active for the second.
    m_Device->SetTexture(1, 0, 0, first, 2, 0.0f);
    // From here on unit 3 is active and holds the second texture.
    m_Device->SetTexture(1, 3, 3, second, 2, 0.0f);
    // If the upload skipped its bind because unit 0 still holds the first texture, the green texel
    // would land in the second one. Both textures are read back to catch either half of that
    // mistake.
    m_Device->UploadTexture2D(first, 2, green.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(green, ReadTexels(first, 1, 1));
    EXPECT_EQ(blue, ReadTexels(second, 1, 1));
}

TEST_P(TextureUploadGLES30Test, DXTWithoutSupportWarnsOnceAndUploadsTheDecodedTexelsOfEachLevelAsRGBA8)
{
    // Support is taken away in the caps, not in GL, so the decoding path runs although the
    // renderer itself could take DXT.
    m_Caps->Caps().supportsTextureFormat[kTexFormatDXT1] = false;
    // 6x6, 3x3 and 1x1: two blocks each after the first's four.
    const int chain = ComputeMipLevelOffset(6, 6, kTexFormatDXT1, 3);
    const std::vector<uint8_t> blocks = PatternBytes(size_t(chain), 7);
    const TextureID texture = NewTexture();
    LogCapture log;
    ConsoleCapture console;
    CountCalls();
    m_Device->UploadTexture2D(texture, 2, blocks.data(), chain, 6, 6, kTexFormatDXT1, 3, 0, 0, 0, 0);
    StopCounting();
    // The warning comes once per upload, not once per level: three levels are decoded here.
    EXPECT_EQ(1, console.Count("WARNING: DXT compressed texture format not supported, decompressing!"));
    EXPECT_EQ(0u, log.Count()) << "every level decodes";
    ASSERT_EQ(3u, Uploads().size());
    const int widths[] = {6, 3, 1};
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ("texImage2D", Uploads()[size_t(level)].call);
        EXPECT_EQ(GL_RGBA8, Uploads()[size_t(level)].internalFormat);
        EXPECT_EQ(GLenum(GL_RGBA), Uploads()[size_t(level)].format);
        EXPECT_EQ(widths[level], Uploads()[size_t(level)].width);
    }
    // Each level counts its padded RGBA image: 8x8, then 4x4 twice.
    EXPECT_EQ(256 + 64 + 64, TrackedBytes(texture));
    // The decoder writes whole blocks, so its image is 8 texels wide while the texture is 6. Row y
    // starts at byte y * 32 in one buffer and at y * 24 in the other, and only the first six
    // texels of a row are compared.
    std::vector<uint8_t> decoded(8 * 8 * 4);
    ASSERT_TRUE(DecodeCompressedImage(kTexFormatDXT1, 6, 6, blocks.data(), 8, 8, decoded.data()));
    const std::vector<uint8_t> texels = ReadTexels(texture, 6, 6);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(std::vector<uint8_t>(&decoded[size_t(y * 8) * 4], &decoded[size_t(y * 8 + 6) * 4]),
                  std::vector<uint8_t>(&texels[size_t(y * 6) * 4], &texels[size_t(y * 6 + 6) * 4]))
            << "row " << y;

    // One level alone counts 256 bytes; colour space 1 decodes into sRGB storage.
    const TextureID single = NewTexture();
    CountCalls();
    // A 6x6 level covers 2x2 blocks of 8 bytes, which makes 32 bytes of input. The tracked size
    // follows the decoded 8x8 image, 256 bytes, and not the input.
    m_Device->UploadTexture2D(single, 2, blocks.data(), 32, 6, 6, kTexFormatDXT1, 1, 0, 0, 0, 1);
    StopCounting();
    EXPECT_EQ(256, TrackedBytes(single));
    ASSERT_EQ(1u, Uploads().size());
    EXPECT_EQ(GL_SRGB8_ALPHA8, Uploads()[0].internalFormat);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(TextureUploadGLES30Test, DXTGoesToGLCompressedWhenTheCapsHaveIt)
{
    // Mesa's software renderer takes S3TC on OpenGL ES 3.
    ASSERT_TRUE(m_Caps->Caps().supportsTextureFormat[kTexFormatDXT1]);
    // Both asserts are preconditions: without support in the caps the upload would take the
    // decoding path and the checks below would test something else.
    ASSERT_TRUE(m_Caps->Caps().supportsTextureFormat[kTexFormatDXT5]);
    const int size = ComputeTextureSize(8, 8, kTexFormatDXT5);
    const std::vector<uint8_t> blocks = PatternBytes(size_t(size), 9);
    const TextureID texture = NewTexture();
    ConsoleCapture console;
    CountCalls();
    m_Device->UploadTexture2D(texture, 2, blocks.data(), size, 8, 8, kTexFormatDXT5, 1, 0, 0, 0, 0);
    StopCounting();
    EXPECT_EQ(0, console.Count("decompressing"));
    ASSERT_EQ(1u, Uploads().size());
    EXPECT_EQ("compressedTexImage2D", Uploads()[0].call);
    EXPECT_EQ(GLint(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT), Uploads()[0].internalFormat);
    // A texture kept compressed is tracked at its compressed size: four DXT5 blocks of 16 bytes
    // are 64 bytes, where the decoded image would take 256.
    EXPECT_EQ(size, TrackedBytes(texture));
    // Drawn with point sampling, GL's texels are the decoder's (S3TC leaves the rounding of the
    // interpolated steps open).
    std::vector<uint8_t> decoded(8 * 8 * 4);
    ASSERT_TRUE(DecodeCompressedImage(kTexFormatDXT5, 8, 8, blocks.data(), 8, 8, decoded.data()));
    // Point sampling and a viewport of the texture's size put each pixel on exactly one texel.
    // Linear filtering could mix neighbours and hide a wrong block.
    m_Device->SetTextureParams(texture, 2, kFilterPoint, kWrapClamp, 1, false, 0);
    m_Device->SetViewport(0, 0, 8, 8);
    ClearTo(0, 0, 1);
    m_Device->DrawTextureFullScreen(texture);
    m_Device->InvalidateState();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::vector<int> pixel = PixelAt(x, y);
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(int(decoded[size_t(y * 8 + x) * 4 + size_t(c)]), pixel[size_t(c)], 1) << x << "," << y;
        }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// One square texture of size x size texels that must be decoded on the CPU, with the warning that
// its format family prints.
struct DecodedCase {
    const char* name;
    int format;
    int size;
    /// Support is taken away in the caps (PVRTC needs nothing: Mesa has none).
    bool forceOff;
    const char* warning;
};

TEST_P(TextureUploadGLES30Test, CompressedFormatsTheGPULacksSampleTheDecodersColours)
{
    const DecodedCase cases[] = {
        {"PVRTC 4 bpp", kTexFormatPVRTC_RGBA4, 8, false,
         "WARNING: PVRTC compressed texture format not supported, decompressing!"},
        {"ETC2 of a size that is not whole blocks", kTexFormatETC2_RGBA8, 6, true,
         "WARNING: ETC2 compressed texture format not supported, decompressing!"},
        {"DXT1", kTexFormatDXT1, 8, true, "WARNING: DXT compressed texture format not supported, decompressing!"},
        {"DXT3", kTexFormatDXT3, 6, true, "WARNING: DXT compressed texture format not supported, decompressing!"},
        {"ETC1", kTexFormatETC1_RGB, 8, true, "WARNING: ETC1 compressed texture format not supported, decompressing!"},
        {"PVRTC 2 bpp", kTexFormatPVRTC_RGBA2, 16, false,
         "WARNING: PVRTC compressed texture format not supported, decompressing!"},
        {"ATC with alpha (Mesa has none)", kTexFormatATC_RGBA, 8, false,
         "WARNING: ATC compressed texture format not supported, decompressing!"},
    };
    for (const DecodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.forceOff)
            m_Caps->Caps().supportsTextureFormat[c.format] = false;
        // This covers both kinds of row: formats switched off just above and formats that the
        // renderer is expected to lack. If a driver gained one of the latter, the row would stop
        // here instead of testing the compressed path.
        ASSERT_FALSE(m_Caps->Caps().supportsTextureFormat[c.format]);
        const std::vector<uint8_t> blocks = PatternBytes(size_t(ComputeTextureSize(c.size, c.size, c.format)), 3);
        // Rounds up to whole blocks of four: 6 becomes 9 / 4 * 4 = 8, while 8 and 16 stay as they
        // are.
        const int padded = (c.size + 3) / 4 * 4;
        std::vector<uint8_t> expected(size_t(padded) * padded * 4);
        ASSERT_TRUE(DecodeCompressedImage(c.format, c.size, c.size, blocks.data(), padded, padded, expected.data()));
        const TextureID texture = NewTexture();
        ConsoleCapture console;
        m_Device->UploadTexture2D(texture, 2, blocks.data(), int(blocks.size()), c.size, c.size, c.format, 1, 0, 0, 0,
                                  0);
        // Two rows share the DXT text and two the PVRTC text, yet each expects one warning, so it
        // is given for each upload and not once per process.
        EXPECT_EQ(1, console.Count(c.warning)) << console.Get();
        const std::vector<uint8_t> texels = ReadTexels(texture, c.size, c.size);
        // The expected image has rows of the padded width and the texture rows of the real width,
        // so the two indexes differ for the 6x6 cases. Texels of the padding are not compared.
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_EQ(expected[size_t(y * padded + x) * 4 + channel],
                              texels[size_t(y * c.size + x) * 4 + channel])
                        << x << "," << y;
        // Drawn with point sampling, each pixel is its texel.
        m_Device->SetTextureParams(texture, 2, kFilterPoint, kWrapClamp, 1, false, 0);
        // The point (5, 3) lies inside the smallest case, 6x6, but in the second column of blocks.
        // Unequal coordinates also show an exchange of x and y.
        const int points[2][2] = {{0, 0}, {5, 3}};
        for (const int* at : points) {
            const uint8_t* texel = &expected[size_t(at[1] * padded + at[0]) * 4];
            EXPECT_EQ((std::vector<int>{texel[0], texel[1], texel[2], texel[3]}),
                      SampledPixel(texture, c.size, c.size, at[0], at[1]));
        }
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
}

TEST_P(TextureUploadGLES30Test, SubDataOfACompressedFormatTheGPULacksIsDecodedIntoTheRectangle)
{
    m_Caps->Caps().supportsTextureFormat[kTexFormatETC2_RGB] = false;
    const TextureID texture = NewTexture();
    // White marks the texels that the partial upload must leave alone.
    const std::vector<uint8_t> white(8 * 8 * 4, 0xFF);
    m_Device->UploadTexture2D(texture, 2, white.data(), int(white.size()), 8, 8, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    const std::vector<uint8_t> block = PatternBytes(size_t(ComputeTextureSize(4, 4, kTexFormatETC2_RGB)), 11);
    std::vector<uint8_t> expected(4 * 4 * 4);
    ASSERT_TRUE(DecodeCompressedImage(kTexFormatETC2_RGB, 4, 4, block.data(), 4, 4, expected.data()));
    CountCalls();
    // The rectangle starts at x 4, y 2 on level 0. GL wants compressed sub-uploads aligned to
    // blocks, and y 2 is not; decoded texels can go to any position.
    m_Device->UploadTextureSubData2D(texture, block.data(), int(block.size()), 0, 4, 2, 4, 4, kTexFormatETC2_RGB, 0);
    StopCounting();
    ASSERT_EQ(1u, Uploads().size());
    EXPECT_EQ("texSubImage2D", Uploads()[0].call);
    const std::vector<uint8_t> texels = ReadTexels(texture, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // x needs no upper bound because the rectangle ends at the texture's right edge.
            // Inside it the texel is found relative to the corner: (5, 3) is texel 1 * 4 + 1 = 5
            // of the decoded block.
            const bool inside = x >= 4 && y >= 2 && y < 6;
            const uint8_t* want = inside ? &expected[size_t((y - 2) * 4 + (x - 4)) * 4] : white.data();
            ASSERT_EQ(0, std::memcmp(want, &texels[size_t(y * 8 + x) * 4], 4)) << x << "," << y;
        }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(TextureUploadGLES30Test, SkippedLevelsLeaveTheRestOfTheChainAndTheMaximumLevelFollowsIt)
{
    // 256x128 has 9 levels; 2 skipped leave 7 from 64x32.
    const int chain = ComputeMipLevelOffset(256, 128, kTexFormatRGBA32, 9);
    // Every level gets the same colour, so the sampled pixel further down does not depend on which
    // mip levels the filter picks.
    std::vector<uint8_t> data(static_cast<size_t>(chain));
    for (size_t i = 0; i < data.size(); i += 4) {
        data[i] = 0x80;
        data[i + 1] = 0x40;
        data[i + 2] = 0x20;
        data[i + 3] = 0xFF;
    }
    const TextureID texture = NewTexture();
    CountCalls();
    m_Device->UploadTexture2D(texture, 2, data.data(), chain, 256, 128, kTexFormatRGBA32, 9, 0, 2, 0, 0);
    StopCounting();
    ASSERT_EQ(7u, Uploads().size());
    // The levels that remain are numbered from 0 again: source level 2, 64x32, becomes GL level 0.
    // The height reaches 1 before the width does, so at level 6 the shift gives 32 >> 6 = 0 and is
    // raised to 1.
    for (int level = 0; level < 7; ++level) {
        EXPECT_EQ(level, Uploads()[size_t(level)].level);
        EXPECT_EQ(std::max(1, 64 >> level), Uploads()[size_t(level)].width);
        EXPECT_EQ(std::max(1, 32 >> level), Uploads()[size_t(level)].height);
    }
    // GL asks for a full set of levels only up to the maximum level, so it has to be 7 - 1 = 6
    // here.
    EXPECT_EQ(6, MaxLevel(GL_TEXTURE_2D, texture));
    // Skipped levels take no memory in the tracker: the 131072 bytes of 256x128 and the 32768 of
    // 128x64 are left out.
    EXPECT_EQ(chain - ComputeMipLevelOffset(256, 128, kTexFormatRGBA32, 2), TrackedBytes(texture));
    // Sampled through its mip levels the texture is complete.
    m_Device->SetTextureParams(texture, 2, kFilterTrilinear, kWrapClamp, 1, true, 0);
    // Drawing 64x32 into 8x4 shrinks it by 8, so the filter reads around level 3 and not just
    // level 0. An incomplete texture would sample as black.
    EXPECT_EQ((std::vector<int>{0x80, 0x40, 0x20, 0xFF}), SampledPixel(texture, 8, 4, 3, 2));

    // A skip of the whole chain, or more, keeps the last level.
    for (int skip : {9, 40}) {
        SCOPED_TRACE(skip);
        CountCalls();
        m_Device->UploadTexture2D(texture, 2, data.data(), chain, 256, 128, kTexFormatRGBA32, 9, 0, skip, 0, 0);
        StopCounting();
        ASSERT_EQ(1u, Uploads().size());
        EXPECT_EQ(1, Uploads()[0].width);
        EXPECT_EQ(1, Uploads()[0].height);
        // The same texture had a maximum level of 6 before. Uploading again must lower it and
        // replace the tracked size, here with the 4 bytes of a single texel, instead of adding to
        // it.
        EXPECT_EQ(0, MaxLevel(GL_TEXTURE_2D, texture));
        EXPECT_EQ(4, TrackedBytes(texture));
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(TextureUploadGLES30Test, CubesUploadEachFaceToItsTargetAndCountAllSix)
{
    const int face = ComputeTextureSize(64, 64, kTexFormatRGBA32);
    const std::vector<uint8_t> data(size_t(face) * 6, 0x33);
    const TextureID texture = NewTexture();
    CountCalls();
    // The call takes both the size of all the data and the distance from one face to the next.
    // With a single level that distance is the size of one 64x64 image.
    m_Device->UploadTextureCube(texture, data.data(), int(data.size()), face, 64, kTexFormatRGBA32, 1, 0, 0);
    StopCounting();
    ASSERT_EQ(6u, Uploads().size());
    // GL numbers the six face targets consecutively from positive X, so face i of the data belongs
    // to that constant plus i.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), Uploads()[size_t(i)].target);
    EXPECT_EQ(6 * 16384, TrackedBytes(texture));
    EXPECT_EQ(0, MaxLevel(GL_TEXTURE_CUBE_MAP, texture));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(TextureUploadGLES30Test, VolumesUploadWholeLevelsAndCompressedOnesAreRefusedWithoutAGLCall)
{
    const TextureID volume = NewTexture();
    // The depth halves along with the other sides: four slices of 4x4 and then two of 2x2, which
    // is 256 + 32 = 288 bytes. ARGB32 is converted to RGBA32 of the same size, so the tracked size
    // equals the input.
    const int chain = ComputeTextureSize(4, 4, kTexFormatARGB32) * 4 + ComputeTextureSize(2, 2, kTexFormatARGB32) * 2;
    const std::vector<uint8_t> data(size_t(chain), 0x44);
    CountCalls();
    m_Device->UploadTexture3D(volume, data.data(), chain, 4, 4, 4, kTexFormatARGB32, 2, 0);
    StopCounting();
    ASSERT_EQ(2u, Uploads().size());
    EXPECT_EQ("texImage3D", Uploads()[0].call);
    EXPECT_EQ(GL_RGBA8, Uploads()[0].internalFormat);
    EXPECT_EQ(4, Uploads()[0].depth);
    EXPECT_EQ(2, Uploads()[1].depth);
    EXPECT_EQ(chain, TrackedBytes(volume));
    EXPECT_EQ(1, MaxLevel(GL_TEXTURE_3D, volume));

    const TextureID compressed = NewTexture();
    const std::vector<uint8_t> blocks(64, 0);
    LogCapture log;
    CountCalls();
    m_Device->UploadTexture3D(compressed, blocks.data(), int(blocks.size()), 4, 4, 4, kTexFormatETC2_RGB, 1, 0);
    StopCounting();
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("Compressed 3D textures are not supported!"));
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(0u, m_Device->GetNativeTextureName(compressed)) << "no texture was made";
    // 0 and not -1: the ID has a tracker entry, but no bytes are counted for it.
    EXPECT_EQ(0, TrackedBytes(compressed));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(TextureUploadGLES30Test, FormatsWithoutAGLFormAreRefusedWithTheirNumber)
{
    const std::vector<uint8_t> data(256, 0);
    // Each format goes through the 2D, cube and 3D entry points, and each call must log its own
    // message, hence three. The number in the text tells which format the caller passed.
    for (int format : {14, 20}) {
        SCOPED_TRACE(format);
        const TextureID texture = NewTexture();
        LogCapture log;
        CountCalls();
        m_Device->UploadTexture2D(texture, 2, data.data(), int(data.size()), 4, 4, format, 1, 0, 0, 0, 0);
        m_Device->UploadTextureCube(texture, data.data(), int(data.size()), 32, 2, format, 1, 0, 0);
        m_Device->UploadTexture3D(texture, data.data(), int(data.size()), 2, 2, 2, format, 1, 0);
        StopCounting();
        EXPECT_TRUE(Uploads().empty());
        ASSERT_EQ(3u, log.Count());
        for (const std::string& message : log.GetMessages())
            EXPECT_NE(std::string::npos, message.find("Format not supported: " + std::to_string(format) + "!"));
    }
}

// One upload whose data ends too early. expectedUploads counts GL calls, so for a cube it is faces
// times levels.
struct ShortDataCase {
    const char* name;
    /// Uploads into the texture from data of exactly `bytes` bytes.
    std::function<void(GfxDeviceGLES30&, TextureID, const uint8_t*, int)> upload;
    int bytes;
    size_t expectedUploads;
};

TEST_P(TextureUploadGLES30Test, DataShortOfItsChainUploadsOnlyTheLevelsThatFit)
{
    // The levels take 256, 64, 16 and 4 bytes, so they end at 256, 320, 336 and 340. The volume's
    // levels end at 256, 288 and 292. The expected counts below follow from these ends.
    const int chain2D = ComputeMipLevelOffset(8, 8, kTexFormatRGBA32, 4);
    const int face = chain2D;
    const int chain3D = ComputeTextureSize(4, 4, kTexFormatRGBA32) * 4 + ComputeTextureSize(2, 2, kTexFormatRGBA32) * 2 +
                        ComputeTextureSize(1, 1, kTexFormatRGBA32);
    // The sub-data case needs a texture that already has storage, so this one is uploaded in full
    // before any log is captured.
    const TextureID flat = NewTexture();
    const std::vector<uint8_t> full(size_t(chain2D), 0x10);
    m_Device->UploadTexture2D(flat, 2, full.data(), chain2D, 8, 8, kTexFormatRGBA32, 4, 0, 0, 0, 0);
    const ShortDataCase cases[] = {
        {"2D: the last level is left out",
         [](GfxDeviceGLES30& d, TextureID t, const uint8_t* p, int n) {
             // 339 bytes hold the levels that end at 256, 320 and 336, but not the one that ends
             // at 340.
             d.UploadTexture2D(t, 2, p, n, 8, 8, kTexFormatRGBA32, 4, 0, 0, 0, 0);
         },
         chain2D - 1, 3},
        {"2D with levels skipped",
         [](GfxDeviceGLES30& d, TextureID t, const uint8_t* p, int n) {
             // Level 0 is skipped and the last level does not fit, which leaves the two in
             // between.
             d.UploadTexture2D(t, 2, p, n, 8, 8, kTexFormatRGBA32, 4, 0, 1, 0, 0);
         },
         chain2D - 1, 2},
        {"2D with the skipped levels alone past the data",
         [](GfxDeviceGLES30& d, TextureID t, const uint8_t* p, int n) {
             // The first level wanted starts at byte 320, past the 200 bytes given, so nothing is
             // uploaded. The offset of the skipped levels has to be checked too, not just the size
             // of the level.
             d.UploadTexture2D(t, 2, p, n, 8, 8, kTexFormatRGBA32, 4, 0, 2, 0, 0);
         },
         200, 0},
        {"cube: the last face misses its last level",
         [face](GfxDeviceGLES30& d, TextureID t, const uint8_t* p, int n) {
             // Six faces of four levels are 24 uploads, and the missing byte costs only the very
             // last of them.
             d.UploadTextureCube(t, p, n, face, 8, kTexFormatRGBA32, 4, 0, 0);
         },
         face * 6 - 1, 23},
        {"cube whose faces overlap past the data",
         [face](GfxDeviceGLES30& d, TextureID t, const uint8_t* p, int n) {
             // The faces are 680 bytes apart in 2040 bytes of data. Those at 0, 680 and 1360 fit
             // with all four levels, and the fourth would start right at the end: 3 * 4 = 12
             // uploads.
             d.UploadTextureCube(t, p, n, face * 2, 8, kTexFormatRGBA32, 4, 0, 0);
         },
         face * 6, 12},
        {"3D: the last level is left out",
         [](GfxDeviceGLES30& d, TextureID t, const uint8_t* p, int n) {
             // 291 bytes hold the first two levels, which end at 256 and 288, but not the last
             // one.
             d.UploadTexture3D(t, p, n, 4, 4, 4, kTexFormatRGBA32, 3, 0);
         },
         chain3D - 1, 2},
        {"sub-data",
         [flat](GfxDeviceGLES30& d, TextureID, const uint8_t* p, int n) {
             // A sub-upload is a single rectangle, so one missing byte out of 256 refuses it as a
             // whole.
             d.UploadTextureSubData2D(flat, p, n, 0, 0, 0, 8, 8, kTexFormatRGBA32, 0);
         },
         8 * 8 * 4 - 1, 0},
    };
    for (const ShortDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureID texture = NewTexture();
        const std::vector<uint8_t> data(size_t(c.bytes), 0x20);
        LogCapture log;
        CountCalls();
        c.upload(*m_Device, texture, data.data(), c.bytes);
        StopCounting();
        EXPECT_EQ(c.expectedUploads, Uploads().size());
        // One message per upload call, however many levels are left out: the cube with the wide
        // face distance loses twelve and still logs once.
        ASSERT_EQ(1u, log.Count());
        EXPECT_NE(std::string::npos, log.GetMessages()[0].find("data of " + std::to_string(c.bytes) + " bytes holds"))
            << log.GetMessages()[0];
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
    // A texture of fewer levels than asked for is still complete: its maximum level is the last one uploaded.
    const TextureID texture = NewTexture();
    // Again one byte short, and white throughout, so that any level which is sampled gives the
    // same colour.
    const std::vector<uint8_t> shortChain(size_t(chain2D - 1), 0xFF);
    LogCapture log;
    m_Device->UploadTexture2D(texture, 2, shortChain.data(), chain2D - 1, 8, 8, kTexFormatRGBA32, 4, 0, 0, 0, 0);
    // Levels 0 to 2 were uploaded although four were asked for. Had the maximum level stayed at 3,
    // GL would treat the texture as incomplete.
    EXPECT_EQ(2, MaxLevel(GL_TEXTURE_2D, texture));
    m_Device->SetTextureParams(texture, 2, kFilterTrilinear, kWrapClamp, 1, true, 0);
    // Drawing 8x8 into 2x2 shrinks it by 4, which selects level 2, the last one present.
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), SampledPixel(texture, 2, 2, 1, 1));
}

// The TEST_P bodies above run only through this instantiation. Its single value runs each of them
// once.
INSTANTIATE_TEST_SUITE_P(Api, TextureUploadGLES30Test, ::testing::Values(3));
}

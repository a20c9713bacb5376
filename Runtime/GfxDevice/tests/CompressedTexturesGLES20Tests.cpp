// Compressed textures the OpenGL ES 2.0 device cannot take on Mesa: DXT, ETC1 (support taken
// away in the caps), PVRTC and ATC (Mesa has none) are decoded on the CPU, and a texture drawn
// over the target shows the decoder's texels, pixel for pixel.
#include "GLES20DeviceFixture.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
class CompressedTexturesGLES20Test : public GLES20DeviceTest {};

// Each case uploads random blocks in a format the caps report as unsupported, draws the texture
// over a viewport of its own size and compares the target with a direct call to the decoder. It
// shows that upload and drawing keep the decoder's texels, not that the decoder itself is right.
TEST_P(CompressedTexturesGLES20Test, FormatsTheGPULacksDrawTheDecodersTexels)
{
    const struct {
        const char* name;
        int format;
        int width, height;
        bool forceOff;
    } cases[] = {
        {"DXT1", kTexFormatDXT1, 8, 8, true},         {"DXT5", kTexFormatDXT5, 8, 4, true},
        {"ETC1", kTexFormatETC1_RGB, 8, 8, true},     {"PVRTC 2 bpp", kTexFormatPVRTC_RGB2, 16, 8, false},
        {"PVRTC 4 bpp", kTexFormatPVRTC_RGBA4, 8, 8, false}, {"ATC", kTexFormatATC_RGB, 8, 8, false},
    };
    // A fixed seed gives the same blocks on every run, so a failure can be repeated.
    std::mt19937 random(21);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.forceOff)
            m_Caps->Caps().supportsTextureFormat[c.format] = false;
        // For the cases without forceOff this checks the driver: if it took the format itself, the
        // CPU path would not be what is tested.
        ASSERT_FALSE(m_Caps->Caps().supportsTextureFormat[c.format]);
        std::vector<uint8_t> blocks(size_t(ComputeTextureSize(c.width, c.height, c.format)));
        for (uint8_t& b : blocks)
            b = uint8_t(random());
        std::vector<uint8_t> expected(size_t(c.width) * c.height * 4);
        ASSERT_TRUE(DecodeCompressedImage(c.format, c.width, c.height, blocks.data(), c.width, c.height,
                                          expected.data()));
        const TextureID texture = GfxDevice::CreateTextureID();
        m_Device->UploadTexture2D(texture, 2, blocks.data(), int(blocks.size()), c.width, c.height, c.format, 1, 0, 0,
                                  0, 0);
        m_Device->SetTextureParams(texture, 2, 0, 1, 1, false, 0);
        m_Device->SetViewport(0, 0, c.width, c.height);
        // Clears away what the previous case drew, so that its pixels cannot be taken for this
        // one's.
        ClearTo(0, 0, 1);
        m_Device->DrawTextureFullScreen(texture);
        m_Device->InvalidateState();
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Four bytes per texel, rows packed: in the 16-wide case, pixel (3, 2) starts at
                // (2 x 16 + 3) x 4 = 140.
                const uint8_t* texel = &expected[size_t(y * c.width + x) * 4];
                const std::vector<int> want = {texel[0], texel[1], texel[2], texel[3]};
                // The count rises only on a mismatch, and only the first three are printed, so a
                // wholly wrong image does not flood the log; the total is checked after the loops.
                if (PixelAt(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(0, wrong);
        m_Device->DeleteTexture(texture);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
}

INSTANTIATE_TEST_SUITE_P(Api, CompressedTexturesGLES20Test, ::testing::Values(2));
}  // namespace

// The interim OpenGL ES device on Mesa: the probe's strings and limits, clears read back through
// screenshots, read-back clipped to the image, and the present callback.
#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/PixelImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// Runs the device made by CreateGLESDevice on a real GL context, once for API level 2 and once for
// level 3. SetUp makes a 16x8 framebuffer current before it creates the device, so clears,
// screenshots and read-backs all work on that image. Creating the device fills the global
// gGraphicsCaps, which the tests read; TearDown resets it together with the shader cache folder
// and the device root. The last test needs no context and asks for levels that have no device.
class InterimGLESDeviceTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The probe sets up the shader binary cache: keep it in a device root of the test.
        char pattern[] = "/tmp/orvel-interimgles-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array,
        // and the path is copied only afterwards.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        Device::SetDeviceRoot(m_Root);
        m_Context.reset(EAGLContext::Create(GetParam() == 3 ? kEAGLRenderingAPIOpenGLES3 : kEAGLRenderingAPIOpenGLES2));
        ASSERT_NE(nullptr, m_Context);
        EAGLContext::SetCurrentContext(m_Context.get());
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        // Core OpenGL ES 2 has no 8-bit RGBA renderbuffer format. Four bits per channel still hold
        // 0 and 1 exactly, so the read-back gives 0 and 255 on both levels.
        glRenderbufferStorage(GL_RENDERBUFFER, GetParam() == 3 ? GL_RGBA8 : GL_RGBA4, 16, 8);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        m_Device.reset(CreateGLESDevice(GetParam(), 512));
        ASSERT_NE(nullptr, m_Device);
        m_Device->SetViewport(0, 0, 16, 8);
    }
    void TearDown() override
    {
        // The device goes while its context is still current, and so do the GL names; the context
        // is released only after them.
        m_Device.reset();
        gGraphicsCaps = GraphicsCaps();
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Renderbuffer);
        EAGLContext::SetCurrentContext(nullptr);
        m_Context.reset();
        SetShaderBinaryCacheFolder("");
        Device::SetDeviceRoot("");
        DeleteFileOrDirectory(m_Root.c_str());
    }

    std::unique_ptr<EAGLContext> m_Context;
    std::unique_ptr<GfxDevice> m_Device;
    GLuint m_Renderbuffer = 0, m_Framebuffer = 0;
    std::string m_Root;
};

TEST_P(InterimGLESDeviceTest, ProbeFillsTheStringsAndLimits)
{
    EXPECT_FALSE(gGraphicsCaps.rendererString.empty());
    EXPECT_NE("<unknown>", gGraphicsCaps.rendererString);
    EXPECT_EQ(30, gGraphicsCaps.shaderCaps);
    EXPECT_EQ(4, gGraphicsCaps.maxLights);
    // SetUp passed 512 MB, and a quarter of that is 128.
    EXPECT_EQ(128.0f, gGraphicsCaps.videoMemoryMB);
    EXPECT_GE(gGraphicsCaps.maxRenderTextureSize, 1024);
    EXPECT_TRUE(gGraphicsCaps.isPowerVR);
    EXPECT_EQ(GetParam() == 3 ? kGfxRendererGLES30 : kGfxRendererGLES20, m_Device->GetRenderer());
    // Each level gets its own device.
    if (GetParam() == 3)
        EXPECT_NE(nullptr, dynamic_cast<GfxDeviceGLES30*>(m_Device.get()));
    else
        EXPECT_NE(nullptr, dynamic_cast<GfxDeviceGLES20*>(m_Device.get()));
    // The library text can be parsed only after this prefix of ten characters; with any other
    // version string "n/a" would be a correct result.
    if (gGraphicsCaps.driverVersionString.compare(0, 10, "OpenGL ES ") == 0) {
        EXPECT_NE("n/a", gGraphicsCaps.driverLibraryString);
    }
}

TEST_P(InterimGLESDeviceTest, ClearedPixelsComeBackThroughScreenshotAndReadback)
{
    const float color[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
    std::vector<uint8_t> pixels(16 * 8 * 4);
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 16, 8, pixels.data()));
    EXPECT_EQ(255, pixels[0]);
    EXPECT_EQ(0, pixels[1]);
    EXPECT_FALSE(m_Device->CaptureScreenshot(0, 0, 0, 8, pixels.data()));

    // A rectangle that overruns the image is clipped; nothing past it is written.
    const int kWidth = 4, kHeight = 4;
    // The image takes 4 * 4 * 4 = 64 bytes and another 64 follow it, all filled with 0x11, so a
    // write past the end shows up.
    std::vector<uint8_t> storage(size_t(kWidth * kHeight * 4 + 64), 0x11);
    PixelImage image(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, storage.data());
    EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, 8, 8, 2, 2));
    // An 8x8 rectangle placed at (2, 2) keeps only 2x2 pixels of the 4x4 image. Its first pixel is
    // at byte (2 * 4 + 2) * 4 = 40.
    EXPECT_EQ(255, storage[(2 * kWidth + 2) * 4]);
    EXPECT_EQ(0x11, storage[0]) << "outside the destination rectangle";
    for (size_t i = size_t(kWidth * kHeight * 4); i < storage.size(); ++i)
        ASSERT_EQ(0x11, storage[i]) << "written past the image at " << i;
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, 8, 8, 4, 0)) << "entirely outside";
}

GfxDeviceStats s_Presented;
int s_Presents = 0;
// The callback is a plain function without a context argument, so it leaves its results in
// namespace variables. The statistics are copied because the test reads them after the present has
// returned.
void RecordPresent(const GfxDeviceStats& stats)
{
    s_Presented = stats;
    ++s_Presents;
}

TEST_P(InterimGLESDeviceTest, PresentHandsTheFrameStatisticsToTheCallback)
{
    SetGfxPresentCallback(RecordPresent);
    s_Presents = 0;
    m_Device->GetFrameStats().counters.drawCalls = 3;
    m_Device->PresentFrameWithFlag(0);
    EXPECT_EQ(1, s_Presents);
    EXPECT_EQ(3, s_Presented.counters.drawCalls);
    // Null takes the callback out: the second present leaves the count at 1, and later tests do
    // not reach RecordPresent.
    SetGfxPresentCallback(nullptr);
    m_Device->PresentFrame();
    EXPECT_EQ(1, s_Presents);
}

TEST_P(InterimGLESDeviceTest, BuildsGlslProgramsOfItsKind)
{
    const bool core = GetParam() == 3;
    // One text carries both stages, separated by VERTEX and FRAGMENT. In GLSL ES 3.00 the #version
    // line must come first, so it follows the "!!GLES3" prefix directly.
    const EngineString text = EngineString(core ? "!!GLES3#version 300 es\n" : "!!GLES") +
                              "#ifdef VERTEX\n" + (core ? "in" : "attribute") +
                              " highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
                              "#ifdef FRAGMENT\n" +
                              (core ? "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = vec4(1.0); }\n"
                                    : "void main() { gl_FragColor = vec4(1.0); }\n") +
                              "#endif\n";
    GpuProgramCreateInfo info;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(text, info));
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_NE(nullptr, info.params);
}

INSTANTIATE_TEST_SUITE_P(Api, InterimGLESDeviceTest, ::testing::Values(2, 3));

TEST(CreateGLESDeviceTest, OtherApiLevelsGiveNoDevice)
{
    EXPECT_EQ(nullptr, CreateGLESDevice(1, 0));
    EXPECT_EQ(nullptr, CreateGLESDevice(0, 0));
}
}

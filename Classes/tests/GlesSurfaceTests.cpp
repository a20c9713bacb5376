// Display surfaces on Mesa: which GL objects exist for which parameters, the resolve and the
// blit of an off-screen target to the system buffer (read back pixel by pixel), rebuilds, and
// tear-downs that release nothing twice.
#include "Classes/Orvel/GlesHelper.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Platform/GL/GLPlatform.h"
#include "Platform/QuartzCore/CAEAGLLayer.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Player/tests/PngTestSupport.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Filled directly by glReadPixels with GL_RGBA and GL_UNSIGNED_BYTE, so it must stay four single
// bytes in exactly this order.
struct SurfacePixel {
    unsigned char r, g, b, a;
};

class GlesSurfaceTest : public ::testing::Test {
protected:
    /// The device's shader cache is made under this root, not the user's home.
    TemporaryDeviceRoot deviceRoot;

    // Called by the tests themselves rather than from SetUp, because they need different API
    // versions. It has to run before Recreate, which uses the surface's layer and context.
    void Start(EAGLRenderingAPI api)
    {
        // The screen manager's blit texture is an engine object.
        if (!InstanceIDMap::Exists())
            InstanceIDMap::Create();
        GLPlatformConfig config;
        GLPlatform::Configure(config);
        context.reset(EAGLContext::Create(api));
        ASSERT_NE(nullptr, context);
        // The context must be current before the feature flags and the device are set up, since GL
        // can be queried only through a current context.
        ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
        InitGLFeatureFlags();
        device = static_cast<InterimGLESDevice*>(CreateGLESDevice(static_cast<int>(api), 0));
        SetGfxDevice(device);
        surface.layer = &layer;
        surface.context = context.get();
    }
    void TearDown() override
    {
        // The order matters: the surfaces go first, while the context that owns their GL names is
        // still current, then the blit texture while the device is still set, and the context
        // last.
        DestroyAllRenderingSurfaces(&surface);
        // Tests that never blitted an off-screen target may have no such texture, so both lookups
        // may give null.
        if (ScreenManager* screen = GetScreenManagerPtr())
            if (LowerResBlitTexture* blit = screen->FindLowerResBlitTexture())
                DestroySingleObject(blit);
        SetGfxDevice(nullptr);
        // The capabilities are global; resetting them keeps the values of an ES 3 test out of a
        // following ES 2 test.
        gGraphicsCaps = GraphicsCaps();
        EAGLContext::SetCurrentContext(nullptr);
        context.reset();
    }
    // A render size of 0 by 0 stands for the layer's own size. The layer size is used twice, for
    // the bounds and for the rebuild call, and the two must agree.
    void Recreate(unsigned layerW, unsigned layerH, int renderW, int renderH, int samples, bool use24bitDepth = true)
    {
        layer.setBounds(CGRectMake(0, 0, static_cast<float>(layerW), static_cast<float>(layerH)));
        // With a scale of 1, a layer of 64 by 32 points is also 64 by 32 pixels, so the tests can
        // use one set of numbers.
        layer.setContentsScale(1.0f);
        RenderingSurfaceParams params;
        params.msaaSampleCount = samples;
        params.renderW = renderW;
        params.renderH = renderH;
        params.use32bitColor = true;
        params.use24bitDepth = use24bitDepth;
        RecreateRenderingSurface(&surface, params, layerW, layerH);
    }
    static GLenum Status(unsigned framebuffer)
    {
        // The framebuffer stays bound after the check, and the device is not told. Code that draws
        // afterwards has to bind its own target.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    static GLint AttachmentType(unsigned framebuffer, GLenum attachment)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // GL reports GL_NONE when nothing is attached. Starting from the same value makes a failed
        // query read as a missing attachment too.
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        return type;
    }
    SurfacePixel ReadSystemPixel(int x, int y)
    {
        // Starts as zeros, so a read that fails cannot pass for a red or green pixel.
        SurfacePixel pixel = {0, 0, 0, 0};
        glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        return pixel;
    }
    // Fills the engine's colour buffer: red on the left half, green on the right.
    void DrawHalves()
    {
        RenderSurfaceBase* color = surface.orvelColorBuffer;
        // Goes through the device, so that it binds whichever framebuffer belongs to the engine's
        // colour buffer: multisampled, off-screen or system.
        device->SetRenderTargets(1, &color, surface.orvelDepthBuffer);
        glEnable(GL_SCISSOR_TEST);
        // Clears respect the scissor box, so two clears paint two halves. With a target 64 wide,
        // columns 0 to 31 turn red and 32 to 63 green; with 32 the seam is at 16.
        GLsizei half = static_cast<GLsizei>(surface.targetW / 2);
        glScissor(0, 0, half, static_cast<GLsizei>(surface.targetH));
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(half, 0, half, static_cast<GLsizei>(surface.targetH));
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left on, the scissor would also cut later clears and framebuffer blits down to the right
        // half.
        glDisable(GL_SCISSOR_TEST);
    }

    // Fills the framebuffer of the engine's colour buffer with one colour (bound here: the
    // device does not know that the present bound others).
    void Fill(float r, float g, float b)
    {
        // Picks the buffer where a frame starts its way to the screen: the multisampled one if it
        // exists, else the off-screen target, else the system buffer. Filling a later one would be
        // overwritten by the resolve or the blit.
        glBindFramebuffer(GL_FRAMEBUFFER, surface.msaaFB != 0 ? surface.msaaFB
                                          : surface.targetFB != 0 ? surface.targetFB : surface.systemFB);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    std::unique_ptr<EAGLContext> context;
    CAEAGLLayer layer;
    OrvelRenderingSurface surface;
    InterimGLESDevice* device = nullptr;
};

TEST_F(GlesSurfaceTest, RenderSizeOfTheLayerDrawsStraightIntoTheSystemFramebuffer)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    Recreate(64, 32, 0, 0, 0);
    EXPECT_NE(0u, surface.systemFB);
    EXPECT_NE(0u, surface.systemColorRB);
    EXPECT_EQ(0u, surface.targetFB);
    EXPECT_EQ(0u, surface.targetColorRT);
    EXPECT_EQ(0u, surface.msaaFB);
    // With no off-screen target the engine's buffers are the system's, so there is no separate
    // system pair.
    EXPECT_EQ(nullptr, surface.systemColorBuffer);
    EXPECT_EQ(nullptr, surface.systemDepthBuffer);
    ASSERT_NE(nullptr, surface.orvelColorBuffer);
    EXPECT_EQ(surface.systemColorRB, AsRenderSurfaceGLES(surface.orvelColorBuffer)->renderbufferName);
    EXPECT_EQ(surface.systemFB, AsRenderSurfaceGLES(surface.orvelColorBuffer)->framebuffer);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), Status(surface.systemFB));
    EXPECT_EQ(GL_RENDERBUFFER, AttachmentType(surface.systemFB, GL_DEPTH_ATTACHMENT));
    // Two surfaces, the engine's colour and depth. The off-screen test below expects four, because
    // the system pair is added there.
    EXPECT_EQ(2, GetDisplaySurfaceCountGLES());

    // An explicit render size equal to the layer's is the same case.
    Recreate(64, 32, 64, 32, 0);
    EXPECT_EQ(0u, surface.targetFB);
}

TEST_F(GlesSurfaceTest, OffscreenTargetIsBlittedToTheSystemSize)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    Recreate(64, 32, 32, 16, 0);
    ASSERT_NE(0u, surface.targetFB);
    ASSERT_NE(0u, surface.targetColorRT);
    // The target is 32 by 16 and the system buffer 64 by 32, so the present has to enlarge by two
    // in both directions.
    EXPECT_EQ(32u, surface.targetW);
    EXPECT_EQ(64u, surface.systemW);
    ASSERT_NE(nullptr, surface.systemColorBuffer);
    ASSERT_NE(nullptr, surface.systemDepthBuffer);
    EXPECT_EQ(surface.targetColorRT, AsRenderSurfaceGLES(surface.orvelColorBuffer)->textureName);
    EXPECT_EQ(surface.targetFB, AsRenderSurfaceGLES(surface.orvelColorBuffer)->framebuffer);
    EXPECT_EQ(64u, surface.systemColorBuffer->width);
    EXPECT_EQ(4, GetDisplaySurfaceCountGLES());

    DrawHalves();
    PreparePresentRenderingSurface(&surface, context.get());
    // Column 2 comes from about column 1 of the target and column 61 from about column 30. Both
    // are far from the seam at 16, so filtering cannot mix the two colours there.
    SurfacePixel left = ReadSystemPixel(2, 16);
    SurfacePixel right = ReadSystemPixel(61, 16);
    EXPECT_EQ(255, left.r);
    EXPECT_EQ(0, left.g);
    EXPECT_EQ(0, right.r);
    EXPECT_EQ(255, right.g);
    EXPECT_EQ(0u, glGetError());

    // The screen manager's lower-resolution blit texture stood for the target.
    LowerResBlitTexture* blit = GetScreenManager().FindLowerResBlitTexture();
    ASSERT_NE(nullptr, blit);
    EXPECT_EQ(32, blit->GetDataWidth());
    EXPECT_EQ(16, blit->GetDataHeight());
    EXPECT_FLOAT_EQ(1.0f / 32.0f, blit->GetTexelSizeX());
    EXPECT_FLOAT_EQ(1.0f / 16.0f, blit->GetTexelSizeY());
    // The engine texture has its own ID, and the map leads from it to the GL name. It must point
    // at the target's texture, or the blit would sample something else.
    TextureNameMap::iterator mapped = GetTextureNameMap().Find(blit->GetTextureID());
    ASSERT_NE(GetTextureNameMap().end(), mapped);
    EXPECT_EQ(surface.targetColorRT, mapped->second);
    // A target that goes away takes its name out of the map.
    DestroyAllRenderingSurfaces(&surface);
    // A stale entry would be dangerous, because GL may give the freed name to a different texture.
    EXPECT_EQ(GetTextureNameMap().end(), GetTextureNameMap().Find(blit->GetTextureID()));
}

TEST_F(GlesSurfaceTest, MultisampledBufferIsResolvedIntoTheSystemFramebuffer)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    ASSERT_TRUE(gSupportsMSAA);
    Recreate(64, 32, 0, 0, 4);
    EXPECT_EQ(4, surface.msaaSamples);
    ASSERT_NE(0u, surface.msaaFB);
    // The engine must draw into the multisampled renderbuffer; the system buffer receives the
    // picture only through the resolve at the present.
    EXPECT_EQ(surface.msaaColorRB, AsRenderSurfaceGLES(surface.orvelColorBuffer)->renderbufferName);
    EXPECT_EQ(4, surface.orvelColorBuffer->samples);
    EXPECT_EQ(GL_RENDERBUFFER, AttachmentType(surface.msaaFB, GL_DEPTH_ATTACHMENT));
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), Status(surface.msaaFB));

    DrawHalves();
    PreparePresentRenderingSurface(&surface, context.get());
    EXPECT_EQ(255, ReadSystemPixel(2, 16).r);
    EXPECT_EQ(255, ReadSystemPixel(61, 16).g);
}

// A pending screenshot is read at the present after the multisample resolve: it holds the frame
// being presented, not the one before it, with and without an off-screen target, at the
// rendering size.
TEST_F(GlesSurfaceTest, AScreenshotHoldsTheFrameTheResolveHasJustWritten)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    ASSERT_TRUE(gSupportsMSAA);
    // The picture has the rendering size: a render size of 0 gives the layer's 64 by 32, while the
    // second case gives 32 by 16 although the screen stays 64 by 32.
    const struct Case {
        int renderW, renderH;
        unsigned width, height;
    } cases[] = {{0, 0, 64, 32}, {32, 16, 32, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderW);
        Recreate(64, 32, c.renderW, c.renderH, 4);
        surface.allowScreenshot = true;
        ASSERT_EQ(4, surface.msaaSamples);
        // Presents a green frame first, so that the resolved buffer holds a known old picture. A
        // screenshot read before the next resolve would show green instead of red.
        Fill(0.0f, 1.0f, 0.0f);
        PreparePresentRenderingSurface(&surface, context.get());
        const std::string path = deviceRoot.Path() + "/resolved-" + std::to_string(c.renderW) + ".png";
        Fill(1.0f, 0.0f, 0.0f);
        RequestScreenshotAtPath(path.c_str());
        PreparePresentRenderingSurface(&surface, context.get());
        // The present uses up the request, so the following frame does not write the file again.
        EXPECT_FALSE(IsScreenshotRequested());
        // The file must be complete before it is decoded, so the test waits for the writer first.
        WaitForScreenshotWriter();
        const DecodedImage picture = DecodePNG(path);
        ASSERT_TRUE(picture.ok);
        EXPECT_EQ(c.width, picture.width);
        EXPECT_EQ(c.height, picture.height);
        // Checks the first and the last pixel, for example 0 and 2047 at 64 by 32. A pixel takes
        // four bytes, so the last one starts at byte 8188.
        for (unsigned pixel : {0u, picture.width * picture.height - 1}) {
            EXPECT_EQ(255, picture.rgba[pixel * 4]) << "pixel " << pixel;
            EXPECT_EQ(0, picture.rgba[pixel * 4 + 1]) << "pixel " << pixel;
        }
        EXPECT_EQ(255, ReadSystemPixel(2, 16).r) << "the frame is still presented";
    }
}

TEST_F(GlesSurfaceTest, WithoutTheMultisampleExtensionSamplesStayZero)
{
    Start(kEAGLRenderingAPIOpenGLES2);
    ASSERT_FALSE(gSupportsMSAA) << "Mesa's OpenGL ES 2.0 extension list has no APPLE multisampling";
    Recreate(64, 32, 0, 0, 4);
    // Four samples were asked for, but without support the surface falls back to none and makes no
    // multisampled objects. The draw below shows that the picture still reaches the system buffer.
    EXPECT_EQ(0, surface.msaaSamples);
    EXPECT_EQ(0u, surface.msaaFB);
    EXPECT_EQ(0u, surface.msaaColorRB);
    DrawHalves();
    PreparePresentRenderingSurface(&surface, context.get());
    EXPECT_EQ(255, ReadSystemPixel(2, 16).r);
}

TEST_F(GlesSurfaceTest, DepthFormatFollowsTheOptionsAndPackedDepthStencil)
{
    Start(kEAGLRenderingAPIOpenGLES2);
    // Stencil comes only with the packed format. The last case has packed support but asks for
    // 16-bit depth, and so gets no stencil either.
    struct Case {
        bool use24bitDepth;
        bool packed;
        unsigned format;
        GLint stencil;
    } cases[] = {
        {true, true, GL_DEPTH24_STENCIL8_OES, GL_RENDERBUFFER},
        {true, false, GL_DEPTH_COMPONENT24_OES, GL_NONE},
        {false, true, GL_DEPTH_COMPONENT16, GL_NONE},
    };
    for (const Case& c : cases) {
        DestroyAllRenderingSurfaces(&surface);
        // A fresh structure keeps no formats or sizes from the previous case, so the next Recreate
        // has to build everything. The layer and context must then be set again.
        surface = OrvelRenderingSurface();
        surface.layer = &layer;
        surface.context = context.get();
        // Overrides the detected capability. It has to happen before Recreate, which chooses the
        // depth format from it.
        gSupportsPackedDepthStencil = c.packed;
        Recreate(32, 32, 0, 0, 0, c.use24bitDepth);
        EXPECT_EQ(c.format, surface.depthFormat);
        EXPECT_EQ(GL_RENDERBUFFER, AttachmentType(surface.systemFB, GL_DEPTH_ATTACHMENT));
        EXPECT_EQ(c.stencil, AttachmentType(surface.systemFB, GL_STENCIL_ATTACHMENT))
            << "24-bit " << c.use24bitDepth << ", packed " << c.packed;
    }
    // Puts back the flags detected from the real context after the loop has overwritten one of
    // them.
    InitGLFeatureFlags();
}

TEST_F(GlesSurfaceTest, RebuildsOnlyWhatChangedAndKeepsTheDepthBufferAttached)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    Recreate(64, 32, 0, 0, 0);
    // Kept to compare after the second call: unchanged names show that the objects were left in
    // place.
    unsigned systemFB = surface.systemFB;
    unsigned depthRB = surface.depthRB;

    // Same parameters again: nothing is rebuilt.
    Recreate(64, 32, 0, 0, 0);
    EXPECT_EQ(systemFB, surface.systemFB);
    EXPECT_EQ(depthRB, surface.depthRB);

    // Another colour depth rebuilds the system surface; the depth buffer stays on it.
    RenderingSurfaceParams params;
    params.use32bitColor = false;
    params.use24bitDepth = true;
    RecreateRenderingSurface(&surface, params, 64, 32);
    // Turning 32-bit colour off selects the 16-bit RGB565 format.
    EXPECT_EQ(static_cast<unsigned>(GL_RGB565), surface.colorFormat);
    EXPECT_NE(0u, surface.depthRB);
    EXPECT_EQ(GL_RENDERBUFFER, AttachmentType(surface.systemFB, GL_DEPTH_ATTACHMENT));

    // The same with an off-screen target: its new framebuffer gets the depth buffer too.
    Recreate(64, 32, 32, 16, 0);
    RecreateRenderingSurface(&surface, params, 64, 32);
    EXPECT_EQ(0u, surface.targetFB) << "no render size: back to the layer's";
    params.renderW = 32;
    params.renderH = 16;
    RecreateRenderingSurface(&surface, params, 64, 32);
    // Only the colour depth changes in this last step, while the size stays at 32 by 16. The depth
    // buffer can therefore survive the rebuild, and it must be attached again to the new target
    // framebuffer, or that framebuffer would have no depth.
    params.use32bitColor = true;
    RecreateRenderingSurface(&surface, params, 64, 32);
    ASSERT_NE(0u, surface.targetFB);
    EXPECT_EQ(GL_RENDERBUFFER, AttachmentType(surface.targetFB, GL_DEPTH_ATTACHMENT));
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), Status(surface.targetFB));
}

TEST_F(GlesSurfaceTest, DestroyingTwiceReleasesNothingTwice)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    // An off-screen size together with four samples makes the system, target and multisampled
    // objects exist at once, so the tear-down has all of them to release.
    Recreate(64, 32, 32, 16, 4);
    DestroyAllRenderingSurfaces(&surface);
    EXPECT_EQ(0u, surface.systemFB);
    EXPECT_EQ(0u, surface.targetColorRT);
    EXPECT_EQ(0u, surface.depthRB);
    EXPECT_EQ(nullptr, surface.orvelColorBuffer);
    EXPECT_EQ(0, GetDisplaySurfaceCountGLES());

    // GL hands the freed names out again; a second tear-down must leave these alone.
    GLuint renderbuffers[4], framebuffers[4], textures[2];
    glGenRenderbuffers(4, renderbuffers);
    glGenFramebuffers(4, framebuffers);
    glGenTextures(2, textures);
    for (int i = 0; i < 4; ++i) {
        // A generated name becomes an object only when it is first bound. Without these binds the
        // glIs checks below would return false even if nothing had been deleted.
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
    }
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glBindTexture(GL_TEXTURE_2D, textures[1]);

    // The names in the surface are now zero, and GL ignores deletion of name zero. Had the first
    // call left old names behind, this one would delete the objects just made.
    DestroyAllRenderingSurfaces(&surface);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(glIsRenderbuffer(renderbuffers[i]));
        EXPECT_TRUE(glIsFramebuffer(framebuffers[i]));
    }
    EXPECT_TRUE(glIsTexture(textures[0]));
    EXPECT_TRUE(glIsTexture(textures[1]));
    EXPECT_EQ(0, GetDisplaySurfaceCountGLES());
    glDeleteRenderbuffers(4, renderbuffers);
    glDeleteFramebuffers(4, framebuffers);
    glDeleteTextures(2, textures);
}

TEST_F(GlesSurfaceTest, ContextScopeRestoresThePreviousContext)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    std::unique_ptr<EAGLContext> other(CreateGLContext(context.get()));
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(kEAGLRenderingAPIOpenGLES3, other->GetAPI());
    {
        // The inner block ends the scope object's life before the last check, while the other
        // context still exists.
        ContextCurrentScope scope(other.get());
        EXPECT_EQ(other.get(), EAGLContext::GetCurrentContext());
    }
    EXPECT_EQ(context.get(), EAGLContext::GetCurrentContext());
}

TEST_F(GlesSurfaceTest, GLErrorsArePrintedWithSourceAndLine)
{
    Start(kEAGLRenderingAPIOpenGLES3);
    // Created after Start, so that messages from the set-up are not captured.
    ConsoleCapture capture;
    // An invalid texture target makes GL record GL_INVALID_ENUM, which is 0x0500. GL keeps the
    // error until it is queried, so CheckGLError on the next line still finds it.
    glBindTexture(0x1234, 0);
    CheckGLError("Classes/Orvel/GlesHelper", 42);
    EXPECT_TRUE(capture.Contains("OpenGLES error 0x0500 in Classes/Orvel/GlesHelper:42\n")) << capture.Get();
}
}

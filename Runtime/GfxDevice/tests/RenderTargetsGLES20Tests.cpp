// Render targets of the OpenGL ES 2.0 device on Mesa: render textures of several formats
// round-trip what is drawn into them, redundant target changes count once and framebuffers are
// made once per combination, destroying the active target falls back to the back buffer,
// read-back converts and clips to the image, discards and first-use clears, grabs, display
// surfaces destroyed after they were drawn to.
#include "GLES20DeviceFixture.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Nearly every test follows one path: make a target current, clear or draw through the device,
// then compare read-back pixels, frame counters or GL state with fixed expectations. The fixture
// class supplies that path: MakeTarget creates a colour and depth pair, Use makes it current,
// DrawRedAndGreen paints a two-colour picture, and Destroy releases the pair. Most tests go back
// to the back buffer before they call Destroy, because destroying the active target logs a warning
// and switches targets by itself. All tests work through the shared m_Device, and several
// overwrite flags in m_Caps to force a path.
const int kDimension2D = 2;
const int kDimensionCube = 4;

class RenderTargetsGLES20Test : public GLES20DeviceTest {
protected:
    // Holds plain pointers and has no destructor, so a test that fills one has to hand the
    // surfaces back to the device itself.
    struct Target {
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
    };
    Target MakeTarget(RenderTextureFormat format, int width = kWidth, int height = kHeight)
    {
        Target target;
        target.color = m_Device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), width, height, 1, 0, kDimension2D,
                                                          format, 0);
        // The depth buffer takes the size of the colour surface, since ES 2.0 calls a framebuffer
        // complete only when its attachments have equal dimensions.
        target.depth = m_Device->CreateRenderDepthSurface(0, width, height, 1, kDimension2D, kDepthFormat16, 0);
        // Creation binds the texture on unit 0; the immediate draws here sample no texture.
        m_Device->InvalidateState();
        return target;
    }
    // Takes the pair by reference because DestroyRenderSurface resets the pointer it is given; the
    // round-trip test checks that the colour pointer is null afterwards.
    void Destroy(Target& target)
    {
        m_Device->DestroyRenderSurface(target.color);
        m_Device->DestroyRenderSurface(target.depth);
    }
    void Use(const Target& target) { m_Device->SetRenderTargets(1, &target.color, target.depth); }
    void UseBackBuffer()
    {
        // SetRenderTargets takes the address of a list of colour surfaces, so the pointer needs a
        // local variable to live in.
        RenderSurfaceBase* color = m_Device->GetBackBufferColorSurface();
        m_Device->SetRenderTargets(1, &color, m_Device->GetBackBufferDepthSurface());
    }
    /// Red over the whole target, then a green quad over its left half.
    void DrawRedAndGreen()
    {
        ClearTo(1, 0, 0);
        Opaque();
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateColor(0, 1, 0, 1);
        // The quad runs from -1 to 0 in x and over the full height in y. The colour of a pixel
        // therefore depends on its column alone: column 2 reads green and column 12 red, whatever
        // the row.
        m_Device->ImmediateVertex(-1, -1, 0);
        m_Device->ImmediateVertex(-1, 1, 0);
        m_Device->ImmediateVertex(0, 1, 0);
        m_Device->ImmediateVertex(0, -1, 0);
        m_Device->ImmediateEnd();
    }
    // Works for images of four bytes per pixel only, and x and y must lie inside the image. Pixel
    // (12, 4) is read from bytes 48 to 51 of row 4.
    static std::vector<int> PixelOf(const PixelImage& image, int x, int y)
    {
        const uint8_t* p = image.GetRowPtr(y) + size_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// The expected channels are only 0 or 255. Channels of 4, 5 or 6 bits hold both ends of the range
// exactly, so one set of values serves ARGB32, RGB565 and ARGB4444 without a tolerance.
const std::vector<int> kRedPixel = {255, 0, 0, 255};
const std::vector<int> kGreen = {0, 255, 0, 255};
const std::vector<int> kBlueOpaque = {0, 0, 255, 255};

TEST_P(RenderTargetsGLES20Test, RenderTexturesOfEachFormatRoundTripWhatIsDrawn)
{
    const RenderTextureFormat formats[] = {kRTFormatARGB32, kRTFormatRGB565, kRTFormatARGB4444};
    for (RenderTextureFormat format : formats) {
        SCOPED_TRACE(int(format));
        // A format the caps do not list must give a null surface. The loop then goes on, so the
        // formats after it are still tested.
        if (!m_Caps->Caps().supportsRenderTextureFormat[format]) {
            EXPECT_EQ(nullptr, m_Device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), kWidth, kHeight, 1, 0,
                                                                  kDimension2D, format, 0));
            continue;
        }
        Target target = MakeTarget(format);
        ASSERT_NE(nullptr, target.color);
        ASSERT_NE(nullptr, target.depth);
        Use(target);
        DrawRedAndGreen();
        ImageBuffer image(kWidth, kHeight, kTexFormatRGBA32);
        ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
        EXPECT_EQ(kGreen, PixelOf(image, 2, 4));
        EXPECT_EQ(kRedPixel, PixelOf(image, 12, 4));
        // Leaves the target before it is destroyed, which keeps this test off the path for
        // destroying an active target.
        UseBackBuffer();
        Destroy(target);
        EXPECT_EQ(nullptr, target.color);
    }
}

TEST_P(RenderTargetsGLES20Test, ReadbackConvertsIntoEveryListedImageFormatAndRefusesOthers)
{
    Target target = MakeTarget(kRTFormatARGB32);
    Use(target);
    DrawRedAndGreen();
    ImageBuffer argb(kWidth, kHeight, kTexFormatARGB32);
    ASSERT_TRUE(m_Device->ReadbackImage(argb, 0, 0, kWidth, kHeight, 0, 0));
    // Pixel (2, 4) lies in the green half. In ARGB byte order, opaque green is 255, 0, 255, 0,
    // which differs from the RGBA order 0, 255, 0, 255, so a missing conversion would show.
    const uint8_t* green = argb.GetRowPtr(4) + 2 * 4;
    EXPECT_EQ((std::vector<int>{255, 0, 255, 0}), (std::vector<int>{green[0], green[1], green[2], green[3]}))
        << "alpha first";
    ImageBuffer alpha(kWidth, kHeight, kTexFormatAlpha8);
    EXPECT_TRUE(m_Device->ReadbackImage(alpha, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_EQ(255, alpha.GetRowPtr(0)[0]);
    ImageBuffer rgb(kWidth, kHeight, kTexFormatRGB24);
    EXPECT_TRUE(m_Device->ReadbackImage(rgb, 0, 0, kWidth, kHeight, 0, 0));
    // Column 12 of an image with three bytes per pixel starts at byte 36. It lies in the red half,
    // so its first byte is 255.
    EXPECT_EQ(255, rgb.GetRowPtr(4)[12 * 3]);
    // ARGB4444 can be the format of a render texture, yet as the format of the image to fill it
    // makes the read-back return false.
    ImageBuffer unlisted(kWidth, kHeight, kTexFormatARGB4444);
    EXPECT_FALSE(m_Device->ReadbackImage(unlisted, 0, 0, kWidth, kHeight, 0, 0));
    UseBackBuffer();
    Destroy(target);
}

TEST_P(RenderTargetsGLES20Test, AReadbackRectangleOverrunningTheImageIsClipped)
{
    DrawRedAndGreen();
    // A 6x4 image inside a larger block whose margins must stay untouched.
    const int w = 6, h = 4, margin = 64;
    // The block has 6 * 4 * 4 = 96 bytes of pixels between two margins of 64 bytes, 224 in all.
    // The image is laid over the middle part, so a write before or after its pixels changes a 0xAB
    // in a margin.
    std::vector<uint8_t> block(size_t(w * h * 4 + 2 * margin), 0xAB);
    PixelImage image(w, h, w * 4, kTexFormatRGBA32, block.data() + margin);
    // The first four numbers are the rectangle to read, the next two are where its corner goes in
    // the image, and the last two are the first image pixel that the clipped copy must still
    // reach. With a destination of -2, -1 the rectangle's third column and second row fall on
    // pixel 0, 0.
    struct Case {
        int left, bottom, width, height, destX, destY;
        int expectedX, expectedY;
    } cases[] = {
        {0, 0, kWidth, kHeight, 0, 2, 0, 2},   // rows past the top
        {0, 0, kWidth, kHeight, 3, 0, 3, 0},   // columns past the right
        {4, 4, kWidth, kHeight, -2, -1, 0, 0}, // starts left of and below the image
    };
    for (const Case& c : cases) {
        // Refilled for each case, so that bytes written by the case before cannot pass for a write
        // of this one.
        std::fill(block.begin(), block.end(), 0xAB);
        ASSERT_TRUE(m_Device->ReadbackImage(image, c.left, c.bottom, c.width, c.height, c.destX, c.destY));
        for (int i = 0; i < margin; ++i) {
            ASSERT_EQ(0xAB, block[size_t(i)]);
            ASSERT_EQ(0xAB, block[block.size() - 1 - size_t(i)]);
        }
        // Byte 3 is alpha, which is 255 in the red half as well as the green one. The check thus
        // shows that the pixel is no longer 0xAB without depending on which half was copied there.
        EXPECT_EQ(255, image.GetRowPtr(c.expectedY)[size_t(c.expectedX) * 4 + 3]) << "the first pixel was written";
    }
    // Column 6 is the first one past the right edge of an image 6 wide, so the clipped rectangle
    // is empty and the call reports false.
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, w, 0)) << "nothing lands inside";
}

TEST_P(RenderTargetsGLES20Test, RedundantTargetChangesCountOnceAndFramebuffersAreMadeOncePerCombination)
{
    Target a = MakeTarget(kRTFormatARGB32);
    Target b = MakeTarget(kRTFormatARGB32);
    CountCalls();
    m_Device->ResetFrameStats();
    Use(a);
    Use(a);
    // The first Use(a) leaves the back buffer and counts; the second asks for what is already
    // current and does not.
    EXPECT_EQ(1, m_Device->GetFrameStats().counters.renderTargetChanges);
    // Five rounds make fifteen switches, but only two combinations of colour and depth surfaces
    // need a framebuffer made for them. The back buffer adds none, which is why 2 is expected
    // below. Each round ends on the back buffer, so neither pair is active when it is destroyed.
    for (int frame = 0; frame < 5; ++frame) {
        Use(a);
        ClearTo(0, 0, 1);
        Use(b);
        ClearTo(0, 1, 0);
        UseBackBuffer();
        ClearTo(1, 1, 1);
    }
    EXPECT_EQ(2, GetGLESCallCounts().genFramebuffers);
    EXPECT_EQ(2u, m_Device->GetFramebufferCount());
    Destroy(a);
    EXPECT_EQ(1u, m_Device->GetFramebufferCount()) << "framebuffers of a destroyed surface go";
    Destroy(b);
}

TEST_P(RenderTargetsGLES20Test, TheActiveColorSurfaceIsTheFirstWhateverIndexIsAsked)
{
    Target target = MakeTarget(kRTFormatARGB32);
    Use(target);
    // The index has no effect, even when it is negative or beyond the number of targets set.
    for (int index : {0, 1, 3, 7, -1})
        EXPECT_EQ(target.color, m_Device->GetActiveRenderColorSurface(index)) << "index " << index;
    UseBackBuffer();
    EXPECT_EQ(m_Device->GetBackBufferColorSurface(), m_Device->GetActiveRenderColorSurface(2));
    Destroy(target);
}

TEST_P(RenderTargetsGLES20Test, DestroyingTheActiveTargetWarnsAndTheNextDrawGoesToTheBackBuffer)
{
    // The back buffer is blue before the target is used, so green at the end can only come from
    // the clear that follows the destruction.
    UseBackBuffer();
    ClearTo(0, 0, 1);
    Target target = MakeTarget(kRTFormatARGB32);
    Use(target);
    ClearTo(1, 0, 0);
    LogCapture log;
    // Destroys the two surfaces one by one instead of through Destroy, so that the log can be
    // checked in between: the colour surface gives the one warning, and the depth surface must add
    // no second.
    m_Device->DestroyRenderSurface(target.color);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("RenderTexture warning: Destroying active render texture. Switching to main context.",
              log.GetMessages()[0]);
    m_Device->DestroyRenderSurface(target.depth);
    EXPECT_EQ(1u, log.Count()) << "the target was already switched away";
    EXPECT_EQ(m_Device->GetBackBufferColorSurface(), m_Device->GetActiveRenderColorSurface(0));
    ClearTo(0, 1, 0);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The fixture's m_Target plays the back buffer, so its framebuffer name is the one that must
    // be bound after the clear.
    EXPECT_EQ(GLint(m_Target.Framebuffer()), bound);
    EXPECT_EQ(kGreen, PixelAt(3, 3));
}

TEST_P(RenderTargetsGLES20Test, DisplaySurfacesDrawnToCanBeDestroyedAndTheBackBufferDrawnAfter)
{
    // The shell destroys its colour wrapper first, which moves the targets to the depth wrapper
    // alone without binding them; the depth wrapper's turn must not reach the deleted colour one
    // through what the device applied last.
    ASSERT_EQ(nullptr, GetGfxDevice());
    // The shell's functions reach the device as the current one: the test's device is that until
    // the test ends, and is deleted as such.
    struct CurrentDevice {
        std::unique_ptr<GfxDeviceGLES20>& owner;
        explicit CurrentDevice(std::unique_ptr<GfxDeviceGLES20>& device) : owner(device) { SetGfxDevice(owner.get()); }
        ~CurrentDevice()
        {
            // Ownership has to be given up before the next call, because SetGfxDevice(nullptr)
            // deletes the current device. If the unique_ptr still held it, the device would be
            // deleted twice. m_Device is null from here on.
            owner.release();
            SetGfxDevice(nullptr);
        }
    } current(m_Device);
    GLESOffscreenFramebuffer display;
    display.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kDepth16);
    m_Target.Bind();
    // The number of surfaces is compared with this starting value and not with zero, so display
    // surfaces that already exist do not matter.
    const int surfacesBefore = GetDisplaySurfaceCountGLES();
    RenderSurfaceBase* color = CreateDisplayColorSurfaceGLES(nullptr, 0, 0, kWidth, kHeight, true, 1);
    RenderSurfaceBase* depth = CreateDisplayDepthSurfaceGLES(nullptr, 0, kWidth, kHeight, true, 1);
    SetDisplayFramebufferGLES(color, depth, display.Framebuffer());
    m_Device->SetRenderTargets(1, &color, depth);
    ClearTo(0, 0, 1);
    EXPECT_EQ(kBlueOpaque, PixelAt(3, 3));
    // The order matters to what is tested: with the colour wrapper gone first, the depth wrapper
    // is for a moment the only target left.
    DestroyDisplaySurfaceGLES(color);
    DestroyDisplaySurfaceGLES(depth);
    EXPECT_EQ(surfacesBefore, GetDisplaySurfaceCountGLES());
    EXPECT_EQ(nullptr, m_Device->GetActiveRenderDepthSurface());
    UseBackBuffer();
    ClearTo(0, 1, 0);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(m_Target.Framebuffer()), bound);
    EXPECT_EQ(kGreen, PixelAt(3, 3));
    display.Destroy();
}

TEST_P(RenderTargetsGLES20Test, CubeFacesAreClampedToTheSixFaces)
{
    if (!m_Caps->Caps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube render targets";
    RenderSurfaceBase* cube = m_Device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 8, 8, 1, 0, kDimensionCube,
                                                                 kRTFormatARGB32, 0);
    ASSERT_NE(nullptr, cube);
    // GL numbers the cube faces +X, -X, +Y, -Y, +Z, -Z from 0 to 5. A face of -1 is therefore
    // clamped to 0, which is +X, and 7 to 5, which is -Z, while 2 stays +Y.
    const struct {
        int face;
        GLint attached;
    } cases[] = {{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X}, {2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y},
                 {7, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}};
    for (const auto& c : cases) {
        m_Device->SetRenderTargets(1, &cube, nullptr, 0, c.face);
        // The clear makes the device put its targets to use, so that the query below reads the
        // attachment of the framebuffer for this face.
        ClearTo(0, 0, 0);
        GLint face = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &face);
        EXPECT_EQ(c.attached, face) << "face " << c.face;
    }
    UseBackBuffer();
    m_Device->DestroyRenderSurface(cube);
}

TEST_P(RenderTargetsGLES20Test, DiscardMarksOnlyTheCurrentTargetAndFirstUseClearsToOpaqueBlack)
{
    // Both flags are forced on, whatever the driver reports, and before the targets are made, so
    // the whole life of the surfaces runs under them.
    m_Caps->Caps().hasDiscardFramebuffer = true;
    m_Caps->Caps().clearRenderTargetOnFirstUse = true;
    Target current = MakeTarget(kRTFormatARGB32);
    Target other = MakeTarget(kRTFormatARGB32);
    Use(current);
    ClearTo(1, 0, 0);
    // This surface is not the current target, so no discard is noted for it; only its first-use
    // clear is waiting.
    m_Device->DiscardContents(other.color);
    EXPECT_EQ(0, AsRenderSurfaceGLES(other.color)->discardPending);
    EXPECT_EQ(1, AsRenderSurfaceGLES(other.color)->clearPending);
    m_Device->DiscardContents(current.color);
    EXPECT_EQ(1, AsRenderSurfaceGLES(current.color)->discardPending);

    Use(other);
    ImageBuffer image(kWidth, kHeight, kTexFormatRGBA32);
    // Nothing has cleared or drawn into this target yet, so the read-back has to bring about the
    // waiting clear. Alpha 255 shows that the clear is to opaque black and not to all zeros.
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), PixelOf(image, 5, 5));
    EXPECT_EQ(0, AsRenderSurfaceGLES(other.color)->clearPending);
    UseBackBuffer();
    Destroy(current);
    Destroy(other);
}

// A frame's first clear does the first-use clear with it (one GL clear); a depth clear of a depth
// buffer that no draw wrote since its last whole clear to the same values is left out, and one
// after a depth-writing draw, or to another depth, is not.
TEST_P(RenderTargetsGLES20Test, FirstUseAndRedundantDepthClearsAreLeftOut)
{
    m_Caps->Caps().clearRenderTargetOnFirstUse = true;
    Target target = MakeTarget(kRTFormatARGB32);
    Use(target);
    ClearTo(0, 0, 1);
    Opaque();
    // Writes depth, so the depth buffer does not start the counted part in a cleared state.
    DrawDeviceQuadAt(*m_Device, 0.0f, 1, 1, 1, kFuncAlways, true);
    m_Device->DiscardContents(target.color);
    m_Device->DiscardContents(target.depth);
    // Leaving the target and coming back after the discards makes this a first use again, with a
    // clear waiting.
    UseBackBuffer();
    Use(target);
    m_Device->ResetFrameStats();
    // A reference into the device's statistics, so it shows the running count at each check below.
    // It is taken after the reset and would stand still if it were a copy.
    const int& clears = m_Device->GetFrameStats().counters.clears;
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const uint32_t depthAndStencil = kGfxClearDepth | kGfxClearStencil;

    // Colour is not among the flags, so grey must not appear. Black in the read-back comes from
    // the first-use clear that was carried out along with this one.
    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    EXPECT_EQ(1, clears) << "the first-use clear went with the depth clear";
    ImageBuffer image(kWidth, kHeight, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), PixelOf(image, 5, 5)) << "and cleared the colour to black";
    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    // This quad tests depth but does not write it, so the buffer still holds 1 everywhere and the
    // next clear to 1 has nothing to do. Three clears have been asked for by then and one counted.
    DrawDeviceQuadAt(*m_Device, 0.5f, 1, 0, 0, kFuncLEqual, false);
    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    EXPECT_EQ(1, clears) << "nothing wrote depth since";
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_EQ(kRedPixel, PixelOf(image, 5, 5)) << "the depth was cleared to 1 for the draw";

    DrawDeviceQuadAt(*m_Device, -0.5f, 0, 0, 1, kFuncAlways, true);
    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    EXPECT_EQ(2, clears) << "a draw wrote depth";
    // At 0.5 this quad lies behind the one just drawn at -0.5, so it passes the less-or-equal test
    // only if the clear really reset the depth to 1.
    DrawDeviceQuadAt(*m_Device, 0.5f, 0, 1, 0, kFuncLEqual, false);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_EQ(kGreen, PixelOf(image, 5, 5)) << "the written depth was cleared";

    // No draw has written depth since the last clear, but that one was to 1 and this one is to 0,
    // so it has to run.
    m_Device->Clear(depthAndStencil, grey, 0.0f, 0);
    EXPECT_EQ(3, clears) << "another depth value";
    DrawDeviceQuadAt(*m_Device, 0.5f, 1, 0, 0, kFuncLEqual, false);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_EQ(kGreen, PixelOf(image, 5, 5)) << "depth 0 hides the quad";
    m_Device->Clear(kGfxClearColor, grey, 1.0f, 0);
    EXPECT_EQ(4, clears) << "colour clears are never left out";
    UseBackBuffer();
    Destroy(target);
}

TEST_P(RenderTargetsGLES20Test, GrabCopiesTheBackBufferIntoARenderTexture)
{
    UseBackBuffer();
    DrawRedAndGreen();
    Target target = MakeTarget(kRTFormatARGB32);
    // The grab reads the back buffer, which is still the current target; the render texture
    // becomes current only afterwards, to be read back.
    m_Device->GrabIntoRenderTexture(target.color, nullptr, 0, 0, kWidth, kHeight);
    Use(target);
    ImageBuffer image(kWidth, kHeight, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
    EXPECT_EQ(kGreen, PixelOf(image, 1, 1));
    EXPECT_EQ(kRedPixel, PixelOf(image, 14, 6));
    UseBackBuffer();
    Destroy(target);
}

TEST_P(RenderTargetsGLES20Test, DefaultFormatsFollowTheCurrentTarget)
{
    UseBackBuffer();
    ClearTo(0, 0, 0);
    EXPECT_EQ(kRTFormatARGB32, m_Device->GetDefaultRenderTextureFormat());
    if (m_Caps->Caps().supportsRenderTextureFormat[kRTFormatRGB565]) {
        Target target = MakeTarget(kRTFormatRGB565);
        Use(target);
        EXPECT_EQ(kRTFormatRGB565, m_Device->GetDefaultRenderTextureFormat());
        UseBackBuffer();
        Destroy(target);
    }
    // Comes last because the flag stays off for the rest of the test, and creating a depth surface
    // then gives null.
    m_Caps->Caps().hasRenderToTexture = false;
    EXPECT_EQ(nullptr, m_Device->CreateRenderDepthSurface(0, 4, 4, 1, kDimension2D, kDepthFormat16, 0));
}
}

INSTANTIATE_TEST_SUITE_P(Api, RenderTargetsGLES20Test, ::testing::Values(2));

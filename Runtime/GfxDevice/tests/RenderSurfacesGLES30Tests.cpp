// Render surfaces of the OpenGL ES 3.0 device on Mesa, through the GL call log and read-back:
// the framebuffer cache, back-buffer and display surfaces, the kinds of surface made for each
// request, incomplete framebuffers, deferred and immediate discards, destruction, and read-back,
// screenshots and grabs of single- and multisampled targets.
#include "GLES30DeviceFixture.h"

#include "Runtime/GfxDevice/GLES/FramebufferCacheGLES30.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Checks render surfaces from two sides: the GL call log shows which binds, blits and
// invalidations the device issued, and PixelAt shows what ended up in the pixels. Color and Depth
// create 8x8 surfaces and enter them in m_Surfaces; Target and BackBuffer switch between them and
// the window framebuffer. TearDown destroys whatever is still in the list, so a test that destroys
// a surface itself has to take it out first. Log counts add up from CountCalls onwards, so later
// expectations in a test include earlier calls.
const int kTexDim2D = 2;
const int kTexDimCube = 4;
const int kSize = 8;

class RenderSurfacesGLES30Test : public GLES30DeviceTest {
protected:
    // Surfaces are destroyed through m_Device, so this comes before the base class's teardown. The
    // loop variable is a reference because DestroyRenderSurface sets the handle it is given to
    // null.
    void TearDown() override
    {
        for (RenderSurfaceBase*& surface : m_Surfaces)
            m_Device->DestroyRenderSurface(surface);
        GLES30DeviceTest::TearDown();
    }
    // A fresh texture ID asks for a surface that can be sampled, and ID 0 for one without a
    // texture. The request does not settle the kind: four samples with a texture still give a
    // renderbuffer. The list keeps the surface until TearDown, so callers only borrow the pointer.
    RenderSurfaceGLES30* Color(RenderTextureFormat format = kRTFormatARGB32, int samples = 1, bool texture = true,
                               int dimension = kTexDim2D, uint32_t flags = 0)
    {
        RenderSurfaceBase* surface = m_Device->CreateRenderColorSurface(
            texture ? GfxDevice::CreateTextureID() : 0, kSize, kSize, samples, 0, dimension, format, flags);
        m_Surfaces.push_back(surface);
        return AsRenderSurfaceGLES30(surface);
    }
    // Unlike Color, this makes a surface without a texture unless told otherwise, and always with
    // one sample.
    RenderSurfaceGLES30* Depth(DepthBufferFormat format = kDepthFormat24, bool texture = false, uint32_t flags = 0)
    {
        RenderSurfaceBase* surface = m_Device->CreateRenderDepthSurface(
            texture ? GfxDevice::CreateTextureID() : 0, kSize, kSize, 1, kTexDim2D, format, flags);
        m_Surfaces.push_back(surface);
        return AsRenderSurfaceGLES30(surface);
    }
    // A null colour passes a count of zero, which makes a depth-only target. The viewport is set
    // again because the back buffer has another size.
    void Target(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        m_Device->SetRenderTargets(color != nullptr ? 1 : 0, &color, depth);
        m_Device->SetViewport(0, 0, kSize, kSize);
    }
    void BackBuffer()
    {
        RenderSurfaceBase* color = m_Device->GetBackBufferColorSurface();
        m_Device->SetRenderTargets(1, &color, m_Device->GetBackBufferDepthSurface());
        m_Device->SetViewport(0, 0, kWidth, kHeight);
    }
    /// Left half red, right half blue, over the current target's `width`.
    void ClearHalves(int width, int height)
    {
        // The scissor limits each clear to its half. The right half takes width - width / 2, so an
        // odd width is still covered: 5 splits into 2 and 3.
        m_Device->SetScissorRect(0, 0, width / 2, height);
        ClearTo(1, 0, 0);
        m_Device->SetScissorRect(width / 2, 0, width - width / 2, height);
        ClearTo(0, 0, 1);
        m_Device->DisableScissor();
    }
    // Attachments of the latest invalidation. At least one must have been logged, since back() on
    // an empty vector is undefined.
    const std::vector<GLenum>& LastInvalidation() { return GetGLESCallCounts().invalidations.back(); }

    // Surfaces that TearDown still has to destroy.
    std::vector<RenderSurfaceBase*> m_Surfaces;
};

const std::vector<int> kRed = {255, 0, 0, 255};
const std::vector<int> kBlue = {0, 0, 255, 255};

TEST_P(RenderSurfacesGLES30Test, EqualTargetsTwiceMakeOneFramebufferAndCountOneChange)
{
    RenderSurfaceGLES30* color = Color();
    RenderSurfaceGLES30* depth = Depth();
    CountCalls();
    // Surface creation is done by now, so the counters below cover just the target switches.
    m_Device->ResetFrameStats();
    Target(color, depth);
    Target(color, depth);
    EXPECT_EQ(1, GetGLESCallCounts().genFramebuffers);
    EXPECT_EQ(1, m_Device->GetFrameStats().counters.renderTargetChanges);
    EXPECT_EQ(1u, m_Device->GetFramebufferCache().GetFramebufferCount());
    ASSERT_NE(nullptr, m_Device->GetCurrentFramebuffer());
    EXPECT_EQ(std::vector<GLenum>{GL_COLOR_ATTACHMENT0}, GetGLESCallCounts().drawBuffers.back());
    EXPECT_EQ(color, m_Device->GetActiveRenderColorSurface(0));
    EXPECT_EQ(depth, m_Device->GetActiveRenderDepthSurface());
    Opaque();
    ClearTo(1, 0, 0);
    EXPECT_EQ(kRed, PixelAt(4, 4));

    BackBuffer();
    Target(color, depth);
    EXPECT_EQ(1, GetGLESCallCounts().genFramebuffers) << "switching back binds the cached framebuffer";
    // The first Target, the BackBuffer and the return to the target make three changes; the
    // repeated Target added none.
    EXPECT_EQ(3, m_Device->GetFrameStats().counters.renderTargetChanges);
    EXPECT_EQ(kRed, PixelAt(4, 4));
}

TEST_P(RenderSurfacesGLES30Test, BackBufferSurfacesBindTheFramebufferOfTheirDisplay)
{
    // Without display surfaces the device's dummies stand for the window framebuffer.
    RenderSurfaceGLES30* color = Color();
    // Setting equal targets again counts as no change, so a render texture is made current first
    // and the switch to the back buffer has a bind to log.
    Target(color, nullptr);
    CountCalls();
    BackBuffer();
    ASSERT_FALSE(GetGLESCallCounts().framebufferBinds.empty());
    EXPECT_EQ(m_Target.Framebuffer(), GetGLESCallCounts().framebufferBinds.back().second);
    // A null current framebuffer means that the back buffer is the target, even though a GL
    // framebuffer object is bound for it.
    EXPECT_EQ(nullptr, m_Device->GetCurrentFramebuffer());
    EXPECT_EQ(m_Device->GetBackBufferColorSurface(), m_Device->GetActiveRenderColorSurface(0));

    // The shell's display surfaces bind the framebuffer it recorded with them.
    GLESOffscreenFramebuffer display;
    display.Create(kSize, kSize, GLESOffscreenFramebuffer::kNoDepth);
    m_Target.Bind();
    RenderSurfaceBase* displayColor = CreateDisplayColorSurfaceGLES(nullptr, 0, 0, kSize, kSize, true, 1);
    RenderSurfaceBase* displayDepth = CreateDisplayDepthSurfaceGLES(nullptr, 0, kSize, kSize, true, 1);
    // Both surfaces are tied to one framebuffer name, and setting them as targets has to bind
    // exactly that name.
    SetDisplayFramebufferGLES(displayColor, displayDepth, display.Framebuffer());
    m_Device->SetRenderTargets(1, &displayColor, displayDepth);
    EXPECT_EQ(display.Framebuffer(), GetGLESCallCounts().framebufferBinds.back().second);
    EXPECT_EQ(std::vector<GLenum>{GL_COLOR_ATTACHMENT0}, GetGLESCallCounts().drawBuffers.back());
    Opaque();
    ClearTo(0, 0, 1);
    EXPECT_EQ(kBlue, PixelAt(2, 2));
    // A render texture drawn with the display's depth surface has no depth of its own.
    Target(color, displayDepth);
    ASSERT_NE(nullptr, m_Device->GetCurrentFramebuffer());
    EXPECT_TRUE(m_Device->GetCurrentFramebuffer()->key.depth->IsDummy());
    // The device moves back to the window framebuffer before the display's surfaces and
    // framebuffer go. These surfaces are not in m_Surfaces, so they are destroyed by hand.
    BackBuffer();
    StopCounting();
    DestroyDisplaySurfaceGLES(displayColor);
    DestroyDisplaySurfaceGLES(displayDepth);
    display.Destroy();
}

TEST_P(RenderSurfacesGLES30Test, EachRequestGetsItsKindOfSurface)
{
    const int maxSamples = GetGraphicsCaps().maxSamples;
    // The row with four samples expects to get all four, which a lower limit would not allow.
    ASSERT_GE(maxSamples, 4);
    // A request for a texture gives one only with a single sample; at four samples the surface
    // becomes a renderbuffer. Sample counts are brought into range, so 0 becomes 1 and 1000
    // becomes maxSamples. Cube requests follow the same split with their own two kinds.
    const struct {
        int samples;
        bool texture;
        int dimension;
        RenderSurfaceKindGLES30 kind;
        int surfaceSamples;
    } cases[] = {{1, true, kTexDim2D, kSurfaceTexture2D, 1},
                 {4, true, kTexDim2D, kSurfaceRenderBuffer, 4},
                 {0, false, kTexDim2D, kSurfaceRenderBuffer, 1},
                 {1000, false, kTexDim2D, kSurfaceRenderBuffer, maxSamples},
                 {1, true, kTexDimCube, kSurfaceTextureCube, 1},
                 {2, false, kTexDimCube, kSurfaceRenderBufferCube, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples, dimension " + std::to_string(c.dimension));
        RenderSurfaceGLES30* surface = Color(kRTFormatARGB32, c.samples, c.texture, c.dimension);
        ASSERT_NE(nullptr, surface);
        EXPECT_EQ(c.kind, surface->kind);
        EXPECT_EQ(c.surfaceSamples, surface->samples);
        EXPECT_EQ(GLenum(GL_RGBA8), surface->internalFormat);
    }
    EXPECT_EQ(GLenum(GL_SRGB8_ALPHA8), Color(kRTFormatARGB32, 1, true, kTexDim2D, kSurfaceCreateSRGB)->internalFormat);
    EXPECT_TRUE(Color(kRTFormatDepth, 1, false, kTexDim2D, kSurfaceCreateNeverUsed)->IsDummy());
    // The call is made directly because Color passes 0 where a volume passes its 4 slices, and
    // would put the null result into m_Surfaces.
    EXPECT_EQ(nullptr, m_Device->CreateRenderColorSurface(0, kSize, kSize, 1, 4, 3, kRTFormatARGB32, 0))
        << "volume targets";
    EXPECT_TRUE(Depth(kDepthFormatNone)->IsDummy());
    // Without the shadow map flag even a 16-bit request gets the packed 24-bit depth and stencil
    // format; compare the shadow map of the same format in the next test, which stays at 16 bits.
    EXPECT_EQ(GLenum(GL_DEPTH24_STENCIL8), Depth(kDepthFormat16)->internalFormat);
    EXPECT_EQ(kSurfaceRenderBuffer, Depth(kDepthFormat24)->kind);
}

TEST_P(RenderSurfacesGLES30Test, AShadowMapDepthSurfaceOfFormat2IsAComparingDepth24Texture)
{
    RenderSurfaceGLES30* shadow = Depth(kDepthFormat24, true, kSurfaceCreateShadowMap);
    ASSERT_EQ(kSurfaceTexture2D, shadow->kind);
    EXPECT_EQ(GLenum(GL_DEPTH_COMPONENT24), shadow->internalFormat);
    // The compare state belongs to the texture object, so the texture is bound straight through GL
    // to query it.
    glBindTexture(GL_TEXTURE_2D, m_Device->GetNativeTextureName(shadow->textureID));
    GLint mode = 0, func = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, &func);
    EXPECT_EQ(GL_COMPARE_REF_TO_TEXTURE, mode);
    EXPECT_EQ(GL_LEQUAL, func);
    EXPECT_EQ(GLenum(GL_DEPTH_COMPONENT16), Depth(kDepthFormat16, true, kSurfaceCreateShadowMap)->internalFormat);
    // The same depth format without the shadow map flag keeps its stencil bits.
    EXPECT_EQ(GLenum(GL_DEPTH24_STENCIL8), Depth(kDepthFormat24, true)->internalFormat);

    // A depth-only target clears depth and leaves the colour mask alone.
    Target(nullptr, shadow);
    // OpenGL ES 3.0 does not require a colour attachment, so depth alone makes a complete
    // framebuffer.
    EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    const int mask = m_Device->GetCachedColorMask();
    ClearTo(1, 1, 1);
    EXPECT_EQ(mask, m_Device->GetCachedColorMask());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(RenderSurfacesGLES30Test, AnIncompleteFramebufferLogsItsStatusOnceAndStaysCached)
{
    // A colour surface of a depth format has no colour storage: the attachment is incomplete.
    RenderSurfaceGLES30* color = Color(kRTFormatDepth);
    // glGetError returns one recorded error per call, so it is called until none is left; creating
    // this surface may have recorded some.
    while (glGetError() != GL_NO_ERROR) {
    }
    {
        LogCapture log;
        Target(color, nullptr);
        ASSERT_EQ(1u, log.Count());
        // Finding the prefix at position 0 means that the message starts with it. The next check
        // makes sure that the status was given a name of its own.
        EXPECT_EQ(0u, log.GetMessages()[0].find("Framebuffer is not complete: "));
        EXPECT_EQ(std::string::npos, log.GetMessages()[0].find("unknown error"));
    }
    // A new capture starts empty, so it holds only what the second bind of the same surface logs.
    // The count of one framebuffer shows that the incomplete one was reused and not built again.
    LogCapture log;
    BackBuffer();
    Target(color, nullptr);
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(1u, m_Device->GetFramebufferCache().GetFramebufferCount());
}

TEST_P(RenderSurfacesGLES30Test, DiscardsInvalidateTheCurrentTargetAtOnceAndOthersAtTheirNextBind)
{
    RenderSurfaceGLES30* color = Color();
    RenderSurfaceGLES30* depth = Depth();
    RenderSurfaceGLES30* otherColor = Color();
    RenderSurfaceGLES30* otherDepth = Depth();
    Target(color, depth);
    CountCalls();
    // DiscardContents takes a RenderSurfaceBase pointer by reference, so the derived pointer is
    // first copied into a variable of that type.
    RenderSurfaceBase* handle = depth;
    m_Device->DiscardContents(handle);
    ASSERT_EQ(1u, GetGLESCallCounts().invalidations.size());
    // The immediate discard names depth and stencil with one combined attachment, while the
    // deferred one below lists them separately. Code that compares the logged lists has to expect
    // both forms.
    EXPECT_EQ(std::vector<GLenum>{GL_DEPTH_STENCIL_ATTACHMENT}, LastInvalidation());
    EXPECT_FALSE(depth->IsDiscardPending());

    handle = otherDepth;
    m_Device->DiscardContents(handle);
    handle = otherColor;
    m_Device->DiscardContents(handle);
    EXPECT_EQ(1u, GetGLESCallCounts().invalidations.size()) << "not attached to the current target";
    EXPECT_TRUE(otherDepth->IsDiscardPending());
    // Both pending discards are carried out by a single invalidation when their framebuffer is
    // bound, which takes the count from 1 to 2.
    Target(otherColor, otherDepth);
    ASSERT_EQ(2u, GetGLESCallCounts().invalidations.size());
    EXPECT_EQ((std::vector<GLenum>{GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}),
              LastInvalidation());
    EXPECT_FALSE(otherDepth->IsDiscardPending());
    // Going away and back binds the same framebuffer again. An unchanged count shows that the bind
    // cleared the pending marks.
    BackBuffer();
    Target(otherColor, otherDepth);
    EXPECT_EQ(2u, GetGLESCallCounts().invalidations.size()) << "a discard is done once";

    // At the end of a frame on the back buffer its depth is invalidated.
    BackBuffer();
    m_Device->EndFrame();
    EXPECT_EQ(std::vector<GLenum>{GL_DEPTH_ATTACHMENT}, LastInvalidation());
}

TEST_P(RenderSurfacesGLES30Test, DestroyingASurfaceDropsEveryFramebufferThatHoldsIt)
{
    RenderSurfaceGLES30* first = Color();
    RenderSurfaceGLES30* second = Color();
    RenderSurfaceGLES30* depth = Depth();
    // Three combinations give three framebuffers: first with depth, second with depth, and first
    // alone. Destroying depth drops the two that hold it and leaves one.
    Target(first, depth);
    Target(second, depth);
    Target(first, nullptr);
    EXPECT_EQ(3u, m_Device->GetFramebufferCache().GetFramebufferCount());
    // The surface leaves the list before it is destroyed, or TearDown would destroy it a second
    // time. The cast gives std::find the element type of the list.
    m_Surfaces.erase(std::find(m_Surfaces.begin(), m_Surfaces.end(), static_cast<RenderSurfaceBase*>(depth)));
    RenderSurfaceBase* handle = depth;
    m_Device->DestroyRenderSurface(handle);
    EXPECT_EQ(nullptr, handle);
    EXPECT_EQ(1u, m_Device->GetFramebufferCache().GetFramebufferCount());

    // The current target's surface: the back buffer becomes current.
    m_Surfaces.erase(std::find(m_Surfaces.begin(), m_Surfaces.end(), static_cast<RenderSurfaceBase*>(first)));
    // This surface is the colour of the current target, so the device has to leave that
    // framebuffer as well as drop it from the cache.
    handle = first;
    m_Device->DestroyRenderSurface(handle);
    EXPECT_EQ(nullptr, m_Device->GetCurrentFramebuffer());
    EXPECT_EQ(0u, m_Device->GetFramebufferCache().GetFramebufferCount());
    CountCalls();
    Target(second, Depth());
    EXPECT_EQ(1, GetGLESCallCounts().genFramebuffers);

    // Texture surfaces delete their textures, cube maps included.
    for (int dimension : {kTexDim2D, kTexDimCube}) {
        RenderSurfaceGLES30* surface = Color(kRTFormatARGB32, 1, true, dimension);
        // The texture ID and the GL name are read now because the surface cannot be used after it
        // is destroyed.
        const TextureID texture = surface->textureID;
        const GLuint name = m_Device->GetNativeTextureName(texture);
        ASSERT_TRUE(glIsTexture(name));
        // Color has just appended this surface, so removing the last entry takes out the right
        // one.
        m_Surfaces.pop_back();
        handle = surface;
        m_Device->DestroyRenderSurface(handle);
        EXPECT_EQ(0u, m_Device->GetNativeTextureName(texture)) << dimension;
        EXPECT_FALSE(glIsTexture(name)) << dimension;
    }
}

TEST_P(RenderSurfacesGLES30Test, DepthIsResolvedIntoATextureOnlyFromARenderTarget)
{
    RenderSurfaceGLES30* color = Color();
    RenderSurfaceGLES30* depthTexture = Depth(kDepthFormat24, true);
    RenderSurfaceGLES30* colorTarget = Color();
    RenderSurfaceGLES30* depth = Depth();
    CountCalls();
    BackBuffer();
    // The depth to resolve is that of the current target, not of an argument. With the back buffer
    // current the call does nothing, and the log stays without blits.
    m_Device->ResolveDepthIntoTexture(color, depthTexture);
    EXPECT_TRUE(GetGLESCallCounts().blits.empty()) << "no render target, no depth to resolve";
    Target(colorTarget, depth);
    m_Device->ResolveDepthIntoTexture(color, depthTexture);
    ASSERT_EQ(1u, GetGLESCallCounts().blits.size());
    EXPECT_EQ(GLbitfield(GL_DEPTH_BUFFER_BIT), GetGLESCallCounts().blits[0]);
    // The blit needs framebuffer binds of its own, so the last one logged has to be the current
    // target's again; otherwise later draws would go elsewhere.
    EXPECT_EQ(GLuint(m_Device->GetCurrentFramebuffer()->name), GetGLESCallCounts().framebufferBinds.back().second);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(RenderSurfacesGLES30Test, ScreenshotsNeedAReadableFormatAndResolveMultisampledTargets)
{
    RenderSurfaceGLES30* half = Color(kRTFormatARGBHalf);
    Target(half, nullptr);
    // Recognisable values show that the refused screenshot left the caller's memory alone.
    uint8_t pixel[4] = {1, 2, 3, 4};
    {
        LogCapture log;
        EXPECT_FALSE(m_Device->CaptureScreenshot(0, 0, 1, 1, pixel));
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Active FBO is not compatible with screenshots", log.GetMessages()[0]);
        EXPECT_EQ(1, pixel[0]) << "nothing written";
    }
    RenderSurfaceGLES30* multisampled = Color(kRTFormatARGB32, 4, false);
    Target(multisampled, nullptr);
    Opaque();
    ClearHalves(kSize, kSize);
    // Counting starts after the clears, so the blits found below come from reading the pixels. GL
    // cannot read a multisampled framebuffer directly; its samples are first resolved into a
    // single-sampled buffer.
    CountCalls();
    EXPECT_EQ(kRed, PixelAt(1, 4));
    EXPECT_EQ(kBlue, PixelAt(6, 4));
    ASSERT_FALSE(GetGLESCallCounts().blits.empty());
    // Two pixels were read, yet there is one buffer: the second read used the one made for the
    // first.
    EXPECT_EQ(1u, m_Device->GetFramebufferCache().GetRenderBufferCount()) << "one resolve buffer, reused";
    EXPECT_EQ(GLuint(m_Device->GetCurrentFramebuffer()->name), GetGLESCallCounts().framebufferBinds.back().second);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(RenderSurfacesGLES30Test, GrabsCopyTheBackBufferAndBlitFromTargetsAlike)
{
    RenderSurfaceGLES30* multisampledDestination = Color(kRTFormatARGB32, 4, false);
    {
        LogCapture log;
        m_Device->GrabIntoRenderTexture(multisampledDestination, nullptr, 0, 0, kSize, kSize);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported", log.GetMessages()[0]);
    }

    // Reads a grab's result by making it the current target, then puts the former targets back
    // because the next grab copies from whatever is current. The viewport is not put back and
    // stays at 8x8.
    const auto grabbed = [this](RenderSurfaceGLES30* destination) {
        RenderSurfaceBase* previousColor = m_Device->GetActiveRenderColorSurface(0);
        RenderSurfaceBase* previousDepth = m_Device->GetActiveRenderDepthSurface();
        Target(destination, nullptr);
        std::vector<std::vector<int>> pixels = {PixelAt(1, 4), PixelAt(6, 4)};
        m_Device->SetRenderTargets(1, &previousColor, previousDepth);
        return pixels;
    };
    // From the back buffer (16 wide: red to 8, blue from 8): a texture copy.
    BackBuffer();
    Opaque();
    ClearHalves(kWidth, kHeight);
    CountCalls();
    RenderSurfaceGLES30* copied = Color();
    // The grab takes columns 4 to 11, so the colour edge at column 8 lands at column 4 of the
    // copy. Destination pixels 1 and 6 come from columns 5 and 10, one red and one blue.
    m_Device->GrabIntoRenderTexture(copied, nullptr, 4, 0, kSize, kSize);
    EXPECT_EQ(1, GetGLESCallCounts().copyTexSubImage2D);
    EXPECT_TRUE(GetGLESCallCounts().blits.empty());
    EXPECT_EQ((std::vector<std::vector<int>>{kRed, kBlue}), grabbed(copied));

    // From a render target of the same pattern: blits, through a copy for the offset.
    RenderSurfaceGLES30* source = Color();
    // Color makes only 8x8 surfaces, and a grab at offset 4 needs a wider source, so this one is
    // created directly and then entered in the list for TearDown.
    RenderSurfaceBase* wide = m_Device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), kWidth, kSize, 1, 0,
                                                                 kTexDim2D, kRTFormatARGB32, 0);
    m_Surfaces.push_back(wide);
    m_Device->SetRenderTargets(1, &wide, nullptr);
    m_Device->SetViewport(0, 0, kWidth, kSize);
    ClearHalves(kWidth, kSize);
    RenderSurfaceGLES30* blitted = Color();
    m_Device->GrabIntoRenderTexture(blitted, nullptr, 4, 0, kSize, kSize);
    // The log still runs from the back-buffer grab, so the 1 is that earlier copy and this grab
    // added none.
    EXPECT_EQ(1, GetGLESCallCounts().copyTexSubImage2D);
    EXPECT_EQ(2u, GetGLESCallCounts().blits.size());
    EXPECT_EQ((std::vector<std::vector<int>>{kRed, kBlue}), grabbed(blitted));
    // Without an offset and in the same format, one blit.
    Target(source, nullptr);
    ClearHalves(kSize, kSize);
    RenderSurfaceGLES30* whole = Color();
    m_Device->GrabIntoRenderTexture(whole, nullptr, 0, 0, kSize, kSize);
    // Two blits came from the grab with an offset, and this one added the third.
    EXPECT_EQ(3u, GetGLESCallCounts().blits.size());
    EXPECT_EQ((std::vector<std::vector<int>>{kRed, kBlue}), grabbed(whole));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// The frame's first-use clear of the back buffer goes with its first clear (one GL clear), or is
// done first where a scissored clear, a draw or a read-back reaches the back buffer; a depth clear
// of a depth buffer no draw wrote since its last whole clear to the same values is left out.
TEST_P(RenderSurfacesGLES30Test, TheFramesFirstUseClearGoesWithItsFirstClearAndUnwrittenDepthIsNotClearedAgain)
{
    // Every count below includes the first-use clear, so the test makes sense only with this
    // capability on.
    ASSERT_TRUE(GetGraphicsCaps().clearRenderTargetOnFirstUse);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t depthAndStencil = kGfxClearDepth | kGfxClearStencil;
    const std::vector<int> kBlack = {0, 0, 0, 255}, kGreen = {0, 255, 0, 255};
    BackBuffer();
    Opaque();
    // The back buffer is left blue at the end of a frame, so black pixels in the next one can only
    // come from its first-use clear.
    ClearTo(0, 0, 1);
    m_Device->EndFrame();
    m_Device->BeginFrame();
    m_Device->ResetFrameStats();
    // This is a reference into the device's statistics, so each check reads the current count. It
    // is reset only above and keeps growing over the frames below.
    const int& clears = m_Device->GetFrameStats().counters.clears;

    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    EXPECT_EQ(1, clears) << "the first-use clear went with the depth clear";
    EXPECT_EQ(kBlack, PixelAt(5, 5)) << "and cleared the colour to black";
    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    // The last argument says whether the quad writes depth. This one only tests against it, so the
    // clear that follows still has nothing to do.
    DrawDeviceQuadAt(*m_Device, 0.5f, 1, 0, 0, kFuncLEqual, false);
    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    EXPECT_EQ(1, clears) << "nothing wrote depth since";
    EXPECT_EQ(kRed, PixelAt(5, 5)) << "the depth was cleared to 1 for the draw";
    // This quad ignores the depth test and writes a nearer depth. If the next clear were left out,
    // the green quad at 0.5 would fail against -0.5 and the pixel would stay blue.
    DrawDeviceQuadAt(*m_Device, -0.5f, 0, 0, 1, kFuncAlways, true);
    m_Device->Clear(depthAndStencil, grey, 1.0f, 0);
    EXPECT_EQ(2, clears) << "a draw wrote depth";
    DrawDeviceQuadAt(*m_Device, 0.5f, 0, 1, 0, kFuncLEqual, false);
    EXPECT_EQ(kGreen, PixelAt(5, 5)) << "the written depth was cleared";
    // No draw has written depth since the last clear, but the value changes from 1 to 0, so the
    // clear has to be done. The red quad then fails the test and the pixel stays green.
    m_Device->Clear(depthAndStencil, grey, 0.0f, 0);
    EXPECT_EQ(3, clears) << "another depth value";
    DrawDeviceQuadAt(*m_Device, 0.5f, 1, 0, 0, kFuncLEqual, false);
    EXPECT_EQ(kGreen, PixelAt(5, 5)) << "depth 0 hides the quad";
    m_Device->Clear(kGfxClearColor, grey, 1.0f, 0);
    EXPECT_EQ(4, clears) << "colour clears are never left out";

    m_Device->EndFrame();
    m_Device->BeginFrame();
    // The first-use clear must cover the whole buffer and so cannot share the scissored one. Two
    // clears take the count from 4 to 6: pixel (1, 1) inside the 4x4 rectangle is red, and (10, 5)
    // outside it is black.
    m_Device->SetScissorRect(0, 0, 4, 4);
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, red, 1.0f, 0);
    m_Device->DisableScissor();
    EXPECT_EQ(6, clears) << "a scissored first clear comes after the whole first-use clear";
    EXPECT_EQ(kRed, PixelAt(1, 1));
    EXPECT_EQ(kBlack, PixelAt(10, 5));

    m_Device->EndFrame();
    m_Device->BeginFrame();
    // Nothing was cleared or drawn in this frame yet. The red left at this pixel by the last frame
    // must be gone, so the read-back itself has to trigger the clear.
    EXPECT_EQ(kBlack, PixelAt(1, 1)) << "a read-back does the pending clear first";
    EXPECT_EQ(7, clears);
    m_Device->EndFrame();
    m_Device->BeginFrame();
    DrawDeviceQuadAt(*m_Device, 0.5f, 0, 1, 0, kFuncLEqual, false);
    EXPECT_EQ(8, clears) << "so does a draw";
    EXPECT_EQ(kGreen, PixelAt(5, 5)) << "which passes the cleared depth";
    m_Device->EndFrame();
}

TEST_P(RenderSurfacesGLES30Test, ReadBackIntoAnImageIsClippedToIt)
{
    BackBuffer();
    Opaque();
    ClearHalves(kWidth, kHeight);
    // 4x4 RGBA32 whose rows are exactly the rectangle's: 8 rows from row 2 would overrun it.
    const int imageSize = 4;
    std::vector<uint8_t> storage(size_t(imageSize * imageSize * 4 + 64), 0x11);
    PixelImage image(imageSize, imageSize, imageSize * 4, kTexFormatRGBA32, storage.data());
    // Only rows 2 and 3 of the image remain for the 8 rows asked for. Matching row lengths do not
    // make a direct read possible, because the row count must be clipped as well.
    EXPECT_TRUE(m_Device->ReadbackImage(image, 6, 0, imageSize, kHeight, 0, 2));
    for (size_t i = size_t(imageSize * imageSize * 4); i < storage.size(); ++i)
        ASSERT_EQ(0x11, storage[i]) << "written past the image at " << i;
    EXPECT_EQ(0x11, storage[0]) << "below the destination row";
    const uint8_t* row2 = &storage[size_t(2 * imageSize * 4)];
    // The rectangle starts at column 6, so the row holds columns 6 to 9. Its first pixel is red,
    // and its fourth, at byte 12, is column 9 and blue.
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), (std::vector<int>{row2[0], row2[1], row2[2], row2[3]}));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), (std::vector<int>{row2[12], row2[13], row2[14], row2[15]}));

    // Whole rows inside the image are read straight in; other formats are converted.
    std::vector<uint8_t> rgb(size_t(imageSize * imageSize * 3), 0);
    PixelImage rgbImage(imageSize, imageSize, imageSize * 3, kTexFormatRGB24, rgb.data());
    EXPECT_TRUE(m_Device->ReadbackImage(rgbImage, 6, 0, imageSize, imageSize, 0, 0));
    // At three bytes per pixel, bytes 3 to 8 are the second and third pixels. They come from
    // columns 7 and 8, on either side of the colour edge.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0, 0, 255}), std::vector<uint8_t>(rgb.begin() + 3, rgb.begin() + 9));
    EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, imageSize, imageSize, 0, 0));
    EXPECT_EQ(255, storage[0]);
}

// The tests are parameterised by API level, and these surfaces belong to the level 3 device alone.
INSTANTIATE_TEST_SUITE_P(Api, RenderSurfacesGLES30Test, ::testing::Values(3));
}

// Read-back of the OpenGL ES 3.0 device: screenshots of the current target (multisampled ones
// resolved first through a cached render buffer), read-back into images, and grabs of the current
// target into a render texture by a texture copy or by framebuffer blits.
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/FramebufferCacheGLES30.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/PixelImage.h"

#include <limits>
#include <vector>

namespace {
/// The formats glReadPixels reads as RGBA bytes.
bool IsScreenshotFormat(GLenum format)
{
    // Exact match on sized internal formats: one outside the list, such as a floating-point
    // format, makes the capture of a render target fail before any GL read is issued.
    switch (format) {
        case GL_RGB8:
        case GL_RGBA4:
        case GL_RGB5_A1:
        case GL_RGBA8:
        case GL_RGB10_A2:
        case GL_R8:
        case GL_RG8:
        case GL_SRGB8:
        case GL_SRGB8_ALPHA8:
        case GL_RGB565:
            return true;
        default:
            return false;
    }
}

/// The colour format of the bound framebuffer from its channel sizes; 0 for another layout.
GLenum BoundFramebufferFormat()
{
    // These queries describe the framebuffer bound for drawing, so the source has to be bound when
    // this runs. The zeros stand if a query writes nothing, and no layout below matches all zeros.
    GLint red = 0, green = 0, blue = 0, alpha = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    // A layout has to match in all four channels. Sizes 8, 8, 8, 0 give GL_RGB8 and 8, 8, 8, 8
    // give GL_RGBA8, while 10, 10, 10, 2 matches no row and gives 0.
    const struct {
        GLint bits[4];
        GLenum format;
    } layouts[] = {{{4, 4, 4, 4}, GL_RGBA4},
                   {{5, 5, 5, 1}, GL_RGB5_A1},
                   {{5, 6, 5, 0}, GL_RGB565},
                   {{8, 8, 8, 0}, GL_RGB8},
                   {{8, 8, 8, 8}, GL_RGBA8}};
    for (const auto& layout : layouts)
        if (layout.bits[0] == red && layout.bits[1] == green && layout.bits[2] == blue && layout.bits[3] == alpha)
            return layout.format;
    return 0;
}

/// The slot of the first colour attachment of the key (its attachment point is
/// GL_COLOR_ATTACHMENT0 + slot); -1 without one.
int FirstColorSlot(const FramebufferKeyGLES30& key)
{
    // Slots can be empty or hold a dummy, so the result may be above 0: with a dummy in slot 0 and
    // a real surface in slot 1 it is 1, and the callers read from GL_COLOR_ATTACHMENT0 + 1.
    for (int i = 0; i < key.colorCount; ++i)
        if (key.colors[i] != nullptr && !key.colors[i]->IsDummy())
            return i;
    return -1;
}
}

// Asks GL about the bound framebuffer, so the answer concerns the back buffer only while that is
// bound. The callers use it when m_CurrentFramebuffer is null.
bool GfxDeviceGLES30::IsBackBufferMultisampled() const
{
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers > 0)
        return true;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples > 1;
}

// Reads the rectangle of the current target as RGBA bytes through the base class, which reads from
// whatever framebuffer and read buffer are set. Multisampled contents cannot be read by
// glReadPixels, so they are first blitted into a single-sampled framebuffer from the cache.
// Returns false with an error logged when the target has no colour surface or no usable format.
bool GfxDeviceGLES30::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    // The frame's first clear may still be pending; without it the read would return what the back
    // buffer held before.
    ClearPendingBackBuffer();
    const GLESStateFunctions& gl = GetGLESStateFunctions();
    const int right = left + width;
    const int top = bottom + height;
    if (m_CurrentFramebuffer != nullptr) {
        const int slot = FirstColorSlot(m_CurrentFramebuffer->key);
        const RenderSurfaceGLES30* color = slot >= 0 ? m_CurrentFramebuffer->key.colors[slot] : nullptr;
        if (color == nullptr || !IsScreenshotFormat(color->internalFormat)) {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(slot);
        // Single-sampled targets need no copy: selecting the attachment is enough, and the
        // bindings stay as they are.
        if (color->samples <= 1) {
            gl.readBuffer(attachment);
            return InterimGLESDevice::CaptureScreenshot(left, bottom, width, height, rgba32);
        }
        FramebufferGLES30* resolved =
            GetFramebufferCache().GetResolveFramebuffer(color->internalFormat, 0, color->width, color->height);
        const GLenum first = GL_COLOR_ATTACHMENT0;
        // Only the draw binding moves, as the blit still reads from the current target. The read
        // buffer is state of the framebuffer bound for reading, so it is chosen before that
        // binding changes too.
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->name);
        gl.drawBuffers(1, &first);
        gl.readBuffer(attachment);
        // A multisampled blit needs equal source and destination rectangles, so pixels keep their
        // place and the read below can use the same left and bottom. For left 10, width 100,
        // bottom 20 and height 50 the blit covers 0, 0 to 110, 70.
        gl.blitFramebuffer(0, 0, right, top, 0, 0, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, resolved->name);
        gl.readBuffer(GL_COLOR_ATTACHMENT0);
        const bool read = InterimGLESDevice::CaptureScreenshot(left, bottom, width, height, rgba32);
        // Both bindings point at the resolve framebuffer by now; without this, later draws would
        // land in it.
        RebindCurrentTarget();
        return read;
    }
    if (!IsBackBufferMultisampled())
        return InterimGLESDevice::CaptureScreenshot(left, bottom, width, height, rgba32);
    // Has to be asked while the back buffer is still bound. The resolve buffer takes this format
    // because a multisampled blit demands matching colour formats.
    const GLenum format = BoundFramebufferFormat();
    if (format == 0) {
        ErrorString("Active FBO is not compatible with screenshots");
        return false;
    }
    const GLuint backBuffer = CurrentFramebufferName();
    // The copy starts at the origin, so right by top is the smallest size that contains the
    // rectangle.
    FramebufferGLES30* resolved = GetFramebufferCache().GetResolveFramebuffer(format, 0, right, top);
    const GLenum first = GL_COLOR_ATTACHMENT0;
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->name);
    gl.drawBuffers(1, &first);
    // Framebuffer 0 names its colour buffer GL_BACK, while a display framebuffer with a name of
    // its own takes an attachment point; GL rejects the one in place of the other.
    gl.readBuffer(backBuffer == 0 ? GLenum(GL_BACK) : GLenum(GL_COLOR_ATTACHMENT0));
    gl.blitFramebuffer(0, 0, right, top, 0, 0, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, resolved->name);
    const bool read = InterimGLESDevice::CaptureScreenshot(left, bottom, width, height, rgba32);
    RebindCurrentTarget();
    gl.readBuffer(backBuffer == 0 ? GLenum(GL_BACK) : GLenum(GL_COLOR_ATTACHMENT0));
    return read;
}

// Captures the rectangle and places it at destX, destY of the image. Returns false for an empty
// image, an empty rectangle, one that lands wholly outside the image, or a failed capture. A
// partial overlap is accepted and goes through the temporary buffer.
bool GfxDeviceGLES30::ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    if (image.IsEmpty() || width <= 0 || height <= 0)
        return false;
    // A rectangle that lands wholly outside the image reads nothing into it.
    if (destX >= image.GetWidth() || destY >= image.GetHeight() || destX + width <= 0 || destY + height <= 0)
        return false;
    // Straight into the image only when the rows read are whole rows inside it.
    const bool direct = image.GetFormat() == kTexFormatRGBA32 && destX == 0 &&
                        image.GetRowBytes() == width * kReadbackBytesPerPixel && destY >= 0 &&
                        destY + height <= image.GetHeight();
    // The capture writes tightly packed rows, so image rows with padding, or wider than the
    // rectangle, would receive pixels in the wrong places. The range check on destY keeps the
    // write inside the image's memory.
    if (direct)
        return CaptureScreenshot(left, bottom, width, height, image.GetRowPtr(destY));
    // The casts come before the multiplication, so the size is computed in size_t and not in int.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * kReadbackBytesPerPixel, 0);
    if (!CaptureScreenshot(left, bottom, width, height, pixels.data()))
        return false;
    const PixelImage source(width, height, width * kReadbackBytesPerPixel, kTexFormatRGBA32, pixels.data());
    // destX and destY may be negative here: with destX -10 and width 64, only the 54 right-hand
    // columns land in the image.
    BlitImageAt(image, destX, destY, source);
    return true;
}

// Copies a rectangle of the current target to the origin of the destination. A single-sampled back
// buffer goes into a 2D texture by a direct texture copy; other sources and destinations go
// through one or two blits. The depth surface is not used.
void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, int x, int y,
                                            int width, int height)
{
    ClearPendingBackBuffer();
    if (colorSurface == nullptr || colorSurface->backBuffer)
        return;
    RenderSurfaceGLES30* destination = AsRenderSurfaceGLES30(colorSurface);
    if (destination->samples > 1) {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    if (destination->IsDummy())
        return;
    const GLESStateFunctions& gl = GetGLESStateFunctions();
    const int slot = m_CurrentFramebuffer != nullptr ? FirstColorSlot(m_CurrentFramebuffer->key) : -1;
    const RenderSurfaceGLES30* current = slot >= 0 ? m_CurrentFramebuffer->key.colors[slot] : nullptr;
    // A slot of -1 has two meanings: the back buffer is current, or the render target has no
    // colour. Only the second leaves nothing to grab.
    if (m_CurrentFramebuffer != nullptr && current == nullptr)
        return;
    const bool sourceMultisampled = current != nullptr ? current->samples > 1 : IsBackBufferMultisampled();
    const GLuint backBuffer = CurrentFramebufferName();
    const GLenum backBufferRead = backBuffer == 0 ? GLenum(GL_BACK) : GLenum(GL_COLOR_ATTACHMENT0);

    // glCopyTexSubImage2D cannot read a multisampled framebuffer, hence the test. It writes to the
    // bound texture, which is bound through SetTexture so that the device's texture cache keeps in
    // step with GL.
    if (current == nullptr && !sourceMultisampled && destination->kind == kSurfaceTexture2D) {
        SetTexture(kShaderStageFragment, 0, 0, destination->textureID, kTexDim2D,
                   std::numeric_limits<float>::infinity());
        gl.copyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }

    FramebufferGLES30* target = GetSingleSurfaceFramebuffer(destination, nullptr);
    GLenum sourceFormat = 0;
    int sourceWidth = x + width, sourceHeight = y + height;
    GLenum sourceRead = backBufferRead;
    if (current != nullptr) {
        sourceFormat = current->internalFormat;
        sourceWidth = current->width;
        sourceHeight = current->height;
        sourceRead = GL_COLOR_ATTACHMENT0 + GLenum(slot);
    } else {
        sourceFormat = BoundFramebufferFormat();
    }
    const GLenum first = GL_COLOR_ATTACHMENT0;
    // A multisampled source resolves only into its own format at its own place: other formats
    // and offsets go through a single-sampled copy first. Without a known format the blit goes
    // straight to the destination.
    const bool intermediate = sourceFormat != 0 && (sourceFormat != destination->internalFormat || x != 0 || y != 0);
    // The first blit copies from the origin without an offset, and the last one applies the
    // offset. Grabbing 64 by 32 at 16, 8 from the back buffer makes a copy of 80 by 40, whose part
    // 16, 8 to 80, 40 then lands at 0, 0 to 64, 32.
    if (intermediate) {
        FramebufferGLES30* copy =
            GetFramebufferCache().GetResolveFramebuffer(sourceFormat, 0, sourceWidth, sourceHeight);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, copy->name);
        gl.readBuffer(sourceRead);
        gl.drawBuffers(1, &first);
        gl.blitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth, sourceHeight, GL_COLOR_BUFFER_BIT,
                           GL_NEAREST);
        // The copy turns from destination into source. Read and draw buffers belong to the
        // framebuffer bound at the time, so both are set again after the bindings change.
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, copy->name);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        gl.readBuffer(GL_COLOR_ATTACHMENT0);
        gl.drawBuffers(1, &first);
    } else {
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        gl.drawBuffers(1, &first);
        gl.readBuffer(sourceRead);
    }
    gl.blitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RebindCurrentTarget();
    // The blit may have read from another attachment, and that choice stays with the framebuffer,
    // so the read buffer is set back once the target is bound again.
    gl.readBuffer(m_CurrentFramebuffer != nullptr ? GLenum(GL_COLOR_ATTACHMENT0) : backBufferRead);
}

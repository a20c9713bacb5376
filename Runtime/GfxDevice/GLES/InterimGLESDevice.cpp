/*
 * Turns the engine's render-state objects and target changes straight into GL calls on the current
 * context. State setters translate and apply their state at once, and a null state object leaves
 * GL as it was. SetRenderTargets records the active surfaces and binds the framebuffer stored in
 * one of them, which later clears, draws and pixel reads then use. The full-screen draw builds its
 * program and quad on first use and goes through the shared program cache. CreateGLESDevice
 * chooses between the two concrete devices by API level.
 */
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"

#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/StateTranslationGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Image/PixelImage.h"

#include <algorithm>
#include <vector>

namespace {
const int kMaxTexCoordUnits = 8;
const int kFullScreenQuadVertices = 4;
const int kFullScreenQuadTriangles = 2;

// Derives the texture coordinate from the position, so the quad needs one attribute: -1 maps to 0
// and 1 maps to 1.
const char* const kBlitVertexShader =
    "attribute vec2 a_position;\n"
    "varying vec2 v_uv;\n"
    "void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
const char* const kBlitFragmentShader =
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n";

// Returns 0 after logging when compilation fails, with the shader object already deleted. On
// success the caller must delete the returned shader.
GLuint CompileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // The zero fill and the size of one less than the array keep the log terminated, even if
        // GL writes nothing.
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        ErrorString((EngineString("blit shader did not compile: ") + log).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Reads tightly packed RGBA bytes from the bound framebuffer, so the output must hold width *
// height * 4 bytes; 100 by 50 pixels need 20000. GL returns the bottom row first.
bool ReadPixelsRGBA(int x, int y, int width, int height, uint8_t* out)
{
    // GL errors stay queued until they are fetched. Draining them first means the check after the
    // read reports on this read and not on an earlier call.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return glGetError() == GL_NO_ERROR;
}
}

InterimGLESDevice::InterimGLESDevice(int apiLevel) : m_ApiLevel(apiLevel)
{
    m_Renderer = apiLevel >= 3 ? kGfxRendererGLES30 : kGfxRendererGLES20;
    // The query describes the framebuffer bound at this moment, so a context must be current with
    // its target bound. 24 bits or more select the 24-bit format, 1 to 23 bits the 16-bit one, and
    // 0 means no depth.
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    m_CurrentTargetDepthFormat = depthBits >= 24 ? kDepthFormat24 : (depthBits > 0 ? kDepthFormat16 : kDepthFormatNone);
}

InterimGLESDevice::~InterimGLESDevice()
{
    // GL names can only be deleted with a current context, so without one the program and buffer
    // are left alone.
    if (EAGLContext::GetCurrentContext() == nullptr)
        return;
    if (m_BlitProgram != 0)
        glDeleteProgram(m_BlitProgram);
    GLuint buffer = m_BlitBuffer;
    if (buffer != 0)
        glDeleteBuffers(1, &buffer);
}

// Drops the cached program binding and puts depth testing and depth writes into a known off state.
// Both stay off until something such as SetDepthState turns them on again.
void InterimGLESDevice::InvalidateState()
{
    m_FogParams.mode = -1;
    InvalidateProgramCacheGLES();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
}

// Clears only the buffers named in the flags, in one glClear call.
void InterimGLESDevice::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    GLbitfield bits = 0;
    if (clearFlags & kGfxClearColor) {
        // GL applies the write masks to clears as well, so a mask left by an earlier draw would
        // keep channels from being cleared. The depth mask below is opened for the same reason.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil) {
        glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
}

// Applies the channel write mask and the blend functions; alphaRef is not used here.
void InterimGLESDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == nullptr)
        return;
    const GfxBlendState& blend = state->sourceState;
    const uint32_t mask = blend.renderTargetWriteMask;
    // The write mask matters with blending off too, so it is set before the early return.
    glColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                (mask & kColorWriteA) != 0);
    if (blend.IsBlendingOff()) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(TranslateBlendFactorGLES(blend.srcBlend, GL_ONE), TranslateBlendFactorGLES(blend.dstBlend, GL_ZERO),
                        TranslateBlendFactorGLES(blend.srcBlendAlpha, GL_ONE),
                        TranslateBlendFactorGLES(blend.dstBlendAlpha, GL_ZERO));
    // Min and max equations are invalid in GL without support for them. On such a device
    // kBlendOpMax becomes GL_FUNC_ADD, while other operations are translated as usual.
    const bool minMax = gGraphicsCaps.hasBlendMinMax;
    const auto equation = [minMax](BlendOp op) {
        return (op == kBlendOpMin || op == kBlendOpMax) && !minMax ? GLenum(GL_FUNC_ADD)
                                                                    : TranslateBlendOpGLES(op);
    };
    glBlendEquationSeparate(equation(blend.blendOp), equation(blend.blendOpAlpha));
}

void InterimGLESDevice::SetRasterState(const DeviceRasterState* state)
{
    if (state == nullptr)
        return;
    const GfxRasterState& raster = state->sourceState;
    if (raster.cullMode == kCullOff) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Any cull mode other than off or front culls back faces.
        glCullFace(raster.cullMode == kCullFront ? GL_FRONT : GL_BACK);
    }
    if (raster.HasPolygonOffset()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(raster.slopeScaledDepthBias, raster.depthBias);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void InterimGLESDevice::SetDepthState(const DeviceDepthState* state)
{
    if (state == nullptr)
        return;
    const GfxDepthState& depth = state->sourceState;
    if (depth.depthFunc == kFuncDisabled) {
        // With the depth test disabled GL writes no depth when drawing, whatever the mask says.
        // The mask set below still governs clears.
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(TranslateCompareFunctionGLES(depth.depthFunc, GL_LESS));
    }
    glDepthMask(depth.depthWrite != 0 ? GL_TRUE : GL_FALSE);
}

void InterimGLESDevice::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == nullptr)
        return;
    const GfxStencilState& stencil = state->sourceState;
    // Disabling skips the rest, so the previous stencil functions, operations and write mask stay
    // in GL until stencil is enabled again.
    if (!stencil.stencilEnable) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // Front and back faces have their own compare functions and operations but share the reference
    // value and the read mask. The write mask at the end also covers both faces.
    glStencilFuncSeparate(GL_FRONT, TranslateCompareFunctionGLES(stencil.stencilFuncFront, GL_ALWAYS), stencilRef,
                          stencil.readMask);
    glStencilFuncSeparate(GL_BACK, TranslateCompareFunctionGLES(stencil.stencilFuncBack, GL_ALWAYS), stencilRef,
                          stencil.readMask);
    glStencilOpSeparate(GL_FRONT, TranslateStencilOpGLES(stencil.stencilFailOpFront),
                        TranslateStencilOpGLES(stencil.stencilZFailOpFront),
                        TranslateStencilOpGLES(stencil.stencilPassOpFront));
    glStencilOpSeparate(GL_BACK, TranslateStencilOpGLES(stencil.stencilFailOpBack),
                        TranslateStencilOpGLES(stencil.stencilZFailOpBack),
                        TranslateStencilOpGLES(stencil.stencilPassOpBack));
    glStencilMask(stencil.writeMask);
}

void InterimGLESDevice::SetViewport(int x, int y, int width, int height)
{
    GfxDevice::SetViewport(x, y, width, height);
    glViewport(x, y, width, height);
}

void InterimGLESDevice::SetScissorRect(int x, int y, int width, int height)
{
    // The flag is tested before the base call because the base class is relied on to update it.
    // Tested afterwards, it could already read as enabled and the GL switch would be skipped.
    // DisableScissor follows the same order.
    if (!m_ScissorEnabled)
        glEnable(GL_SCISSOR_TEST);
    GfxDevice::SetScissorRect(x, y, width, height);
    glScissor(x, y, width, height);
}

void InterimGLESDevice::DisableScissor()
{
    if (m_ScissorEnabled)
        glDisable(GL_SCISSOR_TEST);
    GfxDevice::DisableScissor();
}

// Binds to the 2D target whatever dimension is passed, and leaves the given unit as the active
// one.
void InterimGLESDevice::SetTexture(int, int unit, int, TextureID texture, int, float)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, GetNativeTextureName(texture));
}

void InterimGLESDevice::DeleteTexture(TextureID texture)
{
    // The GL name has to be looked up before the map entry is erased, since the ID no longer leads
    // to it afterwards.
    GLuint name = GetNativeTextureName(texture);
    if (name != 0)
        glDeleteTextures(1, &name);
    GetTextureNameMap().Erase(texture);
}

// Frees nothing and leaves the caller's pointer as it is. A null or display surface passes
// silently; any other logs an error.
void InterimGLESDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // Only display surfaces exist here, and those belong to the shell.
    if (surface != nullptr && !surface->backBuffer)
        ErrorString("InterimGLESDevice has no render surfaces of its own to destroy");
}

void InterimGLESDevice::SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                         int, int)
{
    // Only the first colour surface is used; further ones are ignored.
    RenderSurfaceBase* color = count > 0 && colors != nullptr ? colors[0] : nullptr;
    // The counter rises only when a surface differs from the recorded one, but the framebuffer is
    // bound again on every call that has a surface. This picks up a framebuffer name that was
    // changed on the same surface.
    if (color != m_ActiveColor || depth != m_ActiveDepth)
        ++m_Stats.counters.renderTargetChanges;
    m_ActiveColor = color;
    m_ActiveDepth = depth;
    // Colour takes precedence for both framebuffer and size. With neither surface the recorded
    // targets become null, while the GL binding and viewport stay as they were.
    RenderSurfaceBase* sized = color != nullptr ? color : depth;
    if (sized == nullptr)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, AsRenderSurfaceGLES(sized)->framebuffer);
    SetViewport(0, 0, sized->width, sized->height);
}

void InterimGLESDevice::FinishRendering()
{
    // Blocks until GL has completed all commands issued so far.
    glFinish();
}

// Only checks the unit, where 0 to 7 are valid; the coordinates are dropped.
void InterimGLESDevice::ImmediateTexCoord(int unit, float, float, float)
{
    if (unit < 0 || unit >= kMaxTexCoordUnits)
        ErrorString("Invalid unit for texcoord");
}

bool InterimGLESDevice::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    if (width <= 0 || height <= 0 || rgba32 == nullptr)
        return false;
    return ReadPixelsRGBA(left, bottom, width, height, rgba32);
}

// Reads into a temporary buffer and copies row by row, because the image may be wider than the
// rectangle. The image is changed only after the read has succeeded.
bool InterimGLESDevice::ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                                      int destY)
{
    if (image.IsEmpty() || image.GetFormat() != kTexFormatRGBA32)
        return false;
    // Clip the rectangle to the image so that nothing is written outside it.
    if (destX < 0) {
        // Moves the source along with the destination so the remaining pixels keep their place.
        // With destX -3, left 10 and width 8, the read starts at 13, is 5 wide and lands at column
        // 0.
        left -= destX;
        width += destX;
        destX = 0;
    }
    if (destY < 0) {
        bottom -= destY;
        height += destY;
        destY = 0;
    }
    // A destination beyond the image makes the size zero or negative, which ends the call below.
    // At destX 60 in an image 64 wide, a width of 10 becomes 4.
    width = std::min(width, image.GetWidth() - destX);
    height = std::min(height, image.GetHeight() - destY);
    if (width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    if (!ReadPixelsRGBA(left, bottom, width, height, pixels.data()))
        return false;
    // Row 0 is the bottom row of the framebuffer and goes to destY, so no vertical flip takes
    // place.
    for (int row = 0; row < height; ++row)
        std::copy_n(&pixels[size_t(row) * size_t(width) * 4], size_t(width) * 4,
                    image.GetRowPtr(destY + row) + size_t(destX) * 4);
    return true;
}

void InterimGLESDevice::ApplyBackfaceMode()
{
    glFrontFace(IsFrontFaceClockwise() ? GL_CW : GL_CCW);
}

// Builds the blit program and quad buffer once. A failure leaves m_BlitProgram at 0, so the next
// call tries again and logs again.
bool InterimGLESDevice::PrepareBlitProgram()
{
    if (m_BlitProgram != 0)
        return true;
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, kBlitVertexShader);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kBlitFragmentShader);
    // One shader may have compiled although the other failed, so each is released separately.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0)
            glDeleteShader(vertex);
        if (fragment != 0)
            glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect at link time, so this must come before glLinkProgram. The
    // draw relies on location 0.
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        ErrorString("blit program did not link");
        glDeleteProgram(program);
        return false;
    }
    m_BlitProgram = program;
    m_BlitTextureUniform = glGetUniformLocation(program, "u_texture");

    // Corners in triangle-strip order: bottom left, bottom right, top left, top right.
    static const float kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    m_BlitBuffer = buffer;
    return true;
}

// Covers the current viewport with the texture. Blending, culling and scissoring stay off
// afterwards, so later draws that need them must set them again.
void InterimGLESDevice::DrawTextureFullScreen(TextureID texture)
{
    if (!PrepareBlitProgram())
        return;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Keeps the flag in step with GL; otherwise the next SetScissorRect would skip enabling the
    // test.
    m_ScissorEnabled = false;
    // Switching through the cache keeps its record equal to the GL binding. The program must be
    // current before glUniform1i, which writes to the program in use.
    UseProgramCached(CurrentProgramGLES(), m_BlitProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, GetNativeTextureName(texture));
    glUniform1i(m_BlitTextureUniform, 0);
    glBindBuffer(GL_ARRAY_BUFFER, m_BlitBuffer);
    glEnableVertexAttribArray(0);
    // The pointer is taken from the buffer bound at this call, so null means offset 0 in the quad
    // buffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, kFullScreenQuadVertices);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    UseProgramCached(CurrentProgramGLES(), 0);
    m_Stats.AddDrawCall(kFullScreenQuadTriangles, kFullScreenQuadVertices);
}

GfxDevice* CreateGLESDevice(int apiLevel, int systemMemoryMB)
{
    if (apiLevel != 2 && apiLevel != 3)
        return nullptr;
    if (apiLevel == 2)
        return CreateGfxDeviceGLES20(systemMemoryMB);
    return CreateGfxDeviceGLES30(systemMemoryMB);
}

// Returns a newly allocated program tied to this device; the caller takes the pointer.
GpuProgram* InterimGLESDevice::CreateGlslProgram(const char* source, GpuProgramCreateInfo& output)
{
    return new GlslGpuProgramGLES(source, output, this);
}

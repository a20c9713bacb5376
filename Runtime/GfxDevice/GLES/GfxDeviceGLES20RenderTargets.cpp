// Render targets of the OpenGL ES 2.0 device: colour and depth surfaces of render textures, the
// framebuffer made once for each combination of surfaces, deferred binding of the requested
// targets, discards and first-use clears, multisample resolves, copies of the current target
// into a texture and read-back into images (clipped to the image).
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/TextureFormatGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/PixelImage.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
struct ColorFormatGLES {
    GLenum format;
    GLenum type;
};

ColorFormatGLES GetColorFormat(int format, bool srgb)
{
    const GLenum half = GLenum(GetGraphicsCaps().halfFloatType);
    switch (format) {
        case kRTFormatARGB32:
            return {srgb ? GLenum(GL_SRGB_ALPHA_EXT) : GLenum(GL_RGBA), GL_UNSIGNED_BYTE};
        case kRTFormatARGBHalf:
            return {GL_RGBA, half};
        case kRTFormatRGB565:
            return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case kRTFormatARGB4444:
            return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case kRTFormatARGB1555:
            return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case kRTFormatARGBFloat:
            return {GL_RGBA, GL_FLOAT};
        case kRTFormatRGFloat:
            return {GL_RG_EXT, GL_FLOAT};
        case kRTFormatRGHalf:
            return {GL_RG_EXT, half};
        case kRTFormatRFloat:
            return {GL_RED_EXT, GL_FLOAT};
        case kRTFormatRHalf:
            return {GL_RED_EXT, half};
        case kRTFormatR8:
            return {GL_RED_EXT, GL_UNSIGNED_BYTE};
        default:
            return {0, 0};
    }
}

GLenum GetColorRenderbufferFormat(int format)
{
    switch (format) {
        case kRTFormatARGB32:
            return GL_RGBA8_OES;
        case kRTFormatRGB565:
            return GL_RGB565;
        default:
            return 0;
    }
}

bool IsDepthFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

RenderSurfaceGLES* AsGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}

GLint GetBoundFramebuffer()
{
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}

typedef void (*RenderbufferStorageMultisampleFunction)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
typedef void (*FramebufferTexture2DMultisampleFunction)(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei);
typedef void (*DrawBuffersFunction)(GLsizei, const GLenum*);
typedef void (*DiscardFramebufferFunction)(GLenum, GLsizei, const GLenum*);
typedef void (*ResolveMultisampleFramebufferFunction)();

/// Render-buffer storage of the bound render buffer, multisampled when asked and possible.
void SpecifyRenderbufferStorage(GLenum format, int samples, int width, int height)
{
    void* multisample = GetGLESEntryPoints().renderbufferStorageMultisample;
    if (samples > 1 && GetGraphicsCaps().hasMultiSample && multisample != nullptr)
        reinterpret_cast<RenderbufferStorageMultisampleFunction>(multisample)(GL_RENDERBUFFER, samples, format, width,
                                                                              height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

GLuint MakeRenderbuffer(GLenum format, int samples, int width, int height)
{
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    SpecifyRenderbufferStorage(format, samples, width, height);
    return name;
}

int CapSamples(int samples)
{
    return std::max(1, std::min(samples, std::max(1, int(GetGraphicsCaps().maxSamples))));
}

bool Holds(const RenderTargetSetupGLES20& targets, const RenderSurfaceBase* surface)
{
    if (targets.depth == surface)
        return true;
    for (RenderSurfaceBase* color : targets.colors)
        if (color == surface)
            return true;
    return false;
}
}

RenderTargetSetupGLES20 GfxDeviceGLES20::BackBufferTargets() const
{
    RenderTargetSetupGLES20 targets;
    RenderSurfaceBase* color = GetBackBufferColorSurface();
    RenderSurfaceBase* depth = GetBackBufferDepthSurface();
    targets.colors[0] = color != nullptr ? color : const_cast<RenderSurfaceGLES*>(&m_DefaultBackColor);
    targets.depth = depth != nullptr ? depth : const_cast<RenderSurfaceGLES*>(&m_DefaultBackDepth);
    targets.colorCount = 1;
    return targets;
}

RenderSurfaceBase* GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             int, int dimension, RenderTextureFormat format,
                                                             uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || format < 0 || format >= kRTFormatCount ||
        !caps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES* surface = new RenderSurfaceGLES();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = CapSamples(samples);
    surface->flags = createFlags;
    surface->colorSurface = 1;
    surface->format = format;
    surface->dimension = dimension;
    if (texture != 0)
        GetOrCreateTextureName(texture);
    // A depth render texture keeps its contents in its depth surface.
    if (IsDepthFormat(format))
        return surface;

    SetTexture(kShaderStageFragment, 0, 0, texture, dimension, kNoMipBias);
    const ColorFormatGLES gl = GetColorFormat(format, (createFlags & kSurfaceCreateSRGB) != 0);
    GLenum target = GL_TEXTURE_2D;
    if (dimension == kTexDimCube) {
        target = GL_TEXTURE_CUBE_MAP;
        for (int face = 0; face < kCubeFaces; ++face)
            GetGLESStateFunctions().texImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0, GLint(gl.format),
                                               width, height, 0, gl.format, gl.type, nullptr);
    } else if (texture == 0) {
        surface->renderbufferName
            = MakeRenderbuffer(GetColorRenderbufferFormat(format), surface->samples, width, height);
        return surface;
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GetGLESStateFunctions().texImage2D(GL_TEXTURE_2D, 0, GLint(gl.format), width, height, 0, gl.format, gl.type,
                                           nullptr);
    }
    if (createFlags & kSurfaceCreateMipmap)
        glGenerateMipmap(target);
    return surface;
}

RenderSurfaceBase* GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             int, DepthBufferFormat depthFormat, uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture)
        return nullptr;
    RenderSurfaceGLES* surface = new RenderSurfaceGLES();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = CapSamples(samples);
    surface->flags = createFlags;
    surface->colorSurface = 0;
    surface->format = depthFormat;
    if (texture != 0)
        GetOrCreateTextureName(texture);

    GLenum renderbufferFormat = caps.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    GLenum textureFormat = GL_DEPTH_COMPONENT;
    GLenum textureType = GL_UNSIGNED_SHORT;
    if (depthFormat == kDepthFormat24 && caps.hasPackedDepthStencil) {
        renderbufferFormat = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        textureType = GL_UNSIGNED_INT_24_8_OES;
        surface->hasStencil = 1;
    } else if (depthFormat == kDepthFormat24 && caps.hasDepth24) {
        renderbufferFormat = GL_DEPTH_COMPONENT24_OES;
        textureType = GL_UNSIGNED_INT;
    }

    if (texture != 0 && GetNativeTextureName(texture) != 0) {
        SetTexture(kShaderStageFragment, 0, 0, texture, kTexDim2D, kNoMipBias);
        GetGLESStateFunctions().texImage2D(GL_TEXTURE_2D, 0, GLint(textureFormat), width, height, 0, textureFormat,
                                           textureType, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (createFlags & kSurfaceCreateShadowMap) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        SetTexture(kShaderStageFragment, 0, 0, 0, kTexDim2D, kNoMipBias);
    } else if (depthFormat != kDepthFormatNone) {
        surface->renderbufferName = MakeRenderbuffer(renderbufferFormat, surface->samples, width, height);
    }
    return surface;
}

GLuint GfxDeviceGLES20::GetFramebuffer(const RenderTargetSetupGLES20& targets)
{
    // Back-buffer surfaces are drawn through their display's framebuffer.
    RenderSurfaceBase* first
        = targets.colorCount > 0 && targets.colors[0] != nullptr ? targets.colors[0] : targets.depth;
    if (first != nullptr && first->backBuffer)
        return AsGLES(first)->framebuffer;
    auto found = m_Framebuffers.find(targets);
    if (found != m_Framebuffers.end())
        return found->second;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    GLuint framebuffer = 0;
    GetGLESStateFunctions().genFramebuffers(1, &framebuffer);
    GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[kMaxRenderTargetsGLES20] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    for (int i = 0; i < targets.colorCount; ++i) {
        RenderSurfaceGLES* color = AsGLES(targets.colors[i] != nullptr ? targets.colors[i] : &m_PlaceholderColor);
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(i);
        const GLuint texture = color->textureID != 0 ? GetNativeTextureName(color->textureID) : 0;
        if (texture == 0 || IsDepthFormat(color->format)) {
            if (color->renderbufferName != 0) {
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbufferName);
                drawBuffers[i] = attachment;
            }
        } else if (color->dimension == kTexDimCube) {
            const int face = std::max(0, std::min(targets.face, kCubeFaces - 1));
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), texture,
                                   targets.mipLevel);
            drawBuffers[i] = attachment;
        } else if (color->samples > 1 && caps.hasRenderToTextureMSAA &&
                   entries.framebufferTexture2DMultisample != nullptr) {
            reinterpret_cast<FramebufferTexture2DMultisampleFunction>(entries.framebufferTexture2DMultisample)(
                GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, targets.mipLevel, color->samples);
            drawBuffers[i] = attachment;
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, targets.mipLevel);
            drawBuffers[i] = attachment;
        }
    }
    if (caps.hasNVDrawBuffers && entries.drawBuffers != nullptr)
        reinterpret_cast<DrawBuffersFunction>(entries.drawBuffers)(targets.colorCount, drawBuffers);

    if (RenderSurfaceGLES* depth = AsGLES(targets.depth)) {
        const GLuint texture = depth->textureID != 0 ? GetNativeTextureName(depth->textureID) : 0;
        if (texture != 0) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            const bool stencil = caps.hasStencilInDepthTexture && depth->hasStencil;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? texture : 0, 0);
        } else {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbufferName);
            if (caps.hasPackedDepthStencil && depth->hasStencil)
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          depth->renderbufferName);
        }
    }
    // An incomplete framebuffer is kept like any other: drawing into it has no effect.
    m_Framebuffers[targets] = framebuffer;
    return framebuffer;
}

void GfxDeviceGLES20::PrepareWindowFramebuffer()
{
    if (m_WindowFramebufferCaptured)
        return;
    m_WindowFramebuffer = GLuint(GetBoundFramebuffer());
    GLint red = 0, green = 0, blue = 0, alpha = 0, depthBits = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (red == 4 && green == 4 && blue == 4 && alpha == 4)
        m_BackBufferFormat = kRTFormatARGB4444;
    else if (red == 5 && green == 6 && blue == 5 && alpha == 0)
        m_BackBufferFormat = kRTFormatRGB565;
    else if (red == 5 && green == 5 && blue == 5 && alpha == 1)
        m_BackBufferFormat = kRTFormatARGB1555;
    else
        m_BackBufferFormat = kRTFormatARGB32;
    m_BackBufferDepthFormat = depthBits == 0 ? kDepthFormatNone : (depthBits == 16 ? kDepthFormat16 : kDepthFormat24);
    m_DefaultBackColor.framebuffer = m_WindowFramebuffer;
    m_DefaultBackDepth.framebuffer = m_WindowFramebuffer;
    m_WindowFramebufferCaptured = true;
}

void GfxDeviceGLES20::BindTargets(const RenderTargetSetupGLES20& targets)
{
    GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(targets));
    glViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    glScissor(m_ScissorRect[0], m_ScissorRect[1], m_ScissorRect[2], m_ScissorRect[3]);
}

void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                       int mipLevel, int face)
{
    RenderTargetSetupGLES20 request;
    request.colorCount = std::max(0, std::min(count, int(kMaxRenderTargetsGLES20)));
    for (int i = 0; i < request.colorCount; ++i)
        request.colors[i] = colors != nullptr ? colors[i] : nullptr;
    request.depth = depth;
    request.mipLevel = mipLevel;
    request.face = face;
    if (request == m_CurrentTargets)
        return;
    // The colour mask depends on the target.
    m_CurrentBlend = nullptr;
    ++m_Stats.counters.renderTargetChanges;
    PrepareWindowFramebuffer();
    RenderSurfaceGLES* appliedColor = AsGLES(m_AppliedTargets.colors[0]);
    RenderSurfaceGLES* appliedDepth = AsGLES(m_AppliedTargets.depth);
    const bool discardColor = appliedColor != nullptr && appliedColor->discardPending;
    const bool discardDepth = appliedDepth != nullptr && appliedDepth->discardPending;
    if (discardColor)
        appliedColor->discardPending = 0;
    if (discardDepth)
        appliedDepth->discardPending = 0;
    if (discardColor || discardDepth)
        DiscardSurfaceContents(discardColor, discardDepth);
    m_CurrentTargets = request;
    m_TargetsApplied = false;
    if (GetGraphicsCaps().applyRenderTargetsImmediately)
        ApplyRenderTargets();
}

void GfxDeviceGLES20::ApplyRenderTargets()
{
    if (m_TargetsApplied)
        return;
    m_TargetsApplied = true;
    RenderSurfaceGLES* previousColor = AsGLES(m_AppliedTargets.colors[0]);
    m_AppliedTargets = m_CurrentTargets;
    PrepareWindowFramebuffer();
    BindTargets(m_CurrentTargets);

    RenderSurfaceGLES* color = AsGLES(m_CurrentTargets.colors[0]);
    RenderSurfaceGLES* depth = AsGLES(m_CurrentTargets.depth);
    const bool clearColor = color != nullptr && color->clearPending;
    const bool clearDepth = depth != nullptr && depth->clearPending;
    if (color != nullptr)
        color->clearPending = 0;
    if (depth != nullptr)
        depth->clearPending = 0;
    if ((clearColor || clearDepth) && GetGraphicsCaps().clearRenderTargetOnFirstUse) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const uint32_t flags
            = (clearColor ? kGfxClearColor : 0u) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0u);
        Clear(flags, black, 1.0f, 0);
    }
    const uint32_t autoMips = kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips;
    if (previousColor != nullptr && previousColor->textureID != 0 && (previousColor->flags & autoMips) == autoMips) {
        SetTexture(kShaderStageFragment, 0, 0, previousColor->textureID, previousColor->dimension, kNoMipBias);
        glGenerateMipmap(previousColor->dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
}

bool GfxDeviceGLES20::ActiveTargetHasColor() const
{
    const RenderSurfaceGLES* color = static_cast<const RenderSurfaceGLES*>(m_CurrentTargets.colors[0]);
    return color == nullptr || color->backBuffer || !IsDepthFormat(color->format);
}

bool GfxDeviceGLES20::IsActiveTargetMultisampled() const
{
    return m_CurrentTargets.colors[0] != nullptr && m_CurrentTargets.colors[0]->samples > 1;
}

RenderSurfaceBase* GfxDeviceGLES20::GetActiveRenderColorSurface(int) const
{
    return m_CurrentTargets.colors[0];
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    GfxDevice::SetViewport(x, y, width, height);
    if (m_TargetsApplied)
        glViewport(x, y, width, height);
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    if (!m_ScissorEnabled)
        glEnable(GL_SCISSOR_TEST);
    GfxDevice::SetScissorRect(x, y, width, height);
    if (m_TargetsApplied)
        glScissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    if (m_ScissorEnabled)
        glDisable(GL_SCISSOR_TEST);
    GfxDevice::DisableScissor();
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceBase*& surface)
{
    RenderSurfaceGLES* target = AsGLES(surface);
    if (target == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool current = target->colorSurface ? target == m_CurrentTargets.colors[0] : target == m_CurrentTargets.depth;
    target->discardPending = current && caps.hasDiscardFramebuffer;
    target->clearPending = caps.clearRenderTargetOnFirstUse;
    target->depthClear.cleared = 0;
}

void GfxDeviceGLES20::DiscardSurfaceContents(bool color, bool depth)
{
    void* discard = GetGLESEntryPoints().discardFramebuffer;
    if (!GetGraphicsCaps().hasDiscardFramebuffer || discard == nullptr || !(color || depth))
        return;
    GLenum attachments[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    const RenderSurfaceBase* current = m_CurrentTargets.colors[0];
    if (current != nullptr && current->backBuffer && GetBoundFramebuffer() == 0) {
        attachments[0] = GL_COLOR_EXT;
        attachments[1] = GL_DEPTH_EXT;
        attachments[2] = GL_STENCIL_EXT;
    }
    const GLsizei count = color && depth ? 3 : (color ? 1 : 2);
    const GLenum* first = color ? attachments : attachments + 1;
    reinterpret_cast<DiscardFramebufferFunction>(discard)(GL_FRAMEBUFFER, count, first);
    if (depth && m_AppliedTargets.depth != nullptr)
        m_AppliedTargets.depth->depthClear.cleared = 0;
}

void GfxDeviceGLES20::BeginFrame()
{
    GfxDevice::BeginFrame();
    const RenderTargetSetupGLES20 back = BackBufferTargets();
    AsGLES(back.colors[0])->clearPending = 1;
    AsGLES(back.depth)->clearPending = 1;
    m_CurrentTargets = back;
    m_TargetsApplied = false;
}

void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    const uint32_t requested = clearFlags;
    RenderSurfaceGLES* colorSurface = AsGLES(m_CurrentTargets.colors[0]);
    RenderSurfaceGLES* depthSurface = AsGLES(m_CurrentTargets.depth);
    const uint32_t depthBits = kGfxClearDepth | kGfxClearStencil;
    const float depthValue = (clearFlags & kGfxClearDepth) != 0 ? depth : 1.0f;
    const int stencilValue = (clearFlags & kGfxClearStencil) != 0 ? stencil : 0;
    // Depth and stencil that no draw wrote since a whole clear to the same values stay as they are.
    if (depthSurface == nullptr || !depthSurface->clearPending)
        clearFlags = WithoutUnwrittenDepthClear(clearFlags, depthValue, stencilValue);
    // The first-use clear a target change left pending (black, depth 1, stencil 0) happens in this
    // clear, for the buffers this one leaves alone, and is then done.
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float* clearColor = color;
    if (!m_TargetsApplied && GetGraphicsCaps().clearRenderTargetOnFirstUse) {
        if (colorSurface != nullptr && colorSurface->clearPending) {
            colorSurface->clearPending = 0;
            if ((clearFlags & kGfxClearColor) == 0) {
                clearFlags |= kGfxClearColor;
                clearColor = black;
            }
        }
        if (depthSurface != nullptr && depthSurface->clearPending) {
            depthSurface->clearPending = 0;
            clearFlags |= depthBits;
        }
    }
    if (clearFlags == 0 && requested != 0) {
        ApplyRenderTargets();
        return;
    }
    ClearAndRecordDepth(clearFlags, clearColor, depthValue, stencilValue);
}

void GfxDeviceGLES20::EndFrame()
{
    if (m_AppliedTargets.depth != nullptr && m_AppliedTargets.depth == BackBufferTargets().depth)
        DiscardSurfaceContents(false, true);
    GfxDevice::EndFrame();
}

void GfxDeviceGLES20::ResolveInto(RenderSurfaceGLES* destination)
{
    void* resolve = GetGLESEntryPoints().resolveMultisampleFramebuffer;
    if (!GetGraphicsCaps().hasAppleMSAA || resolve == nullptr)
        return;
    RenderSurfaceGLES* appliedDepth = AsGLES(m_AppliedTargets.depth);
    if (appliedDepth != nullptr && appliedDepth->discardPending) {
        DiscardSurfaceContents(false, true);
        appliedDepth->discardPending = 0;
    }
    const GLuint source = GLuint(GetBoundFramebuffer());
    RenderTargetSetupGLES20 resolved;
    resolved.colors[0] = destination != nullptr ? destination : &m_PlaceholderColor;
    resolved.depth = &m_PlaceholderDepth;
    resolved.colorCount = 1;
    GetGLESStateFunctions().bindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, GetFramebuffer(resolved));
    GetGLESStateFunctions().bindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, source);
    reinterpret_cast<ResolveMultisampleFramebufferFunction>(resolve)();
    DiscardSurfaceContents(true, false);
    if (RenderSurfaceGLES* appliedColor = AsGLES(m_AppliedTargets.colors[0]))
        appliedColor->discardPending = 0;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface) {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    RenderSurfaceGLES* from = AsGLES(source);
    RenderSurfaceGLES* to = AsGLES(destination);
    if (to->textureID != 0 && GetNativeTextureName(to->textureID) != 0 && from->renderbufferName != 0)
        ResolveInto(to);
    else
        WarningString("RenderTexture: Resolving NULL buffers.");
}

RenderSurfaceGLES* GfxDeviceGLES20::ResolveToTemporarySurface()
{
    const RenderSurfaceBase* current = m_CurrentTargets.colors[0];
    if (current == nullptr || current->samples < 2 || !GetGraphicsCaps().hasAppleMSAA)
        return nullptr;
    RenderSurfaceGLES* temporary = AsGLES(CreateRenderColorSurface(
        CreateTextureID(), current->width, current->height, 1, 0, kTexDim2D,
        RenderTextureFormat(static_cast<const RenderSurfaceGLES*>(current)->format), 0));
    if (temporary == nullptr)
        return nullptr;
    ResolveInto(temporary);
    RenderTargetSetupGLES20 targets;
    targets.colors[0] = temporary;
    targets.colorCount = 1;
    GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(targets));
    return temporary;
}

void GfxDeviceGLES20::ReleaseTemporarySurface(RenderSurfaceGLES* surface, GLint previousFramebuffer)
{
    if (surface == nullptr)
        return;
    GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    DestroySurfaceGL(surface);
    delete surface;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                            int height)
{
    RenderSurfaceGLES* destination = AsGLES(color);
    if (destination == nullptr || destination->backBuffer || destination->textureID == 0)
        return;
    ApplyRenderTargets();
    const GLint previous = GetBoundFramebuffer();
    RenderSurfaceGLES* temporary = nullptr;
    const RenderSurfaceBase* current = m_CurrentTargets.colors[0];
    if (IsActiveTargetMultisampled() && GetGraphicsCaps().hasAppleMSAA) {
        if (x == 0 && y == 0 && width == current->width && height == current->height) {
            ResolveInto(destination);
            GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
            return;
        }
        temporary = ResolveToTemporarySurface();
    }
    SetTexture(kShaderStageFragment, 0, 0, destination->textureID, kTexDim2D, kNoMipBias);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The copy stays inside the destination texture.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, std::min(width, destination->width),
                        std::min(height, destination->height));
    ReleaseTemporarySurface(temporary, previous);
}

bool GfxDeviceGLES20::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    ApplyRenderTargets();
    return InterimGLESDevice::CaptureScreenshot(left, bottom, width, height, rgba32);
}

bool GfxDeviceGLES20::ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    int bytesPerPixel = 0;
    switch (image.GetFormat()) {
        case kTexFormatAlpha8:
            bytesPerPixel = 1;
            break;
        case kTexFormatRGB24:
            bytesPerPixel = 3;
            break;
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
            bytesPerPixel = 4;
            break;
        case kTexFormatRGB565:
            bytesPerPixel = 2;
            break;
        default:
            return false;
    }
    if (image.IsEmpty())
        return false;
    // Only the part of the rectangle that lands inside the image is read.
    if (destX < 0) {
        left -= destX;
        width += destX;
        destX = 0;
    }
    if (destY < 0) {
        bottom -= destY;
        height += destY;
        destY = 0;
    }
    width = std::min(width, image.GetWidth() - destX);
    height = std::min(height, image.GetHeight() - destY);
    if (width <= 0 || height <= 0)
        return false;

    ApplyRenderTargets();
    const GLint previous = GetBoundFramebuffer();
    RenderSurfaceGLES* temporary = ResolveToTemporarySurface();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const GLTextureFormat gl = GetGLTextureFormat(image.GetFormat());
    GLint readFormat = 0, readType = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const bool direct = gl.format != 0 && GLint(gl.format) == readFormat && GLint(gl.type) == readType &&
                        width == image.GetWidth() && image.GetRowBytes() == width * bytesPerPixel;
    if (direct) {
        glReadPixels(left, bottom, width, height, gl.format, gl.type, image.GetRowPtr(destY));
    } else {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * kReadbackBytesPerPixel);
        glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const PixelImage source(width, height, width * kReadbackBytesPerPixel, kTexFormatRGBA32, pixels.data());
        BlitImageAt(image, destX, destY, source);
    }
    ReleaseTemporarySurface(temporary, previous);
    return true;
}

void GfxDeviceGLES20::DestroySurfaceGL(RenderSurfaceGLES* surface)
{
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    const GLint previous = GetBoundFramebuffer();
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();) {
        if (!Holds(entry->first, surface)) {
            ++entry;
            continue;
        }
        GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, entry->second);
        for (int i = 0; i < entry->first.colorCount; ++i)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(i), GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &entry->second);
        entry = m_Framebuffers.erase(entry);
    }
    if (Holds(m_CurrentTargets, surface)) {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        m_CurrentTargets = BackBufferTargets();
        m_AppliedTargets = m_CurrentTargets;
        m_TargetsApplied = true;
        BindTargets(m_CurrentTargets);
    } else if (Holds(m_AppliedTargets, surface)) {
        m_AppliedTargets = m_CurrentTargets;
        m_TargetsApplied = true;
        BindTargets(m_CurrentTargets);
    }
    if (surface->renderbufferName != 0) {
        glDeleteRenderbuffers(1, &surface->renderbufferName);
        surface->renderbufferName = 0;
    }
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    if (!surface->backBuffer) {
        RenderSurfaceGLES* owned = AsGLES(surface);
        DestroySurfaceGL(owned);
        delete owned;
        surface = nullptr;
    }
    InvalidateState();
}

void GfxDeviceGLES20::ForgetDisplaySurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (GetBackBufferColorSurface() == surface)
        SetBackBufferColorSurface(nullptr);
    if (GetBackBufferDepthSurface() == surface)
        SetBackBufferDepthSurface(nullptr);
    if (Holds(m_CurrentTargets, surface)) {
        m_CurrentTargets = BackBufferTargets();
        m_TargetsApplied = false;
    }
    // Targets set but not yet applied leave the surface in what was applied last; the next apply
    // binds afresh.
    if (Holds(m_AppliedTargets, surface)) {
        m_AppliedTargets = RenderTargetSetupGLES20();
        m_TargetsApplied = false;
    }
}

void GfxDeviceGLES20::ForgetFramebuffers()
{
    m_Framebuffers.clear();
    m_TargetsApplied = false;
}

RenderTextureFormat GfxDeviceGLES20::GetDefaultRenderTextureFormat() const
{
    const RenderSurfaceGLES* color = static_cast<const RenderSurfaceGLES*>(m_CurrentTargets.colors[0]);
    const int format = color != nullptr && !color->backBuffer ? color->format : m_BackBufferFormat;
    const bool supported
        = format >= 0 && format < kRTFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format];
    return supported ? RenderTextureFormat(format) : kRTFormatARGB32;
}

RenderTextureFormat GfxDeviceGLES20::GetDefaultHDRRenderTextureFormat() const
{
    return GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf] ? kRTFormatARGBHalf
                                                                            : GetDefaultRenderTextureFormat();
}

// Render surfaces and targets of the OpenGL ES 3.0 device: creating the surfaces of render
// textures, making a combination of surfaces current through the framebuffer cache (back-buffer
// surfaces through their display's framebuffer), resolves by framebuffer blits, discards
// invalidated at once or at the next bind, and destruction that drops every framebuffer holding
// the surface.
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"

#include "Runtime/GfxDevice/GLES/FramebufferCacheGLES30.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace {
// Surfaces exist for 2D and cube textures only; both create methods return null for other
// dimensions unless they make a dummy.
bool IsSurfaceDimension(int dimension)
{
    return dimension == kTexDim2D || dimension == kTexDimCube;
}

// Clamps the request to 1 up to the GPU's maximum: 8 samples on a GPU with 4 give 4, and 0 gives
// 1. The inner maximum keeps the upper bound at 1 when the capability is 0.
int LimitSamples(int samples)
{
    return std::max(1, std::min(samples, std::max(1, int(GetGraphicsCaps().maxSamples))));
}

// The caller owns the returned surface, which DestroyRenderSurface deletes.
RenderSurfaceGLES30* MakeTextureSurface(GfxDevice& device, TextureID texture, int width, int height, int dimension,
                                        GLenum format)
{
    if (dimension == kTexDimCube)
        return new RenderTextureCubeGLES30(device, texture, width, height, format, false);
    return new RenderTexture2DGLES30(device, texture, width, height, format, false);
}

// Used when there is no texture to render into, or when several samples are wanted. The sample
// count is limited here, so callers pass on the requested one.
RenderSurfaceGLES30* MakeRenderBuffer(int width, int height, int samples, int dimension, GLenum format)
{
    if (dimension == kTexDimCube)
        return new RenderBufferCubeGLES30(width, height, LimitSamples(samples), format);
    return new RenderBufferGLES30(width, height, LimitSamples(samples), format);
}
}

// Chooses the kind of surface: a dummy if it is flagged as not used, a texture surface for a
// texture with fewer than 2 samples, else a render buffer. The caller owns the result and gives it
// back through DestroyRenderSurface.
RenderSurfaceBase* GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             int, int dimension, RenderTextureFormat format,
                                                             uint32_t createFlags)
{
    RenderSurfaceGLES30* surface = nullptr;
    if (createFlags & kSurfaceCreateNeverUsed) {
        surface = new DummyRenderSurfaceGLES30(width, height);
    } else {
        if (!IsSurfaceDimension(dimension))
            return nullptr;
        const GLenum internalFormat = GetColorSurfaceFormatGLES30(format, (createFlags & kSurfaceCreateSRGB) != 0);
        // With a texture and 4 samples the surface is still a render buffer, so drawing does not
        // reach the texture until the surface is resolved into one.
        if (texture != 0 && samples < 2)
            surface = MakeTextureSurface(*this, texture, width, height, dimension, internalFormat);
        else
            surface = MakeRenderBuffer(width, height, samples, dimension, internalFormat);
    }
    surface->colorSurface = 1;
    surface->flags = createFlags;
    return surface;
}

// Chooses as for colour, with two more cases: no depth format also gives a dummy, and a shadow map
// kept in a texture gets depth comparison. Returns null for a dimension or depth format that has
// no surface.
RenderSurfaceBase* GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             int dimension, DepthBufferFormat depthFormat,
                                                             uint32_t createFlags)
{
    RenderSurfaceGLES30* surface = nullptr;
    if (depthFormat == kDepthFormatNone || (createFlags & kSurfaceCreateNeverUsed)) {
        surface = new DummyRenderSurfaceGLES30(width, height);
    } else {
        if (!IsSurfaceDimension(dimension))
            return nullptr;
        const bool shadowMap = (createFlags & kSurfaceCreateShadowMap) != 0;
        const bool renderBuffer = texture == 0 || samples >= 2;
        // The shadow map variant of the format is asked for only when a texture holds the depth,
        // as a render buffer cannot be sampled.
        const GLenum internalFormat = GetDepthSurfaceFormatGLES30(depthFormat, shadowMap && !renderBuffer);
        // A depth format outside the table has no GL format to make anything of.
        if (internalFormat == 0)
            return nullptr;
        if (renderBuffer) {
            surface = MakeRenderBuffer(width, height, samples, dimension, internalFormat);
        } else {
            surface = MakeTextureSurface(*this, texture, width, height, dimension, internalFormat);
            if (shadowMap) {
                const GLenum target = dimension == kTexDimCube ? GLenum(GL_TEXTURE_CUBE_MAP) : GLenum(GL_TEXTURE_2D);
                // With comparison on, a shadow sampler returns the result of testing the reference
                // depth against the stored one. The parameters go to the texture bound to this
                // target, so they must directly follow the creation of the surface.
                glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
                glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            }
        }
    }
    surface->colorSurface = 0;
    surface->flags = createFlags;
    return surface;
}

// True for surfaces this device created and for its two dummies; a back-buffer surface that is
// neither was made by the shell. False for null.
bool GfxDeviceGLES30::IsOwnSurface(const RenderSurfaceBase* surface) const
{
    return surface != nullptr &&
           (!surface->backBuffer || surface == m_BackColorDummy.get() || surface == m_BackDepthDummy.get());
}

RenderSurfaceGLES30* GfxDeviceGLES30::OwnSurface(RenderSurfaceBase* surface, bool color) const
{
    if (surface == nullptr)
        return nullptr;
    // A display surface of the shell is not a RenderSurfaceGLES30, so it must not reach the cast
    // below. The matching dummy takes its place in framebuffer keys.
    if (!IsOwnSurface(surface))
        return color ? m_BackColorDummy.get() : m_BackDepthDummy.get();
    return AsRenderSurfaceGLES30(surface);
}

// Looks at colour before depth, and the first display surface found decides. The dummies carry no
// framebuffer of their own, so with only those, or with null for both, the window's framebuffer is
// the answer.
GLuint GfxDeviceGLES30::BackBufferFramebuffer(const RenderSurfaceBase* color, const RenderSurfaceBase* depth) const
{
    for (const RenderSurfaceBase* surface : {color, depth})
        if (surface != nullptr && surface->backBuffer && !IsOwnSurface(surface))
            return static_cast<const RenderSurfaceGLES*>(surface)->framebuffer;
    return m_WindowFramebuffer;
}

void GfxDeviceGLES30::BindBackBuffer(GLuint name)
{
    // The name alone is not enough: m_BoundBackBuffer keeps its old value while a render target is
    // current, so the target has to be ruled out as well.
    if (m_CurrentFramebuffer == nullptr && m_BoundBackBuffer == name)
        return;
    BindDisplayFramebufferGLES30(name);
    // A bind after a state reset restores what was meant to be bound: no change of target.
    if (m_CurrentFramebuffer != nullptr || m_BoundBackBuffer != kUnknownFramebuffer)
        ++m_Stats.counters.renderTargetChanges;
    // Null here is what marks the back buffer as current for the rest of the device, so both
    // fields change together, after the count above has looked at their old values.
    m_CurrentFramebuffer = nullptr;
    m_BoundBackBuffer = name;
}

// Records the surfaces as well as binding the framebuffer, so that the active surface queries
// agree with what GL draws into.
void GfxDeviceGLES30::ReturnToBackBuffer()
{
    RenderSurfaceBase* color = GetBackBufferColorSurface();
    RenderSurfaceBase* depth = GetBackBufferDepthSurface();
    RecordActiveSurfaces(1, &color, depth);
    BindBackBuffer(BackBufferFramebuffer(color, depth));
}

GLuint GfxDeviceGLES30::CurrentFramebufferName() const
{
    if (m_CurrentFramebuffer != nullptr)
        return m_CurrentFramebuffer->name;
    // After a state reset the bound name is unknown, so it is worked out from the device's
    // back-buffer surfaces.
    return m_BoundBackBuffer != kUnknownFramebuffer ? m_BoundBackBuffer
                                                    : BackBufferFramebuffer(GetBackBufferColorSurface(),
                                                                            GetBackBufferDepthSurface());
}

// For use after blits that moved the read or draw binding: GL_FRAMEBUFFER sets both at once. It
// leaves the device's records and the change counter alone, as the current target stays the same.
void GfxDeviceGLES30::RebindCurrentTarget()
{
    GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, CurrentFramebufferName());
}

FramebufferCacheGLES30& GfxDeviceGLES30::GetFramebufferCache()
{
    if (m_FramebufferCache == nullptr)
        m_FramebufferCache.reset(new FramebufferCacheGLES30());
    return *m_FramebufferCache;
}

// Blits need a framebuffer at each end, and this wraps a lone surface in one. The cache owns the
// result, which lasts no longer than the surface's stay in the cache.
FramebufferGLES30* GfxDeviceGLES30::GetSingleSurfaceFramebuffer(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth)
{
    FramebufferKeyGLES30 key;
    key.colorCount = color != nullptr ? 1 : 0;
    key.colors[0] = color;
    key.depth = depth;
    return GetFramebufferCache().GetFramebuffer(key);
}

// Keeps the callers' pointers, not the dummies that stand in for them. The loop runs over all
// slots, so those beyond the new count become null and no surface of the previous target lingers.
void GfxDeviceGLES30::RecordActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth)
{
    m_ActiveColorCount = colors != nullptr ? std::max(0, std::min(count, int(kMaxColorSurfacesGLES30))) : 0;
    for (int i = 0; i < kMaxColorSurfacesGLES30; ++i)
        m_ActiveColors[i] = i < m_ActiveColorCount ? colors[i] : nullptr;
    m_ActiveDepth = depth;
}

RenderSurfaceBase* GfxDeviceGLES30::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < kMaxColorSurfacesGLES30 ? m_ActiveColors[index] : nullptr;
}

// Turns the surfaces into a key, takes its framebuffer from the cache and binds it if it differs
// from the current one. The first colour and the depth decide whether this is the back buffer. The
// mip level is not used.
void GfxDeviceGLES30::SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int,
                                       int face)
{
    // Has to come first: the pending clear is meant for the back buffer, which may stop being
    // current below.
    ClearPendingBackBuffer();
    count = colors != nullptr ? std::max(0, std::min(count, int(kMaxColorSurfacesGLES30))) : 0;
    RenderSurfaceBase* first = count > 0 ? colors[0] : nullptr;
    // Null counts as back buffer here, so no surfaces at all also selects it. A back-buffer colour
    // with a depth texture does not: it goes on below, with the dummy as its colour.
    if ((first == nullptr || first->backBuffer) && (depth == nullptr || depth->backBuffer)) {
        RecordActiveSurfaces(count, colors, depth);
        BindBackBuffer(BackBufferFramebuffer(first, depth));
        return;
    }
    FramebufferKeyGLES30 key;
    key.colorCount = count;
    bool cube = false;
    for (int i = 0; i < count; ++i) {
        key.colors[i] = OwnSurface(colors[i], true);
        cube = cube || (key.colors[i] != nullptr && key.colors[i]->IsCube());
    }
    key.depth = OwnSurface(depth, false);
    cube = cube || (key.depth != nullptr && key.depth->IsCube());
    // The face is clamped to a valid one, so 7 becomes 5. Without a cube surface it is -1 whatever
    // the caller passed, so the face argument cannot lead to separate framebuffers for the same
    // surfaces.
    key.face = cube ? std::max(0, std::min(face, kCubeFaces - 1)) : -1;
    FramebufferGLES30* framebuffer = GetFramebufferCache().GetFramebuffer(key);
    // Recorded even if the framebuffer turns out to be current already, because different
    // back-buffer surfaces map to the same dummy and so to the same key, while the callers compare
    // their own pointers.
    RecordActiveSurfaces(count, colors, depth);
    if (framebuffer == m_CurrentFramebuffer)
        return;
    // Each face of a cube depth surface is a buffer of its own: a clear recorded on one face says
    // nothing of the face bound now.
    if (key.depth != nullptr && key.depth->IsCube())
        depth->depthClear.cleared = 0;
    BindFramebufferGLES30(*framebuffer);
    m_CurrentFramebuffer = framebuffer;
    ++m_Stats.counters.renderTargetChanges;
}

// Removes every reference to the surface before deleting it, then nulls the caller's pointer. Null
// and back-buffer surfaces are left untouched.
void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // Back-buffer surfaces belong to the device (its dummies) or to the shell (display surfaces).
    if (surface == nullptr || surface->backBuffer)
        return;
    RenderSurfaceGLES30* owned = AsRenderSurfaceGLES30(surface);
    // Must precede the removal from the cache: that drops the framebuffers holding the surface,
    // and m_CurrentFramebuffer would be left pointing at one of them.
    if (m_CurrentFramebuffer != nullptr && m_CurrentFramebuffer->key.Holds(owned))
        ReturnToBackBuffer();
    if (m_FramebufferCache != nullptr)
        m_FramebufferCache->RemoveSurface(owned);
    // The surface can still be recorded here when the current framebuffer does not hold it, and
    // the getters would then hand out a deleted surface.
    for (RenderSurfaceBase*& active : m_ActiveColors)
        if (active == surface)
            active = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    delete owned;
    surface = nullptr;
}

// Blits the whole of the destination's size from source to destination, which resolves the samples
// when the source is multisampled. Null, back-buffer and dummy surfaces are ignored. The current
// target is bound again afterwards.
void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    ClearPendingBackBuffer();
    if (source == nullptr || destination == nullptr || source->backBuffer || destination->backBuffer)
        return;
    RenderSurfaceGLES30* from = AsRenderSurfaceGLES30(source);
    RenderSurfaceGLES30* to = AsRenderSurfaceGLES30(destination);
    if (from->IsDummy() || to->IsDummy())
        return;
    FramebufferGLES30* read = GetSingleSurfaceFramebuffer(from, nullptr);
    FramebufferGLES30* draw = GetSingleSurfaceFramebuffer(to, nullptr);
    const GLESStateFunctions& gl = GetGLESStateFunctions();
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, read->name);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, draw->name);
    // Both rectangles are the same, as a multisampled source requires, and filtering is nearest
    // since nothing is scaled.
    gl.blitFramebuffer(0, 0, to->width, to->height, 0, 0, to->width, to->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RebindCurrentTarget();
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    ClearPendingBackBuffer();
    // The depth buffer is about to receive new contents, so a recorded clear no longer describes
    // it. If the record stayed, Clear could leave out a clear that is needed.
    if (depth != nullptr)
        depth->depthClear.cleared = 0;
    // Only a render target has a depth buffer of this device's to copy from.
    if (m_CurrentFramebuffer == nullptr || depth == nullptr || depth->backBuffer)
        return;
    FramebufferKeyGLES30 key;
    key.colorCount = 1;
    // A back-buffer colour becomes the dummy, so the key does not hold a surface of the shell.
    key.colors[0] = OwnSurface(color, true);
    key.depth = AsRenderSurfaceGLES30(depth);
    FramebufferGLES30* target = GetFramebufferCache().GetFramebuffer(key);
    const GLESStateFunctions& gl = GetGLESStateFunctions();
    gl.bindFramebuffer(GL_FRAMEBUFFER, target->name);
    // The read buffer is set on the framebuffer bound for reading, so the target is bound to both
    // points first, and reading then moves to the current framebuffer for the blit.
    gl.readBuffer(GL_NONE);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_CurrentFramebuffer->name);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // GL accepts only nearest filtering for depth. Stencil is not in the mask, so it is not
    // copied.
    gl.blitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height, GL_DEPTH_BUFFER_BIT,
                       GL_NEAREST);
    gl.bindFramebuffer(GL_FRAMEBUFFER, m_CurrentFramebuffer->name);
}

// Tells GL that the contents are no longer needed. If the current framebuffer holds the surface,
// its attachments are invalidated at once; otherwise the surface is marked and the discard waits
// for a later bind.
void GfxDeviceGLES30::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    // Discarded contents are undefined, so a recorded clear must not let a later one be left out.
    surface->depthClear.cleared = 0;
    RenderSurfaceGLES30* target = AsRenderSurfaceGLES30(surface);
    if (m_CurrentFramebuffer != nullptr) {
        const FramebufferKeyGLES30& key = m_CurrentFramebuffer->key;
        // Room for each colour slot plus the depth and stencil attachment, the most that one
        // framebuffer can match.
        GLenum attachments[kMaxColorSurfacesGLES30 + 1];
        GLsizei count = 0;
        for (int i = 0; i < key.colorCount; ++i)
            if (key.colors[i] == target)
                attachments[count++] = GL_COLOR_ATTACHMENT0 + GLenum(i);
        if (key.depth == target)
            attachments[count++] = GL_DEPTH_STENCIL_ATTACHMENT;
        if (count > 0) {
            // Only the attachments that hold this surface are listed, so the others keep their
            // contents. The return keeps the discard from being marked as well, which would throw
            // away what is drawn after this call.
            GetGLESStateFunctions().invalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
            return;
        }
    }
    target->SetDiscardPending(true);
}

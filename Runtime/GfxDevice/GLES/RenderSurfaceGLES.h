// Render surfaces of the OpenGL ES devices: the surfaces of render textures (contents in the
// engine texture's GL texture or in a render buffer) and the display surfaces the shell makes
// over its window framebuffers, bound through the framebuffer the shell enters. Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceGLES : RenderSurfaceBase {
    /// A display surface's GL texture (0 for a render buffer).
    uint32_t textureName = 0;
    uint32_t renderbufferName = 0;
    /// A display surface's framebuffer.
    uint32_t framebuffer = 0;
    /// 32-bit colour (colour surfaces) or 24-bit depth (depth surfaces).
    bool highPrecision = false;
    /// Discard the contents when the target is switched away.
    uint8_t discardPending = 0;
    /// Clear the contents when the target is next bound.
    uint8_t clearPending = 0;
    /// The depth buffer carries stencil.
    uint8_t hasStencil = 0;
    /// RenderTextureFormat of a colour surface, DepthBufferFormat of a depth surface.
    int32_t format = 0;
    /// 2 (2D) or 4 (cube).
    int32_t dimension = 2;
};

inline RenderSurfaceGLES* AsRenderSurfaceGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}

/// A display colour surface (reusing `existing` when given); texture and render buffer 0 mean none.
RenderSurfaceBase* CreateDisplayColorSurfaceGLES(RenderSurfaceBase* existing, uint32_t textureName,
                                                 uint32_t renderbufferName, int width, int height,
                                                 bool use32bitColor, int samples);
RenderSurfaceBase* CreateDisplayDepthSurfaceGLES(RenderSurfaceBase* existing, uint32_t renderbufferName, int width,
                                                 int height, bool use24bitDepth, int samples);
/// Records the GL framebuffer both surfaces are drawn through.
void SetDisplayFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
/// Forgets the surface; the device stops targeting it.
void DestroyDisplaySurfaceGLES(RenderSurfaceBase* surface);
/// Live display surfaces (for tests of their release).
int GetDisplaySurfaceCountGLES();

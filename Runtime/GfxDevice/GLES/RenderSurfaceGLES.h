// Render surfaces of the OpenGL ES devices, and the display surfaces the shell makes over its
// window framebuffers: a colour surface over a GL texture or render buffer and a depth surface
// over a render buffer, each bound through the framebuffer the shell enters. Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceGLES : RenderSurfaceBase {
    uint32_t textureName = 0;
    uint32_t renderbufferName = 0;
    uint32_t framebuffer = 0;
    /// 32-bit colour (colour surfaces) or 24-bit depth (depth surfaces).
    bool highPrecision = false;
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

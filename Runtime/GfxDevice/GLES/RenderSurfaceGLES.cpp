/*
 * Makes, updates and releases the surfaces that stand for the shell's window framebuffers, and
 * keeps a count of the live ones. Creation fills in size and GL names, after which
 * SetDisplayFramebufferGLES must store the framebuffer that the device binds. Destruction first
 * detaches the surface from the device and then frees it.
 */
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>

namespace {
int s_LiveDisplaySurfaces = 0;

// Given an existing surface, updates it in place, so pointers held elsewhere stay valid and the
// live count does not change. Its framebuffer field is not touched and keeps the old name until it
// is set again.
RenderSurfaceBase* MakeDisplaySurface(RenderSurfaceBase* existing, uint32_t textureName, uint32_t renderbufferName,
                                      int width, int height, bool highPrecision, int samples, bool isColor)
{
    RenderSurfaceGLES* surface = AsRenderSurfaceGLES(existing);
    if (surface == nullptr) {
        surface = new RenderSurfaceGLES();
        ++s_LiveDisplaySurfaces;
    }
    surface->textureName = textureName;
    surface->renderbufferName = renderbufferName;
    surface->width = width;
    surface->height = height;
    // A sample count of 0 is stored as 1.
    surface->samples = std::max(1, samples);
    surface->highPrecision = highPrecision;
    surface->backBuffer = 1;
    surface->colorSurface = isColor ? 1 : 0;
    return surface;
}
}

RenderSurfaceBase* CreateDisplayColorSurfaceGLES(RenderSurfaceBase* existing, uint32_t textureName,
                                                 uint32_t renderbufferName, int width, int height,
                                                 bool use32bitColor, int samples)
{
    return MakeDisplaySurface(existing, textureName, renderbufferName, width, height, use32bitColor, samples, true);
}

RenderSurfaceBase* CreateDisplayDepthSurfaceGLES(RenderSurfaceBase* existing, uint32_t renderbufferName, int width,
                                                 int height, bool use24bitDepth, int samples)
{
    // Depth always lives in a render buffer here, hence texture name 0.
    return MakeDisplaySurface(existing, 0, renderbufferName, width, height, use24bitDepth, samples, false);
}

// Either surface may be null. This only stores the name; binding happens when the surface is next
// set as a target.
void SetDisplayFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (color != nullptr)
        AsRenderSurfaceGLES(color)->framebuffer = framebuffer;
    if (depth != nullptr)
        AsRenderSurfaceGLES(depth)->framebuffer = framebuffer;
}

void DestroyDisplaySurfaceGLES(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // Without a device there are no references to drop, and the surface is simply freed.
    if (GfxDevice* device = GetGfxDevice()) {
        RenderSurfaceBase* color = device->GetActiveRenderColorSurface(0);
        RenderSurfaceBase* depth = device->GetActiveRenderDepthSurface();
        if (color == surface || depth == surface) {
            // Only the destroyed surface is replaced by null; the other target stays set.
            // Destroying the active colour surface thus leaves a call with count 0 and the old
            // depth surface.
            color = color == surface ? nullptr : color;
            device->SetRenderTargets(color != nullptr ? 1 : 0, &color, depth == surface ? nullptr : depth);
        }
        if (device->GetBackBufferColorSurface() == surface)
            device->SetBackBufferColorSurface(nullptr);
        if (device->GetBackBufferDepthSurface() == surface)
            device->SetBackBufferDepthSurface(nullptr);
        // Only this device binds targets late, keeping the ones it applied last until then.
        if (GfxDeviceGLES20* gles20 = dynamic_cast<GfxDeviceGLES20*>(device))
            gles20->ForgetDisplaySurface(surface);
    }
    // Comes last because the device calls above may still compare or read the surface. The object
    // must have been allocated as a RenderSurfaceGLES, as MakeDisplaySurface does.
    delete AsRenderSurfaceGLES(surface);
    --s_LiveDisplaySurfaces;
}

int GetDisplaySurfaceCountGLES()
{
    return s_LiveDisplaySurfaces;
}

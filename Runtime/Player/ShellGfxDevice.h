// The graphics device as the player loop and the application shell use it, until the
// graphics device subsystem provides its GfxDevice: the shell's device factory makes one for
// the API of the main display's context. Main thread only.
#pragma once

/// An engine render surface: a colour or depth buffer the device draws to.
struct RenderSurfaceBase;

class ShellGfxDevice {
public:
    virtual ~ShellGfxDevice() {}

    /// The OpenGL ES API of the device (2 or 3).
    virtual int GetApiLevel() const = 0;
    /// Whether the device reads and writes sRGB surfaces (colour space choice); none by default.
    virtual bool SupportsSRGBReadWrite() const { return false; }

    virtual void BeginFrame() = 0;
    virtual void ResetFrameStats() = 0;
    /// Waits until the GPU has finished all rendering.
    virtual void FinishRendering() = 0;
    /// Clears the colour of the render target to black.
    virtual void ClearColorBlack() = 0;
    /// A depth state with depth test and depth writes off, made current.
    virtual void SetDepthTestAndWritesOff() = 0;
    virtual void SetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    virtual RenderSurfaceBase* GetActiveColorSurface() const = 0;
    virtual RenderSurfaceBase* GetActiveDepthSurface() const = 0;
    /// Draws the GL texture over the whole viewport of the render target.
    virtual void DrawTextureFullScreen(unsigned textureName) = 0;
    /// Ends the frame: hands the frame statistics to the shell, which presents.
    virtual void PresentFrame() = 0;

    /// Display surfaces: a colour surface over a GL texture or renderbuffer and a depth
    /// surface over a renderbuffer (0: none), reusing `existing` when given.
    virtual RenderSurfaceBase* CreateDisplayColorSurface(RenderSurfaceBase* existing, unsigned textureName,
                                                         unsigned renderbufferName, unsigned width, unsigned height,
                                                         bool use32bitColor, int samples, bool backBuffer) = 0;
    virtual RenderSurfaceBase* CreateDisplayDepthSurface(RenderSurfaceBase* existing, unsigned textureName,
                                                         unsigned renderbufferName, unsigned width, unsigned height,
                                                         bool use24bitDepth, int samples, bool backBuffer) = 0;
    virtual void DestroyDisplaySurface(RenderSurfaceBase* surface) = 0;
    /// Records the GL framebuffer the two surfaces are drawn through.
    virtual void SetDisplayFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, unsigned framebuffer) = 0;
    /// Live display surfaces (for tests of their release).
    virtual int GetDisplaySurfaceCount() const = 0;
};

ShellGfxDevice* GetShellGfxDevice();
/// Takes ownership; the previous device is deleted.
void SetShellGfxDevice(ShellGfxDevice* device);

// The base of the OpenGL ES 2.0 and 3.0 devices (which take its full-screen blit, its read of the
// bound framebuffer and, on 3.0, its viewport and scissor calls): the base device over GL for
// what the shell and the player loop use (render-state objects applied to GL, clears, viewport
// and scissor, display surfaces as render targets, screenshots and read-back, a textured
// full-screen draw, present). GLSL programs are built, but render textures, texture upload,
// drawing with GPU programs and immediate-mode drawing are not provided here: those calls do
// nothing (each device gives its own). Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

class InterimGLESDevice : public GfxThreadableDevice {
public:
    /// For a current context of the API level (2 or 3); the capabilities must be probed first.
    explicit InterimGLESDevice(int apiLevel);
    ~InterimGLESDevice() override;

    int GetApiLevel() const { return m_ApiLevel; }

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;

    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID, int, int, int, int, bool, int) override {}
    void SetTextureTransform(int, int, int, bool, const float[16]) override {}
    void UploadTexture2D(TextureID, int, const uint8_t*, int, int, int, int, int, uint32_t, int, int, int) override {}
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, int, uint32_t, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t) override {}
    void DeleteTexture(TextureID texture) override;

    RenderSurfaceBase* CreateRenderColorSurface(TextureID, int, int, int, int, int, RenderTextureFormat,
                                                uint32_t) override
    {
        return nullptr;
    }
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID, int, int, int, int, DepthBufferFormat, uint32_t) override
    {
        return nullptr;
    }
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    /// Binds the first colour surface's framebuffer (else the depth surface's) and sets the
    /// viewport to its size; a change counts one render-target change.
    void SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel = 0,
                          int face = 0) override;
    void ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void DiscardContents(RenderSurfaceBase*&) override {}
    RenderSurfaceBase* GetActiveRenderColorSurface(int) const override { return m_ActiveColor; }
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }

    void FinishRendering() override;

    /// GLSL programs are built and linked (the device does not draw with them yet).
    GpuProgram* CreateGlslProgram(const char* source, GpuProgramCreateInfo& output) override;

    void ImmediateVertex(float, float, float) override {}
    void ImmediateNormal(float, float, float) override {}
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAll(float, float, float) override {}
    void ImmediateTexCoord(int unit, float, float, float) override;
    void ImmediateBegin(GfxPrimitiveType) override {}
    void ImmediateEnd() override {}

    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    /// Reads into an RGBA32 image at the destination, clipped to the image.
    bool ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) override {}
    void BeforeDrawCall(bool) override {}
    void SetShadersThreadable(GpuProgram* const[], const GpuProgramParameters* const[], const uint8_t* const[]) override
    {
    }

    /// Draws the texture over the whole viewport of the current target, without blending, depth
    /// test or culling; counts one draw call of two triangles.
    void DrawTextureFullScreen(TextureID texture);

protected:
    void ApplyBackfaceMode() override;

protected:
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;

private:
    bool PrepareBlitProgram();

    int m_ApiLevel;
    uint32_t m_BlitProgram = 0;
    uint32_t m_BlitBuffer = 0;
    int m_BlitTextureUniform = -1;
};

/// The OpenGL ES device for the current context of the API level (the OpenGL ES 2.0 device for
/// level 2, the OpenGL ES 3.0 device for level 3): probes the capabilities into the global
/// record, then builds the device; null for other levels.
GfxDevice* CreateGLESDevice(int apiLevel, int systemMemoryMB);

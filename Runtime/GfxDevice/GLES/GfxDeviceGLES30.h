// The OpenGL ES 3.0 device: the OpenGL ES 2.0 device's state caches, fixed-function programs and
// draw set-up (shared through the common base) on a 3.0 context, with render targets as real
// framebuffers from a cache (multisampled render buffers, resolves and grabs by framebuffer
// blits, discards by invalidation), matrices of uniform blocks written into uniform buffers,
// immediate-mode and per-frame data in pooled GL buffers, vertex buffers drawn through vertex
// array objects, textures uploaded through its own format table (3D textures too) and skinning by
// transform feedback. Display surfaces the shell made (back-buffer surfaces) are drawn through the
// framebuffer they record. Main thread only, with the context current.
#pragma once

#include "Runtime/GfxDevice/GLES/ConstantBufferSetGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLESCommon.h"

#include <memory>

class DataBufferGLES30;
class DynamicGLES3VBO;
class FramebufferCacheGLES30;
struct DummyRenderSurfaceGLES30;
struct FramebufferGLES30;
struct FramebufferKeyGLES30;
struct RenderSurfaceGLES30;

class GfxDeviceGLES30 : public GfxDeviceGLESCommon {
public:
    /// Immediate-mode vertex data from this size on is drawn from a pooled buffer.
    static const int kImmediatePooledBytes = 2048;
    /// Quads the immediate-mode quad index buffer holds.
    static const int kImmediateQuads = 512;

    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void InvalidateState() override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override;
    /// As on OpenGL ES 2.0, but the texture stays bound to unit 0.
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    void DeleteTexture(TextureID texture) override;

    // Texture upload through the format table: native, converted, compressed or decoded on the
    // CPU when the GPU lacks a compressed format. Levels that do not fit in the data are left
    // out (with an error) and the maximum level follows the levels uploaded.
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    /// Compressed formats are refused.
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;

    void SetConstantBufferInfo(int id, int size) override;

    // Skinning by transform feedback: a record per skinned mesh when the capabilities offer it.
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool flushNow) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;

    VBO* CreateVBO() override;
    /// The device's one dynamic buffer, made on first request.
    DynamicVBO* GetDynamicVBO() override;

    // Render surfaces and targets.
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                int dimension, RenderTextureFormat format,
                                                uint32_t createFlags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                DepthBufferFormat depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    /// Binds the framebuffer of the surfaces at once (made on first use); back-buffer surfaces
    /// bind their display's framebuffer. Only an actual change counts.
    void SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel = 0,
                          int face = 0) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    /// Blits the depth of the current render target into the framebuffer of the two surfaces;
    /// nothing while the back buffer is current.
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    /// The surfaces made current last (back-buffer surfaces included, as the callers compare
    /// them with the back buffer's).
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }

    /// Leaves the frame's first-use clear of the back buffer pending: the back buffer's first
    /// clear takes it in (one GL clear instead of two), anything else that reaches the back
    /// buffer or leaves it does it first.
    void BeginFrame() override;
    void EndFrame() override;
    void ImmediateEnd() override;
    /// Takes in the pending first-use clear, and leaves out a depth and stencil clear of a depth
    /// surface that still holds the same clear's values.
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;

    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    /// Reads straight into an RGBA32 image when the rectangle is whole rows inside it, else
    /// through a buffer blitted into the image (clipped, converted to its format).
    bool ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void RecreateGraphicsResources() override;

    /// Made on first use.
    FramebufferCacheGLES30& GetFramebufferCache();
    bool HasFramebufferCache() const { return m_FramebufferCache != nullptr; }
    /// The framebuffer of the current render target; null while the back buffer is current.
    const FramebufferGLES30* GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    /// The framebuffer bound when the device was made: the back buffer of the dummy surfaces.
    GLuint GetWindowFramebuffer() const { return m_WindowFramebuffer; }
    ConstantBufferSetGLES& GetConstantBuffers() { return m_ConstantBuffers; }
    const DataBufferGLES30* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

protected:
    bool CurrentTargetHasColor() const override;
    void PrepareTargetForDraw() override { ClearPendingBackBuffer(); }
    RenderSurfaceBase* CurrentDepthSurface() const override;
    void UploadBuiltinMatrix(GLuint program, const GpuProgramParameters& params, const char* name,
                             const float* matrix, int rows) override;
    ConstantBufferSetGLES* GetConstantBufferSet() override { return &m_ConstantBuffers; }
    void FinishDrawSetup(const GpuProgramParameters& params) override;

private:
    static const GLuint kUnknownFramebuffer = ~0u;

    /// The back buffer of the surfaces: a display surface's recorded framebuffer, else the
    /// window's.
    GLuint BackBufferFramebuffer(const RenderSurfaceBase* color, const RenderSurfaceBase* depth) const;
    void BindBackBuffer(GLuint name);
    /// Back to the device's back-buffer surfaces.
    void ReturnToBackBuffer();
    /// Binds the current target's framebuffer (or the back buffer) to GL_FRAMEBUFFER again.
    void RebindCurrentTarget();
    GLuint CurrentFramebufferName() const;
    /// The surface as this device's own: back-buffer surfaces of the shell become the dummies.
    RenderSurfaceGLES30* OwnSurface(RenderSurfaceBase* surface, bool color) const;
    bool IsOwnSurface(const RenderSurfaceBase* surface) const;
    FramebufferGLES30* GetSingleSurfaceFramebuffer(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth);
    bool IsBackBufferMultisampled() const;
    void ReleaseQuadIndexBuffer();
    void RecordActiveSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth);
    /// Does the frame's pending first-use clear (black, depth 1, stencil 0) of the whole back buffer,
    /// which is current while it is pending.
    void ClearPendingBackBuffer();

    std::unique_ptr<FramebufferCacheGLES30> m_FramebufferCache;
    FramebufferGLES30* m_CurrentFramebuffer = nullptr;
    /// The back buffer bound in GL while no render target is current; kUnknownFramebuffer
    /// after a state reset.
    GLuint m_BoundBackBuffer = kUnknownFramebuffer;
    GLuint m_WindowFramebuffer = 0;
    std::unique_ptr<DummyRenderSurfaceGLES30> m_BackColorDummy;
    std::unique_ptr<DummyRenderSurfaceGLES30> m_BackDepthDummy;
    RenderSurfaceBase* m_ActiveColors[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_ActiveColorCount = 0;
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    bool m_BackBufferClearPending = false;

    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    ConstantBufferSetGLES m_ConstantBuffers;
    std::unique_ptr<DynamicGLES3VBO> m_DynamicVBO;
};

/// Probes the OpenGL ES 3.0 capabilities of the current context into the global record and
/// builds the device.
GfxDevice* CreateGfxDeviceGLES30(int systemMemoryMB = 0);

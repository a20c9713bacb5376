// The OpenGL ES 2.0 device: caches every GL state it sets and issues a GL call only for a
// changed value, draws immediate-mode primitives through generated fixed-function programs,
// uploads textures (converting or decompressing formats the GPU lacks), draws vertex buffers
// and the dynamic buffer, renders into render textures through cached framebuffers (target
// changes are deferred to the next draw, clear or read) and rebuilds its GL resources after the
// context is lost. The state caches, fixed-function programs and draw set-up are shared with
// the OpenGL ES 3.0 device; the full-screen blit comes from the interim device. Main thread only,
// with the context current.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLESCommon.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

class DynamicGLES2VBO;

enum { kMaxRenderTargetsGLES20 = 4 };

/// The surfaces a draw goes to; compared as a whole, bytewise.
struct RenderTargetSetupGLES20 {
    RenderSurfaceBase* colors[kMaxRenderTargetsGLES20] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceBase* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    /// -1 for none.
    int32_t face = -1;
    int32_t padding = 0;

    bool operator==(const RenderTargetSetupGLES20& other) const
    {
        return std::memcmp(this, &other, sizeof(*this)) == 0;
    }
    bool operator!=(const RenderTargetSetupGLES20& other) const { return !(*this == other); }
    bool operator<(const RenderTargetSetupGLES20& other) const { return std::memcmp(this, &other, sizeof(*this)) < 0; }
};

class GfxDeviceGLES20 : public GfxDeviceGLESCommon {
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;

    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t) override;

    void ImmediateEnd() override;

    // Render targets.
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                int dimension, RenderTextureFormat format,
                                                uint32_t createFlags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                DepthBufferFormat depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    /// The shell is about to delete a display surface it made (a back-buffer surface the device
    /// does not own): the device lets go of every reference it keeps to it, the targets it
    /// applied last included.
    void ForgetDisplaySurface(RenderSurfaceBase* surface);
    /// Records the request; GL follows at the next draw, clear or read-back.
    void SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel = 0,
                          int face = 0) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_CurrentTargets.depth; }
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    /// Formats Alpha8, RGB24, RGBA32, ARGB32 and RGB565; the rectangle is clipped to the image.
    bool ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    RenderTextureFormat GetDefaultRenderTextureFormat() const override;
    RenderTextureFormat GetDefaultHDRRenderTextureFormat() const override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    void BeginFrame() override;
    void EndFrame() override;
    /// A clear right after a target change takes over the change's pending first-use clear (one
    /// GL clear instead of two), and a depth or stencil clear of a depth surface that still holds
    /// the same clear's values is left out.
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;

    /// Binds the current render targets unless they are bound already.
    void ApplyRenderTargets();
    /// The current target has colour: none is set, it is a back-buffer surface, or its format is
    /// not a depth format.
    bool ActiveTargetHasColor() const;
    bool IsActiveTargetMultisampled() const;
    /// Empties the framebuffer cache without deleting GL names (the context is gone).
    void ForgetFramebuffers();
    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }
    const RenderTargetSetupGLES20& GetCurrentTargets() const { return m_CurrentTargets; }
    GLuint GetWindowFramebuffer() const { return m_WindowFramebuffer; }

    // Vertex buffers.
    VBO* CreateVBO() override;
    DynamicVBO* GetDynamicVBO() override;
    DynamicGLES2VBO& GetDynamicVBOGLES20();
    void RecreateGraphicsResources() override;

protected:
    void PrepareTargetForDraw() override { ApplyRenderTargets(); }
    RenderSurfaceBase* CurrentDepthSurface() const override { return m_CurrentTargets.depth; }
    bool CurrentTargetHasColor() const override { return ActiveTargetHasColor(); }
    bool IsCurrentTargetMultisampled() const override { return IsActiveTargetMultisampled(); }

private:
    RenderTargetSetupGLES20 BackBufferTargets() const;
    void PrepareWindowFramebuffer();
    GLuint GetFramebuffer(const RenderTargetSetupGLES20& targets);
    void BindTargets(const RenderTargetSetupGLES20& targets);
    void DiscardSurfaceContents(bool color, bool depth);
    /// A single-sampled copy of the current multisampled colour surface, bound; null when none is needed.
    RenderSurfaceGLES* ResolveToTemporarySurface();
    void ReleaseTemporarySurface(RenderSurfaceGLES* surface, GLint previousFramebuffer);
    void ResolveInto(RenderSurfaceGLES* destination);
    void DestroySurfaceGL(RenderSurfaceGLES* surface);
    void ReleaseImmediateBuffers();
    void UploadLevel(GLenum target, int level, int format, int width, int height, const uint8_t* pixels, int colorSpace,
                     bool& failed);

    std::vector<uint16_t> m_QuadIndices;
    GLuint m_QuadIndexBuffer = 0;

    // Render targets: the current request, what GL has bound, and the framebuffer made for each
    // combination of render-texture surfaces (back-buffer surfaces carry their display's).
    RenderSurfaceGLES m_PlaceholderColor;
    RenderSurfaceGLES m_PlaceholderDepth;
    RenderSurfaceGLES m_DefaultBackColor;
    RenderSurfaceGLES m_DefaultBackDepth;
    RenderTargetSetupGLES20 m_CurrentTargets;
    RenderTargetSetupGLES20 m_AppliedTargets;
    bool m_TargetsApplied = false;
    bool m_WindowFramebufferCaptured = false;
    GLuint m_WindowFramebuffer = 0;
    RenderTextureFormat m_BackBufferFormat = kRTFormatARGB32;
    DepthBufferFormat m_BackBufferDepthFormat = kDepthFormat24;
    std::map<RenderTargetSetupGLES20, GLuint> m_Framebuffers;

    std::unique_ptr<DynamicGLES2VBO> m_DynamicVBO;
};

/// Probes the OpenGL ES 2.0 capabilities of the current context into the global record and
/// builds the device.
GfxDevice* CreateGfxDeviceGLES20(int systemMemoryMB = 0);

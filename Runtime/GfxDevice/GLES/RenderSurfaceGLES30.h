// Render surfaces of the OpenGL ES 3.0 device: a colour or depth surface is a texture (2D or
// cube map), a render buffer (single- or multisampled, one per face for cubes) or a dummy that
// stands for an absent surface or for the back buffer. Each attaches itself to the framebuffer
// bound to GL_FRAMEBUFFER. Also the GL formats of the render-texture colour and depth formats.
// Main thread only.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;

enum RenderSurfaceKindGLES30 : int32_t {
    kSurfaceTexture2D = 0,
    kSurfaceTextureCube = 1,
    kSurfaceRenderBuffer = 2,
    kSurfaceRenderBufferCube = 3,
    kSurfaceDummy = 4
};

struct RenderSurfaceGLES30 : RenderSurfaceBase {
    enum { kDiscardPending = 1 };

    RenderSurfaceGLES30(RenderSurfaceKindGLES30 surfaceKind, GLenum format, int surfaceWidth, int surfaceHeight,
                        int sampleCount);
    virtual ~RenderSurfaceGLES30() = default;
    RenderSurfaceGLES30(const RenderSurfaceGLES30&) = delete;
    RenderSurfaceGLES30& operator=(const RenderSurfaceGLES30&) = delete;

    /// Attach to GL_COLOR_ATTACHMENT0 + index (or to the depth, and for the depth-stencil
    /// formats the stencil, attachment) of the bound framebuffer; `face` (clamped to 0..5)
    /// selects a cube face.
    virtual void AttachColor(int index, int face) const = 0;
    virtual void AttachDepth(int face) const = 0;

    bool IsDummy() const { return kind == kSurfaceDummy; }
    bool IsCube() const { return kind == kSurfaceTextureCube || kind == kSurfaceRenderBufferCube; }
    bool IsDiscardPending() const { return (stateFlags & kDiscardPending) != 0; }
    void SetDiscardPending(bool pending)
    {
        stateFlags = pending ? (stateFlags | kDiscardPending) : (stateFlags & ~uint32_t(kDiscardPending));
    }

    RenderSurfaceKindGLES30 kind;
    /// GL internal format; 0 for dummies.
    GLenum internalFormat;
    uint32_t stateFlags = 0;
};

inline RenderSurfaceGLES30* AsRenderSurfaceGLES30(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES30*>(surface);
}

/// A surface whose contents are an engine texture's GL texture: made and specified unless it
/// exists already, deleted with the surface (cube maps too, so that none is left behind).
struct RenderTextureGLES30 : RenderSurfaceGLES30 {
    RenderTextureGLES30(RenderSurfaceKindGLES30 surfaceKind, GfxDevice& device, TextureID texture, int surfaceWidth,
                        int surfaceHeight, GLenum format, bool textureExists);
    ~RenderTextureGLES30() override;
    void AttachColor(int index, int face) const override;
    void AttachDepth(int face) const override;
    /// The texture target attached for the face.
    virtual GLenum AttachTarget(int face) const = 0;

    GfxDevice& device;
};

struct RenderTexture2DGLES30 : RenderTextureGLES30 {
    RenderTexture2DGLES30(GfxDevice& owner, TextureID texture, int surfaceWidth, int surfaceHeight, GLenum format,
                          bool textureExists)
        : RenderTextureGLES30(kSurfaceTexture2D, owner, texture, surfaceWidth, surfaceHeight, format, textureExists)
    {
    }
    GLenum AttachTarget(int) const override { return GL_TEXTURE_2D; }
};

/// All six faces specified.
struct RenderTextureCubeGLES30 : RenderTextureGLES30 {
    RenderTextureCubeGLES30(GfxDevice& owner, TextureID texture, int surfaceWidth, int surfaceHeight, GLenum format,
                            bool textureExists)
        : RenderTextureGLES30(kSurfaceTextureCube, owner, texture, surfaceWidth, surfaceHeight, format, textureExists)
    {
    }
    GLenum AttachTarget(int face) const override;
};

/// A render buffer, multisampled for two samples or more; made unless its name is given.
struct RenderBufferGLES30 : RenderSurfaceGLES30 {
    RenderBufferGLES30(int surfaceWidth, int surfaceHeight, int sampleCount, GLenum format, GLuint existingName = 0);
    ~RenderBufferGLES30() override;
    void AttachColor(int index, int face) const override;
    void AttachDepth(int face) const override;

    GLuint renderbufferName = 0;
};

/// Six render buffers of one format, size and sample count, one per face.
struct RenderBufferCubeGLES30 : RenderSurfaceGLES30 {
    RenderBufferCubeGLES30(int surfaceWidth, int surfaceHeight, int sampleCount, GLenum format);
    ~RenderBufferCubeGLES30() override;
    void AttachColor(int index, int face) const override;
    void AttachDepth(int face) const override;

    RenderBufferGLES30* faces[6];
};

/// Stands for an absent surface or for the back buffer; nothing in GL.
struct DummyRenderSurfaceGLES30 : RenderSurfaceGLES30 {
    DummyRenderSurfaceGLES30(int surfaceWidth, int surfaceHeight);
    void AttachColor(int, int) const override {}
    void AttachDepth(int) const override {}
};

/// The internal format of a render-texture colour format (GL_SRGB8_ALPHA8 when `srgb`); 0 for
/// the depth formats.
GLenum GetColorSurfaceFormatGLES30(int format, bool srgb);
/// The internal format of a depth format: GL_DEPTH_COMPONENT16/24 for comparison (shadow-map)
/// surfaces, GL_STENCIL_INDEX8 or GL_DEPTH24_STENCIL8 for others; 0 for none.
GLenum GetDepthSurfaceFormatGLES30(int depthFormat, bool shadowMap);
/// The format carries stencil bits.
bool IsDepthStencilFormatGLES30(GLenum format);

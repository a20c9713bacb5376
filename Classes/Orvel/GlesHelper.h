// The GL state of one display: its context, the system framebuffer on the layer that is
// presented, and, when the engine renders at another size or with multisampling, an
// off-screen target and a multisample buffer resolved into it. Creation, recreation, the
// engine wrappers, the resolve before present and the graphics device factory. Main thread.
#pragma once

#include "Platform/AVFoundation/CVOpenGLESTextureCache.h"
#include "Platform/GL/EAGLContext.h"

class CAEAGLLayer;
struct RenderSurfaceBase;

struct OrvelRenderingSurface {
    CAEAGLLayer* layer = nullptr;
    EAGLContext* context = nullptr;
    // With the texture cache (useCVTextureCache on system 5.0 or later): the off-screen target
    // is a cache texture over this pixel buffer.
    CVOpenGLESTextureCache* cvTextureCache = nullptr;
    CVOpenGLESTexture* cvTextureCacheTexture = nullptr;
    CVPixelBufferRef cvPixelBuffer;

    RenderSurfaceBase* orvelColorBuffer = nullptr;
    RenderSurfaceBase* orvelDepthBuffer = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;

    unsigned systemFB = 0, systemColorRB = 0;
    unsigned targetFB = 0, targetColorRT = 0;
    unsigned msaaFB = 0, msaaColorRB = 0;
    unsigned depthRB = 0;
    /// The texture ID (the screen manager's blit texture's) the target's GL texture was last
    /// entered under in the device's texture name map.
    int blitTextureID = 0;

    unsigned systemW = 0, systemH = 0;
    unsigned targetW = 0, targetH = 0;
    unsigned colorFormat = 0, depthFormat = 0;
    int msaaSamples = 0;

    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false;
    bool useCVTextureCache = false;
};

struct RenderingSurfaceParams {
    int msaaSampleCount = 0;
    /// 0 or less: the layer's size.
    int renderW = 0;
    int renderH = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool useCVTextureCache = false;
};

extern bool gSupportsDiscard;
extern bool gSupportsMSAA;
extern bool gSupportsPackedDepthStencil;

/// Reads the three feature flags for the current context: all on for OpenGL ES 3.0, else
/// from the extension string.
void InitGLFeatureFlags();

/// Whether the player settings allow the API: 2 always, 3 when "targetGlesGraphics" is above
/// 1 or -1.
bool IsGLESApiAllowed(EAGLRenderingAPI api);
/// A context of `shareWith`'s API in its sharegroup; without one, API 3 first (system 7.0 or
/// later) then API 2, each when allowed. Null when none can be made.
EAGLContext* CreateGLContext(EAGLContext* shareWith);

/// Makes a context current for the scope and restores the previous one after.
class ContextCurrentScope {
public:
    explicit ContextCurrentScope(EAGLContext* context);
    ~ContextCurrentScope();
    ContextCurrentScope(const ContextCurrentScope&) = delete;
    ContextCurrentScope& operator=(const ContextCurrentScope&) = delete;

private:
    EAGLContext* m_Previous;
    EAGLContext* m_Context;
};

/// The OpenGL ES major version of the surface's context; 0 without one.
int ContextApi(const OrvelRenderingSurface* surface);

/// Prints "OpenGLES error 0x%04X in %s:%i\n" when GL reports an error; execution continues.
void CheckGLError(const char* file, int line);

void CreateSystemRenderingSurface(OrvelRenderingSurface* surface);
void DestroySystemRenderingSurface(OrvelRenderingSurface* surface);
void CreateRenderingSurface(OrvelRenderingSurface* surface);
void DestroyRenderingSurface(OrvelRenderingSurface* surface);
void CreateSharedDepthbuffer(OrvelRenderingSurface* surface);
void CreateOrvelRenderBuffers(OrvelRenderingSurface* surface);
void DestroyOrvelRenderBuffers(OrvelRenderingSurface* surface);
/// Everything of the surface in the order system surface, target, depth buffer, wrappers.
void DestroyAllRenderingSurfaces(OrvelRenderingSurface* surface);

/// Applies the parameters to a surface whose layer is now `layerW` x `layerH` pixels,
/// rebuilding only the parts whose inputs changed. The surface must have a context.
void RecreateRenderingSurface(OrvelRenderingSurface* surface, const RenderingSurfaceParams& params, unsigned layerW,
                              unsigned layerH);

/// Resolves multisampling, lets a pending screenshot read the resolved frame, blits an
/// off-screen target to the system buffer and discards what the present does not need.
void PreparePresentRenderingSurface(OrvelRenderingSurface* surface, EAGLContext* mainContext);
/// A frame drawn but not presented (the shell skips the present while it draws a frame of its
/// own): a pending screenshot is resolved and taken from it all the same.
void CaptureFrameWithoutPresent(OrvelRenderingSurface* surface);

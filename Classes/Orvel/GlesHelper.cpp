// GL surfaces of the displays: system framebuffer on the layer, optional off-screen target
// and multisample buffer, one shared depth buffer, and their engine render-surface wrappers.
#include "Classes/Orvel/GlesHelper.h"
#include "Classes/Orvel/CVTextureCache.h"

#include "Classes/OSVersionFlags.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellAssert.h"
#include "Platform/QuartzCore/CAEAGLLayer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Textures/ScreenManager.h"

#include <cmath>
#include <cstring>

// Builds, resizes, presents and frees the GL objects behind a display. RecreateRenderingSurface
// compares new parameters with the stored ones and rebuilds in a fixed order: system surface,
// off-screen and multisample buffers, depth buffer, then the engine wrappers that refer to their
// GL names. The engine draws to the multisample framebuffer if there is one, else the off-screen
// target, else the system framebuffer. Presenting runs the other way: resolve, optional
// screenshot, copy of the target to the system surface, discard. The three capability flags start
// false, so InitGLFeatureFlags has to run with a context current before surfaces are built.
bool gSupportsDiscard = false;
bool gSupportsMSAA = false;
bool gSupportsPackedDepthStencil = false;

namespace {
const char* const kGlesHelperSource = "Classes/Orvel/GlesHelper";

// The do/while makes the call and its check one statement, so the macro can stand as the body of
// an if without braces. __LINE__ expands at the place of use, so the message names the failing
// call's line.
#define GLES_CHK(call)                                  \
    do {                                                \
        call;                                           \
        CheckGLError(kGlesHelperSource, __LINE__);      \
    } while (0)

// Accepts whole names only. A name that continues, such as the wanted one followed by "_2", has
// '_' and not a space or the end after the match, so the search goes on behind it. Without a
// current context the extension string is null and the answer is false.
bool HasGLExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr)
        return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + length, name)) {
        // The start of the string is tested first, because at[-1] would lie before the buffer
        // there.
        if ((at == extensions || at[-1] == ' ') && (at[length] == '\0' || at[length] == ' '))
            return true;
    }
    return false;
}

// Gives storage to whichever renderbuffer is bound to GL_RENDERBUFFER, so the caller must bind it
// first. API 3 has the function in its core; below that the Apple extension is fetched by name,
// and if it cannot be found the buffer gets no storage. The size is the target's, not the layer's.
void RenderbufferStorageMultisample(const OrvelRenderingSurface* surface, GLenum format)
{
    GLsizei width = static_cast<GLsizei>(surface->targetW);
    GLsizei height = static_cast<GLsizei>(surface->targetH);
    if (ContextApi(surface) > 2) {
        GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->msaaSamples, format, width, height));
        return;
    }
    auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(
        GetGLProcAddress("glRenderbufferStorageMultisampleAPPLE"));
    if (storage != nullptr)
        GLES_CHK(storage(GL_RENDERBUFFER, surface->msaaSamples, format, width, height));
}

// Tells GL that the attachments' contents are no longer needed, which spares a tile-based GPU from
// writing them to memory. Their contents are undefined afterwards, so everything that reads them
// must come before. `target` names the binding point, and the framebuffer meant has to be bound
// there.
void DiscardAttachments(const OrvelRenderingSurface* surface, GLenum target, const GLenum* attachments, GLsizei count)
{
    if (ContextApi(surface) > 2) {
        GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
        return;
    }
    auto discard = reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(GetGLProcAddress("glDiscardFramebufferEXT"));
    if (discard != nullptr)
        GLES_CHK(discard(target, count, attachments));
}

// Zero stands for "no object". The name is cleared through the reference, so a second call does
// nothing and the fields can be tested against 0 to see what exists. The framebuffer and texture
// versions follow the same rule.
void DeleteRenderbuffer(unsigned& name)
{
    if (name == 0)
        return;
    GLuint gl = name;
    GLES_CHK(glDeleteRenderbuffers(1, &gl));
    name = 0;
}

void DeleteFramebuffer(unsigned& name)
{
    if (name == 0)
        return;
    GLuint gl = name;
    GLES_CHK(glDeleteFramebuffers(1, &gl));
    name = 0;
}

void DeleteTexture(unsigned& name)
{
    if (name == 0)
        return;
    GLuint gl = name;
    GLES_CHK(glDeleteTextures(1, &gl));
    name = 0;
}

unsigned GenRenderbuffer()
{
    GLuint name = 0;
    GLES_CHK(glGenRenderbuffers(1, &name));
    return name;
}

unsigned GenFramebuffer()
{
    GLuint name = 0;
    GLES_CHK(glGenFramebuffers(1, &name));
    return name;
}

// The depth buffer goes on the framebuffer the engine draws to.
void AttachSharedDepthbuffer(const OrvelRenderingSurface* surface)
{
    // The same order of preference as in CreateOrvelRenderBuffers; the two must agree, or the
    // engine would draw to a framebuffer without depth. The chosen framebuffer stays bound
    // afterwards.
    unsigned framebuffer = surface->msaaFB != 0 ? surface->msaaFB : (surface->targetFB != 0 ? surface->targetFB : surface->systemFB);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    // The packed format holds depth and stencil in one renderbuffer, which is therefore attached
    // at both points. The other two depth formats have no stencil bits.
    if (surface->depthFormat == GL_DEPTH24_STENCIL8_OES)
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
}

// Draws the off-screen target over the whole system surface through the engine's device, scaling
// where the sizes differ. The device's render targets and viewport are read first and put back at
// the end, so the engine's next drawing goes where it went before. Without an InterimGLESDevice
// nothing is copied.
void BlitTargetToSystemSurface(OrvelRenderingSurface* surface)
{
    InterimGLESDevice* device = dynamic_cast<InterimGLESDevice*>(GetGfxDevice());
    if (device == nullptr)
        return;
    RenderSurfaceBase* previousColor = device->GetActiveRenderColorSurface(0);
    RenderSurfaceBase* previousDepth = device->GetActiveRenderDepthSurface();
    int previousViewport[4];
    device->GetViewport(previousViewport);
    RenderSurfaceBase* systemColor = surface->systemColorBuffer;
    device->SetRenderTargets(1, &systemColor, surface->systemDepthBuffer);
    device->SetViewport(0, 0, static_cast<int>(surface->systemW), static_cast<int>(surface->systemH));
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->Clear(kGfxClearColor, black, 1.0f, 0);
    // Depth writes and the depth test are both off, so the full-screen quad neither depends on
    // depth contents nor changes them.
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = kFuncDisabled;
    device->SetDepthState(device->CreateDepthState(noDepth));
    // The screen manager's lower-resolution blit texture stands for the target: it takes the
    // target's size and its texture ID names the target's GL texture in the device's map.
    LowerResBlitTexture* blit = GetScreenManager().GetLowerResBlitTexture();
    blit->SetSize(static_cast<int>(surface->targetW), static_cast<int>(surface->targetH));
    // One texel as a fraction of the texture: for a target 960 wide the horizontal step is 1/960.
    blit->SetTexelSize(1.0f / static_cast<float>(surface->targetW), 1.0f / static_cast<float>(surface->targetH));
    // Registered again on every copy, because the blit texture is shared by the surfaces and its
    // ID may currently name another surface's target.
    device->RegisterNativeTexture(blit->GetTextureID(), surface->targetColorRT);
    // Remembered so that DestroyRenderingSurface can remove the map entry when the target texture
    // goes.
    surface->blitTextureID = blit->GetTextureID();
    device->DrawTextureFullScreen(blit->GetTextureID());
    // When no colour surface was active the count is 0, so the null pointer in previousColor is
    // not offered as a target.
    device->SetRenderTargets(previousColor != nullptr ? 1 : 0, &previousColor, previousDepth);
    device->SetViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}

// The pending screenshot reads the frame as the resolve left it: the off-screen target, else
// the system framebuffer, over the whole rendering size. The device's viewport is kept, and the
// multisample buffer is bound for reading again for the discard that follows.
void CaptureResolvedFrame(OrvelRenderingSurface* surface)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    ContextCurrentScope scope(surface->context);
    int previousViewport[4];
    device->GetViewport(previousViewport);
    // GL_FRAMEBUFFER sets the binding for reading and for drawing together. That replaces the
    // multisample framebuffer bound for reading by the resolve, hence the rebinding at the end.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB != 0 ? surface->targetFB : surface->systemFB));
    device->SetViewport(0, 0, static_cast<int>(surface->targetW), static_cast<int>(surface->targetH));
    CaptureScreenshot();
    device->SetViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    if (surface->msaaFB != 0)
        GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
}
}

// Returns 0 without a context, which sends the callers' "> 2" tests down the extension path.
int ContextApi(const OrvelRenderingSurface* surface)
{
    return surface->context != nullptr ? static_cast<int>(surface->context->GetAPI()) : 0;
}

// Reads one error, and reading clears it. GL keeps errors until they are asked for, so a report
// may also stem from an earlier call that was not checked.
void CheckGLError(const char* file, int line)
{
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        PrintToConsole("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

// Asks the context that is current. API 3 has discarding, multisample renderbuffers and packed
// depth-stencil in its core, so there all three are true without a look at the extension string;
// otherwise each depends on its extension.
void InitGLFeatureFlags()
{
    EAGLContext* context = EAGLContext::GetCurrentContext();
    if (context != nullptr && context->GetAPI() >= kEAGLRenderingAPIOpenGLES3) {
        gSupportsDiscard = gSupportsMSAA = gSupportsPackedDepthStencil = true;
        return;
    }
    gSupportsDiscard = HasGLExtension("GL_EXT_discard_framebuffer");
    gSupportsMSAA = HasGLExtension("GL_APPLE_framebuffer_multisample");
    gSupportsPackedDepthStencil = HasGLExtension("GL_OES_packed_depth_stencil");
}

// API 2 is always allowed. API 3 needs a player setting above 1 or equal to -1: a setting of 1
// allows API 2 alone, a setting of 2 allows both.
bool IsGLESApiAllowed(EAGLRenderingAPI api)
{
    if (api == kEAGLRenderingAPIOpenGLES2)
        return true;
    int target = GetPlayerSettings().targetGlesGraphics;
    return api == kEAGLRenderingAPIOpenGLES3 && (target > 1 || target == -1);
}

// With a context to share, the new one takes its API as well as its sharegroup, since contexts in
// a sharegroup must use the same API. Otherwise API 3 is tried first and API 2 is the fallback,
// both when API 3 is not allowed and when its creation fails. The result is null if neither could
// be made.
EAGLContext* CreateGLContext(EAGLContext* shareWith)
{
    if (shareWith != nullptr)
        return EAGLContext::Create(shareWith->GetAPI(), shareWith->GetSharegroup());
    EAGLContext* context = nullptr;
    if (gIOS70OrLater && IsGLESApiAllowed(kEAGLRenderingAPIOpenGLES3))
        context = EAGLContext::Create(kEAGLRenderingAPIOpenGLES3);
    if (context == nullptr && IsGLESApiAllowed(kEAGLRenderingAPIOpenGLES2))
        context = EAGLContext::Create(kEAGLRenderingAPIOpenGLES2);
    return context;
}

// Switches only when the wanted context is not already current. The destructor makes the same
// comparison, so a scope that did not switch does not restore either; code inside it has to leave
// the current context as it found it. Nested scopes unwind in reverse order.
ContextCurrentScope::ContextCurrentScope(EAGLContext* context)
    : m_Previous(EAGLContext::GetCurrentContext()), m_Context(context)
{
    if (m_Context != m_Previous)
        EAGLContext::SetCurrentContext(m_Context);
}

ContextCurrentScope::~ContextCurrentScope()
{
    if (m_Context != m_Previous)
        EAGLContext::SetCurrentContext(m_Previous);
}

// Expects the surface's context to be current and the layer to be set. Anything built earlier is
// destroyed first, so it can be called again after a resize.
void CreateSystemRenderingSurface(OrvelRenderingSurface* surface)
{
    DestroySystemRenderingSurface(surface);
    EAGLDrawableProperties properties;
    // Without retained backing the layer's contents are not kept after a present, so every frame
    // has to fill the system surface anew.
    properties.retainedBacking = false;
    properties.colorFormat = surface->use32bitColor ? kEAGLColorFormatRGBA8 : kEAGLColorFormatRGB565;
    surface->layer->setOpaque(true);
    // Set before the storage is requested, because the drawable's colour format is taken from
    // these properties when the renderbuffer gets its storage.
    surface->layer->setDrawableProperties(properties);
    // Also used for the multisample colour buffer, whose format has to match what it is resolved
    // into. This is one reason why the system surface is built before the off-screen one.
    surface->colorFormat = surface->use32bitColor ? GL_RGBA8_OES : GL_RGB565;

    surface->systemColorRB = GenRenderbuffer();
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    // Takes the storage from the layer for the renderbuffer bound just above; its size is the
    // layer's.
    surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, surface->layer);
    surface->systemFB = GenFramebuffer();
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
}

void DestroySystemRenderingSurface(OrvelRenderingSurface* surface)
{
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRB != 0) {
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        // A null drawable detaches the renderbuffer from the layer. It works on the bound
        // renderbuffer, which is why the name is bound again before it is deleted.
        surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        DeleteRenderbuffer(surface->systemColorRB);
    }
    // With neither an off-screen nor a multisample framebuffer the depth buffer belongs to the
    // system framebuffer and goes with it. Otherwise it stays in use elsewhere and is kept.
    if (surface->targetFB == 0 && surface->msaaFB == 0)
        DeleteRenderbuffer(surface->depthRB);
    DeleteFramebuffer(surface->systemFB);
}

// Makes up to two framebuffers. A layer of 640 x 960 with a rendering size of 320 x 480 gets an
// off-screen target; with equal sizes and no texture cache none is made, and the engine draws
// straight to the system framebuffer or to the multisample one.
void CreateRenderingSurface(OrvelRenderingSurface* surface)
{
    DestroyRenderingSurface(surface);
    if (surface->targetW != surface->systemW || surface->targetH != surface->systemH || surface->useCVTextureCache) {
        GLuint texture = 0;
        if (surface->useCVTextureCache) {
            surface->cvTextureCache = CreateTextureCache();
            surface->cvTextureCacheTexture =
                CreatePixelBufferTexture(surface->cvTextureCache, static_cast<int>(surface->targetW),
                                         static_cast<int>(surface->targetH), &surface->cvPixelBuffer);
            texture = GetTextureCacheTextureName(surface->cvTextureCacheTexture);
        }
        // A name of 0 means that no cache texture is available, or that none was asked for.
        if (texture == 0) {
            // Below system 5.0, or when the cache fails: an ordinary texture.
            GLES_CHK(glGenTextures(1, &texture));
            GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
            // Matches the layer's choice of 32 or 16 bits a pixel. API 2 requires the internal
            // format to equal the pixel format, so one value serves for both. The null data
            // pointer reserves the storage without filling it.
            GLenum format = surface->use32bitColor ? GL_RGBA : GL_RGB;
            GLenum type = surface->use32bitColor ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format),
                                  static_cast<GLsizei>(surface->targetW), static_cast<GLsizei>(surface->targetH), 0,
                                  format, type, nullptr));
        }
        surface->targetColorRT = texture;
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
        // The default minification filter expects mipmaps, which this texture does not have, so it
        // would count as incomplete when sampled. Linear filtering also smooths the scaling to the
        // system surface. Clamping is what API 2 demands for sizes that are not powers of two.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));

        surface->targetFB = GenFramebuffer();
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0));
    }
    // A sample count of 0 or 1 means no multisampling. CreateSharedDepthbuffer uses the same
    // condition, so colour and depth get the same number of samples; a framebuffer with differing
    // counts would be incomplete.
    if (gSupportsMSAA && surface->msaaSamples > 1) {
        surface->msaaColorRB = GenRenderbuffer();
        surface->msaaFB = GenFramebuffer();
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        RenderbufferStorageMultisample(surface, surface->colorFormat);
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
    }
}

// Frees the off-screen and multisample objects and leaves the depth buffer, which the caller
// replaces or deletes. Can be called on a surface that has none of them, since the names are then
// 0 and the pointers null.
void DestroyRenderingSurface(OrvelRenderingSurface* surface)
{
    // The blit texture's ID keeps no name of a target that is gone (another surface's blit may
    // have entered its own since).
    if (surface->blitTextureID != 0) {
        TextureNameMap::iterator mapped = GetTextureNameMap().Find(surface->blitTextureID);
        if (mapped != GetTextureNameMap().end() && mapped->second == surface->targetColorRT)
            GetTextureNameMap().Erase(surface->blitTextureID);
        surface->blitTextureID = 0;
    }
    // A texture from the cache is owned by the cache texture object and goes when that is released
    // below, so its name must not be deleted here as well.
    if (surface->cvTextureCacheTexture == nullptr)
        DeleteTexture(surface->targetColorRT);
    surface->targetColorRT = 0;
    // Releasing the cache texture deletes its GL texture.
    CVOpenGLESTextureRelease(surface->cvTextureCacheTexture);
    // Cleared along with the release, so that a later call neither releases it twice nor takes an
    // ordinary texture for a cached one. The pixel buffer and then the cache follow, after the
    // texture made from them.
    surface->cvTextureCacheTexture = nullptr;
    surface->cvPixelBuffer.reset();
    CVOpenGLESTextureCacheRelease(surface->cvTextureCache);
    surface->cvTextureCache = nullptr;
    DeleteFramebuffer(surface->targetFB);
    DeleteRenderbuffer(surface->msaaColorRB);
    DeleteFramebuffer(surface->msaaFB);
}

// Builds the depth buffer in the target's size and attaches it to the framebuffer the engine draws
// to. That framebuffer must exist already, so this comes after the system and off-screen surfaces.
void CreateSharedDepthbuffer(OrvelRenderingSurface* surface)
{
    DeleteRenderbuffer(surface->depthRB);
    // 24-bit depth with the packed format brings a stencil; 24-bit without it, and the 16-bit
    // fallback, have none.
    if (surface->use24bitDepth && gSupportsPackedDepthStencil)
        surface->depthFormat = GL_DEPTH24_STENCIL8_OES;
    else if (surface->use24bitDepth)
        surface->depthFormat = GL_DEPTH_COMPONENT24_OES;
    else
        surface->depthFormat = GL_DEPTH_COMPONENT16;

    surface->depthRB = GenRenderbuffer();
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    if (gSupportsMSAA && surface->msaaSamples > 1)
        RenderbufferStorageMultisample(surface, surface->depthFormat);
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, static_cast<GLsizei>(surface->targetW),
                                       static_cast<GLsizei>(surface->targetH)));

    AttachSharedDepthbuffer(surface);
}

// Wraps the current GL names for the engine, so it has to run again whenever one of them changes.
// The first pair of wrappers stands for what the engine draws to. The second pair stands for the
// system framebuffer and exists only when that is a different one.
void CreateOrvelRenderBuffers(OrvelRenderingSurface* surface)
{
    if (GetGfxDevice() == nullptr)
        return;
    unsigned framebuffer = surface->systemFB;
    unsigned texture = 0;
    unsigned colorRB = surface->systemColorRB;
    // Multisampling is tested first: with both buffers present the engine draws to the multisample
    // one, and the target merely receives the resolve. The texture then stays 0, as the colour is
    // a renderbuffer.
    if (surface->msaaFB != 0) {
        framebuffer = surface->msaaFB;
        colorRB = surface->msaaColorRB;
    } else if (surface->targetFB != 0) {
        framebuffer = surface->targetFB;
        texture = surface->targetColorRT;
        colorRB = 0;
    }
    const int targetW = static_cast<int>(surface->targetW), targetH = static_cast<int>(surface->targetH);
    surface->orvelColorBuffer = CreateDisplayColorSurfaceGLES(surface->orvelColorBuffer, texture, colorRB, targetW,
                                                              targetH, surface->use32bitColor, surface->msaaSamples);
    surface->orvelDepthBuffer = CreateDisplayDepthSurfaceGLES(surface->orvelDepthBuffer, surface->depthRB, targetW,
                                                              targetH, surface->use24bitDepth, surface->msaaSamples);
    SetDisplayFramebufferGLES(surface->orvelColorBuffer, surface->orvelDepthBuffer, framebuffer);

    if (surface->msaaFB != 0 || surface->targetFB != 0) {
        const int systemW = static_cast<int>(surface->systemW), systemH = static_cast<int>(surface->systemH);
        surface->systemColorBuffer = CreateDisplayColorSurfaceGLES(surface->systemColorBuffer, 0, surface->systemColorRB,
                                                                   systemW, systemH, surface->use32bitColor, 1);
        // The depth name is 0 because the system framebuffer has no depth attachment here; the
        // copy into it draws without a depth test.
        surface->systemDepthBuffer =
            CreateDisplayDepthSurfaceGLES(surface->systemDepthBuffer, 0, systemW, systemH, surface->use24bitDepth, 1);
        SetDisplayFramebufferGLES(surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFB);
    } else {
        // Wrappers of an earlier off-screen set-up are not needed any more.
        DestroyDisplaySurfaceGLES(surface->systemColorBuffer);
        DestroyDisplaySurfaceGLES(surface->systemDepthBuffer);
        surface->systemColorBuffer = nullptr;
        surface->systemDepthBuffer = nullptr;
    }
}

// Each field is set to null after its wrapper is destroyed, so later null tests on them hold.
void DestroyOrvelRenderBuffers(OrvelRenderingSurface* surface)
{
    RenderSurfaceBase** wrappers[] = {&surface->orvelColorBuffer, &surface->orvelDepthBuffer,
                                      &surface->systemColorBuffer, &surface->systemDepthBuffer};
    for (RenderSurfaceBase** wrapper : wrappers) {
        DestroyDisplaySurfaceGLES(*wrapper);
        *wrapper = nullptr;
    }
}

void DestroyAllRenderingSurfaces(OrvelRenderingSurface* surface)
{
    // Without a context there is nothing to make current for the deletions, so the surface is left
    // as it is.
    if (surface->context == nullptr)
        return;
    ContextCurrentScope scope(surface->context);
    DestroySystemRenderingSurface(surface);
    DestroyRenderingSurface(surface);
    // DestroySystemRenderingSurface keeps the depth buffer while an off-screen or multisample
    // framebuffer exists, so it is deleted here. If it has already gone, its name is 0 and this
    // does nothing.
    DeleteRenderbuffer(surface->depthRB);
    DestroyOrvelRenderBuffers(surface);
}

void RecreateRenderingSurface(OrvelRenderingSurface* surface, const RenderingSurfaceParams& params, unsigned layerW,
                              unsigned layerH)
{
    // The old values are copied out first, because the fields are overwritten before the decisions
    // on rebuilding are complete.
    const unsigned oldSystemW = surface->systemW, oldSystemH = surface->systemH;
    const unsigned oldTargetW = surface->targetW, oldTargetH = surface->targetH;
    const int oldSamples = surface->msaaSamples;
    const bool old32bit = surface->use32bitColor, old24bit = surface->use24bitDepth;
    const bool oldCache = surface->useCVTextureCache;

    const bool layerSizeChanged = layerW != oldSystemW || layerH != oldSystemH;
    // A requested width of 0 or less means "follow the layer", so the old target counts as changed
    // if it did not follow the layer before. With a layer of 640, an old target of 320 and a
    // request of 0, 320 differs from 640 and the target is rebuilt at 640. A change of the layer
    // itself is covered by layerSizeChanged.
    const bool targetWChanged =
        params.renderW > 0 ? static_cast<unsigned>(params.renderW) != oldTargetW : oldTargetW != oldSystemW;
    const bool targetHChanged =
        params.renderH > 0 ? static_cast<unsigned>(params.renderH) != oldTargetH : oldTargetH != oldSystemH;
    const bool targetSizeChanged = targetWChanged || targetHChanged;
    // Without multisample support the request is turned into 0, so the stored count does not
    // promise samples that the buffers lack.
    const int samples = gSupportsMSAA ? params.msaaSampleCount : 0;
    const bool samplesChanged = gSupportsMSAA && samples != oldSamples;

    surface->systemW = layerW;
    surface->systemH = layerH;
    surface->targetW = params.renderW > 0 ? static_cast<unsigned>(params.renderW) : layerW;
    surface->targetH = params.renderH > 0 ? static_cast<unsigned>(params.renderH) : layerH;
    surface->msaaSamples = samples;
    surface->use32bitColor = params.use32bitColor;
    surface->use24bitDepth = params.use24bitDepth;
    surface->useCVTextureCache = params.useCVTextureCache;

    // A systemFB of 0 covers the first call, and a call after the surface was destroyed, even if
    // sizes and formats are unchanged.
    const bool recreateSystem = layerSizeChanged || old32bit != params.use32bitColor || surface->systemFB == 0;
    // Wider than the test for the system surface: a new rendering size, sample count or cache
    // setting rebuilds the off-screen part while the layer's buffer stays.
    const bool recreateTarget = layerSizeChanged || targetSizeChanged || samplesChanged ||
                                old32bit != params.use32bitColor || oldCache != params.useCVTextureCache;
    const bool depthChanged =
        samplesChanged || old24bit != params.use24bitDepth || layerSizeChanged || targetSizeChanged;

    ContextCurrentScope scope(surface->context);
    if (recreateSystem)
        CreateSystemRenderingSurface(surface);
    if (recreateTarget)
        CreateRenderingSurface(surface);
    // Rebuilding the system surface releases the depth buffer when no target held it, and a
    // rebuilt framebuffer has no depth attached: either way the depth buffer follows.
    const bool recreateDepth = depthChanged || surface->depthRB == 0;
    if (recreateDepth)
        CreateSharedDepthbuffer(surface);
    else if (recreateSystem || recreateTarget)
        AttachSharedDepthbuffer(surface);
    // Comes last, when all GL names are final; wrappers made earlier would keep names that the
    // steps above have deleted.
    if (recreateSystem || recreateTarget || recreateDepth)
        CreateOrvelRenderBuffers(surface);
}

namespace {
// Step one of a present: the multisample buffer resolved into the target, else the system buffer.
void ResolveRenderingSurface(OrvelRenderingSurface* surface)
{
    // Does nothing without multisampling, since the frame is then already in the target or the
    // system framebuffer. The read and draw framebuffers it binds stay bound on return.
    ContextCurrentScope scope(surface->context);
    if (surface->msaaSamples > 1 && gSupportsMSAA) {
        GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
        GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->targetFB != 0 ? surface->targetFB : surface->systemFB));
        // Only colour is resolved, so depth and stencil of the multisample buffer can be dropped
        // before the copy.
        const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (ContextApi(surface) > 2 || gSupportsDiscard)
            DiscardAttachments(surface, GL_READ_FRAMEBUFFER, depthStencil, 2);
        // Source and destination rectangles are the same, because a multisample resolve cannot
        // scale. Without an off-screen target the rendering size equals the layer's, so the
        // rectangle fits the system framebuffer too; otherwise BlitTargetToSystemSurface does the
        // scaling later.
        GLint w = static_cast<GLint>(surface->targetW), h = static_cast<GLint>(surface->targetH);
        if (ContextApi(surface) > 2) {
            GLES_CHK(glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST));
        } else {
            // The extension's function takes no arguments: it resolves from the framebuffer bound
            // for reading into the one bound for drawing, both set above.
            auto resolve = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(
                GetGLProcAddress("glResolveMultisampleFramebufferAPPLE"));
            if (resolve != nullptr)
                GLES_CHK(resolve());
        }
    }
}
}

// For a frame that will not be shown. Both conditions are tested before the resolve, so without a
// pending screenshot the frame costs nothing here.
void CaptureFrameWithoutPresent(OrvelRenderingSurface* surface)
{
    if (!surface->allowScreenshot || !IsScreenshotRequested())
        return;
    ResolveRenderingSurface(surface);
    CaptureResolvedFrame(surface);
}

// Brings the finished frame into the system renderbuffer. The order matters: the screenshot and
// the plugin callback see the resolved frame, the copy to the system surface reads the target
// after that, and the discards come last because they make the contents undefined.
void PreparePresentRenderingSurface(OrvelRenderingSurface* surface, EAGLContext* mainContext)
{
    ResolveRenderingSurface(surface);

    if (surface->allowScreenshot && IsScreenshotRequested())
        CaptureResolvedFrame(surface);

    CallRenderDelegate(&RenderPluginDelegate::onFrameResolved);

    if (surface->targetColorRT != 0) {
        // The copy goes through the engine's device, so it runs in the main context, whereas the
        // resolve and the discards use the surface's own.
        ContextCurrentScope scope(mainContext);
        SHELL_ASSERT(surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr,
                     "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0",
                     "PreparePresentRenderingSurface", kGlesHelperSource);
        // Tested apart from the assertion, so that a missing wrapper skips the copy instead of
        // passing null on as a render target.
        if (surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr)
            BlitTargetToSystemSurface(surface);
    }

    if (gSupportsDiscard) {
        ContextCurrentScope scope(surface->context);
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFB != 0)
            DiscardAttachments(surface, GL_READ_FRAMEBUFFER, all, 3);
        // The target's contents have been copied to the system surface by now, so its colour can
        // be dropped as well.
        if (surface->targetFB != 0) {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            DiscardAttachments(surface, GL_FRAMEBUFFER, all, 3);
        }
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        // Colour is left out of this list because the system framebuffer's colour is the image
        // about to be shown. That framebuffer stays bound afterwards.
        DiscardAttachments(surface, GL_FRAMEBUFFER, depthStencil, 2);
    }
}

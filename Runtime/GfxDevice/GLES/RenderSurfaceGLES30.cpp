/*
 * Chooses GL formats for render surfaces and wraps textures and render buffers as objects that
 * attach themselves to the bound framebuffer. Constructors create the storage unless an existing
 * GL object is passed in, and destructors release it. Attach calls neither bind nor check a
 * framebuffer, so the caller must bind the right one first. Texture surfaces reach their GL name
 * through the device's ID mapping, while render buffers hold theirs directly.
 */
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"

#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/TextureFormatGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <limits>

namespace {
// Indexed by the render texture format value, so the order must follow that enumeration. 0 marks a
// format without a GL counterpart here.
const GLenum kColorFormats[kRTFormatCount] = {
    GL_RGBA8,   0,           GL_RGBA16F, 0,         GL_RGB565,  GL_RGBA4,   GL_RGB5_A1,
    GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F, GL_RGBA8, GL_RGBA32F, GL_RG32F,  GL_RG16F,
    GL_R32F,    GL_R16F,     GL_R8,      GL_RGBA32I, GL_RG32I,  GL_R32I};

GLenum FaceTarget(int face)
{
    // The six cube face targets are consecutive GL values, so face 2 gives positive Y.
    // Out-of-range faces are clamped to the first or last one.
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(std::max(0, std::min(face, kCubeFaces - 1)));
}

/// Makes the GL name of the texture ID when it has none, binds it on unit 0 and specifies it.
void SpecifyTexture(GfxDevice& device, TextureID texture, int dimension, int width, int height, GLenum format)
{
    // An ID that already has a GL name keeps it, and only its storage is specified anew.
    if (device.GetNativeTextureName(texture) == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        device.RegisterNativeTexture(texture, name);
    }
    // Texture storage calls act on the texture bound to the active unit, so the bind has to come
    // first.
    device.SetTexture(kShaderStageFragment, 0, 0, texture, dimension, kNoMipBias);
    const SizedFormatGLES30 sized = GetSizedFormatGLES30(format);
    if (dimension == kTexDimCube) {
        // Each face is its own image in GL, and all of them need the same size and format for the
        // cube to be complete.
        for (int face = 0; face < kCubeFaces; ++face)
            GetGLESStateFunctions().texImage2D(FaceTarget(face), 0, GLint(format), width, height, 0, sized.format,
                                               sized.type, nullptr);
    } else {
        // The null data pointer allocates storage and leaves the contents undefined.
        GetGLESStateFunctions().texImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, sized.format,
                                           sized.type, nullptr);
    }
}
}

// The sRGB flag overrides the format, even a negative one. Otherwise a negative format gives 0,
// and a value past the table falls back to GL_RGBA8.
GLenum GetColorSurfaceFormatGLES30(int format, bool srgb)
{
    if (srgb)
        return GL_SRGB8_ALPHA8;
    if (format < 0)
        return 0;
    return format < kRTFormatCount ? kColorFormats[format] : GLenum(GL_RGBA8);
}

GLenum GetDepthSurfaceFormatGLES30(int depthFormat, bool shadowMap)
{
    // Shadow maps get a depth-only format of the requested precision; a request for anything but
    // 16 or 24 bits gives 0.
    if (shadowMap)
        return depthFormat == kDepthFormat16 ? GLenum(GL_DEPTH_COMPONENT16)
                                             : (depthFormat == kDepthFormat24 ? GLenum(GL_DEPTH_COMPONENT24) : 0);
    if (depthFormat == kDepthFormatNone)
        return GL_STENCIL_INDEX8;
    // Ordinary depth surfaces carry stencil as well, so a 16-bit request also gets the packed
    // 24-bit depth and 8-bit stencil format.
    return depthFormat == kDepthFormat16 || depthFormat == kDepthFormat24 ? GLenum(GL_DEPTH24_STENCIL8) : 0;
}

// Tells the attach methods whether one GL object must also serve as the stencil attachment.
bool IsDepthStencilFormatGLES30(GLenum format)
{
    return format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
}

RenderSurfaceGLES30::RenderSurfaceGLES30(RenderSurfaceKindGLES30 surfaceKind, GLenum format, int surfaceWidth,
                                         int surfaceHeight, int sampleCount)
    : kind(surfaceKind), internalFormat(format)
{
    width = surfaceWidth;
    height = surfaceHeight;
    samples = sampleCount;
}

// Texture surfaces are single-sampled. The device is kept by reference and used again in the
// destructor, so it must outlive the surface.
RenderTextureGLES30::RenderTextureGLES30(RenderSurfaceKindGLES30 surfaceKind, GfxDevice& owner, TextureID texture,
                                         int surfaceWidth, int surfaceHeight, GLenum format, bool textureExists)
    : RenderSurfaceGLES30(surfaceKind, format, surfaceWidth, surfaceHeight, 1), device(owner)
{
    textureID = texture;
    // An existing texture keeps its storage and contents; the size and format passed in are then
    // only recorded.
    if (!textureExists)
        SpecifyTexture(device, texture, surfaceKind == kSurfaceTextureCube ? kTexDimCube : kTexDim2D, surfaceWidth,
                       surfaceHeight, format);
}

RenderTextureGLES30::~RenderTextureGLES30()
{
    // Deleting through the device lets it deal with the texture ID as well as the GL name.
    device.DeleteTexture(textureID);
}

void RenderTextureGLES30::AttachColor(int index, int face) const
{
    // The name is looked up on each attach and not stored, so the ID must still be registered with
    // the device. Mip level 0 is used.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(index), AttachTarget(face),
                           device.GetNativeTextureName(textureID), 0);
}

void RenderTextureGLES30::AttachDepth(int face) const
{
    const GLenum target = AttachTarget(face);
    const GLuint name = device.GetNativeTextureName(textureID);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, name, 0);
    // A packed format holds both parts in one image, which GL needs attached at both points;
    // without this the framebuffer would have no stencil.
    if (IsDepthStencilFormatGLES30(internalFormat))
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0);
}

GLenum RenderTextureCubeGLES30::AttachTarget(int face) const
{
    return FaceTarget(face);
}

RenderBufferGLES30::RenderBufferGLES30(int surfaceWidth, int surfaceHeight, int sampleCount, GLenum format,
                                       GLuint existingName)
    : RenderSurfaceGLES30(kSurfaceRenderBuffer, format, surfaceWidth, surfaceHeight, sampleCount),
      renderbufferName(existingName)
{
    // A name passed in is adopted as it is, without allocating storage. The destructor deletes it
    // like one made here, so ownership passes to this object.
    if (existingName != 0)
        return;
    GetGLESStateFunctions().genRenderbuffers(1, &renderbufferName);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbufferName);
    // Counts of 0 and 1 both mean plain storage; from 2 upwards the storage is multisampled.
    if (sampleCount < 2)
        glRenderbufferStorage(GL_RENDERBUFFER, format, surfaceWidth, surfaceHeight);
    else
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, surfaceWidth, surfaceHeight);
}

RenderBufferGLES30::~RenderBufferGLES30()
{
    if (renderbufferName != 0)
        glDeleteRenderbuffers(1, &renderbufferName);
}

// A render buffer has no faces, so the face argument is ignored.
void RenderBufferGLES30::AttachColor(int index, int) const
{
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(index), GL_RENDERBUFFER,
                              renderbufferName);
}

void RenderBufferGLES30::AttachDepth(int) const
{
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbufferName);
    if (IsDepthStencilFormatGLES30(internalFormat))
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbufferName);
}

// GL has no cube render buffers, so each face gets a separate one of the same size, format and
// sample count. This object owns them.
RenderBufferCubeGLES30::RenderBufferCubeGLES30(int surfaceWidth, int surfaceHeight, int sampleCount, GLenum format)
    : RenderSurfaceGLES30(kSurfaceRenderBufferCube, format, surfaceWidth, surfaceHeight, sampleCount)
{
    for (RenderBufferGLES30*& face : faces)
        face = new RenderBufferGLES30(surfaceWidth, surfaceHeight, sampleCount, format);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    for (RenderBufferGLES30* face : faces)
        delete face;
}

void RenderBufferCubeGLES30::AttachColor(int index, int face) const
{
    // The face is clamped because it indexes the array; -1 selects the first buffer and a value
    // past the end the last.
    faces[std::max(0, std::min(face, kCubeFaces - 1))]->AttachColor(index, face);
}

void RenderBufferCubeGLES30::AttachDepth(int face) const
{
    faces[std::max(0, std::min(face, kCubeFaces - 1))]->AttachDepth(face);
}

// Carries only a size, with format 0 and one sample; the constructor creates no GL object.
DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int surfaceWidth, int surfaceHeight)
    : RenderSurfaceGLES30(kSurfaceDummy, 0, surfaceWidth, surfaceHeight, 1)
{
}

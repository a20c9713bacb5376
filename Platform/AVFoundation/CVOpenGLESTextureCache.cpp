/*
 * Uploads BGRA pixel buffers into GL textures and hands each out as a heap object that the caller
 * must release. The cache object holds just its context and keeps no list of textures, so
 * releasing the cache deletes none of them.
 */
#include "Platform/AVFoundation/CVOpenGLESTextureCache.h"

#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"

struct CVOpenGLESTextureCache {
    // Borrowed: releasing the cache leaves the context alone.
    EAGLContext* context;
};

struct CVOpenGLESTexture {
    unsigned name;
    // A shared hold on the source frame, dropped when the texture is released.
    CVPixelBufferRef image;
};

CVReturn CVOpenGLESTextureCacheCreate(EAGLContext* context, CVOpenGLESTextureCache** cacheOut)
{
    if (cacheOut == nullptr)
        return kCVReturnInvalidArgument;
    *cacheOut = nullptr;
    if (context == nullptr)
        return kCVReturnInvalidArgument;
    *cacheOut = new CVOpenGLESTextureCache{context};
    return kCVReturnSuccess;
}

void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache*)
{
    // Nothing is kept beyond the textures handed out.
}

void CVOpenGLESTextureCacheRelease(CVOpenGLESTextureCache* cache)
{
    delete cache;
}

CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image,
                                                      unsigned target, int internalFormat, int width, int height,
                                                      unsigned format, unsigned type, size_t planeIndex,
                                                      CVOpenGLESTexture** textureOut)
{
    if (textureOut == nullptr)
        return kCVReturnInvalidArgument;
    *textureOut = nullptr;
    // The size must match the image exactly, because the upload reads width x height x 4 bytes
    // from it; a larger size would read past its pixels.
    if (cache == nullptr || !image || target != GL_TEXTURE_2D || planeIndex != 0 || width != image->width() ||
        height != image->height() || width <= 0 || height <= 0)
        return kCVReturnInvalidArgument;
    if (format != GL_BGRA_EXT || type != GL_UNSIGNED_BYTE || internalFormat != GL_RGBA)
        return kCVReturnInvalidPixelFormat;
    // Starts at 0 so that a glGenTextures call that writes nothing is seen as a failure.
    unsigned name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return kCVReturnAllocationFailed;
    glBindTexture(GL_TEXTURE_2D, name);
    // Without the lock baseAddress() is null, and glTexImage2D would reserve storage but copy no
    // pixels.
    image->lockBaseAddress();
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 image->baseAddress());
    image->unlockBaseAddress();
    // The active unit's 2D binding is now 0, whatever the caller had bound before.
    glBindTexture(GL_TEXTURE_2D, 0);
    *textureOut = new CVOpenGLESTexture{name, image};
    return kCVReturnSuccess;
}

unsigned CVOpenGLESTextureGetName(const CVOpenGLESTexture* texture)
{
    return texture != nullptr ? texture->name : 0;
}

bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture* texture)
{
    return texture != nullptr;
}

void CVOpenGLESTextureRelease(CVOpenGLESTexture* texture)
{
    if (texture == nullptr)
        return;
    glDeleteTextures(1, &texture->name);
    delete texture;
}

// On failure *bufferOut keeps its old value, unlike the out parameters above. A new buffer is all
// zero until its producer fills it.
CVReturn CVPixelBufferCreate(int width, int height, uint32_t pixelFormat, CVPixelBufferRef* bufferOut)
{
    if (bufferOut == nullptr || width <= 0 || height <= 0)
        return kCVReturnInvalidArgument;
    if (pixelFormat != kCVPixelFormatType_32BGRA)
        return kCVReturnInvalidPixelFormat;
    *bufferOut = std::make_shared<CVPixelBuffer>(width, height);
    return kCVReturnSuccess;
}

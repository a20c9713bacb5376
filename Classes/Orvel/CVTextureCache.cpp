/*
 * Wraps the platform's GL texture cache so that callers get a null or 0 result where it is
 * unsupported or fails, and need no error codes. A cache is bound to the main display's context,
 * textures are made from it over pixel buffers, and their GL names are read from those textures.
 * Whoever creates a cache or texture here has to release it with the platform's release functions.
 */
#include "Classes/Orvel/CVTextureCache.h"

#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Log/LogAssert.h"

bool CanUseTextureCache()
{
    return gIOS50OrLater;
}

CVOpenGLESTextureCache* CreateTextureCache()
{
    if (!CanUseTextureCache())
        return nullptr;
    // The display's surface must have its context by now; without one a null context is passed on,
    // and the failure comes back as an error code.
    DisplayConnection* display = DisplayManager::Instance()->mainDisplay();
    EAGLContext* context = display != nullptr ? display->surface.context : nullptr;
    CVOpenGLESTextureCache* cache = nullptr;
    const CVReturn error = CVOpenGLESTextureCacheCreate(context, &cache);
    if (error != kCVReturnSuccess) {
        PrintToConsole("Error at CVOpenGLESTextureCacheCreate: %d", error);
        return nullptr;
    }
    return cache;
}

void FlushTextureCache(CVOpenGLESTextureCache* cache)
{
    if (CanUseTextureCache() && cache != nullptr)
        CVOpenGLESTextureCacheFlush(cache);
}

CVOpenGLESTexture* CreateTextureCacheTexture(CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image, int width,
                                             int height, unsigned format, int internalFormat, unsigned type)
{
    // The null image test also covers a pixel buffer that could not be created, as
    // CreatePixelBufferTexture relies on.
    if (!CanUseTextureCache() || cache == nullptr || !image)
        return nullptr;
    CVOpenGLESTexture* texture = nullptr;
    // The platform takes the internal format before the sizes and the pixel format after them,
    // unlike this function's own parameter order. The 0 is the plane index, since the image is
    // used as a single plane.
    const CVReturn error = CVOpenGLESTextureCacheCreateTextureFromImage(cache, image, GL_TEXTURE_2D, internalFormat,
                                                                        width, height, format, type, 0, &texture);
    if (error != kCVReturnSuccess) {
        PrintToConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", error);
        return nullptr;
    }
    return texture;
}

unsigned GetTextureCacheTextureName(const CVOpenGLESTexture* texture)
{
    // 0 is not a name GL gives to a texture, so callers can test for it.
    if (!CanUseTextureCache() || texture == nullptr)
        return 0;
    return CVOpenGLESTextureGetName(texture);
}

CVPixelBufferRef CreateTextureCachePixelBuffer(int width, int height)
{
    CVPixelBufferRef buffer;
    if (CVPixelBufferCreate(width, height, kCVPixelFormatType_32BGRA, &buffer) != kCVReturnSuccess)
        return nullptr;
    return buffer;
}

CVOpenGLESTexture* CreatePixelBufferTexture(CVOpenGLESTextureCache* cache, int width, int height,
                                            CVPixelBufferRef* pixelBuffer)
{
    // The buffer is stored for the caller even when it is null, so a failed creation overwrites an
    // old value. The texture is then null too.
    CVPixelBufferRef buffer = CreateTextureCachePixelBuffer(width, height);
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    return CreateTextureCacheTexture(cache, buffer, width, height, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
}

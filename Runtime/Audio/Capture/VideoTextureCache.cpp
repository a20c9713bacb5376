/*
 * Forwards each texture-cache request to one file-wide table of function pointers, asking the
 * support function again on every call and falling back to null, 0 or no action when it says no or
 * the needed pointer is unset.
 */
#include "Runtime/Audio/Capture/VideoTextureCache.h"

namespace {
VideoTextureCacheCalls s_Calls;
}

void SetVideoTextureCacheCalls(const VideoTextureCacheCalls& calls)
{
    // The table is replaced whole, so a default-constructed one takes every function away.
    s_Calls = calls;
}

bool IsCVTextureCacheSupported()
{
    // The null test comes first: until a table is installed the answer is plainly false.
    return s_Calls.canUseTextureCache != nullptr && s_Calls.canUseTextureCache();
}

CVOpenGLESTextureCache* CreateCVTextureCache()
{
    return IsCVTextureCacheSupported() && s_Calls.createTextureCache != nullptr ? s_Calls.createTextureCache() : nullptr;
}

void FlushCVTextureCache(CVOpenGLESTextureCache* cache)
{
    if (IsCVTextureCacheSupported() && cache != nullptr && s_Calls.flushTextureCache != nullptr)
        s_Calls.flushTextureCache(cache);
}

CVOpenGLESTexture* CreateCVTextureFromImage(CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image, int width,
                                            int height, unsigned format, int internalFormat, unsigned type)
{
    if (!IsCVTextureCacheSupported() || s_Calls.createTextureCacheTexture == nullptr)
        return nullptr;
    return s_Calls.createTextureCacheTexture(cache, image, width, height, format, internalFormat, type);
}

unsigned GetCVTextureName(const CVOpenGLESTexture* texture)
{
    if (!IsCVTextureCacheSupported() || s_Calls.getTextureCacheTextureName == nullptr)
        return 0;
    return s_Calls.getTextureCacheTextureName(texture);
}

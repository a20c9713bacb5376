// The shell's texture-cache functions as the camera texture reaches them: the shell installs
// its functions at start-up (the engine does not link against the shell). Without them, and
// whenever the shell says the cache is unsupported, there is no cache: creation gives null and
// names 0. Main thread, with the main display's context current.
#pragma once

#include "Platform/AVFoundation/CVOpenGLESTextureCache.h"

struct VideoTextureCacheCalls {
    bool (*canUseTextureCache)() = nullptr;
    CVOpenGLESTextureCache* (*createTextureCache)() = nullptr;
    void (*flushTextureCache)(CVOpenGLESTextureCache* cache) = nullptr;
    CVOpenGLESTexture* (*createTextureCacheTexture)(CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image,
                                                    int width, int height, unsigned format, int internalFormat,
                                                    unsigned type) = nullptr;
    unsigned (*getTextureCacheTextureName)(const CVOpenGLESTexture* texture) = nullptr;
};

void SetVideoTextureCacheCalls(const VideoTextureCacheCalls& calls);

bool IsCVTextureCacheSupported();
CVOpenGLESTextureCache* CreateCVTextureCache();
void FlushCVTextureCache(CVOpenGLESTextureCache* cache);
CVOpenGLESTexture* CreateCVTextureFromImage(CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image, int width,
                                            int height, unsigned format, int internalFormat, unsigned type);
unsigned GetCVTextureName(const CVOpenGLESTexture* texture);

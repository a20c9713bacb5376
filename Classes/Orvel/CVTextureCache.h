// The shell's texture-cache functions over the platform's GL texture cache of video frames,
// shared by the display surfaces, the camera capture texture and video sampling. Each refuses
// to work (null or 0) unless the system is 5.0 or later. Main thread, with the main display's
// context current.
#pragma once

#include "Platform/AVFoundation/CVOpenGLESTextureCache.h"

bool CanUseTextureCache();
/// A cache for the context of the main display's surface; null when unsupported, without a
/// main display context, or on an error (printed with its code).
CVOpenGLESTextureCache* CreateTextureCache();
void FlushTextureCache(CVOpenGLESTextureCache* cache);
CVOpenGLESTexture* CreateTextureCacheTexture(CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image, int width,
                                             int height, unsigned format, int internalFormat, unsigned type);
unsigned GetTextureCacheTextureName(const CVOpenGLESTexture* texture);
/// A BGRA pixel buffer usable with the GL texture cache; null on failure.
CVPixelBufferRef CreateTextureCachePixelBuffer(int width, int height);
/// The pixel buffer above (through `pixelBuffer`) and a cache texture over it.
CVOpenGLESTexture* CreatePixelBufferTexture(CVOpenGLESTextureCache* cache, int width, int height,
                                            CVPixelBufferRef* pixelBuffer);

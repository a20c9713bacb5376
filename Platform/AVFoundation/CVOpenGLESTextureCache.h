// The GL texture cache of video frames: textures made from pixel buffers for one GL context.
// Here each cache texture is an ordinary GL texture the pixels are uploaded into; releasing
// it deletes the texture. The functions need the cache's context to be current. Main thread.
#pragma once

#include "Platform/AVFoundation/CVPixelBuffer.h"

#include <cstddef>

class EAGLContext;

typedef int CVReturn;
const CVReturn kCVReturnSuccess = 0;
const CVReturn kCVReturnInvalidArgument = -6661;
const CVReturn kCVReturnAllocationFailed = -6662;
const CVReturn kCVReturnInvalidPixelFormat = -6680;

struct CVOpenGLESTextureCache;
struct CVOpenGLESTexture;

CVReturn CVOpenGLESTextureCacheCreate(EAGLContext* context, CVOpenGLESTextureCache** cacheOut);
void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache* cache);
/// Releases a cache whose textures were released.
void CVOpenGLESTextureCacheRelease(CVOpenGLESTextureCache* cache);

CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image,
                                                      unsigned target, int internalFormat, int width, int height,
                                                      unsigned format, unsigned type, size_t planeIndex,
                                                      CVOpenGLESTexture** textureOut);
unsigned CVOpenGLESTextureGetName(const CVOpenGLESTexture* texture);
/// Whether the texture's rows run top to bottom from t = 0, against GL's bottom-up convention:
/// true for every cache texture here (the image's top row is uploaded first); false for null.
bool CVOpenGLESTextureIsFlipped(const CVOpenGLESTexture* texture);
void CVOpenGLESTextureRelease(CVOpenGLESTexture* texture);

/// A pixel buffer of the size and format; only BGRA exists. The OpenGL ES compatibility and
/// surface attributes are what every buffer here has.
CVReturn CVPixelBufferCreate(int width, int height, uint32_t pixelFormat, CVPixelBufferRef* bufferOut);

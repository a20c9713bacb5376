/*
 * Gives each video frame a GL texture by one of two routes, chosen by CanUseTextureCache: a
 * texture made over the frame's pixel buffer, or an upload into one of two textures that take
 * turns. Initialisation fills only the fields of the chosen route, and the others stay null or 0,
 * which is how freeing and the lookup of the current texture tell them apart. A sampling must be
 * initialised before frames are sampled and freed while the GL context is still current.
 */
#include "Classes/Orvel/CMVideoSampling.h"

#include "Classes/Orvel/GlesHelper.h"
#include "Platform/GL/GLES.h"

#include <utility>

namespace {
const char* const kVideoSamplingSource = "Classes/Orvel/CMVideoSampling";
}

// The do/while makes the call and its check one statement, so the macro can stand in an else
// without braces. __LINE__ gives the line of the use.
#define VIDEO_GL_CHK(call)                                 \
    do {                                                   \
        call;                                              \
        CheckGLError(kVideoSamplingSource, __LINE__);      \
    } while (0)

void InitVideoSampling(CMVideoSampling* sampling)
{
    // Overwrites the fields without releasing them, so a sampling already in use has to go through
    // FreeVideoSampling first.
    sampling->cvTextureCache = nullptr;
    sampling->cvTextureCacheTexture = nullptr;
    sampling->glTex[0] = sampling->glTex[1] = 0;
    if (CanUseTextureCache())
        sampling->cvTextureCache = CreateTextureCache();
    else
        VIDEO_GL_CHK(glGenTextures(2, sampling->glTex));
}

void FreeVideoSampling(CMVideoSampling* sampling)
{
    // The texture goes before the cache it came from. Every field is cleared after its release, so
    // a second call does nothing.
    if (sampling->cvTextureCacheTexture != nullptr) {
        CVOpenGLESTextureRelease(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
    }
    if (sampling->cvTextureCache != nullptr) {
        CVOpenGLESTextureCacheRelease(sampling->cvTextureCache);
        sampling->cvTextureCache = nullptr;
    }
    // Both names are generated together, so testing the first is enough, whichever way the swaps
    // have left them.
    if (sampling->glTex[0] != 0) {
        VIDEO_GL_CHK(glDeleteTextures(2, sampling->glTex));
        sampling->glTex[0] = sampling->glTex[1] = 0;
    }
}

unsigned SampleVideoFrame(CMVideoSampling* sampling, const CMSampleBufferRef& buffer, int width, int height)
{
    const CVPixelBufferRef image = buffer ? buffer->imageBuffer : nullptr;
    unsigned result = 0;
    if (CanUseTextureCache()) {
        // The previous frame's texture is given up before the next is made, and the flush lets the
        // cache recycle what it held. The name returned for the previous frame must not be used
        // after this.
        if (sampling->cvTextureCacheTexture != nullptr) {
            CVOpenGLESTextureRelease(sampling->cvTextureCacheTexture);
            sampling->cvTextureCacheTexture = nullptr;
            FlushTextureCache(sampling->cvTextureCache);
        }
        sampling->cvTextureCacheTexture = CreateTextureCacheTexture(sampling->cvTextureCache, image, width, height,
                                                                    GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
        result = GetTextureCacheTextureName(sampling->cvTextureCacheTexture);
    } else {
        // Writes to the older texture, so the one handed out last stays untouched. From {5, 6} the
        // frame goes into 6, which is returned, and the swap below leaves {6, 5}.
        result = sampling->glTex[1];
        // A frame whose pixels do not match the size asked for is not uploaded: the read would
        // run past the buffer.
        if (image && image->width() == width && image->height() == height) {
            // The base address may only be read by the processor while the buffer is locked;
            // glTexImage2D has taken its copy when it returns.
            image->lockBaseAddress();
            VIDEO_GL_CHK(glBindTexture(GL_TEXTURE_2D, result));
            VIDEO_GL_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                                      image->baseAddress()));
            image->unlockBaseAddress();
        }
        std::swap(sampling->glTex[0], sampling->glTex[1]);
    }
    // Without a texture (the cache could not make one) there is nothing to set up: the filters
    // would land on the default texture object.
    if (result != 0) {
        VIDEO_GL_CHK(glBindTexture(GL_TEXTURE_2D, result));
        VIDEO_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        VIDEO_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        VIDEO_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        VIDEO_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        VIDEO_GL_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    return result;
}

unsigned CurrentVideoSamplingTexture(const CMVideoSampling* sampling)
{
    // On the cache route without a current texture this falls through to glTex[0], which is 0
    // there.
    if (sampling->cvTextureCacheTexture != nullptr)
        return GetTextureCacheTextureName(sampling->cvTextureCacheTexture);
    return sampling->glTex[0];
}

// Turns video sample buffers into GL textures: through the texture cache where it exists,
// otherwise by uploading the pixels into two textures in turn, the newest frame in glTex[0].
// Main thread, with the main display's context current.
#pragma once

#include "Classes/Orvel/CVTextureCache.h"

struct CMVideoSampling {
    CVOpenGLESTextureCache* cvTextureCache = nullptr;
    CVOpenGLESTexture* cvTextureCacheTexture = nullptr;
    unsigned glTex[2] = {0, 0};
};

void InitVideoSampling(CMVideoSampling* sampling);
void FreeVideoSampling(CMVideoSampling* sampling);
/// The GL texture of the frame; 0 when the cache cannot make one.
unsigned SampleVideoFrame(CMVideoSampling* sampling, const CMSampleBufferRef& buffer, int width, int height);
unsigned CurrentVideoSamplingTexture(const CMVideoSampling* sampling);

/*
 * Defines the global capability record, its starting values and the two figures worked out from
 * system memory. FinishGraphicsCaps reads fields of the record, so they have to be filled in
 * before it runs. The scoped override swaps the whole global record and restores it in its
 * destructor, so nested overrides unwind in reverse order.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace {
// Formats 0 to 14 are usable before any probe.
const int kInitiallySupportedTextureFormats = 15;
// The deferred path needs this shader level and this much memory (0: unknown, allowed).
const int kPrePassMinShaderCaps = 30;
const int kPrePassMinSystemMemoryMB = 450;
const int kVideoMemoryShare = 4;
}

GraphicsCaps gGraphicsCaps;

GraphicsCaps::GraphicsCaps()
{
    // The two format tables have no initialisers in the class, so every entry is set here.
    for (int i = 0; i < kGraphicsCapsTextureFormatCount; ++i)
        supportsTextureFormat[i] = i < kInitiallySupportedTextureFormats;
    for (int i = 0; i < kRTFormatCount; ++i)
        supportsRenderTextureFormat[i] = i == kRTFormatDefault || i == kRTFormatDefaultHDR;
}

void FinishGraphicsCaps(GraphicsCaps& caps, int systemMemoryMB)
{
    const bool enoughMemory = systemMemoryMB == 0 || systemMemoryMB >= kPrePassMinSystemMemoryMB;
    caps.hasPrePassRenderLoop = caps.shaderCaps >= kPrePassMinShaderCaps && caps.hasRenderToTexture &&
                                caps.supportsRenderTextureFormat[kRTFormatDepth] && caps.hasStencilInDepthTexture &&
                                caps.hasTwoSidedStencil && enoughMemory;
}

float ComputeVideoMemoryMB(int systemMemoryMB)
{
    // Counted in 64 bits so that doubling cannot overflow for any int. 3000 MB rounds up to 4096
    // and gives 1024; 2 MB or less gives 0 through the integer division.
    int64_t powerOfTwo = 1;
    while (powerOfTwo < systemMemoryMB)
        powerOfTwo <<= 1;
    return static_cast<float>(powerOfTwo / kVideoMemoryShare);
}

// The member initialiser copies the old record before the body overwrites it.
ScopedGraphicsCapsOverride::ScopedGraphicsCapsOverride() : m_Saved(gGraphicsCaps)
{
    gGraphicsCaps = GraphicsCaps();
}

ScopedGraphicsCapsOverride::ScopedGraphicsCapsOverride(const GraphicsCaps& caps) : m_Saved(gGraphicsCaps)
{
    gGraphicsCaps = caps;
}

ScopedGraphicsCapsOverride::~ScopedGraphicsCapsOverride()
{
    gGraphicsCaps = m_Saved;
}

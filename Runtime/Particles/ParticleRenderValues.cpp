/*
 * Owns the aligned colour and size arrays of one draw from construction to destruction. The sheet
 * positions are a third array, made only on request because many draws have no use for them.
 */
#include "Runtime/Particles/ParticleRenderValues.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
const int kRenderValueAlignment = 16;
}

ParticleRenderValues::ParticleRenderValues(size_t count) : capacity(uint32_t(count))
{
    // Room for one particle at least, so an empty draw still owns (and frees) real blocks.
    const size_t n = std::max<size_t>(count, 1);
    colors = static_cast<ColorRGBA32*>(
        ORVEL_MALLOC_ALIGNED(kMemParticles, n * sizeof(ColorRGBA32), kRenderValueAlignment));
    sizes = static_cast<float*>(ORVEL_MALLOC_ALIGNED(kMemParticles, n * sizeof(float), kRenderValueAlignment));
}

ParticleRenderValues::~ParticleRenderValues()
{
    ORVEL_FREE(kMemParticles, colors);
    ORVEL_FREE(kMemParticles, sizes);
    ORVEL_FREE(kMemParticles, sheetIndex);
}

void ParticleRenderValues::CreateSheetIndex(size_t zeroedEnd)
{
    // Later calls keep the existing array and its contents, so ranges already filled survive.
    if (sheetIndex != nullptr)
        return;
    const size_t n = std::max<size_t>(capacity, 1);
    sheetIndex = static_cast<float*>(ORVEL_MALLOC_ALIGNED(kMemParticles, n * sizeof(float), kRenderValueAlignment));
    // Entries from zeroedEnd on stay uninitialised, so the caller must write them before they are
    // read.
    std::fill(sheetIndex, sheetIndex + std::min<size_t>(zeroedEnd, capacity), 0.0f);
}

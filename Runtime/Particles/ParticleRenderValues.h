// The per-draw values of the particles being drawn: their colours and sizes after the colour and
// size modules, and their texture-sheet positions. They live for one draw, so the stored particle
// colours and sizes never change. Main thread, during drawing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"

struct ParticleRenderValues {
    /// Colours and sizes for `count` particles; no sheet positions yet.
    explicit ParticleRenderValues(size_t count);
    ~ParticleRenderValues();
    ParticleRenderValues(const ParticleRenderValues&) = delete;
    ParticleRenderValues& operator=(const ParticleRenderValues&) = delete;

    /// Makes the sheet positions for every particle, [0, zeroedEnd) set to 0.
    void CreateSheetIndex(size_t zeroedEnd);

    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    /// Texture-sheet positions in [0, 1); null while no texture-sheet module filled them.
    float* sheetIndex = nullptr;
    /// The number of particles drawn.
    uint32_t capacity = 0;
};

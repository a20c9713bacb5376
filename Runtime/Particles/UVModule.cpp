/*
 * Turns each particle's age into a position on a texture sheet, from 0 to 1 over the whole sheet
 * or within the part that one row covers. Update divides by the tile counts, so CheckConsistency
 * has to bring them to at least 1 beforehand.
 */
#include "Runtime/Particles/UVModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParticles.h"

namespace {
const uint32_t kUVFrameRandom = 0x13740583u;
const uint32_t kUVRowRandom = 0xaf502044u;
}  // namespace

void UVModule::CheckConsistency()
{
    animationType = ClampNumber(animationType, int(kUVAnimationWholeSheet), int(kUVAnimationSingleRow));
    tilesX = tilesX < 2 ? 1 : tilesX;
    tilesY = tilesY < 2 ? 1 : tilesY;
    // Whole cycles only: 2.7 becomes 2, and values below 2 or NaN become 1.
    cycles = std::trunc(cycles);
    cycles = cycles >= 2.0f ? cycles : 1.0f;
    // Must follow the clamp of tilesY, which keeps the upper bound from falling below 0.
    rowIndex = ClampNumber(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = ClampNumber(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.RebuildCaches();
}

void UVModule::Update(const ParticleSystemParticles& particles, float* sheetIndex, size_t from, size_t to) const
{
    // The share of one row: 4 by 2 tiles give 4 * (1 / 8) = 0.5, so row 1 starts at 0.5.
    const float span = float(tilesX) * (1.0f / float(tilesX * tilesY));
    // A fixed row: its start and end are the same for every particle.
    const float fixedStart = span * std::floor(float(tilesY) * (span * float(rowIndex)));
    for (size_t i = from; i < to; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float x = cycles * frameOverTime.Evaluate(particles.GetNormalizedAge(i),
                                                        ParticleRandomFloat(seed, kUVFrameRandom));
        // Keeps the fraction, so 2.25 gives 0.25 and a whole number returns to the start.
        const float f = x - std::floor(x);
        if (animationType == kUVAnimationWholeSheet)
        {
            sheetIndex[i] = f;
            continue;
        }
        if (randomRow)
        {
            // A random value of exactly 1 would pick the row below the sheet: the last row instead.
            const float row = std::min(std::floor(float(tilesY) * ParticleRandomFloat(seed, kUVRowRandom)),
                                       float(tilesY - 1));
            const float start = span * row;
            sheetIndex[i] = (1.0f - f) * start + f * (span + start);
        }
        else
            sheetIndex[i] = (span + fixedStart) * f + fixedStart * (1.0f - f);
    }
}

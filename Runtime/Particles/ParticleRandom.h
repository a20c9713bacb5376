// Per-particle random numbers: nothing random is stored per particle; each property of particle i
// derives its values from the particle's seed plus a constant of its own, as the outputs of the
// xorshift generator seeded with that sum. The first output has a closed form that keeps no
// generator. Any thread; no allocation.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Rand.h"

/// The process-wide seed counter behind systems without a fixed seed: 1 at the first call, one
/// more at each call. Shared by the initial and shape modules' reseeding. Main thread only.
uint32_t NextParticleSystemSeed();

/// Constant of the start speed's blend factor.
const uint32_t kParticleRandomStartSpeed = 0x96AA4DE3u;

/// The first output of Rand seeded with seed + constant (32-bit wrap-around).
inline uint32_t ParticleRandomBits(uint32_t seed, uint32_t constant)
{
    // Rand's seeding gives w = s * 1812433253^3 + (1812433253^2 + 1812433253 + 1); only x and w
    // enter the first step.
    const uint32_t s = seed + constant;
    const uint32_t t = s ^ (s << 11);
    const uint32_t w = s * 0x6AB51B9Du + 0x714ACB3Fu;
    return w ^ (w >> 19) ^ t ^ (t >> 8);
}

/// The first output as a blend factor in [0, 1], both ends included.
inline float ParticleRandomFloat(uint32_t seed, uint32_t constant)
{
    return Rand::ToFloat(ParticleRandomBits(seed, constant));
}

/// The top 8 of the 23 bits of the first output: a blend byte 0..255.
inline uint8_t ParticleRandomByte(uint32_t seed, uint32_t constant)
{
    return uint8_t((ParticleRandomBits(seed, constant) & 0x7FFFFFu) >> 15);
}

/// The first three outputs as blend factors, for properties with one value per axis.
inline void ParticleRandomFloat3(uint32_t seed, uint32_t constant, float& x, float& y, float& z)
{
    Rand random(seed + constant);
    x = random.GetFloat();
    y = random.GetFloat();
    z = random.GetFloat();
}

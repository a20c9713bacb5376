/*
 * Hands out consecutive seeds from one static 32-bit counter that wraps.
 */
#include "Runtime/Particles/ParticleRandom.h"

uint32_t NextParticleSystemSeed()
{
    static uint32_t s_LastSeed = 0;
    return ++s_LastSeed;
}

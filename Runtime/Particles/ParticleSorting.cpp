/*
 * Puts the particles themselves in draw order rather than keeping a separate index list.
 * SortParticlesForDrawing builds one pair of index and integer key per particle, sorts the pairs
 * by ascending key, then has the permutation applied by swaps in place. The pairs are scratch
 * memory for that one call.
 */
#include "Runtime/Particles/ParticleSorting.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleRenderValues.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace {

const float kSortKeyScale = 40000.0f;
const int kSortPairAlignment = 16;

/// The quantity in fixed point: times 40000, truncated toward zero, saturating (NaN gives 0).
int32_t SortKey(float value)
{
    // The product is widened to double because the int32 limits are exact there, which keeps the
    // cast below in range. A depth of 1.5 gives key 60000.
    const double scaled = double(value * kSortKeyScale);
    if (!(scaled == scaled))
        return 0;
    if (scaled >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (scaled <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(scaled);
}

bool IsSortingMode(int mode)
{
    return mode == kParticleSortByDistance || mode == kParticleSortYoungestFirst || mode == kParticleSortOldestFirst;
}

}  // namespace

size_t ComputeParticleSortKeys(ParticleSortPair* pairs, const Matrix4x4f& matrix,
                               const ParticleSystemParticles& particles, int mode)
{
    const size_t count = particles.size();
    for (size_t i = 0; i < count; ++i)
    {
        float quantity = 0.0f;
        if (mode == kParticleSortByDistance)
        {
            // The view depth without the translation: the third row of the rotation part.
            const Vector3f& p = particles.position[i];
            // The translation would add the same amount to each depth, so leaving it out doesn't
            // change the order.
            quantity = matrix[2] * p.x + matrix[6] * p.y + matrix[10] * p.z;
        }
        else
        {
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            // Keys sort ascending, so a negated age puts the oldest first: ages 1 and 3 give 40000
            // and 120000, or -40000 and -120000 with age 3 in front.
            quantity = mode == kParticleSortYoungestFirst ? age : -age;
        }
        pairs[i].index = uint32_t(i);
        pairs[i].key = SortKey(quantity);
    }
    return count;
}

void ApplySortPermutation(ParticleSortPair* pairs, size_t count, ParticleRenderValues* values,
                          ParticleSystemParticles& particles)
{
    // From here a pair's key is the destination of the particle at its position.
    for (size_t s = 0; s < count; ++s)
        pairs[pairs[s].index].key = int32_t(s);
    // Follows the cycles of the permutation. If A B C must become C A B, the keys are 1, 2, 0:
    // swapping places 0 and 1 gives B A C, then 0 and 2 gives C A B. Each swap settles the
    // particle sent to j, so the inner loop ends.
    for (size_t i = 0; i < count; ++i)
    {
        while (size_t(pairs[i].key) != i)
        {
            const size_t j = size_t(pairs[i].key);
            std::swap(pairs[i], pairs[j]);
            // The pair, the particle and its drawing values must move together, or the keys would
            // no longer describe what lies at their position.
            particles.element_swap(i, j);
            if (values != nullptr)
            {
                std::swap(values->colors[i], values->colors[j]);
                std::swap(values->sizes[i], values->sizes[j]);
                if (values->sheetIndex != nullptr)
                    std::swap(values->sheetIndex[i], values->sheetIndex[j]);
            }
        }
    }
}

void SortParticlesForDrawing(const Matrix4x4f& matrix, ParticleSystemParticles& particles, int mode,
                             ParticleRenderValues* values)
{
    if (!IsSortingMode(mode))
        return;
    const size_t count = particles.size();
    alignas(kSortPairAlignment) ParticleSortPair stackPairs[kParticleSortStackPairs];
    ParticleSortPair* pairs = stackPairs;
    if (count > kParticleSortStackPairs)
        pairs = static_cast<ParticleSortPair*>(
            ORVEL_MALLOC_ALIGNED(kMemParticles, count * sizeof(ParticleSortPair), kSortPairAlignment));
    ComputeParticleSortKeys(pairs, matrix, particles, mode);
    // Integer keys give a valid ordering even when a quantity was NaN. Particles with equal keys
    // may come out in any order.
    std::sort(pairs, pairs + count,
              [](const ParticleSortPair& a, const ParticleSortPair& b) { return a.key < b.key; });
    ApplySortPermutation(pairs, count, values, particles);
    if (pairs != stackPairs)
        ORVEL_FREE(kMemParticles, pairs);
}

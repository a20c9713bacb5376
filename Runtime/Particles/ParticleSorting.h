// The draw order of a particle store: back to front by view depth, or by age. The order is applied
// to the store itself (and to the drawing values when they were already made), so the simulation
// sees the particles in the new order from then on. Main thread, during drawing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"

class ParticleSystemParticles;
struct ParticleRenderValues;

/// One particle's place before sorting and its key; after the sort the key of pair j is the
/// destination of the particle at position j.
struct ParticleSortPair {
    uint32_t index;
    int32_t key;
};

/// Up to this many particles sort with the pairs on the stack; more allocate them.
const size_t kParticleSortStackPairs = 248;

/// Reorders the store by the sort mode (ParticleSystemSortMode: 1 by view depth with the matrix
/// from the particles' space to view space, 2 youngest first, 3 oldest first; any other mode
/// keeps the order), and the drawing values with it when they are given.
void SortParticlesForDrawing(const Matrix4x4f& matrix, ParticleSystemParticles& particles, int mode,
                             ParticleRenderValues* values);
/// Fills one pair per particle with its index and key; the particle count.
size_t ComputeParticleSortKeys(ParticleSortPair* pairs, const Matrix4x4f& matrix,
                               const ParticleSystemParticles& particles, int mode);
/// Moves every particle (and its drawing values) to its place; the pairs are sorted by key.
void ApplySortPermutation(ParticleSortPair* pairs, size_t count, ParticleRenderValues* values,
                          ParticleSystemParticles& particles);

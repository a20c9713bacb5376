// Terrain assets made from formulas for the terrain tests and the player's terrain level: a
// square height map of flat, ramp or sine-hill samples (33, 129 or 513 per side, L =
// log2((samples - 1) / 16)) with its patch errors and min/max heights, plus a few splat, detail
// and tree records.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

class Heightmap;
class TerrainData;

enum class TerrainShape { kFlat, kRamp, kSineHills };

/// The 16-bit sample value of the shape at (x, z) on a map of `samples` per side.
int16_t TerrainShapeSample(TerrainShape shape, int samples, int x, int z);

/// Fills the height map with the shape, sizes and levels, then its patch data (see
/// ComputePatchErrors), and checks it.
void BuildTerrainHeights(Heightmap& heightmap, TerrainShape shape, int samples, const Vector3f& scale);

/// One error and one min/max pair per patch index (Base(L) + 1 entries). A patch's error is the
/// largest vertical deviation, in world units, of its surface drawn from every 2^level-th sample
/// (split into triangles as the height queries split cells) from the full-resolution samples it
/// covers; its min and max are its lowest and highest covered sample over 32766.
void ComputePatchErrors(Heightmap& heightmap);

/// Two splat layers with an alpha texture reference each left null, two detail patches with a
/// detail prototype, two tree prototypes (null prefabs) and three tree instances.
void AddSmallTerrainRecords(TerrainData& terrain);

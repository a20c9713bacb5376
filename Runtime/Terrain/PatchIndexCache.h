// The 16 shared index strips of a terrain patch (17 x 17 vertices, vertex 17 j + i with j along
// x and i along z), one per stitch mask: bit s set keeps side s (0: j = 0, 1: j = 16, 2: i = 16,
// 3: i = 0) at full resolution, clear stitches it to every second vertex for a coarser
// neighbour. Each strip is built on first request and kept until shut-down. Main thread only.
#pragma once

#include <cstdint>

enum { kPatchStitchMaskCount = 16, kPatchAllSidesFull = 15 };

/// The cached strip of the mask's low 4 bits and its index count; null (count 0) when it could
/// not be built.
const uint16_t* GetPatchIndices(int stitchMask, int& count);

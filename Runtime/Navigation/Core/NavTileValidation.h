// The check a tile blob passes before the mesh works on it in place: the header's magic and
// version, the size against the sections its counts imply, finite vertex and detail vertex
// coordinates, and every index the mesh follows (polygon vertices and neighbours, bounds-tree
// leaves and escapes, detail ranges and triangles, off-mesh links and their polygons).
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NavStatus.h"

/// Success, or failure with wrong magic, wrong version or invalid parameter. maxPolygons is the
/// number of polygon indices a reference can hold.
NavStatus validateNavTileBlob(const uint8_t* blob, int32_t size, uint64_t maxPolygons);

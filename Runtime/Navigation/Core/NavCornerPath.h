// The corner path of a polygon corridor: the points an agent steers toward, found by pulling a
// funnel through the portals between the corridor's polygons.
#pragma once

#include "Runtime/Navigation/Core/NavMeshQuery.h"

/// Flags of corner points.
constexpr uint8_t kNavCornerStart = 1;
constexpr uint8_t kNavCornerEnd = 2;
constexpr uint8_t kNavCornerOffMeshLink = 4;  ///< the point starts an off-mesh link

/// The start, the corners and the end of the path through `path` (pathCount references, the
/// first not 0), at most maxPoints. outPoints gets three floats per point; outFlags and outRefs
/// (the polygon or link each point leads into, 0 at the end) may be null. Buffer too small when
/// the points fill maxPoints; partial when a portal of the path is missing.
NavStatus buildCornerPath(const dtNavMeshQuery* query, const float* startPos, const float* endPos,
                          const NavPolyRef* path, int pathCount, float* outPoints, uint8_t* outFlags,
                          NavPolyRef* outRefs, int* outCount, int maxPoints);

// The wall segments near a crowd member: at most the 8 nearest pieces, sorted by distance, and
// the point they were gathered around, so that velocity planning can avoid walls without
// querying the mesh every update. The record is inline in the member; regathering uses stack
// buffers and the query's small node pool, so it runs on per-job queries.
#pragma once

#include "Runtime/Navigation/Core/NavMeshQuery.h"

constexpr int kNavMaxNearbyWalls = 8;
/// Polygons and segments one regathering looks at.
constexpr int kNavWallSearchPolygons = 16;
constexpr int kNavWallSearchSegments = 18;

struct NearbyWallSegment {
    float start[3];
    float end[3];
    float distanceSq;  ///< on x/z, from the centre
};

struct NearbyWalls {
    float centre[3];  ///< FLT_MAX in every component while nothing is gathered
    NearbyWallSegment segments[kNavMaxNearbyWalls];
    int count;

    /// Nothing gathered.
    void clear();
    /// Inserts a segment (6 floats) before the first held one at least as far; when 8 are held
    /// the farthest falls off, or the new one is dropped when it is not nearer.
    void addWall(float distanceSq, const float* segment);
    /// Regathers around the point from the polygon: the walls of the polygons within range (edges
    /// without a neighbour, or whose neighbour the filter refuses) that come within range of it.
    /// Polygon 0 clears the record.
    void rebuildWalls(NavPolyRef ref, const float* point, float range, dtNavMeshQuery* query,
                      const dtQueryFilter* filter);
};

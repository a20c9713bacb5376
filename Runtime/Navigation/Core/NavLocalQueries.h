// Queries that look only at the polygons around one point, for the crowd's local steering: a
// straight walk that stops at the first wall (castToWall), a breadth-first gathering of the
// non-overlapping polygons near a point, and the edges of one polygon split into walls and
// portals. They use only stack buffers, the query's small node pool and the caller's arrays, so
// they run on per-job query objects too.
#pragma once

#include "Runtime/Navigation/Core/NavMeshQuery.h"

/// Work list length of collectLocalPolygons.
constexpr int kNavLocalWorkListSize = 48;
/// Intervals of one border edge held by polygonEdgeSegments, its two sentinels included.
constexpr int kNavMaxEdgeIntervals = 16;

/// Walks start -> end on x/z from the start polygon across polygons that pass the filter, and
/// across tile borders only within the portal range. outT is FLT_MAX when the end lies in a
/// reached polygon; otherwise the walk stopped at a wall, with outHitPoint (the wall edge's
/// height at the hit) and outHitNormal written. outPath gets the polygons walked, at most
/// maxPath (buffer too small when more were walked).
NavStatus castToWall(const dtNavMeshQuery* query, NavPolyRef startRef, const float* startPos, const float* endPos,
                     const dtQueryFilter* filter, float* outT, float* outHitPoint, float* outHitNormal,
                     NavPolyRef* outPath, int* outPathCount, int maxPath);

/// The polygons reachable from the start polygon whose portals lie within radius of center,
/// breadth first, leaving out those that overlap a result they are not linked to. outParents
/// (may be null) gets each result's parent (0 for the start). Uses the query's small node pool.
NavStatus collectLocalPolygons(dtNavMeshQuery* query, NavPolyRef startRef, const float* center, float radius,
                               const dtQueryFilter* filter, NavPolyRef* outPolygons, NavPolyRef* outParents,
                               int* outCount, int maxPolygons);

/// The polygon's edges as segments of 6 floats (from the edge's first vertex toward its second).
/// With outSegmentRefs every internal edge comes with its neighbour (0 for a wall) and border
/// edges split into portals and walls; without them only walls are stored: solid edges, edges
/// to neighbours the filter refuses and the uncovered parts of border edges.
NavStatus polygonEdgeSegments(const dtNavMeshQuery* query, NavPolyRef ref, const dtQueryFilter* filter,
                              float* outSegments, NavPolyRef* outSegmentRefs, int* outCount, int maxSegments);

/// A part of a border edge covered by a link, in portal units (0..255; the sentinels reach -1
/// and 256).
struct NavEdgeInterval {
    NavPolyRef target;
    int16_t min;
    int16_t max;
};

/// Inserts an interval before the first held one whose minimum is not below the new maximum;
/// dropped when kNavMaxEdgeIntervals are held.
void insertEdgeInterval(NavEdgeInterval* intervals, int& count, int min, int max, NavPolyRef target);

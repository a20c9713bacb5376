// Moves over the mesh surface that agents make every frame: sliding a position toward a target
// while staying on connected polygons, and casting a straight line from a start polygon to see
// how far it gets, what wall it hits and what the way costs.
#pragma once

#include "Runtime/Navigation/Core/NavMeshQuery.h"

/// Queue length of the slide's breadth-first walk.
constexpr int kNavSlideQueueSize = 48;

/// The target when a polygon reachable from the start holds it, otherwise the nearest point of
/// an edge of the polygons visited on the way (searched within the circle over start and
/// target). outVisited gets the polygons from the start to the one of the result, at most
/// maxVisited (buffer too small when they fill it). Uses the query's small node pool.
NavStatus slideAlongSurface(dtNavMeshQuery* query, NavPolyRef startRef, const float* startPos, const float* endPos,
                            const dtQueryFilter* filter, float* outResultPos, NavPolyRef* outVisited,
                            int* outVisitedCount, int maxVisited);
/// Walks the line startPos -> endPos on x/z from the start polygon. outT: how far (1 when it
/// gets through); outLastFlags: the flags of the polygon it ends in (0 at a wall); outHitNormal
/// (0, 0, 0 when nothing was hit), outCost and outHitHeight (the surface height at the stop,
/// untouched when unknown) may be null. A polygon the filter refuses costs 3.4028235e38.
NavStatus castAlongSurface(const dtNavMeshQuery* query, NavPolyRef startRef, const float* startPos,
                           const float* endPos, const dtQueryFilter* filter, float* outT, float* outHitNormal,
                           uint32_t* outLastFlags, float* outCost, float* outHitHeight);

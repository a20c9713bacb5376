// Positions and heights on the navigation mesh: the polygon nearest to a point, where a point
// lands on a polygon or its boundary, and the height of the surface under a point (from an
// attached height query, the detail triangles or the polygon's triangle fan).
#pragma once

#include "Runtime/Navigation/Core/NavMeshQuery.h"

/// The polygon passing the filter nearest to center (3D, first of equals) among those in the box
/// center +- extents. outRef gets 0 and outNearest (0, 0, 0) when there is none; either may be
/// null.
NavStatus findNearestPoly(const dtNavMeshQuery* query, const float* center, const float* extents,
                          const dtQueryFilter* filter, NavPolyRef* outRef, float* outNearest);
/// The point of the polygon nearest to position on x/z, at the surface height; for an off-mesh
/// link polygon the nearer of its ends (its end on a tie).
NavStatus projectOntoPoly(const dtNavMeshQuery* query, NavPolyRef ref, const float* position, float* outClosest);
/// The position when it lies inside the ground polygon on x/z, otherwise the nearest point of its
/// boundary; then at the surface height where one is known.
void projectOntoGroundPoly(const dtNavMeshQuery* query, const dtMeshTile* tile, const NavMeshPolygon* polygon,
                           NavPolyRef ref, const float* position, float* outClosest);
/// As projectOntoGroundPoly, keeping the height interpolated along the boundary.
NavStatus projectOntoPolyBoundary(const dtNavMeshQuery* query, NavPolyRef ref, const float* position,
                                  float* outClosest);

NavStatus surfaceHeightAt(const dtNavMeshQuery* query, NavPolyRef ref, const float* position, float* outHeight);
/// Ground polygons ask the height query, or without one their detail triangles; an off-mesh link
/// polygon blends its end heights by the distances to its ends.
NavStatus surfaceHeightOnPoly(const dtNavMeshQuery* query, const dtMeshTile* tile, const NavMeshPolygon* polygon,
                              const float* position, float* outHeight);
/// The first detail triangle over the position; failure on height-mesh tiles, invalid parameter
/// when no triangle is over it. outHeight may be null.
NavStatus detailHeightOnPoly(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                             float* outHeight);
/// The first triangle of the polygon's fan over the position; failure when none is.
NavStatus fanHeightOnPoly(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                          float* outHeight);

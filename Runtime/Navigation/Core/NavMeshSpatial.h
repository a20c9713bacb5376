// Spatial lookups of the navigation mesh: the polygons of a tile or of a box (in batches of 32
// held on the stack, so they allocate nothing), the nearest polygon of a tile and the closest
// point of a polygon's surface.
#pragma once

#include "Runtime/Navigation/Core/NavMesh.h"

/// The tile column (or row) holding a position: floor((position - origin) / size), kept inside
/// the int range (a position that is not a number gives 0).
int navTileCoordinate(float position, float origin, float tileSize);

/// Hands the tile's polygons in the box center +- extents to the callback.
void visitPolysInTile(const dtNavMesh* mesh, const dtMeshTile* tile, const float* center, const float* extents,
                      dtQueryCallback& callback);
/// Visits every tile of every cell the box touches.
NavStatus visitPolysInBox(const dtNavMesh* mesh, const float* center, const float* extents,
                          dtQueryCallback& callback);
/// The polygon of the tile in the box nearest to center (3D; the first of equals), 0 for none.
/// outNearest (may be null) gets the nearest point, (0, 0, 0) when none.
NavPolyRef findNearestPolyInTile(const dtNavMesh* mesh, const dtMeshTile* tile, const float* center,
                                 const float* extents, float* outNearest);
/// Copies the polygon's vertices (at most 6) as consecutive points; their count.
int copyPolygonVertices(const dtMeshTile* tile, const NavMeshPolygon* polygon, float* out);
/// The three corners of one of the polygon's detail triangles (its own vertices or detail
/// vertices of its range).
void detailTriangleCorners(const dtMeshTile* tile, const NavMeshPolygon* polygon, const PolygonDetailRange& range,
                           const DetailTriangle& triangle, const float** outCorners);
/// The closest point of the polygon's surface (its fan on height-mesh tiles, its detail
/// triangles otherwise); out is left unchanged when the polygon has no triangle.
void projectOntoTilePoly(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* point, float* out);

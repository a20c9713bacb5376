// The link building of tile insertion and erasure: links inside a tile, across tile borders
// (to the neighbouring cells and to the other layers of the same cell) and through baked
// off-mesh links, and their removal when a tile goes.
#pragma once

#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"

/// A link index from the tile's free list, kNavNullLink when the tile has none left.
uint32_t allocTileLink(dtMeshTile* tile);
void freeTileLink(dtMeshTile* tile, uint32_t link);
/// Pushes a link at the head of the polygon's list; false when the tile has no free link.
bool addTileLink(dtMeshTile* tile, NavMeshPolygon& polygon, NavPolyRef target, uint8_t edge, uint8_t side,
                 uint8_t portalMin, uint8_t portalMax);

void linkInternalEdges(const dtNavMesh* mesh, dtMeshTile* tile);
/// side -1: every side (the other layers of the same cell).
void linkBorderEdges(const dtNavMesh* mesh, dtMeshTile* tile, const dtMeshTile* target, int side);
void linkTileOffMeshEnds(const dtNavMesh* mesh, dtMeshTile* tile);
/// Links the ends of the target's off-mesh links that lie in the tile; side -1 is the same cell.
void linkNeighbourOffMeshEnds(const dtNavMesh* mesh, dtMeshTile* tile, dtMeshTile* target, int side);
/// Removes every link of the tile that leads into the target's slot.
void unlinkBorderEdges(const dtNavMesh* mesh, dtMeshTile* tile, const dtMeshTile* target);

/// The partners of the border edge va-vb on the target's edges facing `side`: up to max polygon
/// references and the overlapping ranges along the edge (pairs of min and max).
int findBorderPartners(const dtNavMesh* mesh, const float* va, const float* vb, const dtMeshTile* target, int side,
                       NavPolyRef* outRefs, float* outRanges, int max);

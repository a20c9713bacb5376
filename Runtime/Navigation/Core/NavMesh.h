// The run-time navigation mesh: a grid of tiles on x/z, each a stored tile blob worked on in
// place, and the 32-bit polygon references (salt, slot, polygon index) that stop resolving once
// their tile leaves its slot. This header holds the mesh's data and its lookups: reference
// fields, tiles by cell and polygons by reference. Tile storage is in NavMeshTiles.h, spatial
// lookups in NavMeshSpatial.h, links in NavMeshLinks.h and run-time links in NavOffMeshLinks.h;
// the queries over the mesh start from NavMeshQuery.h.
// The mesh takes no locks: changes (tile insertion, erasure, run-time links) must not overlap
// any query; queries only read it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Navigation/Core/NavMeshFormat.h"
#include "Runtime/Navigation/Core/NavStatus.h"

struct TileDynamicLinkStore;

/// One tile slot. A slot is empty while its header is null.
struct dtMeshTile {
    uint32_t salt;
    uint32_t linkFreeList;  ///< kNavNullLink: no free link
    NavMeshTileHeader* header;
    NavMeshPolygon* polygons;
    float* vertices;
    PolygonLink* links;
    PolygonDetailRange* detailRanges;
    float* detailVertices;
    DetailTriangle* detailTriangles;
    BoundsTreeNode* boundsTree;  ///< null when the tile has no tree
    TileOffMeshLink* offMeshLinks;
    uint8_t* blob;
    int32_t blobSize;
    int32_t flags;  ///< kNavTileOwnsBlob
    dtMeshTile* next;  ///< hash chain, or free list
};

/// The position (x, y, z) of a polygon's vertex `index` in its tile.
inline const float* navPolygonVertex(const dtMeshTile* tile, const NavMeshPolygon* polygon, int index)
{
    return &tile->vertices[polygon->vertices[index] * 3];
}

/// Tiles of one cell (its layers) looked at by the linking passes and the lookups.
constexpr int kNavMaxTilesPerCell = 32;

/// insertTile flag: the mesh takes the blob and frees it when the tile goes.
constexpr int32_t kNavTileOwnsBlob = 1;

struct dtNavMesh {
    TileDynamicLinkStore* dynamicLinkStores;  ///< one per slot
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t slotCount;
    int32_t hashSize;
    int32_t hashMask;
    int32_t activeTileCount;
    dtMeshTile** hash;  ///< chains through dtMeshTile::next
    dtMeshTile* freeSlots;
    dtMeshTile* slots;
    uint32_t saltBits;
    uint32_t tileBits;
    uint32_t polyBits;
    uint32_t changeStamp;  ///< bumped by every run-time link change; never 0
};

/// Visitor of the spatial lookups: receives the polygons of one tile in batches of at most 32.
class dtQueryCallback {
public:
    virtual ~dtQueryCallback() {}
    virtual void visitPolygons(const dtMeshTile* tile, const NavPolyRef* references,
                               const NavMeshPolygon* const* polygons, int count) = 0;
};

/// Widths of the three fields of a reference.
struct NavReferenceBits {
    uint32_t saltBits;
    uint32_t tileBits;
    uint32_t polyBits;
};

/// Tile and polygon bits from the maxima (each rounded up to a power of two), the rest (at most
/// 31) for the salt. Invalid parameter when fewer than 10 salt bits remain.
NavStatus computeNavReferenceBits(int32_t maxTiles, int32_t maxPolys, NavReferenceBits& outBits);

/// salt << (polygon bits + tile bits) | slot << polygon bits | polygon index.
NavPolyRef encodePolyRef(const dtNavMesh* mesh, uint32_t salt, uint32_t slot, uint32_t polygon);
uint32_t decodePolyRefSalt(const dtNavMesh* mesh, NavPolyRef ref);
uint32_t decodePolyRefSlot(const dtNavMesh* mesh, NavPolyRef ref);
uint32_t decodePolyRefPolygon(const dtNavMesh* mesh, NavPolyRef ref);
/// 2^polygon bits - 1.
uint32_t polyIndexMask(const dtNavMesh* mesh);
/// 2^bits - 1 (all bits from 32 on).
inline uint32_t navBitMask(uint32_t bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}
/// The reference of the tile's polygon 0 (0 for a null tile).
NavPolyRef firstPolyRefOf(const dtNavMesh* mesh, const dtMeshTile* tile);
NavTileRef tileRefOf(const dtNavMesh* mesh, const dtMeshTile* tile);
/// The slot number of a tile of the mesh.
int slotIndexOf(const dtNavMesh* mesh, const dtMeshTile* tile);

/// The hash bucket of a cell; every layer of the cell falls into it.
uint32_t navTileHashBucket(const dtNavMesh* mesh, int x, int y);
/// Slot i, unchecked.
const dtMeshTile* tileAtIndex(const dtNavMesh* mesh, int index);
const dtMeshTile* findTileAtCell(const dtNavMesh* mesh, int x, int y, int layer);
/// Every layer of the cell, at most max; the count.
int collectTilesAtCell(const dtNavMesh* mesh, int x, int y, const dtMeshTile** out, int max);
/// The tiles of the cell next to (x, y) on a side.
int collectNeighbourTiles(const dtNavMesh* mesh, int x, int y, int side, const dtMeshTile** out, int max);
/// Null for 0, a slot out of range or a salt that differs from the slot's.
const dtMeshTile* resolveTileRef(const dtNavMesh* mesh, NavTileRef ref);
/// Failure for 0; invalid parameter for an unknown slot, a stale salt, an empty slot or a
/// polygon index beyond the tile's polygons.
NavStatus resolvePolyRef(const dtNavMesh* mesh, NavPolyRef ref, const dtMeshTile** outTile,
                         const NavMeshPolygon** outPolygon);
/// For references the caller has already checked.
void resolvePolyRefUnchecked(const dtNavMesh* mesh, NavPolyRef ref, const dtMeshTile** outTile,
                             const NavMeshPolygon** outPolygon);
bool checkPolyRef(const dtNavMesh* mesh, NavPolyRef ref);
/// The reference of off-mesh link i of the tile in a slot (0 when the slot holds no tile).
NavPolyRef offMeshLinkRefInSlot(const dtNavMesh* mesh, int slot, int index);
/// The polygons of every tile of the mesh. A straight walk across convex polygons enters each
/// at most once, so walks that take more steps follow links that contradict the geometry.
int64_t countMeshPolygons(const dtNavMesh* mesh);

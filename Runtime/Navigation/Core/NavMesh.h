// The run-time navigation mesh: a grid of tiles on x/z, each a stored tile blob worked on in
// place. It loads tile sets, inserts and erases single tiles, hands out polygon references
// (salt, slot, polygon index) that stop resolving once their tile leaves its slot, links
// polygons inside a tile, across tile borders and through baked off-mesh links, and answers
// the spatial lookups the queries build on.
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
/// The reference of the tile's polygon 0 (0 for a null tile).
NavPolyRef firstPolyRefOf(const dtNavMesh* mesh, const dtMeshTile* tile);
NavTileRef tileRefOf(const dtNavMesh* mesh, const dtMeshTile* tile);
/// The slot number of a tile of the mesh.
int slotIndexOf(const dtNavMesh* mesh, const dtMeshTile* tile);

/// An empty mesh (change stamp 1), or null when the memory cannot be had.
dtNavMesh* createNavMesh();
/// Null is ignored.
void destroyNavMesh(dtNavMesh* mesh);
/// Frees the run-time link stores, every owned blob, the hash and the slots.
void releaseNavMesh(dtNavMesh* mesh);

/// Sets up slotCount empty slots for the parameters (any previous storage is released first).
NavStatus initTileStorage(dtNavMesh* mesh, const NavMeshParams& params, int slotCount);
/// Loads a whole tile set. A set that does not hold its records is refused before anything
/// changes.
NavStatus loadTileSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size);
/// Reloads record `index` of a tile set into slot `index`.
NavStatus loadTileFromSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size, int index);
/// Inserts a tile blob after checking every count and index in it. lastRef 0 takes any free
/// slot, otherwise the slot and salt of lastRef. On failure the mesh is unchanged and the blob
/// stays with the caller.
NavStatus insertTile(dtNavMesh* mesh, uint8_t* blob, int32_t size, int32_t flags, NavTileRef lastRef,
                     NavTileRef* outRef);
/// Erases a tile; outBlob/outSize (may be null) receive a blob the mesh did not own.
NavStatus eraseTile(dtNavMesh* mesh, NavTileRef ref, uint8_t** outBlob, int32_t* outSize);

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
/// The closest point of the polygon's surface (its fan on height-mesh tiles, its detail
/// triangles otherwise); out is left unchanged when the polygon has no triangle.
void projectOntoTilePoly(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* point, float* out);

/// The end points of an off-mesh link in the direction it is entered from prevRef.
NavStatus offMeshLinkEndpoints(const dtNavMesh* mesh, NavPolyRef prevRef, NavPolyRef linkRef, float* outStart,
                               float* outEnd);

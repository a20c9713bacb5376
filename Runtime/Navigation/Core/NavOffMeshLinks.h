// Off-mesh links at run time: the per-slot store of run-time link entries and dynamic off-mesh
// links (added and removed while the game runs, owning no polygon of the tile blob), and the
// operations that read or change either kind of off-mesh link.
// A dynamic link is named by a reference whose polygon index is the start tile's polygon count
// plus the record's index in the start slot's pool.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"

/// Run-time link entries (PolygonLink records; next -1 ends a list).
struct RunTimeLinkPool {
    int32_t freeHead;
    int32_t capacity;
    PolygonLink* entries;
};

struct DynamicOffMeshLink {
    // The fields a TileOffMeshLink has, in its order and widths.
    float start[3];
    float end[3];
    float radius;
    float costOverride;  ///< -1: none
    uint16_t polygon;    ///< always 0
    uint8_t bidirectional;
    uint8_t side;  ///< side of the end tile seen from the start tile, kNavSideInsideTile for one tile
    uint32_t userId;
    // Run-time state.
    int32_t firstLink;  ///< the link's own entries: to the start polygon (edge 0) and the end polygon (edge 1)
    float snappedStart[3];
    float snappedEnd[3];
    uint8_t area;
    uint8_t inUse;  ///< on the active list
    int32_t next;   ///< free list or active list; -1 ends
};

static_assert(offsetof(DynamicOffMeshLink, costOverride) == offsetof(TileOffMeshLink, costOverride) &&
                  offsetof(DynamicOffMeshLink, side) == offsetof(TileOffMeshLink, side) &&
                  offsetof(DynamicOffMeshLink, userId) == offsetof(TileOffMeshLink, userId),
              "a dynamic link starts with the fields of a tile off-mesh link");

struct DynamicLinkPool {
    int32_t freeHead;
    int32_t capacity;
    DynamicOffMeshLink* records;
};

/// The run-time links of one tile slot.
struct TileDynamicLinkStore {
    int32_t polygonCount;   ///< of the tile in the slot; 0 while the slot is empty
    int32_t* polygonHeads;  ///< first run-time entry of each tile polygon, -1: none
    RunTimeLinkPool entries;
    DynamicLinkPool links;
    int32_t activeHead;  ///< dynamic links in use
};

/// An index, or -1 when the pool cannot grow; an empty pool grows to 4, a full one doubles.
int allocRunTimeLinkEntry(RunTimeLinkPool& pool);
int allocDynamicLinkRecord(DynamicLinkPool& pool);
/// Reallocates to n elements when the capacity is below n (nothing changes when that fails).
void growRunTimeLinkPool(RunTimeLinkPool& pool, int n);
void growDynamicLinkPool(DynamicLinkPool& pool, int n);
/// Every element back on the free list, in order.
void resetRunTimeLinkPool(RunTimeLinkPool& pool);
void resetDynamicLinkPool(DynamicLinkPool& pool);

void initEmptyTileDynamicLinkStore(TileDynamicLinkStore& store);
/// Set-up at tile insertion: the per-polygon heads (made beforehand by allocTileDynamicLinkHeads,
/// which is null only when the memory cannot be had) replace the old ones, both pools are reset.
int32_t* allocTileDynamicLinkHeads(int polygonCount);
void setUpTileDynamicLinkStore(TileDynamicLinkStore& store, int polygonCount, int32_t* heads);
void destroyTileDynamicLinkStore(TileDynamicLinkStore& store);
/// Every run-time link of the mesh is gone; polygon counts are kept.
void resetDynamicLinkStores(dtNavMesh* mesh);
/// Called first by eraseTile: the neighbours lose their entries toward this slot's links, the
/// slot's links disappear.
void releaseTileDynamicLinks(dtNavMesh* mesh, int slot);
void dropRunTimeLinksOnSide(dtNavMesh* mesh, int slot, int side);
void dropRunTimeLinksTo(dtNavMesh* mesh, NavPolyRef polyRef, NavPolyRef target);

/// A reference to the new link, 0 when it is refused (nothing is then left behind).
NavPolyRef addDynamicOffMeshLink(dtNavMesh* mesh, const float* start, const float* end, uint32_t userId,
                                 bool bidirectional, uint8_t area);
void removeDynamicOffMeshLink(dtNavMesh* mesh, NavPolyRef ref);
/// True when ref names a dynamic link in use in a tile of the same salt; the slot and record index.
bool splitDynamicRef(const dtNavMesh* mesh, NavPolyRef ref, int* outSlot, int* outIndex);
const DynamicOffMeshLink* dynamicOffMeshLinkOf(const dtNavMesh* mesh, NavPolyRef ref);
/// The first run-time entry of a tile polygon or of a dynamic link of the tile; null for none.
const PolygonLink* firstRunTimeLinkOf(const dtNavMesh* mesh, const dtMeshTile* tile, NavPolyRef ref);
const PolygonLink* nextRunTimeLinkOf(const dtNavMesh* mesh, const dtMeshTile* tile, const PolygonLink* entry);
/// False only when linkRef is a dynamic link that prevRef (a tile polygon) has no entry toward.
bool isReachedFromPrevious(const dtNavMesh* mesh, NavPolyRef prevRef, NavPolyRef linkRef);
/// The snapped ends of a dynamic link in the direction it is entered from prevRef.
NavStatus dynamicLinkEndpoints(const dtNavMesh* mesh, NavPolyRef prevRef, NavPolyRef linkRef, float* outStart,
                               float* outEnd);

/// The end points of an off-mesh link in the direction it is entered from prevRef.
NavStatus offMeshLinkEndpoints(const dtNavMesh* mesh, NavPolyRef prevRef, NavPolyRef linkRef, float* outStart,
                               float* outEnd);

/// True for a baked off-mesh link polygon; its link record and polygon.
bool tileOffMeshLinkOf(const dtNavMesh* mesh, NavPolyRef ref, const TileOffMeshLink** outLink,
                       const NavMeshPolygon** outPolygon);
NavStatus setOffMeshLinkUserId(dtNavMesh* mesh, NavPolyRef ref, uint32_t userId);
NavStatus offMeshLinkUserId(const dtNavMesh* mesh, NavPolyRef ref, uint32_t* outUserId);
/// active 1: the polygon passes filters again (flags 1 << area); any other value: flags 0.
NavStatus setOffMeshLinkActive(dtNavMesh* mesh, NavPolyRef ref, int active);
/// A negative cost clears the override (-1).
NavStatus setOffMeshLinkCostOverride(dtNavMesh* mesh, NavPolyRef ref, float cost);
/// The baked link's index in its tile, -1 for none.
int offMeshLinkIndex(const dtNavMesh* mesh, NavPolyRef ref);

/// Advances the change stamp (0xFFFFFFFF wraps to 1).
void bumpNavMeshChangeStamp(dtNavMesh* mesh);

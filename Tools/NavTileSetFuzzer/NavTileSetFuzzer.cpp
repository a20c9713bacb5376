// libFuzzer target of the navigation tile-set loader. Every input is loaded as a tile set; the
// mesh that results is then worked as the engine would: spatial visits and nearest polygons
// over each tile, baked off-mesh link ends, a dynamic link added and removed, the queries
// (projections, heights, portals, a path search with its corner path, a slide and a cast), the
// local queries (the walk to a wall, nearby polygons, edge segments, nearby walls), a polygon
// corridor along the path and the path request queue, one record reloaded, and every tile
// erased. Link lists must stay finite and inside their tiles, and query results inside their
// buffers.
#include <cstdint>
#include <cstdlib>

#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavLocalQueries.h"
#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshQuery.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavPathSearch.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavSurfaceMoves.h"
#include "Runtime/Navigation/Core/NearbyWalls.h"
#include "Runtime/Navigation/Core/PathRequestQueue.h"
#include "Runtime/Navigation/Core/PolygonCorridor.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

using fuzzlimits::Require;

namespace {

// Counts polygons over all the calls it receives. WorkTile hands the same visitor to a visit of
// one tile and to a visit of a box, so the pointers are checked against the tile passed with each
// call: a batch holds 1 to 32 polygons, all inside that tile's own array.
struct CountingVisitor : dtQueryCallback {
    int polygons = 0;
    void visitPolygons(const dtMeshTile* tile, const NavPolyRef* references, const NavMeshPolygon* const* found,
                       int count) override
    {
        Require(count > 0 && count <= 32);
        for (int i = 0; i < count; ++i)
            Require(found[i] >= tile->polygons && found[i] < tile->polygons + tile->header->polyCount);
        polygons += count;
    }
};

/// Every polygon's link list ends within the tile's link capacity.
void RequireFiniteLinkLists(const dtMeshTile* tile)
{
    int32_t capacity = tile->header->linkCapacity;
    for (int32_t p = 0; p < tile->header->polyCount; ++p) {
        int32_t steps = 0;
        for (uint32_t i = tile->polygons[p].firstLink; i != kNavNullLink; i = tile->links[i].next) {
            // Checked before the loop step reads links[i].next, so a bad index is caught before it
            // is followed.
            Require(i < uint32_t(capacity));
            // A list without a cycle passes each link at most once: with a capacity of 4, a fifth
            // step proves a cycle. The count restarts for each polygon.
            Require(++steps <= capacity);
        }
    }
}

// These sizes serve both as array lengths and as the capacities passed to the queries; the two
// must stay equal for the count checks to mean anything.
constexpr int kMaxPath = 32;
constexpr int kMaxCorners = 8;
constexpr int kMaxLocal = 16;
constexpr int kMaxSegments = 18;

/// The walk to a wall, the nearby polygons and walls around the center, and the edge segments of
/// the tile's first polygons.
void QueryLocally(dtNavMeshQuery* query, const dtMeshTile* tile, NavPolyRef nearestRef, const float* center,
                  const float* toward, const dtQueryFilter& filter)
{
    const NavMeshTileHeader* header = tile->header;
    // The polygon index sits in the low bits of a reference, so OR-ing p into the tile's first
    // reference names polygon p.
    NavPolyRef first = firstPolyRefOf(query->mesh, tile);
    for (int32_t p = 0; p < header->polyCount && p < 16; ++p) {
        // Six floats a segment, 18 x 6 = 108 in all.
        float segments[kMaxSegments * 6];
        NavPolyRef refs[kMaxSegments];
        // Starting at -1 makes a query that returns without setting its count fail the check
        // below. The other counts in these functions start the same way.
        int count = -1;
        polygonEdgeSegments(query, first | uint32_t(p), &filter, segments, refs, &count, kMaxSegments);
        Require(count >= 0 && count <= kMaxSegments);
        // The same query again without a reference buffer, so that both forms of the call run.
        polygonEdgeSegments(query, first | uint32_t(p), &filter, segments, nullptr, &count, kMaxSegments);
        Require(count >= 0 && count <= kMaxSegments);
    }
    // The edge segments above need only the tile; everything below starts from a polygon, and 0
    // means none was found near the center.
    if (nearestRef == 0)
        return;
    float t, hit[3], normal[3];
    NavPolyRef walked[kMaxPath];
    int walkedCount = -1;
    castToWall(query, nearestRef, center, toward, &filter, &t, hit, normal, walked, &walkedCount, kMaxPath);
    Require(walkedCount >= 0 && walkedCount <= kMaxPath);

    NavPolyRef polygons[kMaxLocal], parents[kMaxLocal];
    int localCount = -1;
    collectLocalPolygons(query, nearestRef, center, 3.0f, &filter, polygons, parents, &localCount, kMaxLocal);
    Require(localCount >= 0 && localCount <= kMaxLocal);

    NearbyWalls walls;
    walls.clear();
    walls.rebuildWalls(nearestRef, center, 3.0f, query, &filter);
    Require(walls.count >= 0 && walls.count <= kNavMaxNearbyWalls);
    // Walls must come in order of distance, ties allowed: 1, 1, 4 passes and 4, 1 does not. Being
    // a negated less-than, the test also lets a NaN distance through.
    for (int i = 1; i < walls.count; ++i)
        Require(!(walls.segments[i].distanceSq < walls.segments[i - 1].distanceSq));
}

/// A corridor from the center along the searched path: its ends slid, corners, shortcuts and the
/// off-mesh links of the path entered.
void WalkCorridor(dtNavMeshQuery* query, NavPolyRef startRef, const float* center, const float* goal,
                  const NavPolyRef* path, int pathCount, bool partial, const dtQueryFilter& filter)
{
    PolygonCorridor corridor;
    if (!corridor.allocate(query->mesh, 64))
        return;
    corridor.restartAt(startRef, center);
    // With an empty path the corridor stays as restartAt left it, and the calls below run on that.
    if (pathCount > 0)
        corridor.assignPath(goal, path, pathCount, partial, query);
    float halfway[3];
    for (int axis = 0; axis < 3; ++axis)
        halfway[axis] = (center[axis] + goal[axis]) * 0.5f;
    // The position moves forward to the midpoint, then the target is pulled back to the center
    // where the corridor began, so both ends are slid and the target ends up behind the position.
    corridor.followPosition(halfway, query, &filter);
    corridor.followTarget(center, query, &filter);
    Require(corridor.pathCount() >= 0 && corridor.pathCount() <= corridor.capacity());
    float corners[4 * 3];
    uint8_t flags[4];
    NavPolyRef refs[4];
    int cornerCount = -1;
    corridor.cornerPoints(corners, flags, refs, &cornerCount, 4, query);
    Require(cornerCount >= 0 && cornerCount <= 4);
    // The length is not used; the call is made for the reads it does over the corners just
    // produced.
    pathLengthToEnd(corridor.position(), cornerCount, flags, corners, corridor);
    // The shortcut reads the first corner, which is filled only when the count is above zero.
    if (cornerCount > 0)
        corridor.shortcutToPoint(corners, query, &filter);
    corridor.shortcutBySearch(query, &filter);
    Require(corridor.pathCount() >= 0 && corridor.pathCount() <= corridor.capacity());
    // Only the first off-mesh link found is entered. Leaving the loop there means no index from
    // before enterLink is used on the path after it.
    for (int i = 0; i < corridor.pathCount(); ++i) {
        const TileOffMeshLink* link;
        if (tileOffMeshLinkOf(query->mesh, corridor.path()[i], &link, nullptr)) {
            float start[3], end[3];
            corridor.enterLink(corridor.path()[i], start, end, query);
            break;
        }
    }
    Require(corridor.pathCount() >= 0 && corridor.pathCount() <= corridor.capacity());
    corridor.snapToTarget();
    corridor.isStale();
    corridor.release();
}

/// The request queue over the mesh: two searches run in slices, one collected and one dropped.
void RunRequestQueue(const dtNavMesh* mesh, NavPolyRef startRef, NavPolyRef goalRef, const float* center,
                     const float* goal, const dtQueryFilter& filter)
{
    PathRequestQueue queue;
    if (!queue.reserve(kMaxPath, 64, mesh))
        return;
    // The two requests run between the same ends in opposite directions. In a fresh queue both
    // must get an id, neither of them 0 and not the same one.
    uint32_t collected = queue.submitPath(startRef, goalRef, center, goal, &filter);
    uint32_t dropped = queue.submitPath(goalRef, startRef, goal, center, &filter);
    Require(collected != 0 && dropped != 0 && collected != dropped);
    // The number of updates is fixed and nothing waits for a result, so takePath may meet an
    // unfinished search; its count must be in range even then.
    for (int update = 0; update < 6; ++update)
        queue.advanceSearches(16);
    queue.markRequestStale(collected);
    // This request is never taken: it is still in the queue when the queue goes out of scope.
    queue.requestStatus(dropped);
    NavPolyRef path[kMaxPath];
    int count = -1;
    queue.takePath(collected, path, &count, nullptr, kMaxPath);
    Require(count >= 0 && count <= kMaxPath);
}

/// Every query over a tile's polygons, from the polygon nearest its center toward its far corner.
void QueryTile(dtNavMeshQuery* query, const dtMeshTile* tile, NavPolyRef nearestRef, const float* center)
{
    const dtNavMesh* mesh = query->mesh;
    const NavMeshTileHeader* header = tile->header;
    dtQueryFilter filter;
    // Each area gets its own cost, so the choice of route depends on the areas crossed: area 0
    // costs 1, area 1 costs 2, area 5 costs 6.
    for (int area = 0; area < kNavAreaCount; ++area)
        filter.areaCosts[area] = 1.0f + float(area);
    filter.includeMask = 0xFFFFFFFFu;

    float extents[3] = {2.0f, 2.0f, 2.0f};
    NavPolyRef ref = 0;
    float nearest[3];
    findNearestPoly(query, center, extents, &filter, &ref, nearest);
    // Finding nothing is a valid answer, but a reference that is returned must resolve in the
    // mesh. It is only checked here; the queries below start from the nearestRef the caller found.
    Require(ref == 0 || checkPolyRef(mesh, ref));

    NavPolyRef first = firstPolyRefOf(mesh, tile);
    for (int32_t p = 0; p < header->polyCount && p < 16; ++p) {
        NavPolyRef polygon = first | uint32_t(p);
        float point[3], height;
        // The tile's corners and center serve as query points for every polygon, so the points
        // often lie outside the polygon they are asked about.
        projectOntoPoly(query, polygon, header->boundsMax, point);
        projectOntoPolyBoundary(query, polygon, header->boundsMin, point);
        surfaceHeightAt(query, polygon, center, &height);
        passesFilter(query, polygon, &filter);
        traversalCost(mesh, &filter, polygon);
        int links = 0;
        // At most 8 links a polygon are tried, which bounds the work and also ends the loop should
        // a list be circular.
        for (uint32_t i = tile->polygons[p].firstLink; i != kNavNullLink && links < 8; i = tile->links[i].next, ++links) {
            float left[3], right[3];
            uint8_t fromType, toType;
            portalBetween(query, polygon, tile->links[i].target, left, right, &fromType, &toType);
        }
    }

    QueryLocally(query, tile, nearestRef, center, header->boundsMax, filter);
    // The goal is the tile's last polygon. With no polygons, the -1 becomes 0xFFFFFFFF and sets
    // every index bit, a reference that the checkPolyRef below is there to turn away.
    NavPolyRef goalRef = first | uint32_t(header->polyCount - 1);
    if (nearestRef == 0 || !checkPolyRef(mesh, goalRef))
        return;
    NavPolyRef path[kMaxPath];
    int count = -1;
    NavStatus status = beginPathSearch(query, nearestRef, goalRef, center, header->boundsMax, &filter);
    // At most 8 slices of 64 are run. The search is ended whether or not it finished, so
    // endPathSearch also has to cope with one still in progress.
    for (int slice = 0; slice < 8 && navStatusInProgress(status); ++slice)
        status = continuePathSearch(query, 64, nullptr);
    status = endPathSearch(query, path, &count, kMaxPath);
    Require(count >= 0 && count <= kMaxPath);
    // The status of endPathSearch, not of the last slice, tells the corridor whether the path is
    // partial.
    WalkCorridor(query, nearestRef, center, header->boundsMax, path, count,
                 navStatusHasDetail(status, kNavPartialResult), filter);
    RunRequestQueue(mesh, nearestRef, goalRef, center, header->boundsMax, filter);
    if (count > 0) {
        float corners[kMaxCorners * 3];
        uint8_t flags[kMaxCorners];
        NavPolyRef refs[kMaxCorners];
        int cornerCount = -1;
        buildCornerPath(query, center, header->boundsMax, path, count, corners, flags, refs, &cornerCount, kMaxCorners);
        Require(cornerCount >= 0 && cornerCount <= kMaxCorners);
    }

    float result[3];
    NavPolyRef visited[kMaxPath];
    int visitedCount = -1;
    slideAlongSurface(query, nearestRef, center, header->boundsMax, &filter, result, visited, &visitedCount, kMaxPath);
    Require(visitedCount >= 0 && visitedCount <= kMaxPath);
    float t, normal[3], cost, hitHeight;
    uint32_t lastFlags;
    castAlongSurface(query, nearestRef, center, header->boundsMax, &filter, &t, normal, &lastFlags, &cost, &hitHeight);
}

void WorkTile(dtNavMesh* mesh, dtNavMeshQuery* query, const dtMeshTile* tile)
{
    // This comes first because the later steps follow the same links.
    RequireFiniteLinkLists(tile);
    const NavMeshTileHeader* header = tile->header;
    float center[3], extents[3];
    for (int axis = 0; axis < 3; ++axis) {
        center[axis] = (header->boundsMin[axis] + header->boundsMax[axis]) * 0.5f;
        // Half the size plus a margin of 0.5: bounds from 0 to 10 give center 5 and extent 5.5, a
        // box from -0.5 to 10.5. The box visit can therefore reach into neighbouring tiles as
        // well.
        extents[axis] = (header->boundsMax[axis] - header->boundsMin[axis]) * 0.5f + 0.5f;
    }
    CountingVisitor visitor;
    visitPolysInTile(mesh, tile, center, extents, visitor);
    visitPolysInBox(mesh, center, extents, visitor);
    float nearest[3];
    NavPolyRef ref = findNearestPolyInTile(mesh, tile, center, extents, nearest);
    if (ref != 0)
        Require(checkPolyRef(mesh, ref));

    // Changes the state of up to 8 baked links before the queries run, so those meet links with an
    // overridden cost.
    for (int32_t i = 0; i < header->offMeshLinkCount && i < 8; ++i) {
        NavPolyRef link = offMeshLinkRefInSlot(mesh, slotIndexOf(mesh, tile), i);
        float start[3], end[3];
        offMeshLinkEndpoints(mesh, ref, link, start, end);
        setOffMeshLinkActive(mesh, link, 1);
        setOffMeshLinkCostOverride(mesh, link, 2.0f);
        offMeshLinkIndex(mesh, link);
    }

    // The link runs from the nearest point to the tile's upper corner. A result of 0 means that no
    // link was added, and the checks and the removal are then skipped.
    NavPolyRef dynamicLink = addDynamicOffMeshLink(mesh, nearest, header->boundsMax, 1, true, 0);
    if (dynamicLink != 0) {
        Require(dynamicOffMeshLinkOf(mesh, dynamicLink) != nullptr);
        float start[3], end[3];
        offMeshLinkEndpoints(mesh, ref, dynamicLink, start, end);
        isReachedFromPrevious(mesh, ref, dynamicLink);
    }
    // The queries run with the dynamic link in place, so the searches walk it too.
    QueryTile(query, tile, ref, center);
    if (dynamicLink != 0) {
        removeDynamicOffMeshLink(mesh, dynamicLink);
        // The removed reference must no longer resolve, although it did before the queries.
        Require(dynamicOffMeshLinkOf(mesh, dynamicLink) == nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzlimits::StartFuzzTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared first and so destroyed last: the limit covers the load, the queries and the
    // teardown.
    fuzzlimits::InputCpuTimeScope limit;
    dtNavMesh* mesh = createNavMesh();
    Require(mesh != nullptr);
    NavStatus status = loadTileSet(mesh, data, size);
    // A status has to be exactly one of failed and succeeded. A failed load does not end the run:
    // whatever tiles the mesh holds are still worked and erased.
    Require(navStatusFailed(status) != navStatusSucceeded(status));
    dtNavMeshQuery* query = createNavMeshQuery(mesh, 128);
    Require(query != nullptr);
    // A slot without a header holds no tile.
    for (int32_t slot = 0; slot < mesh->slotCount; ++slot)
        if (tileAtIndex(mesh, slot)->header != nullptr)
            WorkTile(mesh, query, tileAtIndex(mesh, slot));
    // The query refers to the mesh, so it goes before tiles are reloaded and erased.
    destroyNavMeshQuery(query);

    if (navStatusSucceeded(status) && mesh->slotCount > 0)
        loadTileFromSet(mesh, data, size, 0);
    for (int32_t slot = 0; slot < mesh->slotCount; ++slot) {
        const dtMeshTile* tile = tileAtIndex(mesh, slot);
        if (tile->header != nullptr) {
            // Tiles are erased one by one, so the lists of a later tile are checked after the
            // earlier ones have gone, when links into them may have been taken out.
            RequireFiniteLinkLists(tile);
            Require(!navStatusFailed(eraseTile(mesh, tileRefOf(mesh, tile), nullptr, nullptr)));
        }
    }
    // Each tile found was erased without failure, so the mesh's own count has to agree.
    Require(mesh->activeTileCount == 0);
    destroyNavMesh(mesh);
    return 0;
}

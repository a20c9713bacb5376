// The local queries: the walk to the first wall across polygons and partial border portals, the
// breadth-first gathering of nearby polygons, and the edges of a polygon as walls and portals.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Navigation/Core/NavLocalQueries.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// Runs the wall walk, the gathering of nearby polygons, the edge segments and the interval
// insertion on small tile sets whose results can be worked out by hand. wallCastOf, gatheredFrom
// and segmentsOf each prepare marked output buffers, make one query call, check the slot past the
// limit and return what the call reported. The markers, this value among them, tell an output the
// query wrote from one it left alone. Tests that need a refusing filter pass one in place of the
// default. The mesh is held in a local declared before the query, so it outlives it.
constexpr float kUnwritten = -7.0f;

// On a hit, t is the fraction of the way from start to end. It is kFloatMax when the end is
// reached, and then hit stays unwritten. The path lists the polygons in the order walked, the
// start polygon first.
struct WallCast {
    NavStatus status;
    float t;
    float hit[3];
    float normal[3];
    std::vector<NavPolyRef> path;
};

// Takes the start reference as given, so a test can pass one that is null or stale.
WallCast wallCastOf(const dtNavMeshQuery* query, NavPolyRef startRef, const float* start, const float* end,
                    int maxPath = 8, const dtQueryFilter& filter = navUniformFilter())
{
    WallCast result;
    result.t = kUnwritten;
    std::fill(result.hit, result.hit + 3, kUnwritten);
    std::fill(result.normal, result.normal + 3, kUnwritten);
    // One entry more than allowed, to see that nothing is written past maxPath.
    std::vector<NavPolyRef> path(size_t(maxPath + 1), 0xDEAD);
    // The query has to set the count even when it fails: a -1 left here would become a huge size
    // in the resize below.
    int count = -1;
    result.status = castToWall(query, startRef, start, end, &filter, &result.t, result.hit, result.normal, path.data(),
                               &count, maxPath);
    // This must come before the resize, which cuts the spare entry off.
    EXPECT_EQ(0xDEADu, path[size_t(maxPath)]);
    path.resize(size_t(count));
    result.path = path;
    return result;
}

// Looks up the start polygon from the start position, then calls the overload above.
WallCast wallCastOf(const dtNavMeshQuery* query, const float* start, const float* end, int maxPath = 8,
                    const dtQueryFilter& filter = navUniformFilter())
{
    return wallCastOf(query, navPolygonAt(query, start[0], start[1], start[2]), start, end, maxPath, filter);
}

/// One tile of one quad over x/z 0..2 whose +x edge rises from height 0 at z = 0 to 1 at z = 2.
std::vector<uint8_t> slopedWallTileSet()
{
    NavTileBuilder tile(0, 0);
    // Three corners are at height 0 and one at 1, so the quad is not flat. The walk's hit height
    // is therefore checked on the +x edge, from the third vertex to the fourth, where it changes
    // evenly.
    tile.addPolygon({tile.addVertex(0, 0, 0), tile.addVertex(0, 0, 2), tile.addVertex(2, 1, 2), tile.addVertex(2, 0, 0)});
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(tile.build());
    return set.build();
}

/// A strip of `cells` unit cells along x.
std::vector<uint8_t> stripTileSet(int cells)
{
    NavTileBuilder tile(0, 0);
    tile.addGrid(cells, 1, 1, 0, 0, 0);
    NavTileSetBuilder set(navLayoutParams(float(cells), float(cells)));
    set.addTile(tile.build());
    return set.build();
}

/// A (0..1 x 0..1), B (1..2 x 0..1) and C (1..2 x 1..2) at height 0, then D, raised over part of
/// A on x/z and joined to C alone.
std::vector<uint8_t> overlappingRampTileSet()
{
    NavTileBuilder tile(0, 0);
    tile.addRectangle(0, 0, 1, 1, 0);
    tile.addRectangle(1, 0, 2, 1, 0);
    tile.addRectangle(1, 1, 2, 2, 0);
    // The side from (1, 0, 2) to (1, 0, 1) is the one shared with C. Over A, D covers the triangle
    // (0, 0.5), (0, 1), (1, 1) on x/z, and it meets B only at the point (1, 1), which makes no
    // link.
    tile.addPolygon({tile.addVertex(0, 0.5f, 0.5f), tile.addVertex(0, 0.5f, 2), tile.addVertex(1, 0, 2),
                     tile.addVertex(1, 0, 1)});
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(tile.build());
    return set.build();
}

// The two lists run in parallel: parents[i] is the polygon from which polygons[i] was reached, and
// 0 for the start polygon.
struct Gathered {
    NavStatus status;
    std::vector<NavPolyRef> polygons;
    std::vector<NavPolyRef> parents;
};

// The query is not const here, unlike in the other helpers, because collectLocalPolygons is handed
// a query it may change.
Gathered gatheredFrom(dtNavMeshQuery* query, NavPolyRef start, const float* center, float radius, int maxPolygons = 16,
                      const dtQueryFilter& filter = navUniformFilter())
{
    Gathered result;
    std::vector<NavPolyRef> polygons(size_t(maxPolygons + 1), 0xDEAD), parents(size_t(maxPolygons + 1), 0xDEAD);
    // As in wallCastOf, the call must write the count on failure too, since both lists are resized
    // to it.
    int count = -1;
    result.status = collectLocalPolygons(query, start, center, radius, &filter, polygons.data(), parents.data(),
                                         &count, maxPolygons);
    EXPECT_EQ(0xDEADu, polygons[size_t(maxPolygons)]);
    polygons.resize(size_t(count));
    parents.resize(size_t(count));
    result.polygons = polygons;
    result.parents = parents;
    return result;
}

// A reference of 0 means a wall, or that the segments were asked for without references.
struct Segment {
    float from[3];
    float to[3];
    NavPolyRef ref;
};

struct Segments {
    NavStatus status;
    std::vector<Segment> segments;
};

// Whether references are asked for changes which segments come back, not just what is filled in:
// with a null array, stretches leading to a passable neighbour are left out and walls remain.
Segments segmentsOf(const dtNavMeshQuery* query, NavPolyRef ref, bool withRefs, int maxSegments = 16,
                    const dtQueryFilter& filter = navUniformFilter())
{
    // Each segment takes six floats, its start point and then its end point, so segment i begins
    // at float 6 * i.
    std::vector<float> points(size_t(maxSegments + 1) * 6, kUnwritten);
    std::vector<NavPolyRef> refs(size_t(maxSegments + 1), 0xDEAD);
    int count = -1;
    Segments result;
    result.status = polygonEdgeSegments(query, ref, &filter, points.data(), withRefs ? refs.data() : nullptr, &count,
                                        maxSegments);
    EXPECT_EQ(kUnwritten, points[size_t(maxSegments) * 6]);
    for (int i = 0; i < count; ++i) {
        Segment segment;
        std::copy(&points[size_t(i) * 6], &points[size_t(i) * 6] + 3, segment.from);
        std::copy(&points[size_t(i) * 6 + 3], &points[size_t(i) * 6 + 6], segment.to);
        // Without references the array still holds its marker, which must not be taken for a
        // neighbour.
        segment.ref = withRefs ? refs[size_t(i)] : 0;
        result.segments.push_back(segment);
    }
    return result;
}

/// The segments whose both ends lie on the line x = value.
std::vector<Segment> segmentsAtX(const Segments& result, float x)
{
    // Exact comparison works because the tests ask only for x = 1 and x = 2, which float holds
    // exactly. An edge that merely touches the line with one end is not taken.
    std::vector<Segment> found;
    for (const Segment& segment : result.segments)
        if (segment.from[0] == x && segment.to[0] == x)
            found.push_back(segment);
    return found;
}

/// The link of a polygon toward a target.
const PolygonLink* linkOf(const dtNavMesh* mesh, NavPolyRef from, NavPolyRef to)
{
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    // The reference must be valid, since the tile and polygon are used straight after.
    resolvePolyRef(mesh, from, &tile, &polygon);
    // A polygon's links form a list by index within its tile, ended by kNavNullLink. The first
    // link to the target is returned as a pointer into the tile, good only while the mesh lives.
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
        if (tile->links[i].target == to)
            return &tile->links[i];
    return nullptr;
}

}  // namespace

TEST(NavCastToWall, InsideOnePolygonTheEndIsReachedWithoutAHit)
{
    NavMeshPointer mesh = loadNavTileSet(slopedWallTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {1.5f, 0, 1.2f};
    WallCast result = wallCastOf(query.get(), start, end);
    EXPECT_EQ(kNavSuccess, result.status);
    // Reaching the end is told by t, not by the status, which is plain success for a wall hit as
    // well.
    EXPECT_EQ(kFloatMax, result.t);
    EXPECT_EQ(std::vector<NavPolyRef>{navTilePolygon(mesh.get(), 0, 0)}, result.path);
    expectNavPoint(0, 0, 0, result.normal);
    // The normal is cleared when nothing is hit, but the hit point is not written, so a caller
    // must look at t before using it.
    expectNavPoint(kUnwritten, kUnwritten, kUnwritten, result.hit);
}

TEST(NavCastToWall, AWallHitHasTheEdgeNormalAndTheEdgeHeight)
{
    NavMeshPointer mesh = loadNavTileSet(slopedWallTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    // The +x edge runs from (2, 1, 2) to (2, 0, 0); the walk meets it half way, at z = 0.5.
    const float start[3] = {1, 0, 0.5f}, end[3] = {3, 0, 0.5f};
    WallCast result = wallCastOf(query.get(), start, end);
    EXPECT_EQ(kNavSuccess, result.status);
    // From x = 1 to x = 3 the wall at x = 2 is half way, so t = 0.5.
    EXPECT_FLOAT_EQ(0.5f, result.t);
    expectNavPoint(-1, 0, 0, result.normal);
    // The height comes from the edge and not from the segment, which stays at 0: at z = 0.5, a
    // quarter of the way up from (2, 0, 0), the edge is at 0.25.
    expectNavPoint(2, 0.25f, 0.5f, result.hit);
    EXPECT_EQ(1u, result.path.size());
}

TEST(NavCastToWall, ABorderIsCrossedOnlyWithinThePortalRange)
{
    // Tile (0, 0) is 0..2 x 0..2; tile (1, 0) is 2..4 x 1..3, so the portal at x = 2 covers z 1..2.
    NavMeshPointer mesh = loadNavTileSet(navTwoTilesApartTileSet(0));
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef left = navTilePolygon(mesh.get(), 0, 0), right = navTilePolygon(mesh.get(), 1, 0);

    // This line meets the border at z = 1.5, within the portal's 1..2. The one below meets it at z
    // = 0.5, where the same edge is a wall.
    const float through[3] = {1, 0, 1.5f}, intoRight[3] = {3, 0, 1.5f};
    WallCast crossing = wallCastOf(query.get(), through, intoRight);
    EXPECT_EQ(kNavSuccess, crossing.status);
    EXPECT_EQ(kFloatMax, crossing.t);
    EXPECT_EQ((std::vector<NavPolyRef>{left, right}), crossing.path);

    const float beside[3] = {1, 0, 0.5f}, pastBorder[3] = {3, 0, 0.5f};
    WallCast blocked = wallCastOf(query.get(), beside, pastBorder);
    EXPECT_EQ(kNavSuccess, blocked.status);
    EXPECT_FLOAT_EQ(0.5f, blocked.t);
    expectNavPoint(-1, 0, 0, blocked.normal);
    expectNavPoint(2, 0, 0.5f, blocked.hit);
    EXPECT_EQ(std::vector<NavPolyRef>{left}, blocked.path);

    // A full path buffer keeps walking and says so.
    WallCast full = wallCastOf(query.get(), through, intoRight, 1);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, full.status);
    EXPECT_EQ(kFloatMax, full.t);
    EXPECT_EQ(std::vector<NavPolyRef>{left}, full.path);
}

TEST(NavCastToWall, APolygonTheFilterRefusesIsAWall)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(0, 2));
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {1.5f, 0, 0.5f};
    // This filter refuses the second cell, so the shared edge at x = 1 stops the walk half way
    // from 0.5 to 1.5. The default filter below passes the same edge.
    WallCast refused = wallCastOf(query.get(), start, end, 8, navUniformFilter(1, 1));
    EXPECT_FLOAT_EQ(0.5f, refused.t);
    expectNavPoint(-1, 0, 0, refused.normal);
    WallCast passed = wallCastOf(query.get(), start, end);
    EXPECT_EQ(kFloatMax, passed.t);
    EXPECT_EQ(2u, passed.path.size());
}

TEST(NavCastToWall, AnInvalidStartFailsWithNothingWalked)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(0, 1));
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {1.5f, 0, 0.5f};
    // Adding one above the polygon and tile bits keeps the same tile and polygon but changes the
    // generation, so the reference looks like one to a tile since replaced.
    NavPolyRef stale = navTilePolygon(mesh.get(), 0, 0) + (1u << (mesh->polyBits + mesh->tileBits));
    for (NavPolyRef ref : {NavPolyRef(0), stale}) {
        WallCast result = wallCastOf(query.get(), ref, start, end);
        EXPECT_EQ(kNavFailure | kNavInvalidParam, result.status);
        // Failure writes 0 to t, neither the marker nor kFloatMax, so a caller that looks at t
        // alone does not take it for a free way.
        EXPECT_EQ(0.0f, result.t);
        EXPECT_TRUE(result.path.empty());
    }
}

TEST(NavLocalPolygons, ACapacityOfZeroGathersNothing)
{
    NavMeshPointer mesh = loadNavTileSet(stripTileSet(3));
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float center[3] = {0.5f, 0, 0.5f};
    // With no room even the start polygon is not reported, but the call still succeeds with the
    // too-small bit. A null start, below, is a failure instead.
    Gathered result = gatheredFrom(query.get(), navTilePolygon(mesh.get(), 0, 0), center, 5, 0);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, result.status);
    EXPECT_TRUE(result.polygons.empty());
    EXPECT_EQ(kNavFailure | kNavInvalidParam, gatheredFrom(query.get(), 0, center, 5).status);
}

TEST(NavLocalPolygons, PolygonsComeBreadthFirstWithinTheRadius)
{
    NavMeshPointer mesh = loadNavTileSet(stripTileSet(5));
    NavQueryPointer query = makeNavQuery(mesh.get());
    std::vector<NavPolyRef> cells = navCellRefs(mesh.get(), {0, 1, 2, 3, 4});
    const float middle[3] = {2.5f, 0, 0.5f};
    Gathered all = gatheredFrom(query.get(), cells[2], middle, 10);
    EXPECT_EQ(kNavSuccess, all.status);
    ASSERT_EQ(5u, all.polygons.size());
    // Both neighbours of the middle cell before either cell at the ends.
    EXPECT_EQ(cells[2], all.polygons[0]);
    // The order of the two neighbours depends on how the links are stored, so they are sorted
    // before comparing.
    std::vector<NavPolyRef> ring(all.polygons.begin() + 1, all.polygons.begin() + 3);
    std::sort(ring.begin(), ring.end());
    EXPECT_EQ((std::vector<NavPolyRef>{cells[1], cells[3]}), ring);
    for (size_t i = 1; i < all.polygons.size(); ++i) {
        NavPolyRef parent = all.parents[i];
        // A parent that is not among the results gives the index one past the end, which fails the
        // check below as well.
        ptrdiff_t parentIndex = std::find(all.polygons.begin(), all.polygons.end(), parent) - all.polygons.begin();
        EXPECT_LT(size_t(parentIndex), i) << "each result follows its parent";
    }
    EXPECT_EQ(0u, all.parents[0]);

    // Portals at x = 1 and x = 2 lie within 1.6 of the first cell's centre, the one at x = 3 not.
    const float first[3] = {0.5f, 0, 0.5f};
    // The distance to the portal decides, not the one to the cell's centre: the third cell's
    // centre is 2 away, yet it is gathered because its portal at x = 2 is only 1.5 away.
    Gathered near = gatheredFrom(query.get(), cells[0], first, 1.6f);
    EXPECT_EQ((std::vector<NavPolyRef>{cells[0], cells[1], cells[2]}), near.polygons);
    EXPECT_EQ((std::vector<NavPolyRef>{0, cells[0], cells[1]}), near.parents);
}

TEST(NavLocalPolygons, OffMeshLinksAndRefusedPolygonsAreSkipped)
{
    NavMeshPointer linked = loadNavTileSet(navOffMeshLinkTileSet());
    NavQueryPointer query = makeNavQuery(linked.get());
    const float center[3] = {0.5f, 0, 0.5f};
    // A radius of 10 covers the whole set, so it is the missing ground connection and not the
    // distance that leaves the right half out.
    Gathered result = gatheredFrom(query.get(), navTilePolygon(linked.get(), 0, 0), center, 10);
    // Columns 0 and 1 of the 4 rows; the right half is reached only over the links.
    EXPECT_EQ(8u, result.polygons.size());
    for (NavPolyRef ref : result.polygons) {
        const dtMeshTile* tile;
        const NavMeshPolygon* polygon;
        ASSERT_EQ(kNavSuccess, resolvePolyRef(linked.get(), ref, &tile, &polygon));
        EXPECT_EQ(kNavPolygonGround, polygon->type());
    }

    NavMeshPointer twoCells = loadNavTileSet(navTwoCellTileSet(0, 2));
    NavQueryPointer twoCellQuery = makeNavQuery(twoCells.get());
    Gathered refused = gatheredFrom(twoCellQuery.get(), navTilePolygon(twoCells.get(), 0, 0), center, 10, 16,
                                    navUniformFilter(1, 1));
    // Only the start cell is left, although its neighbour is well within the radius.
    EXPECT_EQ(std::vector<NavPolyRef>{navTilePolygon(twoCells.get(), 0, 0)}, refused.polygons);
}

TEST(NavLocalPolygons, APolygonOverlappingAResultItIsNotLinkedToIsLeftOut)
{
    NavMeshPointer mesh = loadNavTileSet(overlappingRampTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    std::vector<NavPolyRef> cells = navCellRefs(mesh.get(), {0, 1, 2, 3});
    const float center[3] = {0.5f, 0, 0.5f};
    // D is reached through C and lies within the radius, but it overlaps A without a link to it,
    // so it is dropped. The result depends on the start: whichever of A and D is gathered first
    // keeps the other out.
    Gathered fromA = gatheredFrom(query.get(), cells[0], center, 10);
    EXPECT_EQ((std::vector<NavPolyRef>{cells[0], cells[1], cells[2]}), fromA.polygons);

    // From D the overlapped A comes last and is then tested against D, which it is not linked to.
    const float onD[3] = {0.5f, 0.3f, 1.5f};
    Gathered fromD = gatheredFrom(query.get(), cells[3], onD, 10);
    EXPECT_EQ((std::vector<NavPolyRef>{cells[3], cells[2], cells[1]}), fromD.polygons);
}

TEST(NavEdgeSegments, InternalEdgesComeWithTheirNeighbourOrAsWalls)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(0, 2));
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef first = navTilePolygon(mesh.get(), 0, 0), second = navTilePolygon(mesh.get(), 0, 1);
    // This filter refuses the second cell and passes the first.
    const dtQueryFilter refusesSecond = navUniformFilter(1, 1);

    // With references every edge comes, the shared one naming the neighbour whatever the filter.
    for (const dtQueryFilter& filter : {navUniformFilter(), refusesSecond}) {
        Segments withRefs = segmentsOf(query.get(), first, true, 16, filter);
        EXPECT_EQ(kNavSuccess, withRefs.status);
        ASSERT_EQ(4u, withRefs.segments.size());
        std::vector<Segment> shared = segmentsAtX(withRefs, 1);
        ASSERT_EQ(1u, shared.size());
        EXPECT_EQ(second, shared[0].ref);
        // The ends follow the polygon's winding, so on its +x side the segment runs from z = 1
        // down to z = 0.
        expectNavPoint(1, 0, 1, shared[0].from);
        expectNavPoint(1, 0, 0, shared[0].to);
    }
    // Without them the edge to a neighbour that passes is left out, one to a refused one is a wall.
    Segments passing = segmentsOf(query.get(), first, false);
    EXPECT_EQ(3u, passing.segments.size());
    EXPECT_TRUE(segmentsAtX(passing, 1).empty());
    Segments refused = segmentsOf(query.get(), first, false, 16, refusesSecond);
    EXPECT_EQ(4u, refused.segments.size());
    EXPECT_EQ(1u, segmentsAtX(refused, 1).size());

    // Two of the four edges fit. Those are kept and the too-small bit is set.
    Segments truncated = segmentsOf(query.get(), first, true, 2);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, truncated.status);
    EXPECT_EQ(2u, truncated.segments.size());
    EXPECT_EQ(kNavFailure | kNavInvalidParam, segmentsOf(query.get(), 0, true).status);
}

TEST(NavEdgeSegments, ABorderEdgeSplitsIntoItsPortalAndTheWallBeyond)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoTilesApartTileSet(0));
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef left = navTilePolygon(mesh.get(), 0, 0), right = navTilePolygon(mesh.get(), 1, 0);
    const PolygonLink* link = linkOf(mesh.get(), left, right);
    ASSERT_NE(nullptr, link);
    // The +x edge runs from (2, 0, 2) to (2, 0, 0); the portal covers its part toward z = 2.
    ASSERT_EQ(0, link->portalMin);
    // The portal's limits are stored as steps of 1/255 of the edge. Half of it would be 127.5,
    // which is no whole step, so the portal ends near z = 1 and not on it. One step is 2 / 255,
    // about 0.008, hence the tolerance of 0.01 and the use of the stored value in the checks
    // below.
    float portalEnd = 2.0f - 2.0f * (link->portalMax / 255.0f);
    EXPECT_NEAR(1.0f, portalEnd, 0.01f);

    Segments withRefs = segmentsOf(query.get(), left, true);
    std::vector<Segment> border = segmentsAtX(withRefs, 2);
    // The pieces come in the edge's direction, from z = 2 to z = 0: the portal first, then the
    // wall, which begins exactly where the portal ends.
    ASSERT_EQ(2u, border.size());
    EXPECT_EQ(right, border[0].ref);
    expectNavPoint(2, 0, 2, border[0].from);
    expectNavPoint(2, 0, portalEnd, border[0].to);
    EXPECT_EQ(0u, border[1].ref);
    expectNavPoint(2, 0, portalEnd, border[1].from);
    expectNavPoint(2, 0, 0, border[1].to);

    // Without references the portal piece is gone and only the wall beyond it is left.
    Segments walls = segmentsOf(query.get(), left, false);
    std::vector<Segment> wallPart = segmentsAtX(walls, 2);
    ASSERT_EQ(1u, wallPart.size());
    expectNavPoint(2, 0, portalEnd, wallPart[0].from);

    // A refused neighbour leaves the whole border edge a wall.
    Segments refused = segmentsOf(query.get(), left, true, 16, navUniformFilter(1, 0));
    std::vector<Segment> whole = segmentsAtX(refused, 2);
    ASSERT_EQ(1u, whole.size());
    expectNavPoint(2, 0, 2, whole[0].from);
    expectNavPoint(2, 0, 0, whole[0].to);
}

TEST(NavEdgeSegments, IntervalsAreOrderedAndASeventeenthIsDropped)
{
    NavEdgeInterval intervals[kNavMaxEdgeIntervals];
    int count = 0;
    // The intervals go in out of order and must end up sorted by their lower limit. Those at -1..0
    // and 255..256 lie just outside the range 0..255 and close it off at both ends.
    insertEdgeInterval(intervals, count, 10, 20, 1);
    insertEdgeInterval(intervals, count, 30, 40, 3);
    insertEdgeInterval(intervals, count, 0, 5, 2);
    insertEdgeInterval(intervals, count, -1, 0, 0);
    insertEdgeInterval(intervals, count, 255, 256, 0);
    const int expectedMins[] = {-1, 0, 10, 30, 255};
    ASSERT_EQ(5, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(expectedMins[i], intervals[i].min) << i;

    // The loop starts at the count of 5 and each call adds one interval, so it stops just as the
    // array becomes full. The targets added run from 105 up.
    for (int i = count; i < kNavMaxEdgeIntervals; ++i)
        insertEdgeInterval(intervals, count, 100 + i, 101 + i, NavPolyRef(100 + i));
    ASSERT_EQ(kNavMaxEdgeIntervals, count);
    NavEdgeInterval before[kNavMaxEdgeIntervals];
    std::copy(intervals, intervals + count, before);
    // A lower limit of 1 would place this one near the front and shift nearly every entry, and
    // target 99 is not in use yet. Unchanged targets therefore show that it was dropped and moved
    // nothing.
    insertEdgeInterval(intervals, count, 1, 2, 99);
    EXPECT_EQ(kNavMaxEdgeIntervals, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(before[i].target, intervals[i].target) << i;
}

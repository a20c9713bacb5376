// Sliding along the surface toward a target and casting lines across polygons on the walled
// grid: neighbours, walls, costs, excluded polygons and full buffers.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Core/NavSurfaceMoves.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// What one slide returned, with visited already cut to the count that the call reported, so tests
// can compare it directly with a list of expected polygons.
struct Slide {
    NavStatus status;
    float position[3];
    std::vector<NavPolyRef> visited;
};

// Looks up the start polygon from the start position, so a position off the mesh is handed on as
// whatever navPolygonAt returns for it. The buffer holds 16 entries, so maxVisited must not exceed
// 16.
Slide slideOf(dtNavMeshQuery* query, const float* start, const float* end, int maxVisited = 16,
              const dtQueryFilter& filter = navUniformFilter())
{
    Slide result;
    NavPolyRef startRef = navPolygonAt(query, start[0], start[1], start[2]);
    std::vector<NavPolyRef> visited(16);
    // Starts at -1 so that a slide which leaves the count unwritten cannot pass for an empty
    // result: resize would be asked for size_t(-1) entries and throw.
    int count = -1;
    result.status = slideAlongSurface(query, startRef, start, end, &filter, result.position, visited.data(), &count,
                                      maxVisited);
    visited.resize(size_t(count));
    result.visited = visited;
    return result;
}

struct Cast {
    NavStatus status;
    float t;
    float normal[3];
    uint32_t lastFlags;
    float cost;
    float height;
};

// Collects the outputs of one cast. As in slideOf, the start polygon comes from the start
// position.
Cast castOf(const dtNavMeshQuery* query, const float* start, const float* end, const dtQueryFilter& filter)
{
    Cast result = {};
    // A height that no layout here has, which lets a test tell an output left unwritten from a
    // real height of 0.
    result.height = -7;
    NavPolyRef startRef = navPolygonAt(query, start[0], start[1], start[2]);
    result.status = castAlongSurface(query, startRef, start, end, &filter, &result.t, result.normal,
                                     &result.lastFlags, &result.cost, &result.height);
    return result;
}

}  // namespace

TEST(NavSlide, IntoANeighbourReachesTheTargetAndVisitsBothPolygons)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    // Cells are numbered row by row, ten to a row below the wall, so (1.5, 1.5) is in cell 1 * 10
    // + 1 = 11 and the target in cell 12.
    const float start[3] = {1.5f, 0, 1.5f}, end[3] = {2.5f, 0, 1.5f};
    Slide result = slideOf(query.get(), start, end);
    EXPECT_EQ(kNavSuccess, result.status);
    expectNavPoint(2.5f, 0, 1.5f, result.position);
    EXPECT_EQ(navCellRefs(mesh.get(), {11, 12}), result.visited);
}

// Conformance: visited polygons that exactly fill the buffer are also reported as too many.
TEST(NavSlide, ConformanceAnExactlyFilledBufferIsReportedTooSmall)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, end[3] = {2.5f, 0, 1.5f};
    Slide result = slideOf(query.get(), start, end, 2);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, result.status);
    EXPECT_EQ(navCellRefs(mesh.get(), {11, 12}), result.visited);

    // With room for one entry the list keeps the start polygon, and the status is still a success
    // with the extra bit.
    Slide one = slideOf(query.get(), start, end, 1);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, one.status);
    EXPECT_EQ(navCellRefs(mesh.get(), {11}), one.visited);
}

TEST(NavSlide, BeyondAWallEndsOnTheNearestEdgePoint)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    // The target lies in row 5, which is the wall. The straight line would meet the wall at x =
    // 7.5, yet the slide goes on along z = 5 to x = 6.5, the point nearest the target, and so also
    // visits cell 46.
    const float start[3] = {8.5f, 0, 4.5f}, intoWall[3] = {6.5f, 0, 5.5f};
    Slide result = slideOf(query.get(), start, intoWall);
    EXPECT_EQ(kNavSuccess, result.status);
    expectNavPoint(6.5f, 0, 5, result.position);
    EXPECT_EQ(navCellRefs(mesh.get(), {48, 47, 46}), result.visited);
}

TEST(NavSlide, AStartTheFilterRefusesFailsAndNoStartIsInvalid)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, end[3] = {2.5f, 0, 1.5f};
    // The second argument is the mask of flags that may pass. The grid's polygons carry flag 1, so
    // mask 2 refuses the start polygon itself.
    Slide refused = slideOf(query.get(), start, end, 16, navUniformFilter(1, 2));
    EXPECT_EQ(kNavFailure, refused.status);
    EXPECT_TRUE(refused.visited.empty());
    // The grid covers 0 to 10 on both axes, so no polygon lies here, and the missing start adds
    // the invalid parameter bit that a refused start does not get.
    const float offMesh[3] = {20, 0, 20};
    EXPECT_EQ(kNavFailure | kNavInvalidParam, slideOf(query.get(), offMesh, end).status);
}

TEST(NavCast, InsideOnePolygonGetsThroughAtTheAreaCost)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.2f, 0, 1.5f}, end[3] = {1.8f, 0, 1.5f};
    // The first argument is the cost per unit of distance: 0.6 units at 2 give 1.2.
    Cast result = castOf(query.get(), start, end, navUniformFilter(2));
    EXPECT_EQ(kNavSuccess, result.status);
    EXPECT_EQ(1.0f, result.t);
    // The normal stays zero because no edge stopped the line.
    expectNavPoint(0, 0, 0, result.normal);
    EXPECT_FLOAT_EQ(0.6f * 2, result.cost);
    EXPECT_EQ(1u, result.lastFlags);
    EXPECT_FLOAT_EQ(0, result.height);
}

TEST(NavCast, AWallHalfwayStopsItWithTheWallsNormal)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    // The line is one unit long and the wall begins at z = 5, half a unit along, hence t = 0.5 and
    // a cost of 0.5.
    const float start[3] = {3.5f, 0, 4.5f}, end[3] = {3.5f, 0, 5.5f};
    Cast result = castOf(query.get(), start, end, navUniformFilter());
    EXPECT_EQ(kNavSuccess, result.status);
    EXPECT_FLOAT_EQ(0.5f, result.t);
    // A wall has no polygon behind it, so there are no flags to report. An excluded polygon, in
    // contrast, reports its own.
    EXPECT_EQ(0u, result.lastFlags);
    // The normal points back toward the side the line came from.
    expectNavPoint(0, 0, -1, result.normal);
    EXPECT_FLOAT_EQ(0.5f, result.cost);
    EXPECT_FLOAT_EQ(0, result.height);
}

TEST(NavCast, CrossesNeighboursBeforeTheWall)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    // The line is 2 units long and passes from cell 31 into cell 41 before the wall at z = 5. It
    // covers 1.5 units, so t = 1.5 / 2 = 0.75 and the cost at 3 per unit is 4.5.
    const float start[3] = {1.5f, 0, 3.5f}, end[3] = {1.5f, 0, 5.5f};
    dtQueryFilter filter = navUniformFilter(3);
    Cast result = castOf(query.get(), start, end, filter);
    EXPECT_FLOAT_EQ(0.75f, result.t);
    EXPECT_EQ(0u, result.lastFlags);
    expectNavPoint(0, 0, -1, result.normal);
    EXPECT_FLOAT_EQ(1.5f * 3, result.cost);
}

TEST(NavCast, AnExcludedPolygonCostsTheMostAndStopsAtItsBorder)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(0, 2));
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {1.5f, 0, 0.5f};
    // Mask 1 lets the first cell pass and refuses the second, whose flags are 2. The cells meet at
    // x = 1, halfway along the line.
    Cast result = castOf(query.get(), start, end, navUniformFilter(1, 1));
    EXPECT_EQ(kNavSuccess, result.status);
    EXPECT_FLOAT_EQ(0.5f, result.t);
    // Being stopped by a refused polygon replaces the cost of the distance covered, which a wall
    // would have left at 0.5.
    EXPECT_EQ(kFloatMax, result.cost);
    EXPECT_EQ(2u, result.lastFlags);
    expectNavPoint(-1, 0, 0, result.normal);
    EXPECT_FLOAT_EQ(0, result.height);  // from the polygon it left

    // Both cells passing: through at cost 1.
    Cast through = castOf(query.get(), start, end, navUniformFilter(1, 3));
    EXPECT_EQ(1.0f, through.t);
    EXPECT_EQ(2u, through.lastFlags);
    EXPECT_FLOAT_EQ(1.0f, through.cost);
}

TEST(NavCast, AStartTheFilterRefusesCostsTheMostWithoutMoving)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(0, 2));
    NavQueryPointer query = makeNavQuery(mesh.get());
    // The line runs the other way here, so it begins inside the refused cell and ends in the
    // passing one.
    const float start[3] = {1.5f, 0, 0.5f}, end[3] = {0.5f, 0, 0.5f};
    Cast result = castOf(query.get(), start, end, navUniformFilter(1, 1));
    EXPECT_EQ(kNavSuccess, result.status);
    EXPECT_EQ(0.0f, result.t);
    EXPECT_EQ(kFloatMax, result.cost);
    EXPECT_EQ(2u, result.lastFlags);
    EXPECT_EQ(-7.0f, result.height);  // no polygon before it to take a height from
}

TEST(NavCast, LinksAgainstTheGeometryEndTheCastInsteadOfLoopingOnIt)
{
    // The second cell's far edge claims the first cell as its neighbour, so crossing it leads
    // back to where the line has already been.
    std::vector<uint8_t> blob = navTileSetRecordBlob(navTwoCellTileSet(0, 2), 0);
    NavTileBlobView view(blob);
    // Makes sure that edge 2 of the second polygon really is the outer +X edge before it is
    // overwritten, since a change of vertex order in the layout would otherwise corrupt a
    // different edge.
    ASSERT_EQ(kNavBorderEdge | kNavSidePlusX, view.polygons()[1].neighbours[2]);
    // Neighbour codes for polygons in the same tile are the index plus one, so 1 names polygon 0.
    view.polygons()[1].neighbours[2] = 1;
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(blob);
    NavMeshPointer mesh = loadNavTileSet(set.build());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {4.5f, 0, 0.5f};
    Cast result = castOf(query.get(), start, end, navUniformFilter(1, 3));
    EXPECT_EQ(kNavSuccess, result.status);
    // The far edge is at x = 2, which is 1.5 of the 4 units along the line: 1.5 / 4 = 0.375. The
    // cast ends there as at a wall, without flags.
    EXPECT_FLOAT_EQ(0.375f, result.t);
    EXPECT_EQ(0u, result.lastFlags);
}

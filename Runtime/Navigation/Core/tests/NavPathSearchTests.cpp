// The sliced path search on the walled grid, the L corridor and off-mesh link layouts: paths,
// partial results, node and buffer limits, slices, stale tiles and link costs.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavPathSearch.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// The statuses are kept from both ends of a search because they can differ: a normal search begins
// as kNavInProgress and ends as kNavSuccess, possibly with detail bits such as kNavPartialResult.
// The path holds only the references that endPathSearch counted.
struct SearchResult {
    NavStatus begin;
    NavStatus end;
    std::vector<NavPolyRef> path;
};

/// One search from the polygon under start to the polygon under goal, run to its end.
SearchResult searchPath(dtNavMeshQuery* query, const float* start, const float* goal, const dtQueryFilter& filter,
                        int maxPath = 256, int iterationsPerSlice = 10000)
{
    SearchResult result;
    // The end polygons are looked up from the positions, so a test that moves a point also moves
    // the polygon searched from or to.
    NavPolyRef startRef = navPolygonAt(query, start[0], start[1], start[2]);
    NavPolyRef goalRef = navPolygonAt(query, goal[0], goal[1], goal[2]);
    // Only this call receives the filter, and the later slices work from what it set up. A
    // temporary filter passed by a test lives until searchPath returns, so it outlasts each slice.
    result.begin = beginPathSearch(query, startRef, goalRef, start, goal, &filter);
    // The loop needs no check of result.begin: after a failed begin, continuePathSearch reports
    // failure rather than progress, so the loop ends at its first call.
    while (navStatusInProgress(continuePathSearch(query, iterationsPerSlice, nullptr))) {
    }
    // The buffer has at least one element so that data() points at real storage even for a maxPath
    // of 0, while endPathSearch still gets the caller's own limit.
    std::vector<NavPolyRef> path(size_t(maxPath > 0 ? maxPath : 1));
    int count = 0;
    result.end = endPathSearch(query, path.data(), &count, maxPath);
    // Cuts the buffer down to the polygons written. A failed end sets the count to 0, which leaves
    // an empty path.
    path.resize(size_t(count));
    result.path = path;
    return result;
}

}  // namespace

// Start and goal share column 8, the column of the gap, so the wall forces no detour and the
// expected path is one cell from each of the ten rows.
TEST(NavPathSearch, AStraightWayThroughTheGapIsTheColumnOfCells)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {8.5f, 0, 0.5f}, goal[3] = {8.5f, 0, 9.5f};
    SearchResult result = searchPath(query.get(), start, goal, navUniformFilter());
    EXPECT_EQ(kNavInProgress, result.begin);
    EXPECT_EQ(kNavSuccess, result.end);
    std::vector<uint32_t> cells;
    for (int row = 0; row < 10; ++row)
        cells.push_back(navWalledGridCell(8, row));
    EXPECT_EQ(navCellRefs(mesh.get(), cells), result.path);
}

// Start and goal lie on opposite sides of the wall in column 1, so the path has to run out to
// column 8 and return. The test checks the two ends, the gap cell, the length and that neighbours
// in the path are really linked.
TEST(NavPathSearch, AWayAroundTheWallPassesTheGapThroughLinkedPolygons)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, goal[3] = {1.5f, 0, 8.5f};
    SearchResult result = searchPath(query.get(), start, goal, navUniformFilter());
    EXPECT_EQ(kNavSuccess, result.end);
    ASSERT_GE(result.path.size(), 2u);
    EXPECT_EQ(navTilePolygon(mesh.get(), 0, navWalledGridCell(1, 1)), result.path.front());
    EXPECT_EQ(navTilePolygon(mesh.get(), 0, navWalledGridCell(1, 8)), result.path.back());
    // Cell (8, 5) is the only opening in the wall row, so a path without it would have crossed the
    // wall.
    EXPECT_NE(result.path.end(), std::find(result.path.begin(), result.path.end(),
                                           navTilePolygon(mesh.get(), 0, navWalledGridCell(8, 5))));
    // 7 cells across to the gap and back, 7 rows up: the shortest chain of cells.
    EXPECT_EQ(22u, result.path.size());
    // Each neighbouring pair must have a portal, which portalBetween finds only where the first
    // polygon links to the second. The bound is written as i + 1 < size so that an empty path
    // cannot wrap the unsigned subtraction.
    for (size_t i = 0; i + 1 < result.path.size(); ++i) {
        float left[3], right[3];
        EXPECT_EQ(kNavSuccess, portalBetween(query.get(), result.path[i], result.path[i + 1], left, right, nullptr,
                                             nullptr));
    }
}

// Both points fall in cell (1, 1), which is polygon 1 * 10 + 1 = 11. The search is complete when
// it begins, so begin reports kNavSuccess instead of kNavInProgress and the path is that one
// polygon.
TEST(NavPathSearch, StartAndGoalInOnePolygonGiveThatPolygon)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.2f, 0, 1.2f}, goal[3] = {1.8f, 0, 1.7f};
    SearchResult result = searchPath(query.get(), start, goal, navUniformFilter());
    EXPECT_EQ(kNavSuccess, result.begin);
    EXPECT_EQ(kNavSuccess, result.end);
    EXPECT_EQ(navCellRefs(mesh.get(), {11}), result.path);
}

// With a gap column of -1 the wall is closed. The search uses up what it can reach and then
// succeeds with a path to the best node, here polygon 41 in row 4, straight below the goal.
TEST(NavPathSearch, AnUnreachableGoalEndsPartiallyAtThePolygonNearestToIt)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet(NavLayoutOptions(), -1));  // no gap
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, goal[3] = {1.5f, 0, 8.5f};
    NavPolyRef startRef = navPolygonAt(query.get(), 1.5f, 0, 1.5f);
    NavPolyRef goalRef = navPolygonAt(query.get(), 1.5f, 0, 8.5f);
    dtQueryFilter filter = navUniformFilter();
    ASSERT_EQ(kNavInProgress, beginPathSearch(query.get(), startRef, goalRef, start, goal, &filter));
    // Running out of polygons to expand is a finished search, not a failed one. That the goal was
    // missed shows only in the kNavPartialResult bit when the path is taken.
    EXPECT_EQ(kNavSuccess, continuePathSearch(query.get(), 10000, nullptr));
    NavPolyRef path[16];
    int count = 0;
    EXPECT_EQ(kNavSuccess | kNavPartialResult, endPathSearch(query.get(), path, &count, 16));
    EXPECT_EQ(navCellRefs(mesh.get(), {11, 21, 31, 41}), std::vector<NavPolyRef>(path, path + count));
}

// The polygons carry flag 1 and the filter asks for flag 2, so the start itself is refused. The
// failure then stays with the query: continuing and ending fail as well.
TEST(NavPathSearch, AStartTheFilterRefusesFailsAtOnce)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, goal[3] = {1.5f, 0, 8.5f};
    dtQueryFilter filter = navUniformFilter(1, 2);
    // Polygon 72 is cell (1, 8): 50 cells below the wall, 1 gap cell, two full rows of 10 above
    // it, then column 1.
    EXPECT_EQ(kNavFailure, beginPathSearch(query.get(), navTilePolygon(mesh.get(), 0, 11),
                                           navTilePolygon(mesh.get(), 0, 72), start, goal, &filter));
    EXPECT_EQ(kNavFailure, continuePathSearch(query.get(), 10, nullptr));
    NavPolyRef path[4];
    // The count starts at a value no result would give, so the check for 0 below proves that a
    // failed end writes it.
    int count = 7;
    EXPECT_EQ(kNavFailure, endPathSearch(query.get(), path, &count, 4));
    EXPECT_EQ(0, count);
}

// Four nodes cannot cover a route between opposite corners. The search still ends with success,
// adding kNavOutOfNodes for the cause and kNavPartialResult for the effect, and its path still
// begins at the start polygon.
TEST(NavPathSearch, ASmallNodePoolRunsOutOfNodesAndEndsPartially)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get(), 4);
    const float start[3] = {0.5f, 0, 0.5f}, goal[3] = {9.5f, 0, 9.5f};
    SearchResult result = searchPath(query.get(), start, goal, navUniformFilter());
    EXPECT_EQ(kNavSuccess | kNavOutOfNodes | kNavPartialResult, result.end);
    ASSERT_FALSE(result.path.empty());
    EXPECT_EQ(navTilePolygon(mesh.get(), 0, 0), result.path.front());
}

// A query made with 0 nodes is refused by begin itself, unlike the query with a small pool, which
// searches until its nodes run out.
TEST(NavPathSearch, QueriesWithoutNodesCannotSearch)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get(), 0);
    const float start[3] = {0.5f, 0, 0.5f}, goal[3] = {9.5f, 0, 9.5f};
    SearchResult result = searchPath(query.get(), start, goal, navUniformFilter());
    EXPECT_EQ(kNavFailure, result.begin);
    EXPECT_EQ(kNavFailure, result.end);
}

// Conformance: a path that exactly fills its buffer is also reported as too small for it.
TEST(NavPathSearch, ConformanceAFullPathBufferKeepsTheFirstPolygonsAndSaysSoEvenWhenTheyFit)
{
    NavMeshPointer mesh = loadNavTileSet(navLCorridorTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f};
    // The start is polygon 0, so goals at x = 4.5 and x = 2.5 need polygons 0 to 4 and 0 to 2.
    // With room for three, both give the same path and the same status, so a caller cannot tell
    // from kNavBufferTooSmall alone that something was cut off.
    for (float goalX : {4.5f, 2.5f}) {  // five polygons, then exactly three
        const float goal[3] = {goalX, 0, 0.5f};
        SearchResult result = searchPath(query.get(), start, goal, navUniformFilter(), 3);
        EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, result.end) << goalX;
        EXPECT_EQ(navCellRefs(mesh.get(), {0, 1, 2}), result.path) << goalX;
    }
}

// The slice size must not influence the result. The same query runs the search whole and then
// again one iteration at a time, and both status and path have to agree.
TEST(NavPathSearch, OneIterationSlicesReachTheResultOfOneCall)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, goal[3] = {2.5f, 0, 8.5f};
    SearchResult whole = searchPath(query.get(), start, goal, navUniformFilter());

    dtQueryFilter filter = navUniformFilter();
    beginPathSearch(query.get(), navPolygonAt(query.get(), 1.5f, 0, 1.5f), navPolygonAt(query.get(), 2.5f, 0, 8.5f),
                    start, goal, &filter);
    int slices = 0, iterations = 0;
    for (;;) {
        // Starting at -1 makes a slice that fails to report its count visible, since the sum would
        // then fall behind the number of slices.
        int done = -1;
        NavStatus status = continuePathSearch(query.get(), 1, &done);
        ++slices;
        iterations += done;
        EXPECT_LE(done, 1);
        if (!navStatusInProgress(status))
            break;
    }
    NavPolyRef path[64];
    int count = 0;
    EXPECT_EQ(whole.end, endPathSearch(query.get(), path, &count, 64));
    EXPECT_EQ(whole.path, std::vector<NavPolyRef>(path, path + count));
    // With at most one iteration for each slice, equal totals mean that each slice did exactly
    // one, including the slice that finished the search.
    EXPECT_EQ(slices, iterations);
    // Each polygon of the path takes an iteration of its own, the goal included, so there can be
    // no fewer iterations than path polygons.
    EXPECT_GE(iterations, int(whole.path.size()));
}

// Three iterations expand polygons 0, 1 and 2 of the corridor. Polygon 3 has then been reached but
// not expanded, and it is the best node so far, so the partial path ends there.
TEST(NavPathSearch, AnUnfinishedSearchEndsAtItsBestNodeSoFar)
{
    NavMeshPointer mesh = loadNavTileSet(navLCorridorTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, goal[3] = {4.5f, 0, 4.5f};
    dtQueryFilter filter = navUniformFilter();
    ASSERT_EQ(kNavInProgress, beginPathSearch(query.get(), navTilePolygon(mesh.get(), 0, 0),
                                              navTilePolygon(mesh.get(), 0, 8), start, goal, &filter));
    EXPECT_EQ(kNavInProgress, continuePathSearch(query.get(), 3, nullptr));
    NavPolyRef path[16];
    int count = 0;
    EXPECT_EQ(kNavSuccess | kNavPartialResult, endPathSearch(query.get(), path, &count, 16));
    EXPECT_EQ(navCellRefs(mesh.get(), {0, 1, 2, 3}), std::vector<NavPolyRef>(path, path + count));
    EXPECT_EQ(0u, query->search.status);  // ending resets the state
}

// The search holds polygon references between slices. Erasing their tile makes them stale, and the
// next slice has to notice this and fail instead of following them.
TEST(NavPathSearch, ATileErasedDuringTheSearchFailsTheNextSlice)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, goal[3] = {1.5f, 0, 8.5f};
    dtQueryFilter filter = navUniformFilter();
    beginPathSearch(query.get(), navTilePolygon(mesh.get(), 0, 11), navTilePolygon(mesh.get(), 0, 72), start, goal,
                    &filter);
    // One iteration keeps the search open, so the tile goes away in the middle of it and not after
    // its end.
    ASSERT_EQ(kNavInProgress, continuePathSearch(query.get(), 1, nullptr));
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), tileAtIndex(mesh.get(), 0)), nullptr, nullptr));
    EXPECT_EQ(kNavFailure, continuePathSearch(query.get(), 10, nullptr));
    NavPolyRef path[4];
    int count = 0;
    EXPECT_EQ(kNavFailure, endPathSearch(query.get(), path, &count, 4));
}

// endPathSearchToward looks for a polygon of a given path that the search has visited. When it
// finds none it fails with a count of 0 but leaves the search running, whereas endPathSearch
// resets the state.
TEST(NavPathSearch, EndingTowardAnUnvisitedPathFailsAndKeepsTheSearch)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {1.5f, 0, 1.5f}, goal[3] = {1.5f, 0, 8.5f};
    dtQueryFilter filter = navUniformFilter();
    beginPathSearch(query.get(), navTilePolygon(mesh.get(), 0, 11), navTilePolygon(mesh.get(), 0, 72), start, goal,
                    &filter);
    continuePathSearch(query.get(), 1, nullptr);
    const NavPolyRef unvisited[2] = {navTilePolygon(mesh.get(), 0, 99), navTilePolygon(mesh.get(), 0, 98)};
    NavPolyRef path[32];
    int count = 5;
    EXPECT_EQ(kNavFailure, endPathSearchToward(query.get(), unvisited, 2, path, &count, 32));
    EXPECT_EQ(0, count);
    // An empty path is refused in the same way as an unvisited one, and it does not stop the
    // search either.
    EXPECT_EQ(kNavFailure, endPathSearchToward(query.get(), unvisited, 0, path, &count, 32));
    EXPECT_EQ(kNavInProgress, query->search.status);

    // The search carries on, and ending it toward a visited polygon of an older path gives the
    // way there, not marked partial.
    EXPECT_EQ(kNavSuccess, continuePathSearch(query.get(), 10000, nullptr));
    const NavPolyRef older[3] = {navTilePolygon(mesh.get(), 0, 11), navTilePolygon(mesh.get(), 0, 12),
                                 navTilePolygon(mesh.get(), 0, 13)};
    // All three polygons lie in row 1 on the way toward the gap and have been visited, so the
    // result reaches the last of them, polygon 13, though the search itself went on to the goal.
    EXPECT_EQ(kNavSuccess, endPathSearchToward(query.get(), older, 3, path, &count, 32));
    EXPECT_EQ(navCellRefs(mesh.get(), {11, 12, 13}), std::vector<NavPolyRef>(path, path + count));
}

// The override is a cost for each unit of length, not a flat fee: the link is 3 units long, so
// crossing it at 10 adds 30 to the path cost.
TEST(NavPathSearch, ALinkWithACostOverrideCostsItPerUnitInsideIt)
{
    NavMeshPointer mesh = loadNavTileSet(navOffMeshLinkTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef link = navTilePolygon(mesh.get(), 0, 12);
    ASSERT_EQ(kNavSuccess, setOffMeshLinkCostOverride(mesh.get(), link, 10));
    // The other link is switched off so that it cannot take part in the search.
    ASSERT_EQ(kNavSuccess, setOffMeshLinkActive(mesh.get(), navTilePolygon(mesh.get(), 0, 13), 0));
    const float start[3] = {0.5f, 0, 0.5f}, goal[3] = {3.5f, 0, 0.5f};
    SearchResult result = searchPath(query.get(), start, goal, navUniformFilter(1));
    EXPECT_EQ(kNavSuccess, result.end);
    EXPECT_EQ(navCellRefs(mesh.get(), {0, 12, 2}), result.path);

    // Nodes stay in the pool after endPathSearch, so their positions and costs can still be read
    // here. Another search on this query would put its own nodes there.
    const NavSearchNode* linkNode = query->nodePool->lookupNode(link);
    const NavSearchNode* landing = query->nodePool->lookupNode(navTilePolygon(mesh.get(), 0, 2));
    ASSERT_NE(nullptr, linkNode);
    ASSERT_NE(nullptr, landing);
    float inside = navDistance3(linkNode->position, landing->position);
    EXPECT_FLOAT_EQ(3.0f, inside);
    // Comparing the difference of the two costs leaves out whatever was spent before entering the
    // link.
    EXPECT_FLOAT_EQ(10.0f * inside, landing->cost - linkNode->cost);
}

// The wall is closed, so the dynamic link is the only way across. Its reference must appear in the
// path between the polygons at its two ends, as a polygon of its own.
TEST(NavPathSearch, ASearchCrossesDynamicLinks)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet(NavLayoutOptions(), -1));  // no gap
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float linkStart[3] = {1.5f, 0, 4.5f}, linkEnd[3] = {1.5f, 0, 6.5f};
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), linkStart, linkEnd, 1, false, 0);
    ASSERT_NE(0u, link);
    const float start[3] = {1.5f, 0, 3.5f}, goal[3] = {1.5f, 0, 7.5f};
    SearchResult result = searchPath(query.get(), start, goal, navUniformFilter());
    EXPECT_EQ(kNavSuccess, result.end);
    // Cells of the rows above the missing wall row follow the 50 cells below it.
    const std::vector<NavPolyRef> expected = {navTilePolygon(mesh.get(), 0, 31), navTilePolygon(mesh.get(), 0, 41),
                                              link, navTilePolygon(mesh.get(), 0, 51),
                                              navTilePolygon(mesh.get(), 0, 61)};
    EXPECT_EQ(expected, result.path);

    // One way only: from above there is no way down.
    SearchResult back = searchPath(query.get(), goal, start, navUniformFilter());
    EXPECT_EQ(kNavSuccess | kNavPartialResult, back.end);
}

// Corner paths through polygon corridors: the funnel's corners, off-mesh link corners, a broken
// corridor and full buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// Runs buildCornerPath over corridors of polygon references and compares the status bits and each
// corner with worked positions. cornersOf owns the output buffers, makes the call and packs the
// parallel point, flag and reference arrays into one list, which expectCorner then checks entry by
// entry. The tests vary the corridor, the end point and the buffer size, so one route is seen
// complete, cut short and truncated. In each test the mesh is declared before the query that reads
// it and so outlives it.
struct Corner {
    float x, y, z;
    uint8_t flag;
    NavPolyRef ref;
};

// The corners are kept even when the status carries the partial or too-small bit, so a test has to
// check both.
struct CornerPath {
    NavStatus status;
    std::vector<Corner> corners;
};

// The corridor goes in by its own size, so its length is independent of maxPoints, which limits
// the corners only.
CornerPath cornersOf(const dtNavMeshQuery* query, const float* start, const float* end,
                     const std::vector<NavPolyRef>& path, int maxPoints)
{
    // One slot more than allowed, to see that nothing is written past maxPoints.
    std::vector<float> points(size_t(maxPoints + 1) * 3, -99.0f);
    std::vector<uint8_t> flags(size_t(maxPoints + 1), 0xEE);
    std::vector<NavPolyRef> refs(size_t(maxPoints + 1), 0xDEAD);
    // A count the call leaves unwritten stays -1, the loop below then runs no pass, and the corner
    // list comes back empty.
    int count = -1;
    CornerPath result;
    result.status = buildCornerPath(query, start, end, path.data(), int(path.size()), points.data(), flags.data(),
                                    refs.data(), &count, maxPoints);
    for (int i = 0; i < count; ++i)
        result.corners.push_back(Corner{points[i * 3], points[i * 3 + 1], points[i * 3 + 2], flags[i], refs[i]});
    // The spare slot's x stands for the whole point: with maxPoints 8 it is float 24 of 27.
    EXPECT_EQ(-99.0f, points[size_t(maxPoints) * 3]);
    EXPECT_EQ(0xEE, flags[size_t(maxPoints)]);
    return result;
}

// These are all EXPECT checks, so one wrong field does not hide the others. Coordinates may differ
// by float rounding; flag and reference must match exactly.
void expectCorner(const Corner& expected, const Corner& corner)
{
    EXPECT_FLOAT_EQ(expected.x, corner.x);
    EXPECT_FLOAT_EQ(expected.y, corner.y);
    EXPECT_FLOAT_EQ(expected.z, corner.z);
    EXPECT_EQ(expected.flag, corner.flag);
    EXPECT_EQ(expected.ref, corner.ref);
}

}  // namespace

TEST(NavCornerPath, AnLCorridorTurnsAtItsInnerCorner)
{
    NavMeshPointer mesh = loadNavTileSet(navLCorridorTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    std::vector<NavPolyRef> path = navCellRefs(mesh.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {4.5f, 0, 4.5f};
    CornerPath result = cornersOf(query.get(), start, end, path, 8);
    EXPECT_EQ(kNavSuccess, result.status);
    ASSERT_EQ(3u, result.corners.size());
    expectCorner({0.5f, 0, 0.5f, kNavCornerStart, path[0]}, result.corners[0]);
    // The turn at (4, 0, 1) is an ordinary corner with flag 0 and names path[5], the polygon
    // entered there, not the one being left.
    expectCorner({4, 0, 1, 0, path[5]}, result.corners[1]);
    // The end corner is expected with reference 0 instead of the last polygon of the corridor.
    expectCorner({4.5f, 0, 4.5f, kNavCornerEnd, 0}, result.corners[2]);
}

TEST(NavCornerPath, OnePolygonGivesTheStartAndTheEnd)
{
    NavMeshPointer mesh = loadNavTileSet(navLCorridorTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    std::vector<NavPolyRef> path = navCellRefs(mesh.get(), {0});
    const float start[3] = {0.2f, 0, 0.2f}, end[3] = {0.8f, 0, 0.6f};
    CornerPath result = cornersOf(query.get(), start, end, path, 4);
    EXPECT_EQ(kNavSuccess, result.status);
    ASSERT_EQ(2u, result.corners.size());
    expectCorner({0.2f, 0, 0.2f, kNavCornerStart, path[0]}, result.corners[0]);
    expectCorner({0.8f, 0, 0.6f, kNavCornerEnd, 0}, result.corners[1]);

    // An end at the start replaces the start point.
    CornerPath same = cornersOf(query.get(), start, start, path, 4);
    // With start and end equal there is one corner, not two, and it carries the end flag. ASSERT
    // stops here on another count, before the list is indexed.
    ASSERT_EQ(1u, same.corners.size());
    expectCorner({0.2f, 0, 0.2f, kNavCornerEnd, 0}, same.corners[0]);
}

TEST(NavCornerPath, TheStartPointAloneFillsABufferOfOne)
{
    NavMeshPointer mesh = loadNavTileSet(navLCorridorTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {4.5f, 0, 4.5f};
    // Both a corridor of one cell and the full one must stop at the start point. The end lies
    // outside cell 0, yet the partial bit is not expected in the one-cell case either.
    for (const std::vector<uint32_t>& cells : {std::vector<uint32_t>{0}, std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}}) {
        CornerPath result = cornersOf(query.get(), start, end, navCellRefs(mesh.get(), cells), 1);
        EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, result.status);
        ASSERT_EQ(1u, result.corners.size());
        EXPECT_EQ(kNavCornerStart, result.corners[0].flag);
    }
}

// Conformance: points that exactly fill the buffer are also reported as too many for it.
TEST(NavCornerPath, ConformanceAnExactlyFilledBufferIsReportedTooSmall)
{
    NavMeshPointer mesh = loadNavTileSet(navLCorridorTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.2f, 0, 0.2f}, end[3] = {0.8f, 0, 0.6f};
    // The same route with room for 4 gives plain success in the test of one polygon. Here its 2
    // corners fill 2 slots, so a caller needs one slot more than the corners to see success alone.
    CornerPath result = cornersOf(query.get(), start, end, navCellRefs(mesh.get(), {0}), 2);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, result.status);
    EXPECT_EQ(2u, result.corners.size());
}

TEST(NavCornerPath, ABrokenCorridorEndsPartiallyOnTheLastReachableBoundary)
{
    NavMeshPointer mesh = loadNavTileSet(navLCorridorTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    std::vector<NavPolyRef> path = navCellRefs(mesh.get(), {0, 8});  // not neighbours
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {4.5f, 0, 4.5f};
    CornerPath result = cornersOf(query.get(), start, end, path, 8);
    EXPECT_EQ(kNavSuccess | kNavPartialResult, result.status);
    ASSERT_EQ(2u, result.corners.size());
    // Cell 0 has no portal to cell 8, so the path stops at the point of cell 0 nearest the end:
    // (4.5, 4.5) clamps to (1, 1). The corner has flag 0, not the end flag, and names the cell it
    // is still in.
    expectCorner({1, 0, 1, 0, path[0]}, result.corners[1]);

    CornerPath full = cornersOf(query.get(), start, end, path, 2);
    EXPECT_EQ(kNavSuccess | kNavPartialResult | kNavBufferTooSmall, full.status);
    // With room for the start alone the boundary corner is lost, but the partial bit is still
    // reported beside the too-small one.
    CornerPath noRoom = cornersOf(query.get(), start, end, path, 1);
    EXPECT_EQ(kNavSuccess | kNavPartialResult | kNavBufferTooSmall, noRoom.status);
    EXPECT_EQ(1u, noRoom.corners.size());

    const std::vector<NavPolyRef> none = {0};
    EXPECT_EQ(kNavFailure | kNavInvalidParam, cornersOf(query.get(), start, end, none, 4).status);
}

TEST(NavCornerPath, TheStartOfAnOffMeshLinkIsACornerNamingTheLink)
{
    NavMeshPointer mesh = loadNavTileSet(navOffMeshLinkTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    // Entry 12 is the link's own polygon, standing in the corridor between the two ground cells it
    // joins.
    std::vector<NavPolyRef> path = navCellRefs(mesh.get(), {0, 12, 2});
    const float start[3] = {0.2f, 0, 0.8f}, end[3] = {3.8f, 0, 0.2f};
    CornerPath result = cornersOf(query.get(), start, end, path, 8);
    EXPECT_EQ(kNavSuccess, result.status);
    ASSERT_EQ(4u, result.corners.size());
    expectCorner({0.2f, 0, 0.8f, kNavCornerStart, path[0]}, result.corners[0]);
    expectCorner({0.5f, 0, 0.5f, kNavCornerOffMeshLink, path[1]}, result.corners[1]);
    // The landing point is an ordinary corner naming the ground polygon; only the take-off point
    // has the link flag and the link's reference.
    expectCorner({3.5f, 0, 0.5f, 0, path[2]}, result.corners[2]);
    expectCorner({3.8f, 0, 0.2f, kNavCornerEnd, 0}, result.corners[3]);
}

TEST(NavCornerPath, PortalPointsThatAreNotNumbersStillEndThePath)
{
    // A strip of four cells whose upper vertices inside the tile have no number for z: every
    // left portal point is one, so the left side never tightens. Loading refuses such tiles, so
    // the vertices of the loaded tile are damaged in place.
    NavTileBuilder tile(0, 0);
    tile.addGrid(4, 1, 1, 0, 0, 0);
    NavTileSetBuilder set(navLayoutParams(4, 4));
    set.addTile(tile.build());
    NavMeshPointer mesh = loadNavTileSet(set.build());
    const dtMeshTile* loaded = tileAtIndex(mesh.get(), 0);
    ASSERT_NE(nullptr, loaded->header);
    for (int v = 0; v < loaded->header->vertCount; ++v) {
        float* vertex = &loaded->vertices[v * 3];
        // Whole-number coordinates are exact in float, so == is enough here. It picks the vertices
        // at x = 1, 2 and 3 and leaves the strip's two outer corners intact.
        if (vertex[2] == 1 && vertex[0] > 0 && vertex[0] < 4)
            vertex[2] = std::nanf("");
    }
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {3.5f, 0, 0.5f};
    CornerPath result = cornersOf(query.get(), start, end, navCellRefs(mesh.get(), {0, 1, 2, 3}), 8);
    // Only failure and the number of corners are checked, not positions: a NaN coordinate would
    // compare unequal even to itself.
    EXPECT_FALSE(navStatusFailed(result.status));
    EXPECT_GE(result.corners.size(), 1u);
    EXPECT_LE(result.corners.size(), 8u);
}

// Nearest polygons, projections onto polygons and their boundaries, and surface heights from the
// detail triangles, the triangle fan of height-mesh tiles, off-mesh link ends and an attached
// height query.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

/// One polygon over x/z 0..2 whose height rises with x: y = x / 2.
std::vector<uint8_t> slopedTileSet(bool heightMesh)
{
    NavTileBuilder tile(0, 0);
    tile.setHeightMesh(heightMesh);
    // The surface runs from height 0 at x = 0 to height 1 at x = 2 and does not change along z. A
    // point at x = 0.5 therefore lies at 0.25 and one at x = 1 at 0.5, the values the tests
    // expect.
    tile.addPolygon({tile.addVertex(0, 0, 0), tile.addVertex(0, 0, 2), tile.addVertex(2, 1, 2), tile.addVertex(2, 1, 0)});
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(tile.build());
    return set.build();
}

/// Two cells at height 0 (x 0..2), one at height 1 (x 3..4) and an off-mesh link (polygon 3)
/// from (0.5, 0, 0.5) up to (3.5, 1, 0.5).
std::vector<uint8_t> linkUpTileSet()
{
    NavTileBuilder tile(0, 0);
    // Polygon numbers follow the order of these calls: the first grid takes 0 and 1, the second
    // takes 2 and the link takes 3. Tests ask for the link by number, so adding a cell or swapping
    // the calls makes them pick another polygon.
    tile.addGrid(2, 1, 1, 0, 0, 0);
    tile.addGrid(1, 1, 1, 3, 0, 1);
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {3.5f, 1, 0.5f};
    tile.addOffMeshLink(start, end, 0.5f, true);
    NavTileSetBuilder set(navLayoutParams(4, 4));
    set.addTile(tile.build());
    return set.build();
}

// Stands in for an external height source by giving the same status and height whatever the
// position. The query keeps only a pointer to it, so it has to live as long as calls are made
// through that query.
class FixedHeight : public dtHeightQuery {
public:
    FixedHeight(NavStatus result, float height) : m_Result(result), m_Height(height) {}
    NavStatus sampleHeight(const dtMeshTile*, const NavMeshPolygon*, const float*, float* outHeight) override
    {
        ++calls;
        // The height is written only with a status that is not a failure. A test with a failing
        // instance can thus tell whether its constant leaked into a result.
        if (!navStatusFailed(m_Result) && outHeight != nullptr)
            *outHeight = m_Height;
        return m_Result;
    }
    int calls = 0;

private:
    NavStatus m_Result;
    float m_Height;
};

}  // namespace

TEST(NavQueryNearest, AFilterWithoutFlagsFindsNothing)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float center[3] = {1.5f, 0, 1.5f}, extents[3] = {2, 1, 2};
    // An include mask of 0 lets no polygon through although the box around the center covers
    // several. Finding nothing still counts as success, so callers must look at the reference, not
    // at the status.
    dtQueryFilter filter = navUniformFilter(1.0f, 0);
    NavPolyRef ref = 99;
    // The outputs start at values no correct answer has, which shows that both are overwritten
    // with zeros and not merely left alone.
    float nearest[3] = {9, 9, 9};
    EXPECT_EQ(kNavSuccess, findNearestPoly(query.get(), center, extents, &filter, &ref, nearest));
    EXPECT_EQ(0u, ref);
    expectNavPoint(0, 0, 0, nearest);
    EXPECT_EQ(kInvalid, findNearestPoly(query.get(), center, extents, nullptr, &ref, nearest));
}

TEST(NavQueryNearest, FindsThePolygonUnderAPointAtItsSurfaceHeight)
{
    NavMeshPointer mesh = loadNavTileSet(slopedTileSet(false));
    NavQueryPointer query = makeNavQuery(mesh.get());
    // The extents are half sizes: a height of 5 with a reach of 6 covers -1 to 11, which includes
    // the surface between 0 and 1. A reach below 4 would miss the polygon.
    const float above[3] = {1, 5, 1.5f}, extents[3] = {1, 6, 1};
    dtQueryFilter filter = navUniformFilter();
    NavPolyRef ref = 0;
    float nearest[3];
    EXPECT_EQ(kNavSuccess, findNearestPoly(query.get(), above, extents, &filter, &ref, nearest));
    EXPECT_EQ(navTilePolygon(mesh.get(), 0, 0), ref);
    expectNavPoint(1, 0.5f, 1.5f, nearest);

    float projected[3];
    EXPECT_EQ(kNavSuccess, projectOntoPoly(query.get(), ref, above, projected));
    expectNavPoint(1, 0.5f, 1.5f, projected);
    // Outside on x/z: the nearest boundary point, at the surface height there.
    const float beside[3] = {3, 0, 1};
    EXPECT_EQ(kNavSuccess, projectOntoPoly(query.get(), ref, beside, projected));
    expectNavPoint(2, 1, 1, projected);
}

TEST(NavQueryNearest, AmongEquallyNearPolygonsTheFirstVisitedWins)
{
    NavLayoutOptions options;
    options.boundsTree = false;  // polygons are visited in their order
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet(options));
    NavQueryPointer query = makeNavQuery(mesh.get());
    // x = 1 is the edge between cells 0 and 1, so both are at distance zero. The box spans x 0.5
    // to 1.5 and z 0.3 to 0.7, which keeps the cells of other rows out of the contest.
    const float onSharedEdge[3] = {1, 0, 0.5f}, extents[3] = {0.5f, 1, 0.2f};
    dtQueryFilter filter = navUniformFilter();
    NavPolyRef ref = 0;
    findNearestPoly(query.get(), onSharedEdge, extents, &filter, &ref, nullptr);
    EXPECT_EQ(navTilePolygon(mesh.get(), 0, 0), ref);
}

TEST(NavQueryProjection, TheBoundaryProjectionKeepsInsidePointsAndInterpolatesHeights)
{
    NavMeshPointer mesh = loadNavTileSet(slopedTileSet(false));
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef ref = navTilePolygon(mesh.get(), 0, 0);
    // The inside point comes back unchanged, with its height of 5 and not the surface's 0.5. The
    // outside point moves to the edge at x = 2, where both corners have height 1, so its 7 is
    // replaced by 1.
    const float inside[3] = {1, 5, 1}, outside[3] = {3, 7, 0.5f};
    float result[3];
    EXPECT_EQ(kNavSuccess, projectOntoPolyBoundary(query.get(), ref, inside, result));
    expectNavPoint(1, 5, 1, result);
    EXPECT_EQ(kNavSuccess, projectOntoPolyBoundary(query.get(), ref, outside, result));
    expectNavPoint(2, 1, 0.5f, result);
}

TEST(NavQueryProjection, AnOffMeshLinkProjectsToAWholeEndAndItsEndOnATie)
{
    NavMeshPointer mesh = loadNavTileSet(linkUpTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef link = navTilePolygon(mesh.get(), 0, 3);
    struct Case {
        float x;
        float expectedX;
        float expectedY;
    };
    // The nearer end is chosen in three dimensions. For x = 1 the squared distances are 0.25 +
    // 0.25 = 0.5 to the start and 6.25 + 0.25 = 6.5 to the end. For x = 2 both are 2.25 + 0.25 =
    // 2.5, and the end wins.
    const Case cases[] = {{1.0f, 0.5f, 0.0f}, {3.0f, 3.5f, 1.0f}, {2.0f, 3.5f, 1.0f}};
    for (const Case& c : cases) {
        // At height 0.5 both ends are equally far for x = 2.
        const float position[3] = {c.x, 0.5f, 0.5f};
        float result[3];
        EXPECT_EQ(kNavSuccess, projectOntoPoly(query.get(), link, position, result));
        expectNavPoint(c.expectedX, c.expectedY, 0.5f, result);
    }
}

TEST(NavQueryHeights, AnOffMeshLinkBlendsItsEndHeightsByDistance)
{
    NavMeshPointer mesh = loadNavTileSet(linkUpTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef link = navTilePolygon(mesh.get(), 0, 3);
    // This point is equally far from both ends, so the blend gives half of the way from height 0
    // to height 1.
    const float midpoint[3] = {2, 0.5f, 0.5f};
    float height = -1;
    EXPECT_EQ(kNavSuccess, surfaceHeightAt(query.get(), link, midpoint, &height));
    EXPECT_FLOAT_EQ(0.5f, height);
    EXPECT_EQ(kNavSuccess, surfaceHeightAt(query.get(), link, midpoint, nullptr));

    // The constant 7 differs from the blended 0.5, so a wrongly consulted height query would show
    // in the result as well as in the call count.
    FixedHeight heights(kNavSuccess, 7.0f);
    query->heightQuery = &heights;
    EXPECT_EQ(kNavSuccess, surfaceHeightAt(query.get(), link, midpoint, &height));
    EXPECT_FLOAT_EQ(0.5f, height);
    EXPECT_EQ(0, heights.calls);  // the height query serves ground polygons only
}

TEST(NavQueryHeights, AZeroLengthLinkTakesItsEndHeight)
{
    NavTileBuilder tile(0, 0);
    tile.addGrid(2, 1, 1, 0, 0, 0);
    const float point[3] = {0.5f, 0, 0.5f};
    // With equal ends the distances to both sum to zero and cannot be turned into a blend ratio.
    // The result has to be a plain 0, not a NaN.
    tile.addOffMeshLink(point, point, 0.5f, false);
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(tile.build());
    NavMeshPointer mesh = loadNavTileSet(set.build());
    NavQueryPointer query = makeNavQuery(mesh.get());
    float height = -1;
    EXPECT_EQ(kNavSuccess, surfaceHeightAt(query.get(), navTilePolygon(mesh.get(), 0, 2), point, &height));
    EXPECT_EQ(0.0f, height);
}

TEST(NavQueryHeights, AHeightMeshTileWithoutAHeightQueryProjectsOntoItsFan)
{
    NavMeshPointer mesh = loadNavTileSet(slopedTileSet(true));
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef ref = navTilePolygon(mesh.get(), 0, 0);
    // The point hovers at 5 over x = 1, where the fan's surface is at 0.5. surfaceHeightAt reports
    // a plain failure and leaves the output alone, while projecting the same point does reach the
    // fan.
    const float above[3] = {1, 5, 1};
    float height = -1;
    EXPECT_EQ(kNavFailure, surfaceHeightAt(query.get(), ref, above, &height));
    EXPECT_EQ(-1.0f, height);

    float projected[3];
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 0);
    // This call takes a tile and polygon that are already resolved, next to their reference, where
    // projectOntoPoly starts from the reference alone.
    projectOntoGroundPoly(query.get(), tile, &tile->polygons[0], ref, above, projected);
    expectNavPoint(1, 0.5f, 1, projected);

    // A height query that has no height there leaves the fan to answer as well.
    FixedHeight noHeight(kNavFailure, 7.0f);
    query->heightQuery = &noHeight;
    EXPECT_EQ(kNavSuccess, projectOntoPoly(query.get(), ref, above, projected));
    expectNavPoint(1, 0.5f, 1, projected);
}

TEST(NavQueryHeights, AnAttachedHeightQueryDecidesGroundHeights)
{
    NavMeshPointer mesh = loadNavTileSet(slopedTileSet(false));
    NavQueryPointer query = makeNavQuery(mesh.get());
    // A height of 7 is far off the slope, which has 0.5 at x = 1, so a result of 7 can only have
    // come from the attached query.
    FixedHeight heights(kNavSuccess, 7.0f);
    query->heightQuery = &heights;
    NavPolyRef ref = navTilePolygon(mesh.get(), 0, 0);
    const float above[3] = {1, 5, 1};
    float projected[3];
    EXPECT_EQ(kNavSuccess, projectOntoPoly(query.get(), ref, above, projected));
    expectNavPoint(1, 7, 1, projected);

    // On a detail-mesh tile a failing height query leaves the boundary height as it was.
    FixedHeight noHeight(kNavFailure, 7.0f);
    query->heightQuery = &noHeight;
    // The point is outside, so it first moves to the edge at x = 2 with the interpolated height 1.
    // Neither the 9 passed in nor the 7 of the failing query may appear in the result.
    const float beside[3] = {3, 9, 0.5f};
    EXPECT_EQ(kNavSuccess, projectOntoPoly(query.get(), ref, beside, projected));
    expectNavPoint(2, 1, 0.5f, projected);
}

TEST(NavQueryHeights, DetailAndFanHeightsReportWhatTheyCannotAnswer)
{
    NavMeshPointer mesh = loadNavTileSet(slopedTileSet(false));
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 0);
    const NavMeshPolygon* polygon = &tile->polygons[0];
    // The two helpers refuse differently. For the outside point the detail lookup answers invalid
    // parameter and the fan a plain failure. For a null output the detail lookup succeeds and the
    // fan answers invalid parameter.
    const float inside[3] = {0.5f, 0, 1.5f}, outside[3] = {5, 0, 5};
    float height = -1;
    EXPECT_EQ(kNavSuccess, detailHeightOnPoly(tile, polygon, inside, &height));
    EXPECT_FLOAT_EQ(0.25f, height);
    EXPECT_EQ(kNavSuccess, detailHeightOnPoly(tile, polygon, inside, nullptr));
    EXPECT_EQ(kInvalid, detailHeightOnPoly(tile, polygon, outside, &height));

    height = -1;
    EXPECT_EQ(kNavSuccess, fanHeightOnPoly(tile, polygon, inside, &height));
    EXPECT_FLOAT_EQ(0.25f, height);
    EXPECT_EQ(kNavFailure, fanHeightOnPoly(tile, polygon, outside, &height));
    EXPECT_EQ(kInvalid, fanHeightOnPoly(tile, polygon, inside, nullptr));

    std::vector<uint8_t> blob = navTileSetRecordBlob(slopedTileSet(false), 0);
    // The count is set to zero in the tile's raw data before a mesh is built from it. With no
    // detail triangle to search, the point that gave 0.25 above is now refused.
    NavTileBlobView(blob).detailRanges()[0].triangleCount = 0;
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(blob);
    NavMeshPointer bare = loadNavTileSet(set.build());
    const dtMeshTile* bareTile = tileAtIndex(bare.get(), 0);
    EXPECT_EQ(kInvalid, detailHeightOnPoly(bareTile, &bareTile->polygons[0], inside, &height));
}

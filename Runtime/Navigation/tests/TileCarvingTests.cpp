// Tile carving: the hull of a box, quantisation, the subtraction and merging of polygons, and
// CarveTile on whole tiles: cuts across paths, removed polygons, border codes, off-mesh links,
// detail meshes, a degenerate box and a rebuilt tile the mesh refuses.
#include <gtest/gtest.h>

#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/NavTileValidation.h"
#include "Runtime/Navigation/tests/CarvingTestSupport.h"

namespace {

// As the hull's centre, this leaves the planes in world coordinates.
const Vector3f kOrigin(0.0f, 0.0f, 0.0f);

// The planes face outward: a positive distance to one of them puts the point outside, and a point
// exactly on a plane counts as inside. An empty hull would contain every point, so tests that
// expect no hull check for emptiness directly.
bool insideHull(const CarveHull& hull, const Vector3f& p)
{
    for (size_t i = 0; i < hull.size(); ++i)
        if (hull[i].x * p.x + hull[i].y * p.y + hull[i].z * p.z + hull[i].w > 0.0f)
            return false;
    return true;
}

// Signed ground area, summed over a fan from the first point. The winding of tile polygons gives a
// positive value: (0,0), (0,1), (1,1), (1,0) adds 0.5 twice for 1, and the same points in reverse
// give -1. Fewer than three points give 0.
float polygonArea(const CarvePoints& points)
{
    float area = 0.0f;
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        const Vector3f a = points[k] - points[0], b = points[k + 1] - points[0];
        area += 0.5f * (a.z * b.x - a.x * b.z);
    }
    return area;
}

/// x/z points at height 0, in the winding tile polygons have.
CarvePoints points(std::initializer_list<std::pair<float, float>> corners)
{
    CarvePoints result(kMemTempAlloc);
    for (const auto& corner : corners)
        result.push_back(Vector3f(corner.first, 0.0f, corner.second));
    return result;
}

// Goes along +z first and then along +x, which is the positive winding as long as x0 < x1 and z0 <
// z1.
CarvePoints square(float x0, float z0, float x1, float z1)
{
    return points({{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}});
}

TEST(CarveHullTest, BevelPlanesComeOnlyForWorldAxesNoBoxAxisIsNear)
{
    struct Case {
        float yaw;
        size_t planes;
    };
    // Six planes are the box's own faces, ten are those plus four bevels. The limit lies between 9
    // and 12 degrees on either side of a world axis. At 90 degrees the box's axes lie along world
    // axes again, so no bevels are added.
    const Case cases[] = {{0.0f, 6}, {9.0f, 6}, {-9.0f, 6}, {12.0f, 10}, {45.0f, 10}, {90.0f, 6}};
    for (const Case& c : cases) {
        CarveBoxes box;
        box.add(Vector3f(2, 0.5f, 2), Vector3f(1, 0.5f, 1), c.yaw);
        CarveHull hull(kMemTempAlloc);
        ASSERT_TRUE(BuildCarveHull(box.transforms[0], box.halfExtents[0], box.bounds[0], 0.5f, 2.0f, kOrigin, hull));
        EXPECT_EQ(c.planes, hull.size()) << "yaw " << c.yaw;
    }
}

TEST(CarveHullTest, TheHullIsTheBoxWidenedByTheAgentFootprintAndHeightBelow)
{
    // Box x 1..3, y 0..1, z 1..3 relative to a centre of (1, 0, 1); R 0.5, H 2.
    CarveBoxes box;
    box.add(Vector3f(3, 0.5f, 3), Vector3f(1, 0.5f, 1));
    CarveHull hull(kMemTempAlloc);
    ASSERT_TRUE(BuildCarveHull(box.transforms[0], box.halfExtents[0], box.bounds[0], 0.5f, 2.0f,
                               Vector3f(1, 0, 1), hull));
    struct Case {
        Vector3f point;
        bool inside;
    };
    // Widening by 0.5 in x and z and by 2 downward turns the box into x and z 0.5..3.5 and y
    // -2..1. Apart from the first, each point lies 0.05 to one side of a face. The top is not
    // raised, so y 1.05 is already outside.
    const Case cases[] = {
        {Vector3f(2, 0, 2), true},      {Vector3f(0.55f, 0, 2), true},  {Vector3f(0.45f, 0, 2), false},
        {Vector3f(3.45f, 0, 2), true},  {Vector3f(3.55f, 0, 2), false}, {Vector3f(2, 0, 3.55f), false},
        {Vector3f(2, -1.95f, 2), true}, {Vector3f(2, -2.05f, 2), false}, {Vector3f(2, 1.05f, 2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, insideHull(hull, c.point)) << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

TEST(CarveHullTest, AnAxisOfNoLengthGivesNoHull)
{
    // The last scale is not zero but still counts as no length, so the limit is a small tolerance
    // and not an exact comparison with 0.
    for (const Vector3f& scale : {Vector3f(0, 1, 1), Vector3f(1, 0, 1), Vector3f(1, 1, 0.00005f)}) {
        CarveBoxes box;
        box.add(Vector3f(2, 0.5f, 2), Vector3f(1, 0.5f, 1), 0.0f, scale);
        CarveHull hull(kMemTempAlloc);
        EXPECT_FALSE(BuildCarveHull(box.transforms[0], box.halfExtents[0], box.bounds[0], 0.5f, 2.0f, kOrigin, hull));
        EXPECT_TRUE(hull.empty());
    }
}

TEST(CarveGeometryTest, QuantisationRoundsToHundredthsWithHalvesUpward)
{
    // Halves go toward positive infinity and not away from zero: 0.125 gives 0.13 but -0.125 gives
    // -0.12, as floor(v * 100 + 0.5) / 100 would. Floats hold 0.125 and 0.375 exactly, so these
    // rows really are halves.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},     {0.004f, 0.0f},   {0.006f, 0.01f}, {0.125f, 0.13f},
                                             {-0.125f, -0.12f}, {0.375f, 0.38f}, {-0.375f, -0.37f},
                                             {-0.006f, -0.01f}, {-0.004f, 0.0f}, {2.5f, 2.5f},   {-3.25f, -3.25f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.second, QuantizeCarveCoordinate(c.first), 1e-6f) << c.first;
}

TEST(CarveGeometryTest, UsablePolygonsWindPositivelyAndAreNotSlivers)
{
    const CarvePoints unit = square(0, 0, 1, 1);
    EXPECT_TRUE(IsUsablePolygon(unit.data(), 4));
    // The same square walked along +x first, so its signed area is -1.
    const CarvePoints reversed = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_FALSE(IsUsablePolygon(reversed.data(), 4));
    // Wound the right way, with a small positive area, so it is refused for being thin and not for
    // its direction.
    const CarvePoints sliver = points({{0, 0}, {0, 1}, {0.00001f, 1}});
    EXPECT_FALSE(IsUsablePolygon(sliver.data(), 3));
    EXPECT_FALSE(IsUsablePolygon(unit.data(), 2));
}

TEST(CarveGeometryTest, SubtractionCoversThePolygonOutsideTheRegion)
{
    struct Case {
        const char* name;
        CarvePoints region;
        float area;
    };
    // The polygon is 4 by 4, so each expected area is 16 less the overlap: the inner square takes
    // 4, the corner 1 and the band 4. A region of one point encloses nothing and leaves the whole
    // 16.
    const Case cases[] = {
        {"inner square", square(1, 1, 3, 3), 12.0f},
        {"corner square", square(0, 0, 1, 1), 15.0f},
        {"band across", square(0, 1, 4, 2), 12.0f},
        {"everything", square(0, 0, 4, 4), 0.0f},
        {"one point", points({{2, 2}}), 16.0f},
    };
    const CarvePoints polygon = square(0, 0, 4, 4);
    for (const Case& c : cases) {
        dynamic_array<CarvePoints> pieces(kMemTempAlloc);
        SubtractConvexRegion(polygon, c.region, pieces);
        float area = 0.0f;
        for (const CarvePoints& piece : pieces) {
            // Usable pieces wind positively, so their signed areas cannot cancel each other in the
            // sum.
            EXPECT_TRUE(IsUsablePolygon(piece.data(), int(piece.size()))) << c.name;
            area += polygonArea(piece);
        }
        EXPECT_NEAR(c.area, area, 1e-3f) << c.name;
        // Merging works on the list in place. It may change the number of pieces but not the
        // ground they cover, and no result may pass 6 vertices.
        MergePieces(pieces);
        float merged = 0.0f;
        for (const CarvePoints& piece : pieces) {
            EXPECT_LE(piece.size(), 6u) << c.name;
            merged += polygonArea(piece);
        }
        EXPECT_NEAR(c.area, merged, 1e-3f) << c.name;
    }
}

TEST(CarveGeometryTest, PiecesMergeAcrossASharedEdgeOnlyIntoConvexPolygons)
{
    CarvePoints merged(kMemTempAlloc);
    // Two halves of the unit square.
    EXPECT_TRUE(TryMergeConvex(points({{0, 0}, {0, 1}, {1, 1}}), points({{0, 0}, {1, 1}, {1, 0}}), merged));
    // Two triangles have six corners between them, and the two on the shared edge count once: 3 +
    // 3 - 2 = 4.
    EXPECT_EQ(4u, merged.size());
    EXPECT_NEAR(1.0f, polygonArea(merged), 1e-6f);
    // Two halves whose union has a straight corner (not strictly convex) stay apart.
    EXPECT_FALSE(TryMergeConvex(points({{0, 0}, {0, 1}, {1, 0}}), points({{1, 0}, {0, 1}, {2, 0}}), merged));
    // No shared edge.
    EXPECT_FALSE(TryMergeConvex(points({{0, 0}, {0, 1}, {1, 1}}), points({{5, 5}, {5, 6}, {6, 6}}), merged));
    // More than 6 vertices.
    const CarvePoints hexagon = points({{0, 0}, {-1, 1}, {0, 2}, {1, 2}, {2, 1}, {1, 0}});
    EXPECT_FALSE(TryMergeConvex(hexagon, points({{0, 0}, {1, 0}, {0.5f, -1}}), merged));
}

// Holds one loaded mesh and a query over it. Each test calls Load first, carves a slot, and then
// checks the tile's data directly and through paths found by the same query.
class CarveTileTest : public ::testing::Test {
protected:
    void Load(const std::vector<uint8_t>& set)
    {
        m_Mesh = loadNavTileSet(set);
        ASSERT_NE(nullptr, m_Mesh);
        m_Query = makeNavQuery(m_Mesh.get());
        ASSERT_NE(nullptr, m_Query);
    }
    // Looks the tile up anew on each call. A carve can give the slot another blob, so tests fetch
    // the tile again afterwards and do not keep header or vertex pointers from before it.
    const dtMeshTile* Tile(int slot = 0) const { return tileAtIndex(m_Mesh.get(), slot); }
    /// The tile passes the blob checks the mesh applies to everything it takes.
    void ExpectValidTile(int slot = 0) const
    {
        const dtMeshTile* tile = Tile(slot);
        ASSERT_NE(nullptr, tile->header);
        // The last argument is the number of polygons a reference can address, the index mask plus
        // one. The mask is widened to 64 bits before the addition so that the sum cannot wrap.
        EXPECT_TRUE(navStatusSucceeded(
            validateNavTileBlob(tile->blob, tile->blobSize, uint64_t(polyIndexMask(m_Mesh.get())) + 1)));
    }

    // Declared before the query, which is made over it. Members are destroyed in reverse order, so
    // the query goes first.
    NavMeshPointer m_Mesh;
    NavQueryPointer m_Query;
};

TEST_F(CarveTileTest, ABoxInTheOnlyGapMakesThePathPartial)
{
    Load(navWalledGridTileSet());
    const Vector3f below(8.5f, 0, 2.5f), above(8.5f, 0, 8.5f);
    // Shows that the route is complete before the carve, so the partial result at the end comes
    // from the cut.
    ASSERT_TRUE(carvePath(m_Query.get(), below, above).complete());
    const NavTileRef ref = tileRefOf(m_Mesh.get(), Tile());
    const float area = tileGroundArea(m_Mesh.get(), 0);

    ASSERT_TRUE(navStatusSucceeded(carveSlot(m_Mesh.get(), 0, CarveBoxes().add(Vector3f(8.5f, 0.5f, 5.5f),
                                                                                Vector3f(0.2f, 0.5f, 0.2f)))));
    ExpectValidTile();
    // The rebuilt tile keeps its reference, so tile references held elsewhere still name it.
    EXPECT_EQ(ref, tileRefOf(m_Mesh.get(), Tile()));
    // A carved tile carries no bounds nodes. The path search further down therefore also shows
    // that queries work on a tile without them.
    EXPECT_EQ(0, Tile()->header->boundsNodeCount);
    EXPECT_LT(tileGroundArea(m_Mesh.get(), 0), area - 1.0f);
    const CarvePathResult cut = carvePath(m_Query.get(), below, above);
    EXPECT_TRUE(navStatusHasDetail(cut.status, kNavPartialResult));
}

TEST_F(CarveTileTest, ABoxAcrossTheMiddleMakesThePathGoRound)
{
    Load(navTileGridSet(1, 10));
    const Vector3f start(5, 0, 1.5f), goal(5, 0, 8.5f);
    // Box x 2..8, z 4.75..5.25; with the agent radius x 1.5..8.5, z 4.25..5.75.
    ASSERT_TRUE(navStatusSucceeded(
        carveSlot(m_Mesh.get(), 0, CarveBoxes().add(Vector3f(5, 0.5f, 5), Vector3f(3, 0.5f, 0.25f)))));
    ExpectValidTile();
    // The rectangle is 0.01 smaller on each side than the cut, so corners lying on the cut's
    // outline do not count as inside.
    EXPECT_FALSE(tileHasCornerInside(m_Mesh.get(), 0, 1.51f, 4.26f, 8.49f, 5.74f));
    EXPECT_EQ(0u, navPolygonAt(m_Query.get(), 5, 0, 5));
    const CarvePathResult path = carvePath(m_Query.get(), start, goal);
    ASSERT_TRUE(path.complete());
    // The way round passes a polygon beside the cut.
    bool beside = false;
    for (NavPolyRef ref : path.path) {
        const dtMeshTile* tile;
        const NavMeshPolygon* polygon;
        // Resolving without checks is fine here: the references come from a path just found on
        // this mesh, and nothing has changed it since.
        resolvePolyRefUnchecked(m_Mesh.get(), ref, &tile, &polygon);
        for (int k = 0; k < polygon->vertexCount; ++k) {
            const float* v = &tile->vertices[polygon->vertices[k] * 3];
            // Looks for a path polygon with a corner level with the cut, between z 4.3 and 5.7,
            // and at or beyond one of its ends, x 1.5 or 8.5.
            beside = beside || ((v[0] <= 1.5f || v[0] >= 8.5f) && v[2] > 4.3f && v[2] < 5.7f);
        }
    }
    EXPECT_TRUE(beside);
}

TEST_F(CarveTileTest, ABoxCoveringAPolygonRemovesIt)
{
    Load(navTileGridSet(1, 4));
    ASSERT_NE(0u, navPolygonAt(m_Query.get(), 1.5f, 0, 1.5f));
    const int32_t before = Tile()->header->polyCount;
    ASSERT_TRUE(navStatusSucceeded(
        carveSlot(m_Mesh.get(), 0, CarveBoxes().add(Vector3f(1.5f, 0.5f, 1.5f), Vector3f(0.3f, 0.5f, 0.3f)))));
    ExpectValidTile();
    // With the agent radius of 0.5 the cut covers 0.7..2.3 in x and z, so the cell 1..2 disappears
    // whole, while its neighbours lose only a part.
    EXPECT_EQ(0u, navPolygonAt(m_Query.get(), 1.5f, 0, 1.5f));
    EXPECT_NE(0u, navPolygonAt(m_Query.get(), 3.5f, 0, 3.5f));
    // Tests for a difference and not for a fixed number, because one cell goes while the cells
    // around it may be split into several pieces.
    EXPECT_NE(before, Tile()->header->polyCount);
}

TEST_F(CarveTileTest, CutBorderEdgesGetTheirSideCodesAndTheTilesStayLinked)
{
    Load(nav2x2TileSet());
    // Tile (0, 0) covers x/z 0..4; the box cuts its +x border edge at z 1.5..2.5 and its +z one.
    const int slot = 0;
    // The boxes are placed for tile (0, 0), so the test first makes sure that slot 0 holds it.
    ASSERT_EQ(0, Tile(slot)->header->x);
    ASSERT_EQ(0, Tile(slot)->header->y);
    ASSERT_TRUE(navStatusSucceeded(carveSlot(m_Mesh.get(), slot,
                                             CarveBoxes()
                                                 .add(Vector3f(3.8f, 0.5f, 2.0f), Vector3f(0.1f, 0.5f, 0.1f))
                                                 .add(Vector3f(1.0f, 0.5f, 3.8f), Vector3f(0.1f, 0.5f, 0.1f)))));
    ExpectValidTile(slot);
    const dtMeshTile* tile = Tile(slot);
    const float* bmin = tile->header->boundsMin;
    const float* bmax = tile->header->boundsMax;
    int plusX = 0, plusZ = 0, minusX = 0, minusZ = 0;
    bool cutEndOnPlusX = false;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        const NavMeshPolygon& polygon = tile->polygons[i];
        for (int k = 0; k < polygon.vertexCount; ++k) {
            const float* a = &tile->vertices[polygon.vertices[k] * 3];
            // Edge k runs from vertex k to the next one, wrapping at the last, and neighbours[k]
            // belongs to that edge.
            const float* b = &tile->vertices[polygon.vertices[(k + 1) % polygon.vertexCount] * 3];
            const uint16_t code = polygon.neighbours[k];
            // An edge lies on a side only when both of its ends do; one end on the border is not
            // enough. The tolerance of 0.01 allows for rounding of the cut's coordinates.
            if (std::fabs(a[0] - bmax[0]) < 0.01f && std::fabs(b[0] - bmax[0]) < 0.01f) {
                EXPECT_EQ(kNavBorderEdge | kNavSidePlusX, code);
                ++plusX;
                // The first box reaches z 2 - 0.1 - 0.5 = 1.4, so a border edge must end there if
                // the cut really crosses this side.
                cutEndOnPlusX = cutEndOnPlusX || std::fabs(a[2] - 1.4f) < 0.01f || std::fabs(b[2] - 1.4f) < 0.01f;
            } else if (std::fabs(a[2] - bmax[2]) < 0.01f && std::fabs(b[2] - bmax[2]) < 0.01f) {
                EXPECT_EQ(kNavBorderEdge | kNavSidePlusZ, code);
                ++plusZ;
            } else if (std::fabs(a[0] - bmin[0]) < 0.01f && std::fabs(b[0] - bmin[0]) < 0.01f) {
                EXPECT_EQ(kNavBorderEdge | kNavSideMinusX, code);
                ++minusX;
            } else if (std::fabs(a[2] - bmin[2]) < 0.01f && std::fabs(b[2] - bmin[2]) < 0.01f) {
                EXPECT_EQ(kNavBorderEdge | kNavSideMinusZ, code);
                ++minusZ;
            }
        }
    }
    // The cut +x and +z sides keep border edges on both sides of each cut (the +x cut reaches
    // z 1.4..2.6).
    EXPECT_GE(plusX, 4);
    // By cell, +x keeps z 0..1, 1..1.4, 2.6..3 and 3..4, and +z keeps x 0..0.4, 1.6..2, 2..3 and
    // 3..4: four edges each, or more if a cell is split further.
    EXPECT_GE(plusZ, 4);
    EXPECT_TRUE(cutEndOnPlusX);
    // Neither cut reaches these two sides, since the second one starts at x 0.4, so they still
    // have exactly one edge for each of the four cells.
    EXPECT_EQ(4, minusX);
    EXPECT_EQ(4, minusZ);
    EXPECT_TRUE(carvePath(m_Query.get(), Vector3f(0.5f, 0, 0.5f), Vector3f(7.5f, 0, 7.5f)).complete());
    // Crosses the cut +x border directly, so the rebuilt tile must be linked to its neighbour
    // again and not merely carry the right codes.
    EXPECT_TRUE(carvePath(m_Query.get(), Vector3f(3.5f, 0, 0.5f), Vector3f(4.5f, 0, 0.5f)).complete());
}

TEST_F(CarveTileTest, ATileWithTwoOffMeshLinksKeepsBoth)
{
    const std::vector<uint8_t> set = navOffMeshLinkTileSet();
    Load(set);
    // Taken from the set and not from the mesh, which gives a copy of the links that the carve
    // cannot have changed.
    std::vector<uint8_t> baked = navTileSetRecordBlob(set, 0);
    NavTileBlobView bakedView(baked);
    ASSERT_EQ(2, bakedView.header().offMeshLinkCount);

    ASSERT_TRUE(navStatusSucceeded(
        carveSlot(m_Mesh.get(), 0, CarveBoxes().add(Vector3f(0.5f, 0.5f, 2.0f), Vector3f(0.1f, 0.5f, 0.1f)))));
    ExpectValidTile();
    const dtMeshTile* tile = Tile();
    const NavMeshTileHeader& header = *tile->header;
    ASSERT_EQ(2, header.offMeshLinkCount);
    for (int i = 0; i < 2; ++i) {
        const NavMeshPolygon& polygon = tile->polygons[header.offMeshBase + i];
        EXPECT_EQ(kNavPolygonOffMeshLink, polygon.type());
        // The number of ground polygons changes with the cut, so each link's polygon index has to
        // follow the new offMeshBase.
        EXPECT_EQ(header.offMeshBase + i, tile->offMeshLinks[i].polygon);
        EXPECT_EQ(bakedView.offMeshLinks()[i].userId, tile->offMeshLinks[i].userId);
        // The links' end points are the last four vertices, two for each link: link 0 starts at
        // vertCount - 4 and link 1 at vertCount - 2.
        EXPECT_EQ(header.vertCount - 4 + 2 * i, polygon.vertices[0]);
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(bakedView.offMeshLinks()[i].start[c], tile->vertices[polygon.vertices[0] * 3 + c]);
            EXPECT_FLOAT_EQ(bakedView.offMeshLinks()[i].end[c], tile->vertices[polygon.vertices[1] * 3 + c]);
        }
    }
    for (int32_t i = 0; i < header.offMeshBase; ++i)
        EXPECT_EQ(kNavPolygonGround, tile->polygons[i].type());
    // Both links still carry paths across the gap.
    EXPECT_TRUE(carvePath(m_Query.get(), Vector3f(0.5f, 0, 0.5f), Vector3f(3.5f, 0, 0.5f)).complete());
    EXPECT_TRUE(carvePath(m_Query.get(), Vector3f(0.5f, 0, 3.5f), Vector3f(3.5f, 0, 3.5f)).complete());
}

TEST_F(CarveTileTest, CarvedPolygonsGetFanDetailsUnlessTheTileHoldsAHeightMesh)
{
    // The same carve runs on a tile without a height mesh and then on one with it, because the cut
    // pieces get their detail triangles in different ways.
    for (bool heightMesh : {false, true}) {
        NavLayoutOptions options;
        options.heightMesh = heightMesh;
        Load(navTileGridSet(1, 4, options));
        ASSERT_TRUE(navStatusSucceeded(
            carveSlot(m_Mesh.get(), 0, CarveBoxes().add(Vector3f(2, 0.5f, 2), Vector3f(0.2f, 0.5f, 0.2f)))));
        ExpectValidTile();
        const dtMeshTile* tile = Tile();
        // 16 cells: the 4 round the centre are cut, the other 12 are taken over.
        ASSERT_GT(tile->header->polyCount, 12);
        int carved = 0;
        for (int32_t i = 0; i < tile->header->polyCount; ++i) {
            const NavMeshPolygon& polygon = tile->polygons[i];
            const PolygonDetailRange& range = tile->detailRanges[i];
            // No polygon has detail vertices of its own, so the detail triangles can only refer to
            // the polygon's corners.
            EXPECT_EQ(0, range.vertexCount) << heightMesh;
            bool cut = false;
            for (int k = 0; k < polygon.vertexCount; ++k) {
                const float* v = &tile->vertices[polygon.vertices[k] * 3];
                // The grid's corners lie on whole numbers. The cut reaches 1.3..2.7, so a corner
                // with a fraction marks a piece made by the carve.
                cut = cut || std::fabs(v[0] - std::round(v[0])) > 0.001f || std::fabs(v[2] - std::round(v[2])) > 0.001f;
            }
            if (!cut)
                continue;
            ++carved;
            if (heightMesh) {
                // The source cell's two triangles, indices kept within the piece.
                EXPECT_EQ(2, range.triangleCount);
                for (uint32_t t = 0; t < range.triangleCount; ++t)
                    for (uint16_t index : tile->detailTriangles[range.triangleBase + t].vertices)
                        EXPECT_LT(index, polygon.vertexCount);
                continue;
            }
            const int n = polygon.vertexCount;
            ASSERT_EQ(n - 2, range.triangleCount);
            for (int j = 0; j < n - 2; ++j) {
                const DetailTriangle& triangle = tile->detailTriangles[range.triangleBase + uint32_t(j)];
                EXPECT_EQ(0, triangle.vertices[0]);
                EXPECT_EQ(j + 1, triangle.vertices[1]);
                EXPECT_EQ(j + 2, triangle.vertices[2]);
                // The edge from j + 1 to j + 2 lies on the outline in every triangle of the fan,
                // hence the 4. The edge leaving vertex 0 does so only in the first triangle (1),
                // the one returning to it only in the last (16). A quad gives 5 and 20, a lone
                // triangle 21.
                EXPECT_EQ(4 | (j == 0 ? 1 : 0) | (j == n - 3 ? 16 : 0), triangle.edgeFlags);
            }
        }
        // Each of the four cells round the centre leaves at least one piece. Without this count
        // the checks above could pass by never running.
        EXPECT_GE(carved, 4) << heightMesh;
    }
}

TEST_F(CarveTileTest, ABoxWithADegenerateAxisLeavesTheTileAsItIs)
{
    Load(navTileGridSet(1, 4));
    // Kept to compare addresses: an equal pointer afterwards means that the blob was not replaced,
    // not even by one with equal content.
    const uint8_t* blob = Tile()->blob;
    const NavTileRef ref = tileRefOf(m_Mesh.get(), Tile());
    EXPECT_TRUE(navStatusSucceeded(carveSlot(
        m_Mesh.get(), 0, CarveBoxes().add(Vector3f(2, 0.5f, 2), Vector3f(1, 0.5f, 1), 0.0f, Vector3f(1, 1, 0)))));
    EXPECT_EQ(blob, Tile()->blob);
    EXPECT_EQ(ref, tileRefOf(m_Mesh.get(), Tile()));
    // An empty list of boxes ends the same way: the call succeeds and the tile is not rebuilt.
    EXPECT_TRUE(navStatusSucceeded(carveSlot(m_Mesh.get(), 0, CarveBoxes())));
    EXPECT_EQ(blob, Tile()->blob);
}

TEST_F(CarveTileTest, ARebuiltTileTheMeshRefusesLeavesTheTileAsItWas)
{
    // References hold 16 polygon indices: the 16 cells fit, the cut tile's pieces do not.
    NavTileBuilder builder(0, 0);
    builder.addGrid(4, 4, 1.0f, 0.0f, 0.0f, 0.0f);
    NavMeshParams params = navLayoutParams(4, 4);
    // Set before the mesh is loaded, since the limit on polygon indices comes from these
    // parameters.
    params.maxPolys = 16;
    NavTileSetBuilder set(params);
    set.addTile(builder.build());
    Load(set.build());
    const NavTileRef ref = tileRefOf(m_Mesh.get(), Tile());
    ASSERT_EQ(16, Tile()->header->polyCount);

    const NavStatus status =
        carveSlot(m_Mesh.get(), 0, CarveBoxes().add(Vector3f(2, 0.5f, 2), Vector3f(0.2f, 0.5f, 0.2f)));
    EXPECT_TRUE(navStatusFailed(status));
    // A refused rebuild must not leave the slot empty. The checks that follow show the old tile in
    // place under its old reference, present once and still valid.
    ASSERT_NE(nullptr, Tile()->header);
    EXPECT_EQ(16, Tile()->header->polyCount);
    EXPECT_EQ(ref, tileRefOf(m_Mesh.get(), Tile()));
    EXPECT_EQ(1, m_Mesh->activeTileCount);
    ExpectValidTile();
    // Runs through the middle, where the cut would have been, so the restored tile's polygons must
    // be linked to each other and not just present.
    EXPECT_TRUE(carvePath(m_Query.get(), Vector3f(0.5f, 0, 0.5f), Vector3f(3.5f, 0, 3.5f)).complete());
}

}  // namespace

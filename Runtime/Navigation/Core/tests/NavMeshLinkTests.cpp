// Links of the navigation mesh: inside a tile, across tile borders (partial portals, height
// tolerance), through baked off-mesh links and between the layers of one cell; their removal
// with a tile; and the spatial visits and nearest-polygon lookups they are built on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

namespace {

/// The links of one polygon in list order.
std::vector<PolygonLink> linksOf(const dtMeshTile* tile, int polygon)
{
    std::vector<PolygonLink> links;
    // The list is threaded through the tile's link array by index and ends at kNavNullLink. A
    // polygon without links starts at that value, so the result is empty. The records are copied
    // out, so the vector keeps its contents when the mesh changes later.
    for (uint32_t i = tile->polygons[polygon].firstLink; i != kNavNullLink; i = tile->links[i].next)
        links.push_back(tile->links[i]);
    return links;
}

/// The links of every polygon of a tile that lead into another tile.
std::vector<PolygonLink> linksInto(const dtNavMesh* mesh, const dtMeshTile* tile, const dtMeshTile* target)
{
    std::vector<PolygonLink> found;
    // Only the slot part of a link's target is compared, not the whole reference. The target
    // pointer must therefore still belong to the mesh, because its slot is computed from its place
    // there.
    for (int32_t p = 0; p < tile->header->polyCount; ++p)
        for (const PolygonLink& link : linksOf(tile, p))
            if (decodePolyRefSlot(mesh, link.target) == uint32_t(slotIndexOf(mesh, target)))
                found.push_back(link);
    return found;
}

// Free records are chained through the same next field and end value as the polygons' own lists. A
// link that is removed properly therefore shows up here as one more record, which is how the
// erasure tests detect leaks.
int freeLinkCount(const dtMeshTile* tile)
{
    int count = 0;
    for (uint32_t i = tile->linkFreeList; i != kNavNullLink; i = tile->links[i].next)
        ++count;
    return count;
}

// Keeps the size of each batch next to the flattened references. The sizes show how the visit was
// split up, and the references show what was found and in which order.
struct BatchRecorder : dtQueryCallback {
    std::vector<int> batches;
    std::vector<NavPolyRef> references;
    void visitPolygons(const dtMeshTile*, const NavPolyRef* refs, const NavMeshPolygon* const*, int count) override
    {
        batches.push_back(count);
        references.insert(references.end(), refs, refs + count);
    }
};

/// Two tiles side by side along x (tile width 2): the left square at height 0, the right one
/// with its facing edge from height yNear (at z 0) to yFar (at z 2).
std::vector<uint8_t> steppedPair(float yNear, float yFar, float climb)
{
    NavTileSetBuilder set(navLayoutParams(2, 2));
    NavTileBuilder left(0, 0);
    left.setAgent(2, 0.5f, climb);
    left.addRectangle(0, 0, 2, 2, 0);
    set.addTile(left.build());
    NavTileBuilder right(1, 0);
    right.setAgent(2, 0.5f, climb);
    // The first two vertices form the border edge at x = 2, running from z 0 to z 2. Height
    // changes only along z, so the facing edge has exactly the two end heights passed in, and the
    // tile stays planar.
    right.addPolygon({right.addVertex(2, yNear, 0), right.addVertex(2, yFar, 2), right.addVertex(4, yFar, 2),
                      right.addVertex(4, yNear, 0)});
    set.addTile(right.build());
    return set.build();
}

}  // namespace

TEST(NavMeshLinks, InternalLinksComeInAscendingEdgeOrder)
{
    NavTileSetBuilder set(navLayoutParams(10, 10));
    NavTileBuilder tile(0, 0);
    // The grid numbers its cells row by row, so the cell at x 1, z 1 gets index 1 * 3 + 1 = 4. It
    // is the one cell of the nine with a neighbour on all four sides.
    tile.addGrid(3, 3, 1, 0, 0, 0);
    set.addTile(tile.build());
    NavMeshPointer mesh = loadNavTileSet(set.build());
    const dtMeshTile* loaded = tileAtIndex(mesh.get(), 0);
    // The middle cell (polygon 4) borders polygons 3 (x = 1, edge 0), 7 (z = 2, edge 1),
    // 5 (x = 2, edge 2) and 1 (z = 1, edge 3).
    std::vector<PolygonLink> links = linksOf(loaded, 4);
    ASSERT_EQ(4u, links.size());
    // Listed by edge number, so position i in the table is both the expected edge and the expected
    // place in the list. A list built in the opposite order would fail on the first entry.
    const int neighbours[] = {3, 7, 5, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i, links[i].edge);
        // The first reference of a tile has polygon index 0, so or-ing an index into it gives the
        // full reference of that polygon.
        EXPECT_EQ(firstPolyRefOf(mesh.get(), loaded) | uint32_t(neighbours[i]), links[i].target);
        EXPECT_EQ(kNavSideInsideTile, links[i].side);
    }
}

TEST(NavMeshLinks, BorderEdgesOfNeighbouringTilesLinkBothWays)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    const dtMeshTile* origin = findTileAtCell(mesh.get(), 0, 0, 0);
    const dtMeshTile* right = findTileAtCell(mesh.get(), 1, 0, 0);
    const dtMeshTile* above = findTileAtCell(mesh.get(), 0, 1, 0);
    const dtMeshTile* diagonal = findTileAtCell(mesh.get(), 1, 1, 0);
    std::vector<PolygonLink> toRight = linksInto(mesh.get(), origin, right);
    ASSERT_EQ(4u, toRight.size());  // one per cell along the shared edge
    for (const PolygonLink& link : toRight) {
        EXPECT_EQ(kNavSidePlusX, link.side);
        // The cells of both tiles line up along the border, so each portal spans its whole edge.
        // Portal limits are fractions of the edge scaled to 0..255.
        EXPECT_EQ(0, link.portalMin);
        EXPECT_EQ(255, link.portalMax);
    }
    EXPECT_EQ(4u, linksInto(mesh.get(), right, origin).size());
    for (const PolygonLink& link : linksInto(mesh.get(), origin, above))
        EXPECT_EQ(kNavSidePlusZ, link.side);
    EXPECT_EQ(4u, linksInto(mesh.get(), above, origin).size());
    EXPECT_EQ(0u, linksInto(mesh.get(), origin, diagonal).size());  // no shared edge
}

TEST(NavMeshLinks, TilesCloseEnoughLinkWithPortalsOverTheOverlap)
{
    // The gap is 0.005 here and 0.02 further down. The first still counts as touching and the
    // second does not, so the tolerance across a border lies between the two.
    NavMeshPointer near = loadNavTileSet(navTwoTilesApartTileSet(0.005f));
    const dtMeshTile* left = tileAtIndex(near.get(), 0);
    const dtMeshTile* right = tileAtIndex(near.get(), 1);
    std::vector<PolygonLink> fromLeft = linksInto(near.get(), left, right);
    std::vector<PolygonLink> fromRight = linksInto(near.get(), right, left);
    ASSERT_EQ(1u, fromLeft.size());
    ASSERT_EQ(1u, fromRight.size());
    // The left edge runs from z 2 down to z 0 and meets the right tile on z 1..2: its first half.
    EXPECT_EQ(kNavSidePlusX, fromLeft[0].side);
    EXPECT_EQ(0, fromLeft[0].portalMin);
    // Half of the edge is 0.5 * 255 = 127.5, and the stored limit is the whole number below it.
    EXPECT_EQ(127, fromLeft[0].portalMax);
    // The right edge runs from z 1 up to z 3: its first half too.
    EXPECT_EQ(kNavSideMinusX, fromRight[0].side);
    EXPECT_EQ(0, fromRight[0].portalMin);
    EXPECT_EQ(127, fromRight[0].portalMax);

    NavMeshPointer far = loadNavTileSet(navTwoTilesApartTileSet(0.02f));
    // Both directions are checked because each tile holds its own link records. A one-sided link
    // would let a path cross the gap one way and not the other.
    EXPECT_EQ(0u, linksInto(far.get(), tileAtIndex(far.get(), 0), tileAtIndex(far.get(), 1)).size());
    EXPECT_EQ(0u, linksInto(far.get(), tileAtIndex(far.get(), 1), tileAtIndex(far.get(), 0)).size());
}

TEST(NavMeshLinks, BorderEdgesLinkOnlyWithinTwiceTheClimbOrWhereTheyCross)
{
    // The climb passed below is 0.4, so edges may differ by up to 0.8 in height. A step of 0.7
    // links and one of 1.0 does not. In "crossing" both ends are 1.0 away, but the edge passes
    // through height 0 in between; in "one end within" the far end at 0.5 is enough.
    struct Case {
        const char* name;
        float yNear, yFar;
        bool linked;
    } cases[] = {
        {"level", 0.0f, 0.0f, true},
        {"within twice the climb", 0.7f, 0.7f, true},
        {"above twice the climb", 1.0f, 1.0f, false},
        {"below twice the climb", -1.0f, -1.0f, false},
        {"crossing", -1.0f, 1.0f, true},
        {"one end within", 1.0f, 0.5f, true},
    };
    for (const Case& test : cases) {
        // The left tile lies at height 0, so yNear and yFar are directly the height differences at
        // the two ends of the shared edge.
        NavMeshPointer mesh = loadNavTileSet(steppedPair(test.yNear, test.yFar, 0.4f));
        size_t links = linksInto(mesh.get(), tileAtIndex(mesh.get(), 0), tileAtIndex(mesh.get(), 1)).size();
        EXPECT_EQ(test.linked ? 1u : 0u, links) << test.name;
    }
}

TEST(NavMeshLinks, ErasingATileRemovesTheLinksIntoIt)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    const dtMeshTile* origin = findTileAtCell(mesh.get(), 0, 0, 0);
    const dtMeshTile* right = findTileAtCell(mesh.get(), 1, 0, 0);
    // Taken after loading, when the links of the border cells are already in use, so the
    // difference after the erasure counts just the records given back.
    int freeBefore = freeLinkCount(origin);
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), right), nullptr, nullptr));
    // The origin tile held one link for each of its four cells along the shared edge, and all four
    // records must return to its own free list.
    EXPECT_EQ(freeBefore + 4, freeLinkCount(origin));
    // The erased tile's pointer is used here just to compute its slot. Looking through each
    // polygon's list catches a link that was counted as freed but is still chained.
    for (int32_t p = 0; p < origin->header->polyCount; ++p)
        for (const PolygonLink& link : linksOf(origin, p))
            EXPECT_NE(uint32_t(slotIndexOf(mesh.get(), right)), decodePolyRefSlot(mesh.get(), link.target));
    // The links to the tile above share the same lists and pool as the removed ones, so they would
    // be the first to suffer from a wrong unlink.
    EXPECT_EQ(4u, linksInto(mesh.get(), origin, findTileAtCell(mesh.get(), 0, 1, 0)).size());
}

TEST(NavMeshLinks, ExhaustedLinkCapacityStillInsertsTheTile)
{
    NavTileSetBuilder set(navLayoutParams(10, 10));
    NavTileBuilder tile(0, 0);
    // Three cells in a row share two edges, and each shared edge needs a link from either side: 2
    // * 2 = 4.
    tile.addGrid(3, 1, 1, 0, 0, 0);  // 4 internal links wanted
    tile.setLinkCapacity(3);
    set.addTile(tile.build());
    NavStatus status;
    NavMeshPointer mesh = loadNavTileSet(set.build(), &status);
    EXPECT_EQ(kNavSuccess, status);
    const dtMeshTile* loaded = tileAtIndex(mesh.get(), 0);
    // The sum is checked rather than the single lists, so the test does not fix which of the four
    // links goes missing. The tile must load with success all the same.
    EXPECT_EQ(3u, linksOf(loaded, 0).size() + linksOf(loaded, 1).size() + linksOf(loaded, 2).size());
    EXPECT_EQ(kNavNullLink, loaded->linkFreeList);
}

TEST(NavMeshLinks, VisitorsGetBatchesOfAtMost32)
{
    for (bool boundsTree : {true, false}) {
        NavTileSetBuilder set(navLayoutParams(40, 40));
        NavTileBuilder tile(0, 0);
        // Both ways of searching a tile, through the bounds tree and by plain scan, fill batches
        // of their own accord, so each must respect the limit.
        tile.setBoundsTree(boundsTree);
        tile.addGrid(33, 1, 1, 0, 0, 0);
        set.addTile(tile.build());
        NavMeshPointer mesh = loadNavTileSet(set.build());
        BatchRecorder recorder;
        // The box spans x -0.5 to 33.5 and so covers the 33 cells. The first 32 fill one batch and
        // the last cell must come in a second, smaller one.
        const float center[3] = {16.5f, 0, 0.5f}, extents[3] = {17, 1, 1};
        EXPECT_EQ(kNavSuccess, visitPolysInBox(mesh.get(), center, extents, recorder));
        EXPECT_EQ((std::vector<int>{32, 1}), recorder.batches) << boundsTree;

        BatchRecorder exactly32;
        // The box spans x 0.1 to 31.9, which touches cells 0 to 31 and leaves out the cell at 32.
        // A count that exactly fills a batch must not be followed by an empty one.
        const float center32[3] = {16.0f, 0, 0.5f}, extents32[3] = {15.9f, 1, 0.4f};
        visitPolysInTile(mesh.get(), tileAtIndex(mesh.get(), 0), center32, extents32, exactly32);
        EXPECT_EQ((std::vector<int>{32}), exactly32.batches) << boundsTree;
    }
}

TEST(NavMeshLinks, BoundsTreeAndPlainScanFindTheSamePolygons)
{
    // The box spans x 4.3 to 6.7 and z 1.6 to 2.8, so it overlaps three columns and two rows of
    // unit cells.
    const float center[3] = {5.5f, 0, 2.2f}, extents[3] = {1.2f, 0.5f, 0.6f};
    std::vector<NavPolyRef> found[2];
    for (int withTree = 0; withTree < 2; ++withTree) {
        NavLayoutOptions options;
        options.boundsTree = withTree == 1;
        NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet(options), nullptr);
        BatchRecorder recorder;
        visitPolysInBox(mesh.get(), center, extents, recorder);
        found[withTree] = recorder.references;
        // The tree and the scan may meet the polygons in different orders. Sorting leaves just the
        // set of polygons to compare.
        std::sort(found[withTree].begin(), found[withTree].end());
    }
    EXPECT_EQ(6u, found[0].size());  // cells x 4..6 by z 1..2
    EXPECT_EQ(found[0], found[1]);
}

TEST(NavMeshLinks, NearestPolygonTiesKeepTheFirstVisited)
{
    for (bool boundsTree : {false, true}) {
        NavTileSetBuilder set(navLayoutParams(10, 10));
        NavTileBuilder tile(0, 0);
        tile.setBoundsTree(boundsTree);
        tile.addRectangle(0, 0, 1, 1, 0);
        tile.addRectangle(1, 0, 2, 1, 0);
        set.addTile(tile.build());
        NavMeshPointer mesh = loadNavTileSet(set.build());
        const dtMeshTile* loaded = tileAtIndex(mesh.get(), 0);
        BatchRecorder order;
        const float center[3] = {1.0f, 0.5f, 0.5f}, extents[3] = {1, 1, 1};
        // The visiting order is recorded first rather than assumed, since it may depend on whether
        // the tile has a bounds tree. The nearest-polygon lookup is then held to whatever came
        // first.
        visitPolysInTile(mesh.get(), loaded, center, extents, order);
        ASSERT_EQ(2u, order.references.size());
        float nearest[3];
        // Both squares are at the same distance from a point above their shared edge.
        EXPECT_EQ(order.references[0], findNearestPolyInTile(mesh.get(), loaded, center, extents, nearest));
        // The nearest point lies straight below the centre, on the shared edge at height 0, at
        // distance 0.5 from either square.
        EXPECT_FLOAT_EQ(1.0f, nearest[0]);
        EXPECT_FLOAT_EQ(0.0f, nearest[1]);

        if (!boundsTree) {
            // (The tree clamps a box outside the tile to the tile's border, so it would find one.)
            const float nowhere[3] = {8, 0, 8}, small[3] = {0.1f, 0.1f, 0.1f};
            EXPECT_EQ(0u, findNearestPolyInTile(mesh.get(), loaded, nowhere, small, nearest));
            // The lookup above left 1.0 in this value, so reading 0 proves that a search without a
            // result clears the point instead of leaving the old one.
            EXPECT_EQ(0.0f, nearest[0]);
        }
    }
}

TEST(NavMeshLinks, ProjectionUsesDetailTrianglesOrTheHeightMeshFan)
{
    for (bool heightMesh : {false, true}) {
        NavTileBuilder tile(0, 0);
        tile.setHeightMesh(heightMesh);
        // The plane y = x over 0..2 by 0..2, and a flat square beside it.
        tile.addPolygon({tile.addVertex(0, 0, 0), tile.addVertex(0, 0, 2), tile.addVertex(2, 2, 2),
                         tile.addVertex(2, 2, 0)});
        tile.addRectangle(4, 0, 5, 1, 0);
        std::vector<uint8_t> blob = tile.build();
        // Changed in the tile's bytes before they are added to the set, so that the loaded mesh
        // sees a polygon with a detail range but no triangles in it.
        NavTileBlobView(blob).detailRanges()[1].triangleCount = 0;  // the square keeps no detail triangles
        NavTileSetBuilder set(navLayoutParams(10, 10));
        set.addTile(blob);
        NavMeshPointer mesh = loadNavTileSet(set.build());
        const dtMeshTile* loaded = tileAtIndex(mesh.get(), 0);

        // On the unbounded plane y = x the nearest point to (1, 5, 1) has x = y = (1 + 5) / 2 = 3.
        // That is outside the polygon, so the result has to be pulled back to the edge at x = 2.
        const float point[3] = {1, 5, 1};
        float out[3] = {9, 9, 9};
        projectOntoTilePoly(loaded, &loaded->polygons[0], point, out);
        EXPECT_FLOAT_EQ(2.0f, out[0]);  // the plane's nearest point lies beyond its x = 2 edge
        EXPECT_FLOAT_EQ(2.0f, out[1]);
        EXPECT_FLOAT_EQ(1.0f, out[2]);

        const float beside[3] = {4.5f, 1, 0.5f};
        // The 9s are markers that no correct projection yields, so an output that was never
        // written can be told from a result.
        float flat[3] = {9, 9, 9};
        projectOntoTilePoly(loaded, &loaded->polygons[1], beside, flat);
        if (heightMesh) {
            EXPECT_FLOAT_EQ(0.0f, flat[1]);  // the polygon's own fan
        } else {
            // A caller has to fill the output before the call if it may meet a polygon without
            // detail triangles, since nothing reports that the point was not projected.
            EXPECT_FLOAT_EQ(9.0f, flat[1]);  // no detail triangle: left unchanged
        }
    }
}

TEST(NavMeshLinks, BakedOffMeshLinksLinkTheirEndsAndOnlyTwoWayLinksBack)
{
    NavMeshPointer mesh = loadNavTileSet(navOffMeshLinkTileSet());
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 0);
    NavPolyRef base = firstPolyRefOf(mesh.get(), tile);
    ASSERT_EQ(2, tile->header->offMeshLinkCount);
    const float at[2][3] = {{0.5f, 0, 0.5f}, {0.5f, 0, 3.5f}};
    const float to[2][3] = {{3.5f, 0, 0.5f}, {3.5f, 0, 3.5f}};
    for (int i = 0; i < 2; ++i) {
        const TileOffMeshLink& link = tile->offMeshLinks[i];
        EXPECT_EQ(kNavSideInsideTile, link.side);
        std::vector<PolygonLink> links = linksOf(tile, link.polygon);
        ASSERT_EQ(2u, links.size()) << i;
        // The end link was pushed last, so it comes first.
        EXPECT_EQ(1, links[0].edge);
        EXPECT_EQ(0, links[1].edge);
        // Edge 0 stands for the start of the link and edge 1 for its end, so the two targets are
        // the polygons the ends were snapped to.
        NavPolyRef startPolygon = links[1].target, endPolygon = links[0].target;
        float nearest[3];
        const float extents[3] = {0.1f, 0.1f, 0.1f};
        EXPECT_EQ(findNearestPolyInTile(mesh.get(), tile, at[i], extents, nearest), startPolygon);
        EXPECT_EQ(findNearestPolyInTile(mesh.get(), tile, to[i], extents, nearest), endPolygon);

        // Counts the links in the landing polygon's list that lead to this link's polygon. Masking
        // the reference down to its index is enough because both ends lie in this same tile.
        auto linksBack = [&](NavPolyRef landing) {
            int count = 0;
            for (const PolygonLink& back : linksOf(tile, int(landing & polyIndexMask(mesh.get()))))
                if (back.target == (base | link.polygon)) {
                    EXPECT_EQ(kNavEdgeToOffMeshLink, back.edge);
                    ++count;
                }
            return count;
        };
        EXPECT_EQ(1, linksBack(startPolygon)) << i;
        EXPECT_EQ(i == 0 ? 1 : 0, linksBack(endPolygon)) << i;  // link 1 is one-way

        float start[3], end[3];
        // The polygon the path comes from decides the direction. Coming from the start polygon
        // gives start then end, and coming from the end polygon, as in the second call, gives them
        // swapped. This also holds for the one-way link.
        ASSERT_EQ(kNavSuccess, offMeshLinkEndpoints(mesh.get(), startPolygon, base | link.polygon, start, end));
        EXPECT_FLOAT_EQ(at[i][0], start[0]);
        EXPECT_FLOAT_EQ(to[i][0], end[0]);
        ASSERT_EQ(kNavSuccess, offMeshLinkEndpoints(mesh.get(), endPolygon, base | link.polygon, start, end));
        EXPECT_FLOAT_EQ(to[i][0], start[0]);
    }
    EXPECT_EQ(kNavFailure, offMeshLinkEndpoints(mesh.get(), 0, base | 0, nullptr, nullptr));  // a ground polygon
}

TEST(NavMeshLinks, AnOffMeshLinkEndingInTheCellLinksToTheOtherLayer)
{
    NavTileSetBuilder set(navLayoutParams(4, 4));
    NavTileBuilder ground(0, 0, 0);
    // A tree clamps a box outside the tile to the tile's border, so a lookup at height 3 could
    // match the ground layer. The plain scan keeps the two layers apart.
    ground.setBoundsTree(false);
    ground.addGrid(4, 4, 1, 0, 0, 0);
    // The end lies over the same cell as the start but at height 3, where the upper layer is. The
    // target tile thus differs by layer and not by cell.
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {2.5f, 3, 2.5f};
    ground.addOffMeshLink(start, end, 0.5f, true);
    set.addTile(ground.build());
    NavTileBuilder upper(0, 0, 1);
    upper.setBoundsTree(false);
    upper.addGrid(4, 4, 1, 0, 0, 3);
    set.addTile(upper.build());
    NavMeshPointer mesh = loadNavTileSet(set.build());
    const dtMeshTile* groundTile = findTileAtCell(mesh.get(), 0, 0, 0);
    const dtMeshTile* upperTile = findTileAtCell(mesh.get(), 0, 0, 1);
    int linkPolygon = groundTile->offMeshLinks[0].polygon;

    std::vector<PolygonLink> links = linksOf(groundTile, linkPolygon);
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(1, links[0].edge);
    EXPECT_EQ(uint32_t(slotIndexOf(mesh.get(), upperTile)), decodePolyRefSlot(mesh.get(), links[0].target));
    // The side describes the step between cells, and both layers share one, so it reads as inside
    // the tile although the target is in another slot.
    EXPECT_EQ(kNavSideInsideTile, links[0].side);
    EXPECT_EQ(1u, linksInto(mesh.get(), upperTile, groundTile).size());  // the way back

    // Erasing the upper layer takes the links into it away.
    int freeBefore = freeLinkCount(groundTile);
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), upperTile), nullptr, nullptr));
    // The link to the start polygon remains, as it never left the ground tile.
    EXPECT_EQ(1u, linksOf(groundTile, linkPolygon).size());
    EXPECT_EQ(freeBefore + 1, freeLinkCount(groundTile));
}

TEST(NavMeshLinks, OffMeshLinksIntoTheNeighbourTileLinkWhenItArrives)
{
    NavTileSetBuilder set(navLayoutParams(4, 4));
    NavTileBuilder left(0, 0);
    left.addGrid(4, 4, 1, 0, 0, 0);
    const float start[3] = {3.5f, 0, 1.5f}, end[3] = {5.5f, 0, 1.5f};
    left.addOffMeshLink(start, end, 0.5f, true);
    set.addTile(left.build());
    NavTileBuilder right(1, 0);
    right.addGrid(4, 4, 1, 4, 0, 0);
    // Kept in a variable because the same bytes are inserted again below. It is declared before
    // the mesh and so is destroyed after it.
    std::vector<uint8_t> rightBlob = right.build();
    set.addTile(rightBlob);
    NavMeshPointer mesh = loadNavTileSet(set.build());
    const dtMeshTile* leftTile = findTileAtCell(mesh.get(), 0, 0, 0);
    const dtMeshTile* rightTile = findTileAtCell(mesh.get(), 1, 0, 0);
    ASSERT_EQ(kNavSidePlusX, leftTile->offMeshLinks[0].side);
    int linkPolygon = leftTile->offMeshLinks[0].polygon;
    std::vector<PolygonLink> links = linksOf(leftTile, linkPolygon);
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(kNavSidePlusX, links[0].side);
    EXPECT_EQ(uint32_t(slotIndexOf(mesh.get(), rightTile)), decodePolyRefSlot(mesh.get(), links[0].target));

    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), rightTile), nullptr, nullptr));
    // Just the start link is left. The baked link itself belongs to the left tile and waits there
    // without an end.
    EXPECT_EQ(1u, linksOf(leftTile, linkPolygon).size());
    ASSERT_EQ(kNavSuccess, insertTile(mesh.get(), rightBlob.data(), int32_t(rightBlob.size()), 0, 0, nullptr));
    // Inserting the neighbour again must restore the end link of a tile that was already in place,
    // not only link the new tile's own records.
    EXPECT_EQ(2u, linksOf(leftTile, linkPolygon).size());
}

TEST(NavMeshLinks, AWideBoxVisitsTheTilesInRowOrder)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    // Consecutive batches of one tile count once. A visit that returned to a tile after another
    // one would list it twice and fail the comparison.
    struct TileOrder : dtQueryCallback {
        std::vector<const dtMeshTile*> tiles;
        void visitPolygons(const dtMeshTile* tile, const NavPolyRef*, const NavMeshPolygon* const*, int) override
        {
            if (tiles.empty() || tiles.back() != tile)
                tiles.push_back(tile);
        }
    };
    const std::vector<const dtMeshTile*> rowOrder = {
        findTileAtCell(mesh.get(), 0, 0, 0), findTileAtCell(mesh.get(), 1, 0, 0), findTileAtCell(mesh.get(), 0, 1, 0),
        findTileAtCell(mesh.get(), 1, 1, 0)};
    const float center[3] = {4, 0, 4};
    // The centre is the corner where the four tiles meet, so the first box spans 1 to 7 on x and z
    // and touches each of them. The second reaches far beyond the grid and must still give the
    // same tiles in the same order.
    const float fitting[3] = {3, 1, 3}, wide[3] = {1e9f, 1, 1e9f};
    TileOrder near, far;
    visitPolysInBox(mesh.get(), center, fitting, near);
    visitPolysInBox(mesh.get(), center, wide, far);
    EXPECT_EQ(rowOrder, near.tiles);
    EXPECT_EQ(rowOrder, far.tiles);
}

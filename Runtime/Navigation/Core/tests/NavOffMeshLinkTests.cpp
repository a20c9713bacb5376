// Off-mesh links at run time: adding and removing dynamic links, their pools, references and
// entries; what a neighbour's erasure and a tile's replacement leave of them; and the
// properties of baked and dynamic off-mesh links.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

namespace {

/// One tile of 12 x 10 unit cells: 120 polygons.
std::vector<uint8_t> hundredTwentyPolygonSet(float climb = 0.4f)
{
    NavTileSetBuilder set(navLayoutParams(12, 12));
    NavTileBuilder tile(0, 0);
    tile.setAgent(2, 0.5f, climb);
    // The grid is 10 cells deep in a tile 12 deep, which leaves a strip without polygons at z 10
    // to 12. The snapping test relies on that strip.
    tile.addGrid(12, 10, 1, 0, 0, 0);
    set.addTile(tile.build());
    return set.build();
}

const TileDynamicLinkStore& storeOf(const dtNavMesh* mesh, const dtMeshTile* tile)
{
    // The stores run parallel to the tile slots. The reference returned is live, so tests can hold
    // it and watch the store change as links are added.
    return mesh->dynamicLinkStores[slotIndexOf(mesh, tile)];
}

// Finds the cell from x and z, so the tile coordinate named y comes from the point's z. Only layer
// 0 is searched, and the box is small enough that a point in the middle of a unit cell meets just
// that cell.
NavPolyRef polygonAt(const dtNavMesh* mesh, const float* point)
{
    int x = navTileCoordinate(point[0], mesh->origin[0], mesh->tileWidth);
    int y = navTileCoordinate(point[2], mesh->origin[2], mesh->tileHeight);
    const float extents[3] = {0.1f, 0.5f, 0.1f};
    return findNearestPolyInTile(mesh, findTileAtCell(mesh, x, y, 0), point, extents, nullptr);
}

int activeLinkCount(const TileDynamicLinkStore& store)
{
    int count = 0;
    // Active records are chained by index and end at -1, so a store without links has -1 as its
    // head and counts 0.
    for (int32_t i = store.activeHead; i != -1; i = store.links.records[i].next)
        ++count;
    return count;
}

}  // namespace

TEST(NavOffMeshLinks, TheFirstLinkTakesTheIndexAfterTheTilePolygonsAndGivesItBack)
{
    NavMeshPointer mesh = loadNavTileSet(hundredTwentyPolygonSet());
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 0);
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {5.5f, 0, 5.5f};
    uint32_t stamp = mesh->changeStamp;
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 42, true, 2);
    ASSERT_NE(0u, link);
    // The tile's polygons take the indices 0 to 119. The first dynamic link follows at 120, and so
    // shares the reference format without colliding with a polygon.
    EXPECT_EQ(firstPolyRefOf(mesh.get(), tile) | 120u, link);
    EXPECT_EQ(stamp + 1, mesh->changeStamp);

    const DynamicOffMeshLink* record = dynamicOffMeshLinkOf(mesh.get(), link);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(42u, record->userId);
    EXPECT_EQ(2, record->area);
    EXPECT_EQ(kNavSideInsideTile, record->side);
    EXPECT_FLOAT_EQ(0.5f, record->radius);
    // A new link starts with -1, the same value that a negative cost is stored as later, so it
    // means that no override is set.
    EXPECT_FLOAT_EQ(-1.0f, record->costOverride);
    EXPECT_FALSE(checkPolyRef(mesh.get(), link));  // not a tile polygon

    removeDynamicOffMeshLink(mesh.get(), link);
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(mesh.get(), link));
    EXPECT_EQ(stamp + 2, mesh->changeStamp);
    // The freed record is reused at once and the tile has not changed, so the new link gets the
    // very same reference. A holder of the old reference would now reach the new link.
    EXPECT_EQ(link, addDynamicOffMeshLink(mesh.get(), start, end, 7, false, 0));
}

TEST(NavOffMeshLinks, OwnAndPolygonEntriesLeadBothWays)
{
    NavMeshPointer mesh = loadNavTileSet(hundredTwentyPolygonSet());
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 0);
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {5.5f, 0, 5.5f};
    // Looked up before any link exists, so that the entries can later be compared with polygons
    // found independently of the links.
    NavPolyRef startPolygon = polygonAt(mesh.get(), start), endPolygon = polygonAt(mesh.get(), end);
    NavPolyRef twoWay = addDynamicOffMeshLink(mesh.get(), start, end, 1, true, 0);
    const float start2[3] = {8.5f, 0, 8.5f}, end2[3] = {2.5f, 0, 8.5f};
    NavPolyRef oneWay = addDynamicOffMeshLink(mesh.get(), start2, end2, 2, false, 0);
    ASSERT_NE(0u, twoWay);
    ASSERT_NE(0u, oneWay);

    // The link's own list: the end entry (edge 1) first, then the start (edge 0).
    const PolygonLink* own = firstRunTimeLinkOf(mesh.get(), tile, twoWay);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(endPolygon, own->target);
    EXPECT_EQ(1, own->edge);
    const PolygonLink* second = nextRunTimeLinkOf(mesh.get(), tile, own);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(startPolygon, second->target);
    EXPECT_EQ(0, second->edge);
    EXPECT_EQ(nullptr, nextRunTimeLinkOf(mesh.get(), tile, second));

    // Ground polygons have entries too, leading to the link. Their edge tells which end of the
    // link the polygon is: 0 for the start, 1 for the end.
    const PolygonLink* fromStart = firstRunTimeLinkOf(mesh.get(), tile, startPolygon);
    ASSERT_NE(nullptr, fromStart);
    EXPECT_EQ(twoWay, fromStart->target);
    EXPECT_EQ(0, fromStart->edge);
    const PolygonLink* fromEnd = firstRunTimeLinkOf(mesh.get(), tile, endPolygon);
    ASSERT_NE(nullptr, fromEnd);
    EXPECT_EQ(1, fromEnd->edge);
    EXPECT_EQ(kNavSideInsideTile, fromEnd->side);

    EXPECT_TRUE(isReachedFromPrevious(mesh.get(), startPolygon, twoWay));
    EXPECT_TRUE(isReachedFromPrevious(mesh.get(), endPolygon, twoWay));
    EXPECT_TRUE(isReachedFromPrevious(mesh.get(), polygonAt(mesh.get(), start2), oneWay));
    // A one-way link leaves no entry on its end polygon, so it cannot be entered from there. The
    // cases below, where either the previous reference is itself a link or the next one is not,
    // count as reached.
    EXPECT_FALSE(isReachedFromPrevious(mesh.get(), polygonAt(mesh.get(), end2), oneWay));
    EXPECT_TRUE(isReachedFromPrevious(mesh.get(), twoWay, oneWay));  // from a link
    EXPECT_TRUE(isReachedFromPrevious(mesh.get(), startPolygon, endPolygon));  // not a link

    float from[3], to[3];
    ASSERT_EQ(kNavSuccess, offMeshLinkEndpoints(mesh.get(), startPolygon, twoWay, from, to));
    EXPECT_FLOAT_EQ(0.5f, from[0]);
    EXPECT_FLOAT_EQ(5.5f, to[0]);
    // Coming from the end polygon swaps the two points, so that the first is where the path enters
    // the link.
    ASSERT_EQ(kNavSuccess, dynamicLinkEndpoints(mesh.get(), endPolygon, twoWay, from, to));
    EXPECT_FLOAT_EQ(5.5f, from[0]);
    EXPECT_FLOAT_EQ(0.5f, to[0]);
    // This polygon belongs to the other link. Without an entry between the two references no
    // direction can be chosen, and the call has to fail.
    EXPECT_EQ(kNavFailure, dynamicLinkEndpoints(mesh.get(), polygonAt(mesh.get(), start2), twoWay, from, to));

    removeDynamicOffMeshLink(mesh.get(), twoWay);
    EXPECT_EQ(nullptr, firstRunTimeLinkOf(mesh.get(), tile, startPolygon));
    EXPECT_EQ(nullptr, firstRunTimeLinkOf(mesh.get(), tile, endPolygon));
    // The one-way link stays active, so removing its neighbour in the list unlinked a single
    // record.
    EXPECT_EQ(1, activeLinkCount(storeOf(mesh.get(), tile)));
}

TEST(NavOffMeshLinks, TheFifthLinkGrowsThePoolFromFourToEight)
{
    NavMeshPointer mesh = loadNavTileSet(hundredTwentyPolygonSet());
    // A reference to the live store, read again after each added link to see the moment it grows.
    const TileDynamicLinkStore& store = storeOf(mesh.get(), tileAtIndex(mesh.get(), 0));
    for (int i = 0; i < 5; ++i) {
        const float start[3] = {0.5f + i, 0, 0.5f}, end[3] = {0.5f + i, 0, 5.5f};
        ASSERT_NE(0u, addDynamicOffMeshLink(mesh.get(), start, end, uint32_t(i), false, 0)) << i;
        EXPECT_EQ(i < 4 ? 4 : 8, store.links.capacity) << i;
    }
    EXPECT_EQ(5, activeLinkCount(store));
    // A one-way link needs two entries of its own and one on its start polygon. Five links take 5
    // * 3 = 15, and doubling from 4 goes through 8 to 16.
    EXPECT_EQ(16, store.entries.capacity);  // three entries per one-way link
}

TEST(NavOffMeshLinks, EndsMustSnapWithinRadiusAndClimb)
{
    // The climb is lowered to 0.05 so that it decides the next cases: a start 0.1 above the ground
    // is refused, and one 0.04 above it is accepted.
    NavMeshPointer mesh = loadNavTileSet(hundredTwentyPolygonSet(0.05f));
    const float end[3] = {5.5f, 0, 5.5f};
    const float high[3] = {0.5f, 0.1f, 0.5f};
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), high, end, 0, true, 0));
    const float low[3] = {0.5f, 0.04f, 0.5f};
    EXPECT_NE(0u, addDynamicOffMeshLink(mesh.get(), low, end, 0, true, 0));
    const float offMesh[3] = {0.5f, 0, 11.5f};  // z 10..12 holds no polygon
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), offMesh, end, 0, true, 0));
    const float outside[3] = {-3, 0, 0.5f};  // a cell without a tile
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), outside, end, 0, true, 0));
    // Of the four attempts one succeeded. The refused ones must not leave a half-made record in
    // the active list.
    EXPECT_EQ(1, activeLinkCount(storeOf(mesh.get(), tileAtIndex(mesh.get(), 0))));

    NavMeshPointer empty(createNavMesh());
    // A mesh without tiles has nothing to snap to, so the link is refused with a null reference.
    EXPECT_EQ(0u, addDynamicOffMeshLink(empty.get(), low, end, 0, true, 0));
}

TEST(NavOffMeshLinks, AnEndBeyondTheBorderLandsOnTheNeighbourTile)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    // Tiles are 4 wide, so the start at x 3.5 is in tile (0, 0) and the end at x 5.5 in tile (1,
    // 0). The link belongs to the tile of its start.
    const float start[3] = {3.5f, 0, 1.5f}, end[3] = {5.5f, 0, 1.5f};
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0);
    ASSERT_NE(0u, link);
    EXPECT_EQ(kNavSidePlusX, dynamicOffMeshLinkOf(mesh.get(), link)->side);
    const dtMeshTile* right = findTileAtCell(mesh.get(), 1, 0, 0);
    const PolygonLink* back = firstRunTimeLinkOf(mesh.get(), right, polygonAt(mesh.get(), end));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(link, back->target);
    // The side is given as seen from the tile that holds the entry, so the way back points
    // opposite to the link's own side.
    EXPECT_EQ(kNavSideMinusX, back->side);

    // Erasing the start tile takes the neighbour's way back with it.
    ASSERT_EQ(kNavSuccess,
              eraseTile(mesh.get(), tileRefOf(mesh.get(), findTileAtCell(mesh.get(), 0, 0, 0)), nullptr, nullptr));
    // An entry left here would lead from a living polygon to a link in a tile that is gone.
    EXPECT_EQ(nullptr, firstRunTimeLinkOf(mesh.get(), right, polygonAt(mesh.get(), end)));
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(mesh.get(), link));

    // Without a tile on that side the link is refused.
    const float edgeStart[3] = {7.5f, 0, 1.5f}, beyond[3] = {9.5f, 0, 1.5f};
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), edgeStart, beyond, 0, true, 0));
}

TEST(NavOffMeshLinks, ErasingTheEndTileLeavesTheLinkWithAnEndThatNoLongerResolves)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    const float start[3] = {3.5f, 0, 1.5f}, end[3] = {5.5f, 0, 1.5f};
    // Taken while the tile still exists, since the lookup could not find this polygon once the
    // tile is erased.
    NavPolyRef endPolygon = polygonAt(mesh.get(), end);
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0);
    ASSERT_EQ(kNavSuccess,
              eraseTile(mesh.get(), tileRefOf(mesh.get(), findTileAtCell(mesh.get(), 1, 0, 0)), nullptr, nullptr));
    // The link is stored with its start tile, so losing the end tile does not remove it.
    ASSERT_NE(nullptr, dynamicOffMeshLinkOf(mesh.get(), link));
    const PolygonLink* own = firstRunTimeLinkOf(mesh.get(), findTileAtCell(mesh.get(), 0, 0, 0), link);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(endPolygon, own->target);
    // The entry keeps the old target, so code that follows a link's entries must check the
    // reference before using it.
    EXPECT_FALSE(checkPolyRef(mesh.get(), own->target));
    removeDynamicOffMeshLink(mesh.get(), link);  // the stale end is passed over
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(mesh.get(), link));
}

TEST(NavOffMeshLinks, ATwoWayLinkInsideOneTileOutlivesItsMinusXPlusZNeighbour)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    // Tile (1, 0) covers x 4..8, z 0..4; its -x +z neighbour is tile (0, 1).
    const float start[3] = {4.5f, 0, 0.5f}, end[3] = {7.5f, 0, 3.5f};
    // The end polygon holds the way back of the two-way link, the entry whose survival the rest of
    // the test depends on.
    NavPolyRef endPolygon = polygonAt(mesh.get(), end);
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0);
    ASSERT_NE(0u, link);
    const dtMeshTile* tile = findTileAtCell(mesh.get(), 1, 0, 0);
    EXPECT_EQ(kNavSideInsideTile, firstRunTimeLinkOf(mesh.get(), tile, endPolygon)->side);

    ASSERT_EQ(kNavSuccess,
              eraseTile(mesh.get(), tileRefOf(mesh.get(), findTileAtCell(mesh.get(), 0, 1, 0)), nullptr, nullptr));
    // The link stays within tile (1, 0), so erasing the diagonal neighbour has no claim on it. If
    // the way back were lost, the link could still be taken from its start but no longer from its
    // end.
    EXPECT_TRUE(isReachedFromPrevious(mesh.get(), endPolygon, link));
    float from[3], to[3];
    EXPECT_EQ(kNavSuccess, offMeshLinkEndpoints(mesh.get(), endPolygon, link, from, to));
    EXPECT_FLOAT_EQ(7.5f, from[0]);
}

TEST(NavOffMeshLinks, ReferencesOfReplacedTilesAndFreedRecordsResolveToNothing)
{
    std::vector<uint8_t> set = nav2x2TileSet();
    NavMeshPointer mesh = loadNavTileSet(set);
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {2.5f, 0, 2.5f};
    NavPolyRef first = addDynamicOffMeshLink(mesh.get(), start, end, 1, true, 0);
    // Has the same ends as the first link. Equal links are accepted and kept as separate records,
    // so removing this one leaves the first in place.
    NavPolyRef second = addDynamicOffMeshLink(mesh.get(), start, end, 2, true, 0);
    ASSERT_NE(0u, second);
    removeDynamicOffMeshLink(mesh.get(), second);
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(mesh.get(), second));  // a freed record
    uint32_t userId = 0;
    EXPECT_EQ(kNavFailure, offMeshLinkUserId(mesh.get(), second, &userId));

    // Replace the tile and add a link again: it takes the same record under the new salt.
    ASSERT_EQ(kNavSuccess, loadTileFromSet(mesh.get(), set.data(), set.size(), 0));
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(mesh.get(), first));
    NavPolyRef renewed = addDynamicOffMeshLink(mesh.get(), start, end, 3, true, 0);
    ASSERT_NE(0u, renewed);
    EXPECT_NE(first, renewed);
    // The polygon part is equal and the references differ, so the salt alone separates the old
    // link from the new one. Comparing indices only would confuse them.
    EXPECT_EQ(decodePolyRefPolygon(mesh.get(), first), decodePolyRefPolygon(mesh.get(), renewed));
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(mesh.get(), first));
    EXPECT_FALSE(splitDynamicRef(mesh.get(), first, nullptr, nullptr));
    EXPECT_EQ(kNavFailure, setOffMeshLinkCostOverride(mesh.get(), first, 3.0f));
    removeDynamicOffMeshLink(mesh.get(), first);  // names nothing: the new link stays
    ASSERT_NE(nullptr, dynamicOffMeshLinkOf(mesh.get(), renewed));
    // Still the value of a new link, so the failed override through the old reference did not
    // write 3 into the record that now sits at the same index.
    EXPECT_FLOAT_EQ(-1.0f, dynamicOffMeshLinkOf(mesh.get(), renewed)->costOverride);
}

TEST(NavOffMeshLinks, AFailedGrowthLeavesNothingBehind)
{
    NavMeshPointer mesh = loadNavTileSet(hundredTwentyPolygonSet());
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 0);
    const TileDynamicLinkStore& store = storeOf(mesh.get(), tile);
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {5.5f, 0, 5.5f};
    uint32_t stamp = mesh->changeStamp;
    {
        // With 0 allocations allowed, the first pool to grow already fails.
        NavMemoryFailureGuard noMemory(0);
        EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0));
    }
    {
        NavMemoryFailureGuard recordsOnly(1);  // the record pool grows, the entry pool cannot
        EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0));
    }
    EXPECT_EQ(stamp, mesh->changeStamp);
    EXPECT_EQ(-1, store.activeHead);
    // The start polygon must not keep an entry for a link that was never completed.
    EXPECT_EQ(nullptr, firstRunTimeLinkOf(mesh.get(), tile, polygonAt(mesh.get(), start)));
    // Index 120 again: the record taken before the entry pool failed was given back. Had it
    // leaked, this link would get 121.
    EXPECT_EQ(firstPolyRefOf(mesh.get(), tile) | 120u, addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0));
}

TEST(NavOffMeshLinks, ResettingTheStoresRemovesEveryLink)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    const float start[3] = {3.5f, 0, 1.5f}, end[3] = {5.5f, 0, 1.5f};
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0);
    // The link crosses a border, so its entries are spread over the stores of two tiles. Both have
    // to be cleared, or the neighbour would keep a way back to nothing.
    resetDynamicLinkStores(mesh.get());
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(mesh.get(), link));
    EXPECT_EQ(nullptr, firstRunTimeLinkOf(mesh.get(), findTileAtCell(mesh.get(), 1, 0, 0), polygonAt(mesh.get(), end)));
    // After the reset the records are handed out from the first one again, which gives the same
    // reference as before.
    EXPECT_EQ(link, addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0));
}

TEST(NavOffMeshLinks, AreasWithoutAFilterBitAreRefusedOrImpassable)
{
    NavMeshPointer mesh = loadNavTileSet(hundredTwentyPolygonSet());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {5.5f, 0, 5.5f};
    // Each area needs its own bit in a 32-bit flag word, so 31 is the highest area that can be
    // used. For 32 and above the link is refused.
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 40));
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 32));
    EXPECT_NE(0u, addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 31));

    NavTileSetBuilder set(navLayoutParams(10, 10));
    NavTileBuilder tile(0, 0);
    // Baked data is not refused but loaded with its flags cleared, even though this rectangle has
    // each bit set. No filter can then match the polygon, which makes it impassable.
    tile.addRectangle(0, 0, 1, 1, 0, 40, 0xFFFFFFFFu);
    tile.addRectangle(1, 0, 2, 1, 0, 31, 1u << 31);
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {1.5f, 0, 0.5f};
    // The link's polygon follows the two rectangles and so has index 2. Its area 45 has no bit
    // either.
    tile.addOffMeshLink(a, b, 0.5f, true, 45, 0, 1);
    set.addTile(tile.build());
    NavMeshPointer areas = loadNavTileSet(set.build());
    const dtMeshTile* loaded = tileAtIndex(areas.get(), 0);
    EXPECT_EQ(0u, loaded->polygons[0].flags);
    EXPECT_EQ(1u << 31, loaded->polygons[1].flags);
    EXPECT_EQ(0u, loaded->polygons[2].flags);
    NavPolyRef linkRef = offMeshLinkRefInSlot(areas.get(), 0, 0);
    // Activating reports success for a valid link, yet the flags stay 0 because there is no bit to
    // set for its area.
    ASSERT_EQ(kNavSuccess, setOffMeshLinkActive(areas.get(), linkRef, 1));
    EXPECT_EQ(0u, loaded->polygons[2].flags);  // still no filter bit
}

TEST(NavOffMeshLinks, BakedLinkPropertiesCanBeReadAndChanged)
{
    NavTileSetBuilder set(navLayoutParams(10, 10));
    NavTileBuilder tile(0, 0);
    tile.addGrid(4, 1, 1, 0, 0, 0);
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {3.5f, 0, 0.5f};
    // One-way, area 3, user id 99. The four cells take the indices 0 to 3, so the link's polygon
    // is number 4.
    tile.addOffMeshLink(a, b, 0.5f, false, 3, 99, 1u << 3);
    set.addTile(tile.build());
    NavMeshPointer mesh = loadNavTileSet(set.build());
    const dtMeshTile* loaded = tileAtIndex(mesh.get(), 0);
    NavPolyRef link = offMeshLinkRefInSlot(mesh.get(), 0, 0);
    EXPECT_EQ(firstPolyRefOf(mesh.get(), loaded) | 4u, link);
    EXPECT_EQ(0, offMeshLinkIndex(mesh.get(), link));
    EXPECT_EQ(-1, offMeshLinkIndex(mesh.get(), firstPolyRefOf(mesh.get(), loaded)));
    EXPECT_EQ(0u, offMeshLinkRefInSlot(mesh.get(), 5, 0));

    uint32_t userId = 0;
    ASSERT_EQ(kNavSuccess, offMeshLinkUserId(mesh.get(), link, &userId));
    EXPECT_EQ(99u, userId);
    ASSERT_EQ(kNavSuccess, setOffMeshLinkUserId(mesh.get(), link, 5));
    offMeshLinkUserId(mesh.get(), link, &userId);
    EXPECT_EQ(5u, userId);

    // Read just before the three activation calls below, so the expected difference of 3 belongs
    // to them alone.
    uint32_t stamp = mesh->changeStamp;
    ASSERT_EQ(kNavSuccess, setOffMeshLinkActive(mesh.get(), link, 0));
    EXPECT_EQ(0u, loaded->polygons[4].flags);
    ASSERT_EQ(kNavSuccess, setOffMeshLinkActive(mesh.get(), link, 1));
    EXPECT_EQ(1u << 3, loaded->polygons[4].flags);
    // Only 1 was seen to activate; 2 switches the link off just as 0 does, so the argument is not
    // a plain true or false test.
    ASSERT_EQ(kNavSuccess, setOffMeshLinkActive(mesh.get(), link, 2));
    EXPECT_EQ(0u, loaded->polygons[4].flags);
    // Each change of the active state bumps the stamp by one, which lets holders of older results
    // notice it.
    EXPECT_EQ(stamp + 3, mesh->changeStamp);

    // A negative cost is stored as -1 whatever its size, so a single value stands for "no
    // override".
    ASSERT_EQ(kNavSuccess, setOffMeshLinkCostOverride(mesh.get(), link, -5.0f));
    EXPECT_FLOAT_EQ(-1.0f, loaded->offMeshLinks[0].costOverride);
    ASSERT_EQ(kNavSuccess, setOffMeshLinkCostOverride(mesh.get(), link, 2.5f));
    EXPECT_FLOAT_EQ(2.5f, loaded->offMeshLinks[0].costOverride);

    NavPolyRef ground = firstPolyRefOf(mesh.get(), loaded);
    // A reference to an existing polygon is not enough: the setters must refuse ground polygons,
    // which have no link record to change.
    EXPECT_EQ(kNavFailure, setOffMeshLinkActive(mesh.get(), ground, 1));
    EXPECT_EQ(kNavFailure, setOffMeshLinkUserId(mesh.get(), ground, 1));
    EXPECT_EQ(kNavFailure, setOffMeshLinkCostOverride(mesh.get(), ground, 1));

    // Dynamic links: cost and user id, but no activation.
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {2.5f, 0, 0.5f};
    NavPolyRef dynamicLink = addDynamicOffMeshLink(mesh.get(), start, end, 8, false, 0);
    ASSERT_NE(0u, dynamicLink);
    ASSERT_EQ(kNavSuccess, setOffMeshLinkCostOverride(mesh.get(), dynamicLink, -5.0f));
    EXPECT_FLOAT_EQ(-1.0f, dynamicOffMeshLinkOf(mesh.get(), dynamicLink)->costOverride);
    ASSERT_EQ(kNavSuccess, setOffMeshLinkCostOverride(mesh.get(), dynamicLink, 4.0f));
    EXPECT_FLOAT_EQ(4.0f, dynamicOffMeshLinkOf(mesh.get(), dynamicLink)->costOverride);
    ASSERT_EQ(kNavSuccess, offMeshLinkUserId(mesh.get(), dynamicLink, &userId));
    EXPECT_EQ(8u, userId);
    EXPECT_EQ(kNavFailure, setOffMeshLinkActive(mesh.get(), dynamicLink, 0));
    EXPECT_EQ(kNavFailure, setOffMeshLinkUserId(mesh.get(), dynamicLink, 1));
    // The index counts baked links, so a dynamic link has none and gives the same -1 as a ground
    // polygon.
    EXPECT_EQ(-1, offMeshLinkIndex(mesh.get(), dynamicLink));
}

TEST(NavOffMeshLinks, TheChangeStampSkipsZero)
{
    NavMeshPointer mesh = loadNavTileSet(hundredTwentyPolygonSet());
    // The highest 32-bit value: adding one wraps to 0, and the bump has to move on to 1. Code may
    // therefore use 0 for a stamp that matches no state of the mesh.
    mesh->changeStamp = 0xFFFFFFFFu;
    bumpNavMeshChangeStamp(mesh.get());
    EXPECT_EQ(1u, mesh->changeStamp);
}

TEST(NavOffMeshLinks, PoolsGrowByDoublingAndResetInOrder)
{
    // An empty pool: no free entry, no capacity and no memory. The first allocation has to grow
    // it.
    RunTimeLinkPool pool{-1, 0, nullptr};
    EXPECT_EQ(0, allocRunTimeLinkEntry(pool));
    EXPECT_EQ(4, pool.capacity);
    // While free, an entry's next holds the index of the following free entry, which is 1 here.
    // Reading 0 shows that the entry was cleared when it was handed out.
    EXPECT_EQ(0u, pool.entries[0].next);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(i, allocRunTimeLinkEntry(pool));
    EXPECT_EQ(4, allocRunTimeLinkEntry(pool));
    EXPECT_EQ(8, pool.capacity);
    growRunTimeLinkPool(pool, 6);  // already large enough
    EXPECT_EQ(8, pool.capacity);
    {
        // A failed growth must leave the old entries and capacity as they were, because entries in
        // use are known by their index in that block.
        NavMemoryFailureGuard noMemory(0);
        growRunTimeLinkPool(pool, 32);
    }
    EXPECT_EQ(8, pool.capacity);
    // Gives up the entries in use without freeing any one by one; afterwards the indices come out
    // from 0 upwards again.
    resetRunTimeLinkPool(pool);
    EXPECT_EQ(0, pool.freeHead);
    EXPECT_EQ(0, allocRunTimeLinkEntry(pool));
    EXPECT_EQ(1, allocRunTimeLinkEntry(pool));
    // The pool is a plain record set up by hand, so its block has to be freed by hand as well.
    freeNavMemory(pool.entries);
}

TEST(NavOffMeshLinks, ErasingAnotherLayerKeepsTheWayBackOfTheCellsLinks)
{
    NavTileSetBuilder set(navLayoutParams(4, 4));
    for (int x = 0; x < 2; ++x) {
        NavTileBuilder tile(x, 0);
        tile.addGrid(4, 4, 1, 4.0f * x, 0, 0);
        set.addTile(tile.build());
    }
    NavTileBuilder upper(0, 0, 1);
    upper.addGrid(4, 4, 1, 0, 0, 3);
    set.addTile(upper.build());
    NavMeshPointer mesh = loadNavTileSet(set.build());
    // The link runs from the lower layer of cell (0, 0) to cell (1, 0), so its way back is kept
    // with the neighbour and points towards a cell that holds two tiles.
    const float start[3] = {3.5f, 0, 1.5f}, end[3] = {5.5f, 0, 1.5f};
    NavPolyRef endPolygon = polygonAt(mesh.get(), end);
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 0, true, 0);
    ASSERT_NE(0u, link);

    // Only the layer-0 tile starts links: the upper layer of the cell has none to take along.
    ASSERT_EQ(kNavSuccess,
              eraseTile(mesh.get(), tileRefOf(mesh.get(), findTileAtCell(mesh.get(), 0, 0, 1)), nullptr, nullptr));
    // Clearing the neighbour's entries by side alone would also take this one, since both layers
    // of the cell lie on the same side.
    EXPECT_TRUE(isReachedFromPrevious(mesh.get(), endPolygon, link));
}

TEST(NavOffMeshLinks, LinkIndicesStayInsideThePolygonBits)
{
    NavMeshParams params = navLayoutParams(16, 16);
    params.maxPolys = 16;  // 4 polygon bits
    NavTileSetBuilder set(params);
    NavTileBuilder tile(0, 0);
    // Fifteen cells take the indices 0 to 14, which leaves 15 as the single index that still fits
    // into 4 bits.
    tile.addGrid(15, 1, 1, 0, 0, 0);
    set.addTile(tile.build());
    NavMeshPointer mesh = loadNavTileSet(set.build());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {5.5f, 0, 0.5f};
    NavPolyRef first = addDynamicOffMeshLink(mesh.get(), start, end, 0, false, 0);
    EXPECT_EQ(firstPolyRefOf(mesh.get(), tileAtIndex(mesh.get(), 0)) | 15u, first);
    // Index 16 would spill into the slot bits of the reference.
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), start, end, 0, false, 0));
    // The refused link left no active record behind, although the record pool itself would have
    // had room for it.
    EXPECT_EQ(1, activeLinkCount(storeOf(mesh.get(), tileAtIndex(mesh.get(), 0))));
}

// Portals between polygons, baked off-mesh links and dynamic links; the filter test and the
// cost of crossing polygons and links, with areas that have no cost entry.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavSurfaceMoves.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// All outputs of one portalBetween call, so that a test can compare status, end points and polygon
// types together.
struct Portal {
    NavStatus status;
    float left[3];
    float right[3];
    uint8_t fromType;
    uint8_t toType;
};

Portal portalOf(const dtNavMeshQuery* query, NavPolyRef from, NavPolyRef to)
{
    Portal portal = {};
    // 9 matches neither type the tests expect, so a type that portalBetween left unwritten cannot
    // pass as a correct 0 or 1.
    portal.fromType = portal.toType = 9;
    portal.status = portalBetween(query, from, to, portal.left, portal.right, &portal.fromType, &portal.toType);
    return portal;
}

// Walks the polygon's chain of links, which are indices into the tile's link array ending at
// kNavNullLink. The result points into the tile itself, so writing through it changes the loaded
// mesh; it is null when no link leads to the target.
PolygonLink* tileLinkTo(const dtMeshTile* tile, uint32_t polygon, NavPolyRef target)
{
    for (uint32_t i = tile->polygons[polygon].firstLink; i != kNavNullLink; i = tile->links[i].next)
        if (tile->links[i].target == target)
            return &tile->links[i];
    return nullptr;
}

}  // namespace

// Cells 0 and 1 share the edge x = 1. Seen when going toward +x, left is its end at z = 1 and
// right its end at z = 0.
TEST(NavQueryPortals, AnInternalEdgeIsThePortalOfItsLink)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    Portal portal = portalOf(query.get(), navTilePolygon(mesh.get(), 0, 0), navTilePolygon(mesh.get(), 0, 1));
    EXPECT_EQ(kNavSuccess, portal.status);
    const float left[3] = {1, 0, 1}, right[3] = {1, 0, 0};
    expectNavPoint(left, portal.left);
    expectNavPoint(right, portal.right);
    EXPECT_EQ(0, portal.fromType);
    EXPECT_EQ(0, portal.toType);

    // Polygons 0 and 2 are both valid but share no edge, so without a link from one to the other
    // the query reports an invalid parameter.
    EXPECT_EQ(kNavFailure | kNavInvalidParam,
              portalOf(query.get(), navTilePolygon(mesh.get(), 0, 0), navTilePolygon(mesh.get(), 0, 2)).status);
}

// A link across a tile border may cover only part of an edge, given by two bytes that scale 0 to
// 255 along it. The untouched link gives the whole edge first, then the test narrows it by hand.
TEST(NavQueryPortals, ABorderLinkGivesTheWholeEdgeOrThePartItsPortalBytesName)
{
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef from = navTilePolygon(mesh.get(), 0, 3);  // cell (3, 0) of tile (0, 0)
    NavPolyRef to = navTilePolygon(mesh.get(), 1, 0);    // cell (0, 0) of tile (1, 0)
    Portal full = portalOf(query.get(), from, to);
    EXPECT_EQ(kNavSuccess, full.status);
    const float a[3] = {4, 0, 1}, b[3] = {4, 0, 0};
    expectNavPoint(a, full.left);
    expectNavPoint(b, full.right);

    PolygonLink* link = tileLinkTo(tileAtIndex(mesh.get(), 0), 3, to);
    ASSERT_NE(nullptr, link);
    // The side decides along which axis the portal bytes are applied, so the z values expected
    // below hold only for a link on an x side.
    ASSERT_EQ(kNavSidePlusX, link->side);
    link->portalMin = 64;
    link->portalMax = 191;
    Portal part = portalOf(query.get(), from, to);
    // The edge runs from z = 1 down to z = 0, so the bytes count downward in z: 64 / 255 is about
    // 0.251 and gives z = 0.749, and 191 / 255 is about 0.749 and gives z = 0.251.
    const float left[3] = {4, 0, 1 - 64.0f / 255.0f}, right[3] = {4, 0, 1 - 191.0f / 255.0f};
    expectNavPoint(left, part.left);
    expectNavPoint(right, part.right);
}

// A link is entered and left at a point, not through an edge, so left and right coincide. The
// point depends on the polygon at the other side: the start end for polygon 0, the landing end for
// polygon 2.
TEST(NavQueryPortals, AnOffMeshLinkMeetsItsPolygonsAtItsEnds)
{
    NavMeshPointer mesh = loadNavTileSet(navOffMeshLinkTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef start = navTilePolygon(mesh.get(), 0, 0), link = navTilePolygon(mesh.get(), 0, 12);
    NavPolyRef landing = navTilePolygon(mesh.get(), 0, 2);
    const float startEnd[3] = {0.5f, 0, 0.5f}, landingEnd[3] = {3.5f, 0, 0.5f};

    Portal into = portalOf(query.get(), start, link);
    EXPECT_EQ(kNavSuccess, into.status);
    expectNavPoint(startEnd, into.left);
    expectNavPoint(startEnd, into.right);
    EXPECT_EQ(0, into.fromType);
    EXPECT_EQ(kNavPolygonOffMeshLink, into.toType);

    Portal out = portalOf(query.get(), link, landing);
    EXPECT_EQ(kNavSuccess, out.status);
    expectNavPoint(landingEnd, out.left);
    expectNavPoint(landingEnd, out.right);
    EXPECT_EQ(kNavPolygonOffMeshLink, out.fromType);
    EXPECT_EQ(0, out.toType);
}

TEST(NavQueryPortals, ADynamicLinkMeetsItsPolygonsAtTheEndsItsCallerGave)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    // The heights 0.2 and 0.1 differ from the surface at 0, so the expected points are the ends
    // exactly as given and not points moved onto the polygons.
    const float start[3] = {1.5f, 0.2f, 4.5f}, end[3] = {1.5f, 0.1f, 6.5f};
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 1, true, 0);
    ASSERT_NE(0u, link);
    NavPolyRef below = navTilePolygon(mesh.get(), 0, navWalledGridCell(1, 4));
    NavPolyRef above = navTilePolygon(mesh.get(), 0, navWalledGridCell(1, 6));
    struct Case {
        NavPolyRef from;
        NavPolyRef to;
        const float* point;
        uint8_t fromType;
        uint8_t toType;
    };
    // The link works both ways, so each end is tested entering and leaving. The point belongs to
    // the polygon beside it and not to the direction: the lower cell meets the link at start in
    // the first and last case.
    const Case cases[] = {{below, link, start, 0, 1}, {link, above, end, 1, 0}, {above, link, end, 0, 1},
                          {link, below, start, 1, 0}};
    for (const Case& c : cases) {
        Portal portal = portalOf(query.get(), c.from, c.to);
        EXPECT_EQ(kNavSuccess, portal.status);
        expectNavPoint(c.point, portal.left);
        expectNavPoint(c.point, portal.right);
        EXPECT_EQ(c.fromType, portal.fromType);
        EXPECT_EQ(c.toType, portal.toType);
    }
    // Polygons without an entry toward the link meet it nowhere.
    EXPECT_EQ(kNavFailure, portalOf(query.get(), navTilePolygon(mesh.get(), 0, 0), link).status);
}

// The filter's flags are read in two ways: against a polygon's own flags, and for a dynamic link
// as a mask with one bit for each area. Area 3 thus passes with 1 << 3 and fails with all bits
// except that one.
TEST(NavQueryFilters, PolygonsPassOnTheirFlagsAndDynamicLinksOnTheirArea)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef polygon = navTilePolygon(mesh.get(), 0, 0);
    dtQueryFilter flagOne = navUniformFilter(1, 1), flagTwo = navUniformFilter(1, 2);
    EXPECT_TRUE(passesFilter(query.get(), polygon, &flagOne));
    EXPECT_FALSE(passesFilter(query.get(), polygon, &flagTwo));

    const float start[3] = {1.5f, 0, 4.5f}, end[3] = {1.5f, 0, 6.5f};
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 1, false, 3);
    dtQueryFilter areaThree = navUniformFilter(1, 1u << 3), otherAreas = navUniformFilter(1, ~(1u << 3));
    EXPECT_TRUE(passesFilter(query.get(), link, &areaThree));
    EXPECT_FALSE(passesFilter(query.get(), link, &otherAreas));
    // Removing the link makes its reference stale, so the filter that accepted it now refuses it,
    // just as it refuses the null reference.
    removeDynamicOffMeshLink(mesh.get(), link);
    EXPECT_FALSE(passesFilter(query.get(), link, &areaThree));
    EXPECT_FALSE(passesFilter(query.get(), 0, &flagOne));
}

// The cost comes from the filter's entry for the area unless the link has an override. Baked and
// dynamic links follow the same rule, and a null reference costs kFloatMax.
TEST(NavQueryCosts, AreasCostWhatTheFilterSaysAndLinkOverridesWin)
{
    NavMeshPointer mesh = loadNavTileSet(navOffMeshLinkTileSet());
    dtQueryFilter filter = navUniformFilter(1);
    filter.areaCosts[0] = 2.5f;
    NavPolyRef polygon = navTilePolygon(mesh.get(), 0, 0), link = navTilePolygon(mesh.get(), 0, 12);
    EXPECT_EQ(2.5f, traversalCost(mesh.get(), &filter, polygon));
    EXPECT_EQ(2.5f, traversalCost(mesh.get(), &filter, link));
    ASSERT_EQ(kNavSuccess, setOffMeshLinkCostOverride(mesh.get(), link, 7));
    EXPECT_EQ(7.0f, traversalCost(mesh.get(), &filter, link));

    const float start[3] = {0.5f, 0, 1.5f}, end[3] = {3.5f, 0, 1.5f};
    NavPolyRef dynamicLink = addDynamicOffMeshLink(mesh.get(), start, end, 1, false, 4);
    ASSERT_NE(0u, dynamicLink);
    filter.areaCosts[4] = 6;
    EXPECT_EQ(6.0f, traversalCost(mesh.get(), &filter, dynamicLink));
    // 0.5 is below the area cost of 6, while the 7 above was higher than 2.5: an override replaces
    // the area cost in both directions and is not a minimum or maximum of the two.
    setOffMeshLinkCostOverride(mesh.get(), dynamicLink, 0.5f);
    EXPECT_EQ(0.5f, traversalCost(mesh.get(), &filter, dynamicLink));
    EXPECT_EQ(kFloatMax, traversalCost(mesh.get(), &filter, 0));
}

// Area 40 has no entry in the filter's costs. Loading closes such a polygon by clearing its flags,
// and the cost lookup guards itself separately, so neither protection depends on the other.
TEST(NavQueryCosts, AreasWithoutACostEntryNeverReadPastTheCosts)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(40, 1));
    NavQueryPointer query = makeNavQuery(mesh.get());
    dtQueryFilter filter = navUniformFilter(1);
    NavPolyRef plain = navTilePolygon(mesh.get(), 0, 0), areaForty = navTilePolygon(mesh.get(), 0, 1);
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 0);
    EXPECT_EQ(0u, tile->polygons[1].flags);  // closed at load
    EXPECT_FALSE(passesFilter(query.get(), areaForty, &filter));
    EXPECT_EQ(kFloatMax, traversalCost(mesh.get(), &filter, areaForty));

    // Even when something opens it again, its area has no cost to read.
    const_cast<NavMeshPolygon&>(tile->polygons[1]).flags = 1;
    EXPECT_TRUE(passesFilter(query.get(), areaForty, &filter));
    EXPECT_EQ(kFloatMax, traversalCost(mesh.get(), &filter, areaForty));
    const float from[3] = {0.5f, 0, 0.5f}, to[3] = {1.5f, 0, 0.5f};
    float t = -1, cost = 0;
    uint32_t flags = 0;
    EXPECT_EQ(kNavSuccess, castAlongSurface(query.get(), plain, from, to, &filter, &t, nullptr, &flags, &cost, nullptr));
    // The ray goes from the plain cell into the one without a cost. Cost is weighted by the length
    // travelled, so the test asks for a huge value and not for kFloatMax itself.
    EXPECT_GT(cost, 1e38f);

    // A dynamic link of an area without a cost is refused; one whose area is changed later
    // passes no filter and costs the most.
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {0.5f, 0, 0.8f};
    EXPECT_EQ(0u, addDynamicOffMeshLink(mesh.get(), start, end, 1, true, 200));
    NavPolyRef link = addDynamicOffMeshLink(mesh.get(), start, end, 1, true, 2);
    ASSERT_NE(0u, link);
    // addDynamicOffMeshLink refuses area 200, so the only way to get a link with it is to change
    // an accepted one. Here the area also serves as a bit position in the filter's mask, and 200
    // lies outside a 32-bit mask, so the filter must refuse it before shifting.
    const_cast<DynamicOffMeshLink*>(dynamicOffMeshLinkOf(mesh.get(), link))->area = 200;
    EXPECT_FALSE(passesFilter(query.get(), link, &filter));
    EXPECT_EQ(kFloatMax, traversalCost(mesh.get(), &filter, link));
}

// References that name nothing (0, a stale salt, a slot or polygon out of range) are refused
// by every query with invalid parameter, and never read past the mesh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavPathSearch.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavSurfaceMoves.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// A reference that must be refused, with a name for the failure trace.
struct BadReference {
    std::string name;
    NavPolyRef ref;
    bool tileResolves;  ///< the slot and salt name a tile; only the polygon index is wrong
};

std::vector<BadReference> badReferences(const dtNavMesh* mesh)
{
    // Each entry spoils one field and takes the others from the loaded tile, so a refusal can be
    // traced to that field. The salt is one ahead of the tile's, the slot lies past the slot
    // count, and polygon 500 is more than the tile holds.
    const dtMeshTile* tile = tileAtIndex(mesh, 0);
    return {
        {"zero", 0, false},
        {"stale salt", encodePolyRef(mesh, tile->salt + 1, 0, 3), false},
        {"slot out of range", encodePolyRef(mesh, tile->salt, uint32_t(mesh->slotCount) + 1, 3), false},
        {"polygon out of range", encodePolyRef(mesh, tile->salt, 0, 500), true},
    };
}

}  // namespace

TEST(NavQueryReferences, EveryQueryRefusesReferencesThatNameNothing)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    dtQueryFilter filter = navUniformFilter();
    // Polygon 11 is the cell in column 1 of row 1 (1 * 10 + 1), which contains the position (1.5,
    // 1.5) used below.
    NavPolyRef good = navTilePolygon(mesh.get(), 0, 11);
    const float position[3] = {1.5f, 0, 1.5f}, target[3] = {2.5f, 0, 1.5f};
    for (const BadReference& bad : badReferences(mesh.get())) {
        SCOPED_TRACE(bad.name);
        // The 9s are sentinels: a refused projection or height lookup must leave its output
        // untouched, which is checked after the three calls.
        float point[3] = {9, 9, 9};
        float height = 9;
        EXPECT_EQ(kInvalid, projectOntoPoly(query.get(), bad.ref, position, point));
        EXPECT_EQ(kInvalid, projectOntoPolyBoundary(query.get(), bad.ref, position, point));
        EXPECT_EQ(kInvalid, surfaceHeightAt(query.get(), bad.ref, position, &height));
        EXPECT_EQ(9.0f, point[0]);
        EXPECT_EQ(9.0f, height);

        float left[3], right[3];
        // A reference whose tile resolves would name a dynamic link, and no link has one.
        NavStatus portal = bad.tileResolves ? kNavFailure : kInvalid;
        EXPECT_EQ(portal, portalBetween(query.get(), bad.ref, good, left, right, nullptr, nullptr));
        EXPECT_EQ(portal, portalBetween(query.get(), good, bad.ref, left, right, nullptr, nullptr));
        EXPECT_FALSE(passesFilter(query.get(), bad.ref, &filter));
        // The number is the largest float, so a polygon that cannot be resolved costs more than
        // any real route.
        EXPECT_EQ(3.4028235e38f, traversalCost(mesh.get(), &filter, bad.ref));

        // A search is refused whether the bad reference is its start or its goal. Neither call
        // leaves a search running, so continuing afterwards is a plain failure and not an invalid
        // parameter.
        EXPECT_EQ(kInvalid, beginPathSearch(query.get(), bad.ref, good, position, target, &filter));
        EXPECT_EQ(kInvalid, beginPathSearch(query.get(), good, bad.ref, position, target, &filter));
        EXPECT_EQ(kNavFailure, continuePathSearch(query.get(), 10, nullptr));

        NavPolyRef visited[4];
        // Unlike the point and the height above, the count is written even on refusal. It goes
        // from -1 to 0, so a caller looping over the visited polygons reads nothing.
        int count = -1;
        EXPECT_EQ(kInvalid,
                  slideAlongSurface(query.get(), bad.ref, position, target, &filter, point, visited, &count, 4));
        EXPECT_EQ(0, count);
        float t = -1;
        uint32_t flags = 0;
        EXPECT_EQ(kInvalid,
                  castAlongSurface(query.get(), bad.ref, position, target, &filter, &t, nullptr, &flags, nullptr,
                                   nullptr));

        // The bad reference comes first in the path and a good one follows, so one usable entry
        // does not rescue the call.
        const NavPolyRef path[2] = {bad.ref, good};
        // Room for four corners of three floats each, matching the limit of 4 passed below.
        float points[12];
        int pointCount = -1;
        EXPECT_EQ(kInvalid, buildCornerPath(query.get(), position, target, path, 2, points, nullptr, nullptr,
                                            &pointCount, 4));
        EXPECT_EQ(0, pointCount);
    }
}

TEST(NavQueryReferences, ReferencesOfAnErasedTileGoStaleForTheQueries)
{
    NavMeshPointer mesh = loadNavTileSet(navWalledGridTileSet());
    NavQueryPointer query = makeNavQuery(mesh.get());
    NavPolyRef ref = navTilePolygon(mesh.get(), 0, 11);
    const float position[3] = {1.5f, 0, 1.5f};
    float point[3];
    // Success before the erase proves that the reference was good, so the refusal after it can
    // only come from the tile having left its slot.
    ASSERT_EQ(kNavSuccess, projectOntoPoly(query.get(), ref, position, point));
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), tileAtIndex(mesh.get(), 0)), nullptr, nullptr));
    EXPECT_EQ(kInvalid, projectOntoPoly(query.get(), ref, position, point));
    dtQueryFilter filter = navUniformFilter();
    // The search by position does not depend on an old reference. On the now empty mesh it
    // succeeds and overwrites the 5 with 0.
    NavPolyRef found = 5;
    const float extents[3] = {1, 1, 1};
    EXPECT_EQ(kNavSuccess, findNearestPoly(query.get(), position, extents, &filter, &found, point));
    EXPECT_EQ(0u, found);
}

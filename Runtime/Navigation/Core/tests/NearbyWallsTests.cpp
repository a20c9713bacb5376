// A member's nearby walls: the 8 nearest kept in order, and regathering them from the mesh.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Core/NearbyWalls.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

/// A segment whose start x tells which one it is.
std::vector<float> segmentNamed(float name)
{
    return {name, 0, 0, name, 0, 1};
}

std::vector<float> namesOf(const NearbyWalls& walls)
{
    std::vector<float> names;
    for (int i = 0; i < walls.count; ++i)
        names.push_back(walls.segments[i].start[0]);
    return names;
}

std::vector<float> distancesOf(const NearbyWalls& walls)
{
    std::vector<float> distances;
    for (int i = 0; i < walls.count; ++i)
        distances.push_back(walls.segments[i].distanceSq);
    return distances;
}

/// Whether a held wall lies on the line x = value.
bool hasWallAtX(const NearbyWalls& walls, float x)
{
    for (int i = 0; i < walls.count; ++i)
        if (walls.segments[i].start[0] == x && walls.segments[i].end[0] == x)
            return true;
    return false;
}

}  // namespace

TEST(NavNearbyWalls, WallsAreKeptInOrderOfDistance)
{
    NearbyWalls walls;
    walls.clear();
    for (float distance : {5.0f, 1.0f, 3.0f})
        walls.addWall(distance, segmentNamed(distance).data());
    EXPECT_EQ((std::vector<float>{1, 3, 5}), distancesOf(walls));

    // An equal distance goes before the held one.
    walls.addWall(3, segmentNamed(33).data());
    EXPECT_EQ((std::vector<float>{1, 33, 3, 5}), namesOf(walls));
}

TEST(NavNearbyWalls, AFullRecordDropsTheFarthest)
{
    NearbyWalls walls;
    walls.clear();
    for (int i = 1; i <= kNavMaxNearbyWalls; ++i)
        walls.addWall(float(i), segmentNamed(float(i)).data());
    walls.addWall(9, segmentNamed(9).data());
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}), namesOf(walls));
    walls.addWall(2.5f, segmentNamed(25).data());
    EXPECT_EQ((std::vector<float>{1, 2, 25, 3, 4, 5, 6, 7}), namesOf(walls));
    EXPECT_EQ(kNavMaxNearbyWalls, walls.count);
}

TEST(NavNearbyWalls, PortalsArePassedOverUnlessTheFilterRefusesTheirNeighbour)
{
    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(0, 2));
    NavQueryPointer query = makeNavQuery(mesh.get());
    const float point[3] = {0.8f, 0, 0.5f};
    const dtQueryFilter all = navUniformFilter(), refusesSecond = navUniformFilter(1, 1);

    NearbyWalls walls;
    walls.clear();
    walls.rebuildWalls(navTilePolygon(mesh.get(), 0, 0), point, 0.6f, query.get(), &all);
    expectNavPoint(point, walls.centre);
    EXPECT_FALSE(hasWallAtX(walls, 1));
    // Within 0.6 of the point: the edges at z = 0 and z = 1 of both cells.
    EXPECT_EQ(4, walls.count);

    walls.rebuildWalls(navTilePolygon(mesh.get(), 0, 0), point, 0.6f, query.get(), &refusesSecond);
    EXPECT_TRUE(hasWallAtX(walls, 1));
    EXPECT_FLOAT_EQ(0.2f * 0.2f, walls.segments[0].distanceSq);
    for (int i = 0; i < walls.count; ++i)
        EXPECT_LE(walls.segments[i].distanceSq, 0.36f);
    EXPECT_EQ(3, walls.count);

    walls.rebuildWalls(0, point, 0.5f, query.get(), &all);
    EXPECT_EQ(0, walls.count);
    expectNavPoint(kFloatMax, kFloatMax, kFloatMax, walls.centre);
}

// Whole crowds at 30 updates a second: arriving and braking, members passing and crowding, the
// path queue full, searches that end partial, who gives way to whom, and overlaps resolved.
#include <algorithm>

#include "Runtime/Navigation/Core/tests/CrowdTestSupport.h"

namespace {

/// An open floor of 10 x 10 unit cells.
std::vector<uint8_t> openFloorTileSet()
{
    return navTileGridSet(1, 10);
}

/// A corridor 2 m long and 1.2 m wide.
std::vector<uint8_t> shortCorridorTileSet()
{
    NavTileBuilder tile(0, 0);
    tile.addRectangle(0, 0, 1, 1.2f, 0);
    tile.addRectangle(1, 0, 2, 1.2f, 0);
    NavTileSetBuilder set(navLayoutParams(2, 2));
    set.addTile(tile.build());
    return set.build();
}

/// Runs updates until the member stands still on its corridor's target or the time runs out; the
/// updates it took (-1 when it did not arrive).
int stepUntilStill(CrowdSimulation& crowd, int handle, int maxUpdates)
{
    for (int i = 1; i <= maxUpdates; ++i) {
        crowd.simulate(kCrowdTestStep, nullptr);
        const CrowdMember& member = *crowd.memberAt(handle);
        if (!member.destinationPending && member.velocity[0] == 0 && member.velocity[2] == 0 &&
            navDistance2D(member.position, member.corridor.target()) == 0)
            return i;
    }
    return -1;
}

class CrowdScenarios : public CrowdTest {};

}  // namespace

TEST_F(CrowdScenarios, AnAutoBrakingMemberStopsExactlyOnItsTarget)
{
    attach(navWalledGridTileSet());
    int handle = add(1.5f, 0, 1.5f);
    ASSERT_TRUE(send(handle, 8.5f, 0, 8.5f));
    ASSERT_GT(stepUntilStill(m_Crowd, handle, 300), 0);
    const CrowdMember& arrived = member(handle);
    expectNavPoint(arrived.corridor.target(), arrived.position);
    expectNavPoint(0, 0, 0, arrived.velocity);
    const float goal[3] = {8.5f, 0, 8.5f};
    EXPECT_LT(navDistance2D(arrived.position, goal), 1e-4f);
    EXPECT_EQ(kCrowdWalking, arrived.state);
    EXPECT_EQ(0.0f, m_Crowd.remainingDistance(handle));

    // It stays there.
    step(30);
    expectNavPoint(8.5f, 0, 8.5f, member(handle).position);
}

TEST_F(CrowdScenarios, TwoMembersSwapTheEndsOfAShortCorridorWithoutOverlapping)
{
    attach(shortCorridorTileSet());
    const float ends[2][3] = {{0.35f, 0, 0.6f}, {1.65f, 0, 0.6f}};
    int a = add(ends[0][0], 0, ends[0][2]);
    int b = add(ends[1][0], 0, ends[1][2]);
    ASSERT_TRUE(send(a, ends[1][0], 0, ends[1][2]));
    ASSERT_TRUE(send(b, ends[0][0], 0, ends[0][2]));
    const float reach = 2 * crowdTestSettings().radius;
    float closest = 1e9f;
    int updates = 0;
    for (; updates < 600; ++updates) {
        step(1);
        closest = std::min(closest, navDistance2D(member(a).position, member(b).position));
        if (navDistance2D(member(a).position, ends[1]) < 0.01f && navDistance2D(member(b).position, ends[0]) < 0.01f)
            break;
    }
    EXPECT_LT(updates, 600) << "both arrive within 20 s";
    EXPECT_GE(closest, reach - 0.05f);
}

TEST_F(CrowdScenarios, TwentyMembersSentToOneGoalCrowdAroundIt)
{
    attach(openFloorTileSet(), 32);
    std::vector<int> handles;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            handles.push_back(add(1.0f + column * 0.8f, 0, 1.0f + row * 0.8f));
    for (int handle : handles)
        ASSERT_TRUE(send(handle, 7.5f, 0, 7.5f));
    step(600);
    const float goal[3] = {7.5f, 0, 7.5f};
    const float radius = crowdTestSettings().radius;
    float closest = 1e9f;
    for (int handle : handles) {
        const CrowdMember& arrived = member(handle);
        EXPECT_TRUE(crowdPointIsFinite(arrived.position)) << handle;
        EXPECT_TRUE(crowdPointIsFinite(arrived.velocity)) << handle;
        // Collision resolution pushes overlapping members apart toward two radii while those
        // behind press on: the pack keeps about 1.3 radii between neighbours and spreads to about
        // 4.6 radii. Twenty discs of one radius, packed as densely as they can be, fill a circle of
        // 5.12 radii; twice the resolution's push spreads the pack to 5.4 radii.
        EXPECT_LE(navDistance2D(arrived.position, goal), 5.12f * radius) << handle;
        for (int other : handles)
            if (other != handle)
                closest = std::min(closest, navDistance2D(arrived.position, member(other).position));
    }
    // They press toward the goal, but no two stand on one spot.
    EXPECT_GE(closest, radius);
}

TEST_F(CrowdScenarios, ADestinationSetWhileTheQueueIsFullIsSearchedLater)
{
    attach(openFloorTileSet(), 16);
    std::vector<int> handles;
    for (int i = 0; i < kNavPathQueueSlots + 1; ++i)
        handles.push_back(add(0.5f + i, 0, 0.5f));
    for (int handle : handles)
        ASSERT_TRUE(send(handle, 9.5f - handles.size() + handle, 0, 9.5f));
    step(1);
    // Each search was submitted as its request was prepared; the last found the queue full.
    const MoveRequest* last = nullptr;
    for (int i = 0; i < m_Crowd.moveRequestCount(); ++i)
        if (m_Crowd.moveRequests()[i].member == handles.back())
            last = &m_Crowd.moveRequests()[i];
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(kMoveRequestPathWanted, last->kind);
    EXPECT_EQ(1, member(handles.back()).corridor.pathCount());

    step(20);
    EXPECT_EQ(0, m_Crowd.moveRequestCount());
    const CrowdMember& served = member(handles.back());
    EXPECT_FALSE(served.destinationPending);
    EXPECT_GT(served.corridor.pathCount(), 1);
    EXPECT_FALSE(served.corridor.partial());
}

TEST_F(CrowdScenarios, APartialSearchEndsThePathOnTheLastReachablePolygon)
{
    NavLayoutOptions options;
    attach(navWalledGridTileSet(options, -1));
    int handle = add(5.5f, 0, 1.5f);
    const float goal[3] = {5.5f, 0, 8.5f};
    // The goal lies beyond the wall; nothing joins the two halves.
    dtQueryFilter filter = navUniformFilter();
    NavPolyRef goalRef = 0;
    float nearest[3];
    findNearestPoly(m_Crowd.mainQuery(), goal, m_Crowd.queryExtents(), &filter, &goalRef, nearest);
    ASSERT_NE(0u, goalRef);
    ASSERT_TRUE(m_Crowd.setMemberDestination(handle, goalRef, goal));
    step(10);
    const CrowdMember& walking = member(handle);
    ASSERT_EQ(0, m_Crowd.moveRequestCount());
    EXPECT_TRUE(walking.corridor.partial());
    EXPECT_TRUE(walking.corridor.valid());
    EXPECT_EQ(navTilePolygon(m_Mesh.get(), 0, 45), walking.corridor.lastPolygon());
    expectNavPoint(5.5f, 0, 5.0f, walking.corridor.target());
}

TEST_F(CrowdScenarios, AMemberIgnoresLessImportantMembers)
{
    attach(openFloorTileSet());
    CrowdMemberSettings important = crowdTestSettings();
    important.priority = 80;
    int high = add(4.0f, 0, 5.0f, important);
    int low = add(4.5f, 0, 5.0f);
    int plain = add(4.5f, 0, 5.6f, [] {
        CrowdMemberSettings settings = crowdTestSettings();
        settings.flags = kCrowdTraverseLinks;
        return settings;
    }());
    step(1);
    // The important one lists nobody of lower priority; the others list it, and the member that
    // does not avoid.
    EXPECT_EQ(0, member(high).neighbourCount);
    ASSERT_EQ(2, member(low).neighbourCount);
    std::vector<int> listed = {member(low).neighbours[0].id, member(low).neighbours[1].id};
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<int>{high, plain}), listed);
    // A member that does not avoid keeps no neighbours and walls and is not pushed.
    EXPECT_EQ(0, member(plain).neighbourCount);
    EXPECT_EQ(0, member(plain).walls.count);
    expectNavPoint(0, 0, 0, member(plain).displacement);
    // The ordinary member takes all of the collision push, away from the important one.
    EXPECT_GT(member(low).displacement[0], 0.0f);
    EXPECT_EQ(4.0f, member(high).position[0]);
}

TEST_F(CrowdScenarios, TwoMembersOnOneSpotPartSidewaysBySlot)
{
    attach(openFloorTileSet());
    int first = add(2.0f, 0, 5.0f);
    int second = add(2.0f, 0, 5.0f);
    ASSERT_TRUE(send(first, 8.0f, 0, 5.0f));
    ASSERT_TRUE(send(second, 8.0f, 0, 5.0f));
    step(1);
    // Heading along +x, the lower slot moves toward -z and the other toward +z.
    EXPECT_LT(member(first).position[2], 5.0f);
    EXPECT_GT(member(second).position[2], 5.0f);
    EXPECT_NEAR(5.0f - member(first).position[2], member(second).position[2] - 5.0f, 1e-5f);
    step(10);
    EXPECT_LT(member(first).position[2], 5.0f);
    EXPECT_GT(member(second).position[2], 5.0f);
}

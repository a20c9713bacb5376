// The crowd's slots and the operations the components call: members, their settings, positions
// and destinations, obstacles, and what an update does without active members.
#include <limits>

#include "Runtime/Navigation/Core/tests/CrowdTestSupport.h"

namespace {

// Drives a crowd on the walled grid mesh through the calls its owners make and compares slots,
// requests, corridors and the neighbour grid before and after. The add, send, step and member
// helpers cover the common path: adding fills a slot, sending only queues a request, and updates
// turn that request into a corridor. Many checks therefore sit between a call and the next update,
// where adding a step would change what they see. Handles are slot indices, so the expected
// numbers depend on the order in which members are added and removed.
class CrowdMembers : public CrowdTest {
protected:
    void SetUp() override { attach(navWalledGridTileSet()); }

    /// A member sent across the grid that has walked a few updates.
    int walkingMember()
    {
        int handle = add(1.5f, 0, 1.5f);
        // EXPECT is used here because the ASSERT macros return without a value and so cannot stand
        // in a function that returns int.
        EXPECT_TRUE(send(handle, 8.5f, 0, 3.5f));
        step(5);
        EXPECT_EQ(kCrowdWalking, member(handle).state);
        EXPECT_GT(member(handle).corridor.pathCount(), 1);
        return handle;
    }
};

}  // namespace

TEST_F(CrowdMembers, AFifthMemberDoublesTheCapacityAndTakesSlotFour)
{
    // The loop index is both the expected handle and the offset in x, so the four members stand at
    // x 0.5, 1.5, 2.5 and 3.5.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i, add(0.5f + i, 0, 0.5f));
    EXPECT_EQ(4, m_Crowd.memberCapacity());
    EXPECT_EQ(4, add(0.5f, 0, 2.5f));
    EXPECT_EQ(8, m_Crowd.memberCapacity());
    EXPECT_EQ(5, add(1.5f, 0, 2.5f));
}

TEST_F(CrowdMembers, AFailedAddLeavesItsSlotFree)
{
    const float farAway[3] = {50, 0, 50};
    // Starts at a value that is neither a free slot nor -1, so the check below proves that the
    // failed call wrote the handle.
    int handle = 7;
    EXPECT_FALSE(m_Crowd.addMember(farAway, crowdTestSettings(), handle));
    EXPECT_EQ(-1, handle);
    EXPECT_EQ(0, add(0.5f, 0, 0.5f));
    EXPECT_EQ(1, add(1.5f, 0, 0.5f));
}

TEST_F(CrowdMembers, ARemovedSlotIsReusedFirst)
{
    for (int i = 0; i < 4; ++i)
        add(0.5f + i, 0, 0.5f);
    // The handle is passed as a variable because removal resets it to -1; slot 2 is then read by
    // its number.
    int removed = 2;
    m_Crowd.removeMember(removed);
    EXPECT_EQ(-1, removed);
    EXPECT_FALSE(member(2).active);
    EXPECT_EQ(nullptr, member(2).corridor.path());
    EXPECT_EQ(2, add(3.5f, 0, 3.5f));
    EXPECT_TRUE(member(2).active);
    // Slots 0 to 3 are full again once the gap at 2 is filled, so the next member lands in slot 4.
    EXPECT_EQ(4, add(4.5f, 0, 3.5f));
}

TEST_F(CrowdMembers, ANewMemberStandsIdleOnTheNearestPolygon)
{
    // The point lies 0.3 above the floor; the member is placed at height 0, in cell (2, 3), which
    // holds x 2.5 and z 3.5.
    int handle = add(2.5f, 0.3f, 3.5f);
    const CrowdMember& added = member(handle);
    expectNavPoint(2.5f, 0, 3.5f, added.position);
    EXPECT_EQ(kCrowdIdle, added.state);
    EXPECT_EQ(1, added.corridor.pathCount());
    EXPECT_EQ(navTilePolygon(m_Mesh.get(), 0, navWalledGridCell(2, 3)), added.corridor.firstPolygon());
    EXPECT_FALSE(added.corridor.isStale());
    // The field holds -1 while no distance is cached, whereas the query answers 0 for a member
    // with nowhere to go.
    EXPECT_EQ(-1.0f, added.remainingDistance);
    EXPECT_EQ(0.0f, m_Crowd.remainingDistance(handle));
}

TEST_F(CrowdMembers, TwoDestinationsBeforeAnUpdateKeepOneRequestWithTheSecond)
{
    int handle = add(1.5f, 0, 1.5f);
    ASSERT_TRUE(send(handle, 8.5f, 0, 1.5f));
    // No update runs between the two calls, so the first request is still queued and is
    // overwritten in place; appending would give a count of 2.
    ASSERT_TRUE(send(handle, 3.5f, 0, 3.5f));
    ASSERT_EQ(1, m_Crowd.moveRequestCount());
    const MoveRequest& request = m_Crowd.moveRequests()[0];
    EXPECT_EQ(kMoveRequestPathWanted, request.kind);
    expectNavPoint(3.5f, 0, 3.5f, request.destination);
    // The member counts as walking from the moment it is sent, before it has a path; the pending
    // flag tells the two situations apart.
    EXPECT_EQ(kCrowdWalking, member(handle).state);
    EXPECT_TRUE(member(handle).destinationPending);

    step(10);
    EXPECT_EQ(0, m_Crowd.moveRequestCount());
    EXPECT_FALSE(member(handle).destinationPending);
    EXPECT_EQ(navTilePolygon(m_Mesh.get(), 0, navWalledGridCell(3, 3)), member(handle).corridor.lastPolygon());
}

TEST_F(CrowdMembers, TheRequestArrayHoldsOneRequestPerSlot)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(send(add(0.5f + i, 0, 0.5f), 5.5f, 0, 3.5f));
    // A fifth member grows the request array with the slots.
    ASSERT_TRUE(send(add(0.5f, 0, 2.5f), 5.5f, 0, 3.5f));
    EXPECT_EQ(5, m_Crowd.moveRequestCount());
}

TEST_F(CrowdMembers, SettingTheWalkingMembersPositionChangesOnlyItAndTheDistanceCache)
{
    int handle = walkingMember();
    // A copy, not a reference, so the old values survive the call that changes the slot.
    const CrowdMember before = member(handle);
    const float moved[3] = {before.position[0] + 0.25f, 0, before.position[2]};
    m_Crowd.setMemberPosition(handle, moved);
    const CrowdMember& after = member(handle);
    expectNavPoint(moved, after.position);
    EXPECT_EQ(-1.0f, after.remainingDistance);
    // A walking member's own position and its corridor's position may disagree after this call, so
    // neither can stand in for the other.
    expectNavPoint(before.corridor.position(), after.corridor.position());
    EXPECT_EQ(before.corridor.pathCount(), after.corridor.pathCount());
    EXPECT_EQ(before.cornerCount, after.cornerCount);
    EXPECT_EQ(kCrowdWalking, after.state);
}

TEST_F(CrowdMembers, SettingAnIdleMembersPositionMovesItsCorridorAtOnce)
{
    int handle = add(1.5f, 0, 1.5f);
    const float moved[3] = {3.5f, 0, 1.5f};
    // With no route to preserve, start and target both move to the new point, leaving a path of
    // one polygon, cell (3, 1).
    m_Crowd.setMemberPosition(handle, moved);
    const CrowdMember& after = member(handle);
    expectNavPoint(moved, after.position);
    expectNavPoint(moved, after.corridor.position());
    expectNavPoint(moved, after.corridor.target());
    EXPECT_EQ(1, after.corridor.pathCount());
    EXPECT_EQ(navTilePolygon(m_Mesh.get(), 0, navWalledGridCell(3, 1)), after.corridor.firstPolygon());
}

TEST_F(CrowdMembers, OnlyAWalkableMaskChangeMarksThePathStale)
{
    int handle = walkingMember();
    float costs[kNavAreaCount];
    for (float& cost : costs)
        cost = 4.0f;
    m_Crowd.setMemberAreaCosts(handle, costs, 40);
    EXPECT_EQ(4.0f, m_Crowd.memberFilter(handle)->areaCosts[31]);
    // Costs affect which route is cheapest, not which polygons may be entered, so the present path
    // remains usable.
    EXPECT_FALSE(member(handle).corridor.isStale());

    CrowdMemberSettings settings = crowdTestSettings();
    // Setting the same mask again must not count as a change; only the narrower mask below does.
    m_Crowd.setMemberSettings(handle, settings);
    EXPECT_FALSE(member(handle).corridor.isStale());
    settings.walkableMask = 1;
    m_Crowd.setMemberSettings(handle, settings);
    EXPECT_EQ(1u, m_Crowd.memberFilter(handle)->includeMask);
    EXPECT_TRUE(member(handle).corridor.isStale());

    // A member standing on one polygon has no path to make stale.
    int idle = add(1.5f, 0, 3.5f);
    m_Crowd.setMemberSettings(idle, settings);
    EXPECT_FALSE(member(idle).corridor.isStale());
}

TEST_F(CrowdMembers, AMaskChangeMarksTheRunningSearchStale)
{
    // Two search iterations per update: the search across the wall's gap takes many updates.
    ASSERT_TRUE(m_Crowd.init(4, 2));
    ASSERT_TRUE(m_Crowd.attachNavMesh(m_Mesh.get(), 0.5f));
    int handle = add(0.5f, 0, 0.5f);
    ASSERT_TRUE(send(handle, 0.5f, 0, 9.5f));
    // A single update starts the search but cannot finish it, which leaves the request in the
    // searching state that the mask change has to meet.
    m_Crowd.simulate(kCrowdTestStep, nullptr);
    ASSERT_EQ(kMoveRequestSearching, m_Crowd.moveRequests()[0].kind);
    CrowdMemberSettings settings = crowdTestSettings();
    settings.walkableMask = 0xFFFFu;
    m_Crowd.setMemberSettings(handle, settings);
    step(60);
    ASSERT_EQ(0, m_Crowd.moveRequestCount());
    // The path found under the old mask is still handed to the member, more than one polygon long,
    // but it arrives already marked stale.
    EXPECT_TRUE(member(handle).corridor.isStale());
    EXPECT_GT(member(handle).corridor.pathCount(), 1);
}

TEST_F(CrowdMembers, ClearingTheDestinationStandsTheMemberStill)
{
    int handle = walkingMember();
    m_Crowd.clearMemberDestination(handle);
    const CrowdMember& cleared = member(handle);
    EXPECT_EQ(kCrowdIdle, cleared.state);
    EXPECT_EQ(0, cleared.cornerCount);
    EXPECT_EQ(1, cleared.corridor.pathCount());
    expectNavPoint(cleared.position, cleared.corridor.target());
    step(3);
    EXPECT_EQ(0.0f, member(handle).desiredSpeed);
    EXPECT_EQ(0, m_Crowd.moveRequestCount());
}

TEST_F(CrowdMembers, RelocatingKeepsTheFirstCornerAsFarAsTheMeshAllows)
{
    int handle = walkingMember();
    ASSERT_GT(member(handle).cornerCount, 0);
    // The coordinates are copied out because relocating rewrites the member's corner array.
    const float corner[3] = {member(handle).cornerPoints[0], member(handle).cornerPoints[1],
                             member(handle).cornerPoints[2]};
    EXPECT_TRUE(m_Crowd.relocateMember(handle));
    const CrowdMember& relocated = member(handle);
    EXPECT_TRUE(relocated.corridor.isStale());
    // The old route is replaced by a stub marked both stale and partial, whose single end corner
    // is the former first corner, so the member keeps its heading.
    EXPECT_TRUE(relocated.corridor.partial());
    ASSERT_EQ(1, relocated.cornerCount);
    EXPECT_EQ(kNavCornerEnd, relocated.cornerFlags[0]);
    expectNavPoint(corner, relocated.cornerPoints);
    expectNavPoint(corner, relocated.corridor.target());

    // A member whose ground is gone has nothing to stand on.
    const float farAway[3] = {40, 0, 40};
    // Moving a walking member leaves its corridor alone, so it is the relocation that finds no
    // ground, empties the corridor and makes the member idle.
    m_Crowd.setMemberPosition(handle, farAway);
    EXPECT_FALSE(m_Crowd.relocateMember(handle));
    EXPECT_EQ(kCrowdIdle, member(handle).state);
    EXPECT_FALSE(member(handle).corridor.valid());
}

TEST_F(CrowdMembers, StoppedMembersWantNoSpeed)
{
    int handle = walkingMember();
    m_Crowd.stopMember(handle);
    step(1);
    EXPECT_EQ(0.0f, member(handle).desiredSpeed);
    // Stopping keeps the destination, so full speed returns without sending the member again.
    m_Crowd.resumeMember(handle);
    step(1);
    EXPECT_EQ(crowdTestSettings().maxSpeed, member(handle).desiredSpeed);
}

TEST_F(CrowdMembers, ObstaclesTakeTheLowestFreeSlotAndGrowByDoubling)
{
    std::vector<int> handles;
    for (int i = 0; i < 5; ++i) {
        int handle = -1;
        ASSERT_TRUE(m_Crowd.addObstacle(handle));
        handles.push_back(handle);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), handles);
    EXPECT_EQ(8, m_Crowd.obstacleCapacity());
    int removed = 1;
    m_Crowd.removeObstacle(removed);
    EXPECT_EQ(-1, removed);
    EXPECT_EQ(4, m_Crowd.obstacleCount());
    // A freed obstacle slot reads as null, unlike a freed member slot, which stays readable with
    // its active flag cleared.
    EXPECT_EQ(nullptr, m_Crowd.obstacleAt(1));
    int reused = -1;
    ASSERT_TRUE(m_Crowd.addObstacle(reused));
    EXPECT_EQ(1, reused);

    const float position[3] = {1, 2, 3}, velocity[3] = {0.5f, 0, 0};
    m_Crowd.setObstaclePosition(reused, position);
    m_Crowd.setObstacleVelocity(reused, velocity);
    m_Crowd.setObstacleShape(reused, 0.75f, 1.5f);
    const CrowdObstacle* obstacle = m_Crowd.obstacleAt(reused);
    ASSERT_NE(nullptr, obstacle);
    expectNavPoint(position, obstacle->position);
    expectNavPoint(velocity, obstacle->velocity);
    EXPECT_EQ(0.75f, obstacle->radius);
    EXPECT_EQ(1.5f, obstacle->height);
}

TEST_F(CrowdMembers, AnUpdateWithoutActiveMembersTouchesNothing)
{
    int handle = add(1.5f, 0, 1.5f);
    int obstacle = -1;
    ASSERT_TRUE(m_Crowd.addObstacle(obstacle));
    m_Crowd.setObstacleShape(obstacle, 0.5f, 1.0f);
    step(1);
    const int gridItems = m_Crowd.neighbourGrid()->itemCount();
    // At least one entry each for the member and the obstacle; the exact count is kept as a mark
    // to detect a later rebuild.
    EXPECT_GE(gridItems, 2);

    ASSERT_TRUE(send(handle, 8.5f, 0, 1.5f));
    // The request outlives its member, so the queue holds work while no slot is active. After
    // three updates it is still waiting for a path and the grid still has its old entries, which
    // shows that neither phase ran.
    m_Crowd.removeMember(handle);
    step(3);
    ASSERT_EQ(1, m_Crowd.moveRequestCount());
    EXPECT_EQ(kMoveRequestPathWanted, m_Crowd.moveRequests()[0].kind);
    EXPECT_EQ(gridItems, m_Crowd.neighbourGrid()->itemCount());
}

TEST_F(CrowdMembers, AvoidancePresetsBeyondTheFiveReadAsTheLast)
{
    AvoidancePreset preset = kNavDefaultAvoidancePreset;
    preset.divisions = 5;
    m_Crowd.setAvoidancePreset(4, preset);
    preset.divisions = 9;
    // Writes outside 0 to 4 are dropped, while reads above 4 fall back to preset 4. Had this write
    // been clamped like a read, preset 4 would show 9 divisions instead of 5; had the write to -1
    // been clamped to 0, preset 0 would have lost its default.
    m_Crowd.setAvoidancePreset(5, preset);
    m_Crowd.setAvoidancePreset(-1, preset);
    EXPECT_EQ(5, m_Crowd.avoidancePreset(4).divisions);
    EXPECT_EQ(5, m_Crowd.avoidancePreset(200).divisions);
    EXPECT_EQ(kNavDefaultAvoidancePreset.divisions, m_Crowd.avoidancePreset(0).divisions);
}

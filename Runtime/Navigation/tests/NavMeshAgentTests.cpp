// Agents: joining the crowd and its messages, destinations through the crowd, the write-back of
// position and heading, the settings table, and moves of the transform by hand.
#include <cmath>
#include <string>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Runtime/Navigation/tests/NavigationTestSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;

/// A level over an open 10 x 10 floor of unit cells.
class NavMeshAgentTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        m_Asset = &MakeNavMesh(navTileGridSet(1, 10));
        MakeSettings(m_Asset);
        // A fatal failure in SetUp keeps the test body from running, and the bodies go on to
        // dereference the crowd through the helpers below without a check.
        ASSERT_NE(nullptr, GetNavMeshManager().HasNavMesh());
    }
    CrowdSimulation& Crowd() { return *GetNavMeshManager().GetCrowd(); }
    // The agent must have joined the crowd: the handle is -1 otherwise, and the result of memberAt
    // is dereferenced unchecked. Tests that need to alter the member cast the const away.
    const CrowdMember& MemberOf(const NavMeshAgent& agent) { return *Crowd().memberAt(agent.GetMemberHandle()); }

    NavMesh* m_Asset = nullptr;
};

float HorizontalDistance(const Vector3f& a, const Vector3f& b)
{
    // Height is left out, so a difference in y between the agent and its goal does not count as
    // distance.
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

TEST_F(NavMeshAgentTest, TwoAgentsReachTheirGoalsFacingTheWayTheyWalkAndStop)
{
    // Stopped within 1 m, the members brake to a halt short of their goals and stay stopped.
    constexpr float kStoppingDistance = 1.0f;
    // The capture starts before the agents are made, so the final check for no messages covers
    // joining, walking and stopping.
    LogCapture log;
    NavMeshAgent& first = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    NavMeshAgent& second = MakeAgent(Vector3f(1.5f, 0, 8.5f));
    ASSERT_NE(-1, first.GetMemberHandle());
    ASSERT_NE(-1, second.GetMemberHandle());
    const Vector3f goals[2] = {Vector3f(8.5f, 0, 1.5f), Vector3f(8.5f, 0, 8.5f)};
    NavMeshAgent* agents[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        agents[i]->SetStoppingDistance(kStoppingDistance);
        EXPECT_TRUE(agents[i]->SetDestination(goals[i]));
    }
    Frames(60);
    for (NavMeshAgent* agent : agents) {
        // Halfway, walking along +x: the transform's forward follows the velocity.
        const float* velocity = MemberOf(*agent).velocity;
        const float speed = std::sqrt(velocity[0] * velocity[0] + velocity[2] * velocity[2]);
        // Besides showing that the agent walks, this keeps the division by speed below away from
        // zero. The dot product of the forward and the unit velocity must exceed 0.99, which
        // allows about 8 degrees between them.
        ASSERT_GT(speed, 1.0f);
        const Vector3f forward = TransformOf(*agent).TransformDirection(Vector3f(0, 0, 1));
        EXPECT_GT((forward.x * velocity[0] + forward.z * velocity[2]) / speed, 0.99f);
    }
    // Within the stopping distance the member is stopped while it still has its end corner ahead.
    bool seenStopped[2] = {false, false};
    // The flag is looked at after every single frame, because the member has to be stopped
    // whenever the flag is set, not just at the end. seenStopped then proves that this check ran
    // at least once for both agents.
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        for (int i = 0; i < 2; ++i)
            if (agents[i]->GetStateFlags() & NavMeshAgent::kWithinStoppingDistance) {
                EXPECT_EQ(1, MemberOf(*agents[i]).stopped) << i;
                seenStopped[i] = true;
            }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(seenStopped[i]) << i;
        const Vector3f position = TransformOf(*agents[i]).GetPosition();
        EXPECT_LE(HorizontalDistance(position, goals[i]), kStoppingDistance) << i;
        // The transform stands where the member stands.
        EXPECT_FLOAT_EQ(MemberOf(*agents[i]).position[0], position.x) << i;
        EXPECT_FLOAT_EQ(MemberOf(*agents[i]).position[2], position.z) << i;
    }
    EXPECT_EQ(0u, log.Count());
}

TEST_F(NavMeshAgentTest, AFrameWithoutTimeMovesNothing)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(8.5f, 0, 1.5f)));
    // The agent is under way before time stops, so it has a velocity that a frame with any time in
    // it would turn into movement. That is why the comparisons below are exact.
    Frames(10);
    const Vector3f before = TransformOf(agent).GetPosition();
    const float memberX = MemberOf(agent).position[0];
    NavigationTestDeltaTime() = 0.0f;
    Frames(5);
    EXPECT_EQ(before, TransformOf(agent).GetPosition());
    EXPECT_EQ(memberX, MemberOf(agent).position[0]);
}

TEST_F(NavMeshAgentTest, JoiningFarFromTheMeshOrWithoutOneWarns)
{
    LogCapture log;
    // The floor covers 10 x 10 units, so this position is far outside it. The agent object still
    // exists afterwards, just without a member.
    NavMeshAgent& far = MakeAgent(Vector3f(50.0f, 0, 50.0f));
    EXPECT_EQ(-1, far.GetMemberHandle());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Failed to create agent because it is not close enough to the NavMesh", log.GetMessages()[0]);

    log.Clear();
    // Without a member the calls fail softly: SetDestination returns false, the remaining distance
    // is infinite, and the two calls log one message each.
    EXPECT_FALSE(far.SetDestination(Vector3f(1, 0, 1)));
    EXPECT_EQ(std::numeric_limits<float>::infinity(), far.GetRemainingDistance());
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
              log.GetMessages()[0]);
    EXPECT_EQ("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.",
              log.GetMessages()[1]);

    log.Clear();
    // The next agent stands on a spot that other tests join from, so the missing mesh is the one
    // reason left for it to fail.
    GetNavMeshManager().ClearNavMesh();
    NavMeshAgent& lost = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    EXPECT_EQ(-1, lost.GetMemberHandle());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Failed to create agent because there is no valid NavMesh", log.GetMessages()[0]);

    // The next mesh takes both in.
    log.Clear();
    // Nothing is called on the agent itself here: setting the mesh is enough for the manager to
    // give a member to an agent that was waiting without one.
    GetNavMeshManager().SetNavMesh(m_Asset->GetRuntimeMesh(), nullptr);
    EXPECT_NE(-1, lost.GetMemberHandle());
}

TEST_F(NavMeshAgentTest, SettingsMapOntoTheMember)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    // Priorities are mirrored for the crowd as 99 - priority, so 50 becomes 49 and 0 becomes 99;
    // 120 is first clamped to 99 and becomes 0. The radius of 0.5 is multiplied by the larger of
    // the absolute x and z scales, so (2, 1, -3) gives 0.5 * 3 = 1.5, while (0, 1, 0) ignores the
    // y scale and ends at the minimum of 0.00001. Avoidance type 0 drops the obstacle flag.
    struct Case {
        Vector3f scale;
        int priority, avoidance;
        float radius;
        int memberPriority;
        uint8_t flags, preset;
    } cases[] = {
        {Vector3f(1, 1, 1), 50, 4, 0.5f, 49, kCrowdAvoidObstacles | kCrowdTraverseLinks | kCrowdAutoBrake, 4},
        {Vector3f(0, 1, 0), 0, 0, 0.00001f, 99, kCrowdTraverseLinks | kCrowdAutoBrake, 0},
        {Vector3f(2, 1, -3), 99, 2, 1.5f, 0, kCrowdAvoidObstacles | kCrowdTraverseLinks | kCrowdAutoBrake, 2},
        // Out of range in a file: clamped to 99 and the last preset.
        {Vector3f(1, 1, 1), 120, 7, 0.5f, 0, kCrowdAvoidObstacles | kCrowdTraverseLinks | kCrowdAutoBrake, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        TransformOf(agent).SetLocalScale(c.scale);
        agent.SetAvoidancePriority(c.priority);
        agent.SetObstacleAvoidanceType(c.avoidance);
        // No frame runs between the setters and this read, so the new values have to reach the
        // member at once.
        const CrowdMemberSettings& settings = MemberOf(agent).settings;
        EXPECT_FLOAT_EQ(c.radius, settings.radius);
        EXPECT_EQ(c.memberPriority, settings.priority);
        EXPECT_EQ(c.flags, settings.flags);
        EXPECT_EQ(c.preset, settings.avoidancePreset);
    }
}

TEST_F(NavMeshAgentTest, CheckConsistencyClampsWhatAFileMayHold)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    agent.SetAvoidancePriority(-5);
    agent.SetSpeed(-1.0f);
    agent.SetAcceleration(-2.0f);
    agent.SetRadius(0.0f);
    agent.SetHeight(-1.0f);
    agent.SetObstacleAvoidanceType(-3);
    // Radius and height end at 0.00001 instead of 0 so that the agent keeps a positive size; the
    // other four values end at 0.
    agent.CheckConsistency();
    EXPECT_EQ(0, agent.GetAvoidancePriority());
    EXPECT_EQ(0.0f, agent.GetSpeed());
    EXPECT_EQ(0.0f, agent.GetAcceleration());
    EXPECT_EQ(0.00001f, agent.GetRadius());
    EXPECT_EQ(0.00001f, agent.GetHeight());
    EXPECT_EQ(0, agent.GetObstacleAvoidanceType());
}

TEST_F(NavMeshAgentTest, TheHeadingTurnsTowardTheVelocityAtTheAngularSpeed)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    CrowdMember& member = const_cast<CrowdMember&>(MemberOf(agent));
    // Yaw is measured from +z towards +x, so a velocity of (0, -3) has yaw pi and (3, 0) has pi /
    // 2. In the first case 120 degrees a second for 0.5 s gives 60 degrees, or pi / 3. In the
    // second, 10 s would allow 1200 degrees, but the turn ends at the 90 that are missing. In the
    // third, a speed of 0.03 leaves the yaw at 0.3.
    struct Case {
        float startYaw;  // radians, of the transform
        float vx, vz;
        float dt;
        float expectedYaw;
    } cases[] = {
        // Exactly pi behind: turns the positive way, by 120 degrees a second.
        {0.0f, 0.0f, -3.0f, 0.5f, 120.0f / 360.0f * 2.0f * kPi * 0.5f},
        // Close to the target, the step is limited by the difference itself.
        {0.0f, 3.0f, 0.0f, 10.0f, kPi / 2},
        // Too slow: the heading stays.
        {0.3f, 0.03f, 0.0f, 1.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        // A turn by an angle about y is the quaternion (0, sin(angle / 2), 0, cos(angle / 2)),
        // hence the halved yaw.
        TransformOf(agent).SetRotation(Quaternionf(0, std::sin(c.startYaw / 2), 0, std::cos(c.startYaw / 2)));
        member.velocity[0] = c.vx;
        member.velocity[2] = c.vz;
        // The turn is called directly instead of through a frame, in which the crowd could replace
        // the velocity written above and the time step would not be the case's own.
        agent.TurnTowardsVelocity(c.dt);
        EXPECT_NEAR(c.expectedYaw, agent.GetYaw(), 1e-4f);
    }
}

TEST_F(NavMeshAgentTest, MovingTheTransformByHandTeleportsTheMemberButTheAgentsOwnWritesDoNot)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    // The member has to follow within this call, since no frame runs before the checks.
    TransformOf(agent).SetPosition(Vector3f(4.5f, 0, 4.5f));
    EXPECT_FLOAT_EQ(4.5f, MemberOf(agent).position[0]);
    EXPECT_FLOAT_EQ(4.5f, MemberOf(agent).position[2]);

    // The agent's own write-back leaves the member where the crowd put it.
    ASSERT_TRUE(agent.SetDestination(Vector3f(8.5f, 0, 4.5f)));
    Frames(20);
    const float crowdX = MemberOf(agent).position[0];
    // The member must really have left 4.5; otherwise the equality below would also hold for an
    // agent that never moved and so never wrote to its transform.
    EXPECT_GT(crowdX, 4.6f);
    EXPECT_FLOAT_EQ(crowdX, TransformOf(agent).GetPosition().x);
    EXPECT_FLOAT_EQ(crowdX, MemberOf(agent).position[0]);
}

TEST_F(NavMeshAgentTest, ADestinationOnTheCurrentTargetPolygonOnlyNudges)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(8.5f, 0, 1.5f)));
    // These frames let the crowd work off the first request, so that the count of 1 further down
    // can come from the second destination alone.
    Frames(3);
    ASSERT_EQ(0, Crowd().moveRequestCount());
    const int target = agent.GetTargetPolygon();
    // Each unit cell is one polygon, and (8.3, 1.6) lies in the same cell as (8.5, 1.5), from 8 to
    // 9 on x and 1 to 2 on z. The path's last polygon stays right, so moving the target is enough
    // and no search is needed.
    ASSERT_TRUE(agent.SetDestination(Vector3f(8.3f, 0, 1.6f)));
    EXPECT_EQ(target, agent.GetTargetPolygon());
    ASSERT_EQ(1, Crowd().moveRequestCount());
    EXPECT_EQ(kMoveRequestTargetMove, Crowd().moveRequests()[0].kind);
    EXPECT_FLOAT_EQ(8.3f, agent.GetDestination().x);

    // Another polygon asks for a path.
    ASSERT_TRUE(agent.SetDestination(Vector3f(3.5f, 0, 7.5f)));
    EXPECT_NE(target, agent.GetTargetPolygon());
    // No frame has run since the nudge was queued, yet the first request is now the path search:
    // the newer destination takes precedence over the pending nudge.
    EXPECT_EQ(kMoveRequestPathWanted, Crowd().moveRequests()[0].kind);
}

TEST_F(NavMeshAgentTest, RemovingTheAgentRemovesItsMember)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    // The handle is kept because the agent forgets it when disabled. The member's slot can still
    // be read through it and shows that the member is inactive.
    const int handle = agent.GetMemberHandle();
    ASSERT_EQ(1u, GetNavMeshManager().GetAgents().size());
    agent.SetEnabled(false);
    EXPECT_EQ(-1, agent.GetMemberHandle());
    EXPECT_EQ(0, Crowd().memberAt(handle)->active);
    EXPECT_EQ(0u, GetNavMeshManager().GetAgents().size());
    EXPECT_EQ(-1, agent.GetManagerIndex());
}

TEST_F(NavMeshAgentTest, AreaCostsComeFromTheLayersOrAreOne)
{
    NavMeshAgent& plain = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(1.0f, Crowd().memberFilter(plain.GetMemberHandle())->areaCosts[i]) << i;
    NavMeshLayers& layers = MakeLayers();
    // Reset brings the built-in costs, among them the 2 expected for layer 2 below; layer 5 is the
    // one set by hand.
    layers.Reset();
    layers.SetLayerCost(5, 4.0f);
    // This agent joins after the costs are in place, and its own filter is the one read back.
    NavMeshAgent& costed = MakeAgent(Vector3f(2.5f, 0, 1.5f));
    const dtQueryFilter* filter = Crowd().memberFilter(costed.GetMemberHandle());
    EXPECT_EQ(2.0f, filter->areaCosts[2]);
    EXPECT_EQ(4.0f, filter->areaCosts[5]);
}

/// Whether the crowd holds a request for a new path search for the agent's member.
bool AsksForANewPath(const NavMeshAgent& agent, const CrowdSimulation& crowd)
{
    // Both member and kind have to match: a nudge for this agent, or another agent's search, is no
    // request for a new path.
    for (int i = 0; i < crowd.moveRequestCount(); ++i)
        if (crowd.moveRequests()[i].member == agent.GetMemberHandle() &&
            crowd.moveRequests()[i].kind == kMoveRequestPathWanted)
            return true;
    return false;
}

TEST_F(NavMeshAgentTest, AutomaticRepathAsksForANewPathWhenThePathBreaksOrEndsStaleAndPartialNearby)
{
    struct Case {
        const char* what;
        bool autoRepath, valid, partial, stale;
        float destinationX;  // 1.8: within the radius (0.5) of the agent; 8.5: far
        bool repaths;
    };
    // With automatic repath on, a broken path is enough, however far its end is. A valid path has
    // to be partial and stale at once, with its end within the agent's radius: from 1.5 to 1.8 is
    // 0.3, less than 0.5, while 8.5 is 7 away. The last rows each take away one of these
    // conditions.
    const Case cases[] = {
        {"a broken path", true, false, false, false, 8.5f, true},
        {"a broken path without automatic repath", false, false, false, false, 8.5f, false},
        {"stale and partial, its end within the radius", true, true, true, true, 1.8f, true},
        {"stale and partial, its end far", true, true, true, true, 8.5f, false},
        {"partial but fresh", true, true, true, false, 1.8f, false},
        {"stale but whole", true, true, false, true, 1.8f, false},
    };
    for (const Case& c : cases)
    {
        NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
        agent.SetAutoRepath(c.autoRepath);
        ASSERT_TRUE(agent.SetDestination(Vector3f(c.destinationX, 0, 1.5f))) << c.what;
        Frames(2);
        // With the first search out of the way, a request found after AfterCrowdStep can come from
        // nowhere but that call.
        ASSERT_FALSE(AsksForANewPath(agent, Crowd())) << c.what << ": the first search is done";
        ASSERT_TRUE(MemberOf(agent).corridor.valid()) << c.what;
        // The path as the mesh or the search may leave it.
        PolygonCorridor& corridor = const_cast<CrowdMember&>(MemberOf(agent)).corridor;
        corridor.markValid(c.valid);
        corridor.markPartial(c.partial);
        corridor.markStale(c.stale);
        // Calling the agent's step by itself keeps the crowd from acting on the altered corridor,
        // or from serving the new request, before the check.
        agent.AfterCrowdStep();
        EXPECT_EQ(c.repaths, AsksForANewPath(agent, Crowd())) << c.what;
        if (c.repaths)
        {
            // A request alone is not enough: two more frames have to turn it into a path that is
            // valid and fresh again.
            Frames(2);
            EXPECT_TRUE(MemberOf(agent).corridor.valid()) << c.what << ": the new path";
            EXPECT_FALSE(MemberOf(agent).corridor.isStale()) << c.what;
        }
        agent.SetEnabled(false);  // out of the crowd, out of the next case's way
    }
}

TEST_F(NavMeshAgentTest, ResetToDefaultsFitsTheAgentToItsRendererOrTakesTheStandardShape)
{
    // Starting from the current host keeps its other callbacks, such as the time step, and
    // replaces just the renderer lookup.
    NavigationHost host = GetNavigationHost();
    // Objects named "Boxed" have a renderer whose local bounds reach up to (0.4, 3, 0.3).
    host.localAABBFromRenderer = [](GameObject& gameObject, AABB& bounds) {
        if (std::string(gameObject.GetName()) != "Boxed")
            return false;
        // The box is given as centre and half-extents, so its top is 1.5 + 1.5 = 3. The values
        // expected from it are a radius of 0.4, the larger of 0.4 and 0.3, a height of 6, twice
        // the top, and a base offset of 3, the top itself.
        bounds = AABB(Vector3f(0, 1.5f, 0), Vector3f(0.4f, 1.5f, 0.3f));
        return true;
    };
    SetNavigationHost(host);
    struct Case {
        const char* name;
        float radius, height, baseOffset;
    };
    const Case cases[] = {{"Boxed", 0.4f, 6.0f, 3.0f}, {"Agent", 0.5f, 2.0f, 0.0f}};
    for (const Case& c : cases)
    {
        NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
        agent.GetGameObject()->SetName(c.name);
        // The value 1 appears in neither row of expected results, so a field that the reset left
        // alone would show up.
        agent.SetRadius(1.0f);
        agent.SetHeight(1.0f);
        agent.SetBaseOffset(1.0f);
        agent.ResetToDefaults();
        EXPECT_FLOAT_EQ(c.radius, agent.GetRadius()) << c.name;
        EXPECT_FLOAT_EQ(c.height, agent.GetHeight()) << c.name;
        EXPECT_FLOAT_EQ(c.baseOffset, agent.GetBaseOffset()) << c.name;
        // Pushed to the member, and the transform stands the base offset above it.
        EXPECT_FLOAT_EQ(c.radius, MemberOf(agent).settings.radius) << c.name;
        EXPECT_FLOAT_EQ(c.height, MemberOf(agent).settings.height) << c.name;
        EXPECT_FLOAT_EQ(MemberOf(agent).position[1] + c.baseOffset, TransformOf(agent).GetPosition().y) << c.name;
        agent.SetEnabled(false);  // out of the crowd, out of the next case's way
    }
}

TEST_F(NavMeshAgentTest, TheBaseOffsetLiftsTheTransformOnlyWhileTheAgentMovesIt)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    // The height is read from the member instead of being taken as 0, since the mesh decides where
    // exactly the member stands.
    const float ground = MemberOf(agent).position[1];
    agent.SetBaseOffset(2.0f);
    EXPECT_FLOAT_EQ(ground + 2.0f, TransformOf(agent).GetPosition().y);
    EXPECT_FLOAT_EQ(ground, MemberOf(agent).position[1]) << "the member stays on the mesh";
    // From here on a new base offset is stored but not applied, so the transform keeps the 2 units
    // from before while the getter reports 0.5.
    agent.SetMovesTransform(false);
    agent.SetBaseOffset(0.5f);
    EXPECT_FLOAT_EQ(0.5f, agent.GetBaseOffset());
    EXPECT_FLOAT_EQ(ground + 2.0f, TransformOf(agent).GetPosition().y) << "not moved";
}

TEST_F(NavMeshAgentTest, AnAgentThatMovesTheTransformAgainPutsItsMemberUnderTheTransform)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    // This comes before the destination, so that none of the walk is written to the transform and
    // the two drift apart.
    agent.SetMovesTransform(false);
    ASSERT_TRUE(agent.SetDestination(Vector3f(8.5f, 0, 1.5f)));
    Frames(30);
    EXPECT_FLOAT_EQ(1.5f, TransformOf(agent).GetPosition().x) << "the transform stays";
    // The member has to be well away from 1.5 first, or finding it there after the switch would
    // prove nothing.
    ASSERT_GT(MemberOf(agent).position[0], 2.5f) << "the member walked on";
    agent.SetMovesTransform(true);
    EXPECT_FLOAT_EQ(1.5f, MemberOf(agent).position[0]) << "back under the transform";
    EXPECT_FLOAT_EQ(1.5f, MemberOf(agent).position[2]);
    // No new destination is given after the jump back, so the movement that follows shows that the
    // earlier one still holds.
    Frames(10);
    EXPECT_GT(TransformOf(agent).GetPosition().x, 1.6f) << "and the transform follows again";
    EXPECT_FLOAT_EQ(MemberOf(agent).position[0], TransformOf(agent).GetPosition().x);
}

}  // namespace

// Obstacles and the carving manager in the navigation step: cuts that block and free paths, the
// move threshold against moves and turns, switching carving off, crowd obstacles that agents
// avoid, the carve box, the cut order, agents and links after a re-cut, degenerate boxes and
// tile sets whose records do not match their slots.
#include <cmath>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/tests/CarvingTestSupport.h"
#include "Runtime/Navigation/tests/NavigationTestSupport.h"
#include "Runtime/Objects/EngineMessages.h"

namespace {

// Drives carving and crowd obstacles through the real navigation step and reads the results back
// from the mesh, the carve records and the crowd. A test usually loads a tile set, makes an
// obstacle, runs a step with Frames and then asks whether a point still has a polygon or a path is
// still complete. Setters act at once on records and crowd handles, but the mesh changes only in
// the step, so the order of setter, Frames and check matters. The helpers all look through
// m_Asset, which Load sets and which has to name the mesh the manager is currently using.
class NavMeshObstacleTest : public NavigationTest {
protected:
    // Has to run before Mesh, Query, Carving or Crowd is used: the manager has no carving object
    // until the settings hand it a mesh. A failed assertion in here returns from Load alone, not
    // from the test that called it.
    void Load(const std::vector<uint8_t>& set)
    {
        m_Asset = &MakeNavMesh(set);
        MakeSettings(m_Asset);
        ASSERT_NE(nullptr, GetNavMeshManager().HasNavMesh());
        ASSERT_NE(nullptr, GetNavMeshManager().GetCarving());
    }
    /// An obstacle with the given cylinder on a game object of its own (carving: the box
    /// radius x height x radius around the pivot).
    NavMeshObstacle& MakeObstacle(const Vector3f& position, bool carve, float radius = 0.5f, float height = 2.0f,
                                  float threshold = 0.0f)
    {
        GameObject& gameObject = MakeGameObject("Obstacle", position);
        AddComponentsByName(gameObject, "NavMeshObstacle", nullptr);
        NavMeshObstacle& obstacle = *gameObject.QueryComponent<NavMeshObstacle>();
        obstacle.SetRadius(radius);
        obstacle.SetHeight(height);
        obstacle.SetMoveThreshold(threshold);
        // Carving goes on last, when radius, height and threshold already hold the test's values.
        obstacle.SetCarving(carve);
        return obstacle;
    }
    // Fetched from the asset on each call rather than kept, so that a rebuilt mesh or a new
    // m_Asset is picked up.
    dtNavMesh* Mesh() { return m_Asset->GetRuntimeMesh(); }
    dtNavMeshQuery* Query() { return m_Asset->GetQuery(); }
    NavMeshCarving& Carving() { return *GetNavMeshManager().GetCarving(); }
    // The obstacle must hold a record: an index of -1 would turn into a huge size_t and read past
    // the end. The result refers into the manager's list, so copy whatever has to be compared
    // across a step.
    const CarveRecord& RecordOf(const NavMeshObstacle& obstacle)
    {
        return Carving().GetRecords()[size_t(obstacle.GetCarveRecordIndex())];
    }
    CrowdSimulation& Crowd() { return *GetNavMeshManager().GetCrowd(); }

    NavMesh* m_Asset = nullptr;
};

TEST_F(NavMeshObstacleTest, ACarvingObstacleInTheGapBlocksThePathUntilItGoes)
{
    Load(navWalledGridTileSet());
    const Vector3f below(8.5f, 0, 2.5f), above(8.5f, 0, 8.5f);
    ASSERT_TRUE(carvePath(Query(), below, above).complete());
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(8.5f, 0, 5.5f), true, 0.2f, 1.0f);
    // An obstacle is either a carver or a crowd cylinder, so while it carves it has no crowd
    // handle.
    EXPECT_EQ(-1, obstacle.GetCrowdObstacleHandle());
    EXPECT_EQ(0, obstacle.GetCarveRecordIndex());
    // The cut comes with the next navigation step, not before.
    EXPECT_TRUE(carvePath(Query(), below, above).complete());
    Frames(1);
    // A blocked goal does not make the query fail outright; the path comes back marked as partial,
    // which is why the detail bit is tested.
    EXPECT_TRUE(navStatusHasDetail(carvePath(Query(), below, above).status, kNavPartialResult));

    obstacle.SetEnabled(false);
    // Disabling drops the record immediately, yet the hole stays in the mesh until the next step
    // restores the tile.
    EXPECT_EQ(-1, obstacle.GetCarveRecordIndex());
    EXPECT_EQ(0u, Carving().GetRecords().size());
    Frames(1);
    EXPECT_TRUE(carvePath(Query(), below, above).complete());
    // The step has used up the area left dirty by the removed record; bounds left here would mean
    // more work on later steps.
    EXPECT_EQ(0u, Carving().GetDirtyBounds().size());
}

TEST_F(NavMeshObstacleTest, TheMoveThresholdCountsMovesFromTheLastCut)
{
    Load(navTileGridSet(1, 10));
    struct Case {
        float threshold;
        float step;
        int steps;
        // With threshold 1 and steps of 0.4 the distance from the last cut runs 0.4, 0.8, 1.2: the
        // third step cuts and becomes the new origin, so the next two reach only 0.4 and 0.8. With
        // threshold 0 even a move of 0.01 cuts.
        std::vector<bool> recut;  ///< after each step
    };
    const Case cases[] = {
        {1.0f, 0.4f, 5, {false, false, true, false, false}},
        {0.0f, 0.01f, 3, {true, true, true}},
    };
    for (const Case& c : cases) {
        NavMeshObstacle& obstacle = MakeObstacle(Vector3f(3, 0, 5), true, 0.3f, 1.0f, c.threshold);
        Transform& transform = TransformOf(obstacle);
        Frames(1);
        // The first cut has to clear the flags, or the moves below would not be measured from a
        // settled state.
        ASSERT_EQ(0, obstacle.GetChangeFlags());
        float cutX = RecordOf(obstacle).transform.GetPosition().x;
        EXPECT_FLOAT_EQ(3.0f, cutX);
        for (int i = 0; i < c.steps; ++i) {
            transform.SetPosition(transform.GetPosition() + Vector3f(c.step, 0, 0));
            Frames(1);
            const float x = RecordOf(obstacle).transform.GetPosition().x;
            // The record's transform is rewritten only by a cut, so a changed x in the record
            // shows that one took place.
            EXPECT_EQ(c.recut[size_t(i)], x != cutX) << "threshold " << c.threshold << " step " << i;
            cutX = x;
        }
        // Removes the record and lets a step restore the tile, so the next case starts on an uncut
        // mesh.
        obstacle.SetEnabled(false);
        Frames(1);
    }
}

TEST_F(NavMeshObstacleTest, ATurnInPlaceReCutsOnceAngleTimesExtentTimesScalePassesTheThreshold)
{
    Load(navTileGridSet(1, 10));
    // Half-extents (0.5, 2, 0.5) and scale 1: angle^2 x 4.5 x 3 must pass 1, so about 15.6 degrees.
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(5, 0, 5), true, 0.5f, 2.0f, 1.0f);
    Transform& transform = TransformOf(obstacle);
    Frames(1);
    // A copy, not a reference, because the later cut overwrites the record's transform. The 4.5
    // above is 0.25 + 4 + 0.25, the squared half-extents, and the 3 is the squared scale summed
    // over the axes.
    const Matrix4x4f first = RecordOf(obstacle).transform;
    const float degrees = 3.14159265f / 180.0f;
    transform.SetRotation(EulerToQuaternion(Vector3f(0, 10 * degrees, 0)));
    Frames(1);
    // 10 degrees is 0.1745 radians, and 0.0305 x 13.5 gives 0.41, below 1. Exact equality is right
    // here because the record must not have been touched at all.
    EXPECT_EQ(first.GetAxisX().x, RecordOf(obstacle).transform.GetAxisX().x);
    // The flag stays set when a turn is too small to cut, so the pending change is not lost.
    EXPECT_NE(0, obstacle.GetChangeFlags() & NavMeshObstacle::kRotated);
    transform.SetRotation(EulerToQuaternion(Vector3f(0, 14 * degrees, 0)));
    Frames(1);
    // 14 degrees gives 0.0597 x 13.5 = 0.81, still too little.
    EXPECT_EQ(first.GetAxisX().x, RecordOf(obstacle).transform.GetAxisX().x);
    transform.SetRotation(EulerToQuaternion(Vector3f(0, 17 * degrees, 0)));
    Frames(1);
    // 17 degrees gives 0.0880 x 13.5 = 1.19, which cuts. The last turn added only 3 degrees, so
    // the angle must be counted from the last cut and not from the previous frame. For a turn
    // about y, the x axis has cos(angle) as its x.
    EXPECT_NEAR(std::cos(17 * degrees), RecordOf(obstacle).transform.GetAxisX().x, 1e-5f);
    EXPECT_EQ(0, obstacle.GetChangeFlags());
    EXPECT_NEAR(17 * degrees, AngleBetweenRotations(Quaternionf::identity, transform.GetRotation()), 1e-5f);
}

TEST_F(NavMeshObstacleTest, SwitchingCarvingOffRestoresTheTileAndMakesACrowdObstacleAgentsAvoid)
{
    Load(navTileGridSet(1, 10));
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(5, 0, 5), true, 0.5f, 2.0f);
    Frames(1);
    // A polygon reference of 0 means that no mesh was found at the point, so the hole is there.
    EXPECT_EQ(0u, navPolygonAt(Query(), 5, 0, 5));
    EXPECT_EQ(0, Crowd().obstacleCount());

    obstacle.SetCarving(false);
    EXPECT_EQ(-1, obstacle.GetCarveRecordIndex());
    // The cylinder is registered by the setter itself, while the hole closes in the step that
    // follows.
    ASSERT_NE(-1, obstacle.GetCrowdObstacleHandle());
    Frames(1);
    EXPECT_NE(0u, navPolygonAt(Query(), 5, 0, 5));
    EXPECT_EQ(1, Crowd().obstacleCount());
    const CrowdObstacle* cylinder = Crowd().obstacleAt(obstacle.GetCrowdObstacleHandle());
    ASSERT_NE(nullptr, cylinder);
    EXPECT_FLOAT_EQ(5.0f, cylinder->position[0]);
    EXPECT_FLOAT_EQ(0.5f, cylinder->radius);
    EXPECT_FLOAT_EQ(2.0f, cylinder->height);

    // An agent walking straight through the obstacle's place steers round it.
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 5));
    ASSERT_TRUE(agent.SetDestination(Vector3f(8.5f, 0, 5)));
    float nearest = 100.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        const Vector3f p = TransformOf(agent).GetPosition();
        // Distance in the ground plane from the obstacle's centre. The straight line from x 1.5 to
        // 8.5 at z 5 runs through that centre, so without avoidance the minimum would fall close
        // to 0.
        nearest = std::min(nearest, std::sqrt((p.x - 5) * (p.x - 5) + (p.z - 5) * (p.z - 5)));
    }
    EXPECT_GT(nearest, 0.6f);
    // Keeping away is not enough: an agent that stopped in front of the obstacle would pass the
    // distance check but not this one.
    EXPECT_GT(TransformOf(agent).GetPosition().x, 7.5f);

    // The velocity a rigidbody reports reaches the crowd obstacle.
    Vector3f velocity(1, 0, 2);
    MessageData data(kMessageParameterNativeVelocityChange, &velocity);
    obstacle.GetGameObject()->SendEngineMessage(kOnDidVelocityChange, data);
    EXPECT_EQ(velocity, obstacle.GetVelocity());
    // The crowd obstacle is looked up again by its handle after the message, and its velocity is
    // checked apart from the component's own copy.
    EXPECT_FLOAT_EQ(2.0f, Crowd().obstacleAt(obstacle.GetCrowdObstacleHandle())->velocity[2]);
}

TEST_F(NavMeshObstacleTest, TheCarveBoxIsTheRendererExtentOrRadiusHeightRadius)
{
    Load(navTileGridSet(1, 10));
    NavMeshObstacle& plain = MakeObstacle(Vector3f(2, 0, 2), true, 0.25f, 1.5f);
    Frames(1);
    // The full height serves as the half-extent, so the box reaches 1.5 both above and below the
    // pivot: its lowest y is 0 - 1.5 = -1.5, and its largest x is 2 + 0.25 = 2.25.
    EXPECT_EQ(Vector3f(0.25f, 1.5f, 0.25f), RecordOf(plain).halfExtents);
    EXPECT_FLOAT_EQ(2.25f, RecordOf(plain).bounds.GetMax().x);
    EXPECT_FLOAT_EQ(-1.5f, RecordOf(plain).bounds.GetMin().y);

    // With renderer bounds, their extent (the centre is not used).
    NavigationHost host = GetNavigationHost();
    // Centre (0, 1, 0) and extent (1, 1, 2). The raised centre is deliberate: if it were used, the
    // box's lowest y would be 0 and not the -1 expected below.
    host.localAABBFromRenderer = [](GameObject&, AABB& bounds) {
        bounds = AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 2));
        return true;
    };
    SetNavigationHost(host);
    NavMeshObstacle& rendered = MakeObstacle(Vector3f(6, 0, 6), true);
    Frames(1);
    EXPECT_EQ(Vector3f(1, 1, 2), RecordOf(rendered).halfExtents);
    EXPECT_FLOAT_EQ(-1.0f, RecordOf(rendered).bounds.GetMin().y);
    // The crowd cylinder's defaults follow the same bounds: radius max(x, z) of their top, height twice its y.
    rendered.ResetToDefaults();
    // The top corner is centre plus extent, (1, 2, 2), so the radius is max(1, 2) = 2 and the
    // height 2 x 2 = 4.
    EXPECT_FLOAT_EQ(2.0f, rendered.GetRadius());
    EXPECT_FLOAT_EQ(4.0f, rendered.GetHeight());
}

TEST_F(NavMeshObstacleTest, BoxesAreCutInOrderOfXThenZThenYThenLargerFirst)
{
    auto record = [](float x, float y, float z, float extent) {
        CarveRecord r;
        r.transform.SetTranslate(Vector3f(x, y, z));
        r.halfExtents = Vector3f(extent, extent, extent);
        // The comparison has to manage with transform and half-extents alone, since there is no
        // obstacle to ask.
        r.obstacle = nullptr;
        return r;
    };
    struct Case {
        CarveRecord first, second;
    };
    // The first two pairs set the later keys against the deciding one: x 1 goes before x 2 despite
    // its larger z and y, and z 1 before z 2 despite y 5 against 0.
    const Case cases[] = {
        {record(1, 5, 5, 1), record(2, 0, 0, 1)},
        {record(1, 5, 1, 1), record(1, 0, 2, 1)},
        {record(1, 0, 1, 1), record(1, 1, 1, 1)},  // one x/z: lower first
        {record(1, 1, 1, 2), record(1, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CarveRecordCutsBefore(c.first, c.second));
        // The swapped order must be false as well, since a sort needs a strict ordering.
        EXPECT_FALSE(CarveRecordCutsBefore(c.second, c.first));
    }
}

TEST_F(NavMeshObstacleTest, AReCutRelocatesAgentsAndRebuildsRunTimeLinks)
{
    Load(navTwoTilesApartTileSet(1.0f));
    // A run-time link between the two floors.
    Transform* start = MakeGameObject("Start", Vector3f(1.5f, 0, 1.5f)).QueryTransform();
    Transform* end = MakeGameObject("End", Vector3f(3.5f, 0, 1.5f)).QueryTransform();
    GameObject& holder = MakeGameObject("Link", Vector3f(1.5f, 0, 1.5f));
    AddComponentsByName(holder, "OffMeshLink", nullptr);
    OffMeshLink& link = *holder.QueryComponent<OffMeshLink>();
    link.SetStart(start);
    link.SetEnd(end);
    link.RebuildLink();
    ASSERT_NE(0u, link.GetRunTimeLink());
    // An agent standing where the cut will be: x/z 0..0.8 with the agent radius.
    NavMeshAgent& agent = MakeAgent(Vector3f(0.5f, 0, 0.6f));
    ASSERT_NE(-1, agent.GetMemberHandle());
    // Shows that the link joins the floors before the cut, so the same check afterwards tests the
    // rebuilding.
    ASSERT_TRUE(carvePath(Query(), Vector3f(1.5f, 0, 0.5f), Vector3f(3.5f, 0, 1.5f)).complete());

    // The box covers 0 to 0.3 on x and z; an agent radius of 0.5 widens that to the 0.8 mentioned
    // above.
    MakeObstacle(Vector3f(0.15f, 0, 0.15f), true, 0.15f, 1.0f);
    Frames(1);
    const float* position = Crowd().memberAt(agent.GetMemberHandle())->position;
    // The agent stood at (0.5, 0.6), inside the hole, so one coordinate must now be at the rim of
    // 0.8 or beyond; 0.79 leaves room for rounding.
    EXPECT_GT(std::max(position[0], position[2]), 0.79f);
    EXPECT_FALSE(link.NeedsRebuild());
    // Replacing the tile drops its connections, so the link has to be valid again within the same
    // step that made the cut.
    ASSERT_NE(0u, link.GetRunTimeLink());
    EXPECT_NE(nullptr, dynamicOffMeshLinkOf(Mesh(), link.GetRunTimeLink()));
    EXPECT_TRUE(carvePath(Query(), Vector3f(1.5f, 0, 0.5f), Vector3f(3.5f, 0, 1.5f)).complete());
    // The agent walks across the link on the re-cut tile.
    ASSERT_TRUE(agent.SetDestination(Vector3f(3.5f, 0, 2.5f)));
    Frames(300);
    EXPECT_GT(TransformOf(agent).GetPosition().x, 3.0f);
}

TEST_F(NavMeshObstacleTest, AnAgentCrossingABakedLinkOfAReCutTileKeepsCrossingUnderItsNewReference)
{
    Load(navOffMeshLinkTileSet());
    NavMeshAgent& agent = MakeAgent(Vector3f(0.5f, 0, 1.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(3.5f, 0, 0.5f)));
    bool crossing = false;
    for (int frame = 0; frame < 300 && !crossing; ++frame) {
        Frames(1);
        // A non-zero link reference means that the agent is on the link; the loop stops there so
        // that the cut falls in mid-crossing.
        crossing = agent.CurrentLinkRef() != 0;
    }
    ASSERT_TRUE(crossing);
    const NavPolyRef before = agent.CurrentLinkRef();
    ASSERT_EQ(0, offMeshLinkIndex(Mesh(), before));

    // A cut on the other side of the tile changes its polygon count, so the link's polygon moves.
    MakeObstacle(Vector3f(1.5f, 0, 2.0f), true, 0.1f, 1.0f);
    Frames(1);
    const NavPolyRef after = agent.CurrentLinkRef();
    // The agent must hold the reference of the same baked link, index 0 in slot 0, as it stands
    // after the re-cut.
    EXPECT_EQ(offMeshLinkRefInSlot(Mesh(), 0, 0), after);
    EXPECT_NE(before, after);
    Frames(200);
    // The reference returns to 0 once the crossing has ended, so the agent did not get stuck on
    // the link.
    EXPECT_EQ(0u, agent.CurrentLinkRef());
    EXPECT_GT(TransformOf(agent).GetPosition().x, 3.0f);
}

TEST_F(NavMeshObstacleTest, AnObstacleScaledFlatCutsNothingButRestoresWhatItCut)
{
    Load(navWalledGridTileSet());
    const Vector3f below(8.5f, 0, 2.5f), above(8.5f, 0, 8.5f);
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(8.5f, 0, 5.5f), true, 0.2f, 1.0f);
    Frames(1);
    ASSERT_TRUE(navStatusHasDetail(carvePath(Query(), below, above).status, kNavPartialResult));
    TransformOf(obstacle).SetLocalScale(Vector3f(0, 1, 1));
    Frames(1);
    // The flat box counts as handled even though it cut nothing; the step does not keep the change
    // pending.
    EXPECT_EQ(0, obstacle.GetChangeFlags());
    EXPECT_TRUE(carvePath(Query(), below, above).complete());
}

TEST_F(NavMeshObstacleTest, SlotsAreCarvedAndRestoredFromTheRecordsThatNameThem)
{
    // Record 0 holds tile (0, 0) for slot 0, record 1 tile (1, 0) for slot 2, and record 2 is
    // skipped: slot 2 lies past the two active tiles, and record 2 is not its tile.
    NavTileBuilder west(0, 0), east(1, 0);
    west.addGrid(4, 4, 1.0f, 0.0f, 0.0f, 0.0f);
    east.addGrid(4, 4, 1.0f, 4.0f, 0.0f, 0.0f);
    NavTileSetBuilder set(navLayoutParams(4, 4));
    set.addTile(west.build(), set.tileRefFor(0));
    // Placing the second tile in slot 2 leaves slot 1 empty, so slot numbers and record numbers no
    // longer agree.
    set.addTile(east.build(), set.tileRefFor(2));
    set.addRawRecord(0, {});
    Load(set.build());
    ASSERT_EQ(2, Mesh()->activeTileCount);
    ASSERT_EQ(nullptr, tileAtIndex(Mesh(), 1)->header);
    ASSERT_EQ(1, tileAtIndex(Mesh(), 2)->header->x);

    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(6.5f, 0, 2.5f), true, 0.3f, 1.0f);
    Frames(1);
    EXPECT_EQ(0u, navPolygonAt(Query(), 6.5f, 0, 2.5f));
    EXPECT_NE(0u, navPolygonAt(Query(), 2.5f, 0, 2.5f));
    // The carved tile has to go back into slot 2 although slot 1 is free, or references and later
    // restores would point at the wrong slot.
    EXPECT_EQ(1, tileAtIndex(Mesh(), 2)->header->x);
    EXPECT_EQ(0, tileAtIndex(Mesh(), 0)->header->x);
    EXPECT_EQ(nullptr, tileAtIndex(Mesh(), 1)->header);

    obstacle.SetEnabled(false);
    Frames(1);
    EXPECT_NE(0u, navPolygonAt(Query(), 6.5f, 0, 2.5f));
    EXPECT_EQ(1, tileAtIndex(Mesh(), 2)->header->x);
    EXPECT_EQ(0, tileAtIndex(Mesh(), 0)->header->x);
    EXPECT_EQ(nullptr, tileAtIndex(Mesh(), 1)->header);
    // The 4 x 4 grid again has its 16 polygons, so the original tile is back and not a patched
    // one.
    EXPECT_EQ(16, tileAtIndex(Mesh(), 2)->header->polyCount);
    // The path crosses the border at x 4, so the restored tile must be connected to its neighbour
    // again.
    EXPECT_TRUE(carvePath(Query(), Vector3f(0.5f, 0, 0.5f), Vector3f(7.5f, 0, 3.5f)).complete());
}

TEST_F(NavMeshObstacleTest, AMeshChangeCutsTheNewMeshAgain)
{
    Load(navTileGridSet(1, 10));
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(5, 0, 5), true, 0.3f, 1.0f);
    Frames(1);
    ASSERT_EQ(0u, navPolygonAt(Query(), 5, 0, 5));
    // A second asset over the same set becomes the level's mesh: the record survives, is forced
    // and cuts the new mesh on the next step.
    NavMesh& other = MakeNavMesh(navTileGridSet(1, 10));
    MakeSettings(&other);
    // Points Mesh and Query at the new asset; otherwise the checks below would read the old mesh,
    // which is already cut.
    m_Asset = &other;
    EXPECT_NE(0, obstacle.GetChangeFlags() & NavMeshObstacle::kForced);
    EXPECT_EQ(-1, obstacle.GetCrowdObstacleHandle());
    EXPECT_NE(0u, navPolygonAt(Query(), 5, 0, 5));
    Frames(1);
    EXPECT_EQ(0u, navPolygonAt(Query(), 5, 0, 5));
}

TEST_F(NavMeshObstacleTest, AnObstacleThatWakesBeforeTheFirstMeshCarvesIt)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(5, 0, 5), true, 0.3f, 1.0f);
    EXPECT_EQ(nullptr, GetNavMeshManager().GetCarving());
    EXPECT_EQ(-1, obstacle.GetCarveRecordIndex());
    Load(navTileGridSet(1, 10));
    // Gaining a mesh gives the waiting obstacle its record directly; no setter has to be called
    // again.
    EXPECT_EQ(0, obstacle.GetCarveRecordIndex());
    EXPECT_EQ(-1, obstacle.GetCrowdObstacleHandle());
    Frames(1);
    EXPECT_EQ(0u, navPolygonAt(Query(), 5, 0, 5));
}

TEST_F(NavMeshObstacleTest, CheckConsistencyClampsSizesAndThreshold)
{
    Load(navTileGridSet(1, 10));
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(5, 0, 5), false);
    obstacle.SetRadius(-1);
    obstacle.SetHeight(0);
    // Zero and negative sizes both end at the same small positive minimum, so radius and height
    // stay above zero.
    EXPECT_FLOAT_EQ(0.00001f, obstacle.GetRadius());
    EXPECT_FLOAT_EQ(0.00001f, obstacle.GetHeight());
    obstacle.Reset();
    EXPECT_FLOAT_EQ(0.5f, obstacle.GetRadius());
    EXPECT_FLOAT_EQ(2.0f, obstacle.GetHeight());
    EXPECT_FALSE(obstacle.GetCarving());
    EXPECT_EQ(32, obstacle.CollectSupportedMessages());
}

}  // namespace

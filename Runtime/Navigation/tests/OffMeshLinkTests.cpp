// Off-mesh link components: run-time links between two transforms that agents' paths use, the
// "Not Walkable" layer, rebuilding after the ends move, baked links claimed with their cost and
// activation, and links across a change of mesh.
#include <cmath>

#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Runtime/Navigation/tests/NavigationTestSupport.h"

namespace {

class OffMeshLinkTest : public NavigationTest {
protected:
    void Load(const std::vector<uint8_t>& set)
    {
        m_Asset = &MakeNavMesh(set);
        MakeSettings(m_Asset);
        ASSERT_NE(nullptr, GetNavMeshManager().HasNavMesh());
    }
    /// A link component on a game object of its own between two new transforms.
    OffMeshLink& MakeLink(const Vector3f& from, const Vector3f& to, uint32_t layer = 0)
    {
        Transform* start = MakeGameObject("Start", from).QueryTransform();
        Transform* end = MakeGameObject("End", to).QueryTransform();
        GameObject& holder = MakeGameObject("Link", from);
        AddComponentsByName(holder, "OffMeshLink", nullptr);
        OffMeshLink& link = *holder.QueryComponent<OffMeshLink>();
        link.SetStart(start);
        link.SetEnd(end);
        link.SetNavMeshLayer(layer);
        link.RebuildLink();
        return link;
    }
    dtNavMesh* Mesh() { return m_Asset->GetRuntimeMesh(); }

    NavMesh* m_Asset = nullptr;
};

TEST_F(OffMeshLinkTest, ALinkBetweenTwoTransformsCarriesAnAgentAcrossAGap)
{
    // Two floors 1 apart: 0..2 x 0..2 and 3..4 x 1..3.
    Load(navTwoTilesApartTileSet(1.0f));
    NavMeshAgent& agent = MakeAgent(Vector3f(0.5f, 0, 0.5f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f));
    const NavPolyRef ref = link.GetRunTimeLink();
    ASSERT_NE(0u, ref);
    EXPECT_EQ(1u, GetNavMeshManager().GetOffMeshLinks().size());
    const DynamicOffMeshLink* record = dynamicOffMeshLinkOf(Mesh(), ref);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(uint32_t(link.GetInstanceID()), record->userId);

    ASSERT_TRUE(agent.SetDestination(Vector3f(3.5f, 0, 2.5f)));
    bool crossed = false;
    for (int frame = 0; frame < 300 && !crossed; ++frame) {
        Frames(1);
        crossed = agent.CurrentLinkRef() == ref;
    }
    EXPECT_TRUE(crossed);
    Frames(150);
    const Vector3f position = TransformOf(agent).GetPosition();
    EXPECT_NEAR(3.5f, position.x, 0.3f);
    EXPECT_NEAR(2.5f, position.z, 0.3f);
}

TEST_F(OffMeshLinkTest, AnAgentOnALinkThatIsRebuiltFollowsItsNewReference)
{
    Load(navTwoTilesApartTileSet(1.0f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f));
    Transform* start = m_GameObjects[0]->QueryTransform();
    Transform* end = m_GameObjects[1]->QueryTransform();
    ASSERT_EQ(std::string("Start"), m_GameObjects[0]->GetName());
    const NavPolyRef before = link.GetRunTimeLink();
    NavMeshAgent& agent = MakeAgent(Vector3f(0.5f, 0, 1.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(3.5f, 0, 2.5f)));
    bool crossing = false;
    for (int frame = 0; frame < 300 && !crossing; ++frame) {
        Frames(1);
        crossing = agent.CurrentLinkRef() == before;
    }
    ASSERT_TRUE(crossing);

    // While the agent crosses, the ends swap: the link is rebuilt from the other tile, under a
    // new reference, and the agent is re-pointed to it through the link's user id.
    link.SetAutoUpdatePositions(true);
    start->SetPosition(Vector3f(3.5f, 0, 1.6f));
    end->SetPosition(Vector3f(1.5f, 0, 1.6f));
    Frames(1);
    const NavPolyRef after = link.GetRunTimeLink();
    ASSERT_NE(0u, after);
    ASSERT_NE(before, after);
    EXPECT_EQ(after, agent.CurrentLinkRef());
    Frames(150);
    EXPECT_EQ(0u, agent.CurrentLinkRef());
    EXPECT_GT(TransformOf(agent).GetPosition().x, 3.0f);
}

TEST_F(OffMeshLinkTest, TheNotWalkableLayerMakesNoLink)
{
    Load(navTwoTilesApartTileSet(1.0f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f), kNavNotWalkableLayer);
    EXPECT_EQ(0u, link.GetRunTimeLink());
    Frames(3);
    EXPECT_EQ(0u, link.GetRunTimeLink());
}

TEST_F(OffMeshLinkTest, WithAutoUpdateAMoveByTheRadiusRebuildsTheLink)
{
    Load(navTwoTilesApartTileSet(1.0f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f));
    link.SetAutoUpdatePositions(true);
    const NavPolyRef first = link.GetRunTimeLink();
    ASSERT_NE(0u, first);
    Transform* end = nullptr;
    for (GameObject* gameObject : m_GameObjects)
        if (std::string(gameObject->GetName()) == "End")
            end = gameObject->QueryTransform();
    ASSERT_NE(nullptr, end);

    // Within the radius (0.5): the link stays.
    end->SetPosition(Vector3f(3.6f, 0, 1.6f));
    Frames(1);
    EXPECT_EQ(first, link.GetRunTimeLink());
    EXPECT_FLOAT_EQ(3.5f, dynamicOffMeshLinkOf(Mesh(), first)->end[0]);
    // By the radius: rebuilt at the new end (still beside the start tile on +x).
    end->SetPosition(Vector3f(3.9f, 0, 1.9f));
    Frames(1);
    const NavPolyRef second = link.GetRunTimeLink();
    ASSERT_NE(0u, second);
    // (the freed record is reused, so the reference may be the same)
    EXPECT_FLOAT_EQ(3.9f, dynamicOffMeshLinkOf(Mesh(), second)->end[0]);

    // Without auto-update nothing follows the ends.
    link.SetAutoUpdatePositions(false);
    end->SetPosition(Vector3f(3.5f, 0, 1.5f));
    Frames(1);
    EXPECT_EQ(second, link.GetRunTimeLink());
    EXPECT_FLOAT_EQ(3.9f, dynamicOffMeshLinkOf(Mesh(), second)->end[0]);
}

TEST_F(OffMeshLinkTest, DisablingARunTimeLinkRemovesItsMeshLinkAtOnce)
{
    Load(navTwoTilesApartTileSet(1.0f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f));
    const NavPolyRef ref = link.GetRunTimeLink();
    ASSERT_NE(nullptr, dynamicOffMeshLinkOf(Mesh(), ref));
    link.SetEnabled(false);
    EXPECT_EQ(0u, link.GetRunTimeLink());
    EXPECT_EQ(nullptr, dynamicOffMeshLinkOf(Mesh(), ref));
    EXPECT_EQ(0u, GetNavMeshManager().GetOffMeshLinks().size());
    link.SetEnabled(true);
    EXPECT_NE(0u, link.GetRunTimeLink());
}

TEST_F(OffMeshLinkTest, ALinkWhoseStartIsGoneKeepsItsLinkAndIsNotRebuilt)
{
    Load(navTwoTilesApartTileSet(1.0f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f));
    link.SetAutoUpdatePositions(true);
    const NavPolyRef ref = link.GetRunTimeLink();
    GameObject* start = m_GameObjects[0];
    ASSERT_EQ(std::string("Start"), start->GetName());
    m_GameObjects.erase(m_GameObjects.begin());
    DestroyObjectImmediateChecked(start);
    EXPECT_FALSE(link.EndsMoved());
    Frames(2);
    EXPECT_EQ(ref, link.GetRunTimeLink());
    EXPECT_NE(nullptr, dynamicOffMeshLinkOf(Mesh(), ref));
}

TEST_F(OffMeshLinkTest, ABakedLinkIsClaimedAndTakesCostAndActivation)
{
    Load(navOffMeshLinkTileSet());
    const NavPolyRef baked = offMeshLinkRefInSlot(Mesh(), 0, 0);
    ASSERT_NE(0u, baked);
    GameObject& holder = MakeGameObject("Baked", Vector3f(0.5f, 0, 0.5f));
    AddComponentsByName(holder, "OffMeshLink", nullptr);
    OffMeshLink& link = *holder.QueryComponent<OffMeshLink>();
    link.SetDtPolyRef(baked);
    link.SetCostOverride(7.0f);
    link.SetActivated(false);
    link.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);

    const TileOffMeshLink* record = nullptr;
    const NavMeshPolygon* polygon = nullptr;
    ASSERT_TRUE(tileOffMeshLinkOf(Mesh(), baked, &record, &polygon));
    EXPECT_EQ(uint32_t(link.GetInstanceID()), record->userId);
    EXPECT_EQ(7.0f, record->costOverride);
    EXPECT_EQ(0u, polygon->flags);
    // A baked link is not one of the manager's run-time links.
    EXPECT_EQ(-1, link.GetManagerIndex());
    EXPECT_EQ(0u, link.GetRunTimeLink());

    // Disabling it applies the activation again; enabled with activation on it passes filters.
    link.SetActivated(true);
    link.SetEnabled(false);
    EXPECT_NE(0u, polygon->flags);
}

TEST_F(OffMeshLinkTest, ANewMeshMakesEveryLinkRebuild)
{
    Load(navTwoTilesApartTileSet(1.0f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f));
    ASSERT_NE(0u, link.GetRunTimeLink());
    GetNavMeshManager().ClearNavMesh();
    EXPECT_EQ(0u, link.GetRunTimeLink());
    // Another asset with the same floors: the link is marked and rebuilt on the next frame.
    NavMesh& other = MakeNavMesh(navTwoTilesApartTileSet(1.0f));
    NavMeshSettings& settings = *GetNavMeshSettingsPtr();
    settings.SetNavMesh(&other);
    settings.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_TRUE(link.NeedsRebuild());
    Frames(1);
    EXPECT_FALSE(link.NeedsRebuild());
    EXPECT_NE(nullptr, dynamicOffMeshLinkOf(other.GetRuntimeMesh(), link.GetRunTimeLink()));
}

TEST_F(OffMeshLinkTest, AFrameWithoutTimeStillKeepsTheLinksUpToDate)
{
    Load(navTwoTilesApartTileSet(1.0f));
    OffMeshLink& link = MakeLink(Vector3f(1.5f, 0, 1.5f), Vector3f(3.5f, 0, 1.5f));
    link.MarkForRebuild();
    NavigationTestDeltaTime() = 0.0f;
    Frames(1);
    EXPECT_NE(0u, link.GetRunTimeLink());
}

}  // namespace

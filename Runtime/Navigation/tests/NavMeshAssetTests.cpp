// The navigation mesh asset and the level's settings: building the run-time mesh from bytes, its
// messages, the height query, and the manager's crowd following the level's mesh.
#include <algorithm>

#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavMeshQuery.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Navigation/tests/NavigationTestSupport.h"

namespace {

using NavMeshAssetTest = NavigationTest;

TEST_F(NavMeshAssetTest, EmptyBytesGiveNoMeshAndNoMessage)
{
    LogCapture log;
    NavMesh& asset = MakeNavMesh({});
    EXPECT_EQ(nullptr, asset.GetRuntimeMesh());
    EXPECT_EQ(nullptr, asset.GetQuery());
    MakeSettings(&asset);
    EXPECT_EQ(nullptr, GetNavMeshManager().HasNavMesh());
    EXPECT_EQ(std::vector<std::string>(), log.GetMessages());
}

TEST_F(NavMeshAssetTest, CorruptBytesLogOncePerBuild)
{
    std::vector<uint8_t> bytes = navWalledGridTileSet();
    bytes[0] ^= 0xFF;  // the set's magic
    LogCapture log;
    NavMesh& asset = MakeNavMesh(bytes);
    EXPECT_EQ(nullptr, asset.GetRuntimeMesh());
    asset.BuildRuntimeMesh();
    int failures = 0;
    for (const std::string& report : log.GetMessages())
        failures += report == "Creating NavMesh failed";
    EXPECT_EQ(2, failures);
    EXPECT_EQ(2u, log.GetMessages().size());
}

TEST_F(NavMeshAssetTest, TheHeightQueryComesWithHeightMeshTilesOrHeightmaps)
{
    NavMesh& plain = MakeNavMesh(navWalledGridTileSet());
    ASSERT_NE(nullptr, plain.GetQuery());
    EXPECT_EQ(nullptr, plain.GetHeightQuery());
    EXPECT_EQ(nullptr, plain.GetQuery()->heightQuery);
    EXPECT_EQ(kNavMeshAssetQueryNodes, plain.GetQuery()->nodePool->capacity());

    NavLayoutOptions options;
    options.heightMesh = true;
    NavMesh& heightMesh = MakeNavMesh(navWalledGridTileSet(options));
    ASSERT_NE(nullptr, heightMesh.GetHeightQuery());
    EXPECT_EQ(heightMesh.GetHeightQuery(), heightMesh.GetQuery()->heightQuery);
    EXPECT_FLOAT_EQ(0.4f * 1.05f, heightMesh.GetHeightQuery()->verticalOffset());

    // Listed terrains alone ask for one too.
    NavMesh& withTerrain = Make<NavMesh>();
    const std::vector<uint8_t> bytes = navWalledGridTileSet();
    withTerrain.SetMeshData(bytes.data(), bytes.size());
    withTerrain.GetHeightmaps().push_back(HeightmapData());
    withTerrain.BuildRuntimeMesh();
    EXPECT_NE(nullptr, withTerrain.GetHeightQuery());
}

TEST_F(NavMeshAssetTest, TheSettingsHandTheMeshToTheManagersCrowd)
{
    NavMesh& asset = MakeNavMesh(navWalledGridTileSet());
    MakeSettings(&asset);
    NavMeshManager& manager = GetNavMeshManager();
    ASSERT_NE(nullptr, manager.HasNavMesh());
    EXPECT_EQ(asset.GetRuntimeMesh(), manager.CurrentMesh());
    CrowdSimulation* crowd = manager.GetCrowd();
    ASSERT_NE(nullptr, crowd);
    EXPECT_EQ(kNavCrowdInitialMembers, crowd->memberCapacity());
    // Ten times the first tile's agent radius of 0.5.
    EXPECT_FLOAT_EQ(10.0f, crowd->queryExtents()[0]);
    const uint8_t shapes[5][3] = {{7, 3, 3}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 5; ++i) {
        const AvoidancePreset& preset = crowd->avoidancePreset(i);
        EXPECT_EQ(shapes[i][0], preset.divisions) << i;
        EXPECT_EQ(shapes[i][1], preset.rings) << i;
        EXPECT_EQ(shapes[i][2], preset.depth) << i;
        EXPECT_FLOAT_EQ(0.7f, preset.velocityBias) << i;
    }
    // The loop hook was installed by the settings class's start-up.
    EXPECT_NE(nullptr, LoopHook());
}

TEST_F(NavMeshAssetTest, TheAssetWakingAfterTheSettingsKeepsTheManagerOnItsMesh)
{
    // A level wakes its managers before its assets: the settings build the mesh first, then the
    // asset's own wake builds it again.
    NavMesh& asset = Make<NavMesh>();
    const std::vector<uint8_t> bytes = navWalledGridTileSet();
    asset.SetMeshData(bytes.data(), bytes.size());
    MakeSettings(&asset);
    ASSERT_EQ(asset.GetRuntimeMesh(), GetNavMeshManager().CurrentMesh());
    asset.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    ASSERT_NE(nullptr, asset.GetRuntimeMesh());
    EXPECT_EQ(asset.GetRuntimeMesh(), GetNavMeshManager().CurrentMesh());
    NavMeshAgent& agent = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    EXPECT_NE(-1, agent.GetMemberHandle());
}

TEST_F(NavMeshAssetTest, DestroyingTheAssetClearsTheManagerBeforeTheMeshGoes)
{
    NavMesh& asset = MakeNavMesh(navWalledGridTileSet());
    MakeSettings(&asset);
    NavMeshAgent& first = MakeAgent(Vector3f(1.5f, 0, 1.5f));
    NavMeshAgent& second = MakeAgent(Vector3f(2.5f, 0, 1.5f));
    ASSERT_NE(-1, first.GetMemberHandle());
    ASSERT_TRUE(first.SetDestination(Vector3f(8.5f, 0, 8.5f)));
    Frames(2);
    // The asset object goes away under the agents: their members leave the crowd first, and
    // nothing reads the freed mesh afterwards (an ASan build would say so).
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &asset));
    Object::PrepareForDelete(&asset);
    Object::DestroyAndFree(&asset);
    EXPECT_EQ(-1, first.GetMemberHandle());
    EXPECT_EQ(-1, second.GetMemberHandle());
    EXPECT_EQ(nullptr, GetNavMeshManager().HasNavMesh());
    EXPECT_EQ(nullptr, GetNavMeshSettingsPtr()->GetRuntimeMesh());
    Frames(2);
    LogCapture log;
    EXPECT_FALSE(first.SetDestination(Vector3f(1, 0, 1)));
    EXPECT_EQ(1u, log.Count());
}

/// A mesh with one polygon of height 0 over x/z 0..1 whose detail triangles lie at height 0.
class HeightMeshQueryTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        NavLayoutOptions options;
        options.heightMesh = true;
        m_Asset = &MakeNavMesh(navWalledGridTileSet(options));
        ASSERT_NE(nullptr, m_Asset->GetHeightQuery());
        m_Mesh = m_Asset->GetRuntimeMesh();
        m_Tile = &m_Mesh->slots[0];
    }
    static bool TerrainAt(int32_t, const Vector3f&, const Vector3f&, float& height)
    {
        height = TerrainHeight();
        // The preload thread deletes unused assets under the object lock: the crowd's jobs read
        // terrain data only while they hold it.
        EXPECT_TRUE(IsObjectMapLockedHere());
        return true;
    }
    static float& TerrainHeight()
    {
        static float height = 0.0f;
        return height;
    }

    NavMesh* m_Asset = nullptr;
    dtNavMesh* m_Mesh = nullptr;
    const dtMeshTile* m_Tile = nullptr;
};

TEST_F(HeightMeshQueryTest, TheCloserOfDetailAndTerrainHeightsWins)
{
    NavigationHost host = GetNavigationHost();
    host.terrainHeight = TerrainAt;
    SetNavigationHost(host);
    m_Asset->GetHeightmaps().push_back(HeightmapData());
    const float point[3] = {0.5f, 0.3f, 0.5f};  // raised to 0.72
    float height = -1.0f;
    struct Case {
        float terrain, expected;
    } cases[] = {{1.0f, 1.0f}, {-2.0f, 0.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        TerrainHeight() = c.terrain;
        EXPECT_EQ(kNavSuccess, m_Asset->GetHeightQuery()->sampleHeight(m_Tile, &m_Tile->polygons[0], point, &height));
        EXPECT_FLOAT_EQ(c.expected, height) << c.terrain;
    }
}

TEST_F(HeightMeshQueryTest, APointOutsideEverySourceKeepsItsHeightWithAFailure)
{
    // No terrain module: only the detail triangles answer.
    const float outside[3] = {5.5f, 0.3f, 9.5f};
    float height = -1.0f;
    EXPECT_EQ(kNavFailure, m_Asset->GetHeightQuery()->sampleHeight(m_Tile, &m_Tile->polygons[0], outside, &height));
    EXPECT_FLOAT_EQ(0.3f, height);
    const float inside[3] = {0.5f, 0.3f, 0.5f};
    EXPECT_EQ(kNavSuccess, m_Asset->GetHeightQuery()->sampleHeight(m_Tile, &m_Tile->polygons[0], inside, &height));
    EXPECT_FLOAT_EQ(0.0f, height);
}

}  // namespace

// The terrain module in the player: its manager in the terrain slot answers the navigation's
// height queries, and a level holding a terrain (a formula terrain's samples and patch data,
// detail and tree records, a tree prefab with a mesh and a Tree component, baked by
// orvel-databuilder) plays in orvel-player without a problem.
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/tests/PhysicsSceneDescription.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace {

class TerrainPlayerTest : public BuiltBundleTest {};

/// The TerrainData object of a 33-sample hill map with its records.
std::string DescribeTerrainData(int id, int prefab, int width)
{
    Heightmap heights(nullptr);
    BuildTerrainHeights(heights, TerrainShape::kSineHills, 33, Vector3f(2, 20, 2));
    const std::string o = "    ";
    return "  object " + std::to_string(id) + " TerrainData\n" + o + "m_Name = \"Hills\"\n" + o +
           "m_SplatDatabase.m_AlphamapResolution = 64\n" + o + "m_DetailDatabase.m_PatchCount = 1\n" + o +
           "m_DetailDatabase.m_Patches = [{bounds: {m_Center: {x: 16, y: 2, z: 16}, m_Extent: {x: 16, y: 2, z: 16}}, "
           "layerIndices: [0, 0, 1], numberOfObjects: [1, 2, 3, 4, 5]}]\n" +
           o + "m_DetailDatabase.m_TreeInstances = [{position: {x: 0.25, y: 0, z: 0.5}, widthScale: 1, heightScale: "
               "1.5, color: {rgba: 4294967295}, lightmapColor: {rgba: 4286611584}, index: 0}]\n" +
           o + "m_DetailDatabase.m_TreePrototypes = [{prefab: ref(" + std::to_string(prefab) + "), bendFactor: 1}]\n" +
           o + "m_Heightmap.m_Heights = " + DescribeNumbers(heights.GetHeights()) + "\n" + o +
           "m_Heightmap.m_PrecomputedError = " + DescribeNumbers(heights.GetPrecomputedError()) + "\n" + o +
           "m_Heightmap.m_MinMaxPatchHeights = " + DescribeNumbers(heights.GetMinMaxPatchHeights()) + "\n" + o +
           "m_Heightmap.m_Width = " + std::to_string(width) + "\n" + o + "m_Heightmap.m_Height = 33\n" + o + "m_Heightmap.m_Levels = " +
           std::to_string(heights.GetLevels()) + "\n" + o + "m_Heightmap.m_Scale = {x: 2, y: 20, z: 2}\n";
}

TEST_F(TerrainPlayerTest, ALevelHoldingATerrainLoadsAndAMisfitHeightMapIsReportedOnce)
{
    const std::string prefab =
        "  object 200 GameObject\n    m_Name = \"Pine\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(201)}, {first: 33, second: ref(202)}, {first: 23, second: "
        "ref(203)}, {first: 193, second: ref(204)}]\n"
        "  object 201 Transform\n    m_GameObject = ref(200)\n"
        "  object 202 MeshFilter\n    m_GameObject = ref(200)\n    m_Mesh = ref(210)\n"
        "  object 203 MeshRenderer\n    m_GameObject = ref(200)\n    m_Enabled = 1\n    m_Materials = []\n"
        "  object 204 Tree\n    m_GameObject = ref(200)\n"
        "  object 210 Mesh\n" + DescribeMesh(MakeCubeGeometry(1.0f), "Pine");
    // 33 samples per side fit the heights; a width of 34 does not.
    for (int width : {33, 34})
    {
        SCOPED_TRACE(width);
        const std::string level = TestBundleManagers("Scenes/Terrain", "") +
                                  "object 10 NavMeshLayers\nobject 11 MasterServerInterface\nobject 12 DelayedCallManager\n"
                                  "object 13 AudioManager\n"
                                  "object 14 PhysicsManager\nobject 15 Physics2DSettings\nobject 16 ScriptMapper\n" +
                                  DescribeTerrainData(100, 200, width) + prefab;
        const std::string bundle = MakeBundle(level);
        const PlayerRun run = RunPlayer(bundle, "-frames 4");
        EXPECT_EQ(0, run.exitCode) << run.out;
        const std::vector<std::string> problems = ProblemLines(run.out);
        if (width == 33)
            EXPECT_EQ(std::vector<std::string>(), problems) << run.out;
        else
        {
            EXPECT_EQ(1u, CountOf(run.out, "The height map of terrain data \"Hills\" does not fit its sizes")) << run.out;
            EXPECT_EQ(0u, CountOf(run.out, "rror while")) << run.out;
        }
    }
}

TEST(TerrainModuleSlot, TheNavigationHostAsksTheTerrainManagerForHeights)
{
    ResetClassRegistryForTests();
    RegisterDataBuilderClasses();
    ASSERT_NE(nullptr, GetITerrainManager());
    TerrainData* terrain =
        static_cast<TerrainData*>(Object::Produce(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A ramp climbing one unit per sample along x.
    BuildTerrainHeights(terrain->GetHeightmap(), TerrainShape::kRamp, 33, Vector3f(1, 32, 1));
    const NavigationHost& host = GetNavigationHost();
    ASSERT_NE(nullptr, host.terrainHeight);
    float height = 0.0f;
    EXPECT_TRUE(host.terrainHeight(terrain->GetInstanceID(), Vector3f(0, 2, 0), Vector3f(16, 0, 5), height));
    EXPECT_NEAR(18.0f, height, 1e-2f);
    EXPECT_FALSE(host.terrainHeight(terrain->GetInstanceID(), Vector3f(0, 2, 0), Vector3f(40, 0, 5), height));
    EXPECT_FALSE(host.terrainHeight(0, Vector3f(0, 2, 0), Vector3f(16, 0, 5), height));
    DestroySingleObject(terrain);
    CallClassCleanupHooks();
    EXPECT_EQ(nullptr, GetITerrainManager()) << "the clean-up empties the slot";
    ResetClassRegistryForTests();
}

}  // namespace

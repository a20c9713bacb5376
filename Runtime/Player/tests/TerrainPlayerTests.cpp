// The terrain module in the player: its manager in the terrain slot answers the navigation's
// height queries, a level holding a terrain (a formula terrain's samples and patch data, detail
// and tree records, a tree prefab with a mesh and a Tree component, baked by orvel-databuilder)
// plays in orvel-player without a problem, and terrains with splat layers and a detail atlas
// loaded through the loading thread while the frames go on leave the instance-ID map to the main
// thread (the thread sanitizer's build reports any change the loading thread makes to it).
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/Image/TextureFormat.h"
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

/// Writes a side x side PNG of one colour into the folder.
void WriteSolidPNG(const std::string& path, int side, const uint8_t (&rgba)[4])
{
    dynamic_array<uint8_t> pixels(size_t(side) * size_t(side) * 4, 0, kMemTempAlloc);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgba[i % 4];
    ASSERT_TRUE(SaveImageAsPNGFile(PixelImage(side, side, side * 4, kTexFormatRGBA32, pixels.data()), path.c_str()));
}

/// The loading thread makes each terrain's base map and detail atlas and reads its layer, alpha
/// and atlas textures (the next level's shared assets) while the main thread draws the first
/// level's frames and makes and destroys an object in each: the frames look instance IDs up
/// without a lock, so the loading thread may neither change the map nor read it unlocked. Under
/// the thread sanitizer, either ends the player with a report.
TEST_F(TerrainPlayerTest, TerrainsLoadedThroughTheLoadingThreadWhileFramesGoOnLeaveTheInstanceIDMapAlone)
{
    const uint8_t sand[4] = {200, 180, 120, 255}, grass[4] = {60, 160, 40, 255}, weights[4] = {255, 0, 0, 0};
    WriteSolidPNG(m_Folder + "/sand.png", 8, sand);
    WriteSolidPNG(m_Folder + "/grass.png", 8, grass);
    WriteSolidPNG(m_Folder + "/weights.png", 16, weights);
    const std::string shared = "ref(\"sharedassets1.assets\", ";
    std::string terrains;
    const int kTerrainCount = 4;
    for (int i = 0; i < kTerrainCount; ++i)
        terrains += DescribeGroundTerrain(100 + i, "Field " + std::to_string(i), 17, 1.0f, 2.0f,
                                          [](float x, float z) { return 0.05f * (x + z); }) +
                    "    m_SplatDatabase.m_Splats = [{texture: " + shared + "2), tileSize: {x: 4, y: 4}}, {texture: " +
                    shared + "3), tileSize: {x: 8, y: 8}}]\n    m_SplatDatabase.m_AlphaTextures = [" + shared +
                    "4)]\n    m_SplatDatabase.m_AlphamapResolution = 16\n"
                    "    m_SplatDatabase.m_BaseMapResolution = 64\n"
                    "    m_DetailDatabase.m_PreloadTextureAtlasData = [" + shared + "2), " + shared + "3)]\n";
    const std::string managers =
        "\nobject 1 PlayerSettings\nobject 2 InputManager\nobject 3 BuildSettings\n"
        "  levels = [\"Scenes/Start\", \"Scenes/Terrains\"]\nobject 4 QualitySettings\nobject 5 TimeManager\n"
        "object 6 GraphicsSettings\nobject 7 ResourceManager\nobject 8 TagManager\nobject 9 MonoManager\n"
        "  m_AssemblyNames = [\"OrvelEngine.dll\", \"\", \"PlayerTestScripts.dll\"]\n  m_Scripts = [ref(20)]\n"
        "object 10 NavMeshLayers\nobject 11 MasterServerInterface\nobject 12 DelayedCallManager\n"
        "object 13 AudioManager\nobject 14 PhysicsManager\nobject 15 Physics2DSettings\nobject 16 ScriptMapper\n";
    const std::string level =
        managers + DescribeMonoScript(20, "TerrainLevelLoadingScript") +
        DescribeGameObject(30, "Main Camera", Vector3f(0, 1, -5),
                           {{20, "Camera\n    m_Enabled = 1\n    m_ClearFlags = 2\n"}}) +
        DescribeGameObject(40, "Block", Vector3f(0, 0, 0),
                           {{33, "MeshFilter\n    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"},
                            {23, "MeshRenderer\n    m_Enabled = 1\n"
                                 "    m_Materials = [ref(\"sharedassets0.assets\", 1000)]\n"}}) +
        DescribeGameObject(50, "Loader", Vector3f(0, 0, 0),
                           {{114, "MonoBehaviour\n    m_Enabled = true\n    m_Script = ref(20)\n"}}) +
        "file \"sharedassets0.assets\"\n  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(0.5f), "Block") +
        "  object 1000 Material\n    m_Name = \"Grey\"\n"
        "    m_Shader = ref(\"Resources/orvel_builtin_extra\", 7)\n"
        "file \"level0\"\n" + terrains + DescribeGameObject(300, "Terrains Loaded", Vector3f(0, 0, 0), {}) +
        "file \"sharedassets1.assets\"\n  object 1 PreloadData\n    m_Assets = [ref(2), ref(3), ref(4)]\n"
        "  object 2 Texture2D image(\"sand.png\")\n    m_Name = \"Sand\"\n"
        "  object 3 Texture2D image(\"grass.png\")\n    m_Name = \"Grass\"\n"
        "  object 4 Texture2D image(\"weights.png\")\n    m_Name = \"Weights\"\n";
    const std::string bundle = MakeBundle(level);
    LinkBuiltinResources();
    // No frame limit: the script quits once the level is in, however many frames that takes.
    const PlayerRun run = RunPlayer(bundle, "-frames 0");
    EXPECT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    EXPECT_EQ(std::vector<std::string>({"load started", "level in, marker found True"}), TraceOf(run.out, "terrains"))
        << run.out;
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

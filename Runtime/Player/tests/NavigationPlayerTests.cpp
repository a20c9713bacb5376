// A level with navigation played by orvel-player: the level's settings name a navigation mesh
// baked from a tile set, two agents join the crowd, and the run logs no problem.
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

namespace {

class NavigationPlayerTest : public BuiltBundleTest {};

TEST_F(NavigationPlayerTest, ALevelWithANavigationMeshAndTwoAgentsRunsWithoutAWarning)
{
    // The mesh file has to be in the bundle folder before MakeBundle runs, because object 200
    // below takes its m_MeshData from it by name.
    ASSERT_TRUE(writeNavTileSetFile(m_Folder + "/floor.navmesh", navTileGridSet(1, 10)));
    std::string level = TestBundleManagers("Scenes/Walk", "") +
                        "object 10 NavMeshLayers\nobject 11 MasterServerInterface\nobject 12 DelayedCallManager\nobject 13 AudioManager\n"
                        "object 14 PhysicsManager\nobject 15 Physics2DSettings\nobject 16 ScriptMapper\n"
                        "object 100 NavMeshSettings\n  m_NavMesh = ref(200)\n"
                        "object 200 NavMesh\n  m_Name = \"Floor\"\n  m_MeshData = bytes(\"floor.navmesh\")\n";
    // Each walker takes three ids in a row, 300 to 302 and then 310 to 312, clear of the ids up to
    // 200 used above.
    int id = 300;
    for (const char* position : {"{x: 1.5, y: 0, z: 1.5}", "{x: 8.5, y: 0, z: 8.5}"}) {
        const std::string go = std::to_string(id), transform = std::to_string(id + 1), agent = std::to_string(id + 2);
        // Class number 4 pairs with the Transform and 195 with the NavMeshAgent; both components
        // point back at the game object, so the references must agree in both directions.
        level += "object " + go + " GameObject\n  m_Name = \"Walker\"\n  m_IsActive = true\n"
                 "  m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 195, second: ref(" + agent +
                 ")}]\n"
                 "object " + transform + " Transform\n  m_GameObject = ref(" + go + ")\n  m_LocalPosition = " +
                 position + "\n"
                 "object " + agent + " NavMeshAgent\n  m_GameObject = ref(" + go + ")\n  m_Enabled = 1\n"
                 "  m_Speed = 2\n  m_ObstacleAvoidanceType = 2\n";
        id += 10;
    }
    const std::string bundle = MakeBundle(level);
    // The level text gives the agents no destination, so these frames cover loading and standing,
    // not walking.
    const PlayerRun run = RunPlayer(bundle, "-frames 30");
    EXPECT_EQ(0, run.exitCode) << run.out;
    // Comparing with an empty list makes a failure print the offending lines themselves.
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
}

}  // namespace

// orvel-player running a built level whose script unloads unused assets from a coroutine: a mesh
// the script's field holds and one a local of the waiting coroutine holds stay, a mesh nothing
// holds goes.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UnusedAssetPlayerTest : public BuiltBundleTest {};

std::string UnusedAssetLevel()
{
    return TestBundleManagers("Scenes/UnusedAssets", "ref(20)") +
           "object 12 DelayedCallManager\nobject 13 AudioManager\nobject 14 PhysicsManager\n"
           "object 15 Physics2DSettings\nobject 18 NavMeshLayers\nobject 19 MasterServerInterface\n"
           "object 20 MonoScript\n  m_Name = \"UnusedAssetScript\"\n  m_ClassName = \"UnusedAssetScript\"\n"
           "  m_Namespace = \"PlayerTestScripts\"\n  m_AssemblyName = \"PlayerTestScripts.dll\"\n"
           "object 16 ScriptMapper\n"
           "object 30 GameObject\n  m_Name = \"Holder\"\n  m_IsActive = true\n"
           "  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(33)}]\n"
           "object 31 Transform\n  m_GameObject = ref(30)\n"
           "object 33 MonoBehaviour\n  m_GameObject = ref(30)\n  m_Enabled = true\n  m_Script = ref(20)\n";
}

TEST_F(UnusedAssetPlayerTest, AnAssetALocalOfAWaitingCoroutineHoldsIsKept)
{
    const std::string bundle = MakeBundle(UnusedAssetLevel());
    LinkBuiltinResources();
    const PlayerRun run = RunPlayer(bundle, "-frames 6");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    EXPECT_EQ((std::vector<std::string>{"left coroutine local, field", "local coroutine local"}),
              TraceOf(run.out, "unused-assets"))
        << run.out;
}

} // namespace

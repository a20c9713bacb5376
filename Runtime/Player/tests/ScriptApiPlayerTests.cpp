// orvel-player running a built level whose script uses the script API as a game does: a prefab
// of the level's shared assets, instantiated from the script, wakes its scripts by their
// execution order whatever their instance IDs; an integer given to the message forms is the
// message's value while an options value is the options; a text asset reads as its text; an
// object the application keeps survives a level load, which disables and destroys the scene's
// scripts, as the quit does.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string OrderedScript(int id, const std::string& className, int executionOrder = 0)
{
    return "object " + std::to_string(id) + " MonoScript\n  m_Name = \"" + className + "\"\n  m_ClassName = \"" +
           className + "\"\n  m_Namespace = \"PlayerTestScripts\"\n  m_AssemblyName = \"PlayerTestScripts.dll\"\n" +
           "  m_ExecutionOrder = " + std::to_string(executionOrder) + "\n";
}

// The level and its shared assets; the prefab's three script components, ordered -10 (script 20),
// 0 (21) and 10 (22), take the path IDs 3, 4 and 5 in the order `scriptsByPathID` gives, and its
// component list follows the path IDs.
std::string ApiLevel(const std::vector<int>& scriptsByPathID)
{
    std::string prefabComponents = "{first: 4, second: ref(2)}";
    std::string prefabScripts;
    for (size_t i = 0; i < scriptsByPathID.size(); ++i) {
        const std::string pathID = std::to_string(3 + i);
        prefabComponents += ", {first: 114, second: ref(" + pathID + ")}";
        prefabScripts += "object " + pathID + " MonoBehaviour\n  m_GameObject = ref(1)\n  m_Enabled = true\n" +
                         "  m_Script = ref(\"mainData\", " + std::to_string(scriptsByPathID[i]) + ")\n";
    }
    return TestBundleManagers("Scenes/Api", "ref(20), ref(21), ref(22), ref(23), ref(24)") + OrderedScript(20, "EarlyWakeScript", -10) +
           OrderedScript(21, "MiddleWakeScript", 0) + OrderedScript(22, "LateWakeScript", 10) + OrderedScript(23, "PickReceiverScript") +
           OrderedScript(24, "ScriptApiScript") + R"(object 30 GameObject
  m_Name = "Api"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(24)
  prefab = ref("sharedassets0.assets", 1)
  notes = ref("sharedassets0.assets", 9)
  receiver = ref(40)
object 40 GameObject
  m_Name = "Receiver"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 114, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
  m_Children = [ref(51)]
object 42 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(23)
object 50 GameObject
  m_Name = "Receiver Child"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}]
object 51 Transform
  m_GameObject = ref(50)
  m_Father = ref(41)
file "sharedassets0.assets"
object 1 GameObject
  m_Name = "Prefab"
  m_IsActive = true
  m_Component = [)" + prefabComponents + R"(]
object 2 Transform
  m_GameObject = ref(1)
object 9 TextAsset
  m_Name = "Notes"
  m_Script = "first line\nsecond line"
)" + prefabScripts;
}

class ScriptApiPlayerTest : public BuiltBundleTest {};

TEST_F(ScriptApiPlayerTest, ScriptsOfAnInstantiatedPrefabWakeByExecutionOrderAndTheMessageFormsBindByType)
{
    // Both layouts put the instance IDs out of execution order, one of them in reverse.
    const std::vector<std::vector<int>> layouts = {{22, 20, 21}, {21, 22, 20}};
    for (const std::vector<int>& layout : layouts) {
        SCOPED_TRACE("path IDs 3 to 5 hold scripts " + std::to_string(layout[0]) + ", " + std::to_string(layout[1]) +
                     ", " + std::to_string(layout[2]));
        PlayerRun run = RunPlayer(MakeBundle(ApiLevel(layout)), "-batchmode -frames 6");
        EXPECT_EQ(0, run.exitCode) << run.out;
        EXPECT_EQ((std::vector<std::string>{
                      // The prefab itself, an asset, never wakes; its copy wakes in execution order.
                      "wake -10 Prefab(Clone)", "wake 0 Prefab(Clone)", "wake 10 Prefab(Clone)",
                      "instantiated Prefab(Clone)", "picked 1 on Receiver", "picked 2 on Receiver",
                      "picked 3 on Receiver", "picked 4 on Receiver", "picked 5 on Receiver", "options sent",
                      "notes [first line|second line] same as text True",
                      // The level switch disables and destroys the scene's scripts.
                      "disabled Receiver", "destroyed Receiver",
                      // The level loaded again: the kept object is there, the other one and the
                      // first copy of the level's script are gone.
                      "after load: kept True, dropped True, api objects 1",
                      // The quit takes the scene's game objects as the level switch does.
                      "disabled Receiver", "destroyed Receiver"}),
                  TraceOf(run.out, "api"))
            << run.out;
        // The bundle leaves some managers to be made from code; nothing else is a problem.
        for (const std::string& line : ProblemLines(run.out))
            EXPECT_EQ(0u, line.find("Loading manager failed, creating from code")) << line;
        EXPECT_EQ(0u, CountOf(run.out, "requires 1")) << run.out;
    }
}

}  // namespace

// orvel-player on a built level with 3D bodies: counter scripts see one enter per pair, a stay in
// every fixed step while the pair touches and one exit when it parts; a trigger pair sends only
// trigger messages.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A box resting on a floor box leaves it after 6 fixed steps; a weightless trigger box on a body
// overlaps a pad. Each of the four carries the counter script.
const std::string kContactLevel3D = TestBundleManagers("Scenes/Contacts3D", "ref(20)") + R"(object 20 MonoScript
  m_Name = "ContactCounterScript"
  m_ClassName = "ContactCounterScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Crate"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 54, second: ref(32)}, {first: 65, second: ref(33)}, {first: 114, second: ref(34)}]
object 31 Transform
  m_GameObject = ref(30)
  m_LocalPosition = {x: 0, y: 0.5, z: 0}
object 32 Rigidbody
  m_GameObject = ref(30)
  m_Mass = 1
  m_UseGravity = true
object 33 BoxCollider
  m_GameObject = ref(30)
  m_Enabled = true
  m_Size = {x: 1, y: 1, z: 1}
object 34 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
  leaveAfterSteps = 6
object 40 GameObject
  m_Name = "Floor"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 65, second: ref(42)}, {first: 114, second: ref(43)}]
object 41 Transform
  m_GameObject = ref(40)
  m_LocalPosition = {x: 0, y: -0.5, z: 0}
object 42 BoxCollider
  m_GameObject = ref(40)
  m_Enabled = true
  m_Size = {x: 4, y: 1, z: 4}
object 43 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(20)
object 50 GameObject
  m_Name = "Ghost"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 54, second: ref(52)}, {first: 65, second: ref(53)}, {first: 114, second: ref(54)}]
object 51 Transform
  m_GameObject = ref(50)
  m_LocalPosition = {x: 10, y: 0, z: 0}
object 52 Rigidbody
  m_GameObject = ref(50)
  m_Mass = 1
  m_UseGravity = false
object 53 BoxCollider
  m_GameObject = ref(50)
  m_Enabled = true
  m_IsTrigger = true
  m_Size = {x: 1, y: 1, z: 1}
object 54 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(20)
object 60 GameObject
  m_Name = "Pad"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(61)}, {first: 65, second: ref(62)}, {first: 114, second: ref(63)}]
object 61 Transform
  m_GameObject = ref(60)
  m_LocalPosition = {x: 10, y: 0, z: 0}
object 62 BoxCollider
  m_GameObject = ref(60)
  m_Enabled = true
  m_Size = {x: 2, y: 2, z: 2}
object 63 MonoBehaviour
  m_GameObject = ref(60)
  m_Enabled = true
  m_Script = ref(20)
)";

class PhysicsPlayerTest : public BuiltBundleTest {};

TEST_F(PhysicsPlayerTest, CounterScriptsSeeOneEnterAStayPerStepAndOneExit)
{
    // The fixed steps follow real time: the frames are many enough for a dozen steps on a fast machine.
    const PlayerRun run = RunPlayer(MakeBundle(kContactLevel3D), "-frames 400");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Script error")) << run.out;

    const std::vector<std::string> crate = MessagesPerStep(TraceOf(run.out, "c3d Crate"));
    const std::vector<std::string> floor = MessagesPerStep(TraceOf(run.out, "c3d Floor"));
    ASSERT_GE(crate.size(), 9u) << run.out;
    ASSERT_EQ(crate.size(), floor.size()) << run.out;
    // The sixth FixedUpdate moves the crate away, so that step ends the pair.
    const std::vector<std::string> expectedCrate = {"CollisionEnter Floor", "CollisionStay Floor", "CollisionStay Floor",
                                                    "CollisionStay Floor",  "CollisionStay Floor", "CollisionExit Floor",
                                                    "",                     ""};
    EXPECT_EQ(expectedCrate, std::vector<std::string>(crate.begin(), crate.begin() + 8)) << run.out;
    EXPECT_EQ("CollisionEnter Crate", floor[0]) << run.out;
    EXPECT_EQ("CollisionExit Crate", floor[5]) << run.out;
    for (size_t step = 6; step < crate.size(); ++step)
        EXPECT_EQ("", crate[step] + floor[step]) << step << run.out;

    const std::vector<std::string> ghost = MessagesPerStep(TraceOf(run.out, "c3d Ghost"));
    const std::vector<std::string> pad = MessagesPerStep(TraceOf(run.out, "c3d Pad"));
    ASSERT_GE(ghost.size(), 3u) << run.out;
    EXPECT_EQ("TriggerEnter Pad", ghost[0]) << run.out;
    EXPECT_EQ("TriggerEnter Ghost", pad[0]) << run.out;
    for (size_t step = 1; step < ghost.size(); ++step)
    {
        EXPECT_EQ("TriggerStay Pad", ghost[step]) << step << run.out;
        EXPECT_EQ("TriggerStay Ghost", pad[step]) << step << run.out;
    }
    EXPECT_EQ(std::string::npos, run.out.find("c3d Ghost Collision")) << run.out;
}

}  // namespace

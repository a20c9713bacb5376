// orvel-player on a built level with 2D bodies: counter scripts see one enter per pair, a stay in
// every fixed step while the pair touches and one exit when it parts; a trigger pair sends only
// trigger messages.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A ball resting on a floor box leaves it after 6 fixed steps; a weightless trigger ball
// overlaps a pad. Each of the four carries the counter script.
const std::string kContactLevel = TestBundleManagers("Scenes/Contacts", "ref(20)") + R"(object 20 MonoScript
  m_Name = "Contact2DCounterScript"
  m_ClassName = "Contact2DCounterScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Ball"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 50, second: ref(32)}, {first: 58, second: ref(33)}, {first: 114, second: ref(34)}]
object 31 Transform
  m_GameObject = ref(30)
  m_LocalPosition = {x: 0, y: 0.49, z: 0}
object 32 Rigidbody2D
  m_GameObject = ref(30)
  m_SleepingMode = 0
object 33 CircleCollider2D
  m_GameObject = ref(30)
  m_Enabled = true
  m_Radius = 0.5
object 34 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
  leaveAfterSteps = 6
object 40 GameObject
  m_Name = "Floor"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 61, second: ref(42)}, {first: 114, second: ref(43)}]
object 41 Transform
  m_GameObject = ref(40)
  m_LocalPosition = {x: 0, y: -0.5, z: 0}
object 42 BoxCollider2D
  m_GameObject = ref(40)
  m_Enabled = true
  m_Size = {x: 4, y: 1}
object 43 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(20)
object 50 GameObject
  m_Name = "Ghost"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 50, second: ref(52)}, {first: 58, second: ref(53)}, {first: 114, second: ref(54)}]
object 51 Transform
  m_GameObject = ref(50)
  m_LocalPosition = {x: 10, y: 0, z: 0}
object 52 Rigidbody2D
  m_GameObject = ref(50)
  m_GravityScale = 0
  m_SleepingMode = 0
object 53 CircleCollider2D
  m_GameObject = ref(50)
  m_Enabled = true
  m_Radius = 0.5
  m_IsTrigger = true
object 54 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(20)
object 60 GameObject
  m_Name = "Pad"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(61)}, {first: 61, second: ref(62)}, {first: 114, second: ref(63)}]
object 61 Transform
  m_GameObject = ref(60)
  m_LocalPosition = {x: 10, y: 0, z: 0}
object 62 BoxCollider2D
  m_GameObject = ref(60)
  m_Enabled = true
  m_Size = {x: 2, y: 2}
object 63 MonoBehaviour
  m_GameObject = ref(60)
  m_Enabled = true
  m_Script = ref(20)
)";

class Physics2DPlayerTest : public BuiltBundleTest {};

TEST_F(Physics2DPlayerTest, CounterScriptsSeeOneEnterAStayPerStepAndOneExit)
{
    // The fixed steps follow real time: the frames are many enough for a dozen steps on a fast machine.
    const PlayerRun run = RunPlayer(MakeBundle(kContactLevel), "-frames 400");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Script error")) << run.out;

    const std::vector<std::string> ball = MessagesPerStep(TraceOf(run.out, "c2d Ball"));
    const std::vector<std::string> floor = MessagesPerStep(TraceOf(run.out, "c2d Floor"));
    ASSERT_GE(ball.size(), 9u) << run.out;
    ASSERT_EQ(ball.size(), floor.size()) << run.out;
    // The ball and its collider share a game object: one message per step, not two. The sixth
    // FixedUpdate moves the ball away, so that step ends the pair.
    const std::vector<std::string> expectedBall = {"CollisionEnter Floor", "CollisionStay Floor", "CollisionStay Floor",
                                                   "CollisionStay Floor",  "CollisionStay Floor", "CollisionExit Floor",
                                                   "",                     ""};
    EXPECT_EQ(expectedBall, std::vector<std::string>(ball.begin(), ball.begin() + 8)) << run.out;
    EXPECT_EQ("CollisionEnter Ball", floor[0]) << run.out;
    EXPECT_EQ("CollisionExit Ball", floor[5]) << run.out;
    for (size_t step = 6; step < ball.size(); ++step)
        EXPECT_EQ("", ball[step] + floor[step]) << step << run.out;

    const std::vector<std::string> ghost = MessagesPerStep(TraceOf(run.out, "c2d Ghost"));
    const std::vector<std::string> pad = MessagesPerStep(TraceOf(run.out, "c2d Pad"));
    ASSERT_GE(ghost.size(), 3u) << run.out;
    EXPECT_EQ("TriggerEnter Pad", ghost[0]) << run.out;
    EXPECT_EQ("TriggerEnter Ghost", pad[0]) << run.out;
    for (size_t step = 1; step < ghost.size(); ++step)
    {
        EXPECT_EQ("TriggerStay Pad", ghost[step]) << step << run.out;
        EXPECT_EQ("TriggerStay Ghost", pad[step]) << step << run.out;
    }
    EXPECT_EQ(std::string::npos, run.out.find("c2d Ghost Collision")) << run.out;
}

}  // namespace

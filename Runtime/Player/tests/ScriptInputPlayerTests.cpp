// orvel-player driven by a touch script on a built level: scripts see the touches with their
// finger IDs and phases, bad key codes and touch indexes raise their texts, a mouse button
// without key code reads false, a keyboard reads nothing once its native keyboard is freed; the camera queries answer on the level's cameras and a ray
// through a collider's screen point hits it; and the mouse messages go to the collider under the
// emulated mouse (to its rigidbody's object when it rides on one), never to an object on the
// ignore-raycast layer, the later camera deciding; 2D colliders hear them where no 3D collider
// is in front.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Two boxes side by side ten units in front of the default camera, A filling the left half of
// the view and B the right half, with a wall on layer 2 in front of both; a second camera draws
// the bottom quarter of the screen, sees only layer 8 and clears to a colour.
const std::string kMouseLevel = TestBundleManagers("Scenes/Mouse", "ref(20), ref(21), ref(22)") + R"(object 20 MonoScript
  m_Name = "TouchProbeScript"
  m_ClassName = "TouchProbeScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 MonoScript
  m_Name = "CameraProbeScript"
  m_ClassName = "CameraProbeScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 22 MonoScript
  m_Name = "MouseReceiverScript"
  m_ClassName = "MouseReceiverScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Probe"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}, {first: 114, second: ref(33)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 33 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(21)
  rayTarget = "A"
object 40 GameObject
  m_Name = "FirstCamera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 20, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 Camera
  m_GameObject = ref(40)
  m_Enabled = true
object 43 GameObject
  m_Name = "SecondCamera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(44)}, {first: 20, second: ref(45)}]
object 44 Transform
  m_GameObject = ref(43)
object 45 Camera
  m_GameObject = ref(43)
  m_Enabled = true
  m_Depth = 1
  m_ClearFlags = 2
  m_CullingMask.m_Bits = 256
  m_NormalizedViewPortRect.height = 0.25
object 46 GameObject
  m_Name = "Lamp"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(47)}, {first: 108, second: ref(48)}]
object 47 Transform
  m_GameObject = ref(46)
object 48 Light
  m_GameObject = ref(46)
  m_Enabled = true
object 50 GameObject
  m_Name = "A"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 65, second: ref(52)}, {first: 114, second: ref(53)}]
object 51 Transform
  m_GameObject = ref(50)
  m_LocalPosition = {x: -5, y: 0, z: 10}
object 52 BoxCollider
  m_GameObject = ref(50)
  m_Size = {x: 10, y: 100, z: 1}
object 53 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(22)
object 60 GameObject
  m_Name = "B"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(61)}, {first: 65, second: ref(62)}, {first: 114, second: ref(63)}]
object 61 Transform
  m_GameObject = ref(60)
  m_LocalPosition = {x: 5, y: 0, z: 10}
object 62 BoxCollider
  m_GameObject = ref(60)
  m_Size = {x: 10, y: 100, z: 1}
object 63 MonoBehaviour
  m_GameObject = ref(60)
  m_Enabled = true
  m_Script = ref(22)
object 70 GameObject
  m_Name = "Wall"
  m_IsActive = true
  m_Layer = 2
  m_Component = [{first: 4, second: ref(71)}, {first: 65, second: ref(72)}, {first: 114, second: ref(73)}]
object 71 Transform
  m_GameObject = ref(70)
  m_LocalPosition = {x: 0, y: 0, z: 5}
object 72 BoxCollider
  m_GameObject = ref(70)
  m_Size = {x: 100, y: 100, z: 1}
object 73 MonoBehaviour
  m_GameObject = ref(70)
  m_Enabled = true
  m_Script = ref(22)
)";

// The default device is 320 x 568 points: x 80 lies over A, x 240 over B, y 550 in the second
// camera's bottom quarter. The finger goes down on A, moves to B in one frame, is held a frame
// and lifted over B; later it touches the bottom quarter over A.
const char* const kTouchScript = R"(5 0 began 80 284
6 0 moved 240 284
8 0 ended 240 284
10 0 began 80 550
11 0 ended 80 550
)";

// A kinematic body ten units in front of the camera whose only collider is on its child; both
// objects carry the mouse receiver.
const std::string kBodyMouseLevel = TestBundleManagers("Scenes/BodyMouse", "ref(22)") + R"(object 22 MonoScript
  m_Name = "MouseReceiverScript"
  m_ClassName = "MouseReceiverScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 40 GameObject
  m_Name = "Camera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 20, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 Camera
  m_GameObject = ref(40)
  m_Enabled = true
object 50 GameObject
  m_Name = "Body"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 54, second: ref(52)}, {first: 114, second: ref(53)}]
object 51 Transform
  m_GameObject = ref(50)
  m_LocalPosition = {x: 0, y: 0, z: 10}
  m_Children = [ref(61)]
object 52 Rigidbody
  m_GameObject = ref(50)
  m_Mass = 1
  m_UseGravity = false
  m_IsKinematic = true
object 53 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(22)
object 60 GameObject
  m_Name = "Handle"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(61)}, {first: 65, second: ref(62)}, {first: 114, second: ref(63)}]
object 61 Transform
  m_GameObject = ref(60)
  m_Father = ref(51)
object 62 BoxCollider
  m_GameObject = ref(60)
  m_Enabled = true
  m_Size = {x: 100, y: 100, z: 1}
object 63 MonoBehaviour
  m_GameObject = ref(60)
  m_Enabled = true
  m_Script = ref(22)
)";

// A 2D level ten units in front of the default camera: on the left a sprite with a box collider
// (y -2 .. 2) under a 2D shade on layer 2, above it a kinematic 2D body whose only collider is on
// its child; on the right a 3D control box with a 2D panel behind it. Each object carries the
// mouse receiver.
const std::string kMouse2DLevel = TestBundleManagers("Scenes/Mouse2D", "ref(22)") + R"(object 12 DelayedCallManager
object 13 AudioManager
object 14 PhysicsManager
object 15 Physics2DSettings
object 16 ScriptMapper
object 18 NavMeshLayers
object 19 MasterServerInterface
object 22 MonoScript
  m_Name = "MouseReceiverScript"
  m_ClassName = "MouseReceiverScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 23 Sprite
  m_Name = "Tile"
  m_Rect = {x: 0, y: 0, width: 1000, height: 400}
  m_PixelsToUnits = 100
object 40 GameObject
  m_Name = "Camera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 20, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 Camera
  m_GameObject = ref(40)
  m_Enabled = true
object 50 GameObject
  m_Name = "Sprite"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 212, second: ref(52)}, {first: 61, second: ref(53)}, {first: 114, second: ref(54)}]
object 51 Transform
  m_GameObject = ref(50)
  m_LocalPosition = {x: -5, y: 0, z: 10}
object 52 SpriteRenderer
  m_GameObject = ref(50)
  m_Sprite = ref(23)
object 53 BoxCollider2D
  m_GameObject = ref(50)
  m_Enabled = true
  m_Size = {x: 10, y: 4}
object 54 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(22)
object 60 GameObject
  m_Name = "Shade"
  m_IsActive = true
  m_Layer = 2
  m_Component = [{first: 4, second: ref(61)}, {first: 61, second: ref(62)}, {first: 114, second: ref(63)}]
object 61 Transform
  m_GameObject = ref(60)
  m_LocalPosition = {x: -5, y: 0, z: 5}
object 62 BoxCollider2D
  m_GameObject = ref(60)
  m_Enabled = true
  m_Size = {x: 10, y: 100}
object 63 MonoBehaviour
  m_GameObject = ref(60)
  m_Enabled = true
  m_Script = ref(22)
object 70 GameObject
  m_Name = "Body"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(71)}, {first: 50, second: ref(72)}, {first: 114, second: ref(73)}]
object 71 Transform
  m_GameObject = ref(70)
  m_LocalPosition = {x: -5, y: 4.5, z: 10}
  m_Children = [ref(81)]
object 72 Rigidbody2D
  m_GameObject = ref(70)
  m_IsKinematic = true
  m_GravityScale = 0
object 73 MonoBehaviour
  m_GameObject = ref(70)
  m_Enabled = true
  m_Script = ref(22)
object 80 GameObject
  m_Name = "Handle"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(81)}, {first: 61, second: ref(82)}, {first: 114, second: ref(83)}]
object 81 Transform
  m_GameObject = ref(80)
  m_Father = ref(71)
object 82 BoxCollider2D
  m_GameObject = ref(80)
  m_Enabled = true
  m_Size = {x: 10, y: 3}
object 83 MonoBehaviour
  m_GameObject = ref(80)
  m_Enabled = true
  m_Script = ref(22)
object 90 GameObject
  m_Name = "Control"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(91)}, {first: 65, second: ref(92)}, {first: 114, second: ref(93)}]
object 91 Transform
  m_GameObject = ref(90)
  m_LocalPosition = {x: 5, y: 0, z: 10}
object 92 BoxCollider
  m_GameObject = ref(90)
  m_Size = {x: 10, y: 100, z: 1}
object 93 MonoBehaviour
  m_GameObject = ref(90)
  m_Enabled = true
  m_Script = ref(22)
object 100 GameObject
  m_Name = "Panel"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(101)}, {first: 61, second: ref(102)}, {first: 114, second: ref(103)}]
object 101 Transform
  m_GameObject = ref(100)
  m_LocalPosition = {x: 5, y: 0, z: 20}
object 102 BoxCollider2D
  m_GameObject = ref(100)
  m_Enabled = true
  m_Size = {x: 10, y: 100}
object 103 MonoBehaviour
  m_GameObject = ref(100)
  m_Enabled = true
  m_Script = ref(22)
)";

class CoroutinePlayerTest : public BuiltBundleTest {};

class ScriptInputPlayerTest : public BuiltBundleTest {
protected:
    PlayerRun RunWithTouches()
    {
        return RunPlayer(MakeBundle(kMouseLevel), "-frames 14 " + TouchScriptArgument(kTouchScript));
    }
};

// "<frame> <message>" lines of one receiver, the frames counted from the first line's frame.
std::vector<std::string> RelativeTrace(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    if (lines.empty())
        return out;
    const int first = std::stoi(lines[0]);
    for (const std::string& line : lines) {
        const size_t space = line.find(' ');
        out.push_back(std::to_string(std::stoi(line) - first) + line.substr(space));
    }
    return out;
}

std::vector<std::string> ReceiverTrace(const std::string& out, const std::string& name)
{
    return TraceOf(out, "mouse " + name);
}

TEST_F(ScriptInputPlayerTest, TouchesKeysCamerasAndMouseMessagesOfABuiltLevel)
{
    const PlayerRun run = RunWithTouches();
    ASSERT_EQ(0, run.exitCode) << run.out;

    // Input: the bad codes and indexes raise their texts; a button without key code is up.
    const std::vector<std::string> touch = TraceOf(run.out, "touch");
    const size_t kStartLines = 8;
    ASSERT_GE(touch.size(), kStartLines) << run.out;
    EXPECT_EQ((std::vector<std::string>{"GetKey(570): OrvelException Invalid KeyCode enum.",
                                        "GetKey(-1): OrvelException Invalid KeyCode enum.", "GetKey(0): False",
                                        "GetTouch(0): OrvelException Index out of bounds.",
                                        "GetMouseButton(1000): False False False",
                                        "keyboard: 'hello' 'changed' done False", "destroyed keyboard: '' done False",
                                        "keyboard without native keyboard destroyed"}),
              std::vector<std::string>(touch.begin(), touch.begin() + kStartLines))
        << run.out;
    // The touches in their phases, finger 0 throughout; past the last one GetTouch raises.
    std::vector<std::string> phases;
    for (size_t i = kStartLines; i < touch.size(); ++i) {
        const std::string& line = touch[i];
        const size_t finger = line.find(" finger ");
        if (finger != std::string::npos) {
            phases.push_back(line.substr(finger + 1));
        } else {
            EXPECT_NE(std::string::npos, line.find("GetTouch(1): OrvelException Index out of bounds.")) << line;
        }
    }
    std::vector<std::string> changes;
    for (const std::string& phase : phases)
        if (phase.find("Stationary") == std::string::npos)
            changes.push_back(phase);
    EXPECT_EQ((std::vector<std::string>{"finger 0 Began taps 1", "finger 0 Moved taps 1", "finger 0 Ended taps 1",
                                        "finger 0 Began taps 1", "finger 0 Ended taps 1"}),
              changes)
        << run.out;

    // Cameras: none is tagged, a short array raises and keeps its element, and the ray through
    // the screen point of A's centre hits the front face of A's box, measured from the near plane.
    EXPECT_EQ((std::vector<std::string>{
                  "main null: True", "count 2 all 2 depths 0 1",
                  "short array: Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                  "Camera.allCamerasCount to get the needed size. kept True",
                  "exact array: 2", "light colour RGBA(0.250, 0.500, 0.750, 1.000)",
                  "ray hit True A point (-4.750, 0.000, 9.500) normal (0.000, 0.000, -1.000) distance 10.286 from "
                  "origin 10.286"}),
              TraceOf(run.out, "camera"))
        << run.out;

    // Mouse messages: down on A, over to B in one frame, held, up over B (no click on A); the
    // touch in the second camera's quarter hits nothing there, so B is left and A gets nothing.
    EXPECT_EQ((std::vector<std::string>{"0 OnMouseDown", "0 OnMouseEnter", "0 OnMouseOver", "1 OnMouseDrag",
                                        "1 OnMouseExit", "2 OnMouseDrag", "3 OnMouseUp"}),
              RelativeTrace(ReceiverTrace(run.out, "A")))
        << run.out;
    const std::vector<std::string> b = ReceiverTrace(run.out, "B");
    ASSERT_GE(b.size(), 3u) << run.out;
    const std::vector<std::string> a = ReceiverTrace(run.out, "A");
    ASSERT_FALSE(a.empty());
    const int down = std::stoi(a[0]);
    EXPECT_EQ(std::to_string(down + 1) + " OnMouseEnter", b[0]) << run.out;
    EXPECT_EQ(std::to_string(down + 1) + " OnMouseOver", b[1]) << run.out;
    EXPECT_EQ(std::to_string(down + 5) + " OnMouseExit", b.back()) << run.out;
    for (size_t i = 2; i + 1 < b.size(); ++i)
        EXPECT_EQ(std::to_string(down + 1 + int(i) - 1) + " OnMouseOver", b[i]) << run.out;
    EXPECT_EQ(0u, CountOf(run.out, "OnMouseClick")) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ReceiverTrace(run.out, "Wall")) << run.out;
}

TEST_F(ScriptInputPlayerTest, ATouchOnABodysChildColliderReachesTheBodysObject)
{
    const PlayerRun run =
        RunPlayer(MakeBundle(kBodyMouseLevel), "-frames 8 " + TouchScriptArgument("3 0 began 160 284\n5 0 ended 160 284\n"));
    ASSERT_EQ(0, run.exitCode) << run.out;
    const std::vector<std::string> body = RelativeTrace(ReceiverTrace(run.out, "Body"));
    ASSERT_GE(body.size(), 3u) << run.out;
    // The emulated mouse rests over the handle from the start; the finger goes down two frames later.
    EXPECT_EQ("0 OnMouseEnter", body[0]) << run.out;
    for (const char* message : {"2 OnMouseDown", "3 OnMouseDrag", "4 OnMouseClick", "4 OnMouseUp"})
        EXPECT_NE(body.end(), std::find(body.begin(), body.end(), message)) << message << run.out;
    EXPECT_EQ(std::vector<std::string>(), ReceiverTrace(run.out, "Handle")) << run.out;
}

// The finger goes down on the sprite, moves to the control in one frame, is held and lifted there;
// later it taps the body's handle (screen y 50 lies at y 4.75 ten units away).
TEST_F(ScriptInputPlayerTest, MouseMessagesReach2DCollidersBehindThe3DOnes)
{
    const PlayerRun run =
        RunPlayer(MakeBundle(kMouse2DLevel), "-frames 14 " + TouchScriptArgument("5 0 began 80 284\n6 0 moved 240 284\n"
                                                                                 "8 0 ended 240 284\n10 0 began 80 50\n"
                                                                                 "11 0 ended 80 50\n"));
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    EXPECT_EQ((std::vector<std::string>{"0 OnMouseDown", "0 OnMouseEnter", "0 OnMouseOver", "1 OnMouseDrag",
                                        "1 OnMouseExit", "2 OnMouseDrag", "3 OnMouseUp"}),
              RelativeTrace(ReceiverTrace(run.out, "Sprite")))
        << run.out;
    const std::vector<std::string> sprite = ReceiverTrace(run.out, "Sprite");
    const std::vector<std::string> control = ReceiverTrace(run.out, "Control");
    ASSERT_FALSE(sprite.empty());
    ASSERT_GE(control.size(), 2u) << run.out;
    const int down = std::stoi(sprite[0]);
    EXPECT_EQ(std::to_string(down + 1) + " OnMouseEnter", control[0]) << run.out;
    EXPECT_EQ(std::to_string(down + 5) + " OnMouseExit", control.back()) << run.out;
    // The tap on the handle reaches the body it rides on.
    const std::vector<std::string> body = ReceiverTrace(run.out, "Body");
    ASSERT_GE(body.size(), 5u) << run.out;
    EXPECT_EQ(std::to_string(down + 5) + " OnMouseDown", body[0]) << run.out;
    const std::vector<std::string> tap = RelativeTrace(body);
    EXPECT_EQ((std::vector<std::string>{"0 OnMouseDown", "0 OnMouseEnter", "0 OnMouseOver", "1 OnMouseClick",
                                        "1 OnMouseUp"}),
              std::vector<std::string>(tap.begin(), tap.begin() + 5))
        << run.out;
    for (const char* silent : {"Handle", "Shade", "Panel"})
        EXPECT_EQ(std::vector<std::string>(), ReceiverTrace(run.out, silent)) << silent << run.out;
}

// A level of one object with the coroutine script; the script reloads the level once.
const std::string kYieldLevel = TestBundleManagers("Scenes/Yield", "ref(20), ref(21)") + R"(object 20 MonoScript
  m_Name = "CoroutineYieldScript"
  m_ClassName = "CoroutineYieldScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 MonoScript
  m_Name = "IdleScript"
  m_ClassName = "IdleScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Yield"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
)";

// Whether the lines appear in this order.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

// The yield table in a built level: a body without yield runs inside StartCoroutine, which gives
// null; a wait of 0 seconds resumes in the next frame; of two waiters on one coroutine the second
// gets the two-line warning and never resumes; a null enumerator and an inactive object are
// refused with their texts; a level load resumes its waiter once the new level is in. The
// script quits a few frames after every row had its turn: the frame count only bounds a load
// that never ends.
TEST_F(CoroutinePlayerTest, CoroutinesFollowTheYieldTableInABuiltLevel)
{
    const PlayerRun run = RunPlayer(MakeBundle(kYieldLevel), "-frames 5000");
    ASSERT_EQ(0, run.exitCode) << run.out;
    const std::vector<std::string> yield = TraceOf(run.out, "yield");
    ASSERT_TRUE(InOrder(yield, {"level load resumed its waiter"})) << "the run ended at its frame limit\n" << run.out;
    EXPECT_TRUE(InOrder(yield, {"awake first", "no yield: ran True, result null True", "null enumerator: (null)",
                                "inactive: result null True", "level load started"}))
        << run.out;
    EXPECT_EQ(1, std::count(yield.begin(), yield.end(), "WaitForSeconds(0) resumed 1 frame(s) later")) << run.out;
    EXPECT_TRUE(InOrder(yield, {"awaited ends", "first waiter resumed"})) << run.out;
    EXPECT_EQ(0, std::count(yield.begin(), yield.end(), "second waiter resumed")) << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "Another coroutine is already waiting for this coroutine!\nCurrently only one "
                                   "coroutine can wait for another coroutine!"))
        << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "Coroutine couldn't be started because the the game object 'Switched Off' is "
                                   "inactive!"))
        << run.out;
    EXPECT_TRUE(InOrder(yield, {"level load started", "awake reloaded", "level load resumed its waiter"})) << run.out;
    EXPECT_EQ(1, std::count(yield.begin(), yield.end(), "level load resumed its waiter")) << run.out;
}

}  // namespace

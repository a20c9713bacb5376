// orvel-player on a built level with the widget toolkit's event camera and a screen root whose
// panel holds two objects with box colliders, driven by a touch script: a tap presses, selects
// and clicks the button under it (no double click, although it comes less than the double-click
// time after start-up); a 50-pixel drag released over another object drags (the first message
// carrying the whole move) and drops there; a 30-pixel move still clicks.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The managers with the toolkit's assembly after the test scripts'.
std::string CameraManagers()
{
    return TestBundleManagers("Scenes/UIEvents", "ref(20), ref(21), ref(22), ref(23)", kWithToolkitAssembly);
}

// An orthographic camera at the origin with the event camera; its half height of 5 units is 568
// pixels of the 640 x 1136 screen. A stage 10 units ahead scales the screen root by 5, so that
// one unit below the root (pixel-exact: 2 / 1136) is one pixel. In the root's panel, Button
// spans pixels 160-240 across the middle row and Other 240-500.
const std::string kCameraObjects = R"(object 20 MonoScript
  m_Name = "UICamera"
  m_ClassName = "UICamera"
  m_Namespace = ""
  m_AssemblyName = "OrvelUI.dll"
object 21 MonoScript
  m_Name = "UIEventReceiverScript"
  m_ClassName = "UIEventReceiverScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 22 MonoScript
  m_Name = "UIScreenRoot"
  m_ClassName = "UIScreenRoot"
  m_Namespace = ""
  m_AssemblyName = "OrvelUI.dll"
object 23 MonoScript
  m_Name = "UIBatchPanel"
  m_ClassName = "UIBatchPanel"
  m_Namespace = ""
  m_AssemblyName = "OrvelUI.dll"
object 30 GameObject
  m_Name = "Camera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 20, second: ref(32)}, {first: 114, second: ref(33)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 Camera
  m_GameObject = ref(30)
  m_Enabled = true
  orthographic = true
object 33 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 34 GameObject
  m_Name = "Stage"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(35)}]
object 35 Transform
  m_GameObject = ref(34)
  m_LocalPosition = {x: 0, y: 0, z: 10}
  m_LocalScale = {x: 5, y: 5, z: 5}
  m_Children = [ref(37)]
object 36 GameObject
  m_Name = "Root"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(37)}, {first: 114, second: ref(38)}]
object 37 Transform
  m_GameObject = ref(36)
  m_Father = ref(35)
  m_Children = [ref(61)]
object 38 MonoBehaviour
  m_GameObject = ref(36)
  m_Enabled = true
  m_Script = ref(22)
  heightMode = 0
object 60 GameObject
  m_Name = "Panel"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(61)}, {first: 114, second: ref(62)}]
object 61 Transform
  m_GameObject = ref(60)
  m_Father = ref(37)
  m_Children = [ref(41), ref(51)]
object 62 MonoBehaviour
  m_GameObject = ref(60)
  m_Enabled = true
  m_Script = ref(23)
object 40 GameObject
  m_Name = "Button"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 65, second: ref(42)}, {first: 114, second: ref(43)}]
object 41 Transform
  m_GameObject = ref(40)
  m_Father = ref(61)
  m_LocalPosition = {x: -120, y: 0, z: 0}
object 42 BoxCollider
  m_GameObject = ref(40)
  m_Size = {x: 80, y: 80, z: 1}
object 43 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(21)
object 50 GameObject
  m_Name = "Other"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 65, second: ref(52)}, {first: 114, second: ref(53)}]
object 51 Transform
  m_GameObject = ref(50)
  m_Father = ref(61)
  m_LocalPosition = {x: 50, y: 0, z: 0}
object 52 BoxCollider
  m_GameObject = ref(50)
  m_Size = {x: 260, y: 80, z: 1}
object 53 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(21)
)";

// Points, half the pixels, from the top left: a tap at pixel 200; a press at 200 moved 20 and
// then 30 pixels to 250, over Other; a press at 220 moved 30 pixels to 250. Each begin is a
// first tap.
const char* const kCameraTouches = R"(5 0 began 100 284 1
6 0 ended 100 284
10 0 began 100 284 1
11 0 moved 110 284
12 0 moved 125 284
13 0 ended 125 284
17 0 began 110 284 1
18 0 moved 125 284
19 0 ended 125 284
)";

class UIEventCameraPlayerTest : public BuiltBundleTest {};

TEST_F(UIEventCameraPlayerTest, TouchesPressSelectClickDragAndDropThroughTheEventCamera)
{
    const PlayerRun run =
        RunPlayer(MakeBundle(CameraManagers() + kCameraObjects), "-frames 22 " + TouchScriptArgument(kCameraTouches));
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ((std::vector<std::string>{
                  "Button OnUIPress True", "Button OnUIPress False", "Button OnUISelect True", "Button OnUIClick",
                  "Button OnUIPress True", "Button OnUIDrag 50 0", "Button OnUIPress False", "Other OnUIDrop Button",
                  "Button OnUIPress True", "Button OnUIPress False", "Button OnUIClick"}),
              TraceOf(run.out, "uievent"))
        << run.out;
    EXPECT_EQ(0u, CountOf(run.out, "Exception")) << run.out;
}

}  // namespace

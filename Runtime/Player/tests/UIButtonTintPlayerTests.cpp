// orvel-player on a built level with the widget toolkit's event camera and a button whose tint
// colours its mesh renderer's material, driven by a touch script: the screenshot taken while the
// finger is down shows the press tint, the one after the release the button's resting white.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The managers with the toolkit's assembly after the test scripts'; the sprite shader by name.
std::string Managers()
{
    return TestBundleManagers("Scenes/UITint", "ref(20), ref(21), ref(22), ref(23), ref(24)", kWithToolkitAssembly) +
           R"(object 16 ScriptMapper
  m_Shaders.m_ObjectToName = [{first: ref("Library/orvel default resources", 10753), second: "Sprites/Default"}]
)";
}

// An orthographic camera at the origin with the event camera, clearing to black; its half height
// of 5 units is 568 pixels of the 640 x 1136 screen. A stage 10 units ahead scales the screen root
// by 5, so that one unit below the root is one pixel. The button's square spans pixels 160-240
// across the middle row.
const std::string kObjects = R"(object 20 MonoScript
  m_Name = "UICamera"
  m_ClassName = "UICamera"
  m_Namespace = ""
  m_AssemblyName = "OrvelUI.dll"
object 21 MonoScript
  m_Name = "TintedSquareScript"
  m_ClassName = "TintedSquareScript"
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
object 24 MonoScript
  m_Name = "UIActionButton"
  m_ClassName = "UIActionButton"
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
  m_ClearFlags = 2
  m_BackGroundColor.a = 1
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
  m_Children = [ref(41)]
object 62 MonoBehaviour
  m_GameObject = ref(60)
  m_Enabled = true
  m_Script = ref(23)
object 40 GameObject
  m_Name = "Button"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 65, second: ref(42)}, {first: 114, second: ref(43)}, {first: 114, second: ref(44)}]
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
object 44 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(24)
)";

// Points, half the pixels, from the top left: the finger goes down on the button at frame 5 and
// up at frame 30; each tint tween lasts 0.2 seconds.
const char* const kTintTouches = R"(5 0 began 100 284 1
30 0 ended 100 284
)";

class UIButtonTintPlayerTest : public BuiltBundleTest {};

// The colour of the button's middle pixel in a screenshot.
std::vector<int> ButtonPixel(const std::string& path)
{
    const DecodedImage picture = DecodePNG(path);
    if (!picture.ok || picture.width == 0)
        return {};
    const size_t x = size_t(picture.width) * 200 / 640;
    const size_t y = size_t(picture.height) / 2;
    const unsigned char* p = &picture.rgba[(y * picture.width + x) * 4];
    return {p[0], p[1], p[2]};
}

TEST_F(UIButtonTintPlayerTest, TheScreenshotsShowThePressTintWhileDownAndTheRestingColourAfterTheRelease)
{
    const std::string pressed = m_Folder + "/pressed.png";
    const std::string released = m_Folder + "/released.png";
    const std::string bundle = MakeBundle(Managers() + kObjects);
    LinkBuiltinResources();
    const PlayerRun run = RunPlayer(bundle, "-frames 55 " + TouchScriptArgument(kTintTouches) + " -screenshot 26:'" +
                                                pressed + "' -screenshot 52:'" + released + "'");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(0u, CountOf(run.out, "Exception")) << run.out;
    const std::vector<int> grey{128, 128, 128};
    const std::vector<int> pressColour = ButtonPixel(pressed);
    ASSERT_EQ(3u, pressColour.size()) << run.out;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(grey[i], pressColour[i], 1) << "channel " << i << "\n" << run.out;
    EXPECT_EQ((std::vector<int>{255, 255, 255}), ButtonPixel(released)) << run.out;
}

}  // namespace

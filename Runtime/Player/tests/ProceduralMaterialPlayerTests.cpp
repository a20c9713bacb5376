// A built level of three procedural materials played by orvel-player after a level switch: the
// load waits until their outputs are generated and uploaded, so the first frame that shows the
// level shows a cube drawn with one of them in its generated colour, not the placeholder.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"
#include "Runtime/Player/tests/ProceduralLevelDescription.h"

namespace {

/// Frames whose pictures are taken: the switch asked for by the first level's Start lands in one.
const int kFirstPicture = 3;
const int kLastPicture = 8;

class ProceduralMaterialPlayerTest : public BuiltBundleTest {};

std::string DescribeCamera(int id, const char* clearColor)
{
    const std::string go = std::to_string(id), transform = std::to_string(id + 1), camera = std::to_string(id + 2);
    return "  object " + go + " GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
           "    m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 20, second: ref(" + camera + ")}]\n"
           "  object " + transform + " Transform\n    m_GameObject = ref(" + go + ")\n"
           "    m_LocalPosition = {x: 0, y: 0, z: -6}\n"
           "  object " + camera + " Camera\n    m_GameObject = ref(" + go + ")\n    m_Enabled = 1\n    m_ClearFlags = 2\n"
           "    m_BackGroundColor = " + clearColor + "\n";
}

TEST_F(ProceduralMaterialPlayerTest, TheFirstFrameOfALevelShowsTheGeneratedColourOfItsMaterials)
{
    // The first level: a red background and the script that loads the next level.
    const std::string first = TestBundleManagers("Scenes/Start\", \"Scenes/Procedural", "ref(20)") +
                              "object 12 DelayedCallManager\nobject 13 AudioManager\nobject 14 PhysicsManager\n"
                              "object 15 Physics2DSettings\nobject 16 ScriptMapper\nobject 18 NavMeshLayers\n"
                              "object 19 MasterServerInterface\nobject 20 MonoScript\n  m_Name = \"NextLevelScript\"\n"
                              "  m_ClassName = \"NextLevelScript\"\n  m_Namespace = \"PlayerTestScripts\"\n"
                              "  m_AssemblyName = \"PlayerTestScripts.dll\"\n" +
                              DescribeCamera(30, "{r: 1, g: 0, b: 0, a: 1}") +
                              "object 40 GameObject\n  m_Name = \"Loader\"\n  m_IsActive = true\n"
                              "  m_Component = [{first: 4, second: ref(41)}, {first: 114, second: ref(42)}]\n"
                              "object 41 Transform\n  m_GameObject = ref(40)\n"
                              "object 42 MonoBehaviour\n  m_GameObject = ref(40)\n  m_Enabled = true\n  m_Script = ref(20)\n";
    // The second (file "level0"): a black background, a light and a cube drawn with the first procedural material.
    const std::string second =
        "file \"level0\"\n" + DescribeCamera(110, "{r: 0, g: 0, b: 0, a: 1}") +
        "  object 100 RenderSettings\n    m_AmbientLight = {r: 0.5, g: 0.5, b: 0.5, a: 1}\n"
        "  object 120 GameObject\n    m_Name = \"Sun\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(121)}, {first: 108, second: ref(122)}]\n"
        "  object 121 Transform\n    m_GameObject = ref(120)\n    m_LocalRotation = " + DescribeRotation(20.0f, 10.0f) + "\n"
        "  object 122 Light\n    m_GameObject = ref(120)\n    m_Enabled = 1\n    m_Type = 1\n"
        "    m_Color = {r: 1, g: 1, b: 1, a: 1}\n    m_Intensity = 0.5\n"
        "  object 130 GameObject\n    m_Name = \"Board\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(131)}, {first: 33, second: ref(132)}, {first: 23, second: ref(133)}]\n"
        "  object 131 Transform\n    m_GameObject = ref(130)\n"
        "  object 132 MeshFilter\n    m_GameObject = ref(130)\n    m_Mesh = ref(\"sharedassets1.assets\", 1)\n"
        "  object 133 MeshRenderer\n    m_GameObject = ref(130)\n    m_Enabled = 1\n    m_Materials = [ref(51)]\n" +
        DescribeProceduralMaterials(50, 3, 0.1f, 0.8f, 0.3f, "ref(\"Resources/orvel_builtin_extra\", 7)") +
        "file \"sharedassets1.assets\"\n  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(1.5f), "Board");
    const std::string bundle = MakeBundle(first + second);
    LinkBuiltinResources();

    std::string arguments = "-frames " + std::to_string(kLastPicture);
    for (int frame = kFirstPicture; frame <= kLastPicture; ++frame)
        arguments += " -screenshot " + std::to_string(frame) + ":'" + m_Folder + "/frame" + std::to_string(frame) + ".png'";
    const PlayerRun run = RunPlayer(bundle, arguments);
    EXPECT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    EXPECT_EQ(std::vector<std::string>{"from 0"}, TraceOf(run.out, "next-level")) << run.out;

    int shown = 0;
    for (int frame = kFirstPicture; frame <= kLastPicture && shown == 0; ++frame) {
        const DecodedImage image = DecodePNG(m_Folder + "/frame" + std::to_string(frame) + ".png");
        ASSERT_TRUE(image.ok) << frame;
        // The corner shows which level the frame drew: red the first, black the second.
        if (image.rgba[0] == 255)
            continue;
        shown = frame;
        EXPECT_EQ(0, int(image.rgba[0]) + int(image.rgba[1]) + int(image.rgba[2])) << frame;
        // The middle of the cube's face towards the camera: the tint (0.1, 0.8, 0.3) lit, green
        // well above red and blue; the placeholder is blue.
        const unsigned char* middle = &image.rgba[(size_t(image.height / 2) * image.width + image.width / 2) * 4];
        EXPECT_GT(int(middle[1]), 100) << frame;
        EXPECT_GT(int(middle[1]), 2 * int(middle[0])) << frame;
        EXPECT_GT(int(middle[1]), 2 * int(middle[2])) << frame;
    }
    EXPECT_NE(0, shown) << "no frame showed the second level";
}

}  // namespace

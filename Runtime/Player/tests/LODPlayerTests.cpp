// A built level with a level-of-detail group of two levels, a red cube up close and a green
// sphere further off, and a camera a C# script moves back along -z: headless "-screenshot"
// pictures show the cube near, the sphere at middle distance and nothing beyond the last level.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// The dolly holds each distance for ten updates from the level's first frame, frame 3: a frame
/// in the middle of each stop, and the distance the script puts the camera at then.
struct DollyStop {
    int frame;
    float distance;
    const char* shows;
};
const DollyStop kStops[] = {{8, 3.0f, "cube"}, {18, 12.0f, "sphere"}, {28, 60.0f, "nothing"}};

std::string LevelRenderer(int id, const std::string& name, int mesh, int material)
{
    const std::string go = std::to_string(id), transform = std::to_string(id + 1),
                      filter = std::to_string(id + 2), renderer = std::to_string(id + 3);
    return "object " + go + " GameObject\n  m_Name = \"" + name + "\"\n  m_IsActive = true\n"
           "  m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 33, second: ref(" + filter +
           ")}, {first: 23, second: ref(" + renderer + ")}]\n"
           "object " + transform + " Transform\n  m_GameObject = ref(" + go + ")\n  m_Father = ref(131)\n"
           "object " + filter + " MeshFilter\n  m_GameObject = ref(" + go + ")\n"
           "  m_Mesh = ref(\"sharedassets0.assets\", " + std::to_string(mesh) + ")\n"
           "object " + renderer + " MeshRenderer\n  m_GameObject = ref(" + go + ")\n  m_Enabled = 1\n"
           "  m_Materials = [ref(\"sharedassets0.assets\", " + std::to_string(material) + ")]\n";
}

std::string LevelMaterial(int id, const std::string& name, const std::string& color)
{
    return "  object " + std::to_string(id) + " Material\n    m_Name = \"" + name + "\"\n"
           "    m_Shader = ref(\"Resources/orvel_builtin_extra\", 7)\n"
           "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: {" + color + ", a: 1}}]\n";
}

/// The group's world size is 1 and the camera's field of view 60 degrees: the cube shows while
/// the group's height on screen is at least 0.2 (closer than 4.33), the sphere down to 0.03
/// (closer than 28.9).
std::string LODLevel()
{
    const std::string level =
        "object 12 DelayedCallManager\nobject 13 AudioManager\nobject 14 PhysicsManager\n"
        "object 15 Physics2DSettings\nobject 16 ScriptMapper\nobject 18 NavMeshLayers\n"
        "object 19 MasterServerInterface\n"
        "object 100 RenderSettings\n  m_AmbientLight = {r: 0.3, g: 0.3, b: 0.3, a: 1}\n"
        "object 101 LightmapSettings\n"
        "object 110 GameObject\n  m_Name = \"Main Camera\"\n  m_IsActive = true\n"
        "  m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}, "
        "{first: 114, second: ref(113)}]\n"
        "object 111 Transform\n  m_GameObject = ref(110)\n  m_LocalPosition = {x: 0, y: 0, z: -3}\n"
        "object 112 Camera\n  m_GameObject = ref(110)\n  m_Enabled = 1\n  m_ClearFlags = 2\n"
        "  m_BackGroundColor = {r: 0.08, g: 0.1, b: 0.16, a: 1}\n"
        "object 113 MonoBehaviour\n  m_GameObject = ref(110)\n  m_Enabled = true\n  m_Script = ref(20)\n"
        "object 20 MonoScript\n  m_Name = \"LODDollyScript\"\n  m_ClassName = \"LODDollyScript\"\n"
        "  m_Namespace = \"PlayerTestScripts\"\n  m_AssemblyName = \"PlayerTestScripts.dll\"\n"
        "object 120 GameObject\n  m_Name = \"Sun\"\n  m_IsActive = true\n"
        "  m_Component = [{first: 4, second: ref(121)}, {first: 108, second: ref(122)}]\n"
        "object 121 Transform\n  m_GameObject = ref(120)\n  m_LocalRotation = " + DescribeRotation(20.0f, 20.0f) +
        "\nobject 122 Light\n  m_GameObject = ref(120)\n  m_Enabled = 1\n  m_Type = 1\n"
        "  m_Color = {r: 1, g: 1, b: 1, a: 1}\n  m_Intensity = 0.7\n"
        // The group's object; its children are the two levels' renderers, both at the origin.
        "object 130 GameObject\n  m_Name = \"Marker\"\n  m_IsActive = true\n"
        "  m_Component = [{first: 4, second: ref(131)}, {first: 205, second: ref(132)}]\n"
        "object 131 Transform\n  m_GameObject = ref(130)\n  m_Children = [ref(141), ref(151)]\n"
        "object 132 LODGroup\n  m_GameObject = ref(130)\n  m_Enabled = 1\n  m_Size = 1\n"
        "  m_LODs = [{screenRelativeHeight: 0.2, renderers: [{renderer: ref(143)}]}, "
        "{screenRelativeHeight: 0.03, renderers: [{renderer: ref(153)}]}]\n" +
        LevelRenderer(140, "Cube", 1, 1000) + LevelRenderer(150, "Sphere", 2, 1001);
    const std::string assets = "file \"sharedassets0.assets\"\n  object 1 Mesh\n" +
                               DescribeMesh(MakeCubeGeometry(0.5f), "Cube") + "  object 2 Mesh\n" +
                               DescribeMesh(MakeSphereGeometry(0.5f, 16, 12), "Sphere") +
                               LevelMaterial(1000, "Red", "r: 1, g: 0.1, b: 0.1") +
                               LevelMaterial(1001, "Green", "r: 0.1, g: 1, b: 0.1");
    return TestBundleManagers("Scenes/Detail", "ref(20)") + level + assets;
}

/// Pixels whose red, or green, is more than twice each other channel.
struct ColourCounts {
    int red = 0;
    int green = 0;
};

ColourCounts CountColours(const DecodedImage& picture)
{
    ColourCounts counts;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    {
        const int r = picture.rgba[i], g = picture.rgba[i + 1], b = picture.rgba[i + 2];
        counts.red += r > 2 * std::max(g, b) ? 1 : 0;
        counts.green += g > 2 * std::max(r, b) ? 1 : 0;
    }
    return counts;
}

class LODPlayerTest : public BuiltBundleTest {};

TEST_F(LODPlayerTest, AScriptedCameraSeesTheCubeNearTheSphereFurtherAndNothingBeyondTheLastLevel)
{
    const std::string bundle = MakeBundle(LODLevel());
    LinkBuiltinResources();
    std::string arguments = "-frames " + std::to_string(kStops[2].frame + 1);
    for (const DollyStop& stop : kStops)
        arguments += " -screenshot " + std::to_string(stop.frame) + ":'" + m_Folder + "/lod-" +
                     std::to_string(stop.frame) + ".png'";
    const PlayerRun run = RunPlayer(bundle, arguments);
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    EXPECT_EQ((std::vector<std::string>{"3 at update 0", "12 at update 10", "60 at update 20"}),
              TraceOf(run.out, "dolly"));

    for (const DollyStop& stop : kStops)
    {
        SCOPED_TRACE(std::string("at ") + std::to_string(int(stop.distance)) + " the picture shows " + stop.shows);
        const DecodedImage picture = DecodePNG(m_Folder + "/lod-" + std::to_string(stop.frame) + ".png");
        ASSERT_TRUE(picture.ok);
        const size_t centre = (size_t(picture.height / 2) * size_t(picture.width) + size_t(picture.width / 2)) * 4;
        const std::vector<int> background = {picture.rgba[0], picture.rgba[1], picture.rgba[2]};
        const std::vector<int> middle = {picture.rgba[centre], picture.rgba[centre + 1], picture.rgba[centre + 2]};
        const ColourCounts counts = CountColours(picture);
        const std::string shows = stop.shows;
        if (shows == "cube")
        {
            EXPECT_GT(middle[0], 2 * std::max(middle[1], middle[2]));
            EXPECT_EQ(0, counts.green);
        }
        else if (shows == "sphere")
        {
            EXPECT_GT(middle[1], 2 * std::max(middle[0], middle[2]));
            EXPECT_EQ(0, counts.red);
        }
        else
        {
            EXPECT_EQ(background, middle);
            EXPECT_EQ(0, counts.red + counts.green);
        }
    }
}

}  // namespace

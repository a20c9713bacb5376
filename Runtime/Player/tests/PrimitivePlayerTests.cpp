// orvel-player running a built level whose script makes the six primitives: each gets its
// built-in mesh and the default material, the capsule and the cylinder colliders of height 2,
// an unknown kind nothing; the cube and the quad (one-sided, facing the camera) are drawn.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PrimitivePlayerTest : public BuiltBundleTest {};

// A black background and a light; the camera looks at the origin from 4 units away.
std::string PrimitiveLevel()
{
    return TestBundleManagers("Scenes/Primitives", "ref(20)") +
           "object 12 DelayedCallManager\nobject 13 AudioManager\nobject 14 PhysicsManager\n"
           "object 15 Physics2DSettings\nobject 18 NavMeshLayers\nobject 19 MasterServerInterface\n"
           "object 20 MonoScript\n  m_Name = \"PrimitiveScript\"\n  m_ClassName = \"PrimitiveScript\"\n"
           "  m_Namespace = \"PlayerTestScripts\"\n  m_AssemblyName = \"PlayerTestScripts.dll\"\n"
           "object 16 ScriptMapper\n"
           "  m_Shaders.m_ObjectToName = [{first: ref(\"Resources/orvel_builtin_extra\", 7), second: \"Diffuse\"}]\n"
           "object 100 RenderSettings\n  m_AmbientLight = {r: 0.5, g: 0.5, b: 0.5, a: 1}\n"
           "object 30 GameObject\n  m_Name = \"Main Camera\"\n  m_IsActive = true\n"
           "  m_Component = [{first: 4, second: ref(31)}, {first: 20, second: ref(32)}, {first: 114, second: ref(33)}]\n"
           "object 31 Transform\n  m_GameObject = ref(30)\n  m_LocalPosition = {x: 0, y: 0, z: -4}\n"
           "object 32 Camera\n  m_GameObject = ref(30)\n  m_Enabled = 1\n  m_ClearFlags = 2\n"
           "  m_BackGroundColor = {r: 0, g: 0, b: 0, a: 1}\n"
           "object 33 MonoBehaviour\n  m_GameObject = ref(30)\n  m_Enabled = true\n  m_Script = ref(20)\n";
}

TEST_F(PrimitivePlayerTest, EachPrimitiveGetsItsMeshItsMaterialAndItsColliderAndIsDrawn)
{
    const std::string bundle = MakeBundle(PrimitiveLevel());
    LinkBuiltinResources();
    const std::string picture = m_Folder + "/cube.png";
    const PlayerRun run = RunPlayer(bundle, "-frames 3 -screenshot 3:'" + picture + "'");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    EXPECT_EQ((std::vector<std::string>{
                  "Sphere Sphere material", "Capsule Capsule material height 2.0",
                  "Cylinder Cylinder material height 2.0", "Cube Cube material", "Plane Plane material",
                  "Quad Quad material", "6 none"}),
              TraceOf(run.out, "primitive"))
        << run.out;
    const DecodedImage image = DecodePNG(picture);
    ASSERT_TRUE(image.ok);
    // At 4 units with a field of view of 60 degrees the picture is 4.62 units high: the cube's
    // middle (y 1) and the quad's (y -1) lie 0.283 of the height above and below the middle.
    for (float offset : {-0.283f, 0.283f}) {
        const size_t row = size_t(float(image.height) * (0.5f + offset));
        const unsigned char* pixel = &image.rgba[(row * image.width + image.width / 2) * 4];
        EXPECT_GT(int(pixel[0]) + int(pixel[1]) + int(pixel[2]), 60) << (offset < 0 ? "the cube" : "the quad");
    }
    EXPECT_EQ(0, int(image.rgba[0]) + int(image.rgba[1]) + int(image.rgba[2])) << "the corner is background";
}

} // namespace

// A built level whose materials use shaders of the level's own written with fixed-function texture
// stages, run headless by the player on OpenGL ES 2.0 and 3.0 contexts: a cube whose stage
// combines a constant colour shows that colour, and a cube behind a grab pass whose stage shows
// the grabbed picture through a yellow filter shows what lies behind it without its blue, where
// both drew plain white.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PerspectivePicture.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <array>

namespace {

// Builds one level with two cubes, runs the player on it once per OpenGL ES version and samples
// the screenshot at projected world points. The level text and the sampling share the camera and
// cube positions below, so moving a cube moves its sample point too. The expected background is
// written out separately in the test and has to follow the camera's clear colour. The constant
// cube is checked against limits, the grab cube against that background with its blue removed, and
// a point beside them against the background itself.
const int kPictureFrame = 3;
const Vector3f kCameraPosition(0.0f, 0.0f, -6.0f);
// With a half size of 0.8 the cubes span x -2.0 to -0.4 and 0.4 to 2.0. They must not overlap in
// the picture: the grab cube is expected to have nothing but the clear colour behind it.
const Vector3f kConstantCube(-1.2f, 0.0f, 0.0f);
const Vector3f kGrabCube(1.2f, 0.0f, 0.0f);
const float kHalfSize = 0.8f;

const char* const kConstantShader =
    "Shader \"Tests/Constant Stage\" { SubShader { Pass { Cull Off "
    "SetTexture [_MainTex] { constantColor (1, 0, 0, 1) combine constant } } } }";
// The constant (1, 1, 0, 1) multiplies the grabbed colour, keeping red and green and taking blue
// to 0. The Transparent queue draws this cube after opaque geometry.
const char* const kGrabShader =
    "Shader \"Tests/Grab Stage\" { SubShader { Tags { \"Queue\" = \"Transparent\" } GrabPass { } "
    "Pass { Cull Off SetTexture [_GrabTexture] { constantColor (1, 1, 0, 1) combine texture * constant } } } }";

/// Two cubes in front of a forward camera with a green clear colour, one material each.
std::string DescribeLevel()
{
    std::string level =
        "  object 100 RenderSettings\n    m_AmbientLight = {r: 0.2, g: 0.2, b: 0.2, a: 1}\n"
        "  object 101 LightmapSettings\n"
        "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
        "  object 111 Transform\n    m_GameObject = ref(110)\n"
        "    m_LocalPosition = " + DescribeVector3(kCameraPosition) + "\n"
        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n"
        "    m_ClearFlags = 2\n    m_BackGroundColor = {r: 0.1, g: 0.7, b: 0.2, a: 1}\n"
        "    m_RenderingPath = 1\n";
    std::string assets = "file \"sharedassets0.assets\"\n";
    const struct {
        const char* name;
        Vector3f position;
        const char* shader;
    } cubes[] = {{"Constant", kConstantCube, kConstantShader}, {"Grab", kGrabCube, kGrabShader}};
    // The cubes get object IDs 130 and 140, clear of the camera's 110 to 112, and materials 1000
    // and 1001. Passing one materialID to both calls is what ties a cube to its shader.
    int id = 130;
    int materialID = 1000;
    for (const auto& cube : cubes) {
        level += DescribeMeshObject(id, cube.name, cube.position, materialID);
        assets += DescribeShaderMaterial(materialID, cube.name, cube.shader);
        id += 10;
        ++materialID;
    }
    // The order matters: the scene's objects come before the "sharedassets0.assets" line, the
    // materials and the mesh after it.
    return level + assets + "  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(kHalfSize), "Box");
}

class FixedFunctionShaderPlayerTest : public BuiltBundleTest {
protected:
    std::string MakeLevelBundle()
    {
        const std::string managers = DescribeGlobalManagers("Scenes/Stages");
        const std::string bundle = MakeBundle(managers + DescribeLevel());
        LinkBuiltinResources();
        return bundle;
    }

    /// The picture's colour where the world point lands.
    static std::array<int, 3> ColourAt(const DecodedImage& image, const Vector3f& world)
    {
        // The level gives the camera no rotation, so the projection uses the identity; a camera
        // turned in the level would need the same turn here.
        const PicturePoint point =
            ProjectOntoPicture(image, kCameraPosition, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), world);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(point.inside) << point.x << "," << point.row;
        return point.rgb;
    }
};

TEST_F(FixedFunctionShaderPlayerTest, AConstantStageAndAGrabbedPictureDrawOnBothDevices)
{
    const std::string bundle = MakeLevelBundle();
    // The clear colour (0.1, 0.7, 0.2) in bytes: 25.5, 178.5 and 51, the halves rounded up.
    const std::array<int, 3> background = {26, 179, 51};
    for (int gles : {2, 3}) {
        SCOPED_TRACE("OpenGL ES " + std::to_string(gles));
        const std::string path = m_Folder + "/stages-" + std::to_string(gles) + ".png";
        // For version 2 the arguments read "-frames 3 -maxGles 2 -screenshot
        // 3:'.../stages-2.png'". The screenshot's frame must lie within the frames run, so both
        // come from kPictureFrame.
        PlayerRun played = RunPlayer(bundle, "-frames " + std::to_string(kPictureFrame) + " -maxGles " +
                                                 std::to_string(gles) + " -screenshot " +
                                                 std::to_string(kPictureFrame) + ":'" + path + "'");
        ASSERT_EQ(0, played.exitCode) << played.out;
        // Checked besides the exit code, since a run can end with 0 and still have logged
        // problems.
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(played.out)) << played.out;
        const DecodedImage image = DecodePNG(path);
        ASSERT_TRUE(image.ok) << path;
        // Moves from a cube's centre to the middle of the face turned to the camera, at z -0.8.
        const Vector3f front(0.0f, 0.0f, -kHalfSize);
        const std::array<int, 3> constant = ColourAt(image, kConstantCube + front);
        EXPECT_GT(constant[0], 230);
        EXPECT_LT(constant[1], 25) << "the stage's constant red, not white";
        EXPECT_LT(constant[2], 25);
        const std::array<int, 3> grabbed = ColourAt(image, kGrabCube + front);
        // Here {26, 179, 0}. The tolerance of 12 still tells a missing filter apart, as blue would
        // then be 51.
        const std::array<int, 3> filtered = {background[0], background[1], 0};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(filtered[size_t(channel)], grabbed[size_t(channel)], 12)
                << "channel " << channel << ": the grabbed clear colour shows through the cube, filtered";
        // At y 1.5 this point clears the cubes, which reach only 0.8, so it shows the bare clear
        // colour.
        const std::array<int, 3> beside = ColourAt(image, Vector3f(0.0f, 1.5f, 0.0f));
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(background[size_t(channel)], beside[size_t(channel)], 3) << "channel " << channel;
    }
}

}  // namespace

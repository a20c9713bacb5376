// Built levels of a cube on a plane under a shadow-casting spot, point or directional light (the
// last with close and with stable fit), run headless by the player on OpenGL ES 2.0 and 3.0 contexts: on the
// "-screenshot" picture the ground where the cube's shadow falls is darker than the ground beside
// it by a clear margin, the ground elsewhere is lit alike, and a second run writes the same bytes.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PerspectivePicture.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

const int kShadowPictureFrame = 3;
const Vector3f kCameraPosition(0.0f, 5.0f, -8.0f);
const float kCameraPitch = 30.0f;
/// The ground's top face.
const float kGroundY = 0.05f;
/// Lit ground is at least this much brighter (sum of the three channels) than shadowed ground.
const int kShadowMargin = 60;
/// Two lit ground points this close in brightness count as lit alike.
const int kLitTolerance = 24;

Quaternionf RotationOf(float xDegrees, float yDegrees)
{
    const float toRadians = 3.14159265358979f / 180.0f;
    const float hx = 0.5f * xDegrees * toRadians, hy = 0.5f * yDegrees * toRadians;
    return Quaternionf(std::cos(hy) * std::sin(hx), std::sin(hy) * std::cos(hx), -std::sin(hy) * std::sin(hx),
                       std::cos(hy) * std::cos(hx));
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct ShadowLight {
    int type;
    Vector3f position;
    float pitch, yaw;
    float intensity;
};

/// The level: the camera above and in front looking down at the origin, a wide flat box as the
/// ground, a cube standing on it, the light casting hard shadows at full strength.
std::string DescribeShadowLevel(const ShadowLight& light)
{
    std::ostringstream lightFields;
    lightFields << "    m_Type = " << light.type << "\n    m_Color = {r: 1, g: 1, b: 1, a: 1}\n    m_Intensity = "
                << light.intensity << "\n    m_Range = 12\n    m_SpotAngle = 60\n    m_Shadows.m_Type = 1\n"
                << "    m_Shadows.m_Strength = 1\n    m_Shadows.m_Bias = 0.05\n";
    std::string level =
        "  object 100 RenderSettings\n    m_AmbientLight = {r: 0.2, g: 0.2, b: 0.2, a: 1}\n"
        "  object 101 LightmapSettings\n"
        "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
        "  object 111 Transform\n    m_GameObject = ref(110)\n"
        "    m_LocalPosition = " + DescribeVector3(kCameraPosition) + "\n"
        "    m_LocalRotation = " + DescribeRotation(kCameraPitch, 0.0f) + "\n"
        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n"
        "    m_ClearFlags = 2\n    m_BackGroundColor = {r: 0.08, g: 0.1, b: 0.16, a: 1}\n"
        "    m_RenderingPath = 1\n"
        "  object 120 GameObject\n    m_Name = \"Light\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(121)}, {first: 108, second: ref(122)}]\n"
        "  object 121 Transform\n    m_GameObject = ref(120)\n"
        "    m_LocalPosition = " + DescribeVector3(light.position) + "\n"
        "    m_LocalRotation = " + DescribeRotation(light.pitch, light.yaw) + "\n"
        "  object 122 Light\n    m_GameObject = ref(120)\n    m_Enabled = 1\n" + lightFields.str();
    struct Shape {
        const char* name;
        Vector3f position, scale;
        const char* color;
    };
    const Shape shapes[] = {{"Ground", Vector3f(0, 0, 0), Vector3f(8, 0.05f, 8), "{r: 0.9, g: 0.9, b: 0.9, a: 1}"},
                            {"Cube", Vector3f(0, 0.55f, 0), Vector3f(0.5f, 0.5f, 0.5f), "{r: 0.9, g: 0.5, b: 0.2, a: 1}"}};
    std::string assets = "file \"sharedassets0.assets\"\n";
    int id = 130;
    int materialID = 1000;
    for (const Shape& shape : shapes) {
        const std::string go = std::to_string(id), transform = std::to_string(id + 1),
                          filter = std::to_string(id + 2), renderer = std::to_string(id + 3);
        level += "  object " + go + " GameObject\n    m_Name = \"" + shape.name + "\"\n    m_IsActive = true\n"
                 "    m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 33, second: ref(" + filter +
                 ")}, {first: 23, second: ref(" + renderer + ")}]\n"
                 "  object " + transform + " Transform\n    m_GameObject = ref(" + go + ")\n"
                 "    m_LocalPosition = " + DescribeVector3(shape.position) + "\n"
                 "    m_LocalScale = " + DescribeVector3(shape.scale) + "\n"
                 "  object " + filter + " MeshFilter\n    m_GameObject = ref(" + go + ")\n"
                 "    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"
                 "  object " + renderer + " MeshRenderer\n    m_GameObject = ref(" + go + ")\n    m_Enabled = 1\n"
                 "    m_Materials = [ref(\"sharedassets0.assets\", " + std::to_string(materialID) + ")]\n";
        assets += "  object " + std::to_string(materialID) + " Material\n    m_Name = \"" + shape.name + "\"\n"
                  "    m_Shader = ref(\"Resources/orvel_builtin_extra\", 7)\n"
                  "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: " + shape.color + "}]\n";
        id += 10;
        ++materialID;
    }
    return level + assets + "  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(1.0f), "Box");
}

class ShadowScenePlayerTest : public BuiltBundleTest {
protected:
    std::string MakeShadowBundle(const ShadowLight& light, int projection)
    {
        // Hard shadows within 40 units, two per-pixel lights; OpenGL ES 3.0 allowed.
        const std::string managers =
            "  object 1 PlayerSettings\n    targetGlesGraphics = -1\n"
            "  object 2 InputManager\n  object 3 BuildSettings\n    levels = [\"Scenes/Shadows\"]\n"
            "  object 4 QualitySettings\n    m_CurrentQuality = 0\n"
            "    m_QualitySettings = [{name: \"Shadows\", pixelLightCount: 2, shadows: 1, shadowResolution: 2, "
            "shadowProjection: " + std::to_string(projection) + ", shadowCascades: 1, shadowDistance: 40}]\n"
            "  object 5 TimeManager\n  object 6 GraphicsSettings\n"
            "  object 7 ResourceManager\n  object 8 TagManager\n  object 9 MonoManager\n"
            "    m_AssemblyNames = [\"OrvelEngine.dll\"]\n  object 12 DelayedCallManager\n"
            "  object 13 AudioManager\n  object 14 PhysicsManager\n"
            "  object 15 Physics2DSettings\n  object 16 ScriptMapper\n  object 18 NavMeshLayers\n"
            "  object 19 MasterServerInterface\n";
        const std::string bundle = MakeBundle(managers + DescribeShadowLevel(light));
        LinkBuiltinResources();
        return bundle;
    }

    std::string RunForPicture(const std::string& bundle, int gles, int run)
    {
        const std::string path = m_Folder + "/shadow-" + std::to_string(gles) + "-" + std::to_string(run) + ".png";
        PlayerRun played = RunPlayer(bundle, "-frames " + std::to_string(kShadowPictureFrame) + " -maxGles " +
                                                 std::to_string(gles) + " -screenshot " +
                                                 std::to_string(kShadowPictureFrame) + ":'" + path + "'");
        EXPECT_EQ(0, played.exitCode) << played.out;
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(played.out)) << played.out;
        const char* device = gles == 3 ? "Creating OpenGL ES 3.0 graphics device" : "Creating OpenGLES2.0 graphics device";
        EXPECT_NE(std::string::npos, played.out.find(device)) << played.out;
        return path;
    }

    /// The brightness (sum of red, green and blue) where the world point lands on the picture.
    static int BrightnessAt(const DecodedImage& image, const Vector3f& world)
    {
        const PicturePoint point = ProjectOntoPicture(image, kCameraPosition, RotationOf(kCameraPitch, 0.0f), world);
        EXPECT_TRUE(point.inside) << point.x << "," << point.row;
        return point.inside ? point.rgb[0] + point.rgb[1] + point.rgb[2] : -1;
    }

    /// Runs the bundle on both context levels, twice on the first; checks the probes on each.
    void ExpectShadowOnBothDevices(const ShadowLight& light, int projection, const Vector3f& shadowed,
                                   const Vector3f& litA, const Vector3f& litB)
    {
        const std::string bundle = MakeShadowBundle(light, projection);
        for (int gles : {2, 3}) {
            const std::string path = RunForPicture(bundle, gles, 0);
            const DecodedImage image = DecodePNG(path);
            ASSERT_TRUE(image.ok) << path;
            const int dark = BrightnessAt(image, shadowed);
            const int lit = BrightnessAt(image, litA);
            const int alsoLit = BrightnessAt(image, litB);
            EXPECT_GT(lit, dark + kShadowMargin) << "OpenGL ES " << gles << ": no shadow where the cube casts it";
            EXPECT_NEAR(lit, alsoLit, kLitTolerance) << "OpenGL ES " << gles << ": a shadow where none belongs";
            if (gles == 2) {
                const std::string again = RunForPicture(bundle, gles, 1);
                EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(again)) << "a second run writes other bytes";
            }
        }
    }
};

TEST_F(ShadowScenePlayerTest, ASpotLightsCasterDarkensTheGroundBehindTheCubeOnBothDevices)
{
    // Up and to the left of the cube, pointing down to the right at (1, 0, 0).
    const ShadowLight spot{0, Vector3f(-2.0f, 4.0f, 0.0f), 53.13f, 90.0f, 1.2f};
    ExpectShadowOnBothDevices(spot, 0, Vector3f(0.9f, kGroundY, 0.0f), Vector3f(0.9f, kGroundY, -1.2f),
                              Vector3f(0.9f, kGroundY, 1.2f));
}

TEST_F(ShadowScenePlayerTest, APointLightsCubeMapDarkensTheGroundBehindTheCubeOnBothDevices)
{
    // Up and to the left of the cube; its six faces see the cube and the ground around.
    const ShadowLight lamp{2, Vector3f(-1.5f, 2.5f, 0.0f), 0.0f, 0.0f, 1.2f};
    ExpectShadowOnBothDevices(lamp, 0, Vector3f(1.0f, kGroundY, 0.0f), Vector3f(1.0f, kGroundY, -1.5f),
                              Vector3f(1.0f, kGroundY, 1.5f));
}

// Shining down at 50 degrees towards +x: the shadow falls on the ground right of the cube.
const ShadowLight kSun{1, Vector3f(0.0f, 10.0f, 0.0f), 50.0f, 90.0f, 0.8f};

TEST_F(ShadowScenePlayerTest, ADirectionalLightsCasterDarkensTheGroundBesideTheCubeOnBothDevices)
{
    ExpectShadowOnBothDevices(kSun, 0, Vector3f(1.0f, kGroundY, 0.0f), Vector3f(1.0f, kGroundY, -1.5f),
                              Vector3f(-2.0f, kGroundY, -1.5f));
}

TEST_F(ShadowScenePlayerTest, StableFitPlacesTheDirectionalShadowTheSameWay)
{
    ExpectShadowOnBothDevices(kSun, 1, Vector3f(1.0f, kGroundY, 0.0f), Vector3f(1.0f, kGroundY, -1.5f),
                              Vector3f(-2.0f, kGroundY, -1.5f));
}

}

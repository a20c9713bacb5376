// A built level whose camera carries two script image effects, one marked to run after the opaque
// geometry, run headless by the player on OpenGL ES 2.0 and 3.0 contexts: each effect gets the
// camera's picture at its stage (the opaque one without the transparent cube, the final one with
// it) in a texture of the camera's size, the final one writes to the back buffer; once the
// effects switch themselves off the camera draws to the screen again. A behaviour with
// "OnRenderObject" is called once per rendered camera, after its "Start".
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PerspectivePicture.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <array>
#include <cstdlib>

namespace {

// Builds a level as text, runs the player on it once per OpenGL ES version and judges the run from
// what it leaves behind: trace lines in its output, a picture saved for each effect and a
// screenshot of the last frame. The effects' picture paths travel to the player in environment
// variables, so they are set before each run. The constants here are shared by the level
// description and the checks, which project world positions into the pictures and compare the
// colours found there.
const int kEffectFrames = 6;
// With no rotation the camera looks along +z, so the cubes around z = 0 show it their faces at z =
// -0.8, 5.2 units away.
const Vector3f kEffectCameraPosition(0.0f, 0.0f, -6.0f);
const float kEffectCubeHalfSize = 0.8f;
const Vector3f kOpaqueCube(-1.2f, 0.0f, 0.0f);
const Vector3f kTransparentCube(1.2f, 0.0f, 0.0f);
// The camera's clear colour in bytes: 0.2, 0.4 and 0.6 times 255. It must change together with
// m_BackGroundColor in the level.
const std::array<int, 3> kEffectBackground = {51, 102, 153};
const std::array<int, 3> kOpaqueRed = {255, 0, 0};
const std::array<int, 3> kTransparentGreen = {0, 255, 0};

// The order matters: entry i becomes script object 20 + i, and the behaviours refer to these
// numbers, so ref(20) is the final effect, ref(21) the opaque one and ref(22) the probe.
const char* const kEffectScripts[] = {"FinalEffectScript", "OpaqueEffectScript", "RenderObjectProbeScript"};

/// The level: the effect camera with both effects (the final one first), a second camera that
/// draws nothing after it, an opaque red and a transparent green cube and the probe.
std::string DescribeEffectLevel()
{
    std::string level = DescribeGlobalManagers("Scenes/Effects", "ref(20), ref(21), ref(22)");
    for (int i = 0; i < 3; ++i)
        level += "  object " + std::to_string(20 + i) + " MonoScript\n    m_Name = \"" + kEffectScripts[i] +
                 "\"\n    m_ClassName = \"" + kEffectScripts[i] +
                 "\"\n    m_Namespace = \"PlayerTestScripts\"\n    m_AssemblyName = \"PlayerTestScripts.dll\"\n";
    // The final effect is listed before the opaque one, so component order alone would not give
    // the opaque effect its earlier picture. The second camera's culling mask has no bits set, so
    // no cube is drawn by it, but it still counts as a rendered camera for the probe.
    level +=
        "  object 100 RenderSettings\n  object 101 LightmapSettings\n"
        "  object 110 GameObject\n    m_Name = \"Effect Camera\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}, {first: 114, second: "
        "ref(113)}, {first: 114, second: ref(114)}]\n"
        "  object 111 Transform\n    m_GameObject = ref(110)\n"
        "    m_LocalPosition = " + DescribeVector3(kEffectCameraPosition) + "\n"
        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n"
        "    m_ClearFlags = 2\n    m_BackGroundColor = {r: 0.2, g: 0.4, b: 0.6, a: 1}\n    m_RenderingPath = 1\n"
        "  object 113 MonoBehaviour\n    m_GameObject = ref(110)\n    m_Enabled = true\n    m_Script = ref(20)\n"
        "  object 114 MonoBehaviour\n    m_GameObject = ref(110)\n    m_Enabled = true\n    m_Script = ref(21)\n"
        "  object 115 GameObject\n    m_Name = \"Empty Camera\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(116)}, {first: 20, second: ref(117)}]\n"
        "  object 116 Transform\n    m_GameObject = ref(115)\n"
        "  object 117 Camera\n    m_GameObject = ref(115)\n    m_Enabled = 1\n    m_ClearFlags = 4\n"
        "    m_CullingMask.m_Bits = 0\n    m_Depth = 1\n"
        "  object 120 GameObject\n    m_Name = \"Probe\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(121)}, {first: 114, second: ref(122)}]\n"
        "  object 121 Transform\n    m_GameObject = ref(120)\n"
        "  object 122 MonoBehaviour\n    m_GameObject = ref(120)\n    m_Enabled = true\n    m_Script = ref(22)\n";
    // Kept apart from the level text because a "file" line starts a new file: the objects after it
    // belong to sharedassets0.assets, so this part has to be appended last.
    std::string assets = "file \"sharedassets0.assets\"\n";
    // The cubes differ in place, colour and tags. The "Queue" tag is what moves the second one to
    // the transparent stage; the first has no tags and is drawn with the opaque geometry.
    const struct {
        const char* name;
        Vector3f position;
        const char* tags;
        const char* color;
    } cubes[] = {{"Opaque", kOpaqueCube, "", "{r: 1, g: 0, b: 0, a: 1}"},
                 {"Transparent", kTransparentCube, "\"Queue\" = \"Transparent\"", "{r: 0, g: 1, b: 0, a: 1}"}};
    int id = 130;
    int materialID = 1000;
    for (const auto& cube : cubes) {
        level += DescribeMeshObject(id, cube.name, cube.position, materialID);
        assets += DescribeShaderMaterial(materialID, cube.name, DescribeFlatColourShader(cube.name, "", cube.tags),
                                         "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: " +
                                             std::string(cube.color) + "}]\n");
        id += 10;
        ++materialID;
    }
    return level + assets + "  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(kEffectCubeHalfSize), "Box");
}

class ImageEffectPlayerTest : public BuiltBundleTest {
protected:
    // Both the label and the version are in the name, as in "final-2.png", so a picture from the
    // ES 2.0 run cannot pass for one of the ES 3.0 run.
    std::string EffectPicturePath(const char* label, int gles) const
    {
        return m_Folder + "/" + label + "-" + std::to_string(gles) + ".png";
    }

    // Allows each channel to be off by 3 of 255 for rounding. The assertion on the projected point
    // leaves only this helper when it fails; the calling test goes on to its next check.
    static void ExpectColourAt(const DecodedImage& image, const Vector3f& world, const std::array<int, 3>& expected,
                               const char* what)
    {
        const PicturePoint point =
            ProjectOntoPicture(image, kEffectCameraPosition, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), world);
        ASSERT_TRUE(point.inside) << what;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(expected[size_t(channel)], point.rgb[size_t(channel)], 3) << what << ", channel " << channel;
    }
};

TEST_F(ImageEffectPlayerTest, ScriptEffectsGetTheCamerasPictureAtTheirStageAndRenderObjectRunsPerCamera)
{
    const std::string bundle = MakeBundle(DescribeEffectLevel());
    LinkBuiltinResources();
    // Added to a cube's centre this gives the middle of the face towards the camera, for the
    // opaque cube (-1.2, 0, -0.8).
    const Vector3f front(0.0f, 0.0f, -kEffectCubeHalfSize);
    // A point of plain background: it lies between the cubes in x and above their tops at y = 0.8,
    // also as seen in perspective.
    const Vector3f beside(0.0f, 1.6f, 0.0f);
    for (int gles : {2, 3}) {
        SCOPED_TRACE("OpenGL ES " + std::to_string(gles));
        setenv("ORVEL_TEST_FINAL_PNG_PATH", EffectPicturePath("final", gles).c_str(), 1);
        setenv("ORVEL_TEST_OPAQUE_PNG_PATH", EffectPicturePath("opaque", gles).c_str(), 1);
        const std::string screenshot = EffectPicturePath("screen", gles);
        // The screenshot is taken at frame 6, the last one, when both effects have long switched
        // themselves off after their second call.
        const PlayerRun run = RunPlayer(bundle, "-frames " + std::to_string(kEffectFrames) + " -maxGles " +
                                                    std::to_string(gles) + " -screenshot " +
                                                    std::to_string(kEffectFrames) + ":'" + screenshot + "'");
        // Unset before the first assertion, since a failed one returns from the test and would
        // leave the paths set for later tests in this process.
        unsetenv("ORVEL_TEST_FINAL_PNG_PATH");
        unsetenv("ORVEL_TEST_OPAQUE_PNG_PATH");
        ASSERT_EQ(0, run.exitCode) << run.out;
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;

        const DecodedImage screen = DecodePNG(screenshot);
        ASSERT_TRUE(screen.ok) << run.out;
        // The expected size is read from the screenshot, so the test does not depend on a fixed
        // screen size.
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        for (const char* label : {"final", "opaque"}) {
            const std::string destination = std::string(label) == "final" ? "back buffer" : "texture";
            const std::string call = " source " + size + " screen " + size + " destination " + destination;
            // Comparing the whole trace checks the order as well as the number of calls: a third
            // call, or one after "disabled", fails. Only the final effect writes to the back
            // buffer; the opaque one gets a texture, as more is drawn after it.
            EXPECT_EQ((std::vector<std::string>{"start", "call 1" + call, "call 2" + call, "disabled"}),
                      TraceOf(run.out, label))
                << "each effect runs once a frame until it switches itself off";
        }

        const DecodedImage final = DecodePNG(EffectPicturePath("final", gles));
        ASSERT_TRUE(final.ok) << run.out;
        ExpectColourAt(final, kOpaqueCube + front, kOpaqueRed, "the final effect's picture: the opaque cube");
        ExpectColourAt(final, kTransparentCube + front, kTransparentGreen,
                       "the final effect's picture: the transparent cube");
        ExpectColourAt(final, beside, kEffectBackground, "the final effect's picture: the background");
        const DecodedImage opaque = DecodePNG(EffectPicturePath("opaque", gles));
        ASSERT_TRUE(opaque.ok) << run.out;
        ExpectColourAt(opaque, kOpaqueCube + front, kOpaqueRed, "the opaque effect's picture: the opaque cube");
        // The background colour at the transparent cube's place shows that the opaque effect ran
        // before that cube was drawn.
        ExpectColourAt(opaque, kTransparentCube + front, kEffectBackground,
                       "the opaque effect's picture: no transparent cube yet");

        ExpectColourAt(screen, kOpaqueCube + front, kOpaqueRed, "without effects the camera draws to the screen");
        ExpectColourAt(screen, kTransparentCube + front, kTransparentGreen, "the screen: the transparent cube");

        const std::vector<std::string> probe = TraceOf(run.out, "renderobject");
        ASSERT_FALSE(probe.empty()) << run.out;
        EXPECT_EQ("start", probe.front());
        int frames = 0;
        size_t at = 1;
        // Reads groups of one "frame" line and the "call" lines after it, starting behind "start".
        // The inner loop steps over the "frame" line and stops at the first line that is not a
        // call, which must then open the next group: "start, frame, call, call, frame, call, call"
        // gives two frames of two calls.
        while (at < probe.size()) {
            ASSERT_EQ("frame", probe[at]) << "line " << at;
            ++frames;
            size_t calls = 0;
            for (++at; at < probe.size() && probe[at] == "call"; ++at)
                ++calls;
            EXPECT_EQ(2u, calls) << "frame " << frames << ": once per rendered camera";
        }
        // Guards against a trace that ends early, which the loop alone would accept: of 6 frames
        // at least 3 must be recorded.
        EXPECT_GE(frames, kEffectFrames - 3);
    }
}

}  // namespace

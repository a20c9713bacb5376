// orvel-player running a script that uses the rendering bindings on a level with the built-in
// shaders: mesh channels round-trip and bad sizes and indices log their texts and change nothing,
// an unreadable mesh refuses its data by name, renderers keep null and copied material slots,
// textures refuse bad sizes and unreadable pixels, a new texture's PNG decodes with libpng to its
// pixels, materials report the shader's queue and store vectors as colours, playing a particle
// system reaches only the chains of children that have one, and a frame read back into a texture
// holds what was drawn: the camera's background, and a quad and a text mesh built by a script,
// the same as the player's screenshot of that frame.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One object with the probe script; the shader name map of the game's first data file.
const std::string kRenderingLevel = TestBundleManagers("Scenes/Rendering", "ref(20), ref(21)") + R"(object 16 ScriptMapper
  m_Shaders.m_ObjectToName = [{first: ref("Resources/orvel_builtin_extra", 7), second: "Diffuse"}]
object 20 MonoScript
  m_Name = "RenderingProbeScript"
  m_ClassName = "RenderingProbeScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 MonoScript
  m_Name = "FrameReadbackScript"
  m_ClassName = "FrameReadbackScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Probe"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 40 GameObject
  m_Name = "Camera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 20, second: ref(42)}, {first: 114, second: ref(43)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 Camera
  m_GameObject = ref(40)
  m_Enabled = true
  m_ClearFlags = 2
  m_BackGroundColor.r = 0.2
  m_BackGroundColor.g = 0.4
  m_BackGroundColor.b = 0.6
  m_BackGroundColor.a = 1
object 43 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(21)
)";

// A camera with the frame readback script, and the script that builds a red quad left of the
// view's centre and a text mesh right of it.
const std::string kSceneLevel = TestBundleManagers("Scenes/Built", "ref(20), ref(21)") + R"(object 16 ScriptMapper
  m_Shaders.m_ObjectToName = [{first: ref("Library/orvel default resources", 10753), second: "Sprites/Default"}]
object 20 MonoScript
  m_Name = "SceneBuildingScript"
  m_ClassName = "SceneBuildingScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 MonoScript
  m_Name = "FrameReadbackScript"
  m_ClassName = "FrameReadbackScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Builder"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
  fontMaterial = ref(50)
object 40 GameObject
  m_Name = "Camera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 20, second: ref(42)}, {first: 114, second: ref(43)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 Camera
  m_GameObject = ref(40)
  m_Enabled = true
  m_ClearFlags = 2
  m_BackGroundColor.a = 1
object 43 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(21)
object 50 Material
  m_Name = "Label Material"
  m_Shader = ref("Library/orvel default resources", 10101)
  m_SavedProperties.m_TexEnvs = [{first: {name: "_MainTex"}, second: {m_Texture: ref("Library/orvel default resources", 10103)}}]
)";

// The scene level with the camera's script asking for a super-sized screenshot instead.
std::string SuperShotLevel()
{
    std::string level = kSceneLevel;
    const std::string readback = "  m_Name = \"FrameReadbackScript\"\n  m_ClassName = \"FrameReadbackScript\"";
    level.replace(level.find(readback), readback.size(),
                  "  m_Name = \"SuperSizeShotScript\"\n  m_ClassName = \"SuperSizeShotScript\"");
    return level;
}

class RenderingScriptPlayerTest : public BuiltBundleTest {
protected:
    PlayerRun RunProbe()
    {
        const std::string bundle = MakeBundle(kRenderingLevel);
        LinkBuiltinResources();
        setenv("ORVEL_TEST_PNG_PATH", PngPath().c_str(), 1);
        setenv("ORVEL_TEST_FRAME_PNG_PATH", FramePngPath().c_str(), 1);
        PlayerRun run = RunPlayer(bundle, "-batchmode -frames 3");
        unsetenv("ORVEL_TEST_PNG_PATH");
        unsetenv("ORVEL_TEST_FRAME_PNG_PATH");
        return run;
    }

    std::string PngPath() const { return m_Folder + "/texture.png"; }
    std::string FramePngPath() const { return m_Folder + "/frame.png"; }
};

TEST_F(RenderingScriptPlayerTest, ScriptsBuildAndQueryMeshesRenderersTexturesMaterialsAndParticleSystems)
{
    const PlayerRun run = RunProbe();
    ASSERT_EQ(0, run.exitCode) << run.out;

    EXPECT_EQ((std::vector<std::string>{
                  "empty vertices True 0 readable True",
                  "colors 3 (1 0.502 0 1) exact True",
                  "colors32 1 2 3 4",
                  "clamped 255 128 0 255",
                  "channels uv1 6 uv 0 normal 1 tangent -1 vertex 1",
                  "log Error: Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                  "Mesh.vertices array.",
                  "short normals kept 3",
                  "log Error: Failed setting triangles. The number of supplied triangle indices must be a multiple "
                  "of 3.",
                  "4 indices: triangles 3",
                  "log Error: Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                  "65536 vertices: count 3",
                  "log Error: subMeshCount can't be set to negative value",
                  "subMeshCount -1: 1",
                  "sub-meshes 3 sub 2 3 all 6",
                  "set triangles: sub-meshes 1 first 2",
                  "log Error: Failed getting topology. Submesh index is out of bounds.",
                  "topology Triangles Triangles",
                  "lines Lines indices 4",
                  "strip 3 triangles 3",
                  "blend shapes 0 index -1",
                  "GetBlendShapeName(-1): ArgumentException Blend shape data index out of range.",
                  "GetBlendShapeName(count): ArgumentException Blend shape data index out of range.",
                  "bounds 3 1",
                  "recalculated 0.5 0.5",
                  "log Error: Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                  "Mesh.vertices array.",
                  "bone weights 0",
                  "combined 6 6 mesh back True",
                  "cleared 0 0",
                  "destroyed mesh: NullReferenceException ",
              }),
              TraceOf(run.out, "mesh"))
        << run.out;

    // The mesh's data is refused by name while the strip of its (released) indices still answers.
    EXPECT_EQ((std::vector<std::string>{"readable False", "log Error: Not allowed to access vertices on mesh 'M'",
                                        "vertices 0", "log Error: Not allowed to access vertices on mesh 'M'",
                                        "vertex count kept True", "log Error: Not allowed to access triangles on mesh 'M'",
                                        "triangles 0", "strip answers True", "done"}),
              TraceOf(run.out, "unreadable"))
        << run.out;

    EXPECT_EQ((std::vector<std::string>{
                  "filter mesh copy True 'M Instance' shared now own True vertices 3",
                  "renderer shortcut True enabled True",
                  "disabled False",
                  "slots 1",
                  "emptied slots 0 shared null True",
                  "after material = null: slots 1 shared null True",
                  "sharedMaterials = null: NullReferenceException material array is null",
                  "three slots 3 True True True",
                  "material copy True 'First (Instance)' installed True again same True",
                  "materials 3 True True",
              }),
              TraceOf(run.out, "renderer"))
        << run.out;

    EXPECT_EQ((std::vector<std::string>{
                  "find True unknown null True null name True",
                  "ids same True null -1",
                  "name 'Diffuse' shader True",
                  "queue 3100",
                  "queue back True 2000",
                  "vector as colour (1 2 3 4) by id (1 2 3 4) main (1 2 3 4)",
                  "has _Color True True has _Nope False",
                  "texture True",
                  "texture cleared True",
                  "copy (0.25 0.5 0.75 1) distinct True",
                  "copied (0.25 0.5 0.75 1)",
                  "log Error: Trying to copy properties from null material.",
                  "after null copy (0.25 0.5 0.75 1)",
                  "new Material(null shader): NullReferenceException ",
              }),
              TraceOf(run.out, "material"))
        << run.out;
    // A text mesh added by the script takes the built-in font.
    EXPECT_EQ((std::vector<std::string>{"text set"}), TraceOf(run.out, "textmesh")) << run.out;

    const std::string notReadable = "OrvelException Texture 'T' is not readable, the texture memory can not be "
                                    "accessed from scripts. You can make the texture readable in the Texture Import "
                                    "Settings.";
    EXPECT_EQ((std::vector<std::string>{
                  "log Error: Texture has out of range width / height",
                  "new Texture2D(10001, 4): OrvelException Failed to create texture because of invalid parameters.",
                  "objects left 0",
                  "10000: 10000x4",
                  "size 64 64",
                  "png True signature True",
                  "log Error: Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8",
                  "compressed png null True",
                  "EncodeToPNG after Apply(false, true): " + notReadable,
                  "ReadPixels after Apply(false, true): " + notReadable,
                  "Apply after Apply(false, true): " + notReadable,
              }),
              TraceOf(run.out, "texture"))
        << run.out;

    // A new texture's pixels carry the fill of fresh texture memory, which the PNG keeps.
    const DecodedImage image = DecodePNG(PngPath());
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(64u, image.width);
    EXPECT_EQ(64u, image.height);
    const unsigned char kFreshPixelByte = 0xCD;
    EXPECT_EQ(std::vector<unsigned char>(64 * 64 * 4, kFreshPixelByte), image.rgba);

    EXPECT_EQ((std::vector<std::string>{"systems 2 of null True shortcut True", "awake root True grandchild True",
                                        "stopping root True sibling True", "inactive False",
                                        "stopped root False sibling False grandchild False",
                                        "played root True sibling True grandchild False",
                                        "stopped root False sibling False",
                                        "without children root True sibling False"}),
              TraceOf(run.out, "particles"))
        << run.out;

    EXPECT_EQ((std::vector<std::string>{"gizmos done", "screen positive True"}), TraceOf(run.out, "other")) << run.out;

    // The camera's cleared frame read back into a texture holds the background colour.
    EXPECT_EQ((std::vector<std::string>{"read True"}), TraceOf(run.out, "readback")) << run.out;
    const DecodedImage frame = DecodePNG(FramePngPath());
    ASSERT_TRUE(frame.ok);
    ASSERT_GT(frame.rgba.size(), 0u);
    const unsigned char background[] = {51, 102, 153, 255};
    for (size_t i = 0; i < frame.rgba.size(); ++i)
        ASSERT_NEAR(background[i % 4], frame.rgba[i], 1) << "byte " << i << "\n" << run.out;
}

// The picture of the level's first frame: the red quad at the left edge, the white "HH" right of
// the centre, the camera's background elsewhere; the script's read-back of the same frame holds
// the same pixels.
TEST_F(RenderingScriptPlayerTest, AMeshAndATextMeshBuiltFromAScriptAppearInTheScreenshotAndTheReadBack)
{
    const std::string bundle = MakeBundle(kSceneLevel);
    LinkBuiltinResources();
    const std::string screenshot = m_Folder + "/screenshot.png";
    setenv("ORVEL_TEST_FRAME_PNG_PATH", FramePngPath().c_str(), 1);
    const PlayerRun run = RunPlayer(bundle, "-batchmode -frames 3 -screenshot 3:'" + screenshot + "'");
    unsetenv("ORVEL_TEST_FRAME_PNG_PATH");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ((std::vector<std::string>{"built True 4"}), TraceOf(run.out, "scene")) << run.out;
    EXPECT_EQ((std::vector<std::string>{"read True"}), TraceOf(run.out, "readback")) << run.out;
    // The test bundle has no audio, delayed-call or physics settings; those are made from code.
    std::vector<std::string> problems;
    for (const std::string& line : ProblemLines(run.out))
        if (line.find("Loading manager failed, creating from code") == std::string::npos)
            problems.push_back(line);
    EXPECT_EQ(std::vector<std::string>(), problems) << run.out;

    const DecodedImage picture = DecodePNG(screenshot);
    ASSERT_TRUE(picture.ok) << run.out;
    ASSERT_GT(picture.width, 0u);
    const int width = int(picture.width);
    const int height = int(picture.height);
    // Rows from the top of the picture; colours without alpha.
    auto at = [&](int x, int y) {
        const unsigned char* p = &picture.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> background = at(width - 1, 0);
    EXPECT_EQ(background, at(0, 0));
    EXPECT_EQ(background, at(width / 2, height - 1));
    // The quad spans x from -3 to -1 and y from -1 to 1 at depth 5: its right edge lies 0.615
    // of the half width left of the centre, its top and bottom 0.346 of the half height off it.
    EXPECT_EQ((std::vector<int>{255, 0, 0}), at(width / 10, height / 2));
    EXPECT_EQ(background, at(width / 4, height / 2)) << "right of the quad";
    EXPECT_EQ(background, at(width / 10, height / 4)) << "above the quad";
    // The text starts at (0.2, 0.5) right of the centre: white glyph pixels there, none on the left.
    int textPixels = 0;
    int leftPixels = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<int> c = at(x, y);
            if (c[0] > 200 && c[1] > 200 && c[2] > 200)
                ++(x > width / 2 ? textPixels : leftPixels);
        }
    }
    EXPECT_GT(textPixels, 1000);
    EXPECT_EQ(0, leftPixels);

    const DecodedImage readBack = DecodePNG(FramePngPath());
    ASSERT_TRUE(readBack.ok);
    ASSERT_EQ(picture.width, readBack.width);
    ASSERT_EQ(picture.height, readBack.height);
    // The picture has no alpha; the frame's alpha is what blending left there.
    size_t differing = 0;
    for (size_t i = 0; i < picture.rgba.size(); ++i)
        if (i % 4 != 3)
            differing += std::abs(int(picture.rgba[i]) - int(readBack.rgba[i])) > 1 ? 1 : 0;
    EXPECT_EQ(0u, differing);
}

// A super-sized screenshot renders the frame again once per sub-pixel offset: the picture of
// twice the screen's size is no copy of the frame with each pixel doubled, for along the quad's
// and the text's edges the four renders of a pixel differ.
TEST_F(RenderingScriptPlayerTest, ASuperSizedScreenshotRendersTheFrameAgainPerSubPixelOffset)
{
    const std::string bundle = MakeBundle(SuperShotLevel());
    LinkBuiltinResources();
    const std::string device = m_Folder + "/device";
    const std::string out = m_Folder + "/super.out";
    const std::string normal = m_Folder + "/normal.png";
    const PlayerRun run = RunCapturingOutput("ORVEL_DEVICE_ROOT='" + device + "' ORVEL_BUNDLE_PATH='" + bundle + "' '" +
                                                 ORVEL_PLAYER_PATH + "' -batchmode -frames 4 -screenshot 3:'" + normal +
                                                 "' >'" + out + "' 2>&1",
                                             out);
    ASSERT_EQ(0, run.exitCode) << run.out;
    const std::vector<std::string> trace = TraceOf(run.out, "supershot");
    ASSERT_EQ(1u, trace.size()) << run.out;
    const DecodedImage frame = DecodePNG(normal);
    const DecodedImage super = DecodePNG(trace[0]);
    DeleteFileOrDirectory(device);
    ASSERT_TRUE(frame.ok) << run.out;
    ASSERT_TRUE(super.ok) << run.out;
    ASSERT_EQ(2 * frame.width, super.width);
    ASSERT_EQ(2 * frame.height, super.height);
    auto pixel = [&super](unsigned x, unsigned y) {
        const unsigned char* p = &super.rgba[(size_t(y) * super.width + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    int mixedBlocks = 0;
    for (unsigned y = 0; y + 1 < super.height; y += 2)
        for (unsigned x = 0; x + 1 < super.width; x += 2)
            if (pixel(x, y) != pixel(x + 1, y) || pixel(x, y) != pixel(x, y + 1) || pixel(x, y) != pixel(x + 1, y + 1))
                ++mixedBlocks;
    EXPECT_GT(mixedBlocks, 10) << run.out;
    // Away from the edges the super-sized picture is the frame's: the background in a corner.
    EXPECT_EQ(std::vector<int>({frame.rgba[0], frame.rgba[1], frame.rgba[2]}), pixel(0, 0));
}

}  // namespace

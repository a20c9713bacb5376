// A built level whose script bends a strip skinned to two bones, with GPU skinning allowed, run
// headless on OpenGL ES 2.0 (skinned on the workers) and 3.0 (skinned by transform feedback): both
// pictures show the bent strip and agree at the probed pixels, and the pose the script baked is
// the one drawn.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kSkinLevel = TestBundleManagers("Scenes/Skin", "ref(20)") + R"(object 16 ScriptMapper
  m_Shaders.m_ObjectToName = [{first: ref("Library/orvel default resources", 10753), second: "Sprites/Default"}]
object 20 MonoScript
  m_Name = "SkinBendingScript"
  m_ClassName = "SkinBendingScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Bender"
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
  m_Component = [{first: 4, second: ref(41)}, {first: 20, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 Camera
  m_GameObject = ref(40)
  m_Enabled = true
  m_ClearFlags = 2
  m_BackGroundColor.a = 1
)";

// The frame the pictures are taken of: a few frames after the first, so that the skinning pass
// (not only the deformation at the first draw) made what is drawn.
const int kSkinnedPictureFrame = 4;
const int kTolerance = 2;

class SkinningPlayerTest : public BuiltBundleTest {
protected:
    std::string MakeSkinBundle()
    {
        // OpenGL ES 3.0 allowed (so that "-maxGles 3" gets it) and GPU skinning on.
        std::string level = kSkinLevel;
        const std::string settings = "object 1 PlayerSettings\n";
        level.replace(level.find(settings), settings.size(),
                      settings + "  targetGlesGraphics = -1\n  gpuSkinning = true\n");
        const std::string bundle = MakeBundle(level);
        LinkBuiltinResources();
        return bundle;
    }
    DecodedImage RunForPicture(const std::string& bundle, int gles)
    {
        const std::string path = m_Folder + "/skin-" + std::to_string(gles) + ".png";
        const PlayerRun run = RunPlayer(bundle, "-batchmode -frames " + std::to_string(kSkinnedPictureFrame) + " -maxGles " +
                                                    std::to_string(gles) + " -screenshot " +
                                                    std::to_string(kSkinnedPictureFrame) + ":'" + path + "'");
        EXPECT_EQ(0, run.exitCode) << run.out;
        const char* device =
            gles == 3 ? "Creating OpenGL ES 3.0 graphics device" : "Creating OpenGLES2.0 graphics device";
        EXPECT_NE(std::string::npos, run.out.find(device)) << run.out;
        // The pose baked from the script: the middle row in place, the top row turned to the right.
        EXPECT_EQ((std::vector<std::string>{"baked 6 (-0.20 0.00 0.00) (1.00 0.20 0.00) (1.00 -0.20 0.00)"}),
                  TraceOf(run.out, "skin"))
            << run.out;
        std::vector<std::string> problems;
        for (const std::string& line : ProblemLines(run.out))
            if (line.find("Loading manager failed, creating from code") == std::string::npos)
                problems.push_back(line);
        EXPECT_EQ(std::vector<std::string>(), problems) << run.out;
        return DecodePNG(path);
    }
};

struct Probe {
    const char* what;
    float x, y;  // in the strip's space, 5 in front of the camera
    bool covered;
};

TEST_F(SkinningPlayerTest, AStripBentByAScriptIsDrawnBentOnBothContextLevels)
{
    const std::string bundle = MakeSkinBundle();
    const DecodedImage gles2 = RunForPicture(bundle, 2);
    const DecodedImage gles3 = RunForPicture(bundle, 3);
    ASSERT_TRUE(gles2.ok);
    ASSERT_TRUE(gles3.ok);
    ASSERT_EQ(gles2.width, gles3.width);
    ASSERT_EQ(gles2.height, gles3.height);
    const int width = int(gles2.width);
    const int height = int(gles2.height);
    // The camera's vertical field of view is 60 degrees: at depth 5 the view's half height is
    // 5 tan 30 degrees, its half width that times the aspect.
    const float halfHeight = 5.0f * std::tan(3.14159265f / 6.0f);
    const float halfWidth = halfHeight * float(width) / float(height);
    auto at = [&](const DecodedImage& picture, float x, float y) {
        const int px = int(float(width) * 0.5f * (1.0f + x / halfWidth));
        const int py = int(float(height) * 0.5f * (1.0f - y / halfHeight));
        const unsigned char* p = &picture.rgba[(size_t(py) * size_t(width) + size_t(px)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> red = {255, 0, 0};
    const std::vector<int> background = at(gles2, -3.0f, 2.0f);
    ASSERT_NE(background, red);
    // The baked top row lies at x 1, y -0.2 to 0.2: the drawn upper quad reaches it.
    const Probe probes[] = {
        {"lower quad", 0.0f, -0.5f, true},
        {"upper quad, bent", 0.6f, 0.0f, true},
        {"near the baked top row", 0.9f, 0.0f, true},
        {"where the unbent upper quad would be", 0.0f, 0.7f, false},
        {"past the baked top row", 1.3f, 0.0f, false},
    };
    for (const Probe& probe : probes) {
        for (const DecodedImage* picture : {&gles2, &gles3}) {
            const std::vector<int> colour = at(*picture, probe.x, probe.y);
            EXPECT_EQ(colour, probe.covered ? red : background) << probe.what << (picture == &gles2 ? " (2)" : " (3)");
        }
        const std::vector<int> a = at(gles2, probe.x, probe.y);
        const std::vector<int> b = at(gles3, probe.x, probe.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(a[size_t(c)] - b[size_t(c)]), kTolerance) << probe.what;
    }
}

}  // namespace

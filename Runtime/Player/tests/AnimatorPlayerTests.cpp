// A built level whose animator, without avatar, plays a controller's one clip that moves a lit
// cube (the child of the animator's object) along x: the clip, its muscle clip and the controller
// are given field by field. Headless "-screenshot" pictures of two frames show the cube's centre
// where the clip puts it at those frames, and a second run writes the same bytes.
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// The clip: x held at -1.5 for its first second, a ramp to 1.5 in the next, held for the third;
/// y and z 0. Dense, one sample a second.
const float kClipX[] = {-1.5f, -1.5f, 1.5f, 1.5f};
/// The animator advances its clip by each frame's time step. The first frame keeps the 0.02 s
/// step of the time manager's reset and the second takes its resynchronising 0.02 s step; the
/// third measures the 1/60 s from start-up to the display link's first refresh, and each later
/// frame is one frame interval (two refreshes, 1/30 s).
const float kFrameInterval = 1.0f / 30.0f;
const float kFirstThreeFramesTime = 0.02f + 0.02f + 1.0f / 60.0f;
/// A frame on the first plateau and one on the ramp, near its middle.
const int kPictureFrames[] = {12, 48};
const float kCubeHalf = 0.5f;
/// How far the drawn edge may lie from the clip's: under a pixel's width and a fifth of the
/// distance the cube moves in a frame on the ramp (0.1).
const float kEdgeTolerance = 0.02f;

std::string ClipDescription()
{
    std::string samples;
    for (float x : kClipX)
        samples += std::string(samples.empty() ? "" : ", ") + std::to_string(x) + ", 0, 0";
    // The position binding of the child "Cube" (a Transform, attribute 1), three curves.
    return "  object 1100 AnimationClip\n"
           "    m_Name = \"Slide\"\n"
           "    m_AnimationType = 2\n"
           "    m_MuscleClipSize = 4096\n"
           "    m_MuscleClip.m_StopTime = 3\n"
           "    m_MuscleClip.m_Clip = {data: {m_DenseClip: {m_FrameCount: 4, m_CurveCount: 3, m_SampleRate: 1, "
           "m_BeginTime: 0, m_SampleArray: [" + samples + "]}}}\n"
           "    m_ClipBindingConstant.genericBindings = [{path: " + std::to_string(ComputeNameId("Cube")) +
           ", attribute: 1, classID: 4}]\n";
}

std::string ControllerDescription()
{
    // One layer of full weight over one state machine of one state, whose blend tree is the one
    // leaf of clip 0 at its own pace.
    const std::string leaf = "{data: {m_BlendType: 0, m_BlendEventID: 4294967295, m_BlendEventYID: 4294967295, "
                             "m_ClipID: 0, m_ClipIndex: 0, m_Duration: 1, m_CycleOffset: 0}}";
    const std::string state = "{data: {m_BlendTreeConstantIndexArray: [0], "
                              "m_LeafInfoArray: [{m_IDArray: [0], m_IndexOffset: 0}], "
                              "m_BlendTreeConstantArray: [{data: {m_NodeArray: [" + leaf + "]}}], "
                              "m_NameID: 7, m_PathID: 8, m_Speed: 1, m_IKOnFeet: true, m_Loop: false}}";
    return "  object 1110 AnimatorController\n"
           "    m_Name = \"Slider\"\n"
           "    m_ControllerSize = 4096\n"
           "    m_Controller.m_LayerArray = [{data: {m_StateMachineIndex: 0, m_StateMachineMotionSetIndex: 0, "
           "m_DefaultWeight: 1, m_IKPass: true}}]\n"
           "    m_Controller.m_StateMachineArray = [{data: {m_StateConstantArray: [" + state + "], "
           "m_DefaultState: 0, m_MotionSetCount: 1}}]\n"
           "    m_AnimationClips = [ref(1100)]\n";
}

std::string AnimatedLevel()
{
    const std::string managers = "  object 1 PlayerSettings\n  object 2 InputManager\n  object 3 BuildSettings\n"
                                 "    levels = [\"Scenes/Animated\"]\n  object 4 QualitySettings\n"
                                 "  object 5 TimeManager\n  object 6 GraphicsSettings\n"
                                 "  object 7 ResourceManager\n  object 8 TagManager\n  object 9 MonoManager\n"
                                 "    m_AssemblyNames = [\"OrvelEngine.dll\"]\n  object 12 DelayedCallManager\n"
                                 "  object 13 AudioManager\n  object 14 PhysicsManager\n"
                                 "  object 15 Physics2DSettings\n  object 16 ScriptMapper\n  object 18 NavMeshLayers\n"
                                 "  object 19 MasterServerInterface\n";
    const std::string level =
        "  object 100 RenderSettings\n    m_AmbientLight = {r: 0.3, g: 0.3, b: 0.3, a: 1}\n"
        "  object 101 LightmapSettings\n"
        "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
        "  object 111 Transform\n    m_GameObject = ref(110)\n    m_LocalPosition = {x: 0, y: 0, z: -6}\n"
        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n    m_ClearFlags = 2\n"
        "    m_BackGroundColor = {r: 0.08, g: 0.1, b: 0.16, a: 1}\n"
        "  object 120 GameObject\n    m_Name = \"Sun\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(121)}, {first: 108, second: ref(122)}]\n"
        "  object 121 Transform\n    m_GameObject = ref(120)\n    m_LocalRotation = " + DescribeRotation(20.0f, 20.0f) +
        "\n  object 122 Light\n    m_GameObject = ref(120)\n    m_Enabled = 1\n    m_Type = 1\n"
        "    m_Color = {r: 1, g: 1, b: 1, a: 1}\n    m_Intensity = 0.7\n"
        // The rig carries the animator; its child is the cube the clip moves.
        "  object 130 GameObject\n    m_Name = \"Rig\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(131)}, {first: 95, second: ref(132)}]\n"
        "  object 131 Transform\n    m_GameObject = ref(130)\n    m_Children = [ref(141)]\n"
        "  object 132 Animator\n    m_GameObject = ref(130)\n    m_Enabled = 1\n"
        "    m_Controller = ref(\"sharedassets0.assets\", 1110)\n    m_HasTransformHierarchy = true\n"
        "  object 140 GameObject\n    m_Name = \"Cube\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(141)}, {first: 33, second: ref(142)}, {first: 23, second: ref(143)}]\n"
        "  object 141 Transform\n    m_GameObject = ref(140)\n    m_Father = ref(131)\n"
        "  object 142 MeshFilter\n    m_GameObject = ref(140)\n    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"
        "  object 143 MeshRenderer\n    m_GameObject = ref(140)\n    m_Enabled = 1\n"
        "    m_Materials = [ref(\"sharedassets0.assets\", 1000)]\n";
    const std::string assets = "file \"sharedassets0.assets\"\n  object 1 Mesh\n" +
                               DescribeMesh(MakeCubeGeometry(kCubeHalf), "Cube") +
                               "  object 1000 Material\n    m_Name = \"Red\"\n"
                               "    m_Shader = ref(\"Resources/orvel_builtin_extra\", 7)\n"
                               "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, "
                               "second: {r: 1, g: 0.1, b: 0.1, a: 1}}]\n" +
                               ClipDescription() + ControllerDescription();
    return managers + level + assets;
}

/// Where the clip puts the cube's x at the player frame (the third or a later one).
float ClipXAt(int frame)
{
    const float t = kFirstThreeFramesTime + float(frame - 3) * kFrameInterval;
    const int i = std::min(int(t), 2);
    const float f = std::min(t - float(i), 1.0f);
    return kClipX[i] + (kClipX[i + 1] - kClipX[i]) * f;
}

std::string ReadPictureBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class AnimatorPlayerTest : public BuiltBundleTest {
protected:
    std::string MakeAnimatedBundle()
    {
        const std::string bundle = MakeBundle(AnimatedLevel());
        // The built-in shaders come from the build's own Data folder.
        CreateDirectoryRecursive(bundle + "/Data/Resources");
        for (const char* file : {"/Data/Resources/orvel_builtin_extra", "/Data/orvel default resources"})
            EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + file).c_str(), (bundle + file).c_str()));
        return bundle;
    }

    /// The bytes of the pictures of the picture frames, from one run.
    std::vector<std::string> RunForPictures(const std::string& bundle, int run)
    {
        std::string arguments = "-frames " + std::to_string(kPictureFrames[1]);
        std::vector<std::string> paths;
        for (int frame : kPictureFrames)
        {
            paths.push_back(m_Folder + "/animated-" + std::to_string(run) + "-" + std::to_string(frame) + ".png");
            arguments += " -screenshot " + std::to_string(frame) + ":'" + paths.back() + "'";
        }
        const PlayerRun played = RunPlayer(bundle, arguments);
        EXPECT_EQ(0, played.exitCode) << played.out;
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(played.out)) << played.out;
        std::vector<std::string> pictures;
        for (const std::string& path : paths)
            pictures.push_back(ReadPictureBytes(path));
        return pictures;
    }
};

TEST_F(AnimatorPlayerTest, TheCubeAClipMovesIsDrawnWhereTheClipPutsItAndRunsRepeatTheirBytes)
{
    const std::string bundle = MakeAnimatedBundle();
    const std::vector<std::string> first = RunForPictures(bundle, 0);
    EXPECT_EQ(first, RunForPictures(bundle, 1)) << "a second run writes other bytes";
    for (size_t p = 0; p < first.size(); ++p)
    {
        const int frame = kPictureFrames[p];
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string path = m_Folder + "/animated-0-" + std::to_string(frame) + ".png";
        const DecodedImage picture = DecodePNG(path);
        ASSERT_TRUE(picture.ok) << path;
        const int width = int(picture.width), height = int(picture.height);
        // The camera's vertical field of view is 60 degrees; the cube's centre lies 6 in front.
        const float halfHeight = 6.0f * std::tan(3.14159265f / 6.0f);
        const float halfWidth = halfHeight * float(width) / float(height);
        auto at = [&](float x) {
            const int px = int(float(width) * 0.5f * (1.0f + x / halfWidth));
            const unsigned char* pixel = &picture.rgba[(size_t(height / 2) * size_t(width) + size_t(px)) * 4];
            return std::vector<int>{pixel[0], pixel[1], pixel[2]};
        };
        // The picture is taller than wide: the clear colour is in the top corner.
        const std::vector<int> background = {picture.rgba[0], picture.rgba[1], picture.rgba[2]};
        const float x = ClipXAt(frame);
        const std::vector<int> centre = at(x);
        EXPECT_GT(centre[0], 2 * std::max(centre[1], centre[2])) << "the cube's red at its centre x " << x;
        // The lit front face (0.5 nearer) ends at the cube's right edge, where the clip puts it.
        int edge = -1;
        for (int px = 0; px < width; ++px)
            if (picture.rgba[(size_t(height / 2) * size_t(width) + size_t(px)) * 4] > 150)
                edge = px;
        const float frontHalfWidth = halfWidth * (6.0f - kCubeHalf) / 6.0f;
        const float rightEdge = (float(edge) + 0.5f) / (0.5f * float(width)) - 1.0f;
        EXPECT_NEAR(x + kCubeHalf, rightEdge * frontHalfWidth, kEdgeTolerance);
        // Where the cube would stand at the other picture frame is background now.
        const float elsewhere = ClipXAt(kPictureFrames[1 - p]);
        ASSERT_GT(std::fabs(elsewhere - x), 2.0f * kCubeHalf + 0.2f);
        EXPECT_EQ(background, at(elsewhere)) << "x " << elsewhere;
    }
}

}  // namespace

// Built levels of animators playing a controller's one clip, every object given field by field:
// - an animator without avatar moves a lit cube (the child of the animator's object) along x.
//   Headless "-screenshot" pictures of two frames show the cube's centre where the clip puts it
//   at those frames, and a second run writes the same bytes.
// - an optimised animator (no transform hierarchy) with a generic avatar turns the second bone of
//   its skeleton; a two-bone strip's skinned mesh renderer, with bind poses and bone name hashes
//   but no bone transforms, takes its bones from that skeleton. Pictures of a frame before the
//   turn, one half-way through it and one after it show the strip straight, bent an eighth and
//   bent a quarter at probed pixels.
// - an animator swaps the still cube's material by an object-reference curve: each material of
//   the clip's table shows until the curve reaches the next entry.
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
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

/// A generic clip (object 1100) of one transform binding: `frames` dense samples, one a second, of
/// `curves` values each (`samples` holds them frame after frame), bound to the transform at the
/// path (attribute 1 position, 2 rotation), playing to the last sample.
std::string ClipDescription(const std::string& name, const std::string& path, int attribute, int curves,
                            const std::vector<float>& samples)
{
    std::string values;
    for (float value : samples)
        values += std::string(values.empty() ? "" : ", ") + std::to_string(value);
    const int frames = int(samples.size()) / curves;
    return "  object 1100 AnimationClip\n"
           "    m_Name = \"" + name + "\"\n"
           "    m_AnimationType = 2\n"
           "    m_MuscleClipSize = 4096\n"
           "    m_MuscleClip.m_StopTime = " + std::to_string(frames - 1) + "\n"
           "    m_MuscleClip.m_Clip = {data: {m_DenseClip: {m_FrameCount: " + std::to_string(frames) +
           ", m_CurveCount: " + std::to_string(curves) + ", m_SampleRate: 1, m_BeginTime: 0, m_SampleArray: [" +
           values + "]}}}\n"
           "    m_ClipBindingConstant.genericBindings = [{path: " + std::to_string(ComputeNameId(path.c_str())) +
           ", attribute: " + std::to_string(attribute) + ", classID: 4}]\n";
}

std::string SlideClipDescription()
{
    std::vector<float> samples;
    for (float x : kClipX)
        samples.insert(samples.end(), {x, 0.0f, 0.0f});
    // The position binding of the child "Cube", three curves.
    return ClipDescription("Slide", "Cube", 1, 3, samples);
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

/// The managers of "mainData", for a build of the one level.
std::string ManagerObjects()
{
    return "  object 1 PlayerSettings\n  object 2 InputManager\n  object 3 BuildSettings\n"
           "    levels = [\"Scenes/Animated\"]\n  object 4 QualitySettings\n"
           "  object 5 TimeManager\n  object 6 GraphicsSettings\n"
           "  object 7 ResourceManager\n  object 8 TagManager\n  object 9 MonoManager\n"
           "    m_AssemblyNames = [\"OrvelEngine.dll\"]\n  object 12 DelayedCallManager\n"
           "  object 13 AudioManager\n  object 14 PhysicsManager\n"
           "  object 15 Physics2DSettings\n  object 16 ScriptMapper\n  object 18 NavMeshLayers\n"
           "  object 19 MasterServerInterface\n";
}

/// The level's settings, a camera at (0, 0, -6) looking along +z at a dark background (the
/// camera's own fields follow) and a white sun from the upper left front.
std::string CameraAndSun(const std::string& cameraFields)
{
    return "  object 100 RenderSettings\n    m_AmbientLight = {r: 0.3, g: 0.3, b: 0.3, a: 1}\n"
           "  object 101 LightmapSettings\n"
           "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
           "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
           "  object 111 Transform\n    m_GameObject = ref(110)\n    m_LocalPosition = {x: 0, y: 0, z: -6}\n"
           "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n    m_ClearFlags = 2\n"
           "    m_BackGroundColor = {r: 0.08, g: 0.1, b: 0.16, a: 1}\n" + cameraFields +
           "  object 120 GameObject\n    m_Name = \"Sun\"\n    m_IsActive = true\n"
           "    m_Component = [{first: 4, second: ref(121)}, {first: 108, second: ref(122)}]\n"
           "  object 121 Transform\n    m_GameObject = ref(120)\n    m_LocalRotation = " + DescribeRotation(20.0f, 20.0f) +
           "\n  object 122 Light\n    m_GameObject = ref(120)\n    m_Enabled = 1\n    m_Type = 1\n"
           "    m_Color = {r: 1, g: 1, b: 1, a: 1}\n    m_Intensity = 0.7\n";
}

/// A material of the shared assets of the built-in "Diffuse" shader in one colour.
std::string ColouredMaterial(int object, const std::string& name, const std::string& colour)
{
    return "  object " + std::to_string(object) + " Material\n    m_Name = \"" + name + "\"\n"
           "    m_Shader = ref(\"Resources/orvel_builtin_extra\", 7)\n"
           "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: " + colour + "}]\n";
}

/// The red material of the shared assets (object 1000).
std::string RedMaterial()
{
    return ColouredMaterial(1000, "Red", "{r: 1, g: 0.1, b: 0.1, a: 1}");
}

std::string AnimatedLevel()
{
    const std::string managers = ManagerObjects();
    const std::string level =
        CameraAndSun("") +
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
                               DescribeMesh(MakeCubeGeometry(kCubeHalf), "Cube") + RedMaterial() +
                               SlideClipDescription() + ControllerDescription();
    return managers + level + assets;
}

/// The still cube under an animator whose clip takes the cube renderer's first material from its
/// table of red (1000), green (1001) and blue (1002) by an object-reference curve rising from 0
/// to 2 in two seconds, one sample a second.
std::string MaterialSwapLevel()
{
    const std::string clip =
        "  object 1100 AnimationClip\n"
        "    m_Name = \"Swap\"\n"
        "    m_AnimationType = 2\n"
        "    m_MuscleClipSize = 4096\n"
        "    m_MuscleClip.m_StopTime = 2\n"
        "    m_MuscleClip.m_Clip = {data: {m_DenseClip: {m_FrameCount: 3, m_CurveCount: 1, m_SampleRate: 1, "
        "m_BeginTime: 0, m_SampleArray: [0, 1, 2]}}}\n"
        "    m_ClipBindingConstant.genericBindings = [{path: " + std::to_string(ComputeNameId("Cube")) +
        ", attribute: 0, classID: 23, customType: 21, isPPtrCurve: 1}]\n"
        "    m_ClipBindingConstant.pptrCurveMapping = [ref(1000), ref(1001), ref(1002)]\n";
    std::string level = AnimatedLevel();
    const size_t assets = level.find("file \"sharedassets0.assets\"");
    level = level.substr(0, assets);
    return level + "file \"sharedassets0.assets\"\n  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(kCubeHalf), "Cube") +
           RedMaterial() + ColouredMaterial(1001, "Green", "{r: 0.1, g: 1, b: 0.1, a: 1}") +
           ColouredMaterial(1002, "Blue", "{r: 0.1, g: 0.1, b: 1, a: 1}") + clip + ControllerDescription();
}

/// The strip: two quads along x, 0.5 tall, in the plane z = 0 facing the camera; x 0..1 follows
/// bone 0 ("Hips", at the rig's origin), x 1..2 bone 1 ("Hips/Spine", at x = 1).
const float kStripHalfHeight = 0.25f;
/// Where the rig stands, and half the height the orthographic camera shows: the strip's straight
/// extent, x -1 to 1, fits a picture nearly twice as tall as it is wide.
const Vector3f kRigPosition(-1.0f, -0.3f, 0.0f);
const float kOrthographicSize = 2.0f;
const float kSqrtHalf = 0.70710678f;
/// Frames before the turn (its first second), near the middle of it and after it (its third).
const int kBendFrames[] = {12, 46, 84};

MeshGeometry StripGeometry()
{
    MeshGeometry strip;
    for (int quad = 0; quad < 2; ++quad)
    {
        const float x = float(quad);
        const uint16_t first = uint16_t(strip.positions.size());
        for (const Vector3f& corner : {Vector3f(x, -kStripHalfHeight, 0), Vector3f(x + 1, -kStripHalfHeight, 0),
                                       Vector3f(x + 1, kStripHalfHeight, 0), Vector3f(x, kStripHalfHeight, 0)})
        {
            strip.positions.push_back(corner);
            strip.normals.push_back(Vector3f(0, 0, -1));
        }
        // Clockwise as the camera sees them: the front faces.
        for (uint16_t corner : {0, 2, 1, 0, 3, 2})
            strip.indices.push_back(uint16_t(first + corner));
    }
    return strip;
}

std::string DescribeMatrix(const Matrix4x4f& m)
{
    std::string text;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            text += std::string(text.empty() ? "{" : ", ") + "e" + std::to_string(row) + std::to_string(column) + ": " +
                    std::to_string(m.Get(row, column));
    return text + "}";
}

/// The strip's skin as the mesh stores it: each vertex wholly on the bone of its quad, the bind
/// poses of the bones (the inverses of their rest transforms) and the hashes of their paths.
std::string DescribeStripSkin()
{
    std::string skin;
    for (int vertex = 0; vertex < 8; ++vertex)
        skin += std::string(skin.empty() ? "" : ", ") +
                "{\"weight[0]\": 1, \"weight[1]\": 0, \"weight[2]\": 0, \"weight[3]\": 0, \"boneIndex[0]\": " +
                std::to_string(vertex / 4) + ", \"boneIndex[1]\": 0, \"boneIndex[2]\": 0, \"boneIndex[3]\": 0}";
    Matrix4x4f hips, spine;
    hips.SetIdentity();
    spine.SetTranslate(Vector3f(-1, 0, 0));
    return "    m_Skin = [" + skin + "]\n"
           "    m_BindPose = [" + DescribeMatrix(hips) + ", " + DescribeMatrix(spine) + "]\n"
           "    m_BoneNameHashes = [" + std::to_string(ComputeNameId("Hips")) + ", " +
           std::to_string(ComputeNameId("Hips/Spine")) + "]\n"
           "    m_RootBoneNameHash = " + std::to_string(ComputeNameId("Hips")) + "\n";
}

/// A generic avatar (object 1200) of the strip's skeleton: the root, "Hips" at the root and
/// "Hips/Spine" one unit along x from it; its rest pose and default pose alike, with the names.
std::string StripAvatarDescription()
{
    const uint32_t hips = ComputeNameId("Hips"), spine = ComputeNameId("Hips/Spine");
    const std::string identity = "{t: {x: 0, y: 0, z: 0, w: 0}, q: {x: 0, y: 0, z: 0, w: 1}, s: {x: 1, y: 1, z: 1, w: 1}}";
    const std::string oneAlongX = "{t: {x: 1, y: 0, z: 0, w: 0}, q: {x: 0, y: 0, z: 0, w: 1}, s: {x: 1, y: 1, z: 1, w: 1}}";
    const std::string pose = "{data: {m_X: [" + identity + ", " + identity + ", " + oneAlongX + "]}}";
    // The names of the hashes, in ascending hash order.
    std::vector<std::pair<uint32_t, std::string>> names = {{hips, "Hips"}, {spine, "Hips/Spine"},
                                                           {ComputeNameId("Spine"), "Spine"}};
    std::sort(names.begin(), names.end());
    std::string table;
    for (const auto& name : names)
        table += std::string(table.empty() ? "" : ", ") + "{first: " + std::to_string(name.first) + ", second: \"" +
                 name.second + "\"}";
    return "  object 1200 Avatar\n"
           "    m_Name = \"Strip\"\n"
           "    m_AvatarSize = 4096\n"
           "    m_Avatar.m_AvatarSkeleton = {data: {m_Node: [{m_ParentId: -1, m_AxesId: -1}, "
           "{m_ParentId: 0, m_AxesId: -1}, {m_ParentId: 1, m_AxesId: -1}], m_ID: [0, " +
           std::to_string(hips) + ", " + std::to_string(spine) + "]}}\n"
           "    m_Avatar.m_AvatarSkeletonPose = " + pose + "\n"
           "    m_Avatar.m_DefaultPose = " + pose + "\n"
           "    m_Avatar.m_SkeletonNameIDArray = [0, " + std::to_string(hips) + ", " +
           std::to_string(ComputeNameId("Spine")) + "]\n"
           "    m_TOS = [" + table + "]\n";
}

std::string BendClipDescription()
{
    // "Hips/Spine" held straight for a second, turned a quarter about z in the next, held there.
    const std::vector<float> samples = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, kSqrtHalf, kSqrtHalf, 0, 0, kSqrtHalf, kSqrtHalf};
    return ClipDescription("Bend", "Hips/Spine", 2, 4, samples);
}

/// The optimised rig: an animator without a transform hierarchy on "Rig", with the avatar, and
/// the strip's renderer on its child "Body", with bind poses and no bone transforms.
std::string SkinnedLevel()
{
    const std::string level =
        CameraAndSun("    orthographic = true\n    \"orthographic size\" = " + std::to_string(kOrthographicSize) + "\n") +
        "  object 130 GameObject\n    m_Name = \"Rig\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(131)}, {first: 95, second: ref(132)}]\n"
        "  object 131 Transform\n    m_GameObject = ref(130)\n    m_LocalPosition = " + DescribeVector3(kRigPosition) +
        "\n    m_Children = [ref(141)]\n"
        "  object 132 Animator\n    m_GameObject = ref(130)\n    m_Enabled = 1\n"
        "    m_Avatar = ref(\"sharedassets0.assets\", 1200)\n"
        "    m_Controller = ref(\"sharedassets0.assets\", 1110)\n    m_HasTransformHierarchy = false\n"
        "  object 140 GameObject\n    m_Name = \"Body\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(141)}, {first: 137, second: ref(142)}]\n"
        "  object 141 Transform\n    m_GameObject = ref(140)\n    m_Father = ref(131)\n"
        "  object 142 SkinnedMeshRenderer\n    m_GameObject = ref(140)\n    m_Enabled = 1\n"
        "    m_Materials = [ref(\"sharedassets0.assets\", 1000)]\n"
        "    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"
        // The bounds the strip can reach, round its root.
        "    m_AABB = {m_Center: {x: 1, y: 0.5, z: 0}, m_Extent: {x: 1.5, y: 1.5, z: 0.5}}\n";
    const std::string assets = "file \"sharedassets0.assets\"\n  object 1 Mesh\n" +
                               DescribeMesh(StripGeometry(), "Strip") + DescribeStripSkin() + RedMaterial() +
                               BendClipDescription() + ControllerDescription() + StripAvatarDescription();
    return ManagerObjects() + level + assets;
}

/// The clip's time at the player frame (the third or a later one).
float ClipTimeAt(int frame)
{
    return kFirstThreeFramesTime + float(frame - 3) * kFrameInterval;
}

/// Where the clip puts the cube's x at the player frame (the third or a later one).
float ClipXAt(int frame)
{
    const float t = ClipTimeAt(frame);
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
    std::string MakeAnimatedBundle(const std::string& description = AnimatedLevel())
    {
        const std::string bundle = MakeBundle(description);
        // The built-in shaders come from the build's own Data folder.
        CreateDirectoryRecursive(bundle + "/Data/Resources");
        for (const char* file : {"/Data/Resources/orvel_builtin_extra", "/Data/orvel default resources"})
            EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + file).c_str(), (bundle + file).c_str()));
        return bundle;
    }

    /// The bytes of the pictures of the frames (the last ends the run), from one run.
    std::vector<std::string> RunForPictures(const std::string& bundle, int run,
                                            const std::vector<int>& frames = {kPictureFrames[0], kPictureFrames[1]})
    {
        std::string arguments = "-frames " + std::to_string(frames.back());
        std::vector<std::string> paths;
        for (int frame : frames)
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

// The optimised animator's skeleton turns the strip's second bone: straight before the turn, an
// eighth half-way through it, a quarter after it, at probed pixels of the player's pictures.
TEST_F(AnimatorPlayerTest, ASkinnedStripUnderAnOptimisedAnimatorBendsAsItsClipTurnsTheSkeleton)
{
    const std::string bundle = MakeAnimatedBundle(SkinnedLevel());
    const std::vector<int> frames(std::begin(kBendFrames), std::end(kBendFrames));
    RunForPictures(bundle, 0, frames);
    for (size_t p = 0; p < frames.size(); ++p)
    {
        const int frame = frames[p];
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string path = m_Folder + "/animated-0-" + std::to_string(frame) + ".png";
        const DecodedImage picture = DecodePNG(path);
        ASSERT_TRUE(picture.ok) << path;
        const int width = int(picture.width), height = int(picture.height);
        const float halfHeight = kOrthographicSize, halfWidth = halfHeight * float(width) / float(height);
        // Whether the pixel showing the point (x, y) of the rig's space is the strip's red.
        auto red = [&](float x, float y) {
            const float wx = kRigPosition.x + x, wy = kRigPosition.y + y;
            EXPECT_LT(std::fabs(wx), halfWidth) << "a probe outside the picture";
            const int px = int(float(width) * 0.5f * (1.0f + wx / halfWidth));
            const int py = int(float(height) * 0.5f * (1.0f - wy / halfHeight));
            const unsigned char* pixel = &picture.rgba[(size_t(py) * size_t(width) + size_t(px)) * 4];
            return pixel[0] > 100 && pixel[0] > 2 * std::max(pixel[1], pixel[2]);
        };
        // The turn of "Hips/Spine" at this frame: the clip's quaternion is blended linearly between
        // its samples and normalised.
        const float f = std::min(std::max(ClipTimeAt(frame) - 1.0f, 0.0f), 1.0f);
        const float z = f * kSqrtHalf, w = 1.0f - f + f * kSqrtHalf;
        const float turn = 2.0f * std::atan2(z, w);
        const int shown = turn < 0.2f ? 0 : (turn > 1.37f ? 2 : 1);
        ASSERT_TRUE(turn < 0.2f || turn > 1.37f || std::fabs(turn - 0.785f) < 0.2f) << "a frame between the probes";
        EXPECT_TRUE(red(0.5f, 0.0f)) << "the near half, on the first bone";
        EXPECT_EQ(shown == 0, red(1.8f, 0.0f)) << "the far end lying straight";
        EXPECT_EQ(shown == 1, red(1.4f, 0.4f)) << "the far end turned an eighth";
        EXPECT_EQ(shown == 2, red(1.0f, 0.8f)) << "the far end turned a quarter";
        // Below the strip there is nothing at any frame.
        EXPECT_FALSE(red(1.0f, -0.8f));
    }
}

// The curve's sample at the frame's clip time names the material by its whole part: red up to
// the first second, green up to the second, blue after (the clip holds its end).
TEST_F(AnimatorPlayerTest, AnObjectReferenceCurveShowsEachMaterialOfItsTableUntilItReachesTheNext)
{
    const std::string bundle = MakeAnimatedBundle(MaterialSwapLevel());
    // Clip times 0.29, 0.59, 1.56, 1.92 and 2.29.
    const std::vector<int> frames = {10, 19, 48, 59, 70};
    const int expected[] = {0, 0, 1, 1, 2};
    RunForPictures(bundle, 0, frames);
    for (size_t p = 0; p < frames.size(); ++p)
    {
        const int frame = frames[p];
        const float t = ClipTimeAt(frame);
        SCOPED_TRACE("frame " + std::to_string(frame) + ", clip time " + std::to_string(t));
        ASSERT_EQ(expected[p], std::min(int(t), 2)) << "a frame whose time the table does not expect";
        const std::string path = m_Folder + "/animated-0-" + std::to_string(frame) + ".png";
        const DecodedImage picture = DecodePNG(path);
        ASSERT_TRUE(picture.ok) << path;
        // The cube stands at the origin, in the middle of the picture.
        const unsigned char* pixel =
            &picture.rgba[(size_t(picture.height / 2) * size_t(picture.width) + size_t(picture.width / 2)) * 4];
        const int channel = expected[p];
        const int others = std::max(pixel[(channel + 1) % 3], pixel[(channel + 2) % 3]);
        EXPECT_GT(int(pixel[channel]), 2 * others)
            << "rgb " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
    }
}

}  // namespace

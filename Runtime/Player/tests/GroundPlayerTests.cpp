// orvel-player on built levels whose ground is a terrain or a mesh collider. Two character
// controllers walk by the root motion of an animator's looping clip (a generic avatar whose root
// is the root-motion bone; the clip's one motion curve walks along +x): one over a terrain, one
// over a mesh of the same profile, each standing on the flat start, climbing a 20 degree ramp
// under a 45 degree slope limit and stopped by a 60 degree wall, and each hearing
// "OnControllerColliderHit" from the ground it touched. A ball released on a planar terrain slope
// rolls down its fall line.
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Player/tests/PhysicsSceneDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const float kDegrees = 3.14159265358979f / 180.0f;

/// The walkers' ground along x, the same across z: flat at 1 until x 8, a 20 degree ramp to x 20,
/// flat again until the foot of a 60 degree wall at x 24 that rises to x 27, flat after.
const float kRampStart = 8.0f, kRampEnd = 20.0f, kWallStart = 24.0f, kWallEnd = 27.0f, kBaseHeight = 1.0f;
float GroundProfile(float x)
{
    const float ramp = std::tan(20.0f * kDegrees), wall = std::tan(60.0f * kDegrees);
    const float top = kBaseHeight + (kRampEnd - kRampStart) * ramp;
    if (x <= kRampStart)
        return kBaseHeight;
    if (x <= kRampEnd)
        return kBaseHeight + (x - kRampStart) * ramp;
    if (x <= kWallStart)
        return top;
    return top + (std::min(x, kWallEnd) - kWallStart) * wall;
}

/// The walk's speed along x, metres a second.
const float kWalkSpeed = 3.0f;
/// The terrains: 33 samples a side one metre apart, heights up to 20.
const int kSamples = 33;
const float kFieldHeight = 20.0f;

/// The mesh of the ground profile over z in [0, depth]: two triangles for every piece of it.
MeshGeometry MakeProfileGeometry(float depth)
{
    MeshGeometry mesh;
    const float corners[] = {0.0f, kRampStart, kRampEnd, kWallStart, kWallEnd, 32.0f};
    for (float x : corners)
        for (float z : {0.0f, depth})
        {
            mesh.positions.push_back(Vector3f(x, GroundProfile(x), z));
            mesh.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
        }
    for (uint16_t piece = 0; piece + 1 < uint16_t(sizeof(corners) / sizeof(corners[0])); ++piece)
    {
        const uint16_t a = uint16_t(2 * piece);
        for (uint16_t i : {a, uint16_t(a + 1), uint16_t(a + 3), a, uint16_t(a + 3), uint16_t(a + 2)})
            mesh.indices.push_back(i);
    }
    return mesh;
}

/// The walk: a clip whose one motion curve (the root's x) goes from 0 to the walk speed in its
/// one looping second, kept at the ground by gravity; a controller of one state playing it; and
/// a generic avatar whose one node, the root, carries the root motion.
std::string DescribeWalkAssets()
{
    std::string indices;
    for (int i = 0; i < 134; ++i)
        indices += std::string(i == 0 ? "" : ", ") + (i == 0 ? "0" : "-1");
    const std::string identity = "{t: {x: 0, y: 0, z: 0, w: 0}, q: {x: 0, y: 0, z: 0, w: 1}, s: {x: 1, y: 1, z: 1, w: 1}}";
    const std::string stop = "{t: {x: " + std::to_string(kWalkSpeed) +
                             ", y: 0, z: 0, w: 0}, q: {x: 0, y: 0, z: 0, w: 1}, s: {x: 1, y: 1, z: 1, w: 1}}";
    const std::string leaf = "{data: {m_BlendType: 0, m_BlendEventID: 4294967295, m_BlendEventYID: 4294967295, "
                             "m_ClipID: 0, m_ClipIndex: 0, m_Duration: 1, m_CycleOffset: 0}}";
    const std::string state = "{data: {m_BlendTreeConstantIndexArray: [0], "
                              "m_LeafInfoArray: [{m_IDArray: [0], m_IndexOffset: 0}], "
                              "m_BlendTreeConstantArray: [{data: {m_NodeArray: [" + leaf + "]}}], "
                              "m_NameID: 7, m_PathID: 8, m_Speed: 1, m_IKOnFeet: false, m_Loop: true}}";
    return "  object 1100 AnimationClip\n"
           "    m_Name = \"Walk\"\n"
           "    m_AnimationType = 2\n"
           "    m_MuscleClipSize = 4096\n"
           "    m_MuscleClip.m_StopTime = 1\n"
           "    m_MuscleClip.m_LoopTime = true\n"
           "    m_MuscleClip.m_LoopBlendPositionY = true\n"
           "    m_MuscleClip.m_MotionStartX = " + identity + "\n"
           "    m_MuscleClip.m_MotionStopX = " + stop + "\n"
           "    m_MuscleClip.m_IndexArray = [" + indices + "]\n"
           "    m_MuscleClip.m_Clip = {data: {m_DenseClip: {m_FrameCount: 2, m_CurveCount: 1, m_SampleRate: 1, "
           "m_BeginTime: 0, m_SampleArray: [0, " + std::to_string(kWalkSpeed) + "]}}}\n"
           "  object 1110 AnimatorController\n"
           "    m_Name = \"Walker\"\n"
           "    m_ControllerSize = 4096\n"
           "    m_Controller.m_LayerArray = [{data: {m_StateMachineIndex: 0, m_StateMachineMotionSetIndex: 0, "
           "m_DefaultWeight: 1, m_IKPass: false}}]\n"
           "    m_Controller.m_StateMachineArray = [{data: {m_StateConstantArray: [" + state + "], "
           "m_DefaultState: 0, m_MotionSetCount: 1}}]\n"
           "    m_AnimationClips = [ref(1100)]\n"
           "  object 1120 Avatar\n"
           "    m_Name = \"Walker\"\n"
           "    m_AvatarSize = 4096\n"
           "    m_Avatar.m_AvatarSkeleton = {data: {m_Node: [{m_ParentId: -1, m_AxesId: -1}], m_ID: [0], "
           "m_AxesArray: []}}\n"
           "    m_Avatar.m_AvatarSkeletonPose = {data: {m_X: [" + identity + "]}}\n"
           "    m_Avatar.m_DefaultPose = {data: {m_X: [" + identity + "]}}\n"
           "    m_Avatar.m_SkeletonNameIDArray = [0]\n"
           "    m_Avatar.m_RootMotionBoneIndex = 0\n";
}

/// A walker: a controller of radius 0.4 and height 2 standing on its transform, slope limit 45
/// degrees, the walk's animator and the walker trace.
const float kWalkerRadius = 0.4f, kWalkerSkin = 0.05f;
std::string DescribeWalker(int id, const std::string& name, const Vector3f& position)
{
    return DescribeGameObject(
        id, name, position,
        {{143, "CharacterController\n    m_Height = 2\n    m_Radius = 0.4\n"
               "    m_SlopeLimit = 45\n    m_StepOffset = 0.3\n    m_SkinWidth = 0.05\n    m_MinMoveDistance = 0\n"
               "    m_Center = {x: 0, y: 1, z: 0}\n"},
         {95, "Animator\n    m_Enabled = 1\n    m_Avatar = ref(\"sharedassets0.assets\", 1120)\n"
              "    m_Controller = ref(\"sharedassets0.assets\", 1110)\n    m_ApplyRootMotion = true\n"
              "    m_HasTransformHierarchy = true\n"},
         {114, "MonoBehaviour\n    m_Enabled = true\n    m_Script = ref(20)\n"}});
}

std::string WalkLevel()
{
    const float depth = 32.0f, meshZ = 40.0f;
    return GroundLevelManagers("Walk", "ref(20)") + DescribeMonoScript(20, "WalkerTraceScript") +
           DescribeGroundTerrain(100, "Ramp", kSamples, 1.0f, kFieldHeight, [](float x, float) { return GroundProfile(x); }) +
           DescribeGameObject(200, "Field", Vector3f(0, 0, 0),
                              {{154, "TerrainCollider\n    m_Enabled = true\n    m_TerrainData = ref(100)\n"}}) +
           DescribeGameObject(300, "Ramp Mesh", Vector3f(0, 0, meshZ),
                              {{64, "MeshCollider\n    m_Enabled = true\n    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"}}) +
           DescribeWalker(400, "FieldWalker", Vector3f(4.0f, kBaseHeight + 0.3f, depth * 0.5f)) +
           DescribeWalker(500, "MeshWalker", Vector3f(4.0f, kBaseHeight + 0.3f, meshZ + depth * 0.5f)) +
           "file \"sharedassets0.assets\"\n  object 1 Mesh\n" + DescribeMesh(MakeProfileGeometry(depth), "Ramp") +
           DescribeWalkAssets();
}

struct WalkFrame {
    Vector3f at;
    std::vector<std::string> grounds;
    std::vector<Vector3f> normals;
};

/// The walker's frames: where it stood after each and what it touched in it.
std::vector<WalkFrame> WalkFrames(const std::vector<std::string>& trace)
{
    std::vector<WalkFrame> frames(1);
    for (const std::string& line : trace)
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "at")
        {
            words >> frames.back().at.x >> frames.back().at.y >> frames.back().at.z;
            frames.emplace_back();
        }
        else if (kind == "hit")
        {
            // The ground's name may hold spaces: the normal is the last three words.
            std::vector<std::string> rest;
            for (std::string word; words >> word;)
                rest.push_back(word);
            if (rest.size() < 4)
                continue;
            Vector3f normal(std::strtof(rest[rest.size() - 3].c_str(), nullptr),
                            std::strtof(rest[rest.size() - 2].c_str(), nullptr),
                            std::strtof(rest[rest.size() - 1].c_str(), nullptr));
            std::string ground = rest[0];
            for (size_t i = 1; i + 3 < rest.size(); ++i)
                ground += " " + rest[i];
            frames.back().grounds.push_back(ground);
            frames.back().normals.push_back(normal);
        }
    }
    frames.pop_back();
    return frames;
}

class GroundPlayerTest : public BuiltBundleTest {};

TEST_F(GroundPlayerTest, WalkersStandOnTheirGroundClimbItsRampAreStoppedByItsWallAndHearItsObject)
{
    const PlayerRun run = RunPlayer(MakeBundle(WalkLevel()), "-frames 300");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    const std::pair<const char*, const char*> walkers[] = {{"FieldWalker", "Field"}, {"MeshWalker", "Ramp Mesh"}};
    for (const auto& walker : walkers)
    {
        SCOPED_TRACE(walker.first);
        const std::vector<WalkFrame> frames = WalkFrames(TraceOf(run.out, std::string("walk ") + walker.first));
        ASSERT_GE(frames.size(), 290u) << run.out;
        bool sawFlat = false, sawRamp = false, sawWall = false;
        float highest = -1e9f, farthest = -1e9f;
        int firstOffGround = -1;
        for (size_t f = 0; f < frames.size(); ++f)
        {
            const WalkFrame& frame = frames[f];
            for (size_t h = 0; h < frame.grounds.size(); ++h)
            {
                EXPECT_EQ(walker.second, frame.grounds[h]) << "frame " << f;
                const float up = frame.normals[h].y;
                sawFlat = sawFlat || std::fabs(up - 1.0f) < 0.01f;
                sawRamp = sawRamp || std::fabs(up - std::cos(20.0f * kDegrees)) < 0.01f;
                sawWall = sawWall || (std::fabs(up - std::cos(60.0f * kDegrees)) < 0.02f && frame.normals[h].x < -0.8f);
            }
            highest = std::max(highest, frame.at.y);
            farthest = std::max(farthest, frame.at.x);
            // Once it stood the foot keeps above the ground under the controller's axis by the
            // skin width, on the ramp by a little more: the capsule's rounded bottom touches it
            // uphill of the axis.
            const float above = frame.at.y - GroundProfile(frame.at.x);
            if (f > 10 && frame.at.x < kWallStart - 0.5f && firstOffGround < 0 &&
                (above < kWalkerSkin * 0.5f || above > 0.1f))
                firstOffGround = int(f);
        }
        EXPECT_EQ(-1, firstOffGround) << "at " << frames[size_t(std::max(firstOffGround, 0))].at.x << " "
                                      << frames[size_t(std::max(firstOffGround, 0))].at.y;
        EXPECT_TRUE(sawFlat && sawRamp && sawWall) << sawFlat << sawRamp << sawWall << run.out;
        // It climbed the ramp and walks on until its rounded bottom, the skin width off, touches
        // the wall, and stays there: the wall never lifts it above the plateau.
        const float plateau = GroundProfile(kRampEnd);
        const float reach = (kWalkerRadius + kWalkerSkin - kWalkerRadius * std::cos(60.0f * kDegrees)) /
                            std::sin(60.0f * kDegrees);
        EXPECT_NEAR(kWallStart - reach, farthest, 0.06f);
        EXPECT_NEAR(farthest, frames.back().at.x, 1e-3f) << "it stays at the wall";
        EXPECT_LT(highest, plateau + 0.1f);
        EXPECT_NEAR(plateau + kWalkerSkin, frames.back().at.y, 0.02f);
    }
}

/// The slope's fall: 15 degrees down along +x, level across z.
float SlopeHeight(float x)
{
    return 10.0f - x * std::tan(15.0f * kDegrees);
}

std::string SlopeLevel(float ballZ)
{
    const float radius = 0.5f;
    return GroundLevelManagers("Slope", "ref(20)") + DescribeMonoScript(20, "PositionTrackerScript") +
           DescribeGroundTerrain(100, "Slope", kSamples, 1.0f, kFieldHeight, [](float x, float) { return SlopeHeight(x); }) +
           DescribeGameObject(200, "Field", Vector3f(0, 0, 0),
                              {{154, "TerrainCollider\n    m_Enabled = true\n    m_TerrainData = ref(100)\n"}}) +
           DescribeGameObject(300, "Ball", Vector3f(2.0f, SlopeHeight(2.0f) + radius + 0.05f, ballZ),
                              {{54, "Rigidbody\n    m_Mass = 1\n    m_UseGravity = true\n"},
                               {135, "SphereCollider\n    m_Enabled = true\n    m_Radius = " + std::to_string(radius) + "\n"},
                               {114, "MonoBehaviour\n    m_Enabled = true\n    m_Script = ref(20)\n"}});
}

TEST_F(GroundPlayerTest, ABallReleasedOnAPlanarTerrainSlopeKeepsToItsFallLine)
{
    // Off the cells' corners: the ball rolls over the diagonals that split them, 45 degrees off
    // its way.
    const float z = 16.3f;
    const PlayerRun run = RunPlayer(MakeBundle(SlopeLevel(z)), "-frames 150");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    const std::vector<std::string> steps = TraceOf(run.out, "track Ball");
    ASSERT_GE(steps.size(), 100u) << run.out;
    float drift = 0.0f, lastX = 0.0f;
    for (const std::string& step : steps)
    {
        std::istringstream words(step);
        Vector3f at;
        words >> at.x >> at.y >> at.z;
        if (at.x > 11.0f)
            break;
        lastX = at.x;
        drift = std::max(drift, std::fabs(at.z - z));
    }
    EXPECT_GT(lastX, 10.8f) << "it rolled 9 m down" << run.out;
    EXPECT_LT(drift, 0.01f) << "it kept to the fall line";
}

}  // namespace

// orvel-player on built levels of joints and wheels, each body followed by a position tracker
// after every fixed step: 3D hinge, fixed and spring joints and a car on wheel colliders, 2D hinge,
// distance and slider joints, as a level loads them (connected bodies by reference, values as
// stored).
#include "Runtime/Player/tests/PhysicsSceneDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::pair<int, std::string> Tracker()
{
    return {114, "MonoBehaviour\n    m_Enabled = true\n    m_Script = ref(20)\n"};
}

std::pair<int, std::string> Body3D(const std::string& extra = "")
{
    return {54, "Rigidbody\n    m_Mass = 1\n    m_UseGravity = true\n" + extra};
}

std::pair<int, std::string> Box(float size)
{
    const std::string s = std::to_string(size);
    return {65, "BoxCollider\n    m_Enabled = true\n    m_Size = {x: " + s + ", y: " + s + ", z: " + s + "}\n"};
}

std::string Vector(float x, float y, float z)
{
    return "{x: " + std::to_string(x) + ", y: " + std::to_string(y) + ", z: " + std::to_string(z) + "}";
}

// A wheel of radius 0.3 with 0.3 of suspension travel under the car (transform 501) at the local
// position.
std::string DescribeWheel(int id, const Vector3f& local)
{
    const std::string o = "    ";
    return "  object " + std::to_string(id) + " GameObject\n" + o + "m_Name = \"Wheel" + std::to_string(id) + "\"\n" + o +
           "m_IsActive = true\n" + o + "m_Component = [{first: 4, second: ref(" + std::to_string(id + 1) +
           ")}, {first: 146, second: ref(" + std::to_string(id + 2) + ")}]\n" + "  object " + std::to_string(id + 1) +
           " Transform\n" + o + "m_GameObject = ref(" + std::to_string(id) + ")\n" + o + "m_Father = ref(501)\n" + o +
           "m_LocalPosition = " + DescribeVector3(local) + "\n" + "  object " + std::to_string(id + 2) +
           " WheelCollider\n" + o + "m_GameObject = ref(" + std::to_string(id) + ")\n" + o + "m_Enabled = true\n" + o +
           "m_Radius = 0.3\n" + o + "m_SuspensionDistance = 0.3\n" + o +
           "m_SuspensionSpring = {spring: 35000, damper: 4500, targetPosition: 0}\n" + o + "m_Mass = 1\n" + o +
           "m_ForwardFriction = {extremumSlip: 1, extremumValue: 20000, asymptoteSlip: 2, asymptoteValue: 10000, "
           "stiffnessFactor: 1}\n" +
           o +
           "m_SidewaysFriction = {extremumSlip: 1, extremumValue: 20000, asymptoteSlip: 2, asymptoteValue: 10000, "
           "stiffnessFactor: 1}\n";
}

// A kinematic post at (0, 5, 0) carries a pendulum hinged 2 m off it about z, starting level; a
// body welded to the world at (6, 5, 0); a weight 0.2 m under a world point it may part from by 1 m
// at most; a car of four wheels dropped onto a floor whose top is at y = 0.
std::string JointLevel3D()
{
    const float wheelX = 0.8f, wheelY = -0.3f, wheelZ = 1.4f;
    std::string car = DescribeGameObject(500, "Car", Vector3f(20, 1, 0),
                                         {{54, "Rigidbody\n    m_Mass = 100\n    m_UseGravity = true\n"},
                                          {65, "BoxCollider\n    m_Enabled = true\n    m_Size = {x: 1.6, y: 0.3, z: 3.4}\n"},
                                          Tracker()});
    // The car's transform lists its wheels.
    const std::string carTransform = "  object 501 Transform\n";
    car.insert(car.find(carTransform) + carTransform.size(),
               "    m_Children = [ref(511), ref(521), ref(531), ref(541)]\n");
    return GroundLevelManagers("Joints3D", "ref(20)") + DescribeMonoScript(20, "PositionTrackerScript") +
           DescribeGameObject(100, "Post", Vector3f(0, 5, 0),
                              {{54, "Rigidbody\n    m_IsKinematic = true\n    m_UseGravity = false\n"}, Box(0.2f)}) +
           DescribeGameObject(200, "Pendulum", Vector3f(2, 5, 0),
                              {Body3D(), Box(0.5f),
                               {59, "HingeJoint\n    m_ConnectedBody = ref(102)\n    m_Anchor = " + Vector(-2, 0, 0) +
                                        "\n    m_Axis = " + Vector(0, 0, 1) + "\n    m_AutoConfigureConnectedAnchor = true\n"},
                               Tracker()}) +
           DescribeGameObject(300, "Welded", Vector3f(6, 5, 0), {Body3D(), Box(0.5f), {138, "FixedJoint\n"}, Tracker()}) +
           DescribeGameObject(400, "Weight", Vector3f(10, 5.8f, 0),
                              {Body3D(), Box(0.5f),
                               {145, "SpringJoint\n    m_AutoConfigureConnectedAnchor = false\n    m_ConnectedAnchor = " +
                                         Vector(10, 6, 0) +
                                         "\n    m_MinDistance = 0\n    m_MaxDistance = 1\n    m_Spring = 0\n    m_Damper = 0\n"},
                               Tracker()}) +
           car + DescribeWheel(510, Vector3f(-wheelX, wheelY, -wheelZ)) + DescribeWheel(520, Vector3f(wheelX, wheelY, -wheelZ)) +
           DescribeWheel(530, Vector3f(-wheelX, wheelY, wheelZ)) + DescribeWheel(540, Vector3f(wheelX, wheelY, wheelZ)) +
           DescribeGameObject(600, "Floor", Vector3f(20, -0.5f, 0),
                              {{65, "BoxCollider\n    m_Enabled = true\n    m_Size = {x: 10, y: 1, z: 10}\n"}});
}

std::pair<int, std::string> Body2D()
{
    return {50, "Rigidbody2D\n    m_Mass = 1\n    m_GravityScale = 1\n    m_SleepingMode = 0\n"};
}

std::pair<int, std::string> Circle2D()
{
    return {58, "CircleCollider2D\n    m_Enabled = true\n    m_Radius = 0.25\n"};
}

// A body hinged 2 m off the world point (0, 5), starting level; a body 0.2 m under (10, 6) on a
// rope of 1 m; a body on a slider through (20, 5) along 45 degrees.
std::string JointLevel2D()
{
    return GroundLevelManagers("Joints2D", "ref(20)") + DescribeMonoScript(20, "PositionTrackerScript") +
           DescribeGameObject(100, "Swing2D", Vector3f(2, 5, 0),
                              {Body2D(), Circle2D(),
                               {233, "HingeJoint2D\n    m_Enabled = true\n    m_Anchor = {x: -2, y: 0}\n"
                                     "    m_ConnectedAnchor = {x: 0, y: 5}\n"},
                               Tracker()}) +
           DescribeGameObject(200, "Rope2D", Vector3f(10, 5.8f, 0),
                              {Body2D(), Circle2D(),
                               {232, "DistanceJoint2D\n    m_Enabled = true\n    m_ConnectedAnchor = {x: 10, y: 6}\n"
                                     "    m_Distance = 1\n    m_MaxDistanceOnly = true\n"},
                               Tracker()}) +
           DescribeGameObject(300, "Slide2D", Vector3f(20, 5, 0),
                              {Body2D(), Circle2D(),
                               {234, "SliderJoint2D\n    m_Enabled = true\n    m_ConnectedAnchor = {x: 20, y: 5}\n"
                                     "    m_Angle = 45\n"},
                               Tracker()});
}

/// The tracked positions of one object, one a fixed step.
std::vector<Vector3f> Track(const std::string& out, const std::string& name)
{
    std::vector<Vector3f> track;
    for (const std::string& line : TraceOf(out, "track " + name))
    {
        std::istringstream words(line);
        Vector3f at;
        words >> at.x >> at.y >> at.z;
        track.push_back(at);
    }
    return track;
}

/// The pendulum keeps its distance to the hinge point and its plane, swings down through the
/// bottom and rises beyond it on the other side.
void ExpectPendulum(const std::vector<Vector3f>& track, const Vector3f& pivot, float length)
{
    float stretch = 0.0f, offPlane = 0.0f, lowest = 1e9f, farthest = 1e9f;
    for (const Vector3f& at : track)
    {
        stretch = std::max(stretch, std::fabs(Magnitude(at - pivot) - length));
        offPlane = std::max(offPlane, std::fabs(at.z - pivot.z));
        lowest = std::min(lowest, at.y);
        farthest = std::min(farthest, at.x - pivot.x);
    }
    EXPECT_LT(stretch, 0.01f);
    EXPECT_LT(offPlane, 1e-3f);
    EXPECT_LT(lowest, pivot.y - length + 0.1f) << "it swung through the bottom";
    EXPECT_LT(farthest, -0.75f * length) << "and up the other side";
}

class JointPlayerTest : public BuiltBundleTest {};

TEST_F(JointPlayerTest, HingeFixedAndSpringJointsHoldTheirBodiesAndACarRestsOnItsWheels)
{
    const PlayerRun run = RunPlayer(MakeBundle(JointLevel3D()), "-frames 300");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;

    const std::vector<Vector3f> pendulum = Track(run.out, "Pendulum");
    ASSERT_GE(pendulum.size(), 150u) << run.out;
    ExpectPendulum(pendulum, Vector3f(0, 5, 0), 2.0f);

    float weldDrift = 0.0f;
    for (const Vector3f& at : Track(run.out, "Welded"))
        weldDrift = std::max(weldDrift, Magnitude(at - Vector3f(6, 5, 0)));
    EXPECT_LT(weldDrift, 5e-3f) << "the fixed joint holds it against gravity";

    // The weight drops 0.8 m and the joint's 1 m bound takes it: never below y = 5.
    const std::vector<Vector3f> weight = Track(run.out, "Weight");
    ASSERT_FALSE(weight.empty());
    float weightLowest = 1e9f;
    for (const Vector3f& at : weight)
        weightLowest = std::min(weightLowest, at.y);
    EXPECT_GT(weightLowest, 4.97f);
    EXPECT_NEAR(5.0f, weight.back().y, 0.03f);
    EXPECT_NEAR(10.0f, weight.back().x, 1e-3f);

    // Each wheel reaches the ground as far as its radius and travel, 0.6 m below the top of its
    // suspension, 0.3 m under the car: resting on its springs the car stands between 0.6 and 0.9
    // m, level and where it fell.
    const std::vector<Vector3f> car = Track(run.out, "Car");
    ASSERT_GE(car.size(), 150u);
    float carLowest = 1e9f;
    for (const Vector3f& at : car)
        carLowest = std::min(carLowest, at.y);
    EXPECT_GT(carLowest, 0.6f) << "its body never reached the floor";
    const Vector3f& rest = car.back();
    EXPECT_GT(rest.y, 0.6f);
    EXPECT_LT(rest.y, 0.9f);
    EXPECT_NEAR(rest.y, car[car.size() - 21].y, 1e-3f) << "at rest";
    EXPECT_NEAR(20.0f, rest.x, 0.01f);
    EXPECT_NEAR(0.0f, rest.z, 0.01f);
}

TEST_F(JointPlayerTest, HingeDistanceAndSliderJoints2DHoldTheirBodies)
{
    const PlayerRun run = RunPlayer(MakeBundle(JointLevel2D()), "-frames 300");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;

    const std::vector<Vector3f> swing = Track(run.out, "Swing2D");
    ASSERT_GE(swing.size(), 150u) << run.out;
    ExpectPendulum(swing, Vector3f(0, 5, 0), 2.0f);

    const std::vector<Vector3f> rope = Track(run.out, "Rope2D");
    ASSERT_FALSE(rope.empty());
    float ropeLowest = 1e9f;
    for (const Vector3f& at : rope)
        ropeLowest = std::min(ropeLowest, at.y);
    EXPECT_GT(ropeLowest, 4.98f) << "a rope of 1 m";
    EXPECT_NEAR(5.0f, rope.back().y, 0.02f);

    // Along (cos 45°, sin 45°) through (20, 5) the body slides down: as far left as down, with a
    // quarter of gravity's pull downwards.
    const std::vector<Vector3f> slide = Track(run.out, "Slide2D");
    ASSERT_GE(slide.size(), 51u);
    float offAxis = 0.0f;
    for (const Vector3f& at : slide)
        offAxis = std::max(offAxis, std::fabs((at.x - 20.0f) - (at.y - 5.0f)));
    EXPECT_LT(offAxis, 0.01f);
    // Each line is written before its step's simulation: line 50 follows 50 steps, one second.
    EXPECT_NEAR(-0.25f * 9.81f * 1.0f * 1.0f, slide[50].y - 5.0f, 0.1f);
}

}  // namespace

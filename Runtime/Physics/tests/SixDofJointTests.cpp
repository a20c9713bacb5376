// The character and configurable joints over the kit's six-degree-of-freedom joint: type trees
// and resets; the character joint's limits, silent clamps, degenerate swing axis, drives and a
// limb hanging within its limits; the configurable joint's description, world-space axes and
// linear drive; swapped bodies whose frames stay with their actors; a broken kit joint made
// anew; the character joint's two swing limits holding a cone and the configurable joint's
// projection putting a body pulled away back on the joint.
#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/tests/JointTestSupport.h"

namespace {

const float kDegree = kPi / 180.0f;

float Radians(float degrees) { return degrees / 360.0f * 2.0f * kPi; }

SoftJointLimit Limit(float limit, float bounciness = 0.0f, float spring = 0.0f, float damper = 0.0f)
{
    SoftJointLimit result;
    result.limit = limit, result.bounciness = bounciness, result.spring = spring, result.damper = damper;
    return result;
}

const TypeTree* Child(const TypeTree& tree, const char* name)
{
    for (const TypeTree* child : tree.children)
        if (child->name == name)
            return child;
    return nullptr;
}

class SixDofJointTest : public JointTest {
protected:
    static Transform& TransformOf(Component& component) { return *component.GetGameObject()->QueryTransform(); }

    /// World pose of frame i of the live joint: anchor and axis (column 0) and normal (column 1).
    static NxPose Frame(const Joint& joint, int index) { return NxJointFrame(joint.GetKitJoint()->Common(), index); }

    /// Both frames of the live joint name the same world anchor, axis and normal.
    static void ExpectFramesAgree(const Joint& joint, const char* when)
    {
        SCOPED_TRACE(when);
        ASSERT_NE(nullptr, joint.GetKitJoint());
        const NxPose a = Frame(joint, 0), b = Frame(joint, 1);
        EXPECT_LT(Magnitude(a.position - b.position), 1e-5f);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(a.At(r, c), b.At(r, c), 1e-5f) << r << "," << c;
    }

    /// Twist, swing 1 and swing 2 as the kit's dynamics measure them: frame 1 turned relative to
    /// frame 0 about x, then y, then z by their negatives.
    static Vector3f RelativeAngles(const Joint& joint)
    {
        const NxPose a = Frame(joint, 0), b = Frame(joint, 1);
        float m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                m[r][c] = 0.0f;
                for (int k = 0; k < 3; ++k)
                    m[r][c] += a.At(k, r) * b.At(k, c);
            }
        return -Vector3f(std::atan2(-m[1][2], m[2][2]), std::asin(std::clamp(m[0][2], -1.0f, 1.0f)),
                        std::atan2(-m[0][1], m[0][0]));
    }
};

TEST_F(SixDofJointTest, TypeTreesListTheFieldsInOrderAndResetsGiveTheirValues)
{
    Rigidbody& body = Body("Body", Vector3f());
    CharacterJoint& character = AddJoint<CharacterJoint>(body);
    ConfigurableJoint& configurable = AddJoint<ConfigurableJoint>(body);
    ExpectTypeTreeMatchesGolden(character);
    ExpectTypeTreeMatchesGolden(configurable);
    TypeTree tree;
    GenerateTypeTree(configurable, tree);
    for (const char* drive : {"m_XDrive", "m_AngularYZDrive", "m_SlerpDrive"})
    {
        const TypeTree* node = Child(tree, drive);
        ASSERT_NE(nullptr, node) << drive;
        EXPECT_EQ("JointDrive", node->type);
        EXPECT_EQ(2, node->version) << drive;
    }

    // Character reset: the limits and drives, the swing axis kept.
    character.SetSwingAxis(Vector3f(0, 0, 1));
    character.SetLowTwistLimit(Limit(5, 0.5f, 1, 1));
    character.Reset();
    EXPECT_EQ(Vector3f(0, 0, 1), character.GetSwingAxis());
    EXPECT_EQ(-20.0f, character.GetLowTwistLimit().limit);
    EXPECT_EQ(0.0f, character.GetLowTwistLimit().bounciness);
    EXPECT_EQ(70.0f, character.GetHighTwistLimit().limit);
    EXPECT_EQ(40.0f, character.GetSwing1Limit().limit);
    EXPECT_EQ(0.0f, character.GetSwing2Limit().limit);
    character.Create();
    const NxD6JointDesc drives = KitDesc<NxD6JointDesc>(character);
    for (const NxJointDriveDesc* drive : {&drives.swingDrive, &drives.twistDrive, &drives.slerpDrive})
    {
        EXPECT_EQ(0u, drive->driveType) << "the rotation drive is never switched on";
        EXPECT_EQ(50.0f, drive->spring);
        EXPECT_EQ(5.0f, drive->damping);
        EXPECT_EQ(20.0f, drive->forceLimit);
    }

    // Configurable reset: free motions, drives of the largest force, projection 0.1 and 5 degrees.
    configurable.Reset();
    configurable.Create();
    const NxD6JointDesc desc = KitDesc<NxD6JointDesc>(configurable);
    for (uint32_t motion : {desc.xMotion, desc.yMotion, desc.zMotion, desc.twistMotion, desc.swing1Motion, desc.swing2Motion})
        EXPECT_EQ(2u, motion);
    for (const NxJointDriveDesc* drive :
         {&desc.xDrive, &desc.yDrive, &desc.zDrive, &desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
    {
        EXPECT_EQ(0u, drive->driveType);
        EXPECT_EQ(3.4028235e38f, drive->forceLimit);
    }
    EXPECT_EQ(0.1f, desc.projectionDistance);
    EXPECT_EQ(5.0f, configurable.GetProjectionAngle());
    EXPECT_EQ(Vector3f(0, 1, 0), configurable.GetSecondaryAxis());
    EXPECT_EQ(Quaternionf::identity, desc.driveOrientation);

    // A round trip keeps the values.
    configurable.SetLowAngularXLimit(Limit(-30, 0.25f, 2, 3));
    configurable.SetSlerpDrive(JointDrive{3, 4, 5, 6});
    configurable.SetTargetRotation(Quaternionf(0, 0.6f, 0, 0.8f));
    configurable.SetSwapBodies(true);
    configurable.SetProjectionMode(1);
    ConfigurableJoint& copy = Make<ConfigurableJoint>();
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(configurable, bytes);
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(2.0f, copy.GetLowAngularXLimit().spring);
    EXPECT_EQ(3.0f, copy.GetLowAngularXLimit().damper);
    EXPECT_EQ(6.0f, copy.GetSlerpDrive().maximumForce);
    EXPECT_EQ(3, copy.GetSlerpDrive().mode);
    EXPECT_EQ(Quaternionf(0, 0.6f, 0, 0.8f), copy.GetTargetRotation());
    EXPECT_TRUE(copy.GetSwapBodies());
    EXPECT_FALSE(copy.GetConfiguredInWorldSpace());
    EXPECT_EQ(1, copy.GetProjectionMode());
}

TEST_F(SixDofJointTest, TheCharacterJointOrdersClampsAndLimitsItsTurns)
{
    Rigidbody& body = Body("Body", Vector3f());
    CharacterJoint& joint = AddJoint<CharacterJoint>(body);
    joint.SetLowTwistLimit(Limit(100, 0.25f, 3, 0.5f));
    joint.SetHighTwistLimit(Limit(-100, 0.75f, 4, 1));
    joint.SetSwing1Limit(Limit(30, 0.5f));
    joint.SetSwing2Limit(Limit(120, 0, 2, 1));
    joint.Create();
    const NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_NEAR(Radians(-100), desc.twistLimit.low.value, 1e-6f);
    EXPECT_EQ(0.75f, desc.twistLimit.low.restitution) << "each limit keeps its own values";
    EXPECT_EQ(4.0f, desc.twistLimit.low.spring);
    EXPECT_EQ(1.0f, desc.twistLimit.low.damping);
    EXPECT_NEAR(Radians(100), desc.twistLimit.high.value, 1e-6f);
    EXPECT_EQ(0.25f, desc.twistLimit.high.restitution);
    EXPECT_EQ(3.0f, desc.twistLimit.high.spring);
    EXPECT_NEAR(Radians(30), desc.swing1Limit.value, 1e-6f);
    EXPECT_EQ(0.5f, desc.swing1Limit.restitution);
    EXPECT_NEAR(Radians(120), desc.swing2Limit.value, 1e-6f);
    EXPECT_EQ(uint32_t(NX_D6JOINT_SLERP_DRIVE), desc.flags);
    for (uint32_t motion : {desc.xMotion, desc.yMotion, desc.zMotion})
        EXPECT_EQ(0u, motion);
    for (uint32_t motion : {desc.twistMotion, desc.swing1Motion, desc.swing2Motion})
        EXPECT_EQ(1u, motion);
    EXPECT_EQ(Quaternionf::identity, joint.GetRotationAtCreation());

    // Loaded values out of range are clamped without a message.
    struct Case {
        float lowTwist, highTwist, swing1, swing2;
        float expected[4];
    };
    const Case cases[] = {
        {-250, 250, -5, 200, {-180, 180, 0, 180}},
        {-180, 180, 0, 180, {-180, 180, 0, 180}},
        {-20, 70, 40, 10, {-20, 70, 40, 10}},
    };
    for (const Case& c : cases)
    {
        joint.SetLowTwistLimit(Limit(c.lowTwist));
        joint.SetHighTwistLimit(Limit(c.highTwist));
        joint.SetSwing1Limit(Limit(c.swing1));
        joint.SetSwing2Limit(Limit(c.swing2));
        LogCapture log;
        joint.CheckConsistency();
        EXPECT_EQ(0u, log.Count());
        EXPECT_EQ(c.expected[0], joint.GetLowTwistLimit().limit);
        EXPECT_EQ(c.expected[1], joint.GetHighTwistLimit().limit);
        EXPECT_EQ(c.expected[2], joint.GetSwing1Limit().limit);
        EXPECT_EQ(c.expected[3], joint.GetSwing2Limit().limit);
    }

    // A swing axis along the axis gives some perpendicular normal, no NaN, on the live joint.
    joint.SetAxis(Vector3f(0, 1, 0));
    joint.SetSwingAxis(Vector3f(0, 3, 0));
    const NxD6JointDesc parallel = KitDesc<NxD6JointDesc>(joint);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(1.0f, Magnitude(parallel.localNormal[i]), 1e-5f);
        EXPECT_NEAR(0.0f, Dot(parallel.localNormal[i], parallel.localAxis[i]), 1e-5f);
        EXPECT_NEAR(1.0f, parallel.localAxis[i].y, 1e-5f);
    }
}

TEST_F(SixDofJointTest, ALimbHangingOnACharacterJointStaysWithinItsLimits)
{
    // A limb sticking out along x from a joint at the origin: gravity swings it down about the
    // swing axis (world z, swing 1); it is also spun about its length (twist) and about the
    // vertical (swing 2).
    Rigidbody& limb = Body("Limb", Vector3f(1, 0, 0));
    CharacterJoint& joint = AddJoint<CharacterJoint>(limb);
    joint.SetAnchor(Vector3f(-1, 0, 0));
    joint.SetAxis(Vector3f(1, 0, 0));
    joint.SetSwingAxis(Vector3f(0, 0, 1));
    joint.SetLowTwistLimit(Limit(-20));
    joint.SetHighTwistLimit(Limit(70));
    joint.SetSwing1Limit(Limit(40));
    joint.SetSwing2Limit(Limit(10));
    joint.Create();
    limb.SetAngularVelocity(Vector3f(4, 1, 0));
    const float tolerance = 3.0f * kDegree;
    Vector3f lowest(10, 10, 10), highest(-10, -10, -10);
    float slip = 0.0f;
    for (int step = 0; step < 150; ++step)
    {
        Steps(1);
        const Vector3f angles = RelativeAngles(joint);
        for (int i = 0; i < 3; ++i)
        {
            lowest[i] = std::min(lowest[i], angles[i]);
            highest[i] = std::max(highest[i], angles[i]);
        }
        slip = std::max(slip, Magnitude(Frame(joint, 0).position - Frame(joint, 1).position));
    }
    EXPECT_GT(lowest.x, Radians(-20) - tolerance);
    EXPECT_LT(highest.x, Radians(70) + tolerance);
    EXPECT_GT(highest.x, Radians(70) - 10 * kDegree) << "the spin reached the twist limit";
    EXPECT_LT(std::max(highest.y, -lowest.y), Radians(40) + tolerance);
    EXPECT_GT(std::max(highest.y, -lowest.y), Radians(40) - tolerance) << "gravity took it to the swing limit";
    EXPECT_LT(std::max(highest.z, -lowest.z), Radians(10) + tolerance);
    EXPECT_LT(slip, 1e-2f) << "the anchor is shared";
}

TEST_F(SixDofJointTest, TheConfigurableJointPassesItsValuesUncheckedToTheKit)
{
    Rigidbody& body = Body("Body", Vector3f());
    ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(body);
    joint.SetXMotion(0), joint.SetYMotion(1), joint.SetZMotion(2);
    joint.SetAngularXMotion(1), joint.SetAngularYMotion(2), joint.SetAngularZMotion(0);
    joint.SetLinearLimit(Limit(0.5f, 0.1f, 7, 8));
    joint.SetLowAngularXLimit(Limit(40, 0.25f, 1, 2));
    joint.SetHighAngularXLimit(Limit(-40, 0.5f, 3, 4));
    joint.SetAngularYLimit(Limit(200));
    joint.SetAngularZLimit(Limit(15, 0.75f));
    joint.SetXDrive(JointDrive{3, 10, 2, 50});
    joint.SetAngularYZDrive(JointDrive{1, 6, 1, 9});
    joint.SetProjectionMode(1);
    joint.SetProjectionDistance(0.25f);
    joint.SetProjectionAngle(5);
    joint.SetTargetPosition(Vector3f(1, 2, 3));
    joint.SetTargetVelocity(Vector3f(4, 5, 6));
    joint.SetTargetAngularVelocity(Vector3f(7, 8, 9));
    joint.SetTargetRotation(Quaternionf(0, 0, 0.6f, 0.8f));
    joint.SetRotationDriveMode(1);
    joint.Create();
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_EQ(0u, desc.xMotion);
    EXPECT_EQ(1u, desc.yMotion);
    EXPECT_EQ(2u, desc.zMotion);
    EXPECT_EQ(1u, desc.twistMotion);
    EXPECT_EQ(2u, desc.swing1Motion);
    EXPECT_EQ(0u, desc.swing2Motion);
    EXPECT_EQ(0.5f, desc.linearLimit.value) << "a distance, not converted";
    EXPECT_EQ(8.0f, desc.linearLimit.damping);
    EXPECT_NEAR(Radians(-40), desc.twistLimit.low.value, 1e-6f);
    EXPECT_EQ(0.5f, desc.twistLimit.low.restitution);
    EXPECT_EQ(3.0f, desc.twistLimit.low.spring);
    EXPECT_NEAR(Radians(40), desc.twistLimit.high.value, 1e-6f);
    EXPECT_EQ(2.0f, desc.twistLimit.high.damping);
    EXPECT_NEAR(Radians(200), desc.swing1Limit.value, 1e-5f) << "beyond half a turn, unchanged";
    EXPECT_NEAR(Radians(15), desc.swing2Limit.value, 1e-6f);
    EXPECT_EQ(0.75f, desc.swing2Limit.restitution);
    EXPECT_EQ(3u, desc.xDrive.driveType);
    EXPECT_EQ(10.0f, desc.xDrive.spring);
    EXPECT_EQ(50.0f, desc.xDrive.forceLimit);
    EXPECT_EQ(9.0f, desc.swingDrive.forceLimit);
    EXPECT_EQ(1u, desc.projectionMode);
    EXPECT_EQ(0.25f, desc.projectionDistance);
    EXPECT_FLOAT_EQ(0.08726646f, desc.projectionAngle);
    EXPECT_EQ(Vector3f(1, 2, 3), desc.drivePosition);
    EXPECT_EQ(Vector3f(4, 5, 6), desc.driveLinearVelocity);
    EXPECT_EQ(Vector3f(7, 8, 9), desc.driveAngularVelocity);
    EXPECT_EQ(Quaternionf(0, 0, 0.6f, 0.8f), desc.driveOrientation);
    EXPECT_EQ(uint32_t(NX_D6JOINT_SLERP_DRIVE), desc.flags);

    // Mode 0 clears the slerp flag of the live joint; any other mode sets it.
    for (int mode : {0, 7, 0})
    {
        joint.SetRotationDriveMode(mode);
        joint.Create();
        EXPECT_EQ(mode != 0 ? 1u : 0u, KitDesc<NxD6JointDesc>(joint).flags) << mode;
    }

    // Nothing is checked here: a negative spring reaches the kit, which refuses it.
    DestroyObjectImmediateChecked(&joint);
    body.GetGameObject()->SetActive(false);
    ConfigurableJoint& refused = AddJoint<ConfigurableJoint>(body);
    refused.SetXDrive(JointDrive{1, -1, 0, 1});
    LogCapture log;
    body.GetGameObject()->SetActive(true);
    EXPECT_EQ(nullptr, refused.GetKitJoint());
    EXPECT_EQ(-1.0f, refused.GetXDrive().positionSpring);
}

TEST_F(SixDofJointTest, WorldSpaceAxesAreWorldDirectionsForARotatedBody)
{
    Quaternionf turn = EulerToQuaternion(Vector3f(0, kPi / 2, 0));
    turn = Normalize(turn);
    for (bool world : {false, true})
    {
        SCOPED_TRACE(world);
        Rigidbody& body = Body(world ? "World" : "Local", Vector3f(0, 0, 0));
        TransformOf(body).SetRotation(turn);
        ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(body);
        joint.SetConfiguredInWorldSpace(world);
        joint.SetAxis(Vector3f(1, 0, 0));
        joint.SetSecondaryAxis(Vector3f(0, 0, 1));
        joint.Create();
        const NxD6JointDesc desc = KitDesc<NxD6JointDesc>(joint);
        const NxPose pose = NxPose::FromQuaternion(turn, Vector3f());
        // Frame 1 is in world space (no connected body), frame 0 in the body's.
        const Vector3f worldAxis = world ? Vector3f(1, 0, 0) : pose.Rotate(Vector3f(1, 0, 0));
        const Vector3f worldNormal = world ? Vector3f(0, 0, 1) : pose.Rotate(Vector3f(0, 0, 1));
        EXPECT_LT(Magnitude(desc.localAxis[1] - worldAxis), 1e-5f);
        EXPECT_LT(Magnitude(desc.localNormal[1] - worldNormal), 1e-5f);
        EXPECT_LT(Magnitude(desc.localAxis[0] - pose.InverseRotate(worldAxis)), 1e-5f);
        EXPECT_LT(Magnitude(desc.localNormal[0] - pose.InverseRotate(worldNormal)), 1e-5f);
    }
}

TEST_F(SixDofJointTest, ALinearPositionDrivePullsTheBodyToTheTarget)
{
    // Free along x only; the drive's target is one metre along the joint's x.
    for (bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped);
        Rigidbody& body = Body(swapped ? "Swapped" : "Plain", Vector3f(swapped ? 5.0f : 0.0f, 0, 0));
        ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(body);
        joint.SetXMotion(ConfigurableJoint::kFree);
        joint.SetYMotion(ConfigurableJoint::kLocked), joint.SetZMotion(ConfigurableJoint::kLocked);
        joint.SetAngularXMotion(ConfigurableJoint::kLocked), joint.SetAngularYMotion(ConfigurableJoint::kLocked);
        joint.SetAngularZMotion(ConfigurableJoint::kLocked);
        joint.SetXDrive(JointDrive{NX_D6JOINT_DRIVE_POSITION, 200, 30, 1000});
        joint.SetTargetPosition(Vector3f(1, 0, 0));
        joint.SetSwapBodies(swapped);
        joint.Create();
        const Vector3f start = TransformOf(body).GetPosition();
        Steps(250);
        // The target is actor 0's frame relative to actor 1's: with swapped bodies the world's
        // frame, so the body goes the other way.
        const Vector3f moved = TransformOf(body).GetPosition() - start;
        EXPECT_NEAR(swapped ? -1.0f : 1.0f, moved.x, 0.02f);
        EXPECT_NEAR(0.0f, moved.y, 0.01f) << "held against gravity";
    }
}

TEST_F(SixDofJointTest, SwappedBodiesKeepEachFrameWithItsActor)
{
    // No connected body: the world in slot 0, the own body in slot 1 with its own frame.
    Rigidbody& alone = Body("Alone", Vector3f(3, 1, 0));
    ConfigurableJoint& single = AddJoint<ConfigurableJoint>(alone);
    single.SetSwapBodies(true);
    single.SetAnchor(Vector3f(0, 0.5f, 0));
    single.Create();
    NxD6JointDesc desc = KitDesc<NxD6JointDesc>(single);
    EXPECT_EQ(nullptr, desc.actor[0]);
    EXPECT_EQ(alone.GetActor(), desc.actor[1]);
    EXPECT_EQ(Vector3f(0, 0.5f, 0), desc.localAnchor[1]);
    EXPECT_EQ(Vector3f(3, 1.5f, 0), desc.localAnchor[0]);
    ExpectFramesAgree(single, "alone");

    // Two turned bodies: every way of setting the frames up keeps them together.
    Rigidbody& body = Body("Body", Vector3f(0, 0, 0));
    Rigidbody& partner = Body("Partner", Vector3f(2, 1, 0));
    TransformOf(body).SetRotation(Normalize(EulerToQuaternion(Vector3f(0, 0, 0.5f))));
    TransformOf(partner).SetRotation(Normalize(EulerToQuaternion(Vector3f(-0.8f, 0.3f, 0))));
    ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(body);
    joint.SetConnectedBody(&partner);
    joint.SetSwapBodies(true);
    joint.Create();
    desc = KitDesc<NxD6JointDesc>(joint);
    EXPECT_EQ(partner.GetActor(), desc.actor[0]);
    EXPECT_EQ(body.GetActor(), desc.actor[1]);
    ExpectFramesAgree(joint, "created");
    joint.SetAnchor(Vector3f(1, 0.5f, 0));
    ExpectFramesAgree(joint, "anchors applied");
    joint.SetSecondaryAxis(Vector3f(0, 0, 1));
    ExpectFramesAgree(joint, "secondary axis");
    joint.SetAxis(Vector3f(0, 1, 1));
    ExpectFramesAgree(joint, "axes applied");
    NxJoint* live = joint.GetKitJoint();
    joint.Create();
    EXPECT_EQ(live, joint.GetKitJoint()) << "reloaded";
    ExpectFramesAgree(joint, "re-created with the frames read back");
    joint.SetSwapBodies(false);
    joint.Create();
    EXPECT_EQ(body.GetActor(), KitDesc<NxD6JointDesc>(joint).actor[0]) << "unswapped, made anew";
    ExpectFramesAgree(joint, "unswapped");
    joint.SetSwapBodies(true);
    joint.Create();
    ExpectFramesAgree(joint, "swapped again");
}

TEST_F(SixDofJointTest, AKitJointThatBrokeIsMadeAnewByCreate)
{
    // Without the notification the kit keeps a broken joint in the scene.
    NxScene& scene = *GetMainScene();
    NxUserNotify* notify = scene.getUserNotify();
    scene.setUserNotify(nullptr);
    Rigidbody& body = Body("Body", Vector3f(1, 0, 0));
    ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(body);
    joint.SetXMotion(ConfigurableJoint::kLocked), joint.SetYMotion(ConfigurableJoint::kLocked);
    joint.SetZMotion(ConfigurableJoint::kLocked), joint.SetAngularXMotion(ConfigurableJoint::kLocked);
    joint.SetAngularYMotion(ConfigurableJoint::kLocked), joint.SetAngularZMotion(ConfigurableJoint::kLocked);
    joint.SetAnchor(Vector3f(-1, 0, 0));
    joint.SetBreakForce(0.5f);
    joint.Create();
    Steps(1);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    EXPECT_EQ(NX_JS_BROKEN, joint.GetKitJoint()->getState());
    Steps(10);
    joint.SetBreakForce(INFINITY);
    joint.Create();
    ASSERT_NE(nullptr, joint.GetKitJoint());
    EXPECT_EQ(NX_JS_SIMULATING, joint.GetKitJoint()->getState());
    EXPECT_EQ(1u, KitJointCount()) << "the broken one was released";
    ExpectFramesAgree(joint, "made anew where the body fell to");
    Steps(2);
    const Vector3f held = TransformOf(body).GetPosition();
    Steps(20);
    EXPECT_LT(Magnitude(TransformOf(body).GetPosition() - held), 1e-3f) << "held again";
    scene.setUserNotify(notify);
}

}  // namespace

TEST_F(SixDofJointTest, TwoCharacterJointSwingLimitsHoldTheLimbInTheirCone)
{
    // A limb 1 m along x from its joint, weightless and thrown sideways: the angle it swings out
    // by stays within the cone, 40 degrees where it swings about the swing axis (y), 20 about
    // the other (z), in between on the ellipse, not in the corners of the two limits.
    const float swing1 = Radians(40), swing2 = Radians(20);
    float x = 0.0f;
    for (const float direction : {0.0f, 0.25f * kPi, 0.5f * kPi, 0.8f * kPi})
    {
        SCOPED_TRACE(direction);
        x += 10.0f;
        Rigidbody& limb = Body("Limb", Vector3f(x + 1.0f, 0, 0));
        limb.SetUseGravity(false);
        CharacterJoint& joint = AddJoint<CharacterJoint>(limb);
        joint.SetAnchor(Vector3f(-1, 0, 0));
        joint.SetAxis(Vector3f(1, 0, 0));
        joint.SetSwingAxis(Vector3f(0, 1, 0));
        joint.SetLowTwistLimit(Limit(0));
        joint.SetHighTwistLimit(Limit(0));
        joint.SetSwing1Limit(Limit(40));
        joint.SetSwing2Limit(Limit(20));
        joint.Create();
        limb.SetVelocity(Vector3f(0, std::sin(direction), std::cos(direction)) * 4.0f);
        // Thrown along z it swings about y (swing 1), along y about z (swing 2).
        const float about1 = std::cos(direction), about2 = std::sin(direction);
        const float reach = 1.0f / std::sqrt(about1 * about1 / (swing1 * swing1) + about2 * about2 / (swing2 * swing2));
        float widest = 0.0f;
        for (int step = 0; step < 60; ++step)
        {
            Steps(1);
            const NxPose a = Frame(joint, 0), b = Frame(joint, 1);
            const float along = a.At(0, 0) * b.At(0, 0) + a.At(1, 0) * b.At(1, 0) + a.At(2, 0) * b.At(2, 0);
            widest = std::max(widest, std::acos(std::min(1.0f, along)));
        }
        EXPECT_LT(widest, reach + 0.02f);
        EXPECT_GT(widest, reach - 0.04f) << "it was thrown out to the cone";
    }
}

TEST_F(SixDofJointTest, ConfigurableJointProjectionSnapsBackABodyPulledPastItsDistance)
{
    // A body held in place by a locked configurable joint is pulled 1 m away: in the next step
    // the solver takes back part of that; projection (to 0.1 m) the rest, without it the body
    // is still off.
    for (const int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        Rigidbody& body = Body(mode == 0 ? "Plain" : "Projected", Vector3f(10.0f * float(mode), 0, 0));
        body.SetUseGravity(false);
        ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(body);
        joint.SetXMotion(ConfigurableJoint::kLocked), joint.SetYMotion(ConfigurableJoint::kLocked);
        joint.SetZMotion(ConfigurableJoint::kLocked);
        joint.SetAngularXMotion(ConfigurableJoint::kLocked), joint.SetAngularYMotion(ConfigurableJoint::kLocked);
        joint.SetAngularZMotion(ConfigurableJoint::kLocked);
        joint.SetProjectionMode(mode);
        joint.SetProjectionDistance(0.1f);
        joint.Create();
        Steps(1);
        ASSERT_LT(Magnitude(WorldAnchor(joint, 0) - WorldAnchor(joint, 1)), 1e-3f);
        NxActor* actor = body.GetActor();
        actor->setGlobalPosition(actor->getGlobalPosition() + Vector3f(0.8f, 0.6f, 0));
        Steps(1);
        const float off = Magnitude(WorldAnchor(joint, 0) - WorldAnchor(joint, 1));
        if (mode == 1)
            EXPECT_LT(off, 0.1f + 1e-3f) << "projected back";
        else
            EXPECT_GT(off, 0.1f) << "the solver alone leaves it off";
    }
}

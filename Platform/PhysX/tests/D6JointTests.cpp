// The kit's six-degree-of-freedom joint in full: which descriptions it refuses, everything read
// back from a live joint and its live drive targets, the drives reaching their position, velocity
// and orientation targets within their force limits, soft limits against hard ones, the swing
// cone of two hard or two soft swing limits, and point projection.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Platform/PhysX/tests/JointTestSupport.h"

namespace {

/// A ball without gravity on a joint to the world at its centre, axis x, normal y.
class D6JointTest : public JointTest {
protected:
    NxD6JointDesc FreeBall(const Vector3f& position)
    {
        NxD6JointDesc desc;
        ToWorld(desc, Ball(position, 1.0f, false), position, Vector3f(1, 0, 0), Vector3f(0, 1, 0));
        return desc;
    }

    /// Actor 0's frame relative to actor 1's: position and rotation.
    static NxPose Relative(const NxJoint& joint)
    {
        return Inverse(NxJointFrame(joint.Common(), 1)) * NxJointFrame(joint.Common(), 0);
    }

    /// A ball on a 1 m arm along x from an anchor at (x, 0, 0), every motion locked but the two
    /// swings, limited by the two limits, thrown sideways at the speed in the direction (0 along
    /// z, a quarter turn along y); its joint.
    NxJoint* ThrownConeArm(float x, const NxJointLimitSoftDesc& swing1, const NxJointLimitSoftDesc& swing2,
                           float direction, float speed)
    {
        NxD6JointDesc desc;
        NxActor* ball = Ball(Vector3f(x + 1.0f, 0, 0), 1.0f, false);
        ToWorld(desc, ball, Vector3f(x, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0));
        desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.swing1Motion = desc.swing2Motion = NX_D6JOINT_MOTION_LIMITED;
        desc.swing1Limit = swing1;
        desc.swing2Limit = swing2;
        NxJoint* joint = scene->createJoint(desc);
        if (joint != nullptr)
            ball->setLinearVelocity(Vector3f(0, std::sin(direction), std::cos(direction)) * speed);
        return joint;
    }

    /// How far the arm of actor 0's frame swings out from its rest along x.
    static float Swing(const NxJoint& joint)
    {
        const NxPose frame = NxJointFrame(joint.Common(), 0);
        return std::acos(std::max(-1.0f, std::min(1.0f, frame.At(0, 0))));
    }

    /// The angle between the joint's relative rotation and the target.
    static float AngleTo(const NxJoint& joint, const Quaternionf& target)
    {
        const Quaternionf now = Relative(joint).GetRotation();
        return 2.0f * std::acos(std::min(1.0f, std::fabs(Dot(now, target))));
    }
};

TEST_F(D6JointTest, DescriptionsAreCheckedAndReadBackWhole)
{
    struct Case {
        const char* name;
        std::function<void(NxD6JointDesc&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"the defaults", [](NxD6JointDesc&) {}, true},
        {"a swing limit of 200 degrees", [](NxD6JointDesc& d) { d.swing1Limit.value = d.swing2Limit.value = 3.5f; }, true},
        {"a negative swing limit", [](NxD6JointDesc& d) { d.swing2Limit.value = -0.1f; }, false},
        {"a negative limit spring", [](NxD6JointDesc& d) { d.linearLimit.spring = -1.0f; }, false},
        {"a negative limit damping", [](NxD6JointDesc& d) { d.twistLimit.high.damping = -1.0f; }, false},
        {"a twist pair out of order", [](NxD6JointDesc& d) { d.twistLimit.low.value = 1, d.twistLimit.high.value = 0; }, false},
        {"both drive bits", [](NxD6JointDesc& d) { d.slerpDrive.driveType = 3; }, true},
        {"an unknown drive bit", [](NxD6JointDesc& d) { d.xDrive.driveType = 4; }, false},
        {"a negative drive spring", [](NxD6JointDesc& d) { d.twistDrive.spring = -1.0f; }, false},
        {"a negative force limit", [](NxD6JointDesc& d) { d.zDrive.forceLimit = -1.0f; }, false},
        {"a NaN target position", [](NxD6JointDesc& d) { d.drivePosition.y = NAN; }, false},
        {"an infinite target velocity", [](NxD6JointDesc& d) { d.driveAngularVelocity.x = INFINITY; }, false},
        {"a zero orientation", [](NxD6JointDesc& d) { d.driveOrientation = Quaternionf(); }, false},
        {"an orientation of length 2", [](NxD6JointDesc& d) { d.driveOrientation = Quaternionf(0, 0, 0, 2); }, true},
        {"a negative projection angle", [](NxD6JointDesc& d) { d.projectionAngle = -0.1f; }, false},
        {"an unknown projection mode", [](NxD6JointDesc& d) { d.projectionMode = 2; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NxD6JointDesc desc = FreeBall(Vector3f());
        c.change(desc);
        output.errors.clear();
        NxJoint* joint = scene->createJoint(desc);
        EXPECT_EQ(c.accepted, joint != nullptr);
        EXPECT_EQ(c.accepted ? 0u : 1u, output.errors.size());
        if (joint != nullptr)
            scene->releaseJoint(*joint);
    }

    NxD6JointDesc desc = FreeBall(Vector3f(0, 0, 0));
    desc.linearLimit = {0.5f, 0.25f, 10.0f, 1.0f};
    desc.twistLimit.low = {-0.5f, 0.1f, 2.0f, 0.2f};
    desc.twistLimit.high = {0.75f, 0.3f, 0.0f, 0.0f};
    desc.swing2Limit = {1.0f, 0.5f, 3.0f, 0.4f};
    desc.xDrive = {NX_D6JOINT_DRIVE_POSITION, 5.0f, 1.0f, 7.0f};
    desc.slerpDrive = {NX_D6JOINT_DRIVE_VELOCITY, 0.0f, 2.0f, 9.0f};
    desc.drivePosition = Vector3f(1, 2, 3);
    desc.driveOrientation = Quaternionf(0, 0.6f, 0, 0.8f);
    desc.driveLinearVelocity = Vector3f(4, 5, 6);
    desc.driveAngularVelocity = Vector3f(7, 8, 9);
    desc.projectionMode = NX_JPM_POINT_MINDIST;
    desc.projectionDistance = 0.2f;
    desc.projectionAngle = 0.3f;
    desc.flags = NX_D6JOINT_SLERP_DRIVE;
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(nullptr, joint);
    NxD6Joint& d6 = *joint->isD6Joint();
    NxD6JointDesc back;
    d6.saveToDesc(back);
    EXPECT_EQ(10.0f, back.linearLimit.spring);
    EXPECT_EQ(0.2f, back.twistLimit.low.damping);
    EXPECT_EQ(0.3f, back.twistLimit.high.restitution);
    EXPECT_EQ(3.0f, back.swing2Limit.spring);
    EXPECT_EQ(7.0f, back.xDrive.forceLimit);
    EXPECT_EQ(uint32_t(NX_D6JOINT_DRIVE_VELOCITY), back.slerpDrive.driveType);
    EXPECT_EQ(Vector3f(1, 2, 3), back.drivePosition);
    EXPECT_EQ(Quaternionf(0, 0.6f, 0, 0.8f), back.driveOrientation);
    EXPECT_EQ(Vector3f(4, 5, 6), back.driveLinearVelocity);
    EXPECT_EQ(Vector3f(7, 8, 9), back.driveAngularVelocity);
    EXPECT_EQ(uint32_t(NX_JPM_POINT_MINDIST), back.projectionMode);
    EXPECT_EQ(0.2f, back.projectionDistance);
    EXPECT_EQ(0.3f, back.projectionAngle);
    EXPECT_EQ(uint32_t(NX_D6JOINT_SLERP_DRIVE), back.flags);

    // The targets change on the live joint; a bad one is refused and the old one stays.
    d6.setDrivePosition(Vector3f(-1, 0, 0));
    d6.setDriveOrientation(Quaternionf(0, 0, 0, 1));
    d6.setDriveLinearVelocity(Vector3f(0, 1, 0));
    d6.setDriveAngularVelocity(Vector3f(0, 0, 1));
    output.errors.clear();
    d6.setDriveOrientation(Quaternionf());
    d6.setDrivePosition(Vector3f(NAN, 0, 0));
    EXPECT_EQ(2u, output.errors.size());
    d6.saveToDesc(back);
    EXPECT_EQ(Vector3f(-1, 0, 0), back.drivePosition);
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), back.driveOrientation);
    EXPECT_EQ(Vector3f(0, 1, 0), back.driveLinearVelocity);
    EXPECT_EQ(Vector3f(0, 0, 1), back.driveAngularVelocity);
}

TEST_F(D6JointTest, DrivesReachTheirTargetsWithinTheirForceLimits)
{
    const Quaternionf quarterAboutY(0, std::sin(kPi / 4), 0, std::cos(kPi / 4));
    const Quaternionf thirdAboutX(std::sin(kPi / 6), 0, 0, std::cos(kPi / 6));
    struct Case {
        const char* name;
        std::function<void(NxD6JointDesc&)> drive;
        /// How far the joint is from its target after the steps.
        std::function<float(NxJoint&, NxActor&)> miss;
    };
    const Case cases[] = {
        {"a position drive along x",
         [](NxD6JointDesc& d) {
             d.xDrive = {NX_D6JOINT_DRIVE_POSITION, 100.0f, 20.0f, NX_MAX_REAL};
             d.drivePosition = Vector3f(0.5f, 0, 0);
         },
         [](NxJoint& j, NxActor&) { return Magnitude(Relative(j).position - Vector3f(0.5f, 0, 0)); }},
        {"a velocity drive along z",
         [](NxD6JointDesc& d) {
             d.zDrive = {NX_D6JOINT_DRIVE_VELOCITY, 0.0f, 20.0f, NX_MAX_REAL};
             d.driveLinearVelocity = Vector3f(0, 0, 2);
         },
         [](NxJoint&, NxActor& a) { return Magnitude(a.getLinearVelocity() - Vector3f(0, 0, 2)); }},
        {"a drive far stiffer than the step",
         [](NxD6JointDesc& d) {
             d.yDrive = {NX_D6JOINT_DRIVE_POSITION, 1e9f, 1e6f, NX_MAX_REAL};
             d.drivePosition = Vector3f(0, -0.25f, 0);
         },
         [](NxJoint& j, NxActor& a) {
             return Magnitude(Relative(j).position - Vector3f(0, -0.25f, 0)) + Magnitude(a.getLinearVelocity());
         }},
        {"a slerp drive",
         [&](NxD6JointDesc& d) {
             d.flags = NX_D6JOINT_SLERP_DRIVE;
             d.slerpDrive = {NX_D6JOINT_DRIVE_POSITION, 2.0f, 0.5f, NX_MAX_REAL};
             d.driveOrientation = quarterAboutY;
         },
         [&](NxJoint& j, NxActor&) { return AngleTo(j, quarterAboutY); }},
        {"a twist drive, with the swing drive off",
         [&](NxD6JointDesc& d) {
             d.twistDrive = {NX_D6JOINT_DRIVE_POSITION, 2.0f, 0.5f, NX_MAX_REAL};
             d.slerpDrive = {NX_D6JOINT_DRIVE_POSITION, 2.0f, 0.5f, NX_MAX_REAL};
             d.driveOrientation = thirdAboutX;
         },
         [&](NxJoint& j, NxActor&) { return AngleTo(j, thirdAboutX); }},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NxD6JointDesc desc = FreeBall(Vector3f(x, 0, 0));
        x += 5.0f;
        c.drive(desc);
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(nullptr, joint);
        const float before = c.miss(*joint, *desc.actor[0]);
        Step(300);
        const float after = c.miss(*joint, *desc.actor[0]);
        EXPECT_GT(before, 0.1f);
        EXPECT_LT(after, 0.02f);
    }

    // A force limit below the weight lets the ball sink against a drive holding it up.
    NxD6JointDesc weak;
    NxActor* ball = Ball(Vector3f(50, 0, 0));
    ToWorld(weak, ball, Vector3f(50, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0));
    weak.yMotion = weak.zMotion = NX_D6JOINT_MOTION_LOCKED;
    weak.xDrive = {NX_D6JOINT_DRIVE_POSITION | NX_D6JOINT_DRIVE_VELOCITY, 100.0f, 20.0f, 5.0f};
    ASSERT_NE(nullptr, scene->createJoint(weak));
    Step(50);
    const float sinking = ball->getLinearVelocity().y;
    EXPECT_NEAR(-(9.81f - 5.0f), sinking / (50 * kJointTestStep), 0.3f) << "g less the limit per kilogram";
}

TEST_F(D6JointTest, SoftLimitsLetTheMotionPassAndPullItBack)
{
    // Thrown along x at 3 m/s against a limit of 0.5 m: hard, it stops there; soft, it goes
    // beyond and is pulled back inside.
    for (float spring : {0.0f, 50.0f})
    {
        SCOPED_TRACE(spring);
        NxD6JointDesc desc = FreeBall(Vector3f(spring, 0, 0));
        desc.xMotion = NX_D6JOINT_MOTION_LIMITED;
        desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.linearLimit = {0.5f, 0.0f, spring, 2.0f};
        desc.actor[0]->setLinearVelocity(Vector3f(3, 0, 0));
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(nullptr, joint);
        float farthest = 0.0f, backInside = 10.0f;
        for (int step = 0; step < 100; ++step)
        {
            Step();
            const float reach = Relative(*joint).position.x;
            farthest = std::max(farthest, reach);
            if (farthest > 0.6f)
                backInside = std::min(backInside, reach);
        }
        if (spring == 0.0f)
            EXPECT_LT(farthest, 0.5f + 3.0f * kJointTestStep + 0.01f) << "at most one step beyond";
        else
        {
            EXPECT_GT(farthest, 0.7f);
            EXPECT_LT(backInside, 0.5f);
        }
    }

    // A twist pair soft at its low end only: spun down it passes the low end, spun up it stops.
    for (float spin : {-6.0f, 6.0f})
    {
        SCOPED_TRACE(spin);
        NxD6JointDesc desc = FreeBall(Vector3f(20 + spin, 0, 0));
        desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
        desc.swing1Motion = desc.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
        desc.twistLimit.low = {-0.5f, 0.0f, 0.05f, 0.0f};
        desc.twistLimit.high = {0.5f, 0.0f, 0.0f, 0.0f};
        desc.actor[0]->setAngularVelocity(Vector3f(spin, 0, 0));
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(nullptr, joint);
        float widest = 0.0f;
        for (int step = 0; step < 20; ++step)
        {
            Step();
            const NxPose relative = Relative(*joint);
            widest = std::max(widest, std::fabs(std::atan2(relative.At(2, 1), relative.At(1, 1))));
        }
        if (spin < 0)
            EXPECT_GT(widest, 0.7f);
        else
            EXPECT_LT(widest, 0.5f + 6.0f * kJointTestStep + 0.03f) << "at most one step beyond";
    }
}

TEST_F(D6JointTest, TwoHardSwingLimitsHoldTheSwingInAnEllipticalCone)
{
    // A ball on a 1 m arm along x from the anchor, thrown sideways: the angle its arm swings out
    // by stays within the cone, 0.6 rad where it swings about y, 0.3 about z, in between on the
    // ellipse.
    const float swing1 = 0.6f, swing2 = 0.3f;
    float x = 0.0f;
    for (float direction : {0.0f, 0.25f * kPi, 0.5f * kPi, 0.8f * kPi})
    {
        SCOPED_TRACE(direction);
        x += 10.0f;
        NxJoint* joint = ThrownConeArm(x, {swing1, 0.0f, 0.0f, 0.0f}, {swing2, 0.0f, 0.0f, 0.0f}, direction, 4.0f);
        ASSERT_NE(nullptr, joint);
        // Thrown along z the arm turns about -y (swing 1), along y about z (swing 2).
        const float y = std::cos(direction), z = std::sin(direction);
        const float reach = 1.0f / std::sqrt(y * y / (swing1 * swing1) + z * z / (swing2 * swing2));
        float widest = 0.0f;
        for (int step = 0; step < 60; ++step)
        {
            Step();
            widest = std::max(widest, Swing(*joint));
        }
        EXPECT_LT(widest, reach + 0.01f);
        EXPECT_GT(widest, reach - 0.03f) << "it was thrown out to the cone";
    }
}

TEST_F(D6JointTest, TwoSoftSwingLimitsPullTheSwingBackIntoAnEllipticalCone)
{
    // The arm of the test above with both swing limits soft: thrown out, it passes the cone where
    // it was thrown and is pulled back inside it. Swing limits of more than a quarter turn are
    // held the same way.
    struct Case {
        float swing1, swing2, direction;
    };
    const Case cases[] = {{0.6f, 0.3f, 0.0f}, {0.6f, 0.3f, 0.25f * kPi}, {0.6f, 0.3f, 0.5f * kPi},
                          {1.8f, 1.8f, 0.0f}, {1.8f, 1.2f, 0.5f * kPi}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.swing1 << " " << c.swing2 << " " << c.direction);
        x += 10.0f;
        NxJoint* joint =
            ThrownConeArm(x, {c.swing1, 0.0f, 20.0f, 0.5f}, {c.swing2, 0.0f, 20.0f, 0.5f}, c.direction, 2.0f);
        ASSERT_NE(nullptr, joint);
        const float y = std::cos(c.direction), z = std::sin(c.direction);
        const float reach = 1.0f / std::sqrt(y * y / (c.swing1 * c.swing1) + z * z / (c.swing2 * c.swing2));
        float widest = 0.0f, backInside = 10.0f;
        for (int step = 0; step < 150; ++step)
        {
            Step();
            const float swing = Swing(*joint);
            widest = std::max(widest, swing);
            if (widest > reach + 0.05f)
                backInside = std::min(backInside, swing);
        }
        EXPECT_GT(widest, reach + 0.05f) << "a soft limit lets the swing pass";
        EXPECT_LT(widest, reach + 1.0f) << "and holds it";
        EXPECT_LT(backInside, reach) << "it was pulled back into the cone";
    }
}

TEST_F(D6JointTest, PointProjectionPutsABodyPulledPastItsDistanceOrAngleBackOnTheJoint)
{
    // A ball held by a joint at its centre is moved or turned away from it; the solver takes back
    // four fifths of that in the next step, and projection the rest when it is still past the
    // projection distance (0.1) or angle (0.1).
    const struct {
        const char* name;
        Vector3f offset;
        float turn;
        uint32_t projection;
        uint32_t xMotion;
        float expectedX;
        bool snaps;
    } cases[] = {
        {"past the distance", Vector3f(0.5f, 0.3f, 0), 0.0f, NX_JPM_POINT_MINDIST, NX_D6JOINT_MOTION_LOCKED, 0.0f, true},
        {"past the distance, no projection", Vector3f(0.5f, 0.3f, 0), 0.0f, NX_JPM_NONE, NX_D6JOINT_MOTION_LOCKED, 0.0f,
         false},
        {"within the distance", Vector3f(0.05f, 0, 0), 0.0f, NX_JPM_POINT_MINDIST, NX_D6JOINT_MOTION_LOCKED, 0.0f, false},
        {"past the limit of a limited axis", Vector3f(1.2f, 0, 0), 0.0f, NX_JPM_POINT_MINDIST,
         NX_D6JOINT_MOTION_LIMITED, 0.2f, true},
        {"past the angle", Vector3f(), 1.0f, NX_JPM_POINT_MINDIST, NX_D6JOINT_MOTION_LOCKED, 0.0f, true},
    };
    float x = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        NxD6JointDesc desc = FreeBall(Vector3f(x, 0, 0));
        desc.xMotion = c.xMotion;
        desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.twistMotion = desc.swing1Motion = desc.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
        desc.linearLimit.value = 0.2f;
        desc.projectionMode = c.projection;
        desc.projectionDistance = 0.1f;
        desc.projectionAngle = 0.1f;
        NxActor* ball = desc.actor[0];
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(nullptr, joint);
        Step();
        ball->setGlobalPosition(Vector3f(x, 0, 0) + c.offset);
        ball->setGlobalOrientationQuat(Quaternionf(0, std::sin(0.5f * c.turn), 0, std::cos(0.5f * c.turn)));
        float drift = 0.0f, turned = 0.0f;
        for (int step = 0; step < 5; ++step)
        {
            Step();
            const NxPose relative = Relative(*joint);
            drift = std::max(drift, Magnitude(relative.position - Vector3f(c.expectedX, 0, 0)));
            turned = std::max(turned, 2.0f * std::acos(std::min(1.0f, std::fabs(relative.GetRotation().w))));
        }
        if (c.snaps)
        {
            EXPECT_LT(drift, 1e-3f) << "back on the joint at the first step, and it stays there";
            EXPECT_LT(turned, 1e-3f);
        }
        else
            EXPECT_GT(drift + turned, 1e-3f) << "the solver alone brings it back over steps";
    }
}

}  // namespace

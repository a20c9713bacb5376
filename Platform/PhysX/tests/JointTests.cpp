// The kit's joints: which descriptions it refuses, reading a live joint back, a pendulum on a
// revolute joint and its limits, motor and spring, a free-spinning motor that never brakes, hinge
// projection, distance joints with hard and soft ranges, a locked six-degree-of-freedom joint,
// breaking against the break limits with one notification, joints left unbound by a released
// actor, and no memory left once the SDK is released.
#include <cmath>
#include <functional>
#include <vector>

#include "Platform/PhysX/tests/JointTestSupport.h"

namespace {

// Each case starts from one valid description and changes a single thing, so the outcome is due to
// that change alone. A refusal is checked three ways: a null result, one reported error, and no
// joint left in the scene.
TEST_F(JointTest, InvalidDescriptionsAreRefusedWithoutAJoint)
{
    // This ball stands at the origin, so ToWorld gives both slots the same local anchor, (0, 1,
    // 0). That lets the case with the world in slot 0 swap the actors without recomputing any
    // frame.
    NxActor* a = Ball(Vector3f(0, 0, 0));
    NxActor* b = Ball(Vector3f(1, 0, 0));
    NxActor* fixed = nullptr;
    {
        NxBoxShapeDesc box;
        box.dimensions = Vector3f(1, 1, 1);
        fixed = &AddStatic(box)->getActor();
    }
    struct Case {
        const char* name;
        // Called after ToWorld has filled the description, so a change overrides the baseline. The
        // lambdas capture the actor pointers by reference, so those locals have to outlive the
        // table.
        std::function<void(NxRevoluteJointDesc&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"a joint to the world", [](NxRevoluteJointDesc&) {}, true},
        {"two bodies", [&](NxRevoluteJointDesc& d) { d.actor[1] = b; }, true},
        {"the world in slot 0", [&](NxRevoluteJointDesc& d) { d.actor[0] = nullptr, d.actor[1] = a; }, true},
        {"a static actor and a body", [&](NxRevoluteJointDesc& d) { d.actor[1] = fixed; }, true},
        {"the same actor twice", [&](NxRevoluteJointDesc& d) { d.actor[1] = a; }, false},
        {"no actor", [&](NxRevoluteJointDesc& d) { d.actor[0] = nullptr; }, false},
        {"only a static actor", [&](NxRevoluteJointDesc& d) { d.actor[0] = fixed; }, false},
        {"an axis of length 2", [](NxRevoluteJointDesc& d) { d.localAxis[0] = Vector3f(0, 0, 2); }, false},
        {"a normal along the axis", [](NxRevoluteJointDesc& d) { d.localNormal[1] = Vector3f(0, 0, 1); }, false},
        {"a NaN anchor", [](NxRevoluteJointDesc& d) { d.localAnchor[1].x = NAN; }, false},
        {"a break force of 0", [](NxRevoluteJointDesc& d) { d.maxForce = 0.0f; }, false},
        {"a negative break torque", [](NxRevoluteJointDesc& d) { d.maxTorque = -1.0f; }, false},
        {"limits out of order", [](NxRevoluteJointDesc& d) { d.limit.low.value = 1, d.limit.high.value = -1; }, false},
        {"a restitution above 1", [](NxRevoluteJointDesc& d) { d.limit.high.restitution = 1.5f; }, false},
        {"hardness 0 and limits of a full turn", [](NxRevoluteJointDesc& d) {
             // The range spans two turns to each side. The second member is the restitution, and
             // here it is 1, the highest accepted value; the case above it shows 1.5 refused.
             d.limit.low = {-2 * kPi, 0, 0}, d.limit.high = {2 * kPi, 1, 0};
         }, true},
        {"a negative spring", [](NxRevoluteJointDesc& d) { d.spring.spring = -1.0f; }, false},
        {"a negative damper", [](NxRevoluteJointDesc& d) { d.spring.damper = -0.5f; }, false},
        {"a negative motor force", [](NxRevoluteJointDesc& d) { d.motor.maxForce = -1.0f; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NxRevoluteJointDesc desc;
        ToWorld(desc, a, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
        c.change(desc);
        // Cleared for each case, so the count below covers this one createJoint call and not the
        // refusals before it.
        output.errors.clear();
        NxJoint* joint = scene->createJoint(desc);
        EXPECT_EQ(c.accepted, joint != nullptr);
        // A refusal reports exactly one error, and an accepted description reports none.
        EXPECT_EQ(c.accepted ? 0u : 1u, output.errors.size());
        if (joint != nullptr)
            scene->releaseJoint(*joint);
        // Holds for both outcomes: an accepted joint has just been released, and a refused one
        // must not have been entered in the scene.
        EXPECT_EQ(0u, scene->getNbJoints());
    }

    NxDistanceJointDesc distance;
    ToWorld(distance, a, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    // The two distances contradict each other only while both are enforced. The same values are
    // refused with both flags and accepted once the minimum's flag is dropped.
    distance.minDistance = 2, distance.maxDistance = 1;
    distance.flags = NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_MAX_DISTANCE_ENABLED;
    EXPECT_EQ(nullptr, scene->createJoint(distance)) << "a minimum above the enforced maximum";
    distance.flags = NX_DJF_MAX_DISTANCE_ENABLED;
    EXPECT_NE(nullptr, scene->createJoint(distance)) << "only the maximum enforced";
    NxD6JointDesc d6;
    ToWorld(d6, a, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    d6.twistMotion = 3;
    EXPECT_EQ(nullptr, scene->createJoint(d6)) << "a motion that is none of locked, limited and free";
    // The motion is made valid again first, so the twist limit is the only thing left to refuse.
    d6.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    // Just past minus pi, about -3.142, so it lies outside the half turn allowed to this side.
    d6.twistLimit.low.value = -4.0f;
    EXPECT_EQ(nullptr, scene->createJoint(d6)) << "a twist limit beyond a half turn";

    // A joint between actors of different scenes is refused.
    NxSceneDesc otherDesc;
    // The ball belongs to the fixture's scene, so a description that is valid in itself must still
    // be refused when this second scene is asked to create the joint.
    NxScene* other = sdk->createScene(otherDesc);
    NxRevoluteJointDesc across;
    ToWorld(across, a, Vector3f(), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    EXPECT_EQ(nullptr, other->createJoint(across));
    sdk->releaseScene(*other);
}

TEST_F(JointTest, ALiveJointReadsBackWhatWasLoadedAndRefusesABadReload)
{
    NxActor* a = Ball(Vector3f(0, 0, 0));
    NxRevoluteJointDesc desc;
    ToWorld(desc, a, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    // Each member gets a value of its own, so a mix-up of low and high, or of restitution and
    // angle, would show when the values are read back.
    desc.limit.low = {-0.5f, 0.25f, 0.0f};
    desc.limit.high = {0.75f, 0.5f, 0.0f};
    // The members are target velocity, maximum force and free spin. The motor's flag is not set
    // below, yet its values must still be stored and read back.
    desc.motor = {6.0f, 3.0f, 1};
    desc.spring = NxSpringDesc(2.0f, 0.5f, 0.1f);
    desc.flags = NX_RJF_LIMIT_ENABLED | NX_RJF_SPRING_ENABLED;
    desc.maxForce = 7.0f;
    // Only the address matters: it is a unique pointer to recognise in the joint and in the
    // description read back.
    int owner = 0;
    desc.userData = &owner;
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(1u, scene->getNbJoints());
    EXPECT_EQ(joint, scene->getJoints()[0]);
    EXPECT_EQ(NX_JS_SIMULATING, joint->getState());
    EXPECT_EQ(&owner, joint->userData);
    // The type queries return the joint for its own type and null for another, so a caller can
    // test the type and convert in one call.
    ASSERT_NE(nullptr, joint->isRevoluteJoint());
    EXPECT_EQ(nullptr, joint->isD6Joint());
    NxRevoluteJointDesc back;
    joint->isRevoluteJoint()->saveToDesc(back);
    EXPECT_EQ(a, back.actor[0]);
    EXPECT_EQ(nullptr, back.actor[1]);
    // These comparisons are exact, even for 0.1f: saving has to return the stored floats
    // unchanged, without conversion or rounding.
    EXPECT_EQ(Vector3f(0, 1, 0), back.localAnchor[0]);
    EXPECT_EQ(-0.5f, back.limit.low.value);
    EXPECT_EQ(0.5f, back.limit.high.restitution);
    EXPECT_EQ(6.0f, back.motor.velTarget);
    EXPECT_EQ(1u, back.motor.freeSpin);
    EXPECT_EQ(0.1f, back.spring.targetValue);
    EXPECT_EQ(uint32_t(NX_RJF_LIMIT_ENABLED | NX_RJF_SPRING_ENABLED), back.flags);
    EXPECT_EQ(7.0f, back.maxForce);
    EXPECT_EQ(&owner, back.userData);

    // One bad member in an otherwise good description. The load must fail as a whole and leave the
    // joint as it was, which the spring of 2 read afterwards shows.
    back.spring.spring = -1.0f;
    EXPECT_FALSE(joint->isRevoluteJoint()->loadFromDesc(back));
    NxRevoluteJointDesc unchanged;
    joint->isRevoluteJoint()->saveToDesc(unchanged);
    EXPECT_EQ(2.0f, unchanged.spring.spring);
    // Only the spring is put right, so the load that now succeeds shows that the negative value
    // alone caused the refusal.
    back.spring.spring = 4.0f;
    EXPECT_TRUE(joint->isRevoluteJoint()->loadFromDesc(back));
    joint->isRevoluteJoint()->saveToDesc(unchanged);
    EXPECT_EQ(4.0f, unchanged.spring.spring);
}

TEST_F(JointTest, APendulumOnARevoluteJointSwingsAboutItsAxisOnly)
{
    // One metre below the anchor, pushed sideways: it swings in the x-y plane about z.
    NxActor* ball = Ball(Vector3f(0, 0, 0));
    // With the anchor above the ball, a push along +x is a positive turn about z.
    ball->setLinearVelocity(Vector3f(1.5f, 0, 0));
    NxRevoluteJointDesc desc;
    ToWorld(desc, ball, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(nullptr, joint);
    float widest = 0.0f, largestSlip = 0.0f, largestTilt = 0.0f;
    for (int step = 0; step < 200; ++step)
    {
        Step();
        // Both frames are taken to world space, where a perfect joint has their origins coincide;
        // the distance between them is the solver's error.
        largestSlip = std::max(largestSlip, Magnitude(WorldAnchor(*joint, 0) - WorldAnchor(*joint, 1)));
        largestTilt = std::max(largestTilt, std::fabs(ball->getGlobalPosition().z));
        // The ball starts unrotated, so its local z should stay on the world z. For a small tilt
        // the difference of the two unit vectors is the angle in radians, so it can share the
        // bound with the sideways drift in metres.
        const Vector3f localZ = ball->getGlobalPose().Rotate(Vector3f(0, 0, 1));
        largestTilt = std::max(largestTilt, Magnitude(localZ - Vector3f(0, 0, 1)));
        // The absolute value covers the swings to both sides. The expected peak is acos(1 - 2.25 /
        // 19.62), about 0.484 rad or 28 degrees.
        widest = std::max(widest, std::fabs(joint->isRevoluteJoint()->getAngle()));
    }
    EXPECT_LT(largestSlip, 1e-3f) << "the anchors stay together";
    EXPECT_LT(largestTilt, 1e-3f) << "no motion off the axis";
    // Energy: 1.5 m/s at the bottom lifts it by v²/2g, an angle of acos(1 - 0.115).
    EXPECT_NEAR(std::acos(1.0f - 1.5f * 1.5f / (2 * 9.81f)), widest, 0.05f);
    // The ball nearly stops at each end of its swing, and that must not be taken for rest.
    EXPECT_FALSE(ball->isSleeping());
}

TEST_F(JointTest, RevoluteLimitsHoldAndTheMotorAndSpringDriveTheAngle)
{
    // Limits: a pendulum pushed hard stops at 30 degrees each way.
    NxActor* ball = Ball(Vector3f(0, 0, 0));
    // Without limits, 4 m/s would lift the ball by 16 / 19.62 = 0.82 m, a swing of about 79
    // degrees. The limit of 30 degrees is therefore sure to be hit.
    ball->setLinearVelocity(Vector3f(4, 0, 0));
    NxRevoluteJointDesc limited;
    ToWorld(limited, ball, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    limited.limit.low.value = -kPi / 6;
    limited.limit.high.value = kPi / 6;
    limited.flags = NX_RJF_LIMIT_ENABLED;
    NxJoint* joint = scene->createJoint(limited);
    ASSERT_NE(nullptr, joint);
    // The seeds lie outside the limited range on the wrong side, so the first reading replaces
    // both.
    float highest = -10.0f, lowest = 10.0f;
    for (int step = 0; step < 150; ++step)
    {
        Step();
        highest = std::max(highest, joint->isRevoluteJoint()->getAngle());
        lowest = std::min(lowest, joint->isRevoluteJoint()->getAngle());
    }
    EXPECT_NEAR(kPi / 6, highest, 0.05f) << "it reached the limit and stopped there";
    // The push goes to the positive side, so only that limit has to be reached; the lower one is
    // just not to be passed.
    EXPECT_GT(lowest, -kPi / 6 - 0.05f);

    // Motor: without gravity a free body spins up to the target, positive about the axis.
    NxActor* wheel = Ball(Vector3f(5, 0, 0), 1.0f, false);
    NxRevoluteJointDesc motor;
    // The anchor is the ball's own centre, so the motor turns it in place and no offset mass has
    // to be swung round.
    ToWorld(motor, wheel, Vector3f(5, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    motor.motor.velTarget = 2 * kPi;
    motor.motor.maxForce = 100.0f;
    motor.flags = NX_RJF_MOTOR_ENABLED;
    NxJoint* motorJoint = scene->createJoint(motor);
    ASSERT_NE(nullptr, motorJoint);
    Step(20);
    EXPECT_NEAR(2 * kPi, wheel->getAngularVelocity().z, 0.05f);
    EXPECT_GT(motorJoint->isRevoluteJoint()->getAngle(), 0.0f) << "turning positively about the axis";

    // Spring: a damped spring turns a free body to its target angle.
    NxActor* dial = Ball(Vector3f(10, 0, 0), 1.0f, false);
    NxRevoluteJointDesc spring;
    ToWorld(spring, dial, Vector3f(10, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    // Stiffness, damping and target angle. A solid 1 kg sphere of radius 0.1 has an inertia of
    // 0.004, for which critical damping is about 0.057; with 0.05 the dial overshoots very little
    // and settles well within the steps run.
    spring.spring = NxSpringDesc(0.2f, 0.05f, 0.5f);
    spring.flags = NX_RJF_SPRING_ENABLED;
    NxJoint* springJoint = scene->createJoint(spring);
    ASSERT_NE(nullptr, springJoint);
    Step(400);
    EXPECT_NEAR(0.5f, springJoint->isRevoluteJoint()->getAngle(), 0.02f);
}

// A wheel (undamped, no speed cap) spun to 3 rad/s on a motor of target 1.5: a braking motor
// brings it down to the target; a free-spinning one lets it run on, yet still drives a wheel that
// turns slower than the target, or backwards, up to it.
TEST_F(JointTest, AFreeSpinningMotorDrivesUpToItsTargetButNeverBrakes)
{
    struct Case {
        uint32_t freeSpin;
        float spin;
        float expected;
    };
    // A braking motor takes 3 down to 1.5, while a free-spinning one leaves 3 alone. The last two
    // rows start below the target, at 0 and at -1, and free spin must still drive both up to 1.5.
    const Case cases[] = {{0, 3.0f, 1.5f}, {1, 3.0f, 3.0f}, {1, 0.0f, 1.5f}, {1, -1.0f, 1.5f}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        NxActor* wheel = Ball(Vector3f(x, 0, 0), 1.0f, false);
        // The second case expects the full 3 rad/s after 50 steps. Damping, or a cap below that
        // speed, would slow the wheel and look like a braking motor.
        wheel->setAngularDamping(0.0f);
        wheel->setMaxAngularVelocity(100.0f);
        NxRevoluteJointDesc motor;
        ToWorld(motor, wheel, Vector3f(x, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
        motor.motor.velTarget = 1.5f;
        motor.motor.maxForce = 100.0f;
        motor.motor.freeSpin = c.freeSpin;
        motor.flags = NX_RJF_MOTOR_ENABLED;
        ASSERT_NE(nullptr, scene->createJoint(motor));
        wheel->setAngularVelocity(Vector3f(0, 0, c.spin));
        Step(50);
        EXPECT_NEAR(c.expected, wheel->getAngularVelocity().z, 0.05f)
            << "free spin " << c.freeSpin << ", spun at " << c.spin;
        // Wheels and joints of earlier cases stay in the scene, so each case gets its own place,
        // clear of the others.
        x += 5.0f;
    }
}

// A ball on a hinge about z at its centre is moved off the anchor or tipped off the axis; with
// point projection it is back on the joint at the next step, while a turn about the axis is left.
TEST_F(JointTest, PointProjectionPutsAHingeThatDriftedBackOnItsAxis)
{
    const struct {
        const char* name;
        Vector3f offset;
        Vector3f turnAxis;
        uint32_t projection;
        bool snaps;
    } cases[] = {
        {"moved off the anchor", Vector3f(0.4f, 0.3f, 0.2f), Vector3f(0, 0, 1), NX_JPM_POINT_MINDIST, true},
        {"moved off the anchor, no projection", Vector3f(0.4f, 0.3f, 0.2f), Vector3f(0, 0, 1), NX_JPM_NONE, false},
        {"tipped off the axis", Vector3f(), Vector3f(0, 1, 0), NX_JPM_POINT_MINDIST, true},
    };
    float x = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        NxActor* ball = Ball(Vector3f(x, 0, 0), 1.0f, false);
        NxRevoluteJointDesc desc;
        ToWorld(desc, ball, Vector3f(x, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
        desc.projectionMode = c.projection;
        desc.projectionDistance = 0.1f;
        desc.projectionAngle = 0.1f;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(nullptr, joint);
        // One step in the proper position comes first, so the ball is moved away from a joint that
        // is already running.
        Step();
        ball->setGlobalPosition(Vector3f(x, 0, 0) + c.offset);
        // A quaternion holds the sine and cosine of half the angle, so 0.5 here makes a turn of 1
        // rad.
        ball->setGlobalOrientationQuat(Quaternionf(c.turnAxis.x * std::sin(0.5f), c.turnAxis.y * std::sin(0.5f),
                                                   c.turnAxis.z * std::sin(0.5f), std::cos(0.5f)));
        float drift = 0.0f, tipped = 0.0f;
        for (int step = 0; step < 5; ++step)
        {
            Step();
            // The ball's frame as seen from the world's frame. Its position is the drift off the
            // anchor, and its rotation combines the turn about the hinge with any tilt.
            const NxPose relative = Inverse(NxJointFrame(joint->Common(), 1)) * NxJointFrame(joint->Common(), 0);
            // A turn about the frame's x changes only w and x, so w² + x² stays 1 and the tilt
            // reads 0. A tilt of 1 rad across the axis leaves cos²(0.5), which gives 1 rad back.
            // The minimum with 1 keeps rounding from handing acos a value outside its domain.
            const Quaternionf q = relative.GetRotation();
            drift = std::max(drift, Magnitude(relative.position));
            // The turn off the frames' x (the hinge axis).
            tipped = std::max(tipped, 2.0f * std::acos(std::min(1.0f, std::sqrt(q.w * q.w + q.x * q.x))));
        }
        if (c.snaps)
        {
            // The drift is the largest over all five steps, so the first step alone would fail the
            // test if the ball were not yet back.
            EXPECT_LT(drift, 1e-3f) << "back on the anchor at the first step, and it stays there";
            EXPECT_LT(tipped, 1e-3f) << "back on the axis";
        }
        else
            EXPECT_GT(drift, 1e-3f) << "the solver alone brings it back over steps";
    }
}

TEST_F(JointTest, RevoluteLimitsStopTheTurnAtTheLimitWithoutOvershootOrWrapping)
{
    // Spun about the axis against each limit: the angle, followed across turns, comes to the
    // limit and no further, also where the limit lies near or beyond a half turn.
    const float degree = kPi / 180.0f;
    // The limits are in degrees. The spin is a speed in m/s for a pendulum, which hangs 1 m below
    // its anchor under gravity, and in rad/s for a free ball, which turns about its own centre
    // without gravity.
    const struct {
        const char* name;
        float low, high;
        bool pendulum;
        float spin;
    } cases[] = {{"pendulum, +-30", -30, 30, true, 4.0f},
                 {"pendulum, +-30, the other way", -30, 30, true, -4.0f},
                 {"free, +-170", -170, 170, false, 10.0f},
                 {"free, -90..270, up", -90, 270, false, 10.0f},
                 {"free, -90..270, down", -90, 270, false, -10.0f},
                 {"free, -300..-200, down", -300, -200, false, -10.0f}};
    float x = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        x += 5.0f;
        NxActor* ball = Ball(Vector3f(x, 0, 0), 1.0f, c.pendulum);
        NxRevoluteJointDesc desc;
        ToWorld(desc, ball, Vector3f(x, c.pendulum ? 1.0f : 0.0f, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
        desc.limit.low.value = c.low * degree;
        desc.limit.high.value = c.high * degree;
        desc.flags = NX_RJF_LIMIT_ENABLED;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(nullptr, joint);
        if (c.pendulum)
            ball->setLinearVelocity(Vector3f(c.spin, 0, 0));
        else
            ball->setAngularVelocity(Vector3f(0, 0, c.spin));
        // The last -300..-200 case starts outside its range and is brought into it first.
        float followed = joint->isRevoluteJoint()->getAngle(), measured = followed;
        float highest = followed, lowest = followed;
        // The sign of the spin picks the limit under test; the other one is not checked.
        const float target = c.spin > 0.0f ? c.high : c.low;
        bool reached = false;
        for (int step = 0; step < 100; ++step)
        {
            Step();
            const float now = joint->isRevoluteJoint()->getAngle();
            // Adds the shortest way from the last reading to this one, so the sum runs on across a
            // wrap. From 179 to -179 degrees the raw change is -358, the remainder is +2, and the
            // angle followed becomes 181. This needs each step to turn less than half a turn.
            followed += std::remainder(now - measured, 2.0f * kPi);
            measured = now;
            // Extremes count only from the first time the angle is within 2 degrees of the limit.
            // After that the flag keeps every later step in, also when the ball bounces back.
            if (reached || std::fabs(followed - target * degree) < 2.0f * degree)
            {
                reached = true;
                highest = std::max(highest, followed);
                lowest = std::min(lowest, followed);
            }
        }
        EXPECT_TRUE(reached);
        // The table is in degrees, so the quarter degree of tolerance is added before the
        // conversion to radians.
        if (c.spin > 0.0f)
            EXPECT_LT(highest, (c.high + 0.25f) * degree) << highest / degree;
        else
            EXPECT_GT(lowest, (c.low - 0.25f) * degree) << lowest / degree;
    }
}

TEST_F(JointTest, DistanceJointsKeepTheirRangeHardOrPullBackSoftly)
{
    // Hard range 1..2 (the spring flag without a spring): a ball thrown about stays within it.
    NxActor* ball = Ball(Vector3f(0, -1.5f, 0));
    ball->setLinearVelocity(Vector3f(3, -4, 1));
    NxDistanceJointDesc hard;
    ToWorld(hard, ball, Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    // ToWorld puts both anchors at the same point, which would start the joint at distance 0,
    // below its minimum. Attaching at the ball's centre instead starts it at 1.5, inside the
    // range.
    hard.localAnchor[0] = Vector3f();
    hard.minDistance = 1.0f;
    hard.maxDistance = 2.0f;
    hard.flags = NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    NxJoint* joint = scene->createJoint(hard);
    ASSERT_NE(nullptr, joint);
    float nearest = 10.0f, farthest = 0.0f;
    for (int step = 0; step < 200; ++step)
    {
        Step();
        // The joint limits the distance between the two anchors in the world, so that is measured,
        // not the slip a hinge would show.
        const float distance = Magnitude(WorldAnchor(*joint, 0) - WorldAnchor(*joint, 1));
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    EXPECT_GT(nearest, 0.98f);
    EXPECT_LT(farthest, 2.02f);
    EXPECT_GT(farthest, 1.99f) << "the throw reached the maximum";

    // Soft range: a hanging ball stretches its spring by m g / k beyond the maximum.
    NxActor* weight = Ball(Vector3f(5, -1.5f, 0));
    NxDistanceJointDesc soft;
    ToWorld(soft, weight, Vector3f(5, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    // Moved to the ball's centre for the same reason as above; the weight starts at 1.5, half a
    // metre beyond its maximum, and the spring pulls it back.
    soft.localAnchor[0] = Vector3f();
    soft.maxDistance = 1.0f;
    soft.spring = NxSpringDesc(200.0f, 10.0f, 0.0f);
    soft.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    NxJoint* spring = scene->createJoint(soft);
    ASSERT_NE(nullptr, spring);
    // With a damper of 10 on 1 kg the weight bobs before it settles, so it gets many steps to come
    // to rest at 1 + 9.81 / 200, about 1.049 m.
    Step(300);
    EXPECT_NEAR(1.0f + 9.81f / 200.0f, Magnitude(WorldAnchor(*spring, 0) - WorldAnchor(*spring, 1)), 0.01f);
}

TEST_F(JointTest, ALockedSixDegreeJointCarriesABodyWithItsPartner)
{
    NxActor* carrier = Ball(Vector3f(0, 0, 0));
    NxActor* load = Ball(Vector3f(1, 0.5f, 0));
    // Only the carrier spins at first. The joint must pass the motion on to the load, so the lock
    // is tested while both bodies turn and fall.
    carrier->setAngularVelocity(Vector3f(0, 0, 2));
    NxD6JointDesc desc;
    desc.actor[0] = load;
    desc.actor[1] = carrier;
    desc.localAnchor[0] = Vector3f();
    // The load's centre in the carrier's coordinates. Both anchors start at the same world point,
    // so the joint has no error to correct at the first step.
    desc.localAnchor[1] = Vector3f(1, 0.5f, 0);
    desc.localAxis[0] = desc.localAxis[1] = Vector3f(1, 0, 0);
    desc.localNormal[0] = desc.localNormal[1] = Vector3f(0, 1, 0);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.twistMotion = desc.swing1Motion = desc.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
    ASSERT_NE(nullptr, scene->createJoint(desc));
    // The load's pose in the carrier's coordinates. The common fall and turn cancel out, so any
    // change after the steps is give in the joint.
    const NxPose relative = Inverse(carrier->getGlobalPose()) * load->getGlobalPose();
    Step(50);
    const NxPose now = Inverse(carrier->getGlobalPose()) * load->getGlobalPose();
    // Guards against an empty pass: bodies that never moved would also keep their relative pose.
    EXPECT_LT(carrier->getGlobalPosition().y, -1.0f) << "both fell";
    EXPECT_LT(Magnitude(now.position - relative.position), 2e-3f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(relative.rotation[i], now.rotation[i], 2e-3f);
}

TEST_F(JointTest, AJointBreaksOnceWhenItsForceExceedsTheLimitAndNeverAtTheLargestFloat)
{
    // A 1000 kg ball hanging on limits of the largest float never breaks them.
    NxActor* heavy = Ball(Vector3f(0, 0, 0), 1000.0f);
    NxRevoluteJointDesc strong;
    ToWorld(strong, heavy, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    strong.maxForce = strong.maxTorque = NX_MAX_REAL;
    NxJoint* unbreakable = scene->createJoint(strong);
    ASSERT_NE(nullptr, unbreakable);
    // At the bottom of the swing the joint has to supply 1000 * 25 / 1 N for the curve and 9810 N
    // for the weight, about 35 kN in all.
    heavy->setLinearVelocity(Vector3f(5, 0, 0));
    Step(100);
    EXPECT_TRUE(notify.breaks.empty());
    EXPECT_EQ(NX_JS_SIMULATING, unbreakable->getState());

    // A 1 kg ball held against gravity needs 9.81 N: a limit of 5 N breaks at the first step.
    NxActor* ball = Ball(Vector3f(5, 0, 0));
    NxRevoluteJointDesc weak;
    ToWorld(weak, ball, Vector3f(5, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    weak.maxForce = 5.0f;
    NxJoint* joint = scene->createJoint(weak);
    ASSERT_NE(nullptr, joint);
    Step();
    ASSERT_EQ(1u, notify.breaks.size());
    EXPECT_EQ(joint, notify.breaks[0].joint);
    // The recorder copied the state during the notification. By now the joint has been released,
    // so its pointer may be compared but not followed.
    EXPECT_EQ(NX_JS_BROKEN, notify.breaks[0].state);
    // The notification reports an impulse, force times step length, not a force; for 1 kg held up
    // over one step that is 9.81 * kStep, checked to 5 percent.
    EXPECT_NEAR(9.81f * kStep, notify.breaks[0].impulse, 0.05f * 9.81f * kStep) << "the step's impulse";
    EXPECT_EQ(1u, scene->getNbJoints()) << "released on the notification's answer";
    Step(10);
    EXPECT_EQ(1u, notify.breaks.size()) << "once";
    EXPECT_LT(ball->getGlobalPosition().y, -0.1f) << "falling freely";

    // A notification that keeps the joint leaves it broken in the scene until loaded again.
    notify.release = false;
    NxActor* other = Ball(Vector3f(10, 0, 0));
    weak.actor[0] = other;
    // Only the world anchor changes. The ball again hangs 1 m below its anchor, so the local
    // anchor already in the description still fits.
    weak.localAnchor[1] = Vector3f(10, 1, 0);
    // With the force limit out of reach, only the torque limit can break this joint.
    weak.maxForce = NX_MAX_REAL;
    weak.maxTorque = 0.01f;
    // The spin is about x, across the hinge axis z, so the joint has to stop it. For a solid ball
    // that takes an angular impulse of 0.004 * 5 = 0.02, far more than a torque of 0.01 gives in
    // one short step.
    other->setAngularVelocity(Vector3f(5, 0, 0));
    NxJoint* twisted = scene->createJoint(weak);
    Step();
    ASSERT_EQ(2u, notify.breaks.size()) << "the torque about the anchor broke it";
    EXPECT_EQ(NX_JS_BROKEN, twisted->getState());
    // The unbreakable joint and this one, which stays because the notification answered false.
    EXPECT_EQ(2u, scene->getNbJoints());
    NxRevoluteJointDesc reload;
    twisted->isRevoluteJoint()->saveToDesc(reload);
    reload.maxTorque = NX_MAX_REAL;
    // A broken joint can still be saved and loaded, and a successful load is what sets it
    // simulating again.
    ASSERT_TRUE(twisted->isRevoluteJoint()->loadFromDesc(reload));
    EXPECT_EQ(NX_JS_SIMULATING, twisted->getState());
}

TEST_F(JointTest, AReleasedActorLeavesItsJointsUnboundAndNoMemoryIsLeft)
{
    NxActor* a = Ball(Vector3f(0, 0, 0));
    NxActor* b = Ball(Vector3f(1, 0, 0));
    NxRevoluteJointDesc desc;
    desc.actor[0] = a;
    desc.actor[1] = b;
    // Both anchors name the world point (0.5, 0, 0), midway between the balls, so the joint starts
    // without error.
    desc.localAnchor[0] = Vector3f(0.5f, 0, 0);
    desc.localAnchor[1] = Vector3f(-0.5f, 0, 0);
    desc.localAxis[0] = desc.localAxis[1] = Vector3f(0, 0, 1);
    desc.localNormal[0] = desc.localNormal[1] = Vector3f(1, 0, 0);
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(nullptr, joint);
    Step(5);
    // Releasing the actor does not release its joint: the pointer stays valid, and the joint goes
    // to the unbound state.
    scene->releaseActor(*b);
    EXPECT_EQ(NX_JS_UNBOUND, joint->getState());
    NxActor* actors[2];
    // The slots keep their order: the remaining actor stays in slot 0, and the released one reads
    // as null.
    joint->getActors(&actors[0], &actors[1]);
    EXPECT_EQ(a, actors[0]);
    EXPECT_EQ(nullptr, actors[1]);
    // Stepping with an unbound joint in the scene must work, and losing an actor is not a break,
    // so no notification may come.
    Step(5);
    EXPECT_TRUE(notify.breaks.empty());
    // A joint still in the scene goes with it.
    NxRevoluteJointDesc again;
    // The ball has fallen by now, and ToWorld takes its current position, so the new joint still
    // starts with its anchors together.
    ToWorld(again, a, Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0));
    ASSERT_NE(nullptr, scene->createJoint(again));
    Step(5);
    // The scene, the remaining ball and both joints, one of them unbound, are still there, so this
    // one call has to free them all.
    sdk->release();
    // Cleared so that the fixture's pointer no longer names the released SDK.
    sdk = nullptr;
    EXPECT_EQ(0u, allocator.liveBytes);
}

}  // namespace

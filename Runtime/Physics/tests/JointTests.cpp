// The joint components over the kit: the type trees and round trips of the hinge, fixed and
// spring joints; the base rules (break limits, connected body, axis, anchor and frames, inactive
// partners and setters); the hinge's pendulum, limits, motor and flags; the spring joint's range;
// and breaking, deactivation, reloading and destruction around the kit joint.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Core/Math/VectorHelpers.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/tests/JointTestSupport.h"

namespace {

// Adds the three joints to one body, compares their type trees with the stored goldens, then
// writes the hinge and the fixed joint into bytes and reads them into newly made objects. A field
// that is not stored shows up as the target's own default, not as the written value.
TEST_F(JointTest, TypeTreesListTheFieldsInOrderAndValuesRoundTrip)
{
    Rigidbody& body = Body("Body", Vector3f());
    // The later casts rely on this order: index 0 is the hinge, 1 the fixed joint, 2 the spring
    // joint.
    Joint* joints[] = {&AddJoint<HingeJoint>(body), &AddJoint<FixedJoint>(body), &AddJoint<SpringJoint>(body)};
    for (Joint* joint : joints)
        ExpectTypeTreeMatchesGolden(*joint);

    // A hinge's values survive a round trip; the limits' hardness values are not stored.
    HingeJoint& hinge = *static_cast<HingeJoint*>(joints[0]);
    JointLimits limits;
    limits.min = -20, limits.max = 45, limits.minBounce = 0.25f, limits.maxBounce = 0.5f;
    // A value other than 0 is needed here, since the copy's 0 below then proves that the hardness
    // was left out of the stream.
    limits.minHardness = limits.maxHardness = 0.75f;
    hinge.SetLimits(limits);
    // The last value is the target position in degrees. Setting a spring does not switch it on, so
    // the copy's use flag is still expected to be false.
    hinge.SetSpring(JointSpring{3, 0.5f, 10});
    hinge.SetMotor(JointMotor{90, 7, 1});
    hinge.SetUseMotor(true);
    hinge.SetBreakForce(12);
    hinge.SetAxis(Vector3f(0, 0, 1));
    HingeJoint& copy = Make<HingeJoint>();
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(hinge, bytes);
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(-20.0f, copy.GetLimits().min);
    EXPECT_EQ(45.0f, copy.GetLimits().max);
    EXPECT_EQ(0.25f, copy.GetLimits().minBounce);
    EXPECT_EQ(0.5f, copy.GetLimits().maxBounce);
    EXPECT_EQ(0.0f, copy.GetLimits().minHardness);
    EXPECT_EQ(0.0f, copy.GetLimits().maxHardness);
    EXPECT_EQ(10.0f, copy.GetSpring().targetPosition);
    EXPECT_EQ(1, copy.GetMotor().freeSpin);
    EXPECT_TRUE(copy.GetUseMotor());
    EXPECT_FALSE(copy.GetUseSpring());
    EXPECT_EQ(12.0f, copy.GetBreakForce());
    // The break torque was never set, so this is the default, and it shows that infinity passes
    // through the stream intact.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), copy.GetBreakTorque());
    EXPECT_EQ(Vector3f(0, 0, 1), copy.GetAxis());

    // A fixed joint from a file has the constructor's anchor, axis and automatic anchor.
    FixedJoint& fixed = *static_cast<FixedJoint*>(joints[1]);
    // The three values set here differ from the defaults, so that finding the defaults in the
    // loaded joint proves the fields are not stored.
    fixed.SetAnchor(Vector3f(1, 2, 3));
    fixed.SetAxis(Vector3f(0, 1, 0));
    fixed.SetAutoConfigureConnectedAnchor(false);
    FixedJoint& loaded = Make<FixedJoint>();
    WriteObjectToVector(fixed, bytes);
    ReadObjectFromVector(loaded, bytes);
    EXPECT_EQ(Vector3f(), loaded.GetAnchor());
    EXPECT_EQ(Vector3f(1, 0, 0), loaded.GetAxis());
    EXPECT_TRUE(loaded.GetAutoConfigureConnectedAnchor());

    // No setter has touched this joint, so these are the values it got when it was added by name.
    SpringJoint& spring = *static_cast<SpringJoint*>(joints[2]);
    EXPECT_EQ(0.5f, spring.GetMaxDistance()) << "reset";
    EXPECT_EQ(2.0f, spring.GetSpring());
    EXPECT_EQ(0.2f, spring.GetDamper());
}

// The stored infinity is turned into the largest finite float for the kit. The test then loads the
// joint heavily to show that this value works as "unbreakable".
TEST_F(JointTest, InfiniteBreakLimitsReachTheKitAsTheLargestFloatAndAHeavyBodyNeverBreaksThem)
{
    Rigidbody& body = Body("Heavy", Vector3f(0, 0, 0), 1000.0f);
    HingeJoint& hinge = AddJoint<HingeJoint>(body);
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.Create();
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(3.4028235e38f, desc.maxForce);
    EXPECT_EQ(3.4028235e38f, desc.maxTorque);
    // The kit joint carries a pointer to its component, which ties the two together.
    EXPECT_EQ(&hinge, desc.userData);
    BreakRecorder& recorder = AddRecorder(body);
    // The hinge's axis is still local x, so this push runs along it and cannot turn into a swing.
    // The joint has to absorb 1000 * 3 = 3000 units of momentum as well as the weight.
    body.SetVelocity(Vector3f(3, 0, 0));
    Steps(100);
    EXPECT_TRUE(recorder.impulses.empty());
    EXPECT_EQ(1u, KitJointCount());
    EXPECT_EQ(NX_JS_SIMULATING, hinge.GetKitJoint()->getState());
}

// Checks how a hinge derives its two kit frames from the stored axis and anchor, and that a joint
// cannot connect a body to itself.
TEST_F(JointTest, TheBaseRulesShapeTheFramesAndPartners)
{
    // A connected body that is the own body is cleared.
    Rigidbody& body = Body("Body", Vector3f(1, 2, 3));
    HingeJoint& hinge = AddJoint<HingeJoint>(body);
    hinge.SetConnectedBody(&body);
    // The setter is given the own body as it is; the reference is expected to be gone after the
    // consistency check.
    hinge.CheckConsistency();
    EXPECT_EQ(nullptr, static_cast<Rigidbody*>(hinge.GetConnectedBody()));

    // Inputs as a script would set them, and the unit axis and normal expected in the kit. The
    // normal is the normalized cross product of axis and anchor: z cross y gives (-1, 0, 0). Where
    // anchor and axis are parallel or the anchor is zero, that product vanishes and
    // OrthoNormalVector of the axis takes its place.
    struct Case {
        const char* name;
        Vector3f axis, anchor;
        Vector3f kitAxis, kitNormal;
    };
    const Case cases[] = {
        {"an axis and a perpendicular anchor", Vector3f(0, 0, 2), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(-1, 0, 0)},
        {"a zero axis is local x", Vector3f(), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},
        {"an axis below the shortest length is local x", Vector3f(0.002f, 0, 0.002f), Vector3f(0, 1, 0),
         Vector3f(1, 0, 0), Vector3f(0, 0, 1)},
        {"an anchor along the axis", Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(1, 0, 0),
         OrthoNormalVector(Vector3f(1, 0, 0))},
        {"an anchor at the origin", Vector3f(0, 1, 0), Vector3f(), Vector3f(0, 1, 0), OrthoNormalVector(Vector3f(0, 1, 0))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The setters re-apply anchors, then axes and normals (from the current anchor), to the
        // live kit joint.
        Rigidbody& own = Body(c.name, Vector3f(1, 2, 3));
        // The joint is live as soon as it is added to an active object, so the setters below reach
        // the kit without a call of Create.
        HingeJoint& joint = AddJoint<HingeJoint>(own);
        joint.SetAnchor(c.anchor);
        joint.SetAxis(c.axis);
        const NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(joint);
        // Both frames expect the same vectors, because the body is not rotated and its local
        // directions are therefore world directions.
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NEAR(0.0f, Magnitude(desc.localAxis[i] - c.kitAxis), 1e-5f) << i;
            EXPECT_NEAR(0.0f, Magnitude(desc.localNormal[i] - c.kitNormal), 1e-5f) << i;
        }
        // No connected body: frame 1 and the automatic connected anchor are world positions.
        EXPECT_EQ(c.anchor, desc.localAnchor[0]);
        // For the anchor (0, 1, 0) this is (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
        EXPECT_EQ(Vector3f(1, 2, 3) + c.anchor, desc.localAnchor[1]);
        EXPECT_EQ(Vector3f(1, 2, 3) + c.anchor, joint.GetConnectedAnchor());
        EXPECT_EQ(own.GetActor(), desc.actor[0]);
        // A null actor stands for the world in the kit.
        EXPECT_EQ(nullptr, desc.actor[1]);
    }
}

// Follows one hinge through changes of the partner's and the own body's active state, telling
// apart what takes effect at once, what waits for the next creation and what is merely stored.
TEST_F(JointTest, InactivePartnersCountAsTheWorldAndInactiveSettersOnlyStore)
{
    Rigidbody& body = Body("Body", Vector3f(0, 0, 0));
    Rigidbody& partner = Body("Partner", Vector3f(3, 0, 0));
    // The partner has to be inactive before the hinge is created, so that the creation finds no
    // usable partner.
    partner.GetGameObject()->SetActive(false);
    HingeJoint& hinge = AddJoint<HingeJoint>(body);
    hinge.SetConnectedBody(&partner);
    hinge.Create();
    EXPECT_EQ(nullptr, KitDesc<NxRevoluteJointDesc>(hinge).actor[1]) << "an inactive partner is the world";
    partner.GetGameObject()->SetActive(true);
    EXPECT_EQ(nullptr, KitDesc<NxRevoluteJointDesc>(hinge).actor[1]) << "not rebuilt until created again";
    // Creating again picks up the now active partner. The world anchor (0, 0, 0) becomes (0, 0, 0)
    // - (3, 0, 0) = (-3, 0, 0) in the partner's space.
    hinge.Create();
    EXPECT_EQ(partner.GetActor(), KitDesc<NxRevoluteJointDesc>(hinge).actor[1]);
    // Frame 1 of a partner is in its local space: the automatic anchor too.
    EXPECT_EQ(Vector3f(-3, 0, 0), hinge.GetConnectedAnchor());

    // Deactivating releases the kit joint; setters then only store; activating creates it anew
    // with fresh frames.
    body.GetGameObject()->SetActive(false);
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(0u, KitJointCount());
    hinge.SetAnchor(Vector3f(0, 2, 0));
    hinge.SetAxis(Vector3f(0, 1, 0));
    // With the automatic anchor left on, the next creation would compute the connected anchor and
    // replace the one set below.
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetConnectedAnchor(Vector3f(1, 1, 1));
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    // Moves the body while no kit joint exists. An automatic anchor would now come out as (0, 5,
    // 0) + (0, 2, 0) - (3, 0, 0) = (-3, 7, 0), which cannot be mistaken for the stored (1, 1, 1).
    TransformOf(*body.GetGameObject()->QueryComponent<BoxCollider>()).SetPosition(Vector3f(0, 5, 0));
    body.GetGameObject()->SetActive(true);
    ASSERT_NE(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(1u, KitJointCount());
    NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(Vector3f(0, 2, 0), desc.localAnchor[0]);
    EXPECT_EQ(Vector3f(0, 1, 0), desc.localAxis[0]);
    EXPECT_EQ(Vector3f(1, 1, 1), desc.localAnchor[1]) << "the connected anchor as stored";

    // A reload of a live joint keeps its frames, even when the body moved since.
    TransformOf(*body.GetGameObject()->QueryComponent<BoxCollider>()).SetPosition(Vector3f(0, 9, 0));
    // Kept to show that Create updates the live kit joint in place: the same pointer must come
    // back, with the new flag and the old anchor.
    NxJoint* live = hinge.GetKitJoint();
    hinge.SetUseLimits(true);
    hinge.Create();
    EXPECT_EQ(live, hinge.GetKitJoint());
    desc = KitDesc<NxRevoluteJointDesc>(hinge);
    EXPECT_EQ(Vector3f(0, 2, 0), desc.localAnchor[0]);
    EXPECT_EQ(uint32_t(NX_RJF_LIMIT_ENABLED), desc.flags);
}

// Starts a pendulum 1.5 below its pivot and tracks the worst error over the whole run, so that a
// brief slip in the middle is caught too.
TEST_F(JointTest, ABodyOnAHingeToTheWorldSwingsAboutTheAxisOnly)
{
    Rigidbody& body = Body("Pendulum", Vector3f(0, 0, 0));
    HingeJoint& hinge = AddJoint<HingeJoint>(body);
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetAnchor(Vector3f(0, 1.5f, 0));
    // The push is at right angles to the axis. The speed of 1.5 can lift the body by at most 1.5 *
    // 1.5 / (2 * 9.81) = 0.115, which is about 0.57 sideways on this radius; the test asks for
    // 0.3.
    body.SetVelocity(Vector3f(1.5f, 0, 0));
    Transform& transform = *body.GetGameObject()->QueryTransform();
    float slip = 0.0f, tilt = 0.0f, widest = 0.0f;
    // At 0.02 seconds a step this is 4 seconds, longer than one full swing of about 2.5 seconds.
    for (int step = 0; step < 200; ++step)
    {
        Steps(1);
        // The anchor written back into the transform stays on the world anchor.
        slip = std::max(slip, Magnitude(transform.TransformPoint(Vector3f(0, 1.5f, 0)) - Vector3f(0, 1.5f, 0)));
        // Two errors share this maximum: drifting along the axis, and the body's z direction
        // leaning away from it.
        tilt = std::max(tilt, std::fabs(transform.GetPosition().z));
        tilt = std::max(tilt, Magnitude(transform.TransformDirection(Vector3f(0, 0, 1)) - Vector3f(0, 0, 1)));
        widest = std::max(widest, std::fabs(transform.GetPosition().x));
    }
    EXPECT_LT(slip, 1e-3f);
    EXPECT_LT(tilt, 1e-3f);
    EXPECT_GT(widest, 0.3f) << "it swung";
}

// A fixed joint holds the pose the bodies had when its frames were set up: a body welded to the
// world stays where it was under gravity, and a body welded to a falling, spinning one keeps its
// place and turn relative to it.
TEST_F(JointTest, AFixedJointHoldsThePoseTheBodiesHadWhenItWasSetUp)
{
    Rigidbody& hanging = Body("Hanging", Vector3f(-5, 2, 0));
    AddJoint<FixedJoint>(hanging);
    Transform& hangingTransform = *hanging.GetGameObject()->QueryTransform();

    Rigidbody& carrier = Body("Carrier", Vector3f(5, 2, 0));
    Rigidbody& rider = Body("Rider", Vector3f(6.5f, 2.5f, 0));
    Transform& carrierTransform = *carrier.GetGameObject()->QueryTransform();
    Transform& riderTransform = *rider.GetGameObject()->QueryTransform();
    // A turn of 0.5 radians about z; a quaternion holds the sine and cosine of half the angle. It
    // must be set before the weld is created, since the frames capture the pose of that moment.
    riderTransform.SetRotation(Quaternionf(0.0f, 0.0f, std::sin(0.25f), std::cos(0.25f)));
    FixedJoint& weld = AddJoint<FixedJoint>(rider);
    weld.SetConnectedBody(&carrier);
    // Adding the joint made it live against the world. This creation sets the frames up anew
    // between rider and carrier.
    weld.Create();
    // In the carrier's space the rider sits at (6.5, 2.5, 0) - (5, 2, 0) = (1.5, 0.5, 0).
    const Vector3f offset = carrierTransform.InverseTransformPoint(riderTransform.GetPosition());
    const Quaternionf turn = Conjugate(carrierTransform.GetRotation()) * riderTransform.GetRotation();
    // Spins the carrier alone, so the rider can keep its relative pose only if the weld drags it
    // along.
    carrier.SetAngularVelocity(Vector3f(0, 0, 2));

    float hangingDrift = 0.0f, offsetDrift = 0.0f, turnDrift = 0.0f;
    for (int step = 0; step < 100; ++step)
    {
        Steps(1);
        hangingDrift = std::max(hangingDrift, Magnitude(hangingTransform.GetPosition() - Vector3f(-5, 2, 0)));
        // The position alone would miss a body turning on the spot, so a direction is compared as
        // well.
        hangingDrift = std::max(hangingDrift, Magnitude(hangingTransform.TransformDirection(Vector3f(1, 0, 0)) -
                                                        Vector3f(1, 0, 0)));
        offsetDrift = std::max(offsetDrift, Magnitude(carrierTransform.InverseTransformPoint(
                                                          riderTransform.GetPosition()) - offset));
        const Quaternionf now = Conjugate(carrierTransform.GetRotation()) * riderTransform.GetRotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The
        // result is 1 minus the cosine of half the angle between the two turns, so the bound of
        // 1e-5 allows about 0.009 radians, or half a degree.
        turnDrift = std::max(turnDrift, 1.0f - std::fabs(Dot(now, turn)));
    }
    EXPECT_LT(hangingDrift, 2e-3f);
    EXPECT_LT(offsetDrift, 2e-3f);
    EXPECT_LT(turnDrift, 1e-5f);
    EXPECT_LT(carrierTransform.GetPosition().y, 0.0f) << "the pair fell";
}

// A wheel body on a hinge motor of 90 degrees a second, spun at twice that: a braking motor slows
// it to the target, a free-spinning one lets it run on (without drag and gravity).
TEST_F(JointTest, AFreeSpinningHingeMotorLetsAFasterWheelRunOn)
{
    // 90 degrees a second in radians, the unit of the body's angular velocity.
    const float target = 0.5f * kPi;
    for (int freeSpin : {0, 1})
    {
        SCOPED_TRACE(freeSpin);
        // The first wheel is still in the scene during the second pass, so the second one is
        // placed 10 away from it.
        Rigidbody& wheel = Body("Wheel", Vector3f(10.0f * float(freeSpin), 0, 0));
        wheel.SetUseGravity(false);
        wheel.SetAngularDrag(0.0f);
        HingeJoint& hinge = AddJoint<HingeJoint>(wheel);
        hinge.SetAxis(Vector3f(0, 0, 1));
        hinge.SetMotor(JointMotor{90, 100, freeSpin});
        hinge.SetUseMotor(true);
        hinge.Create();
        // Set after the motor is in place, at twice the target: pi radians a second, which a
        // braking motor must halve within the 25 steps, or half a second.
        wheel.SetAngularVelocity(Vector3f(0, 0, 2.0f * target));
        Steps(25);
        EXPECT_NEAR(freeSpin != 0 ? 2.0f * target : target, wheel.GetAngularVelocity().z, 0.05f);
    }
}

// Checks the conversion from degrees to radians and the flag bits, then that the limits hold in
// simulation, and last how angles out of range are reported.
TEST_F(JointTest, HingeLimitsMotorAndSpringReachTheKitInRadiansWithTheirFlags)
{
    Rigidbody& body = Body("Body", Vector3f());
    HingeJoint& hinge = AddJoint<HingeJoint>(body);
    JointLimits limits;
    // The limits are given in reverse on purpose. The kit must receive -30 as the low one,
    // together with the bounce of 0.75 that was set beside it, and 30 as the high one with 0.25.
    limits.min = 30, limits.minBounce = 0.25f, limits.max = -30, limits.maxBounce = 0.75f;
    hinge.SetLimits(limits);
    hinge.SetMotor(JointMotor{360, 5, 1});
    hinge.SetSpring(JointSpring{4, 0.5f, 90});
    struct Case {
        bool limits, motor, spring;
        uint32_t flags;
    };
    // The flags are bits: 1 for limits, 2 for the motor, 4 for the spring, so all three together
    // give 7.
    const Case cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                          {false, false, true, 4}, {true, true, true, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        hinge.SetUseLimits(c.limits);
        hinge.SetUseMotor(c.motor);
        hinge.SetUseSpring(c.spring);
        hinge.Create();
        const NxRevoluteJointDesc desc = KitDesc<NxRevoluteJointDesc>(hinge);
        EXPECT_EQ(c.flags, desc.flags);
        // Off or on, the values are passed.
        EXPECT_NEAR(2 * kPi, desc.motor.velTarget, 1e-5f);
        EXPECT_EQ(5.0f, desc.motor.maxForce);
        EXPECT_EQ(1u, desc.motor.freeSpin);
        EXPECT_NEAR(-kPi / 6, desc.limit.low.value, 1e-6f);
        EXPECT_EQ(0.75f, desc.limit.low.restitution) << "each bounce goes with its limit";
        EXPECT_NEAR(kPi / 6, desc.limit.high.value, 1e-6f);
        EXPECT_EQ(0.25f, desc.limit.high.restitution);
        EXPECT_EQ(0.0f, desc.limit.low.hardness);
        EXPECT_EQ(4.0f, desc.spring.spring);
        EXPECT_NEAR(kPi / 2, desc.spring.targetValue, 1e-6f);
    }

    // Limits hold: spun hard about the axis, the body stops at 30 degrees.
    body.SetAngularVelocity(Vector3f(6, 0, 0));
    // The last case left everything on. Motor and spring are switched off so that the limits alone
    // act on the spin.
    hinge.SetUseMotor(false);
    hinge.SetUseSpring(false);
    hinge.Create();
    float highest = 0.0f;
    // At 6 radians a second a step turns about 0.12, so the limit of 0.524 is met around the fifth
    // step. The remaining steps show whether it holds.
    for (int step = 0; step < 50; ++step)
    {
        Steps(1);
        // The sign of the angle depends on the direction of the spin, and both limits are equally
        // far from 0, so the size is enough.
        highest = std::max(highest, std::fabs(hinge.GetKitJoint()->isRevoluteJoint()->getAngle()));
    }
    EXPECT_GT(highest, kPi / 6 - 0.02f) << "it reached the limit";
    EXPECT_LT(highest, kPi / 6 + 0.01f) << "and never past it";
    EXPECT_LT(std::fabs(hinge.GetKitJoint()->isRevoluteJoint()->getAngle()), kPi / 6 + 0.02f) << "held there";

    // An angle beyond 360 degrees is clamped with an error at every creation and kept as stored.
    limits.min = -400;
    limits.max = 20;
    hinge.SetLimits(limits);
    {
        // The capture starts after SetLimits and ends with the block, so its count belongs to this
        // one creation.
        LogCapture log;
        hinge.Create();
        EXPECT_EQ(1u, log.Count());
        ASSERT_EQ(1u, log.GetMessages().size());
        EXPECT_NE(std::string::npos,
                  log.GetMessages()[0].find("Joint limits for hinge joint out of bounds. Limits need to be between -360 "
                                            "and 360 degrees."));
    }
    EXPECT_NEAR(-2 * kPi, KitDesc<NxRevoluteJointDesc>(hinge).limit.low.value, 1e-5f);
    EXPECT_EQ(-400.0f, hinge.GetLimits().min);
    {
        LogCapture log;
        hinge.Create();
        EXPECT_EQ(1u, log.Count()) << "again at the next creation";
    }
    // The minimum is still -400, so both limits are now out of range.
    limits.max = 500;
    hinge.SetLimits(limits);
    LogCapture log;
    hinge.Create();
    EXPECT_EQ(2u, log.Count()) << "once for each limit";
}

// Gives the joint a reversed range and checks that the kit gets it in order, then that the
// distance between the anchors stays inside it. Zero distances and a negative spring follow as
// edge cases.
TEST_F(JointTest, ASpringJointOrdersItsRangeAndKeepsItsAnchorsWithinIt)
{
    Rigidbody& body = Body("Body", Vector3f(0, -1.5f, 0));
    SpringJoint& spring = AddJoint<SpringJoint>(body);
    spring.SetMinDistance(2);
    spring.SetMaxDistance(1);
    // Without spring force, nothing but the two distance limits keeps the anchors within the
    // range. The kit's spring flag is expected even so.
    spring.SetSpring(0);
    spring.SetAnchor(Vector3f());
    spring.SetAutoConfigureConnectedAnchor(false);
    // With no connected body this is a world position. The body starts 1.5 below it, inside the
    // range of 1 to 2.
    spring.SetConnectedAnchor(Vector3f(0, 0, 0));
    spring.Create();
    const NxDistanceJointDesc desc = KitDesc<NxDistanceJointDesc>(spring);
    EXPECT_EQ(1.0f, desc.minDistance);
    EXPECT_EQ(2.0f, desc.maxDistance);
    EXPECT_EQ(uint32_t(NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED), desc.flags);
    EXPECT_EQ(2.0f, spring.GetMinDistance()) << "the stored values stay";
    // The downward part leads away from the world anchor, so the far limit is reached soon: 0.5
    // remains at a speed of 4 or more.
    body.SetVelocity(Vector3f(3, -4, 1));
    // Both start values lie outside the possible range on the wrong side, so the first step
    // replaces them.
    float nearest = 10.0f, farthest = 0.0f;
    for (int step = 0; step < 200; ++step)
    {
        Steps(1);
        const float distance = Magnitude(WorldAnchor(spring, 0) - WorldAnchor(spring, 1));
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    EXPECT_GT(nearest, 0.98f);
    EXPECT_LT(farthest, 2.02f);

    // Both distances 0 pass as they are, and a negative spring is refused by the kit.
    spring.SetMinDistance(0);
    spring.SetMaxDistance(0);
    spring.Create();
    EXPECT_EQ(0.0f, KitDesc<NxDistanceJointDesc>(spring).maxDistance);
    // Removed so that the count of kit joints further down can be 0 only if the negative spring
    // was refused.
    DestroyObjectImmediateChecked(&spring);
    // The joint is added while its object is inactive, so the negative value is merely stored and
    // activation makes the first attempt to create the kit joint.
    body.GetGameObject()->SetActive(false);
    SpringJoint& negative = AddJoint<SpringJoint>(body);
    negative.SetSpring(-1);
    LogCapture log;
    body.GetGameObject()->SetActive(true);
    EXPECT_EQ(nullptr, negative.GetKitJoint());
    EXPECT_EQ(0u, KitJointCount());
    // The refusal leaves the component and its stored value as they were.
    EXPECT_EQ(-1.0f, negative.GetSpring());
}

// A hinge that cannot carry its body breaks in the first step. The break is heard once, and
// component and kit joint are both gone afterwards.
TEST_F(JointTest, ASmallBreakForceBreaksOnceAndTheComponentIsGone)
{
    Rigidbody& body = Body("Body", Vector3f());
    HingeJoint& hinge = AddJoint<HingeJoint>(body);
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.SetBreakForce(1.0f);
    hinge.Create();
    EXPECT_EQ(1.0f, KitDesc<NxRevoluteJointDesc>(hinge).maxForce);
    // Taken in advance because the reference to the hinge dangles once the break has destroyed it.
    const int32_t id = hinge.GetInstanceID();
    BreakRecorder& recorder = AddRecorder(body);
    Steps(1);
    // An assertion that ends the test, since the next line reads the first element.
    ASSERT_EQ(1u, recorder.impulses.size());
    // The body hangs straight below its anchor, so the joint carries its whole weight: 1 * 9.81 *
    // 0.02 = 0.196 in one step. The limit is a force, 1 against a weight of 9.81, while the
    // message reports an impulse.
    EXPECT_NEAR(9.81f * 0.02f, recorder.impulses[0], 0.02f) << "the step's impulse";
    EXPECT_EQ(nullptr, ResolveInstanceID(id));
    EXPECT_EQ(0u, KitJointCount());
    Steps(5);
    EXPECT_EQ(1u, recorder.impulses.size());
    EXPECT_EQ(nullptr, body.GetGameObject()->QueryComponent<HingeJoint>());
}

// Queues a break by hand and destroys the joint before the reports are processed. The event holds
// an instance ID, not a pointer, so delivery can find that the joint is gone, drop the event and
// still empty the queue.
TEST_F(JointTest, ABreakOfAJointDestroyedBeforeDeliveryIsDropped)
{
    Rigidbody& body = Body("Body", Vector3f());
    HingeJoint& hinge = AddJoint<HingeJoint>(body);
    BreakRecorder& recorder = AddRecorder(body);
    BrokenJointEvent event;
    event.impulse = 2.0f;
    // The ID must be read while the hinge still exists.
    event.jointInstanceID = hinge.GetInstanceID();
    m_Manager->GetBrokenJoints().push_back(event);
    DestroyObjectImmediateChecked(&hinge);
    m_Manager->ProcessReports();
    EXPECT_TRUE(recorder.impulses.empty());
    EXPECT_TRUE(m_Manager->GetBrokenJoints().empty());
}

// Covers two kinds of destruction around a live joint: the connected body's object goes first,
// then a message handler tries to destroy the joint that is just breaking.
TEST_F(JointTest, DestroyingTheConnectedBodyOrTheJointFromItsHandlerIsClean)
{
    Rigidbody& body = Body("Body", Vector3f());
    Rigidbody& partner = Body("Partner", Vector3f(0, 2, 0));
    // A kinematic body is not moved by gravity or by joints, so it can hold the other one up.
    partner.SetIsKinematic(true);
    FixedJoint& fixed = AddJoint<FixedJoint>(body);
    fixed.SetConnectedBody(&partner);
    fixed.Create();
    Steps(5);
    EXPECT_NEAR(0.0f, TransformOf(*body.GetGameObject()->QueryComponent<BoxCollider>()).GetPosition().y, 1e-3f)
        << "held by the kinematic partner";
    GameObject* partnerObject = partner.GetGameObject();
    // Taken out of the fixture's list before the destruction, so that no dangling pointer stays
    // there.
    m_GameObjects.erase(std::remove(m_GameObjects.begin(), m_GameObjects.end(), partnerObject), m_GameObjects.end());
    DestroyObjectImmediateChecked(partnerObject);
    // With the velocity advanced before the position, five steps of free fall give 9.81 * 0.02 *
    // 0.02 * (1 + 2 + 3 + 4 + 5) = 0.059, just beyond the 0.05 asked for.
    Steps(5);
    EXPECT_LT(TransformOf(*body.GetGameObject()->QueryComponent<BoxCollider>()).GetPosition().y, -0.05f) << "falling";
    fixed.Create();
    // A fixed joint is a D6 joint in the kit, hence this description type.
    EXPECT_EQ(nullptr, KitDesc<NxD6JointDesc>(fixed).actor[1]) << "created again against the world";

    // A handler that destroys the joint itself gets the deferred form; the joint still goes once.
    fixed.SetBreakForce(0.5f);
    // Hands the new limit to the kit. The weight of 9.81 is far above 0.5, so the next step breaks
    // the joint.
    fixed.Create();
    BreakRecorder& recorder = AddRecorder(body);
    LogCapture log;
    // The recorder stores the impulse before it calls this, so the break is counted even though
    // the handler interferes.
    recorder.onBreak = [&]() { DestroyObjectImmediateChecked(&fixed); };
    // The second step would show a repeated message if the joint were still there to break again.
    Steps(2);
    EXPECT_EQ(1u, recorder.impulses.size());
    EXPECT_EQ(nullptr, body.GetGameObject()->QueryComponent<FixedJoint>());
    EXPECT_EQ(1u, log.Count()) << "the immediate destruction inside the dispatch was refused";
}

}  // namespace

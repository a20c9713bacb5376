// The wheel collider: its type tree and the constructed, reset and renderer-bounds values; the
// shape on a rigidbody (or none, with an error), its descriptor and the refused curve and
// material; the setters' values, scale and wake-ups; awake after load; and a car on four wheels
// settling on its springs, losing a sideways push, rolling on, and having wheels added and removed.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/Physics/tests/TypeTreeGoldenSupport.h"

namespace {

// The fields run slip, value, slip, value, stiffness: the tests below read the second back as
// extremumValue and the fifth as stiffnessFactor.
const WheelFrictionCurve kResetCurve{1, 20000, 2, 10000, 1};

// Set by RecordContext and compared by address only. A static is needed because the hook's
// parameters leave no room for a caller's own pointer.
Object* s_ReportedContext = nullptr;

// Leaves the string and int references untouched, so the message text goes on as it came. Every
// call overwrites the last, so after several messages the context of the latest one remains.
void RecordContext(const char*, std::string&, std::string&, int, std::string&, int&, int, Object* context)
{
    s_ReportedContext = context;
}

// The three extents differ, so a radius of 2 can only come from Y, and the centre is off the
// origin so that copying it shows.
bool RendererBounds(GameObject&, AABB& bounds)
{
    bounds = AABB(Vector3f(0.5f, 0.0f, 0.0f), Vector3f(1, 2, 3));
    return true;
}

// Fixture for wheels on a live scene. The body has to exist before its wheels, because a wheel
// gets its shape on the actor of a rigidbody on its own game object or on a parent. Chassis
// therefore comes first, then Wheel or AddCarWheel, then Steps to let the simulation run. The
// static helpers read the resulting state straight from the physics objects.
class WheelTest : public ColliderTest {
protected:
    /// A root with a rigidbody of the mass over a box of the size.
    Rigidbody& Chassis(const char* name, const Vector3f& position, float mass, const Vector3f& size)
    {
        BoxCollider& box = MakeBox(name, position);
        box.SetSize(size);
        AddComponentsByName(*box.GetGameObject(), "Rigidbody", nullptr);
        Rigidbody& body = *box.GetGameObject()->QueryComponent<Rigidbody>();
        body.SetMass(mass);
        return body;
    }

    /// A wheel on a child of the body at the offset from the body's position.
    WheelCollider& Wheel(Rigidbody& body, const Vector3f& offset)
    {
        Transform& parent = *body.GetGameObject()->QueryTransform();
        // The offset is added to the parent's world position without its rotation, so it runs
        // along the world axes. Passing the parent lets the wheel find its rigidbody as soon as it
        // is added.
        return MakeCollider<WheelCollider>("Wheel", parent.GetPosition() + offset, &parent);
    }

    /// A car of 1000 kg whose wheels (radius 0.4, travel 0.3, spring 35000, damper 4500) hang
    /// 0.05 m above a floor whose top is at y = 0.
    Rigidbody& Car(std::vector<WheelCollider*>& wheels, const WheelFrictionCurve& sideways = kResetCurve)
    {
        // The centre at -0.5 with a height of 1 puts the top at y = 0, so a wheel's height can be
        // read as its distance from the ground.
        BoxCollider& floor = MakeBox("Floor", Vector3f(0, -0.5f, 0));
        floor.SetSize(Vector3f(200, 1, 200));
        // The wheels sit 0.25 below the car's origin, at 1 - 0.25 = 0.75. Less the travel of 0.3
        // and the radius of 0.4, that leaves the gap of 0.05.
        Rigidbody& car = Chassis("Car", Vector3f(0, 1, 0), 1000.0f, Vector3f(2, 0.5f, 4));
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.5f, 1.5f})
                wheels.push_back(&AddCarWheel(car, Vector3f(x, -0.25f, z), sideways));
        return car;
    }

    // The wheel already has its shape when the setters run, so each value goes to the live shape
    // as well as to the component.
    WheelCollider& AddCarWheel(Rigidbody& car, const Vector3f& offset, const WheelFrictionCurve& sideways = kResetCurve)
    {
        WheelCollider& wheel = Wheel(car, offset);
        wheel.SetRadius(0.4f);
        wheel.SetSuspensionDistance(0.3f);
        wheel.SetSuspensionSpring(JointSpring{35000, 4500, 0});
        wheel.SetMass(20);
        wheel.SetSidewaysFriction(sideways);
        return wheel;
    }

    // Advances the whole physics manager by fixed steps. The friction test counts 50 of them as
    // one second.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->FixedUpdate();
    }

    // Dereferences both pointers unchecked: call it only for a wheel that has a shape, not for one
    // that was refused or has no body.
    static NxWheelShape& Shape(const WheelCollider& wheel) { return *wheel.GetShape()->isWheel(); }
    // The counter is read by saving the whole body into a descriptor. It tells a fresh wake-up
    // from an actor that has merely not fallen asleep yet.
    static float WakeCounter(const NxActor& actor)
    {
        NxBodyDesc body;
        actor.saveBodyToDesc(body);
        return body.wakeUpCounter;
    }
    static Vector3f Velocity(const Rigidbody& body) { return body.GetActor()->getLinearVelocity(); }
};

TEST_F(WheelTest, TheTypeTreeAndTheConstructedResetAndRendererValues)
{
    WheelCollider& constructed = Make<WheelCollider>();
    ExpectTypeTreeMatchesGolden(constructed);
    // The constructor pairs tiny values with a huge stiffness: 0.02 × 1000000 = 20000 and 0.01 ×
    // 1000000 = 10000, the same products as the reset curve has with a stiffness of 1.
    for (const WheelFrictionCurve* curve : {&constructed.GetForwardFriction(), &constructed.GetSidewaysFriction()})
        EXPECT_TRUE(*curve == (WheelFrictionCurve{1, 0.02f, 2, 0.01f, 1000000})) << "the constructor's curves";

    Rigidbody& body = Chassis("Body", Vector3f(), 1, Vector3f(1, 1, 1));
    WheelCollider& reset = Wheel(body, Vector3f());
    EXPECT_TRUE(reset.GetForwardFriction() == kResetCurve);
    EXPECT_TRUE(reset.GetSidewaysFriction() == kResetCurve);
    EXPECT_EQ(1.0f, reset.GetRadius()) << "no renderer";
    EXPECT_EQ(0.1f, reset.GetSuspensionDistance());
    EXPECT_EQ(1.0f, reset.GetSuspensionSpring().spring);
    EXPECT_EQ(0.0f, reset.GetSuspensionSpring().damper);
    EXPECT_EQ(1.0f, reset.GetMass());

    // Installed only after the checks above, which need a wheel without renderer bounds, and
    // before the next wheel is made, because the bounds are read while it is being added.
    PhysicsHost host = RecordingHost::Make();
    host.localAABBFromRenderer = RendererBounds;
    SetPhysicsHost(host);
    WheelCollider& fitted = Wheel(body, Vector3f(0, 0, 2));
    EXPECT_EQ(2.0f, fitted.GetRadius()) << "extents.y";
    // A tenth of the radius, as in the case without a renderer: 1 gives 0.1 and 2 gives 0.2.
    EXPECT_FLOAT_EQ(0.2f, fitted.GetSuspensionDistance());
    EXPECT_EQ(Vector3f(0.5f, 0, 0), fitted.GetCenter());

    // A round trip keeps the values.
    fitted.SetSuspensionSpring(JointSpring{3, 4, 0.5f});
    fitted.SetForwardFriction(WheelFrictionCurve{0.5f, 10, 1.5f, 5, 2});
    fitted.SetMass(7);
    // This copy is on no game object, so the values it ends up with can only come from the bytes.
    WheelCollider& copy = Make<WheelCollider>();
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(fitted, bytes);
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(0.5f, copy.GetSuspensionSpring().targetPosition);
    EXPECT_TRUE(copy.GetForwardFriction() == (WheelFrictionCurve{0.5f, 10, 1.5f, 5, 2}));
    EXPECT_EQ(7.0f, copy.GetMass());
    EXPECT_EQ(Vector3f(0.5f, 0, 0), copy.GetCenter());
    EXPECT_TRUE(copy.GetEnabled());
}

TEST_F(WheelTest, TheShapeSitsOnTheRigidbodyWithItsDescriptorOrNotAtAll)
{
    {
        // Counted before the wheel is made, so that the equal count afterwards shows that nothing
        // was added to the scene.
        const uint32_t actors = GetMainScene()->getNbActors();
        LogCapture log;
        // The hook is in place only while the wheel is being added, so the recorded context
        // belongs to that error.
        SetLogPreprocessHook(RecordContext);
        WheelCollider& loose = MakeCollider<WheelCollider>("Loose", Vector3f());
        SetLogPreprocessHook(nullptr);
        // Adding a component tries to create the shape twice (on adding and on awaking); each try logs.
        ASSERT_LE(1u, log.Count());
        for (const std::string& message : log.GetMessages())
            EXPECT_NE(std::string::npos, message.find("WheelCollider requires an attached Rigidbody to function."));
        EXPECT_EQ(&loose, s_ReportedContext);
        EXPECT_EQ(nullptr, loose.GetShape());
        EXPECT_EQ(actors, GetMainScene()->getNbActors()) << "no static actor for the wheel";
    }

    // On the body's own game object and on a child, at the centre.
    Rigidbody& body = Chassis("Body", Vector3f(0, 2, 0), 1, Vector3f(1, 1, 1));
    AddComponentsByName(*body.GetGameObject(), "WheelCollider", nullptr);
    WheelCollider& own = *body.GetGameObject()->QueryComponent<WheelCollider>();
    WheelCollider& child = Wheel(body, Vector3f(1, 0, 0));
    child.SetCenter(Vector3f(0, -0.5f, 0));
    for (WheelCollider* wheel : {&own, &child})
    {
        ASSERT_NE(nullptr, wheel->GetShape());
        EXPECT_EQ(body.GetActor(), &wheel->GetShape()->getActor());
        EXPECT_EQ(&body, wheel->GetRigidbody());
        EXPECT_EQ(2u, wheel->GetShape()->getMaterial());
        // Compared for equality, so any further wheel flag fails the test too.
        EXPECT_EQ(uint32_t(NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY), Shape(*wheel).getWheelFlags());
        EXPECT_EQ(0u, wheel->GetShape()->getFlags() & NX_TRIGGER_ENABLE);
        EXPECT_EQ(0.0f, Shape(*wheel).getMotorTorque());
        EXPECT_EQ(0.0f, Shape(*wheel).getSteerAngle());
    }
    // The pose is relative to the actor: the child's offset (1, 0, 0) plus its centre (0, -0.5,
    // 0). The body's own height of 2 must not show up in it.
    EXPECT_EQ(Vector3f(1, -0.5f, 0), child.GetShape()->getLocalPose().position);
    EXPECT_EQ(1.0f, Shape(child).getRadius());

    // A curve the kit refuses leaves the wheel without a shape.
    child.SetEnabled(false);
    // The reset curve with its slips swapped: the extremum at 2 lies beyond the asymptote at 1. It
    // is set while the wheel is disabled, so the refusal comes from enabling it and is logged
    // exactly once.
    child.SetForwardFriction(WheelFrictionCurve{2, 20000, 1, 10000, 1});
    {
        LogCapture log;
        child.SetEnabled(true);
        ASSERT_EQ(1u, log.Count());
        EXPECT_NE(std::string::npos,
                  log.GetMessages()[0].find("This collider has some illegal parameters. Choose 'Reset' in the component "
                                            "popup menu to fix it."));
        EXPECT_EQ(nullptr, child.GetShape());
    }

    LogCapture log;
    own.SetMaterial(PPtr<PhysicMaterial>(&MakeMaterial("Rubber")));
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos,
              log.GetMessages()[0].find("Setting the Material property is not supported for Colliders of type WheelCollider."));
}

TEST_F(WheelTest, SettersScaleAndWakeTheVehicle)
{
    Rigidbody& body = Chassis("Body", Vector3f(), 1, Vector3f(1, 1, 1));
    WheelCollider& wheel = Wheel(body, Vector3f(0, -1, 0));
    // A mass of 0 is raised to 0.00001, which keeps the inverse finite: 1 / 0.00001 = 100000.
    wheel.SetMass(0);
    EXPECT_EQ(0.00001f, wheel.GetMass());
    EXPECT_FLOAT_EQ(100000.0f, Shape(wheel).getInverseWheelMass());

    // Only the Y scale counts.
    wheel.SetRadius(0.5f);
    wheel.SetSuspensionDistance(0.2f);
    Transform& transform = *wheel.GetGameObject()->QueryTransform();
    // X and Z are scaled by different factors while Y stays 1, so a radius or travel that used
    // either of them would change.
    transform.SetLocalScale(Vector3f(3, 1, 5));
    EXPECT_FLOAT_EQ(0.5f, Shape(wheel).getRadius());
    EXPECT_FLOAT_EQ(0.2f, Shape(wheel).getSuspensionTravel());
    // Doubling Y doubles both lengths: the radius goes from 0.5 to 1 and the travel from 0.2 to
    // 0.4.
    transform.SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_FLOAT_EQ(1.0f, Shape(wheel).getRadius());
    EXPECT_FLOAT_EQ(0.4f, Shape(wheel).getSuspensionTravel());
    // Back to 1, because the cases below compare the shape with the unscaled values.
    transform.SetLocalScale(Vector3f(1, 1, 1));

    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool()> reached;
    };
    // Held across all the cases and the load below, which works because the setters change the
    // shape in place instead of building a new one.
    NxWheelShape& shape = Shape(wheel);
    // Each case sets a value that differs from the current one, otherwise the first call would not
    // wake the body. The centre is added to the wheel's offset, -1 + 0.25 = -0.75, and a mass of 4
    // becomes an inverse of 1 / 4 = 0.25.
    const Case cases[] = {
        {"centre", [&] { wheel.SetCenter(Vector3f(0, 0.25f, 0)); },
         [&] { return wheel.GetShape()->getLocalPose().position == Vector3f(0, -0.75f, 0); }},
        {"radius", [&] { wheel.SetRadius(0.75f); }, [&] { return shape.getRadius() == 0.75f; }},
        {"suspension distance", [&] { wheel.SetSuspensionDistance(0.3f); },
         [&] { return shape.getSuspensionTravel() == 0.3f; }},
        {"suspension spring", [&] { wheel.SetSuspensionSpring(JointSpring{100, 10, 0.5f}); },
         [&] { return shape.getSuspension().damper == 10.0f && shape.getSuspension().targetValue == 0.5f; }},
        {"forward friction", [&] { wheel.SetForwardFriction(WheelFrictionCurve{1, 5, 2, 3, 4}); },
         [&] { return shape.getLongitudalTireForceFunction().stiffnessFactor == 4.0f; }},
        {"sideways friction", [&] { wheel.SetSidewaysFriction(WheelFrictionCurve{1, 6, 2, 3, 4}); },
         [&] { return shape.getLateralTireForceFunction().extremumValue == 6.0f; }},
        {"mass", [&] { wheel.SetMass(4); }, [&] { return shape.getInverseWheelMass() == 0.25f; }},
    };
    NxActor& actor = *body.GetActor();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Put to sleep before each call, so that the state afterwards is the setter's doing alone.
        actor.putToSleep();
        c.set();
        EXPECT_TRUE(c.reached());
        EXPECT_FALSE(actor.isSleeping());
        // No step runs between the setter and this check, so the counter has not started to run
        // down and can be compared exactly.
        EXPECT_EQ(0.39999998f, WakeCounter(actor));
        actor.putToSleep();
        // The same value a second time: the setter has to notice that nothing changed and leave
        // the sleeping body alone.
        c.set();
        EXPECT_TRUE(actor.isSleeping()) << "an unchanged value touches nothing";
    }

    // Awake after load: the loaded values reach the existing shape.
    WheelCollider& source = Make<WheelCollider>();
    source.SetCenter(Vector3f(0, 0.5f, 0));
    source.SetRadius(0.3f);
    source.SetSuspensionDistance(0.05f);
    source.SetSuspensionSpring(JointSpring{5, 6, 0});
    source.SetForwardFriction(WheelFrictionCurve{1, 7, 2, 3, 1});
    source.SetSidewaysFriction(WheelFrictionCurve{1, 8, 2, 3, 1});
    source.SetMass(2);
    // Written as the wheel's own data: the game object link stays.
    source.SetGameObjectInternal(wheel.GetGameObject());
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);
    // The link was borrowed for writing only; the source was never added to that game object.
    source.SetGameObjectInternal(nullptr);
    ReadObjectFromVector(wheel, bytes);
    // Asleep again before the awake call, so the wake-up checked at the end is caused by the load.
    actor.putToSleep();
    wheel.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(&shape, wheel.GetShape()->isWheel()) << "the same shape";
    // The wheel's offset of -1 plus the loaded centre of 0.5. Likewise the loaded mass of 2 shows
    // below as an inverse of 0.5.
    EXPECT_EQ(Vector3f(0, -0.5f, 0), shape.getLocalPose().position);
    EXPECT_FLOAT_EQ(0.3f, shape.getRadius());
    EXPECT_FLOAT_EQ(0.05f, shape.getSuspensionTravel());
    EXPECT_EQ(6.0f, shape.getSuspension().damper);
    EXPECT_EQ(7.0f, shape.getLongitudalTireForceFunction().extremumValue);
    EXPECT_EQ(8.0f, shape.getLateralTireForceFunction().extremumValue);
    EXPECT_EQ(0.5f, shape.getInverseWheelMass());
    EXPECT_FALSE(actor.isSleeping());

    // Loaded data never went through the setters: a mass of 0 (the constructed value) reaches the
    // shape with the setter's bound, not as an infinite inverse mass.
    WheelCollider& massless = Make<WheelCollider>();
    ASSERT_EQ(0.0f, massless.GetMass());
    massless.SetRadius(0.3f);
    massless.SetGameObjectInternal(wheel.GetGameObject());
    bytes.clear();
    WriteObjectToVector(massless, bytes);
    massless.SetGameObjectInternal(nullptr);
    ReadObjectFromVector(wheel, bytes);
    wheel.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_FLOAT_EQ(100000.0f, shape.getInverseWheelMass());
    // Simulating a few steps shows that the bounded mass does not drive the body's position to
    // infinity or NaN.
    Steps(5);
    EXPECT_TRUE(std::isfinite(body.GetActor()->getGlobalPosition().y));
}

TEST_F(WheelTest, ACarSettlesLevelOnItsSpringsAndFallsAsleep)
{
    std::vector<WheelCollider*> wheels;
    Rigidbody& car = Car(wheels);
    Steps(300);
    // Each of the four springs carries a quarter of the weight: 9810 N / 140000 N/m is about 0.07
    // m of compression.
    const float expected = 1000.0f * 9.81f / (4 * 35000.0f);
    for (WheelCollider* wheel : wheels)
    {
        const float height = wheel->GetGameObject()->QueryTransform()->GetPosition().y;
        // A fully extended wheel touches the floor with its origin at radius + travel = 0.7, so
        // whatever is missing from that height is compression. About 0.63 is expected here, with a
        // tolerance of 0.007.
        const float compression = 0.4f + 0.3f - height;
        EXPECT_NEAR(expected, compression, 0.1f * expected);
    }
    const Vector3f up = car.GetGameObject()->QueryTransform()->TransformDirection(Vector3f(0, 1, 0));
    // Allows a tilt of roughly a quarter of a degree.
    EXPECT_GT(up.y, 0.99999f) << "level";
    EXPECT_LT(Magnitude(Velocity(car)), 0.01f);
    // Physics' own write-back does not reach the wheels' handler, which would wake the car.
    EXPECT_TRUE(car.GetActor()->isSleeping());
}

TEST_F(WheelTest, TheTiresStopASidewaysPushAndRollOnForward)
{
    struct Case {
        const char* name;
        WheelFrictionCurve sideways;
        Vector3f push;
        std::function<void(const Vector3f& velocity)> check;
    };
    const Case cases[] = {
        {"sideways, the reset curve", kResetCurve, Vector3f(1, 0, 0),
         [](const Vector3f& v) { EXPECT_LT(std::fabs(v.x), 0.02f) << "stopped"; }},
        {"sideways, a weak curve", WheelFrictionCurve{1, 100, 2, 50, 1}, Vector3f(1, 0, 0),
         [](const Vector3f& v) {
             // 400 N on 1000 kg takes at most 0.4 m/s in one second, so the push of 1 m/s ends at
             // 0.6 or more; 0.55 leaves some margin. With the reset curve the limit is 20000 N for
             // each wheel, enough to stop the car.
             EXPECT_GT(v.x, 0.55f) << "4 × 100 N at most on 1000 kg for a second";
             EXPECT_LT(v.x, 0.75f) << "but they slow it";
         }},
        {"forward", kResetCurve, Vector3f(0, 0, 1), [](const Vector3f& v) {
             // Some speed is lost because the standing wheels have to be brought up to the speed
             // of the ground.
             EXPECT_GT(v.z, 0.85f) << "free wheels roll, once spun up";
             EXPECT_LT(std::fabs(v.x), 0.01f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<WheelCollider*> wheels;
        Rigidbody& car = Car(wheels, c.sideways);
        // Lets the car drop and settle first, so the push is not mixed up with the landing.
        Steps(100);
        // Asleep on its springs by now: a velocity alone does not wake it.
        car.GetActor()->wakeUp();
        car.SetVelocity(c.push);
        Steps(50);
        c.check(Velocity(car));
        if (c.push.z > 0)
        {
            // A wheel that rolls without slipping turns at speed / radius: 1 m/s on a radius of
            // 0.4 would be 2.5 rad/s.
            for (WheelCollider* wheel : wheels)
                EXPECT_NEAR(Velocity(car).z / 0.4f, Shape(*wheel).getAxleSpeed(), 0.05f) << "spinning with the ground";
        }
        // Each case builds its own floor and car, so the old ones have to go first or the next car
        // would start inside them.
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediateChecked(gameObject);
        // The list would otherwise keep pointers to destroyed objects.
        m_GameObjects.clear();
    }
}

TEST_F(WheelTest, WheelsComeAndGoWhileTheCarDrives)
{
    std::vector<WheelCollider*> wheels;
    Rigidbody& car = Car(wheels);
    car.SetVelocity(Vector3f(0.5f, 0, 2));
    // The car starts with four wheels, so step 0 adds none. Step 25 removes one, step 50 adds one,
    // step 75 removes one again, and so on: the count alternates between 4 and 3 while the body
    // keeps moving.
    for (int step = 0; step < 1000; ++step)
    {
        m_Manager->FixedUpdate();
        if (step % 50 == 25 && !wheels.empty())
        {
            // The whole game object goes, taking the wheel with it; its pointer is dropped right
            // after, so it is not used again.
            DestroyObjectImmediateChecked(wheels.back()->GetGameObject());
            wheels.pop_back();
        }
        else if (step % 50 == 0 && wheels.size() < 4)
        {
            // With three wheels left the count is odd, so x is 1. The new wheel sits at z = 0, not
            // in the removed one's corner, which changes how the car is supported.
            const float x = wheels.size() % 2 ? 1.0f : -1.0f;
            wheels.push_back(&AddCarWheel(car, Vector3f(x, -0.25f, 0), kResetCurve));
        }
    }
    const Vector3f position = car.GetGameObject()->QueryTransform()->GetPosition();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    // The floor reaches from y = -1 to 0, so a car below -1 has fallen through. At 2 m/s for 20
    // seconds it covers about 40 m and cannot run off the edge 100 m away.
    EXPECT_GT(position.y, -1.0f) << "still on the floor";
}

}  // namespace

// The kit's wheel model: what the suspension rays stand on (solid shapes of other actors in
// colliding groups, dynamic ones pushed back), the steer angle, motor and brake, and tire forces
// that grow with the load.
#include <cmath>
#include <functional>

#include "Platform/PhysX/NxUserReports.h"
#include "Platform/PhysX/tests/KitTestSupport.h"

namespace {

class WheelTest : public KitTest {
protected:
    NxActor* Box(const Vector3f& position, const Vector3f& halfExtents, float mass, uint32_t shapeFlags = 0,
                 uint32_t bodyFlags = 0)
    {
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        box.shapeFlags = shapeFlags;
        NxBodyDesc body;
        body.flags |= bodyFlags;
        NxActorDesc desc;
        desc.globalPose.position = position;
        desc.shapes.push_back(&box);
        if (mass > 0.0f)
            desc.body = &body;
        NxActor* actor = scene->createActor(desc);
        if (actor != nullptr && mass > 0.0f)
            actor->updateMassFromShapes(0.0f, mass);
        return actor;
    }

    /// A 1000 kg car whose wheels (radius 0.4, travel 0.3) hang just above y = 0 when it is at
    /// height 1; its box's own underside is where the wheels' rays start.
    NxActor* Car(const Vector3f& position, float rearSpring = 35000.0f)
    {
        NxActor* car = Box(position, Vector3f(1, 0.25f, 2), 1000.0f);
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.5f, 1.5f})
            {
                NxWheelShapeDesc wheel;
                wheel.localPose.position = Vector3f(x, -0.25f, z);
                wheel.radius = 0.4f;
                wheel.suspensionTravel = 0.3f;
                wheel.suspension = NxSpringDesc(z < 0.0f ? rearSpring : 35000.0f, 4500.0f, 0.0f);
                wheel.inverseWheelMass = 0.05f;
                wheel.wheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
                wheel.longitudalTireForceFunction = wheel.lateralTireForceFunction = NxTireFunctionDesc(1, 20000, 2, 10000, 1);
                car->createShape(wheel);
            }
        return car;
    }

    void ForEachWheel(NxActor& car, const std::function<void(NxWheelShape&)>& edit)
    {
        for (uint32_t i = 0; i < car.getNbShapes(); ++i)
            if (NxWheelShape* wheel = car.getShapes()[i]->isWheel())
                edit(*wheel);
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(kStep);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }
};

TEST_F(WheelTest, TheSuspensionStandsOnSolidShapesOfOtherActorsOnly)
{
    struct Case {
        const char* name;
        std::function<NxActor*()> ground;
        bool held;
    };
    const Case cases[] = {
        {"a static floor", [&] { return Box(Vector3f(0, -0.5f, 0), Vector3f(10, 0.5f, 10), 0.0f); }, true},
        {"nothing", [&] { return nullptr; }, false},
        {"a trigger", [&] { return Box(Vector3f(0, -0.5f, 0), Vector3f(10, 0.5f, 10), 0.0f, NX_TRIGGER_ENABLE); }, false},
        {"a floor of a group the car does not collide with",
         [&] {
             NxActor* floor = Box(Vector3f(0, -0.5f, 0), Vector3f(10, 0.5f, 10), 0.0f);
             floor->getShapes()[0]->setGroup(3);
             scene->setGroupCollisionFlag(0, 3, false);
             return floor;
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NxSceneDesc sceneDesc;
        sceneDesc.gravity = Vector3f(0, -9.81f, 0);
        sdk->releaseScene(*scene);
        scene = sdk->createScene(sceneDesc);
        c.ground();
        NxActor* car = Car(Vector3f(0, 1, 0));
        Step(100);
        if (c.held)
            EXPECT_NEAR(0.63f + 0.25f, car->getGlobalPosition().y, 0.02f) << "the springs carry it";
        else
            EXPECT_LT(car->getGlobalPosition().y, -1.0f) << "it fell";
    }

    // On softer rear springs it stands tilted, and stays where it is: the floor pushes up.
    {
        NxSceneDesc sceneDesc;
        sceneDesc.gravity = Vector3f(0, -9.81f, 0);
        sdk->releaseScene(*scene);
        scene = sdk->createScene(sceneDesc);
        Box(Vector3f(0, -0.5f, 0), Vector3f(10, 0.5f, 10), 0.0f);
        NxActor* car = Car(Vector3f(0, 1, 0), 15000.0f);
        Step(150);
        EXPECT_GT(std::fabs(car->getGlobalPose().Rotate(Vector3f(0, 0, 1)).y), 0.01f) << "tilted";
        const Vector3f velocity = car->getLinearVelocity();
        EXPECT_LT(std::hypot(velocity.x, velocity.z), 0.01f) << "not creeping";
        EXPECT_LT(std::hypot(car->getGlobalPosition().x, car->getGlobalPosition().z), 0.01f);
    }

    // A dynamic plank without gravity under the car takes the wheels' push: both go down.
    NxSceneDesc sceneDesc;
    sceneDesc.gravity = Vector3f(0, -9.81f, 0);
    sdk->releaseScene(*scene);
    scene = sdk->createScene(sceneDesc);
    NxActor* plank = Box(Vector3f(0, 0, 0), Vector3f(3, 0.05f, 3), 1000.0f, 0, NX_BF_DISABLE_GRAVITY);
    NxActor* car = Car(Vector3f(0, 1.05f, 0));
    Step(50);
    EXPECT_LT(plank->getLinearVelocity().y, -1.0f);
    EXPECT_NEAR(0.05f + 0.63f + 0.25f, car->getGlobalPosition().y - plank->getGlobalPosition().y, 0.1f)
        << "standing on it";
}

TEST_F(WheelTest, SteerMotorAndBrakeActOnTheWheels)
{
    Box(Vector3f(0, -0.5f, 0), Vector3f(100, 0.5f, 100), 0.0f);
    NxActor* car = Car(Vector3f(0, 1, 0));
    Step(100);

    // The motor spins the wheels, which push the car forward along their z.
    // Asleep on its springs by now; torques do not wake it.
    car->wakeUp();
    ForEachWheel(*car, [](NxWheelShape& w) { w.setMotorTorque(200.0f); });
    Step(50);
    EXPECT_GT(car->getLinearVelocity().z, 0.5f);
    // A driving tire slips forward: the wheels turn at least as fast as the ground passes.
    ForEachWheel(*car, [&](NxWheelShape& w) { EXPECT_GT(w.getAxleSpeed(), car->getLinearVelocity().z / 0.4f - 0.05f); });

    // The brake stops the wheels and the car with them.
    ForEachWheel(*car, [](NxWheelShape& w) { w.setMotorTorque(0.0f), w.setBrakeTorque(5000.0f); });
    Step(100);
    EXPECT_LT(std::fabs(car->getLinearVelocity().z), 0.05f);
    ForEachWheel(*car, [](NxWheelShape& w) { EXPECT_EQ(0.0f, w.getAxleSpeed()); });

    // Steered a quarter turn, the wheels stand across the car's motion and stop it.
    ForEachWheel(*car, [](NxWheelShape& w) { w.setBrakeTorque(0.0f), w.setSteerAngle(kPi / 2); });
    car->wakeUp();
    car->setLinearVelocity(Vector3f(0, 0, 3));
    Step(25);
    EXPECT_LT(std::fabs(car->getLinearVelocity().z), 0.3f);
}

TEST_F(WheelTest, TireForcesGrowWithTheLoadOnTheWheels)
{
    // Two cars slide sideways at the same speed on soft tires; one is pressed down by its own
    // weight again, so its wheels carry twice the load and the tires stop it twice as hard.
    Box(Vector3f(0, -0.5f, 0), Vector3f(100, 0.5f, 100), 0.0f);
    NxActor* plain = Car(Vector3f(-10, 1, 0));
    NxActor* loaded = Car(Vector3f(10, 1, 0));
    const Vector3f weight = scene->getGravity() * 1000.0f;
    for (int step = 0; step < 100; ++step)
    {
        loaded->addForce(weight);
        Step(1);
    }
    for (NxActor* car : {plain, loaded})
    {
        ForEachWheel(*car, [](NxWheelShape& w) { w.setLateralTireForceFunction(NxTireFunctionDesc(1, 400, 2, 200, 1)); });
        car->wakeUp();
        car->setLinearVelocity(Vector3f(0.5f, 0, 0));
    }
    // Two steps: the slip (and so the curve's value) has hardly changed.
    for (int step = 0; step < 2; ++step)
    {
        loaded->addForce(weight);
        Step(1);
    }
    const float plainSlowing = 0.5f - plain->getLinearVelocity().x;
    const float loadedSlowing = 0.5f - loaded->getLinearVelocity().x;
    EXPECT_GT(plainSlowing, 0.005f);
    EXPECT_NEAR(2.0f, loadedSlowing / plainSlowing, 0.15f);
}

}  // namespace

// The module state, the world's creation and destruction, and the mass rule of dynamic bodies.
#include "Runtime/Physics2D/Physics2DModule.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DHost.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {

// Keeps the single 2D world, its manager and its callbacks in one function-local static reached
// through State(). InitializePhysics2D builds the manager, then the world with its listener,
// filter and ground body, and installs the loop hooks last. CleanupPhysics2D starts with the
// hooks, detaches the components from their library objects, and then deletes the world and the
// manager. ComputeBodyMassData is not called here: the library reaches it through b2_massDataRule.
const b2Vec2 kInitialGravity(0.0f, -9.81f);

struct Physics2DState {
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    // The world is given the addresses of the listener and the filter, so they are held by value
    // in the static state and outlive it.
    CollisionListener2D listener;
    ContactFilter2D filter;
};

Physics2DState& State()
{
    static Physics2DState s_State;
    return s_State;
}

void FixedUpdateHook()
{
    // Outside the module's lifetime the manager is null and the hook does nothing.
    if (Physics2DManager* manager = State().manager)
        manager->FixedUpdate();
}

void DynamicUpdateHook()
{
    if (Physics2DManager* manager = State().manager)
        manager->DynamicUpdate();
}

/// The mass of a dynamic body is its Rigidbody2D's m_Mass whatever its shapes; the shapes of its
/// solid fixtures (density 1 each) give the centre and the shape of the inertia. Triggers add
/// nothing.
void ComputeBodyMassData(const b2Body* body, b2MassData* massData)
{
    float area = 0.0f;
    float areaMoment = 0.0f;
    b2Vec2 weightedCentre(0.0f, 0.0f);
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        // Density acts only as a switch here: zero leaves the fixture out, and any other value
        // counts as 1 below.
        if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
            continue;
        b2MassData shapeMass;
        fixture->GetShape()->ComputeMass(&shapeMass, 1.0f);
        area += shapeMass.mass;
        weightedCentre += shapeMass.mass * shapeMass.center;
        areaMoment += shapeMass.I;
    }
    b2Vec2 centre(0.0f, 0.0f);
    if (area > 0.0f)
        centre = (1.0f / area) * weightedCentre;
    else
        area = 1.0f;

    const Rigidbody2D* rigidbody = GetBodyRigidbody(*body);
    const float mass = rigidbody != nullptr ? rigidbody->GetMass() : 1.0f;
    float centroidalInertia = 0.0f;
    if (!body->IsFixedRotation())
        centroidalInertia = areaMoment > 0.0f ? (areaMoment - area * b2Dot(centre, centre)) * mass / area : 1.0f;

    massData->mass = mass;
    massData->center = centre;
    // The library takes the inertia about the body origin.
    massData->I = centroidalInertia > 0.0f ? centroidalInertia + mass * b2Dot(centre, centre) : 0.0f;
}

}  // namespace

void InitializePhysics2D()
{
    Physics2DState& state = State();
    // A second call while the world exists changes nothing.
    if (state.world != nullptr)
        return;
    state.manager = new Physics2DManager();
    const Physics2DHost& host = GetPhysics2DHost();
    if (host.publishPhysics2D != nullptr)
        host.publishPhysics2D(state.manager);

    // Set before the first body is created, so that no body gets its mass by another rule.
    b2_massDataRule = ComputeBodyMassData;
    state.world = new b2World(kInitialGravity);
    state.world->SetContactListener(&state.listener);
    state.world->SetContactFilter(&state.filter);

    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground.position.Set(0.0f, 0.0f);
    ground.angle = 0.0f;
    ground.allowSleep = true;
    ground.awake = true;
    ground.fixedRotation = false;
    ground.bullet = false;
    ground.enabled = true;
    ground.gravityScale = 1.0f;
    state.groundBody = state.world->CreateBody(&ground);

    // Installed last, so that a hook finds both the manager and the world.
    if (host.installLoopHooks != nullptr)
    {
        Physics2DLoopHooks hooks;
        hooks.fixedUpdate = FixedUpdateHook;
        hooks.afterFixedSteps = DynamicUpdateHook;
        host.installLoopHooks(hooks);
    }
}

void CleanupPhysics2D()
{
    Physics2DState& state = State();
    const Physics2DHost& host = GetPhysics2DHost();
    if (host.installLoopHooks != nullptr)
        host.installLoopHooks(Physics2DLoopHooks());
    // Components that outlive the world forget their library objects first.
    if (state.world != nullptr)
        for (b2Joint* joint = state.world->GetJointList(); joint != nullptr; joint = joint->GetNext())
            if (Joint2D* component = GetJointComponent(*joint))
                component->ForgetJoint();
    // GetNext is read after the Forget calls, here and in the joint loop, so those calls must not
    // destroy the object being walked.
    if (state.world != nullptr)
        for (b2Body* body = state.world->GetBodyList(); body != nullptr; body = body->GetNext())
        {
            for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
                if (Collider2D* collider = GetFixtureCollider(*fixture))
                    collider->ForgetFixtures();
            if (Rigidbody2D* rigidbody = GetBodyRigidbody(*body))
                rigidbody->ForgetBody();
        }
    // The listener outlives the world and is used again by a later InitializePhysics2D, so it must
    // not keep contacts of this one.
    state.listener.Clear();
    // Deleting the world also frees its bodies, fixtures and joints, so the ground body pointer
    // only needs clearing.
    delete state.world;
    state.world = nullptr;
    state.groundBody = nullptr;
    b2_massDataRule = nullptr;
    delete state.manager;
    state.manager = nullptr;
    if (host.publishPhysics2D != nullptr)
        host.publishPhysics2D(nullptr);
}

b2World* GetPhysics2DWorld()
{
    return State().world;
}

b2Body* GetPhysics2DGroundBody()
{
    return State().groundBody;
}

Physics2DManager* GetPhysics2DManager()
{
    return State().manager;
}

CollisionListener2D& GetCollisionListener2D()
{
    return State().listener;
}

ContactFilter2D& GetContactFilter2D()
{
    return State().filter;
}

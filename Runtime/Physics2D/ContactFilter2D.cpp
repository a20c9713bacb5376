// The contact filter's decision.
#include "Runtime/Physics2D/ContactFilter2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

// Runs up to three tests and refuses the pair at the first that says no: body types and sensors,
// the colliders' enabled flags, then the layer matrix; a null collider, game object or settings
// pointer skips the test that needs it.
bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    ++m_CallCount;
    const bool dynamicA = fixtureA->GetBody()->GetType() == b2_dynamicBody;
    const bool dynamicB = fixtureB->GetBody()->GetType() == b2_dynamicBody;
    // Static and kinematic bodies pass this point against each other only through a sensor, so a
    // kinematic trigger can still meet a static collider.
    if (!dynamicA && !dynamicB && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;

    Collider2D* colliderA = GetFixtureCollider(*fixtureA);
    Collider2D* colliderB = GetFixtureCollider(*fixtureB);
    if ((colliderA != nullptr && !colliderA->GetEnabled()) || (colliderB != nullptr && !colliderB->GetEnabled()))
        return false;

    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    GameObject* objectA = colliderA != nullptr ? colliderA->GetGameObject() : nullptr;
    GameObject* objectB = colliderB != nullptr ? colliderB->GetGameObject() : nullptr;
    if (settings != nullptr && objectA != nullptr && objectB != nullptr &&
        settings->GetIgnoreLayerCollision(int(objectA->GetLayer()), int(objectB->GetLayer())))
        return false;
    return true;
}

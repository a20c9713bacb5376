// The installed host and its readings.
#include "Runtime/Physics/PhysicsHost.h"

#include "Runtime/Core/Math/AABB.h"

namespace {
// Every entry starts null, so the readings below give their defaults until a host is installed.
PhysicsHost s_Host;
// 0.02 seconds is 50 steps per second.
const float kDefaultFixedDeltaTime = 0.02f;
}  // namespace

void SetPhysicsHost(const PhysicsHost& host)
{
    // Copies the whole struct: an entry left null in the new host also removes the old one.
    s_Host = host;
}

const PhysicsHost& GetPhysicsHost()
{
    return s_Host;
}

float GetPhysicsFixedDeltaTime()
{
    return s_Host.fixedDeltaTime != nullptr ? s_Host.fixedDeltaTime() : kDefaultFixedDeltaTime;
}

float GetPhysicsDeltaTime()
{
    return s_Host.deltaTime != nullptr ? s_Host.deltaTime() : 0.0f;
}

float GetPhysicsInverseDeltaTime()
{
    return s_Host.inverseDeltaTime != nullptr ? s_Host.inverseDeltaTime() : 0.0f;
}

double GetPhysicsFrameTime()
{
    return s_Host.frameTime != nullptr ? s_Host.frameTime() : 0.0;
}

double GetPhysicsLastFixedStepTime()
{
    return s_Host.lastFixedStepTime != nullptr ? s_Host.lastFixedStepTime() : 0.0;
}

bool GetPhysicsLocalAABBFromRenderer(GameObject& gameObject, AABB& bounds)
{
    // Cleared before the query, so without one the caller gets a zero box and not its previous
    // contents.
    bounds = AABB();
    return s_Host.localAABBFromRenderer != nullptr && s_Host.localAABBFromRenderer(gameObject, bounds);
}

PPtr<Mesh> GetPhysicsMeshFilterMesh(GameObject& gameObject)
{
    return s_Host.meshFilterMesh != nullptr ? s_Host.meshFilterMesh(gameObject) : PPtr<Mesh>();
}

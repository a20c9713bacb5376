/*
 * Keeps one global table of callbacks and routes the particle systems' questions about physics,
 * time and quality through it. Each wrapper tests its pointer first, so an unset entry gives a
 * fixed default. Installing a host copies the whole struct without a lock, so no job may be
 * reading it meanwhile.
 */
#include "Runtime/Particles/ParticleSystemHost.h"

namespace {
ParticleSystemHost s_Host;
const float kDefaultFixedDeltaTime = 0.02f;
}

void SetParticleSystemHost(const ParticleSystemHost& host)
{
    s_Host = host;
}

const ParticleSystemHost& GetParticleSystemHost()
{
    return s_Host;
}

bool GetParticlePhysicsGravity(Vector3f& gravity)
{
    // Without a callback the output vector stays untouched.
    return s_Host.physicsGravity != nullptr && s_Host.physicsGravity(gravity);
}

float GetParticleFrameDeltaTime()
{
    return s_Host.deltaTime != nullptr ? s_Host.deltaTime() : 0.0f;
}

float GetParticleFixedDeltaTime()
{
    return s_Host.fixedDeltaTime != nullptr ? s_Host.fixedDeltaTime() : kDefaultFixedDeltaTime;
}

int GetParticleRaycastBudget()
{
    return s_Host.raycastBudget != nullptr ? s_Host.raycastBudget() : 0;
}

bool ParticleRaycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t layerMask,
                     ParticleRaycastHit& hit)
{
    return s_Host.raycast != nullptr && s_Host.raycast(origin, direction, maxDistance, layerMask, hit);
}

ParticleRaycaster* GetParticleRaycaster()
{
    return s_Host.raycaster != nullptr ? s_Host.raycaster() : nullptr;
}

#include "Runtime/Particles/ParticleSystemHost.h"

namespace {
ParticleSystemHost s_Host;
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
    return s_Host.physicsGravity != nullptr && s_Host.physicsGravity(gravity);
}

// What the particle systems need of the layers above them: the player installs these before the
// classes initialise. Every entry may be null (tests, no physics module), and is then read as its
// default.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

struct ParticleSystemHost {
    /// The physics scene's gravity in world space; false when no physics module runs. Called from
    /// the particle jobs: it must only read a value.
    bool (*physicsGravity)(Vector3f& gravity) = nullptr;
};

/// Replaces the installed host (a default-constructed one removes it). Main thread, between frames.
void SetParticleSystemHost(const ParticleSystemHost& host);
const ParticleSystemHost& GetParticleSystemHost();

/// The physics gravity, or false without a physics module.
bool GetParticlePhysicsGravity(Vector3f& gravity);

// What the particle systems need of the layers above them: the player installs these before the
// classes initialise. Every entry may be null (tests, no physics module), and is then read as its
// default.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

/// What a single raycast of the physics scene hit.
struct ParticleRaycastHit {
    Vector3f point;
    Vector3f normal;
    /// The collider hit.
    int32_t colliderInstanceID = 0;
};

struct ParticleSystemHost {
    /// The physics scene's gravity in world space; false when no physics module runs. Called from
    /// the particle jobs: it must only read a value.
    bool (*physicsGravity)(Vector3f& gravity) = nullptr;
    /// The time manager's delta time of the frame (scaled seconds); 0 without one.
    float (*deltaTime)() = nullptr;
    /// The time manager's fixed time step; 0.02 without one.
    float (*fixedDeltaTime)() = nullptr;
    /// The current quality level's particle raycast budget; 0 without quality settings.
    int (*raycastBudget)() = nullptr;
    /// A ray from origin along the unit direction up to maxDistance against the layers; false
    /// without a physics scene or without a hit. Main thread (the legacy world collider).
    bool (*raycast)(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t layerMask,
                    ParticleRaycastHit& hit) = nullptr;
};

/// Replaces the installed host (a default-constructed one removes it). Main thread, between frames.
void SetParticleSystemHost(const ParticleSystemHost& host);
const ParticleSystemHost& GetParticleSystemHost();

/// The physics gravity, or false without a physics module.
bool GetParticlePhysicsGravity(Vector3f& gravity);
/// The frame's delta time, 0 without a time manager.
float GetParticleFrameDeltaTime();
/// The fixed time step, 0.02 without a time manager.
float GetParticleFixedDeltaTime();
/// The quality level's particle raycast budget, 0 without quality settings.
int GetParticleRaycastBudget();
/// The physics scene's raycast; false without one.
bool ParticleRaycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t layerMask,
                     ParticleRaycastHit& hit);

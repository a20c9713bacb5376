// What the particle systems need of the layers above them: the player installs these before the
// classes initialise. Every entry may be null (tests, no physics module), and is then read as its
// default.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

/// What a single raycast of the physics scene hit.
struct ParticleRaycastHit {
    Vector3f point;
    Vector3f normal;
    /// The collider hit.
    int32_t colliderInstanceID = 0;
};

/// One segment of world collision's batch cast, in world space.
struct ParticleRaycastSegment {
    int32_t particleIndex;
    Vector3f from;
    Vector3f to;
};

/// The nearest hit of one segment of a batch.
struct ParticleSegmentHit {
    /// The segment's index in the batch.
    int32_t segmentIndex;
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID;
    /// The collider's rigidbody, or the collider itself when it has none.
    int32_t bodyInstanceID;
};

/// The physics scene's batch segment cast, as world collision uses it from the particle jobs.
class ParticleRaycaster {
public:
    virtual ~ParticleRaycaster() {}
    /// Appends the nearest hit of each segment that hits a collider of the layers (only static
    /// colliders with staticOnly). Any thread: the implementation serialises its scene access.
    virtual void CastSegments(const ParticleRaycastSegment* segments, size_t count, uint32_t layerMask,
                              bool staticOnly, dynamic_array<ParticleSegmentHit>& hits) = 0;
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
    /// The physics scene's batch cast; null without a physics scene. Called from the particle
    /// jobs: it must only read the slot.
    ParticleRaycaster* (*raycaster)() = nullptr;
};

/// Replaces the installed host (a default-constructed one removes it). Main thread, between frames.
void SetParticleSystemHost(const ParticleSystemHost& host);
const ParticleSystemHost& GetParticleSystemHost();

/// The physics gravity, or false without a physics module.
bool GetParticlePhysicsGravity(Vector3f& gravity);
/// The frame's delta time, 0 without a time manager.
float GetParticleFrameDeltaTime();
/// Frames shorter than this run no particle update.
inline constexpr float kMinFrameDeltaTime = 0.0001f;
/// The fixed time step, 0.02 without a time manager.
float GetParticleFixedDeltaTime();
/// The quality level's particle raycast budget, 0 without quality settings.
int GetParticleRaycastBudget();
/// The batch caster of world collision, null without a physics scene.
ParticleRaycaster* GetParticleRaycaster();
/// The physics scene's raycast; false without one.
bool ParticleRaycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t layerMask,
                     ParticleRaycastHit& hit);

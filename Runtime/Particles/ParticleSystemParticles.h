// The live particles of one particle system as a structure of arrays: one growable array per
// attribute, all of the same length, so module loops stream plain float and vector arrays.
// Optional attributes exist only while a module needs them. Also the collision module's
// double-buffered collision events. A store is used by its own system's job or by the main thread
// after that job was waited for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"

/// The most particles one system holds and the most particles per second (or per unit of
/// distance) it emits: counts and rates read from data are capped at it, so a damaged or hostile
/// file cannot make a system allocate more than this many particles.
const int kParticleSystemMaxParticles = 100000;

/// One world collision of a particle, as the collision module records it for the scripts'
/// collision messages.
struct ParticleCollisionEvent {
    Vector3f point;
    Vector3f normal;
    Vector3f velocity;
    /// The collider hit.
    int32_t colliderInstanceID;
    /// The hit collider's rigidbody, or the collider itself when it has none; the sort key.
    int32_t bodyInstanceID;
};
static_assert(sizeof(ParticleCollisionEvent) == 44, "a collision event is three vectors and two IDs");

class ParticleSystemParticles {
public:
    enum { kMaxEmitAccumulators = 2 };
    /// Every array of a particle with both accumulators: sizes a block for SetExternalBuffer.
    static const size_t kMaxBytesPerParticle = 84;

    ParticleSystemParticles();
    ParticleSystemParticles(const ParticleSystemParticles&) = delete;
    ParticleSystemParticles& operator=(const ParticleSystemParticles&) = delete;

    size_t size() const { return position.size(); }
    bool empty() const { return position.empty(); }
    /// Every present per-particle array to n elements; new elements are uninitialised.
    void resize(size_t n);
    /// Copies particle src into slot dst in every present array (a kill moves the last particle
    /// into the dead one's slot).
    void element_assign(size_t dst, size_t src);
    /// Exchanges two particles in every present array.
    void element_swap(size_t a, size_t b);
    /// Copies all of `source` into this store from dstPos on; the caller has resized. Axes only
    /// with withAxis and accumulators only with withAccumulators, each when this store has them;
    /// an array this store has and the source lacks gets the value a new particle starts with.
    void array_append(const ParticleSystemParticles& source, size_t dstPos, bool withAxis, bool withAccumulators);

    /// Axes of rotation from now on; the particles already there get (0, 1, 0).
    void SetUsesAxisOfRotation();
    /// Rotational speeds from now on, zero for the particles already there.
    void SetUsesRotationalSpeed();
    /// The first n (at most 2) accumulators are present; those missing are created zero-filled.
    /// Arrays beyond n are kept but no longer present.
    void SetUsesEmitAccumulator(int n);
    /// Turning collision events off frees both event buffers.
    void SetUsesCollisionEvents(bool uses);
    bool GetUsesCollisionEvents() const { return usesCollisionEvents; }

    /// Every array uses the caller's block of capacity particles (laid out one array after the
    /// other: position, velocity, animatedVelocity, rotation, rotationalSpeed when used, sizes,
    /// color, randomSeed, lifetime, startLifetime, axisOfRotation when used, the accumulators)
    /// without copying; the store is empty afterwards and never frees the block. An array that
    /// must grow beyond it moves to owned memory.
    void SetExternalBuffer(void* memory, size_t capacity);

    /// Appends to the current event buffer.
    void AddCollisionEvent(const ParticleCollisionEvent& event);
    /// Makes the other buffer current and empties it.
    void SwapCollisionEventBuffers();
    /// Sorts the current buffer by body instance ID (equal keys in any order).
    void SortCollisionEvents();
    /// The buffer filled during the last frame: the one that is not current.
    const dynamic_array<ParticleCollisionEvent>& GetCollisionEventsToSend() const
    {
        return collisionEvents[1 - currentCollisionEventBuffer];
    }
    const dynamic_array<ParticleCollisionEvent>& GetCurrentCollisionEvents() const
    {
        return collisionEvents[currentCollisionEventBuffer];
    }

    /// 0 at birth, 1 at death: (startLifetime - lifetime) / startLifetime. A particle born with
    /// a start lifetime of 0 (or less) counts as at the end of its life, never as not a number.
    float GetNormalizedAge(size_t i) const
    {
        const float start = startLifetime[i];
        return start > 0.0f ? (start - lifetime[i]) / start : 1.0f;
    }

    /// In the system's simulation space (local when it moves with its transform, else world).
    dynamic_array<Vector3f> position;
    /// Units per second, kept from step to step.
    dynamic_array<Vector3f> velocity;
    /// Added by modules for the current step only.
    dynamic_array<Vector3f> animatedVelocity;
    /// Mesh particles' rotation axes, while usesAxisOfRotation.
    dynamic_array<Vector3f> axisOfRotation;
    /// Radians.
    dynamic_array<float> rotation;
    /// Radians per second for the current step only, while usesRotationalSpeed.
    dynamic_array<float> rotationalSpeed;
    /// The particles' own sizes ("size"; size() is the particle count).
    dynamic_array<float> sizes;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    /// Remaining seconds; the particle dies when this drops below 0.
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    /// Fractional sub-emitter emission per particle; the first numEmitAccumulators are present.
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];

    dynamic_array<ParticleCollisionEvent> collisionEvents[2];
    int currentCollisionEventBuffer = 0;

    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int numEmitAccumulators = 0;
};

// Sub-emitter emission: the per-frame table entry of one sub-emitter system, and the record one
// trigger (a particle's birth, collision or death) makes. A record creates particles in the child
// at once (main-thread simulation) or waits in the parent's queue until the parent's frame ends
// (the frame's jobs never touch another system).
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/EmissionModule.h"

class ParticleSystem;

/// One sub-emitter system in a frame's table, rebuilt every frame.
struct SubEmitterEntry {
    /// The child's emission settings, copied so that the parent's job never reads the child.
    /// (The child's start-lifetime scalar that a table entry may carry is not copied: nothing
    /// reads it.)
    EmissionModule emission;
    float startDelay = 0.0f;
    /// The child's cycle length; the largest finite float when the child loops.
    float cycleLength = 0.0f;
    /// Read on the main thread only (immediate delivery); queued records name the child by kind
    /// and index instead. Null for a sub-emitter left out: it would emit its parent again.
    ParticleSystem* child = nullptr;
};

/// One trigger: what the child creates and where, in world space.
struct SubEmitterRecord {
    /// The emission state after the trigger.
    float interval;
    float remainder;
    Vector3f position;
    /// velocity + animatedVelocity of the parent particle.
    Vector3f velocity;
    /// kSubEmitterBirth, kSubEmitterCollision or kSubEmitterDeath.
    int32_t kind;
    /// The sub-emitter's index within its kind.
    int32_t index;
    uint32_t total;
    /// Rate particles among total.
    uint32_t rateCount;
    /// The time span of the trigger.
    float dt;
    /// The cycle time of the trigger.
    float t;
    /// Time the parent simulated since the trigger.
    float age;
};
static_assert(sizeof(SubEmitterRecord) == 15 * 4, "a sub-emitter record is fifteen 32-bit words");

/// The cycle span of a collision or a death trigger: the child emits its bursts at time 0 and a
/// rate share of this span.
const float kSubEmitterEventTimeSpan = 0.0001f;

/// The most records a system queues in one frame; later triggers are dropped.
const int kMaxDeferredSubEmissions = 1024;

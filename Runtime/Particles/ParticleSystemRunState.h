// The run-time state of one particle system, never serialized: its clock inside the emission
// cycle, its play flags, the emitter's transform and motion, the particle bounds and the per-frame
// tables the modules share. Written by the main thread between frames and by the system's own
// job during a frame. Also the emission state and the emission batch every emission path uses.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

struct ForceZoneSnapshot;
struct Plane;
struct SubEmitterEntry;
struct SubEmitterRecord;

/// How rate emission carries over between cycle intervals.
struct EmissionState {
    /// 1 / the rate particles of the last interval, or 1.0.
    float interval = 0.0f;
    /// The fractional particle carried to the next interval, in [0, 1).
    float remainder = 0.0f;

    void Clear()
    {
        interval = 0.0f;
        remainder = 0.0f;
    }
};

/// One step of a procedural simulation that emitted: its particles are recreated in closed form
/// from their age instead of being stepped.
struct EmissionBatch {
    /// Cycle time at the end of the step.
    float t;
    /// Time simulated since the step.
    float age;
    /// Emission remainder after the step.
    float remainder;
    /// Emission interval times the step length.
    float stepInterval;
    uint32_t count;
    /// Rate particles among count; the rest are burst particles of age `age`.
    uint32_t rateCount;
    uint32_t reserved;
};

/// The birth, collision and death sub-emitter tables of one frame.
enum { kSubEmitterKindCount = 3 };

struct SubEmitterTable {
    SubEmitterEntry* entries = nullptr;
    int count = 0;
};

struct ParticleSystemRunState {
    /// Both matrices the identity.
    ParticleSystemRunState()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }

    /// Scaled time not yet simulated.
    float accumulatedTime = 0.0f;
    /// Start delay still to wait.
    float delayLeft = 0.0f;
    bool playing = false;
    /// Play restarts the cycle while set.
    bool needRestart = true;
    /// No more emission; the system stops once no particle is left.
    bool stopEmitting = false;
    bool isSubEmitter = false;
    /// A sub-emitter that would emit this system again was reported (once per system).
    bool subEmitterCycleReported = false;
    /// Sub-emitter emission is queued instead of performed (during the frame's jobs).
    bool deferSubEmission = false;
    bool supportsProcedural = false;
    bool proceduralDirty = false;
    /// An invisible procedural system that is not simulated.
    bool culled = false;
    /// The time manager's time when it was culled.
    double cullTime = 0.0;
    /// The emitter's transform from its position and rotation only, and its inverse.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    /// World units per second; zero while the particles move with the transform.
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    /// The transform's lossy world scale.
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    /// Particle bounds in the particles' space.
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    /// Completed cycles.
    int loopCount = 0;
    /// Time in the current cycle, 0 .. lengthInSec.
    float t = 0.0f;
    /// Particles that may do world collision in the running job.
    int collisionBudget = 0;
    SubEmitterTable subEmitterTables[kSubEmitterKindCount];
    SubEmitterRecord* deferredEmissions = nullptr;
    int deferredEmissionCount = 0;
    /// At most 1024.
    int deferredEmissionCapacity = 0;
    dynamic_array<EmissionBatch> proceduralEmissions;
    EmissionState emissionState;
    /// First particle of the collision module's next raycast window; kept between frames.
    int collisionCursor = 0;
    ForceZoneSnapshot* forceZones = nullptr;
    int forceZoneCount = 0;
    Plane* collisionPlanes = nullptr;
    int collisionPlaneCount = 0;
};

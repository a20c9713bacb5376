// ExternalForcesModule: the scene's force zones push the system's particles, scaled by a
// multiplier. Once per frame, on the main thread, the zones are copied with their pulsing strength
// into the run state; every step of the frame's job then reads only that copy.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

/// Values of a zone's mode; other values are ignored.
enum ForceZoneMode { kForceZoneDirectional = 0, kForceZoneSpherical = 1 };

/// One zone as the frame's steps see it, in world space.
struct ForceZoneSnapshot {
    Vector3f position;
    /// The zone's z axis, scale included.
    Vector3f forward;
    int32_t mode;
    float radius;
    /// The main strength with the pulse of the frame's zone time.
    float strength;
    uint32_t unused;
};

class ExternalForcesModule : public ParticleSystemModule {
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ExternalForcesModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    /// Copies every zone of the global force-zone list into state.forceZones (freeing an earlier
    /// copy first). Main thread, before the frame's jobs.
    void PrepareFrame(ParticleSystemRunState& state) const;
    /// Adds the zones' forces times dt to the velocities of [from, to). Spherical zones that do
    /// not reach the system's bounds are skipped. In the system's job.
    void Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t from, size_t to, float dt) const;
    /// Frees the frame's copy of the zones. Main thread, after the jobs; whether or not the module
    /// is enabled.
    static void EndFrame(ParticleSystemRunState& state);

    /// Scales every zone's strength.
    float multiplier = 1.0f;
};

/// velocity += force × strength × dt for every particle of [from, to).
void ApplyDirectionalForce(ParticleSystemParticles& particles, size_t from, size_t to, const Vector3f& force,
                           float strength, float dt);
/// A pull towards centre of strength × (1 - (distance / radius)²) × dt, none at the radius and
/// beyond; a negative strength pushes away.
void ApplySphericalForce(ParticleSystemParticles& particles, size_t from, size_t to, const Vector3f& centre,
                         float radius, float strength, float dt);

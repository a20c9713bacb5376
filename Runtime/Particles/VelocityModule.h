// VelocityModule: velocity over lifetime: a velocity per axis over the particle's normalised age,
// added for each step only, in the system's local space or in world space.
#pragma once

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

class VelocityModule : public ParticleSystemModule {
public:
    VelocityModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "VelocityModule"; }

    /// Adds the velocity at each particle's age to the animated velocities of [from, to), turned
    /// into the particles' space. In the system's job.
    void Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t from, size_t to) const;
    /// The closed form for every particle at its age: the integrated velocity onto the position,
    /// the current one onto the animated velocity.
    void UpdateProcedural(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                          ParticleSystemParticles& particles) const;
    /// The box (min x, y, z, max x, y, z) of the displacement within maxLifetime; emitterMatrix
    /// is the system's local-to-world matrix without scale.
    void CalculateProceduralBounds(float (&bounds)[6], const Matrix4x4f& emitterMatrix, float maxLifetime) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    /// Units per second along each axis.
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    /// The curves are world-space values; else the system's local space.
    bool inWorldSpace = false;
};

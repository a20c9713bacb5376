// ForceModule: force over lifetime: an acceleration per axis over the particle's normalised age,
// in the system's local space or in world space.
#pragma once

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

class ForceModule : public ParticleSystemModule {
public:
    ForceModule() : ParticleSystemModule(false), random(0) {}

    static const char* GetTypeString() { return "ForceModule"; }

    /// Adds the force at each particle's age times dt to the velocities of [from, to), turned
    /// into the particles' space. In the system's job.
    void Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t from, size_t to, float dt);
    /// The closed form for every particle at its age: the force integrated once onto the
    /// velocity and twice onto the position.
    void UpdateProcedural(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                          ParticleSystemParticles& particles) const;
    /// The box (min x, y, z, max x, y, z) of the displacement the force can cause within
    /// maxLifetime; emitterMatrix is the system's local-to-world matrix without scale.
    void CalculateProceduralBounds(float (&bounds)[6], const Matrix4x4f& emitterMatrix, float maxLifetime) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    /// Units per second squared along each axis.
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    /// The curves are world-space values; else the system's local space.
    bool inWorldSpace = false;
    /// Fresh blend factors on every step from `random`.
    bool randomizePerFrame = false;
    /// Not serialized and never reseeded.
    Rand random;
};

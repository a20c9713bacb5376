// InitialModule: the start values of every new particle (lifetime, speed, colour, size, rotation,
// seed, position and direction at the emitter), gravity during the simulation, and the system's
// particle capacity. Always enabled, stored inline as the system's first module, and the owner of
// the system's generator for start values. Start, StartProcedural and Update run in the system's
// job; ResetSeed on the main thread.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

class InitialModule : public ParticleSystemModule {
public:
    InitialModule();

    static const char* GetTypeString() { return "InitialModule"; }

    /// Reseeds `random` from the main settings' seed, or from the next value of the process-wide
    /// seed counter when that is 0.
    void ResetSeed(const ParticleSystemMainSettings& mainSettings);
    /// Start values of the particles [fromIndex, count) at cycle time t: the emitter's position
    /// and its +z direction (unit speed) from emitterMatrix, two draws of `random` each.
    void Start(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
               ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix, size_t fromIndex, float t);
    /// Appends the particles of a recorded emission batch that are still alive at the batch's age.
    void StartProcedural(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                         ParticleSystemParticles& particles, const EmissionBatch& batch);
    /// The first module of every step: gravity, then the per-step reset of the animated velocity
    /// and the rotational speed, for particles [from, to).
    void Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t from, size_t to, float dt) const;
    /// The physics gravity times gravityModifier, in the particles' space; zero without physics.
    Vector3f GetGravity(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state) const;

    /// Lifetime scalar into [0.05, 100000], size scalar at 0 or more, the capacity into
    /// [0, the engine's particle limit].
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    /// Seconds a particle lives; curve time is cycle time / cycle length.
    MinMaxCurve startLifetime;
    /// Multiplies the start direction.
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    /// Radians.
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    /// Fraction of the emitter velocity added at birth.
    float inheritVelocity = 0.0f;
    /// The system's capacity: emission never grows the store beyond it.
    int32_t maxNumParticles = 1000;
    /// Not serialized.
    Rand random;

    static constexpr float kMinStartLifetime = 0.05f;
    static constexpr float kMaxStartLifetime = 100000.0f;

private:
    // The start values of one particle from the first draw: colour, size, lifetime, rotation.
    struct StartDraw {
        ColorRGBA32 color;
        float size;
        float life;
        float rotation;
    };
    StartDraw DrawStartValues(float normalizedTime);
    // Position, direction and the fields every new particle starts with; the second draw.
    void InitializeParticle(ParticleSystemParticles& particles, size_t i, const StartDraw& draw,
                            const Matrix4x4f& emitterMatrix, float lifetime);
};

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    // Always on: whatever the data says.
    enabled = true;
    TransferEnabled(transfer);
    enabled = true;
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

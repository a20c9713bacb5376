// The two rotation modules: an angular velocity over the particle's normalised age, and one over
// its speed mapped into a range. Both add to the per-step rotational speed.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

class RotationModule : public ParticleSystemModule {
public:
    RotationModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationModule"; }

    /// Adds the curve at each particle's age to the rotational speeds of [from, to); nothing
    /// while the store has no rotational speeds. In the system's job.
    void Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t from, size_t to) const;
    /// The closed form for every particle: the rotation it has gained at its age.
    void UpdateProcedural(const ParticleSystemRunState& state, ParticleSystemParticles& particles) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }

    /// Radians per second over normalised age.
    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule {
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationBySpeedModule"; }

    /// Adds the curve at each particle's speed, mapped from range onto [0, 1], to the rotational
    /// speeds of [from, to); nothing while the store has no rotational speeds.
    void Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t from, size_t to) const;

    /// Keeps range.y at least 0.001 above range.x.
    void CheckConsistency() { range.y = RaiseRangeEnd(range.x, range.y); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }

    /// Radians per second over the mapped speed.
    MinMaxCurve curve;
    /// The speeds mapped to 0 and 1.
    Vector2f range = Vector2f(0.0f, 1.0f);
};

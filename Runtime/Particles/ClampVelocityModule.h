// ClampVelocityModule: limit velocity over lifetime: slows particles faster than a limit over
// their normalised age, by speed or per axis, removing a share of the excess each step.
#pragma once

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

class ClampVelocityModule : public ParticleSystemModule {
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ClampVelocityModule"; }

    /// dampen into [0, 1]; each limit's scalar 0 unless it is positive.
    void CheckConsistency();

    /// Slows the particles of [from, to) whose total velocity (velocity + animated velocity)
    /// exceeds the limit at their age, by the share dampen of the excess; only `velocity` changes.
    /// In the system's job.
    void Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t from, size_t to) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    /// Per-axis limits (separateAxis).
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    /// The speed limit otherwise.
    MinMaxCurve magnitude;
    /// The axis limits are world-space values; else the system's local space.
    bool inWorldSpace = false;
    bool separateAxis = false;
    /// Fraction of the excess removed per step.
    float dampen = 1.0f;
};

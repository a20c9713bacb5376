// The two rotation modules: an angular velocity over the particle's normalised age, and one over
// its speed mapped into a range. Both add to the per-step rotational speed.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class RotationModule : public ParticleSystemModule {
public:
    RotationModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationModule"; }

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

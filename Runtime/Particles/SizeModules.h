// The two render-time size modules: size over the particle's normalised age and size by its speed
// mapped into a range. Both multiply the per-draw sizes, never the stored ones.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleSystemParticles;

class SizeModule : public ParticleSystemModule {
public:
    SizeModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SizeModule"; }

    /// Multiplies sizes[from, to) by the curve at each particle's normalised age (at least 0).
    void Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }

    /// Size multiplier over normalised age.
    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule {
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SizeBySpeedModule"; }

    /// Multiplies sizes[from, to) by the curve at each particle's speed mapped from the range.
    void Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const;

    /// Keeps range.x at least 0.001 below range.y.
    void CheckConsistency() { range.x = LowerRangeStart(range.x, range.y); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }

    /// Size multiplier over the mapped speed.
    MinMaxCurve curve;
    /// The speeds mapped to 0 and 1.
    Vector2f range = Vector2f(0.0f, 1.0f);
};

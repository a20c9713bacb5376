// The two render-time colour modules: colour over the particle's normalised age and colour by its
// speed mapped into a range. Both multiply the per-draw colours, never the stored ones.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleSystemParticles;

class ColorModule : public ParticleSystemModule {
public:
    ColorModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ColorModule"; }

    /// Multiplies colors[from, to) by the gradient at each particle's normalised age.
    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    /// Colour over normalised age.
    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule {
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ColorBySpeedModule"; }

    /// Multiplies colors[from, to) by the gradient at each particle's speed mapped from the range.
    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    /// Keeps range.x at least 0.001 below range.y.
    void CheckConsistency() { range.x = LowerRangeStart(range.x, range.y); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range");
    }

    /// Colour over the mapped speed.
    MinMaxGradient gradient;
    /// The speeds mapped to 0 and 1.
    Vector2f range = Vector2f(0.0f, 1.0f);
};

/*
 * Turns a curve into particle spin in two ways. The Update methods add an angular velocity to
 * rotationalSpeed for a range of particles, while UpdateProcedural adds the integrated angle to
 * rotation for the whole store. Blend factors are derived anew from the particle's seed, so a
 * particle keeps its place between two curves without storing it.
 */
#include "Runtime/Particles/RotationModules.h"

#include "Runtime/Particles/MinMaxCurveIntegral.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace {

/// Constants of the per-particle blend factors.
const uint32_t kRotationRandom = 0x6AED452Eu;
// Differs from the constant above, so one seed gives the two modules separate blend factors.
const uint32_t kRotationBySpeedRandom = 0xDEC4AEA1u;

// The angular velocity at curve input x with blend factor r, as both rotation modules take it:
// unlike MinMaxCurve::Evaluate, an optimised curve in mode RandomBetweenConstants blends its pair
// caches, and an unoptimised one uses its upper curve alone, as mode Curve does.
float AngularVelocity(const MinMaxCurve& curve, float x, float r)
{
    const int mode = curve.minMaxState;
    const bool random = mode == kMinMaxCurveRandomBetweenCurves || mode == kMinMaxCurveRandomBetweenConstants;
    if (curve.isOptimized)
    {
        if (random)
            return r * curve.maxCache.Evaluate(x) + (1.0f - r) * curve.minCache.Evaluate(x);
        return curve.maxCache.Evaluate(x);
    }
    float value = curve.scalar * curve.maxCurve.Evaluate(x);
    // The scalar is already in value, so here it multiplies the lower curve. With r = 0.25, upper
    // 4 and lower 2, the result is 1 + 1.5 = 2.5.
    if (mode == kMinMaxCurveRandomBetweenCurves)
        value = r * value + (1.0f - r) * curve.scalar * curve.minCurve.Evaluate(x);
    return value;
}

}  // namespace

void RotationModule::Update(const ParticleSystemMainSettings&, const ParticleSystemRunState&,
                            ParticleSystemParticles& particles, size_t from, size_t to) const
{
    if (!particles.usesRotationalSpeed)
        return;
    if (curve.minMaxState == kMinMaxCurveConstant)
    {
        for (size_t i = from; i < to; ++i)
            particles.rotationalSpeed[i] += curve.scalar;
        return;
    }
    for (size_t i = from; i < to; ++i)
    {
        const float r = ParticleRandomFloat(particles.randomSeed[i], kRotationRandom);
        particles.rotationalSpeed[i] += AngularVelocity(curve, particles.GetNormalizedAge(i), r);
    }
}

void RotationModule::UpdateProcedural(const ParticleSystemRunState&, ParticleSystemParticles& particles) const
{
    // The integral of exactly what Update adds at each age.
    MinMaxCurveIntegral integral;
    // Follows AngularVelocity's cases; two equal constants make r irrelevant.
    if (curve.minMaxState == kMinMaxCurveConstant)
        integral.SetConstants(curve.scalar, curve.scalar);
    else if (curve.isOptimized)
        integral.SetPairCaches(curve);
    else
        integral.SetSegmented(curve, curve.minMaxState != kMinMaxCurveRandomBetweenCurves);
    const size_t count = particles.size();
    for (size_t i = 0; i < count; ++i)
    {
        const float r = ParticleRandomFloat(particles.randomSeed[i], kRotationRandom);
        // The integral runs over normalised age, so the lifetime converts it to radians: 2 radians
        // per second at age 0.5 of a 4 second life gives 2 * 0.5 * 4 = 4.
        particles.rotation[i] += particles.startLifetime[i] * integral.Integral(particles.GetNormalizedAge(i), r);
    }
}

void RotationBySpeedModule::Update(const ParticleSystemMainSettings&, const ParticleSystemRunState&,
                                   ParticleSystemParticles& particles, size_t from, size_t to) const
{
    if (!particles.usesRotationalSpeed)
        return;
    if (curve.minMaxState == kMinMaxCurveConstant)
    {
        for (size_t i = from; i < to; ++i)
            particles.rotationalSpeed[i] += curve.scalar;
        return;
    }
    const SpeedRangeMapping mapping(range.x, range.y);
    for (size_t i = from; i < to; ++i)
    {
        // The speed is the length of the sum: velocity (3, 0, 0) with animated velocity (-3, 0, 0)
        // counts as 0.
        const float x = mapping(Magnitude(particles.velocity[i] + particles.animatedVelocity[i]));
        const float r = ParticleRandomFloat(particles.randomSeed[i], kRotationBySpeedRandom);
        particles.rotationalSpeed[i] += AngularVelocity(curve, x, r);
    }
}

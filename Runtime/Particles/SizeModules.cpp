/*
 * Multiplies a range of per-draw particle sizes by a curve, read over normalised age in one module
 * and over speed in the other. Both Update methods hand ScaleByCurve a function that turns a
 * particle index into the curve's time, together with a random constant of their own. The sizes
 * are scaled in place, so they must be filled beforehand, and the effects of the two modules
 * multiply when both run on one array.
 */
#include "Runtime/Particles/SizeModules.h"

#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParticles.h"

namespace {

const uint32_t kSizeRandom = 0x8d2c8431u;
const uint32_t kSizeBySpeedRandom = 0xf3857f6fu;

// Scales sizes[from, to) by the curve at timeOf(i), a negative multiplier giving 0. Each case
// has its own loop, so constants and the caches evaluate no curve.
template <class TimeOf>
void ScaleByCurve(const MinMaxCurve& curve, const ParticleSystemParticles& particles, uint32_t randomConstant,
                  float* sizes, size_t from, size_t to, TimeOf timeOf)
{
    // The comparison is false for NaN too, so a NaN multiplier also gives size 0.
    auto scale = [sizes](size_t i, float f) { sizes[i] *= f > 0.0f ? f : 0.0f; };
    const int mode = curve.minMaxState;
    if (mode == kMinMaxCurveConstant)
    {
        for (size_t i = from; i < to; ++i)
            scale(i, curve.scalar);
    }
    else if (!curve.isOptimized)
    {
        for (size_t i = from; i < to; ++i)
        {
            const float t = timeOf(i);
            float f = curve.scalar * curve.maxCurve.Evaluate(t);
            if (mode == kMinMaxCurveRandomBetweenCurves)
            {
                // The blend comes from the particle's stored seed, not from a running generator.
                // With r = 0.25, a maximum of 2 and a minimum of 1, f becomes 0.25 * 2 + 0.75 * 1
                // = 1.25.
                const float r = ParticleRandomFloat(particles.randomSeed[i], randomConstant);
                f = r * f + (1.0f - r) * curve.scalar * curve.minCurve.Evaluate(t);
            }
            scale(i, f);
        }
    }
    else if (mode == kMinMaxCurveRandomBetweenCurves || mode == kMinMaxCurveRandomBetweenConstants)
    {
        // Unlike the uncached loop, this one applies no curve.scalar: the cached values are used
        // as the final multipliers.
        for (size_t i = from; i < to; ++i)
        {
            const float t = timeOf(i);
            const float r = ParticleRandomFloat(particles.randomSeed[i], randomConstant);
            scale(i, r * curve.maxCache.Evaluate(t) + (1.0f - r) * curve.minCache.Evaluate(t));
        }
    }
    else
    {
        for (size_t i = from; i < to; ++i)
            scale(i, curve.maxCache.Evaluate(timeOf(i)));
    }
}

}  // namespace

void SizeModule::Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const
{
    ScaleByCurve(curve, particles, kSizeRandom, sizes, from, to,
                 [&particles](size_t i) { return particles.GetNormalizedAge(i); });
}

void SizeBySpeedModule::Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const
{
    const SpeedRangeMapping mapping(range.x, range.y);
    ScaleByCurve(curve, particles, kSizeBySpeedRandom, sizes, from, to, [&](size_t i) {
        return mapping(Magnitude(particles.velocity[i] + particles.animatedVelocity[i]));
    });
}

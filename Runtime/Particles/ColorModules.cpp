/*
 * Tints a caller's colour array in place, by age or by speed, for a range of particles. Both
 * Update methods pass TintByGradient a function that turns a particle index into a gradient time,
 * plus a constant of their own for the random choice. The particles are only read, and each result
 * is multiplied into what the array already holds, so the two tints can be applied one after the
 * other.
 */
#include "Runtime/Particles/ColorModules.h"

#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParticles.h"

namespace {

// Separate constants let the two modules draw their own byte from one particle seed. Changing
// either one changes which colours existing seeds pick.
const uint32_t kColorRandom = 0x591bc05cu;
const uint32_t kColorBySpeedRandom = 0x40eb95e4u;

// Tints colors[from, to) by the gradient at timeOf(i): one colour and random colours through the
// gradient's own evaluation, gradients through their key tables made once for the call.
template <class TimeOf>
void TintByGradient(const MinMaxGradient& gradient, const ParticleSystemParticles& particles, uint32_t randomConstant,
                    ColorRGBA32* colors, size_t from, size_t to, TimeOf timeOf)
{
    const int mode = gradient.minMaxState;
    if (mode == kMinMaxGradientOneColor || mode == kMinMaxGradientRandomBetweenColors)
    {
        for (size_t i = from; i < to; ++i)
        {
            // The byte depends on the seed and the constant but not on time, so a particle keeps
            // its place between the two colours while its seed stays the same.
            const uint8_t b = ParticleRandomByte(particles.randomSeed[i], randomConstant);
            // colors is indexed by the particle's own index, not by i - from, so the array needs
            // at least `to` entries.
            colors[i] = ScaleColor32(colors[i], gradient.Evaluate(timeOf(i), b));
        }
        return;
    }
    OptimizedMinMaxGradient tables;
    gradient.InitializeOptimized(tables);
    for (size_t i = from; i < to; ++i)
    {
        const uint32_t time = GradientFixedTime(timeOf(i));
        ColorRGBA32 g = EvaluatePrecomputedGradient(tables.maxGradient, time);
        // With a single gradient the max table alone gives the colour; the other modes blend from
        // the min colour towards it.
        if (mode != kMinMaxGradientOneGradient)
        {
            const uint8_t b = ParticleRandomByte(particles.randomSeed[i], randomConstant);
            g = Lerp32(EvaluatePrecomputedGradient(tables.minGradient, time), g, b);
        }
        colors[i] = ScaleColor32(colors[i], g);
    }
}

}  // namespace

void ColorModule::Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from, size_t to) const
{
    TintByGradient(gradient, particles, kColorRandom, colors, from, to,
                   [&particles](size_t i) { return particles.GetNormalizedAge(i); });
}

void ColorBySpeedModule::Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from,
                                size_t to) const
{
    const SpeedRangeMapping mapping(range.x, range.y);
    TintByGradient(gradient, particles, kColorBySpeedRandom, colors, from, to, [&](size_t i) {
        // The two velocities are added before the length is taken, so opposite motions cancel: (3,
        // 0, 0) and (-3, 0, 0) give speed 0, not 6.
        return mapping(Magnitude(particles.velocity[i] + particles.animatedVelocity[i]));
    });
}

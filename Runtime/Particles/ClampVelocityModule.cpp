/*
 * Limits the total of velocity and animatedVelocity, then subtracts the animated part again, so
 * velocity alone absorbs the change and can end up pointing against the animation. Update either
 * scales the whole vector by its speed or treats the three axes separately in the space of the
 * limits. Both ways go through Limit, which relies on the ranges CheckConsistency sets up.
 */
#include "Runtime/Particles/ClampVelocityModule.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpaceConversion.h"

namespace {

/// Constant of the per-particle blend factors.
const uint32_t kClampVelocityRandom = 0x13371337u;
/// Slower total velocities have no direction.
const float kMinSpeed = 0.00001f;

// A non-negative amount above the limit loses the share dampen of its excess, once per step.
inline float Limit(float amount, float limit, float dampen)
{
    // With amount 6, limit 2 and dampen 0.25 the result is 0.5 + 4.5 = 5: a quarter of the excess
    // of 4 is gone. A dampen of 1 lands on the limit, 0 changes nothing.
    return limit < amount ? limit * dampen + (1.0f - dampen) * amount : amount;
}

}  // namespace

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampNumber(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* limit : {&x, &y, &z, &magnitude})
    {
        // Written as a "greater than" test, this also turns NaN into 0.
        limit->scalar = limit->scalar > 0.0f ? limit->scalar : 0.0f;
        limit->RebuildCaches();
    }
}

void ClampVelocityModule::Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                                 ParticleSystemParticles& particles, size_t from, size_t to) const
{
    if (!separateAxis)
    {
        // The speed does not depend on the axes: no conversion.
        const bool constant = magnitude.minMaxState == kMinMaxCurveConstant;
        for (size_t i = from; i < to; ++i)
        {
            const Vector3f total = particles.velocity[i] + particles.animatedVelocity[i];
            float speed = Magnitude(total);
            // The zero direction avoids dividing by a tiny speed; the total then becomes exactly
            // zero.
            const Vector3f direction = speed > kMinSpeed ? total / speed : Vector3f(0.0f, 0.0f, 0.0f);
            float limit = magnitude.scalar;
            if (!constant)
            {
                const float r = ParticleRandomFloat(particles.randomSeed[i], kClampVelocityRandom);
                limit = magnitude.Evaluate(particles.GetNormalizedAge(i), r);
            }
            speed = Limit(speed, limit, dampen);
            particles.velocity[i] = direction * speed - particles.animatedVelocity[i];
        }
        return;
    }

    Matrix3x3f toSimulation, toLimits;
    const bool convert = GetSpaceConversionPair(!mainSettings.moveWithTransform, inWorldSpace, state.localToWorld,
                                                toSimulation, toLimits);
    for (size_t i = from; i < to; ++i)
    {
        Vector3f total = particles.velocity[i] + particles.animatedVelocity[i];
        if (convert)
            total = toLimits.MultiplyVector3(total);
        const float t = particles.GetNormalizedAge(i);
        float rx, ry, rz;
        ParticleRandomFloat3(particles.randomSeed[i], kClampVelocityRandom, rx, ry, rz);
        const float limits[3] = {x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz)};
        for (int axis = 0; axis < 3; ++axis)
        {
            // Limit needs a non-negative amount, so the sign is taken off and put back: -6 with
            // limit 2 and dampen 1 becomes -2. Limiting axes one by one can turn the direction of
            // travel.
            const float sign = total[axis] < 0.0f ? -1.0f : 1.0f;
            total[axis] = sign * Limit(std::fabs(total[axis]), limits[axis], dampen);
        }
        if (convert)
            total = toSimulation.MultiplyVector3(total);
        particles.velocity[i] = total - particles.animatedVelocity[i];
    }
}

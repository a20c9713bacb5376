/*
 * Turns three per-axis curves into particle motion by two routes. Update adds the current velocity
 * to animatedVelocity over a range and leaves positions alone, while UpdateProcedural covers all
 * particles and also adds the distance travelled since birth to the position. Both accumulate onto
 * what is already stored, so the caller must have put the starting values in place. The two share
 * the seed-based blend factors, so a particle follows the same mix of curves either way, and
 * CalculateProceduralBounds bounds the closed form's displacement.
 */
#include "Runtime/Particles/VelocityModule.h"

#include "Runtime/Particles/MinMaxCurveIntegral.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpaceConversion.h"

namespace {

/// Constant of the per-particle blend factors.
const uint32_t kVelocityRandom = 0xE0FBD834u;

}  // namespace

void VelocityModule::Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                            ParticleSystemParticles& particles, size_t from, size_t to) const
{
    Matrix3x3f conversion;
    const bool convert =
        GetSpaceConversion(!mainSettings.moveWithTransform, inWorldSpace, state.localToWorld, conversion);
    // With constant axes neither age nor seed matters, so one velocity is built and converted once
    // for the whole range.
    if (AreAllConstant(x, y, z))
    {
        Vector3f velocity(x.scalar, y.scalar, z.scalar);
        if (convert)
            velocity = conversion.MultiplyVector3(velocity);
        for (size_t i = from; i < to; ++i)
            particles.animatedVelocity[i] += velocity;
        return;
    }
    // Optimised curves evaluate from their pair caches inside Evaluate.
    for (size_t i = from; i < to; ++i)
    {
        const float t = particles.GetNormalizedAge(i);
        float rx, ry, rz;
        ParticleRandomFloat3(particles.randomSeed[i], kVelocityRandom, rx, ry, rz);
        Vector3f velocity(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        if (convert)
            velocity = conversion.MultiplyVector3(velocity);
        particles.animatedVelocity[i] += velocity;
    }
}

void VelocityModule::UpdateProcedural(const ParticleSystemMainSettings& mainSettings,
                                      const ParticleSystemRunState& state, ParticleSystemParticles& particles) const
{
    Matrix3x3f conversion;
    const bool convert =
        GetSpaceConversion(!mainSettings.moveWithTransform, inWorldSpace, state.localToWorld, conversion);
    MinMaxCurveIntegral3 integral;
    integral.Prepare(x, y, z);
    const size_t count = particles.size();
    for (size_t i = 0; i < count; ++i)
    {
        const float lifetime = particles.startLifetime[i];
        const float t = particles.GetNormalizedAge(i);
        float rx, ry, rz;
        ParticleRandomFloat3(particles.randomSeed[i], kVelocityRandom, rx, ry, rz);
        // The integral runs over normalised age, so it still needs the lifetime as a factor: a
        // constant 2 units per second at t = 0.5 integrates to 1, and a lifetime of 4 s makes that
        // 4 units, the distance covered in 2 s.
        Vector3f displacement = integral.Integral(t, rx, ry, rz);
        Vector3f velocity(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        if (convert)
        {
            displacement = conversion.MultiplyVector3(displacement);
            velocity = conversion.MultiplyVector3(velocity);
        }
        particles.position[i] += displacement * lifetime;
        particles.animatedVelocity[i] += velocity;
    }
}

void VelocityModule::CalculateProceduralBounds(float (&bounds)[6], const Matrix4x4f& emitterMatrix,
                                               float maxLifetime) const
{
    const std::pair<float, float> rx = x.FindIntegratedRange();
    const std::pair<float, float> ry = y.FindIntegratedRange();
    const std::pair<float, float> rz = z.FindIntegratedRange();
    Vector3f min(rx.first, ry.first, rz.first);
    Vector3f max(rx.second, ry.second, rz.second);
    // The integrated ranges are per unit of normalised age, so the longest lifetime scales them to
    // distances.
    min *= maxLifetime;
    max *= maxLifetime;
    if (inWorldSpace)
        InverseRotateBounds(emitterMatrix, min, max);
    bounds[0] = min.x;
    bounds[1] = min.y;
    bounds[2] = min.z;
    bounds[3] = max.x;
    bounds[4] = max.y;
    bounds[5] = max.z;
}

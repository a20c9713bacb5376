/*
 * Turns three acceleration curves into particle motion, either step by step or in closed form.
 * Update adds force times dt to the velocities of a range; UpdateProcedural adds the curves'
 * integrals up to a particle's current age to velocity and position in one go. Both ask
 * GetSpaceConversion whether the force must be turned first. The closed form and the seeded branch
 * of Update blend by the same seed and constant, so a particle gets the same factors in both.
 */
#include "Runtime/Particles/ForceModule.h"

#include "Runtime/Particles/MinMaxCurveIntegral.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSpaceConversion.h"

namespace {

/// Constant of the per-particle blend factors.
const uint32_t kForceRandom = 0x12460F3Bu;

}  // namespace

void ForceModule::Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                         ParticleSystemParticles& particles, size_t from, size_t to, float dt)
{
    Matrix3x3f conversion;
    const bool convert =
        GetSpaceConversion(!mainSettings.moveWithTransform, inWorldSpace, state.localToWorld, conversion);
    // Tested before the constant shortcut, so the generator advances by three draws per particle
    // even when all three curves are constant.
    if (randomizePerFrame)
    {
        // Fresh factors from the module's generator: three draws per particle, whatever the modes.
        for (size_t i = from; i < to; ++i)
        {
            const float t = particles.GetNormalizedAge(i);
            const float rx = random.GetFloat();
            const float ry = random.GetFloat();
            const float rz = random.GetFloat();
            Vector3f force(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
            if (convert)
                force = conversion.MultiplyVector3(force);
            particles.velocity[i] += force * dt;
        }
        return;
    }
    if (AreAllConstant(x, y, z))
    {
        // Constant curves need neither age nor blend factors, so one step serves the whole range:
        // a y scalar of -10 with dt 0.02 adds -0.2 to each y velocity.
        Vector3f force(x.scalar, y.scalar, z.scalar);
        if (convert)
            force = conversion.MultiplyVector3(force);
        const Vector3f step = force * dt;
        for (size_t i = from; i < to; ++i)
            particles.velocity[i] += step;
        return;
    }
    // Optimised curves evaluate from their pair caches inside Evaluate.
    for (size_t i = from; i < to; ++i)
    {
        const float t = particles.GetNormalizedAge(i);
        float rx, ry, rz;
        // The factors come from the particle's seed, not from the step, so a particle keeps its
        // place between two curves from step to step.
        ParticleRandomFloat3(particles.randomSeed[i], kForceRandom, rx, ry, rz);
        Vector3f force(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        if (convert)
            force = conversion.MultiplyVector3(force);
        particles.velocity[i] += force * dt;
    }
}

void ForceModule::UpdateProcedural(const ParticleSystemMainSettings& mainSettings,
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
        ParticleRandomFloat3(particles.randomSeed[i], kForceRandom, rx, ry, rz);
        Vector3f once = integral.Integral(t, rx, ry, rz);
        Vector3f twice = integral.DoubleIntegral(t, rx, ry, rz);
        if (convert)
        {
            once = conversion.MultiplyVector3(once);
            twice = conversion.MultiplyVector3(twice);
        }
        // The integrals run over normalised age, so each integration needs one factor of lifetime
        // to get back to seconds. A constant force of 2, lifetime 4 and t 0.5 give 1 * 4 = 4 for
        // velocity and 0.25 * 16 = 4 for position.
        particles.velocity[i] += once * lifetime;
        particles.position[i] += twice * (lifetime * lifetime);
    }
}

void ForceModule::CalculateProceduralBounds(float (&bounds)[6], const Matrix4x4f& emitterMatrix,
                                            float maxLifetime) const
{
    // The ranges are doubly integrated over normalised age, hence the square of the lifetime.
    const float squared = maxLifetime * maxLifetime;
    const std::pair<float, float> rx = x.FindDoubleIntegratedRange();
    const std::pair<float, float> ry = y.FindDoubleIntegratedRange();
    const std::pair<float, float> rz = z.FindDoubleIntegratedRange();
    Vector3f min(rx.first, ry.first, rz.first);
    Vector3f max(rx.second, ry.second, rz.second);
    min *= squared;
    max *= squared;
    if (inWorldSpace)
        InverseRotateBounds(emitterMatrix, min, max);
    bounds[0] = min.x;
    bounds[1] = min.y;
    bounds[2] = min.z;
    bounds[3] = max.x;
    bounds[4] = max.y;
    bounds[5] = max.z;
}

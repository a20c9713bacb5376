// A particle's first step: each new particle is simulated only for the part of the step it has
// lived, rate particles spread by the emission interval and burst particles of age 0, and its
// place is taken back by the emitter's movement since its birth.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

typedef ParticleFrameTest ParticleBirthStepTest;

/// A playing system at rest that emits `rate` particles a second (and a burst of `burst` at
/// time 0) with no speed, shape or gravity; its particles live 5 s.
ParticleSystem& ConfigureBirthStepEmitter(ParticleSystem& system, float rate, int burst)
{
    SetPointEmitter(system, rate, burst, 0.0f);
    system.GetInitialModule().gravityModifier = 0.0f;
    system.Stop();
    system.Clear(false);
    system.Play(true);
    return system;
}

/// The particles' ages (start lifetime minus lifetime), youngest first.
std::vector<float> SortedAges(const ParticleSystemParticles& particles)
{
    std::vector<float> ages;
    for (size_t i = 0; i < particles.size(); ++i)
        ages.push_back(particles.startLifetime[i] - particles.lifetime[i]);
    std::sort(ages.begin(), ages.end());
    return ages;
}

void ExpectAges(const std::vector<float>& expected, const std::vector<float>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << "particle " << i;
}

TEST_F(ParticleBirthStepTest, RateParticlesLiveTheirShareOfTheStepAndBurstParticlesNone)
{
    // 100 a second in a step of 0.025 s: 2.5 particles, one every 0.01 s. The first step takes
    // two (born 0.01 s and 0.02 s into it), carrying half a particle; the second takes three.
    ParticleSystem& system = ConfigureBirthStepEmitter(NewSystemObject(), 100.0f, 0);
    RunFrame(0.025f);
    ExpectAges({0.005f, 0.015f}, SortedAges(system.GetParticles()));
    EXPECT_NEAR(0.4f, system.GetRunState().emissionState.interval, 1e-6f);
    EXPECT_NEAR(0.5f, system.GetRunState().emissionState.remainder, 1e-6f);
    RunFrame(0.025f);
    ExpectAges({0.0f, 0.01f, 0.02f, 0.03f, 0.04f}, SortedAges(system.GetParticles()));

    // A burst in the step adds particles that are born at its end.
    ParticleSystem& bursting = ConfigureBirthStepEmitter(NewSystemObject("Bursting"), 100.0f, 3);
    RunFrame(0.025f);
    ExpectAges({0.0f, 0.0f, 0.0f, 0.005f, 0.015f}, SortedAges(bursting.GetParticles()));
}

TEST_F(ParticleBirthStepTest, AParticleIsPlacedWhereTheEmitterWasAtItsBirth)
{
    // Simulating in world space, the emitter moves 1 unit along x in a frame of 0.1 s (4 steps
    // of 0.025 s): each particle, motionless, stays where the emitter was when it was born, so it
    // lies behind the emitter's end position by the emitter's speed times its age.
    ParticleSystem& system = ConfigureBirthStepEmitter(NewSystemObject(), 100.0f, 0);
    system.GetMainSettings().moveWithTransform = false;
    system.GetEmissionModule().enabled = false;
    RunFrame(0.1f);
    system.GetEmissionModule().enabled = true;
    Transform& transform = *system.GetGameObject()->QueryComponent<Transform>();
    transform.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    RunFrame(0.1f);
    EXPECT_NEAR(10.0f, system.GetRunState().emitterVelocity.x, 1e-4f);

    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(10u, particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const float age = particles.startLifetime[i] - particles.lifetime[i];
        EXPECT_NEAR(1.0f - 10.0f * age, particles.position[i].x, 1e-4f) << "age " << age;
        EXPECT_NEAR(0.0f, particles.position[i].y, 1e-6f);
    }
    const std::vector<float> ages = SortedAges(particles);
    // Born at the end of the last step and 0.01 s into the first.
    EXPECT_NEAR(0.0f, ages.front(), 1e-5f);
    EXPECT_NEAR(0.09f, ages.back(), 1e-5f);
}

}  // namespace

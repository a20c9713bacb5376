// The initial module: start values from the system's generator and its reseeding, procedural
// batches, gravity and the per-step reset.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

typedef ParticleTest InitialModuleTest;

struct StartValues {
    std::vector<uint32_t> seeds;
    std::vector<float> lifetimes;
    std::vector<float> sizes;
    std::vector<uint8_t> reds;
};

StartValues Emit(ParticleSystem& system, size_t count)
{
    ParticleSystemParticles& particles = system.GetParticles();
    const size_t from = particles.size();
    StartParticles(system, particles, count);
    StartValues values;
    for (size_t i = from; i < particles.size(); ++i)
    {
        values.seeds.push_back(particles.randomSeed[i]);
        values.lifetimes.push_back(particles.lifetime[i]);
        values.sizes.push_back(particles.sizes[i]);
        values.reds.push_back(particles.color[i].r);
    }
    return values;
}

TEST_F(InitialModuleTest, SeedsRepeatOnlyWhenTheyAreFixed)
{
    // Two systems without a seed take different values of the seed counter.
    ParticleSystem& first = NewParticleSystem();
    ParticleSystem& second = NewParticleSystem();
    first.AwakeAfterLoad(kDefaultAwakeFromLoad);
    second.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_NE(Emit(first, 8).seeds, Emit(second, 8).seeds);

    // A fixed seed gives the same start values after every reseed, while emission in between
    // carries the sequence on.
    ParticleSystem& fixed = NewParticleSystem();
    fixed.GetMainSettings().randomSeed = 1234;
    SetRandomBetweenConstants(fixed.GetInitialModule().startLifetime, 1.0f, 4.0f);
    fixed.GetInitialModule().startColor.minMaxState = kMinMaxGradientRandomBetweenColors;
    fixed.GetInitialModule().startColor.minColor = ColorRGBA32(0, 0, 0, 255);
    fixed.AwakeAfterLoad(kDefaultAwakeFromLoad);
    const StartValues once = Emit(fixed, 8);
    const StartValues later = Emit(fixed, 8);
    EXPECT_NE(once.seeds, later.seeds);
    fixed.AwakeAfterLoad(kDefaultAwakeFromLoad);
    const StartValues again = Emit(fixed, 8);
    EXPECT_EQ(once.seeds, again.seeds);
    EXPECT_EQ(once.lifetimes, again.lifetimes);
    EXPECT_EQ(once.reds, again.reds);
    fixed.GetInitialModule().ResetSeed(fixed.GetMainSettings());
    EXPECT_EQ(once.seeds, Emit(fixed, 8).seeds);
    // Playing does not reseed.
    fixed.Play(true);
    EXPECT_EQ(later.seeds, Emit(fixed, 8).seeds);
}

TEST_F(InitialModuleTest, StartValuesOfOneParticleShareOneBlendFactor)
{
    ParticleSystem& system = NewParticleSystem();
    InitialModule& initial = system.GetInitialModule();
    SetRandomBetweenConstants(initial.startLifetime, 1.0f, 10.0f);
    SetRandomBetweenConstants(initial.startSize, 1.0f, 10.0f);
    const StartValues values = Emit(system, 32);
    for (size_t i = 0; i < values.sizes.size(); ++i)
        EXPECT_EQ(values.sizes[i], values.lifetimes[i]);

    // The first draw gives the blend factor, the second the particle's seed.
    ParticleSystem& reference = NewParticleSystem();
    reference.GetShapeModule().enabled = false;
    Rand expected = reference.GetInitialModule().random;
    Emit(reference, 1);
    expected.Get();
    EXPECT_EQ(expected.Get(), reference.GetParticles().randomSeed[0]);
    // A fresh particle sits at the emitter, heading along its +z with unit speed.
    ParticleSystemParticles& particles = reference.GetParticles();
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), particles.position[0]);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), Normalize(particles.velocity[0]));
    EXPECT_EQ(particles.startLifetime[0], particles.lifetime[0]);
}

TEST_F(InitialModuleTest, ANegativeLifetimeOrSizeStartsAtZero)
{
    ParticleSystem& system = NewParticleSystem();
    SetRandomBetweenConstants(system.GetInitialModule().startLifetime, -5.0f, -1.0f);
    system.GetInitialModule().startSize.scalar = -3.0f;
    const StartValues values = Emit(system, 4);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(0.0f, values.lifetimes[i]);
        EXPECT_EQ(0.0f, values.sizes[i]);
        EXPECT_EQ(1.0f, system.GetParticles().GetNormalizedAge(i));
    }
}

TEST_F(InitialModuleTest, ProceduralBatchesKeepOnlyTheLivingParticles)
{
    ParticleSystem& system = NewParticleSystem();
    system.GetMainSettings().randomSeed = 5;
    system.AwakeAfterLoad(kDefaultAwakeFromLoad);
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.scalar = 1.0f;
    // Rate particles spread 0.25 s apart from an age of 0.5: ages 0.5, 0.75, 1.0, 1.25; then
    // two burst particles of age 0.5.
    EmissionBatch batch = {2.0f, 0.5f, 0.0f, 0.25f, 6, 4, 0};
    const Rand before = initial.random;
    initial.StartProcedural(system.GetMainSettings(), system.GetRunState(), system.GetParticles(), batch);
    ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(5u, particles.size());
    const float expectedRemaining[5] = {0.5f, 0.25f, 0.0f, 0.5f, 0.5f};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(expectedRemaining[i], particles.lifetime[i]);
        EXPECT_EQ(1.0f, particles.startLifetime[i]);
    }
    // The particle dead at creation took its first draw only: 5 x 2 + 1 draws in all.
    Rand expected = before;
    for (int draw = 0; draw < 11; ++draw)
        expected.Get();
    EXPECT_EQ(expected.w, initial.random.w);
}

TEST_F(InitialModuleTest, GravityAndThePerStepReset)
{
    ParticleSystem& system = NewParticleSystem();
    InitialModule& initial = system.GetInitialModule();
    ParticleSystemMainSettings& main = system.GetMainSettings();
    ParticleSystemRunState& state = system.GetRunState();
    ParticleSystemParticles& particles = system.GetParticles();
    particles.SetUsesRotationalSpeed();
    particles.resize(2);
    for (size_t i = 0; i < 2; ++i)
    {
        particles.velocity[i] = Vector3f(1.0f, 0.0f, 0.0f);
        particles.animatedVelocity[i] = Vector3f(5.0f, 5.0f, 5.0f);
        particles.rotationalSpeed[i] = 3.0f;
    }
    // Without physics: no gravity, but the step's own values are still cleared.
    initial.gravityModifier = 0.5f;
    initial.Update(main, state, particles, 0, 2, 0.1f);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), particles.velocity[0]);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), particles.animatedVelocity[1]);
    EXPECT_EQ(0.0f, particles.rotationalSpeed[1]);

    ParticleSystemHost host;
    host.physicsGravity = [](Vector3f& gravity) {
        gravity = Vector3f(0.0f, -10.0f, 0.0f);
        return true;
    };
    SetParticleSystemHost(host);
    main.moveWithTransform = false;
    initial.Update(main, state, particles, 1, 2, 0.1f);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), particles.velocity[0]);
    EXPECT_FLOAT_EQ(-0.5f, particles.velocity[1].y);
    // Local-space particles get gravity in the system's axes: a system turned a quarter about z
    // sees world down as local -x.
    main.moveWithTransform = true;
    state.localToWorld.SetTR(Vector3f(4.0f, 5.0f, 6.0f), Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
    const Vector3f local = initial.GetGravity(main, state);
    EXPECT_NEAR(-5.0f, local.x, 1e-5f);
    EXPECT_NEAR(0.0f, local.y, 1e-5f);
    EXPECT_NEAR(0.0f, local.z, 1e-5f);
    // A step too small for gravity to count leaves the velocity alone.
    initial.Update(main, state, particles, 0, 1, 1e-6f);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), particles.velocity[0]);
    // A system scaled down until its axes' determinant squared is below 1e-25 has no inverse by
    // the particles' rule: its local particles get no gravity, not gravity 100,000 times over.
    state.localToWorld.SetScale(Vector3f(1e-5f, 1e-5f, 1e-5f));
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), initial.GetGravity(main, state));
    state.localToWorld.SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(-10.0f, initial.GetGravity(main, state).y, 1e-4f) << "a modest scale still inverts";
}

}  // namespace

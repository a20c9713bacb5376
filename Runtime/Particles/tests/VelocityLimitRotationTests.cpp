// The velocity limit and the two rotation modules: limits by speed and per axis with dampening,
// the animated part kept out of the change, spins over age and over speed, both rotation modules
// through the system's step, and their values after bad data is loaded.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Particles/ClampVelocityModule.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/RotationModules.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

/// One particle with the velocity and animated velocity, limited once per listed step.
struct LimitCase {
    const char* name;
    bool separateAxis;
    Vector3f limits;
    float dampen;
    Vector3f velocity;
    Vector3f animated;
    std::vector<Vector3f> afterSteps;
};

TEST(ClampVelocityModule, LimitsTheTotalVelocityAndChangesOnlyTheStoredPart)
{
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    const LimitCase cases[] = {
        {"speed 10 over limit 5 at dampen 1", false, Vector3f(0, 0, 5), 1.0f, Vector3f(6, 8, 0), zero,
         {Vector3f(3, 4, 0)}},
        {"dampen 0.5 halves the excess each step", false, Vector3f(0, 0, 5), 0.5f, Vector3f(10, 0, 0), zero,
         {Vector3f(7.5f, 0, 0), Vector3f(6.25f, 0, 0), Vector3f(5.625f, 0, 0)}},
        {"dampen 0 changes nothing", false, Vector3f(0, 0, 5), 0.0f, Vector3f(10, 0, 0), zero,
         {Vector3f(10, 0, 0)}},
        {"under the limit nothing changes", false, Vector3f(0, 0, 5), 1.0f, Vector3f(0, -4, 0), zero,
         {Vector3f(0, -4, 0)}},
        {"the animated part is limited but not stored", false, Vector3f(0, 0, 4), 1.0f, zero, Vector3f(0, 10, 0),
         {Vector3f(0, -6, 0)}},
        {"no direction below 0.00001: the total becomes zero", false, Vector3f(0, 0, 5), 1.0f, Vector3f(3, 0, 0),
         Vector3f(-3, 0, 0), {Vector3f(3, 0, 0)}},
        {"separate axes (1, 100, 100)", true, Vector3f(1, 100, 100), 1.0f, Vector3f(-3, 2, 0), zero,
         {Vector3f(-1, 2, 0)}},
        {"separate axes with dampen 0.5 and an animated part", true, Vector3f(1, 1, 1), 0.5f, Vector3f(2, 0, 0),
         Vector3f(1, 0, -3), {Vector3f(1, 0, 1)}},
    };
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    for (const LimitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClampVelocityModule limit;
        limit.separateAxis = c.separateAxis;
        limit.dampen = c.dampen;
        SetConstant(limit.x, c.limits.x);
        SetConstant(limit.y, c.limits.y);
        SetConstant(limit.z, c.limits.z);
        SetConstant(limit.magnitude, c.limits.z);
        ParticleSystemParticles particles;
        AddRestingParticles(particles, 1);
        particles.velocity[0] = c.velocity;
        particles.animatedVelocity[0] = c.animated;
        for (size_t step = 0; step < c.afterSteps.size(); ++step)
        {
            limit.Update(main, state, particles, 0, 1);
            ExpectNear(c.afterSteps[step], particles.velocity[0], 1e-5f);
            EXPECT_EQ(c.animated, particles.animatedVelocity[0]);
        }
    }
}

// Limits below zero come only from curve keys: they reverse the particle.
TEST(ClampVelocityModule, ANegativeLimitFromCurveKeysReversesTheParticle)
{
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    ClampVelocityModule limit;
    SetLine(limit.magnitude, -2.0f, -2.0f);
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 1);
    particles.velocity[0] = Vector3f(0.0f, 0.0f, 5.0f);
    limit.Update(main, state, particles, 0, 1);
    ExpectNear(Vector3f(0.0f, 0.0f, -2.0f), particles.velocity[0], 1e-5f);

    limit.separateAxis = true;
    SetLine(limit.x, -1.0f, -1.0f);
    SetLine(limit.y, -1.0f, -1.0f);
    SetConstant(limit.z, 10.0f);
    particles.velocity[0] = Vector3f(3.0f, 0.0f, 2.0f);
    limit.Update(main, state, particles, 0, 1);
    // Each limited component takes the opposite sign; a zero component becomes the limit.
    ExpectNear(Vector3f(-1.0f, -1.0f, 2.0f), particles.velocity[0], 1e-5f);
}

TEST(ClampVelocityModule, SeparateAxisLimitsInTheOtherSpaceAreConverted)
{
    // Local x is world +y and local y world -x: a world x limit of 1 binds the local y axis.
    Matrix4x4f emitter;
    emitter.SetTR(Vector3f(4.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, std::sin(kPi / 4.0f), std::cos(kPi / 4.0f)));
    ParticleSystemRunState state;
    state.localToWorld = emitter;
    ParticleSystemMainSettings main;
    ClampVelocityModule limit;
    limit.separateAxis = true;
    SetConstant(limit.x, 1.0f);
    SetConstant(limit.y, 100.0f);
    SetConstant(limit.z, 100.0f);
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 1);

    limit.inWorldSpace = true;
    main.moveWithTransform = true;
    particles.velocity[0] = Vector3f(5.0f, -3.0f, 0.0f);
    limit.Update(main, state, particles, 0, 1);
    ExpectNear(Vector3f(5.0f, -1.0f, 0.0f), particles.velocity[0], 1e-5f);

    // The same space: the limits apply to the simulation's axes directly.
    main.moveWithTransform = false;
    particles.velocity[0] = Vector3f(5.0f, -3.0f, 0.0f);
    limit.Update(main, state, particles, 0, 1);
    ExpectNear(Vector3f(1.0f, -3.0f, 0.0f), particles.velocity[0], 1e-5f);
}

TEST(RotationModule, TheDefaultCurveSpinsAtOneRadianPerSecond)
{
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 3);
    RotationModule rotation;
    // Without rotational speeds in the store there is nothing to add to.
    rotation.Update(main, state, particles, 0, 3);
    particles.SetUsesRotationalSpeed();
    rotation.Update(main, state, particles, 0, 3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(1.0f, particles.rotationalSpeed[i]);

    // Random between two curves (0 and 2 rad/s): one spin per particle for its whole life, the
    // same for the same seed.
    SetLine(rotation.curve, 2.0f, 2.0f);
    Keyframe zero[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f)};
    rotation.curve.minCurve.Assign(zero, zero + 2);
    rotation.curve.minMaxState = kMinMaxCurveRandomBetweenCurves;
    rotation.curve.isOptimized = rotation.curve.BuildCaches(1.0f, kMinMaxCurveRandomBetweenCurves);
    ASSERT_TRUE(rotation.curve.isOptimized);
    particles.randomSeed[2] = particles.randomSeed[0];
    float spins[3][2];
    for (int age = 0; age < 2; ++age)
    {
        for (size_t i = 0; i < 3; ++i)
        {
            particles.rotationalSpeed[i] = 0.0f;
            particles.lifetime[i] = age == 0 ? 100.0f : 10.0f;
        }
        rotation.Update(main, state, particles, 0, 3);
        for (size_t i = 0; i < 3; ++i)
            spins[i][age] = particles.rotationalSpeed[i];
    }
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_GE(spins[i][0], 0.0f);
        EXPECT_LE(spins[i][0], 2.0f);
        EXPECT_FLOAT_EQ(spins[i][0], spins[i][1]) << "particle " << i;
        EXPECT_FLOAT_EQ(2.0f * ParticleRandomFloat(particles.randomSeed[i], 0x6AED452Eu), spins[i][0]);
    }
    EXPECT_EQ(spins[0][0], spins[2][0]);
    EXPECT_NE(spins[0][0], spins[1][0]);
}

TEST(RotationBySpeedModule, TheSpeedIsMappedFromTheRangeOntoTheCurve)
{
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    RotationBySpeedModule bySpeed;
    SetLine(bySpeed.curve, 0.0f, 5.0f);
    struct {
        Vector3f velocity;
        Vector3f animated;
        float spin;
    } const cases[] = {
        {Vector3f(0.5f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 2.5f},
        {Vector3f(0.0f, 3.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 5.0f},
        {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.0f},
        // The animated part counts: total (0.3, 0.4, 0) has speed 0.5.
        {Vector3f(0.3f, 0.0f, 0.0f), Vector3f(0.0f, 0.4f, 0.0f), 2.5f},
    };
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 4);
    particles.SetUsesRotationalSpeed();
    for (size_t i = 0; i < 4; ++i)
    {
        particles.velocity[i] = cases[i].velocity;
        particles.animatedVelocity[i] = cases[i].animated;
    }
    bySpeed.Update(main, state, particles, 0, 4);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(cases[i].spin, particles.rotationalSpeed[i], 1e-5f) << "case " << i;
}

class MotionModuleLoadTest : public ParticleTest {};

// Values out of range in a file: the velocity limit's dampen into [0, 1] and its scalars at 0 or
// more (a limit of 0 brings every particle to rest), the speed range at least 0.001 wide.
TEST_F(MotionModuleLoadTest, BadValuesLoadInRange)
{
    struct {
        float dampen;
        float scalar;
        float loadedDampen;
        float loadedScalar;
    } const cases[] = {
        {1.5f, 5.0f, 1.0f, 5.0f},
        {-0.2f, 5.0f, 0.0f, 5.0f},
        {std::numeric_limits<float>::quiet_NaN(), 5.0f, 0.0f, 5.0f},
        {1.0f, -3.0f, 1.0f, 0.0f},
        {1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dampen " << c.dampen << " scalar " << c.scalar);
        ParticleSystem& system = NewParticleSystem();
        ClampVelocityModule& written = system.GetClampVelocityModule();
        written.dampen = c.dampen;
        written.magnitude.scalar = c.scalar;
        ClampVelocityModule& limit = Reload(system).GetClampVelocityModule();
        EXPECT_EQ(c.loadedDampen, limit.dampen);
        EXPECT_EQ(c.loadedScalar, limit.magnitude.scalar);
        if (c.loadedScalar == 0.0f && c.loadedDampen == 1.0f)
        {
            ParticleSystemParticles particles;
            AddRestingParticles(particles, 1);
            particles.velocity[0] = Vector3f(2.0f, -1.0f, 7.0f);
            particles.animatedVelocity[0] = Vector3f(0.0f, 3.0f, 0.0f);
            limit.Update(system.GetMainSettings(), system.GetRunState(), particles, 0, 1);
            ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), particles.velocity[0] + particles.animatedVelocity[0], 1e-6f);
        }
    }

    ParticleSystem& system = NewParticleSystem();
    system.GetRotationBySpeedModule().range = Vector2f(5.0f, 2.0f);
    RotationBySpeedModule& bySpeed = Reload(system).GetRotationBySpeedModule();
    EXPECT_EQ(5.0f, bySpeed.range.x);
    EXPECT_NEAR(5.001f, bySpeed.range.y, 1e-6f);
    SetLine(bySpeed.curve, 0.0f, 5.0f);
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 2);
    particles.SetUsesRotationalSpeed();
    particles.velocity[0] = Vector3f(6.0f, 0.0f, 0.0f);
    particles.velocity[1] = Vector3f(4.0f, 0.0f, 0.0f);
    bySpeed.Update(system.GetMainSettings(), system.GetRunState(), particles, 0, 2);
    EXPECT_NEAR(5.0f, particles.rotationalSpeed[0], 1e-5f);
    EXPECT_NEAR(0.0f, particles.rotationalSpeed[1], 1e-5f);
}

typedef ParticleFrameTest RotationFrameTest;

// Through the system's steps: both modules add to the rotational speed the step integrates.
TEST_F(RotationFrameTest, BothRotationModulesAddUp)
{
    ParticleSystem& system = NewSystemObject();
    system.GetShapeModule().enabled = false;
    SetConstant(system.GetInitialModule().startRotation, 0.0f);
    SetConstant(system.GetInitialModule().startLifetime, 100.0f);
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.scalar = 0.0f;
    emission.m_BurstCount = 1;
    emission.time[0] = 0.0f;
    emission.cnt[0] = 3;
    RotationModule& rotation = system.GetRotationModule();
    rotation.enabled = true;
    SetConstant(rotation.curve, 2.0f);
    RotationBySpeedModule& bySpeed = system.GetRotationBySpeedModule();
    bySpeed.enabled = true;
    SetConstant(bySpeed.curve, 3.0f);
    RunFrame(0.02f);
    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(3u, particles.size());
    ASSERT_TRUE(particles.usesRotationalSpeed);
    RunFrames(10, 0.02f);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(5.0f, particles.rotationalSpeed[i]);
        EXPECT_NEAR(5.0f * 0.2f, particles.rotation[i], 1e-5f);
    }
    // The speed is cleared at the start of every step: a switched-off module stops adding.
    bySpeed.enabled = false;
    RunFrame(0.02f);
    EXPECT_EQ(2.0f, particles.rotationalSpeed[0]);
}

}  // namespace

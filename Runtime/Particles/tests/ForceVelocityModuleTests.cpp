// The force and velocity modules: their steps against closed-form values, the conversion of
// values given in the other space, the blend factors per particle and per step, the velocity
// module's per-step drift through the system's frames, and both modules' predicted bounds.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/ForceModule.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/VelocityModule.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

/// The emitter turned by `angle` radians about `axis`, at `position`.
Matrix4x4f Emitter(const Vector3f& axis, float angle, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
{
    const float s = std::sin(angle * 0.5f);
    Matrix4x4f m;
    m.SetTR(position, Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)));
    return m;
}

TEST(ForceModule, AConstantForceAddsForceTimesTheStepToEveryVelocity)
{
    ForceModule force;
    SetConstant(force.y, -9.81f);
    SetConstant(force.x, 0.0f);
    SetConstant(force.z, 0.0f);
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 4);
    for (int step = 1; step <= 3; ++step)
    {
        force.Update(main, state, particles, 0, particles.size(), 0.03f);
        for (size_t i = 0; i < particles.size(); ++i)
            ExpectNear(Vector3f(0.0f, -0.2943f * float(step), 0.0f), particles.velocity[i], 1e-5f);
    }
    // Only [from, to) is touched.
    force.Update(main, state, particles, 1, 2, 0.03f);
    EXPECT_NEAR(-0.2943f * 4.0f, particles.velocity[1].y, 1e-5f);
    EXPECT_NEAR(-0.2943f * 3.0f, particles.velocity[2].y, 1e-5f);
}

// Force (1, 0, 0) in one space and the particles in another: the velocity after one step of 1 s.
TEST(ForceModule, ValuesInTheOtherSpaceAreTurnedIntoTheParticlesSpace)
{
    const Vector3f yAxis(0.0f, 1.0f, 0.0f), zAxis(0.0f, 0.0f, 1.0f);
    struct Case {
        const char* name;
        bool moveWithTransform;
        bool inWorldSpace;
        Vector3f axis;
        float angle;
        Vector3f expected;
    } const cases[] = {
        {"world force, world particles: as it is", false, true, yAxis, kPi, Vector3f(1.0f, 0.0f, 0.0f)},
        {"local force, local particles: as it is", true, false, yAxis, kPi, Vector3f(1.0f, 0.0f, 0.0f)},
        {"world +x in a system turned 180 degrees about y: local -x", true, true, yAxis, kPi,
         Vector3f(-1.0f, 0.0f, 0.0f)},
        {"local +x of a system turned 180 degrees about y: world -x", false, false, yAxis, kPi,
         Vector3f(-1.0f, 0.0f, 0.0f)},
        {"world +x where local x is world +y and local y world -x: local -y", true, true, zAxis, kPi / 2.0f,
         Vector3f(0.0f, -1.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemMainSettings main;
        main.moveWithTransform = c.moveWithTransform;
        ParticleSystemRunState state;
        state.localToWorld = Emitter(c.axis, c.angle, Vector3f(5.0f, -2.0f, 1.0f));
        ParticleSystemParticles particles;
        AddRestingParticles(particles, 1);

        ForceModule force;
        force.inWorldSpace = c.inWorldSpace;
        SetConstant(force.x, 1.0f);
        SetConstant(force.y, 0.0f);
        SetConstant(force.z, 0.0f);
        force.Update(main, state, particles, 0, 1, 1.0f);
        ExpectNear(c.expected, particles.velocity[0], 1e-5f);

        // The velocity module converts the same way, into the animated velocity; curves that are
        // not constant take the per-particle path.
        VelocityModule velocity;
        velocity.inWorldSpace = c.inWorldSpace;
        SetLine(velocity.x, 1.0f, 1.0f);
        SetConstant(velocity.y, 0.0f);
        SetConstant(velocity.z, 0.0f);
        velocity.Update(main, state, particles, 0, 1);
        ExpectNear(c.expected, particles.animatedVelocity[0], 1e-5f);
    }
}

TEST(ForceModule, BlendFactorsStayWithTheParticleUnlessRandomizedPerFrame)
{
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    ForceModule force;
    SetRandomBetweenConstants(force.x, -1.0f, 1.0f);
    SetRandomBetweenConstants(force.y, -1.0f, 1.0f);
    SetRandomBetweenConstants(force.z, -1.0f, 1.0f);

    ParticleSystemParticles particles;
    AddRestingParticles(particles, 8);
    force.Update(main, state, particles, 0, 8, 0.5f);
    std::vector<Vector3f> first(particles.velocity.begin(), particles.velocity.end());
    force.Update(main, state, particles, 0, 8, 0.5f);
    for (size_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        ExpectNear(first[i] * 2.0f, particles.velocity[i], 1e-6f);
        // Factor 1 - 2 x of the seed's draws, at 0.5 s.
        float rx, ry, rz;
        ParticleRandomFloat3(particles.randomSeed[i], 0x12460F3Bu, rx, ry, rz);
        ExpectNear(Vector3f(2.0f * rx - 1.0f, 2.0f * ry - 1.0f, 2.0f * rz - 1.0f) * 0.5f, first[i], 1e-6f);
    }
    EXPECT_NE(first[0].x, first[1].x);

    // Per frame: the module's own generator, three draws per particle per step, whatever the modes.
    force.randomizePerFrame = true;
    ParticleSystemParticles fresh;
    AddRestingParticles(fresh, 8);
    force.Update(main, state, fresh, 0, 8, 1.0f);
    Rand expected(0);
    for (size_t i = 0; i < 8; ++i)
    {
        const float rx = expected.GetFloat(), ry = expected.GetFloat(), rz = expected.GetFloat();
        ExpectNear(Vector3f(2.0f * rx - 1.0f, 2.0f * ry - 1.0f, 2.0f * rz - 1.0f), fresh.velocity[i], 1e-6f);
    }

    ForceModule constant;
    constant.randomizePerFrame = true;
    SetConstant(constant.x, 2.0f);
    SetConstant(constant.y, 0.0f);
    SetConstant(constant.z, -1.0f);
    ParticleSystemParticles five;
    AddRestingParticles(five, 5);
    constant.Update(main, state, five, 0, 5, 0.1f);
    constant.Update(main, state, five, 0, 5, 0.1f);
    for (size_t i = 0; i < 5; ++i)
        ExpectNear(Vector3f(0.4f, 0.0f, -0.2f), five.velocity[i], 1e-6f);
    Rand advanced(0);
    for (int draw = 0; draw < 2 * 5 * 3; ++draw)
        advanced.Get();
    EXPECT_EQ(advanced.Get(), constant.random.Get()) << "30 draws: 3 per particle per step";
}

// A system of one particle at rest that lives 100 s, stepped by the frames.
class VelocityModuleFrameTest : public ParticleFrameTest {
protected:
    ParticleSystem& NewResting()
    {
        ParticleSystem& system = NewSystemObject();
        system.GetShapeModule().enabled = false;
        SetConstant(system.GetInitialModule().startSpeed, 0.0f);
        SetConstant(system.GetInitialModule().startLifetime, 100.0f);
        EmissionModule& emission = system.GetEmissionModule();
        emission.rate.scalar = 0.0f;
        emission.m_BurstCount = 1;
        emission.time[0] = 0.0f;
        emission.cnt[0] = 1;
        return system;
    }
};

TEST_F(VelocityModuleFrameTest, AConstantVelocityMovesEachStepWithoutAccumulating)
{
    ParticleSystem& system = NewResting();
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    SetConstant(velocity.x, 1.0f);
    SetConstant(velocity.y, 0.0f);
    SetConstant(velocity.z, 0.0f);
    RunFrame(0.02f);
    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(1u, particles.size());
    // Born at the end of the first step, with no share of it.
    EXPECT_NEAR(0.0f, particles.position[0].x, 1e-6f);
    for (int frame = 1; frame <= 3; ++frame)
    {
        RunFrame(0.02f);
        EXPECT_NEAR(0.02f * float(frame), particles.position[0].x, 1e-5f) << "frame " << frame;
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), particles.velocity[0]);
        EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), particles.animatedVelocity[0]) << "cleared before every step";
    }
    // Switched off, the drift stops at once.
    velocity.enabled = false;
    const float stopped = particles.position[0].x;
    RunFrames(3, 0.02f);
    EXPECT_EQ(stopped, particles.position[0].x);
}

TEST_F(VelocityModuleFrameTest, TheForceModuleRunsInTheStepBeforeIntegration)
{
    ParticleSystem& system = NewResting();
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    SetConstant(force.x, 0.0f);
    SetConstant(force.y, -10.0f);
    SetConstant(force.z, 0.0f);
    RunFrames(3, 0.02f);
    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(1u, particles.size());
    // Two full steps after birth: v = -0.2, 0.2 each; x = -(0.2 + 0.4) × 0.02.
    EXPECT_NEAR(-0.4f, particles.velocity[0].y, 1e-5f);
    EXPECT_NEAR(-0.012f, particles.position[0].y, 1e-6f);
}

TEST(ForceVelocityBounds, TheDisplacementBoxesOverTheLongestLifetime)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    float box[6];

    ForceModule force;
    SetConstant(force.x, 0.0f);
    SetConstant(force.y, -10.0f);
    SetConstant(force.z, 0.0f);
    force.CalculateProceduralBounds(box, identity, 2.0f);
    const float forceBox[6] = {0.0f, -20.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(forceBox[i], box[i], 1e-4f) << "force " << i;

    VelocityModule velocity;
    SetConstant(velocity.x, 0.0f);
    SetConstant(velocity.y, 3.0f);
    SetConstant(velocity.z, 0.0f);
    velocity.CalculateProceduralBounds(box, identity, 2.0f);
    const float velocityBox[6] = {0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(velocityBox[i], box[i], 1e-4f) << "velocity " << i;

    // World values are brought into the emitter's axes: world +y is local +x of an emitter turned
    // 90 degrees about z; the translation plays no part.
    velocity.inWorldSpace = true;
    velocity.CalculateProceduralBounds(box, Emitter(Vector3f(0.0f, 0.0f, 1.0f), kPi / 2.0f, Vector3f(9, 9, 9)), 2.0f);
    const float turnedBox[6] = {0.0f, 0.0f, 0.0f, 6.0f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(turnedBox[i], box[i], 1e-4f) << "turned " << i;
}

// A particle born with a start lifetime of 0 (a curve can give it) would have an age of 0 / 0: the
// curves are read at the end of their range instead, never at NaN.
TEST(ForceVelocityAge, AParticleWithoutALifetimeReadsTheCurvesAtTheirEnd)
{
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 1);
    particles.startLifetime[0] = particles.lifetime[0] = 0.0f;
    VelocityModule velocity;
    SetLine(velocity.x, 0.0f, 4.0f);
    SetLine(velocity.y, 0.0f, 1.0f);
    SetConstant(velocity.z, 0.0f);
    velocity.Update(main, state, particles, 0, 1);
    ExpectNear(Vector3f(4.0f, 1.0f, 0.0f), particles.animatedVelocity[0], 1e-6f);
    ForceModule force;
    SetLine(force.x, 0.0f, 2.0f);
    force.Update(main, state, particles, 0, 1, 0.5f);
    EXPECT_NEAR(1.0f, particles.velocity[0].x, 1e-6f);
    // The closed forms of a particle that has no life add nothing.
    force.UpdateProcedural(main, state, particles);
    velocity.UpdateProcedural(main, state, particles);
    EXPECT_NEAR(1.0f, particles.velocity[0].x, 1e-6f);
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), particles.position[0], 0.0f);
}

typedef ParticleFrameTest ForceVelocityBoundsTest;

// A system that may run in closed form gets predicted bounds: with velocity and force curves in
// either space, every position the steps reach lies inside them.
TEST_F(ForceVelocityBoundsTest, PredictedBoundsHoldTheDriftAndThePush)
{
    Rand settings(31);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ParticleSystem& system = NewSystemObject();
        system.GetShapeModule().enabled = false;
        InitialModule& initial = system.GetInitialModule();
        SetConstant(initial.startLifetime, 0.5f + 1.5f * settings.GetFloat());
        SetRandomBetweenConstants(initial.startSpeed, 0.0f, 2.0f * settings.GetFloat());
        SetConstant(initial.startSize, 0.3f);
        system.GetEmissionModule().rate.scalar = 40.0f;
        system.GetGameObject()->QueryTransform()->SetRotation(
            Normalize(Quaternionf(settings.GetFloat(), settings.GetFloat(), settings.GetFloat(), 0.5f)));
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.enabled = true;
        velocity.inWorldSpace = round % 2 == 0;
        MinMaxCurve* velocityCurves[3] = {&velocity.x, &velocity.y, &velocity.z};
        for (MinMaxCurve* curve : velocityCurves)
            SetLine(*curve, 4.0f * settings.GetFloat() - 2.0f, 4.0f * settings.GetFloat() - 2.0f);
        ForceModule& force = system.GetForceModule();
        force.enabled = true;
        force.inWorldSpace = round % 3 == 0;
        MinMaxCurve* forceCurves[3] = {&force.x, &force.y, &force.z};
        for (MinMaxCurve* curve : forceCurves)
            SetRandomBetweenConstants(*curve, -6.0f * settings.GetFloat(), 6.0f * settings.GetFloat());
        system.GetRunState().supportsProcedural = system.IsProcedural();
        system.GetRunState().proceduralDirty = false;
        ASSERT_TRUE(system.CanRunProcedurally());
        size_t checked = 0;
        for (int frame = 0; frame < 180; ++frame)
        {
            RunFrame(1.0f / 60.0f);
            const ParticleSystemRunState& state = system.GetRunState();
            const ParticleSystemParticles& particles = system.GetParticles();
            for (size_t i = 0; i < particles.size(); ++i)
            {
                for (int axis = 0; axis < 3; ++axis)
                {
                    ASSERT_GE(particles.position[i][axis], state.boundsMin[axis]) << "frame " << frame;
                    ASSERT_LE(particles.position[i][axis], state.boundsMax[axis]) << "frame " << frame;
                }
            }
            checked += particles.size();
        }
        EXPECT_GT(checked, 1000u);
        // Without the modules' boxes the bounds are only the start speed's reach and the pad.
        velocity.enabled = force.enabled = false;
        system.UpdateBounds();
        const Vector3f narrow = system.GetRunState().boundsMax - system.GetRunState().boundsMin;
        velocity.enabled = force.enabled = true;
        system.UpdateBounds();
        const Vector3f wide = system.GetRunState().boundsMax - system.GetRunState().boundsMin;
        EXPECT_GT(wide.x + wide.y + wide.z, narrow.x + narrow.y + narrow.z + 0.5f);
        DestroyObjectImmediateChecked(system.GetGameObject());
    }
}

// The closed forms at a particle's age: a constant force F over lifetime 2 s at t = 0.5 adds
// 1 s × F to the velocity and F/2 × (1 s)² to the position; a constant velocity V adds 1 s × V to
// the position and holds V in the animated velocity.
TEST(ForceVelocityProcedural, ConstantValuesGiveTheTextbookMotion)
{
    ParticleSystemMainSettings main;
    ParticleSystemRunState state;
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 2);
    particles.startLifetime[0] = 2.0f;
    particles.lifetime[0] = 1.0f;
    particles.startLifetime[1] = 4.0f;
    particles.lifetime[1] = 1.0f;

    ForceModule force;
    SetConstant(force.x, 0.0f);
    SetConstant(force.y, -4.0f);
    SetConstant(force.z, 0.0f);
    force.UpdateProcedural(main, state, particles);
    ExpectNear(Vector3f(0.0f, -4.0f, 0.0f), particles.velocity[0], 1e-5f);
    ExpectNear(Vector3f(0.0f, -2.0f, 0.0f), particles.position[0], 1e-5f);
    ExpectNear(Vector3f(0.0f, -12.0f, 0.0f), particles.velocity[1], 1e-4f);
    ExpectNear(Vector3f(0.0f, -18.0f, 0.0f), particles.position[1], 1e-4f);

    VelocityModule velocity;
    SetConstant(velocity.x, 3.0f);
    SetConstant(velocity.y, 0.0f);
    SetConstant(velocity.z, 0.0f);
    velocity.UpdateProcedural(main, state, particles);
    EXPECT_NEAR(3.0f, particles.position[0].x, 1e-5f);
    EXPECT_NEAR(9.0f, particles.position[1].x, 1e-4f);
    ExpectNear(Vector3f(3.0f, 0.0f, 0.0f), particles.animatedVelocity[0], 1e-6f);

    // A line from 0 to 2 over the age integrates to t² (one segment of the pair cache).
    ParticleSystemParticles line;
    AddRestingParticles(line, 1);
    line.startLifetime[0] = 2.0f;
    line.lifetime[0] = 1.0f;
    VelocityModule rising;
    SetLine(rising.x, 0.0f, 2.0f);
    SetConstant(rising.y, 0.0f);
    SetConstant(rising.z, 0.0f);
    rising.UpdateProcedural(main, state, line);
    EXPECT_NEAR(2.0f * 0.25f, line.position[0].x, 1e-5f);
    EXPECT_NEAR(1.0f, line.animatedVelocity[0].x, 1e-5f);
}

}  // namespace

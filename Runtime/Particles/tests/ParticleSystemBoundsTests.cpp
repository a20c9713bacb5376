// The particle system's bounds (measured and predicted), the prewarm start and its precision
// limit, the procedural rebuild of culled systems and the sub-emitter chain's lifetime.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

// GoogleTest names a suite after its fixture, so the alias gives these tests a suite of their own
// on the shared fixture.
typedef ParticleFrameTest ParticleSystemBoundsTest;

TEST_F(ParticleSystemBoundsTest, MeasuredBoundsArePaddedByTheLargestStartSize)
{
    ParticleSystem& system = NewSystemObject();
    system.UpdateBounds();
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), system.GetRunState().boundsMin);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), system.GetRunState().boundsMax);

    // The pad is 0.71 per unit of size, a little over half the diagonal of a unit square: size 2
    // gives 1.42, so x runs from -0.42 to 2.42.
    system.GetInitialModule().startSize.scalar = 2.0f;
    ParticleSystemParticles& particles = system.GetParticles();
    particles.resize(1);
    particles.position[0] = Vector3f(1.0f, 2.0f, 3.0f);
    particles.velocity[0] = particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.sizes[0] = 2.0f;
    system.UpdateBounds();
    ExpectNear(Vector3f(1.0f - 1.42f, 2.0f - 1.42f, 3.0f - 1.42f), system.GetRunState().boundsMin, 1e-5f);
    ExpectNear(Vector3f(1.0f + 1.42f, 2.0f + 1.42f, 3.0f + 1.42f), system.GetRunState().boundsMax, 1e-5f);

    // The size modules' largest multipliers widen the pad.
    system.GetSizeModule().enabled = true;
    // The particle's own size stays 2, so the wider pad of 1.42 * 3 = 4.26 comes from the curve's
    // maximum, not from a measured size.
    system.GetSizeModule().curve.scalar = 3.0f;
    system.UpdateBounds();
    EXPECT_NEAR(1.0f + 1.42f * 3.0f, system.GetRunState().boundsMax.x, 1e-5f);
    system.GetSizeModule().enabled = false;

    // Stretched particles reach back along their velocity.
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.SetRenderMode(kParticleRenderStretch);
    renderer.SetVelocityScale(0.5f);
    renderer.SetLengthScale(1.0f);
    particles.velocity[0] = Vector3f(4.0f, 0.0f, 0.0f);
    // The bounds are worked out from the system's cached renderer settings, so the cache has to be
    // renewed after the setters and before UpdateBounds.
    system.CacheRendererSettings();
    system.UpdateBounds();
    // Tail: position - (0.5 v + 1 * size * v / |v|) = 1 - (2 + 2).
    EXPECT_NEAR(-3.0f - 1.42f, system.GetRunState().boundsMin.x, 1e-5f);
    EXPECT_NEAR(1.0f + 1.42f, system.GetRunState().boundsMax.x, 1e-5f);
}

TEST_F(ParticleSystemBoundsTest, TheRendererGetsTheBoundsAtTheEndOfEachFrame)
{
    ParticleSystem& system = NewSystemObject();
    system.GetMainSettings().moveWithTransform = false;
    system.GetEmissionModule().rate.scalar = 50.0f;
    // With this offset, a box left in world space would miss the expected centre by 10. The test
    // neither rotates nor scales the object, so the change of space is a plain subtraction and the
    // extent stays the same.
    system.GetGameObject()->QueryTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    RunFrames(30, 1.0f / 60.0f);
    ASSERT_FALSE(system.GetParticles().empty());
    // World-space particles: the renderer's box is in its own (local) space.
    const AABB& local = system.GetRenderer()->GetLocalBounds();
    const ParticleSystemRunState& state = system.GetRunState();
    ExpectNear((state.boundsMin + state.boundsMax) * 0.5f - Vector3f(10.0f, 0.0f, 0.0f), local.GetCenter(), 1e-4f);
    ExpectNear((state.boundsMax - state.boundsMin) * 0.5f, local.GetExtent(), 1e-4f);
    EXPECT_TRUE(system.GetRenderer()->IsQueuedForSceneUpdate());
}

// A procedural system: every position a stepwise run reaches lies inside the bounds predicted
// from its curves, for seeded random settings.
TEST_F(ParticleSystemBoundsTest, PredictedBoundsContainEveryStepwisePosition)
{
    ParticleSystemHost host = GetParticleSystemHost();
    host.physicsGravity = [](Vector3f& gravity) {
        gravity = Vector3f(0.0f, -9.81f, 0.0f);
        return true;
    };
    SetParticleSystemHost(host);
    // Twelve rounds over nine shapes repeat the first three; as 9 is odd, the repeat runs with the
    // other randomDirection.
    const int shapes[] = {kShapeSphereVolume, kShapeSphereSurface, kShapeHemisphereVolume, kShapeHemisphereSurface,
                          kShapeConeBaseDisk, kShapeBoxVolume,      kShapeConeBaseRim,      kShapeConeVolume,
                          kShapeConeVolumeFromRim};
    // The fixed seed makes a failing round repeatable. Adding or removing a draw shifts the values
    // of the draws after it.
    Rand settings(77);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ParticleSystem& system = NewSystemObject();
        InitialModule& initial = system.GetInitialModule();
        initial.startLifetime.scalar = 0.5f + 2.0f * settings.GetFloat();
        initial.startLifetime.RebuildCaches();
        // The lower speed can be negative (a draw of 0.25 gives -0.5), so particles may also move
        // backwards and the prediction has to cover both directions.
        SetRandomBetweenConstants(initial.startSpeed, -1.0f + 2.0f * settings.GetFloat(), 1.0f + 6.0f * settings.GetFloat());
        SetRandomBetweenConstants(initial.startSize, 0.1f, 0.1f + settings.GetFloat());
        // Gravity is off in rounds 0, 3, 6 and 9. In the others a draw below 0.25 gives a negative
        // modifier, which makes the particles rise.
        initial.gravityModifier = round % 3 == 0 ? 0.0f : settings.GetFloat() * 2.0f - 0.5f;
        ShapeModule& shape = system.GetShapeModule();
        shape.type = shapes[round % 9];
        shape.randomDirection = round % 2 == 1;
        shape.radius = 0.5f + 2.0f * settings.GetFloat();
        shape.angle = 60.0f * settings.GetFloat();
        shape.boxX = shape.boxY = shape.boxZ = 2.0f * settings.GetFloat();
        system.GetEmissionModule().rate.scalar = 40.0f;
        system.GetGameObject()->QueryTransform()->SetLocalScale(Vector3f(1.0f, 2.0f, 0.5f));
        // Loaded as a file would be: the system may run procedurally.
        system.GetRunState().supportsProcedural = system.IsProcedural();
        system.GetRunState().proceduralDirty = false;
        // Without this guard a round could compare positions with bounds measured from those same
        // positions and prove nothing.
        ASSERT_TRUE(system.CanRunProcedurally());
        size_t checked = 0;
        for (int frame = 0; frame < 600; ++frame)
        {
            RunFrame(1.0f / 60.0f);
            const ParticleSystemRunState& state = system.GetRunState();
            const ParticleSystemParticles& particles = system.GetParticles();
            for (size_t i = 0; i < particles.size(); ++i)
            {
                const Vector3f& p = particles.position[i];
                for (int axis = 0; axis < 3; ++axis)
                {
                    ASSERT_GE(p[axis], state.boundsMin[axis] - 1e-4f) << "frame " << frame << " axis " << axis;
                    ASSERT_LE(p[axis], state.boundsMax[axis] + 1e-4f) << "frame " << frame << " axis " << axis;
                }
            }
            checked += particles.size();
        }
        // Guards against loops that met hardly any particles. Even a lifetime of 0.5 s at 40 per
        // second keeps about 20 alive, some 12,000 checks over 600 frames.
        EXPECT_GT(checked, 1000u);
        // A system left alive would be updated again in the next round's frames.
        DestroyObjectImmediateChecked(system.GetGameObject());
    }
}

TEST_F(ParticleSystemBoundsTest, APrewarmedLoopStartsAsIfItHadRunALifetime)
{
    ParticleSystem& system = NewSystemObject();
    ParticleSystemMainSettings& main = system.GetMainSettings();
    main.lengthInSec = 5.0f;
    main.prewarm = true;
    main.randomSeed = 9;
    system.GetInitialModule().startLifetime.scalar = 3.0f;
    system.GetInitialModule().startLifetime.RebuildCaches();
    system.GetEmissionModule().rate.scalar = 10.0f;
    m_Clock.fixedDeltaTime = 0.02f;
    float span = 0.0f;
    // The start is placed so that the cycle ends together with the span: 5 s of length less 3 s of
    // span is t = 2.
    ASSERT_TRUE(system.ComputePrewarmStart(0.0f, span));
    EXPECT_NEAR(3.0f, span, 1e-5f);
    EXPECT_NEAR(2.0f, system.GetRunState().t, 1e-5f);

    // Played, it simulates those 3 s and starts its own cycle at 0 with their particles.
    system.Stop();
    system.Play(true);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsListed());
    EXPECT_EQ(0.0f, system.GetRunState().t);
    const ParticleSystemParticles& particles = system.GetParticles();
    EXPECT_GE(particles.size(), 28u);
    EXPECT_LE(particles.size(), 31u);
    // Each extreme starts at the opposite end of 0 to 3 so that the particles replace it. lifetime
    // is time left, so the youngest particle has the largest value.
    float youngest = 0.0f, oldest = 3.0f;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        youngest = std::max(youngest, particles.lifetime[i]);
        oldest = std::min(oldest, particles.lifetime[i]);
    }
    // Births are 0.1 s apart, so the newest particle has lived about 0.1 s at most and the oldest
    // has about that much left.
    EXPECT_GT(youngest, 2.9f);
    EXPECT_LT(oldest, 0.15f);
    // Without looping there is no prewarm.
    main.looping = false;
    // Stop keeps living particles, so without Clear the store would not be empty below, prewarm or
    // not.
    system.Clear(false);
    system.Stop();
    system.Play(true);
    EXPECT_TRUE(system.GetParticles().empty());
}

TEST_F(ParticleSystemBoundsTest, ASpanTooLongForTheFloatsIsAnErrorAndLeavesTheSystemCleared)
{
    ParticleSystem& system = NewSystemObject();
    system.GetEmissionModule().rate.scalar = 10.0f;
    RunFrames(30, 1.0f / 30.0f);
    ASSERT_FALSE(system.GetParticles().empty());
    m_Clock.fixedDeltaTime = 0.02f;
    LogCapture log;
    // Near 1,000,000 neighbouring floats are 0.0625 apart, so adding a step of 0.02 would round
    // back to the same time.
    system.Simulate(1e6f, true);
    const std::vector<std::string> messages = log.GetMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos,
              messages[0].find("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' "
                               "is likely a too large value."));
    EXPECT_TRUE(system.GetParticles().empty());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsListed());
    // A non-looping system asked for more than it can have alive fails without a message.
    system.GetMainSettings().looping = false;
    log.Clear();
    system.Simulate(100.0f, true);
    EXPECT_EQ(0u, log.Count());
    EXPECT_TRUE(system.GetParticles().empty());
}

// The hook is a plain function that captures nothing, so it hands its findings to the test through
// these variables.
int s_ReportedMode = 0;
Object* s_ReportedContext = nullptr;

void RecordReport(const char*, std::string&, std::string&, int, std::string&, int&, int mode, Object* context)
{
    s_ReportedMode = mode;
    s_ReportedContext = context;
}

TEST_F(ParticleSystemBoundsTest, ThePrecisionErrorIsAnErrorOfTheSystem)
{
    ParticleSystem& system = NewSystemObject();
    LogCapture log;
    SetLogPreprocessHook(RecordReport);
    system.Simulate(1e6f, true);
    // The hook is removed before the assertions: a failing ASSERT returns at once and would
    // otherwise leave it installed for later tests.
    SetLogPreprocessHook(nullptr);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(int(kLogModeError), s_ReportedMode);
    EXPECT_EQ(&system, s_ReportedContext);
}

TEST_F(ParticleSystemBoundsTest, ASubEmitterChainThatLeadsBackEnds)
{
    ParticleSystem& a = NewSystemObject("A");
    ParticleSystem& b = NewSystemObject("B");
    a.GetInitialModule().startLifetime.scalar = 2.0f;
    b.GetInitialModule().startLifetime.scalar = 3.0f;
    a.GetSubModule().enabled = b.GetSubModule().enabled = true;
    a.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&b);
    b.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&a);
    // A emits B, B emits A: the chain from A counts B once.
    EXPECT_FLOAT_EQ(2.0f + 3.0f, a.SubEmitterChainLifetime(2.0f));
    // The argument is the asked system's own lifetime; the other system adds its own and the link
    // back adds nothing, so the sum is 5 from either end.
    EXPECT_FLOAT_EQ(3.0f + 2.0f, b.SubEmitterChainLifetime(3.0f));
    // A system that names itself adds nothing.
    a.GetSubModule().subEmitterBirth1 = PPtr<ParticleSystem>(&a);
    // Counting the link to itself would give 7.
    EXPECT_FLOAT_EQ(5.0f, a.SubEmitterChainLifetime(2.0f));
    // The prewarm of A covers the chain.
    a.GetMainSettings().prewarm = true;
    float span = 0.0f;
    // A's own lifetime alone would give a span of 2.
    ASSERT_TRUE(a.ComputePrewarmStart(0.0f, span));
    EXPECT_NEAR(5.0f, span, 1e-5f);
}

}  // namespace

// Sub-emitters: deaths emit the child's bursts where and along where the particle went, the
// frame's queue is bounded and its records catch up with the frame, records land in the child's
// cycle, and birth sub-emitters wait for the child's start delay.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/tests/ParticleTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

class SubEmitterTest : public ParticleFrameTest {
protected:
    /// A system that emits nothing by itself, simulating in world space, with the child as its
    /// sub-emitter of the kind.
    ParticleSystem& NewParent(ParticleSystem& child, int kind)
    {
        ParticleSystem& parent = NewSystemObject("Parent");
        parent.GetEmissionModule().enabled = false;
        parent.GetMainSettings().moveWithTransform = false;
        SubModule& sub = parent.GetSubModule();
        sub.enabled = true;
        PPtr<ParticleSystem> reference(&child);
        if (kind == kSubEmitterBirth)
            sub.subEmitterBirth = reference;
        else if (kind == kSubEmitterCollision)
            sub.subEmitterCollision = reference;
        else
            sub.subEmitterDeath = reference;
        return parent;
    }

    /// A stopped system at the origin whose emission is one burst of `burst` at time 0 and the
    /// rate; its particles start along the emitter's forward axis at speed 1 and live 5 s.
    ParticleSystem& NewChild(int burst, float rate = 0.0f)
    {
        ParticleSystem& child = NewSystemObject("Child");
        child.Stop();
        child.Clear(false);
        child.GetShapeModule().enabled = false;
        EmissionModule& emission = child.GetEmissionModule();
        SetConstant(emission.rate, rate);
        emission.m_BurstCount = burst > 0 ? 1 : 0;
        emission.time[0] = 0.0f;
        emission.cnt[0] = uint16_t(burst);
        InitialModule& initial = child.GetInitialModule();
        SetConstant(initial.startSpeed, 1.0f);
        SetConstant(initial.startLifetime, 5.0f);
        initial.maxNumParticles = 5000;
        return child;
    }
};

TEST_F(SubEmitterTest, ADeathEmitsTheChildsBurstAtTheLastPositionAlongTheLastVelocity)
{
    const struct Case {
        const char* name;
        Vector3f velocity;
        /// The children's direction: the parent's, or the emitter's forward axis for a
        /// motionless death (the identity rotation).
        Vector3f direction;
    } cases[] = {
        {"moving", Vector3f(3.0f, 0.0f, 4.0f), Vector3f(0.6f, 0.0f, 0.8f)},
        {"straight up", Vector3f(0.0f, 2.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)},
        {"motionless", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& child = NewChild(10);
        ParticleSystem& parent = NewParent(child, kSubEmitterDeath);
        ParticleSystemParticles& particles = parent.GetParticles();
        AddRestingParticles(particles, 2);
        // Both die in the first step; the second lives on its last position for the step.
        particles.lifetime[0] = particles.lifetime[1] = 0.01f;
        particles.position[0] = Vector3f(1.0f, 2.0f, 3.0f);
        particles.position[1] = Vector3f(-1.0f, 0.0f, 0.0f);
        particles.velocity[0] = particles.velocity[1] = c.velocity;
        RunFrame(0.02f);

        EXPECT_TRUE(parent.GetParticles().empty());
        const ParticleSystemParticles& children = child.GetParticles();
        ASSERT_EQ(20u, children.size());
        int atFirst = 0, atSecond = 0;
        for (size_t i = 0; i < children.size(); ++i)
        {
            atFirst += Magnitude(children.position[i] - Vector3f(1.0f, 2.0f, 3.0f)) < 1e-5f ? 1 : 0;
            atSecond += Magnitude(children.position[i] - Vector3f(-1.0f, 0.0f, 0.0f)) < 1e-5f ? 1 : 0;
            EXPECT_NEAR(c.direction.x, children.velocity[i].x, 1e-5f);
            EXPECT_NEAR(c.direction.y, children.velocity[i].y, 1e-5f);
            EXPECT_NEAR(c.direction.z, children.velocity[i].z, 1e-5f);
        }
        EXPECT_EQ(10, atFirst);
        EXPECT_EQ(10, atSecond);
        // The child runs for its particles, emitting nothing by itself.
        EXPECT_TRUE(child.IsPlaying());
        EXPECT_TRUE(child.IsStopEmitting());
        EXPECT_TRUE(child.IsListed());
        DestroyObjectImmediateChecked(parent.GetGameObject());
        DestroyObjectImmediateChecked(child.GetGameObject());
    }
}

TEST_F(SubEmitterTest, AFrameQueuesAtMost1024RecordsAndDropsTheRest)
{
    ParticleSystem& child = NewChild(1);
    ParticleSystem& parent = NewParent(child, kSubEmitterDeath);
    ParticleSystemParticles& particles = parent.GetParticles();
    AddRestingParticles(particles, 2000);
    for (size_t i = 0; i < particles.size(); ++i)
        particles.lifetime[i] = 0.01f;
    RunFrame(0.02f);
    EXPECT_TRUE(parent.GetParticles().empty());
    EXPECT_EQ(size_t(kMaxDeferredSubEmissions), child.GetParticles().size());
    EXPECT_EQ(0, parent.GetDeferredEmissionCount());

    // Without the frame's jobs (Simulate) the triggers are delivered at once, none dropped.
    ParticleSystem& direct = NewChild(1);
    ParticleSystem& simulated = NewParent(direct, kSubEmitterDeath);
    AddRestingParticles(simulated.GetParticles(), 2000);
    for (size_t i = 0; i < simulated.GetParticles().size(); ++i)
        simulated.GetParticles().lifetime[i] = 0.01f;
    simulated.Simulate(0.02f, false);
    EXPECT_EQ(2000u, direct.GetStagingParticles().size() + direct.GetParticles().size());
}

TEST_F(SubEmitterTest, RecordsOfTheFirstOfFourStepsAgeThroughTheOtherThreeInFixedSteps)
{
    ParticleSystem& child = NewChild(1);
    ParticleSystem& parent = NewParent(child, kSubEmitterDeath);
    AddRestingParticles(parent.GetParticles(), 1);
    parent.GetParticles().lifetime[0] = 0.01f;
    // A 0.1 s frame takes four steps of 0.025 s; the record ages by 0.075 s, which the child
    // simulates in whole fixed steps of 0.024 s: three of them.
    m_Clock.fixedDeltaTime = 0.024f;
    RunFrame(0.1f);
    const ParticleSystemParticles& children = child.GetParticles();
    ASSERT_EQ(1u, children.size());
    EXPECT_NEAR(3 * 0.024f, children.startLifetime[0] - children.lifetime[0], 1e-5f);
    // It moved at its start speed for those steps.
    EXPECT_NEAR(3 * 0.024f, Magnitude(children.position[0]), 1e-5f);
}

TEST_F(SubEmitterTest, ARecordLandsInTheCycleOfALoopingChild)
{
    // The child's start lifetime grows with its cycle time (0 s at 0, 4 s at 2 s), so a
    // particle's start lifetime tells the cycle time it was created at.
    ParticleSystem& child = NewChild(0);
    child.GetMainSettings().lengthInSec = 2.0f;
    child.GetMainSettings().looping = true;
    child.GetInitialModule().startLifetime.scalar = 1.0f;
    SetLine(child.GetInitialModule().startLifetime, 0.0f, 4.0f);
    const SubEmitterRecord record = {1.0f, 0.0f, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f),
                                     kSubEmitterBirth, 0, 1, 0, 0.0001f, 5.0f, 0.0f};
    child.EmitFromRecord(record, false);
    ASSERT_EQ(1u, child.GetParticles().size());
    EXPECT_NEAR(2.0f, child.GetParticles().startLifetime[0], 1e-4f) << "created at t = 1 of the cycle";

    // A child at its particle limit creates nothing but still runs.
    ParticleSystem& full = NewChild(0);
    full.GetInitialModule().maxNumParticles = 0;
    full.EmitFromRecord(record, true);
    EXPECT_TRUE(full.GetStagingParticles().empty());
    EXPECT_TRUE(full.IsPlaying());
}

TEST_F(SubEmitterTest, BirthSubEmittersWaitForTheChildsStartDelay)
{
    // 100 particles a second per parent particle once it is 0.5 s old.
    ParticleSystem& child = NewChild(0, 100.0f);
    child.GetMainSettings().startDelay = 0.5f;
    ParticleSystem& parent = NewParent(child, kSubEmitterBirth);
    AddRestingParticles(parent.GetParticles(), 1);
    RunFrames(25, 0.02f);
    EXPECT_TRUE(child.GetParticles().empty()) << "the parent particle is 0.5 s old";
    // From then on 2 particles a step: 9 or 10 steps of the next 10 start after the delay (the
    // first one starts at the delay exactly).
    RunFrames(10, 0.02f);
    const size_t count = child.GetParticles().size();
    EXPECT_GE(count, 17u);
    EXPECT_LE(count, 20u);
    // The fraction of a particle is carried in the parent particle's accumulator.
    ASSERT_EQ(1, parent.GetParticles().numEmitAccumulators);
    EXPECT_GE(parent.GetParticles().emitAccumulator[0][0], 0.0f);
    EXPECT_LT(parent.GetParticles().emitAccumulator[0][0], 1.0f);
}

TEST_F(SubEmitterTest, OnlyTheSecondBirthReferenceSetGivesOneAccumulatorListedFirst)
{
    ParticleSystem& child = NewChild(0);
    ParticleSystem& parent = NewParent(child, kSubEmitterDeath);
    SubModule& sub = parent.GetSubModule();
    sub.subEmitterDeath = PPtr<ParticleSystem>();
    sub.subEmitterBirth1 = PPtr<ParticleSystem>(&child);
    ParticleSystem* births[SubModule::kMaxSubEmittersPerKind] = {nullptr, nullptr};
    EXPECT_EQ(1, sub.ListSubEmittersOfKind(kSubEmitterBirth, births));
    EXPECT_EQ(&child, births[0]);
    EXPECT_EQ(0, sub.CountSubEmittersOfKind(3));
    AddRestingParticles(parent.GetParticles(), 3);
    RunFrame(0.02f);
    EXPECT_EQ(1, parent.GetParticles().numEmitAccumulators);
    EXPECT_EQ(1, parent.GetStagingParticles().numEmitAccumulators);
}

TEST_F(SubEmitterTest, ASubEmitterThatEmitsItsParentAgainIsLeftOutWithOneErrorPerSystem)
{
    // Particles that die as they are born: each death emits more at once in a simulation, which
    // recursed until the stack ran out.
    auto dyingAtBirth = [this](const char* name) -> ParticleSystem& {
        ParticleSystem& system = NewSystemObject(name);
        // Ten particles a death, all but the first born into the past; room for as many as the
        // recursion makes before the stack runs out.
        SetConstant(system.GetEmissionModule().rate, 100000.0f);
        SetConstant(system.GetInitialModule().startLifetime, 0.0f);
        system.GetInitialModule().maxNumParticles = 10000000;
        system.GetSubModule().enabled = true;
        ParticleSystemParticles& particles = system.GetParticles();
        AddRestingParticles(particles, 1);
        particles.lifetime[0] = 0.001f;
        return system;
    };
    const std::string left = "' emits itself again through its sub-emitter '";
    {
        SCOPED_TRACE("its own death sub-emitter");
        ParticleSystem& loop = dyingAtBirth("Loop");
        loop.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&loop);
        LogCapture log;
        loop.Simulate(0.02f, false);
        RunFrames(3, 0.02f);
        EXPECT_EQ(std::vector<std::string>{"The particle system 'Loop" + left + "Loop': that sub-emitter is left out."},
                  log.GetMessages());
        // Left out, it does not stop the system's own emission as a sub-emitter's would.
        EXPECT_FALSE(loop.IsStopEmitting());
        DestroyObjectImmediateChecked(loop.GetGameObject());
    }
    {
        SCOPED_TRACE("a cycle of two");
        ParticleSystem& first = dyingAtBirth("First");
        ParticleSystem& second = dyingAtBirth("Second");
        first.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&second);
        second.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&first);
        LogCapture log;
        first.Simulate(0.02f, false);
        second.Simulate(0.02f, false);
        RunFrames(3, 0.02f);
        EXPECT_EQ((std::vector<std::string>{"The particle system 'First" + left + "Second': that sub-emitter is left out.",
                                            "The particle system 'Second" + left + "First': that sub-emitter is left out."}),
                  log.GetMessages());
        DestroyObjectImmediateChecked(first.GetGameObject());
        DestroyObjectImmediateChecked(second.GetGameObject());
    }
}

}  // namespace

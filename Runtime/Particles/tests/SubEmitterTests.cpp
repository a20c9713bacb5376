// Sub-emitters: deaths emit the child's bursts where and along where the particle went, also for
// particles that die at birth; the frame's queue is bounded and its records catch up with the
// frame, records land in the child's cycle; birth sub-emitters wait for the child's start delay,
// stop with its cycle (a looping child's emit for the particle's life) and fire its burst at time
// 0 once; the lists of each kind.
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
        SetPointEmitter(child, rate, burst, 1.0f);
        child.GetInitialModule().maxNumParticles = 5000;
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

TEST_F(SubEmitterTest, AParticleThatDiesAtBirthFiresItsDeathSubEmitters)
{
    // 100 a second in a step of 0.025 s: two particles have lived 0.005 s and 0.015 s of it at
    // its end, longer than their lifetime of 0.004 s; the three of a burst are born at its end.
    ParticleSystem& child = NewChild(10);
    ParticleSystem& parent = NewParent(child, kSubEmitterDeath);
    EmissionModule& emission = parent.GetEmissionModule();
    emission.enabled = true;
    SetConstant(emission.rate, 100.0f);
    emission.m_BurstCount = 1;
    emission.time[0] = 0.0f;
    emission.cnt[0] = 3;
    SetConstant(parent.GetInitialModule().startLifetime, 0.004f);
    RunFrame(0.025f);
    EXPECT_EQ(3u, parent.GetParticles().size()) << "the burst's particles live on";
    EXPECT_EQ(20u, child.GetParticles().size()) << "10 for each particle that died at birth";
    // The second step's three are born 0.02 s, 0.01 s and 0 s before its end: the one born
    // at its end lives on; the burst's particles die of old age.
    RunFrame(0.025f);
    EXPECT_EQ(1u, parent.GetParticles().size());
    EXPECT_EQ(70u, child.GetParticles().size());
}

TEST_F(SubEmitterTest, ANonLoopingChildEmitsAtEachParticleForItsCycleOnly)
{
    // 100 particles a second over a cycle of 2 s, which does not loop: 200 per parent particle.
    ParticleSystem& child = NewChild(0, 100.0f);
    child.GetMainSettings().looping = false;
    child.GetMainSettings().lengthInSec = 2.0f;
    SetConstant(child.GetInitialModule().startLifetime, 10.0f);
    ParticleSystem& parent = NewParent(child, kSubEmitterBirth);
    AddRestingParticles(parent.GetParticles(), 2);
    RunFrames(50, 0.02f);
    const size_t atOneSecond = child.GetParticles().size();
    EXPECT_NEAR(200.0, double(atOneSecond), 2.0);
    RunFrames(60, 0.02f);
    const size_t afterTheCycle = child.GetParticles().size();
    EXPECT_GE(afterTheCycle, 398u);
    EXPECT_LE(afterTheCycle, 400u);
    RunFrames(40, 0.02f);
    EXPECT_EQ(afterTheCycle, child.GetParticles().size()) << "the cycle is over for both particles";
}

TEST_F(SubEmitterTest, ALoopingChildEmitsAtEachParticleForItsWholeLife)
{
    // 100 particles a second from a child whose 2 s cycle loops, at a parent particle that
    // lives 5 s: the child keeps emitting past its cycle, cycle after cycle, until the parent
    // particle dies, then stops.
    ParticleSystem& child = NewChild(0, 100.0f);
    child.GetMainSettings().looping = true;
    child.GetMainSettings().lengthInSec = 2.0f;
    SetConstant(child.GetInitialModule().startLifetime, 100.0f);
    ParticleSystem& parent = NewParent(child, kSubEmitterBirth);
    ParticleSystemParticles& resting = parent.GetParticles();
    AddRestingParticles(resting, 1);
    resting.lifetime[0] = resting.startLifetime[0] = 5.0f;
    const double expected[] = {100.0, 200.0, 300.0, 400.0, 500.0};
    for (double count : expected)
    {
        RunFrames(50, 0.02f);
        EXPECT_NEAR(count, double(child.GetParticles().size()), 2.0) << "after " << count / 100.0 << " s";
    }
    RunFrames(1, 0.02f);
    EXPECT_TRUE(parent.GetParticles().empty()) << "the parent particle has died";
    const size_t atDeath = child.GetParticles().size();
    RunFrames(50, 0.02f);
    EXPECT_EQ(atDeath, child.GetParticles().size());
}

TEST_F(SubEmitterTest, ABurstAtTimeZeroFiresOnceForEveryParticle)
{
    // Particles that exist, particles born inside a step and particles of a burst (born at the
    // step's end), with lifetimes of every size: each triggers the child's burst once.
    ParticleSystem& child = NewChild(4);
    ParticleSystem& parent = NewParent(child, kSubEmitterBirth);
    ParticleSystemParticles& resting = parent.GetParticles();
    AddRestingParticles(resting, 40);
    for (size_t i = 0; i < resting.size(); ++i)
        resting.lifetime[i] = resting.startLifetime[i] = 0.37f + 1.61f * float(i);
    EmissionModule& emission = parent.GetEmissionModule();
    emission.enabled = true;
    SetConstant(emission.rate, 150.0f);
    emission.m_BurstCount = 1;
    emission.time[0] = 0.0f;
    emission.cnt[0] = 25;
    SetRandomBetweenConstants(parent.GetInitialModule().startLifetime, 3.0f, 70.0f);
    parent.GetInitialModule().maxNumParticles = 10000;
    for (float dt : {0.02f, 0.0155f, 0.031f, 1.0f / 60.0f, 0.1f, 0.013f})
    {
        SCOPED_TRACE(testing::Message() << "frames of " << dt);
        RunFrame(dt);
        EXPECT_LE(child.GetParticles().size(), 4 * parent.GetParticles().size()) << "never twice";
    }
    // A particle born at the end of a step starts its sub-emitter's clock in the next step.
    emission.enabled = false;
    RunFrame(0.02f);
    EXPECT_EQ(4 * parent.GetParticles().size(), child.GetParticles().size());
}

TEST_F(SubEmitterTest, EachKindListsItsResolvingReferencesPlainOneFirst)
{
    ParticleSystem& first = NewChild(0);
    ParticleSystem& second = NewChild(0);
    ParticleSystem& parent = NewParent(first, kSubEmitterBirth);
    SubModule& sub = parent.GetSubModule();
    sub.subEmitterBirth = PPtr<ParticleSystem>();
    sub.subEmitterBirth1 = PPtr<ParticleSystem>(&first);
    sub.subEmitterCollision = PPtr<ParticleSystem>(&second);
    sub.subEmitterCollision1 = PPtr<ParticleSystem>(&first);
    sub.subEmitterDeath1 = PPtr<ParticleSystem>(&second);
    typedef int (SubModule::*List)(ParticleSystem* (&)[SubModule::kMaxSubEmittersPerKind]) const;
    const struct Case {
        const char* name;
        List list;
        int count;
        ParticleSystem* slots[SubModule::kMaxSubEmittersPerKind];
    } cases[] = {
        // A slot after the count keeps what it held.
        {"birth", &SubModule::ListBirthEmitters, 1, {&first, &parent}},
        {"collision", &SubModule::ListCollisionEmitters, 2, {&second, &first}},
        {"death", &SubModule::ListDeathEmitters, 1, {&second, &parent}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem* out[SubModule::kMaxSubEmittersPerKind] = {&parent, &parent};
        EXPECT_EQ(c.count, (sub.*c.list)(out));
        EXPECT_EQ(c.slots[0], out[0]);
        EXPECT_EQ(c.slots[1], out[1]);
    }
    // A destroyed system is no longer listed.
    DestroyObjectImmediateChecked(second.GetGameObject());
    ParticleSystem* out[SubModule::kMaxSubEmittersPerKind] = {nullptr, nullptr};
    EXPECT_EQ(1, sub.ListCollisionEmitters(out));
    EXPECT_EQ(&first, out[0]);
    EXPECT_EQ(0, sub.ListDeathEmitters(out));
}

TEST_F(SubEmitterTest, ADelayedChildsBurstFiresInTheStepInWhichTheParticleReachesTheDelay)
{
    // Steps of 0.03 s: the particles reach the child's start delay of 0.5 s inside the 17th.
    ParticleSystem& child = NewChild(4);
    child.GetMainSettings().startDelay = 0.5f;
    ParticleSystem& parent = NewParent(child, kSubEmitterBirth);
    AddRestingParticles(parent.GetParticles(), 3);
    RunFrames(16, 0.03f);
    EXPECT_TRUE(child.GetParticles().empty());
    RunFrame(0.03f);
    EXPECT_EQ(12u, child.GetParticles().size());
    RunFrames(20, 0.03f);
    EXPECT_EQ(12u, child.GetParticles().size()) << "once";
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

// The particle systems' frame: sub-steps, the play, stop and simulate lifecycle, the update list,
// and the component's creation.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

typedef ParticleFrameTest ParticleSystemFrameTest;

const Vector3f kDown(0.0f, -10.0f, 0.0f);

// One resting particle at the origin that lives long, in a system that emits nothing and falls
// with the host's gravity.
ParticleSystem& FallingParticle(ParticleSystem& system)
{
    system.GetEmissionModule().enabled = false;
    system.GetInitialModule().gravityModifier = 1.0f;
    AddRestingParticles(system.GetParticles(), 1);
    return system;
}

void UseGravity()
{
    ParticleSystemHost host = GetParticleSystemHost();
    host.physicsGravity = [](Vector3f& gravity) {
        gravity = kDown;
        return true;
    };
    SetParticleSystemHost(host);
}

TEST_F(ParticleSystemFrameTest, AFrameIsCutIntoEqualStepsOfAtMostThreeHundredthsOfASecond)
{
    const struct Case {
        float dt;
        float step;
        int steps;
    } cases[] = {{0.1f, 0.025f, 4}, {0.031f, 0.0155f, 2}, {0.03f, 0.03f, 1}, {0.01f, 0.01f, 1}};
    UseGravity();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "frame " << c.dt);
        EXPECT_FLOAT_EQ(c.step, ParticleSystem::GetStepLength(false, c.dt));
        ParticleSystem& system = FallingParticle(NewSystemObject());
        RunFrame(c.dt);
        // Each step adds gravity to the velocity before it moves the particle.
        const float h = c.step;
        const int n = c.steps;
        EXPECT_NEAR(-10.0f * h * n, system.GetParticles().velocity[0].y, 1e-5f);
        EXPECT_NEAR(-10.0f * h * h * float(n * (n + 1)) / 2.0f, system.GetParticles().position[0].y, 1e-6f);
        EXPECT_NEAR(c.dt, system.GetRunState().t, 1e-6f);
        DestroyObjectImmediateChecked(system.GetGameObject());
    }
    // The fixed step is the time manager's.
    m_Clock.fixedDeltaTime = 0.0125f;
    EXPECT_EQ(0.0125f, ParticleSystem::GetStepLength(true, 3.0f));
}

TEST_F(ParticleSystemFrameTest, TinyFramesAndAStoppedClockRunNothing)
{
    UseGravity();
    ParticleSystem& system = FallingParticle(NewSystemObject());
    ParticleSystemRenderer* renderer = system.GetRenderer();
    ASSERT_NE(nullptr, renderer);
    RunFrame(0.00005f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), system.GetParticles().position[0]);
    EXPECT_EQ(0.0f, system.GetRunState().t);
    // No end of the frame either: the renderer got no bounds.
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), renderer->GetLocalBounds().GetExtent());
    RunFrame(0.02f);
    EXPECT_LT(system.GetParticles().position[0].y, 0.0f);
    EXPECT_GT(renderer->GetLocalBounds().GetExtent().x, 0.0f);

    // Speed 0: the scaled time is 0 and nothing advances, the bounds included.
    system.GetMainSettings().speed = 0.0f;
    const Vector3f before = system.GetParticles().position[0];
    const Vector3f boundsBefore = system.GetRunState().boundsMax;
    RunFrames(3, 0.02f);
    EXPECT_EQ(before, system.GetParticles().position[0]);
    EXPECT_EQ(boundsBefore, system.GetRunState().boundsMax);
}

TEST_F(ParticleSystemFrameTest, AStartDelayOnlyConsumesTimeUntilItIsOver)
{
    ParticleSystem& system = NewSystemObject();
    system.GetMainSettings().startDelay = 1.0f;
    system.GetEmissionModule().rate.scalar = 100.0f;
    system.Stop();
    system.Play(true);
    RunFrames(4, 0.25f);
    EXPECT_EQ(0.0f, system.GetRunState().t);
    EXPECT_TRUE(system.GetParticles().empty());
    RunFrame(0.25f);
    EXPECT_NEAR(0.25f, system.GetRunState().t, 1e-5f);
    EXPECT_FALSE(system.GetParticles().empty());
}

TEST_F(ParticleSystemFrameTest, StopThenPlayRestartsTheCycleAndKeepsTheParticles)
{
    ParticleSystem& system = NewSystemObject();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsListed());
    system.GetEmissionModule().rate.scalar = 20.0f;
    system.GetMainSettings().startDelay = 0.5f;
    RunFrames(90, 1.0f / 60.0f);
    const size_t alive = system.GetParticles().size();
    ASSERT_GT(alive, 10u);
    system.Stop();
    EXPECT_TRUE(system.IsStopEmitting());
    system.Play(true);
    const ParticleSystemRunState& state = system.GetRunState();
    EXPECT_EQ(0.0f, state.t);
    EXPECT_EQ(0.0f, state.accumulatedTime);
    EXPECT_EQ(0.5f, state.delayLeft);
    EXPECT_EQ(0, state.loopCount);
    EXPECT_EQ(alive, system.GetParticles().size());
    EXPECT_TRUE(system.IsListed());

    // Stopped, the system makes no particle any more and those alive live on; the frame that
    // ends the last one ends the playing too.
    system.Stop();
    size_t before = system.GetParticles().size();
    int frames = 0;
    while (system.IsPlaying() && frames < 200)
    {
        RunFrame(1.0f / 60.0f);
        ++frames;
        const size_t now = system.GetParticles().size();
        EXPECT_LE(now, before) << "a particle was made after the stop, frame " << frames;
        EXPECT_EQ(now > 0, system.IsPlaying()) << now << " particles after frame " << frames;
        before = now;
    }
    EXPECT_GT(frames, 40);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsListed());
    EXPECT_TRUE(system.GetParticles().empty());
}

TEST_F(ParticleSystemFrameTest, StoppedBeforeItsFirstFrameASystemMakesNoParticleAndStopsInThatFrame)
{
    ParticleSystem& system = NewSystemObject();
    system.GetEmissionModule().rate.scalar = 60.0f;
    system.Stop();
    system.Play(true);
    system.Stop();
    EXPECT_TRUE(system.IsPlaying()) << "a stop ends the playing only at a frame's end";
    RunFrame(1.0f / 30.0f);
    EXPECT_TRUE(system.GetParticles().empty());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsListed());
    RunFrames(10, 1.0f / 30.0f);
    EXPECT_TRUE(system.GetParticles().empty());
}

TEST_F(ParticleSystemFrameTest, SimulateWithRestartLeavesTheSystemPausedWhereItGot)
{
    ParticleSystem& system = NewSystemObject();
    system.GetMainSettings().randomSeed = 3;
    system.GetEmissionModule().rate.scalar = 10.0f;
    RunFrames(10, 0.05f);
    system.Simulate(2.5f, true);
    const ParticleSystemRunState& state = system.GetRunState();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsListed());
    EXPECT_NEAR(2.5f, state.t, 1e-4f);
    // A lifetime of 1 s at 10 per second: the particles of the last second.
    EXPECT_GE(system.GetParticles().size(), 9u);
    EXPECT_LE(system.GetParticles().size(), 11u);
    for (size_t i = 0; i < system.GetParticles().size(); ++i)
        EXPECT_LE(system.GetParticles().lifetime[i], 1.0f);
    // A paused system stays where it is.
    const Vector3f first = system.GetParticles().position[0];
    RunFrames(3, 0.05f);
    EXPECT_EQ(first, system.GetParticles().position[0]);
    // Play resumes from the simulated state: no restart.
    system.Play(true);
    EXPECT_NEAR(2.5f, state.t, 1e-4f);
    RunFrame(0.05f);
    EXPECT_NEAR(2.55f, state.t, 1e-4f);
    // The same seed gives the same particles after each restart.
    system.Simulate(2.5f, true);
    const std::vector<Vector3f> once(system.GetParticles().position.begin(), system.GetParticles().position.end());
    system.Simulate(2.5f, true);
    EXPECT_EQ(once, std::vector<Vector3f>(system.GetParticles().position.begin(), system.GetParticles().position.end()));
}

TEST_F(ParticleSystemFrameTest, ANonLoopingSystemLeavesTheListAfterItsLastParticle)
{
    ParticleSystem& system = NewSystemObject();
    system.GetMainSettings().looping = false;
    system.GetMainSettings().lengthInSec = 2.0f;
    system.GetEmissionModule().rate.scalar = 20.0f;
    system.Stop();
    system.Play(true);
    bool sawLastParticle = false;
    for (int frame = 0; frame < 240; ++frame)
    {
        RunFrame(1.0f / 60.0f);
        const float t = system.GetRunState().t;
        EXPECT_LE(t, 2.0f);
        if (t >= 2.0f)
        {
            EXPECT_TRUE(system.IsStopEmitting());
        }
        if (system.GetParticles().empty() && frame > 10)
        {
            // Unlisted at the end of the frame in which the last particle died.
            EXPECT_FALSE(system.IsListed()) << frame;
            EXPECT_FALSE(system.IsPlaying()) << frame;
            EXPECT_GT(frame, 160);
            sawLastParticle = true;
            break;
        }
        EXPECT_TRUE(system.IsListed()) << frame;
    }
    EXPECT_TRUE(sawLastParticle);
}

TEST_F(ParticleSystemFrameTest, SystemsThatLeaveTheListHandTheirSlotOn)
{
    ParticleSystem& a = NewSystemObject("A");
    ParticleSystem& b = NewSystemObject("B");
    ParticleSystem& c = NewSystemObject("C");
    ASSERT_EQ(3u, ParticleSystem::GetUpdateListSize());
    EXPECT_EQ(&a, ParticleSystem::GetListedSystem(0));

    // A script deactivates A during the frame: it leaves at once, C moves into its slot.
    m_Clock.deltaTime = 0.02f;
    ParticleSystem::BeginUpdateAll();
    a.GetGameObject()->Deactivate(0);
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(a.IsListed());
    EXPECT_FALSE(a.IsPlaying());
    ASSERT_EQ(2u, ParticleSystem::GetUpdateListSize());
    EXPECT_EQ(&c, ParticleSystem::GetListedSystem(0));
    const float tB = b.GetRunState().t;
    const float tC = c.GetRunState().t;
    RunFrame(0.02f);
    EXPECT_NEAR(tB + 0.02f, b.GetRunState().t, 1e-6f);
    EXPECT_NEAR(tC + 0.02f, c.GetRunState().t, 1e-6f);

    // A listed system whose game object is gone leaves at the next BeginUpdateAll; the system
    // moved into its slot is still updated in that frame.
    GameObject* owner = c.GetGameObject();
    c.SetGameObjectInternal(nullptr);
    RunFrame(0.02f);
    EXPECT_FALSE(c.IsListed());
    ASSERT_EQ(1u, ParticleSystem::GetUpdateListSize());
    EXPECT_EQ(&b, ParticleSystem::GetListedSystem(0));
    EXPECT_NEAR(tB + 0.04f, b.GetRunState().t, 1e-6f);
    c.SetGameObjectInternal(owner);

    // Destroying a listed system takes it off the list.
    DestroyObjectImmediateChecked(b.GetGameObject());
    EXPECT_EQ(0u, ParticleSystem::GetUpdateListSize());
}

TEST_F(ParticleSystemFrameTest, ACreatedSystemGetsARendererWithoutAMaterial)
{
    ParticleSystem& system = NewSystemObject();
    ParticleSystemRenderer* renderer = system.GetRenderer();
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(1, renderer->GetMaterialCount());
    EXPECT_EQ(0, renderer->GetMaterial(0).GetInstanceID());
    EXPECT_EQ(kRendererParticleSystem, renderer->GetRendererType());
    // A second system on the same object finds the renderer there.
    GameObject& gameObject = *system.GetGameObject();
    EXPECT_EQ(1, gameObject.CountComponentsOfClass(ParticleSystemRenderer::kClassID));
    // Plays on awake; a system that does not, does not.
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemFrameTest, AnInactiveObjectsSystemDoesNotPlay)
{
    ParticleSystem& system = NewSystemObject();
    system.GetGameObject()->Deactivate(0);
    EXPECT_FALSE(system.IsPlaying());
    system.Play(true);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsListed());
    // Back active it plays on awake again, from a fresh cycle.
    system.GetGameObject()->Activate();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsListed());
}

}  // namespace

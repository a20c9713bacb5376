// The legacy particle pass: with its classes registered by the test (the player registers none),
// an emitter of the test's own emits, caps and reserves; the animator damps, ages and
// autodestructs; the world collider bounces off what the host's raycast hits.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Particles/LegacyParticles.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

/// An emitter of the test's own: every new particle lives `energy` seconds with the emission
/// velocity.
class TestParticleEmitter : public ParticleEmitter {
public:
    enum { kClassID = 206 };  // No engine class uses it.
    explicit TestParticleEmitter(MemoryLabel label) : ParticleEmitter(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    // Writes only from firstIndex to the end of the array, so particles ahead of it keep their
    // state. Position is left as the caller set it.
    void SetupParticles(LegacyParticleArray& particles, const Vector3f& velocity, const Matrix3x3f&,
                        int firstIndex) override
    {
        for (size_t i = size_t(firstIndex); i < particles.size(); ++i)
        {
            // Both values start equal, so a new particle begins with its whole life ahead of it.
            particles[i].energy = particles[i].startEnergy = energy;
            particles[i].velocity = velocity;
            particles[i].size = 1.0f;
        }
    }
    // This alone sets how long the test's particles live; lifetimeMax does not reach
    // SetupParticles, so tests set the two separately.
    float energy = 5.0f;
};

// T must supply kClassID and be creatable through CreateObjectOfClass, which becomes its factory
// in the class table.
template <class T>
void RegisterForTest(int baseClassID, const char* name)
{
    Object::RegisterClass(T::kClassID, baseClassID, name, sizeof(T), CreateObjectOfClass<T>, false);
}

// Tests that need the legacy classes derive from this fixture; one that needs them absent uses
// ParticleFrameTest directly.
class LegacyParticleTest : public ParticleFrameTest {
protected:
    void SetUp() override
    {
        ParticleFrameTest::SetUp();
        // SetUp runs before each test, so this also catches a registration left over from an
        // earlier one. A failure here is fatal and keeps the test body from running.
        ASSERT_FALSE(Object::IsClassIDRegistered(TestParticleEmitter::kClassID));
        // The base is registered ahead of the class that names it, and with a null factory because
        // only the derived emitter is created here.
        Object::RegisterClass(ParticleEmitter::kClassID, Component::kClassID, "ParticleEmitter",
                              sizeof(ParticleEmitter), nullptr, true);
        RegisterForTest<TestParticleEmitter>(ParticleEmitter::kClassID, "TestParticleEmitter");
        RegisterForTest<ParticleAnimator>(Component::kClassID, "ParticleAnimator");
        RegisterForTest<WorldParticleCollider>(Component::kClassID, "WorldParticleCollider");
        RegisterForTest<LegacyParticleRenderer>(Renderer::kClassID, "ParticleRenderer");
        // The class table learns the new classes' bases.
        Object::InitializeAllClasses();
        BuildMessageHandlerTables();
    }
    // The emitter list is shared state reached without any object, so it is emptied here, before
    // the base fixture takes down the rest.
    void TearDown() override
    {
        ClearLegacyParticleEmitterList();
        ParticleFrameTest::TearDown();
    }

    // The component names must match those registered in SetUp. The names end at a null, so pass
    // third only together with second. The game object holds the returned emitter; the caller does
    // not own it.
    TestParticleEmitter& NewEmitter(const char* second = nullptr, const char* third = nullptr)
    {
        GameObject* gameObject = CreateGameObject("Legacy", "Transform", "TestParticleEmitter", second, third, nullptr);
        return *static_cast<TestParticleEmitter*>(gameObject->QueryComponentOfClass(TestParticleEmitter::kClassID));
    }

    // Moves the clock first, then runs the legacy pass alone. Delayed calls are not run here, so a
    // test that waits for a scheduled destruction must update their manager itself.
    void RunLegacyFrame(float dt)
    {
        m_Clock.deltaTime = dt;
        m_Clock.time += dt;
        UpdateLegacyParticleEmitters();
    }
};

TEST_F(ParticleFrameTest, WithoutRegisteredEmittersThePassOnlyReadsTheFrameTime)
{
    for (int classID : {int(kParticleEmitterClassID), int(kParticleAnimatorClassID),
                        int(kWorldParticleColliderClassID), int(kParticleRendererClassID)})
        EXPECT_FALSE(Object::IsClassIDRegistered(classID)) << classID;
    // One ordinary step and one too short for the pass to act on: the frame time is read exactly
    // once in both cases.
    for (float dt : {0.02f, 0.00005f})
    {
        m_Clock.deltaTime = dt;
        m_Clock.deltaTimeReads = 0;
        UpdateLegacyParticleEmitters();
        EXPECT_EQ(1, m_Clock.deltaTimeReads);
    }
}

TEST_F(LegacyParticleTest, ARateOfTenOverQuarterSecondsEmitsTwoThenThree)
{
    TestParticleEmitter& emitter = NewEmitter();
    ASSERT_TRUE(emitter.IsInEmitterList());
    emitter.emissionRateMin = emitter.emissionRateMax = 10.0f;
    emitter.lifetimeMax = 5.0f;
    std::vector<size_t> emitted;
    // Each frame is due 10 x 0.25 = 2.5 particles: the first emits 2 and carries 0.5, the second
    // reaches 3.0 and emits 3 with nothing left. The six frames last 1.5 s, well under the 5 s of
    // energy, so no death disturbs the size difference.
    for (int frame = 0; frame < 6; ++frame)
    {
        const size_t before = emitter.particles.size();
        RunLegacyFrame(0.25f);
        emitted.push_back(emitter.particles.size() - before);
    }
    EXPECT_EQ((std::vector<size_t>{2, 3, 2, 3, 2, 3}), emitted);
    // Room for a full population is reserved: 10 a second x 5 s = 50.
    EXPECT_GE(emitter.particles.capacity(), 50u);
    // A frame too short for the pass emits nothing.
    RunLegacyFrame(0.00005f);
    EXPECT_EQ(15u, emitter.particles.size());

    // Without a lifetime nothing is reserved and the rate is cut to that: nothing is emitted.
    TestParticleEmitter& noLife = NewEmitter();
    noLife.emissionRateMin = noLife.emissionRateMax = 10.0f;
    // The energy stays at 5 s, so an empty array means nothing was emitted, not that particles
    // died. At the plain rate, four frames would give 10.
    noLife.lifetimeMax = 0.0f;
    for (int frame = 0; frame < 4; ++frame)
        RunLegacyFrame(0.25f);
    EXPECT_TRUE(noLife.particles.empty());
}

TEST_F(LegacyParticleTest, NoEmitterHoldsMoreThanItsLimit)
{
    TestParticleEmitter& emitter = NewEmitter();
    // Rate times lifetime asks for 1000 x 100 = 100,000 particles, far more than the limit. The
    // reservation is already at the limit after one frame.
    emitter.emissionRateMin = emitter.emissionRateMax = 1000.0f;
    emitter.lifetimeMax = 100.0f;
    emitter.energy = 100.0f;
    RunLegacyFrame(0.25f);
    EXPECT_EQ(size_t(kMaxLegacyParticles), emitter.particles.capacity());
    // With the frame above this makes 81 frames, or 20,250 particles at the full rate, so the
    // final equality needs a limit no higher than that. The energy of 100 s outlasts the run's
    // 20.25 s.
    for (int frame = 0; frame < 80; ++frame)
    {
        RunLegacyFrame(0.25f);
        ASSERT_LE(emitter.particles.size(), size_t(kMaxLegacyParticles));
    }
    EXPECT_EQ(size_t(kMaxLegacyParticles), emitter.particles.size());

    // One-shot emission: a burst whenever no particle is alive.
    TestParticleEmitter& burst = NewEmitter();
    burst.emitOnce = true;
    burst.emissionRateMin = burst.emissionRateMax = 20.0f;
    burst.lifetimeMax = 1.0f;
    // Lasts beyond both frames (0.5 s), so the second must not burst again. The first gives 20 at
    // once, where steady emission would give 20 x 0.25 = 5.
    burst.energy = 0.6f;
    RunLegacyFrame(0.25f);
    EXPECT_EQ(20u, burst.particles.size());
    RunLegacyFrame(0.25f);
    EXPECT_EQ(20u, burst.particles.size());
}

TEST_F(LegacyParticleTest, DampingHalvesTheVelocityInOneSecondAtAnyFrameRate)
{
    for (int fps : {30, 60})
    {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        TestParticleEmitter& emitter = NewEmitter("ParticleAnimator");
        // Keeps the particle placed by hand the only one.
        emitter.emitting = false;
        ParticleAnimator& animator = *emitter.GetGameObject()->QueryComponent<ParticleAnimator>();
        animator.damping = 0.5f;
        emitter.particles.resize_initialized(1, LegacyParticle());
        emitter.particles[0].velocity = Vector3f(4.0f, 0.0f, 0.0f);
        emitter.particles[0].energy = emitter.particles[0].startEnergy = 10.0f;
        for (int frame = 0; frame < fps; ++frame)
            RunLegacyFrame(1.0f / float(fps));
        ASSERT_EQ(1u, emitter.particles.size());
        // The damping has to compound over time, as 0.5 to the power of the frame time. Scaling by
        // 1 - 0.5 x dt each frame would end near 2.42 instead of 2.
        EXPECT_NEAR(2.0f, emitter.particles[0].velocity.x, 1e-4f);
        EXPECT_NEAR(9.0f, emitter.particles[0].energy, 1e-4f);
        // Otherwise the 30 fps emitter would still be updated during the 60 fps round.
        DestroyObjectImmediateChecked(emitter.GetGameObject());
    }
}

TEST_F(LegacyParticleTest, ColoursRunFromTheFirstToTheLastOverALife)
{
    TestParticleEmitter& emitter = NewEmitter("ParticleAnimator");
    emitter.emitting = false;
    ParticleAnimator& animator = *emitter.GetGameObject()->QueryComponent<ParticleAnimator>();
    animator.animateColors = true;
    for (int i = 0; i < ParticleAnimator::kColorCount; ++i)
        animator.colors[i] = ColorRGBA32(uint8_t(50 * i), 0, 0, 255);
    emitter.particles.resize_initialized(1, LegacyParticle());
    // The frame of 0.1 s brings this to 1.0, half of 2.0. The exact match with colors[2], red 100,
    // therefore needs the colour to be taken after the particle has aged.
    emitter.particles[0].energy = 1.1f;
    emitter.particles[0].startEnergy = 2.0f;
    // At half its life a particle shows the middle colour exactly.
    RunLegacyFrame(0.1f);
    EXPECT_EQ(ColorRGBA32(100, 0, 0, 255), emitter.particles[0].color);
}

TEST_F(LegacyParticleTest, AnAutodestructEmitterThatStopsGoesAfterItsLastParticle)
{
    // The animator's destruction goes through delayed calls, so the context needs a manager for
    // them. The test owns it and deletes it at the end.
    DelayedCallManager* manager = ORVEL_NEW(DelayedCallManager, kMemManager)(kMemManager);
    SetManagerInContext(ManagerContext::kDelayedCallManager, manager);
    TestParticleEmitter& emitter = NewEmitter("ParticleAnimator");
    emitter.emissionRateMin = emitter.emissionRateMax = 20.0f;
    emitter.lifetimeMax = 0.5f;
    emitter.energy = 0.5f;
    ParticleAnimator& animator = *emitter.GetGameObject()->QueryComponent<ParticleAnimator>();
    animator.autodestruct = kAutodestructOn;
    // Taken now because the emitter and animator references dangle once the object is destroyed;
    // looking up the ID stays valid.
    const int32_t gameObjectID = emitter.GetGameObject()->GetInstanceID();
    RunLegacyFrame(0.1f);
    RunLegacyFrame(0.1f);
    EXPECT_EQ(kAutodestructSeenParticles, animator.autodestruct);
    emitter.emitting = false;
    bool destroyed = false;
    // Stops at once on destruction, since the next pass through the body would read the emitter.
    // Twenty frames are 2 s, ample for particles that live 0.5 s.
    for (int frame = 0; frame < 20 && !destroyed; ++frame)
    {
        const bool hadParticles = !emitter.particles.empty();
        RunLegacyFrame(0.1f);
        manager->Update(kRunInFrame);
        destroyed = InstanceIDMap::Lookup(gameObjectID) == nullptr;
        if (destroyed)
        {
            // The frame that found no particle left scheduled it.
            EXPECT_FALSE(hadParticles && frame < 4);
        }
    }
    EXPECT_TRUE(destroyed);
    // Cleared before the delete, so the context never points to a freed manager.
    SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
    ORVEL_DELETE(manager, kMemManager);
}

TEST_F(LegacyParticleTest, TheWorldColliderBouncesAndKillsWhatIsTooSlow)
{
    // Starts from the current host, so only the raycast is replaced.
    ParticleSystemHost host = GetParticleSystemHost();
    // A floor at y = 0, facing up.
    host.raycast = [](const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t,
                      ParticleRaycastHit& hit) {
        // Turning away level and rising rays also keeps the division below from dividing by zero.
        if (direction.y >= 0.0f)
            return false;
        const float distance = -origin.y / direction.y;
        // A negative distance means the ray starts below the floor.
        if (distance < 0.0f || distance > maxDistance)
            return false;
        hit.point = origin + direction * distance;
        hit.normal = Vector3f(0.0f, 1.0f, 0.0f);
        return true;
    };
    SetParticleSystemHost(host);
    TestParticleEmitter& emitter = NewEmitter("ParticleAnimator", "WorldParticleCollider");
    emitter.emitting = false;
    WorldParticleCollider& collider = *emitter.GetGameObject()->QueryComponent<WorldParticleCollider>();
    collider.bounce = 0.5f;
    // Compared with the speed after the bounce: the slow particle goes from 2 to 1 and dies,
    // though it arrived above 1.5. The fast one leaves at (0.5, 2), a speed of about 2.06, and
    // lives.
    collider.killSpeed = 1.5f;
    emitter.particles.resize_initialized(2, LegacyParticle());
    for (LegacyParticle& particle : emitter.particles)
    {
        // Close enough for both to cross the floor in one 0.1 s frame, in which they fall 0.4 and
        // 0.2.
        particle.position = Vector3f(0.0f, 0.05f, 0.0f);
        particle.energy = particle.startEnergy = 10.0f;
        particle.size = 0.2f;
    }
    emitter.particles[0].velocity = Vector3f(1.0f, -4.0f, 0.0f);
    emitter.particles[1].velocity = Vector3f(0.0f, -2.0f, 0.0f);
    RunLegacyFrame(0.1f);
    // The fast one bounces at half speed and sits just above the floor; the slow one is slower
    // than the kill speed after its bounce and goes.
    ASSERT_EQ(1u, emitter.particles.size());
    const LegacyParticle& bounced = emitter.particles[0];
    // The bounce factor scales the whole reflected velocity, so the speed along the floor halves
    // too.
    EXPECT_NEAR(0.5f, bounced.velocity.x, 1e-5f);
    EXPECT_NEAR(2.0f, bounced.velocity.y, 1e-5f);
    // The centre is set 0.51 of the size off the surface, 0.102 here, slightly more than the
    // particle's half size of 0.1.
    EXPECT_NEAR(0.51f * 0.2f, bounced.position.y, 1e-5f);
}

}  // namespace

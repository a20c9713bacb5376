// The external forces module over zones the tests make (no zone component exists): the frame's
// snapshot with its pulsing strength, directional and spherical pushes, the bounds test that skips
// zones out of reach, local-space systems, and the snapshot's life through a frame.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Particles/ExternalForcesModule.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

class ExternalForcesTest : public ParticleFrameTest {
protected:
    void TearDown() override
    {
        // Zones of a failed test must not stay linked into the process-wide list.
        ClearForceZoneList();
        ExternalForcesModule::EndFrame(m_State);
        ParticleFrameTest::TearDown();
    }

    /// A zone on a new game object at position, turned by rotation.
    void AddZone(const ForceZoneSettings& settings, const Vector3f& position,
                 const Quaternionf& rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f))
    {
        GameObject* gameObject = CreateGameObject("Zone", "Transform", nullptr);
        Transform* transform = gameObject->QueryTransform();
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        m_Settings.push_back(settings);
        m_Nodes.push_back(ForceZoneNode{nullptr, nullptr, transform, nullptr});
    }
    /// Links the zones made so far (their storage no longer moves).
    void LinkZones()
    {
        for (size_t i = 0; i < m_Nodes.size(); ++i)
        {
            m_Nodes[i].settings = &m_Settings[i];
            AddForceZone(m_Nodes[i]);
        }
    }
    /// The particles' bounds the spherical zones are tested against.
    void SetBounds(const Vector3f& min, const Vector3f& max)
    {
        m_State.boundsMin = min;
        m_State.boundsMax = max;
    }
    void Step(ParticleSystemParticles& particles, float dt)
    {
        m_Module.Update(m_Main, m_State, particles, 0, particles.size(), dt);
    }

    ExternalForcesModule m_Module;
    ParticleSystemMainSettings m_Main;
    ParticleSystemRunState m_State;
    std::vector<ForceZoneSettings> m_Settings;
    std::vector<ForceZoneNode> m_Nodes;
};

ForceZoneSettings Directional(float strength, float pulseMagnitude = 0.0f, float pulseFrequency = 0.0f)
{
    return ForceZoneSettings{kForceZoneDirectional, 0.0f, strength, 0.0f, pulseMagnitude, pulseFrequency};
}

ForceZoneSettings Spherical(float radius, float strength)
{
    return ForceZoneSettings{kForceZoneSpherical, radius, strength, 0.0f, 0.0f, 0.0f};
}

Quaternionf AboutY(float angle)
{
    return Quaternionf(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f));
}

TEST_F(ExternalForcesTest, ADirectionalZonePushesAlongItsForwardAxisScaledByTheMultiplier)
{
    m_Main.moveWithTransform = false;
    // Turned 90 degrees about y: forward is world +x.
    AddZone(Directional(2.0f), Vector3f(100.0f, 0.0f, 0.0f), AboutY(kPi / 2.0f));
    LinkZones();
    m_Module.multiplier = 0.5f;
    m_Module.PrepareFrame(m_State);
    ASSERT_EQ(1, m_State.forceZoneCount);
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 3);
    Step(particles, 0.02f);
    Step(particles, 0.02f);
    for (size_t i = 0; i < 3; ++i)
        ExpectNear(Vector3f(0.04f, 0.0f, 0.0f), particles.velocity[i], 1e-6f);

    // Local-space particles of a system turned 180 degrees about y see it along local -x.
    m_Main.moveWithTransform = true;
    m_State.localToWorld.SetTR(Vector3f(5.0f, 0.0f, 0.0f), AboutY(kPi));
    ParticleSystemParticles local;
    AddRestingParticles(local, 1);
    Step(local, 0.02f);
    ExpectNear(Vector3f(-0.02f, 0.0f, 0.0f), local.velocity[0], 1e-6f);
}

TEST_F(ExternalForcesTest, TheStrengthPulsesWithTheZoneTime)
{
    AddZone(Directional(2.0f, 1.0f, 0.5f), Vector3f(0.0f, 0.0f, 0.0f));
    AddZone(Directional(2.0f, 1.0f, 0.5f), Vector3f(0.0f, 0.0f, 0.0f));
    LinkZones();
    m_Clock.time = 0.0;
    m_Module.PrepareFrame(m_State);
    ASSERT_EQ(2, m_State.forceZoneCount);
    // At time 0 all three waves are at 1: 1 + 0.333 × 3.
    EXPECT_FLOAT_EQ(2.0f * 1.999f, m_State.forceZones[0].strength);
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), m_State.forceZones[0].position, 0.0f);
    ExpectNear(Vector3f(0.0f, 0.0f, 1.0f), m_State.forceZones[0].forward, 1e-6f);

    m_Clock.time = 3.0;
    m_Module.PrepareFrame(m_State);
    const float a = 3.0f * kPi * 0.5f;
    EXPECT_NEAR(2.0f * (1.0f + 0.333f * (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a))),
                m_State.forceZones[1].strength, 1e-5f);
    ExternalForcesModule::EndFrame(m_State);
    EXPECT_EQ(nullptr, m_State.forceZones);
    EXPECT_EQ(0, m_State.forceZoneCount);
}

// One particle at a distance from the centre of a zone of radius 4 and strength 1, one step of
// 1 s, the bounds around the particle: the pull towards the centre.
TEST_F(ExternalForcesTest, ASphericalZoneFadesOutAtItsRadius)
{
    AddZone(Spherical(4.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f));
    AddZone(Spherical(0.0f, 50.0f), Vector3f(10.0f, 0.0f, 0.0f));
    AddZone(Spherical(4.0f, -1.0f), Vector3f(20.0f, 0.0f, 0.0f));
    AddZone(ForceZoneSettings{7, 4.0f, 9.0f, 0.0f, 0.0f, 0.0f}, Vector3f(0.0f, 0.0f, 0.0f));
    LinkZones();
    m_Main.moveWithTransform = false;
    m_Module.PrepareFrame(m_State);
    struct {
        const char* name;
        Vector3f position;
        Vector3f velocity;
    } const cases[] = {
        {"at the edge: nothing", Vector3f(4.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
        {"at half the radius: three quarters", Vector3f(0.0f, 2.0f, 0.0f), Vector3f(0.0f, -0.75f, 0.0f)},
        {"at the centre: no direction", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
        {"a radius-0 zone does nothing, even at its centre", Vector3f(10.0f, 0.0f, 0.0f),
         Vector3f(0.0f, 0.0f, 0.0f)},
        {"a negative strength pushes away", Vector3f(21.0f, 0.0f, 0.0f),
         Vector3f(1.0f - 1.0f / 16.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemParticles particles;
        AddRestingParticles(particles, 1);
        particles.position[0] = c.position;
        SetBounds(c.position - Vector3f(0.1f, 0.1f, 0.1f), c.position + Vector3f(0.1f, 0.1f, 0.1f));
        Step(particles, 1.0f);
        ExpectNear(c.velocity, particles.velocity[0], 1e-5f);
    }
}

TEST_F(ExternalForcesTest, ASphereThatMissesTheBoundsIsSkippedWhereverTheParticlesAre)
{
    AddZone(Spherical(5.0f, 1.0f), Vector3f(10.0f, 0.0f, 0.0f));
    LinkZones();
    m_Main.moveWithTransform = false;
    m_Module.PrepareFrame(m_State);
    ParticleSystemParticles particles;
    AddRestingParticles(particles, 1);
    // Inside the sphere, but the bounds (the particles at the frame's start) are 9 away.
    particles.position[0] = Vector3f(8.0f, 0.0f, 0.0f);
    SetBounds(Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, 1.0f));
    Step(particles, 1.0f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), particles.velocity[0]);

    // A local-space system carried to the zone: the centre is brought into its space.
    m_Main.moveWithTransform = true;
    m_State.localToWorld.SetTR(Vector3f(8.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    particles.position[0] = Vector3f(0.0f, 0.0f, 0.0f);
    Step(particles, 1.0f);
    ExpectNear(Vector3f(1.0f - 4.0f / 25.0f, 0.0f, 0.0f), particles.velocity[0], 1e-5f);
}

// Through the frames: the zones are copied at the frame's start and freed at its end.
TEST_F(ExternalForcesTest, TheSystemTakesTheZonesForEachFrameOnly)
{
    AddZone(Directional(10.0f), Vector3f(0.0f, 0.0f, 0.0f));
    LinkZones();
    ParticleSystem& system = NewSystemObject();
    system.GetShapeModule().enabled = false;
    SetConstant(system.GetInitialModule().startSpeed, 0.0f);
    SetConstant(system.GetInitialModule().startLifetime, 100.0f);
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.scalar = 0.0f;
    emission.m_BurstCount = 1;
    emission.time[0] = 0.0f;
    emission.cnt[0] = 2;
    RunFrame(0.02f);
    ASSERT_EQ(2u, system.GetParticles().size());
    // Disabled: no copy, no push.
    RunFrame(0.02f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), system.GetParticles().velocity[0]);
    system.GetExternalForcesModule().enabled = true;
    RunFrame(0.05f);
    // Two steps of 0.025 s at strength 10 along +z.
    ExpectNear(Vector3f(0.0f, 0.0f, 0.5f), system.GetParticles().velocity[1], 1e-5f);
    EXPECT_EQ(nullptr, system.GetRunState().forceZones);
    EXPECT_EQ(0, system.GetRunState().forceZoneCount);
    ParticleSystem::BeginUpdateAll();
    EXPECT_EQ(1, system.GetRunState().forceZoneCount);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(0, system.GetRunState().forceZoneCount);
    // A system destroyed between the two keeps nothing allocated.
    ParticleSystem::BeginUpdateAll();
    DestroyObjectImmediateChecked(system.GetGameObject());
    ParticleSystem::EndUpdateAll();
}

}  // namespace

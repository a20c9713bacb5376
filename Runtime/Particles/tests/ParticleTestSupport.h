// Shared fixture of the particle tests: the engine's class list as the player registers it, a
// temporary data folder with a persistent manager, and makers of particle systems, meshes and
// particle stores.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

class ParticleTest : public DataBuilderClassesTest {
protected:
    /// Engine messages reach the particle systems' handlers.
    void SetUp() override
    {
        DataBuilderClassesTest::SetUp();
        m_OwnsMessageRegistry = GetMessageRegistry() == nullptr;
        if (m_OwnsMessageRegistry)
            CreateMessageRegistry();
        InitializeClass_ParticleSystem();
        InitializeClass_ParticleSystemRenderer();
        BuildMessageHandlerTables();
    }
    void TearDown() override
    {
        CleanupClass_ParticleSystem();
        ParticleSystem::SetJobScheduler(nullptr);
        SetParticleSystemHost(ParticleSystemHost());
        DataBuilderClassesTest::TearDown();
        if (m_OwnsMessageRegistry)
            DestroyMessageRegistry();
    }

    ParticleSystem& NewParticleSystem()
    {
        return *static_cast<ParticleSystem*>(
            Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    /// A mesh of one sub-mesh; colours only when given.
    Mesh& NewMesh(const std::vector<Vector3f>& vertices, const std::vector<uint16_t>& indices, MeshTopology topology,
                  const std::vector<ColorRGBA32>& colors = {})
    {
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        const uint32_t channels = kShaderChannelVertexMask | (colors.empty() ? 0u : uint32_t(kShaderChannelColorMask));
        const uint32_t count = uint32_t(vertices.size());
        mesh.ResizeVertices(count, channels);
        mesh.FillVertexDefaults(0, count, channels);
        for (uint32_t v = 0; v < count; ++v)
        {
            mesh.GetVertexBegin()[v] = vertices[v];
            if (!colors.empty())
                mesh.GetColorBegin()[v] = colors[v];
        }
        mesh.SetSubMeshCount(1);
        mesh.ReplaceSubMeshIndices(0, uint32_t(indices.size()), indices.data(), nullptr, topology);
        return mesh;
    }

    /// A system written and read back into a new one, as loading a file does.
    ParticleSystem& Reload(ParticleSystem& system)
    {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(system, bytes);
        ParticleSystem& loaded = NewParticleSystem();
        ReadObjectFromVector(loaded, bytes);
        return loaded;
    }

private:
    bool m_OwnsMessageRegistry = false;
};

const float kPi = 3.14159265358979f;

/// Each component of actual is within tolerance of expected.
inline void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

/// Mode 3 between the two constants, the caches rebuilt.
inline void SetRandomBetweenConstants(MinMaxCurve& curve, float low, float high)
{
    curve.minMaxState = kMinMaxCurveRandomBetweenConstants;
    const Keyframe lowKey(0.0f, low), highKey(0.0f, high);
    curve.minCurve.Assign(&lowKey, &lowKey + 1);
    curve.maxCurve.Assign(&highKey, &highKey + 1);
    curve.BuildCaches(curve.scalar, curve.minMaxState);
}

/// Mode Curve: a straight line from `from` at 0 to `to` at 1, its caches in use.
inline void SetLine(MinMaxCurve& curve, float from, float to)
{
    Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = to - from;
    curve.maxCurve.Assign(keys, keys + 2);
    curve.minMaxState = kMinMaxCurveCurve;
    curve.isOptimized = curve.BuildCaches(curve.scalar, curve.minMaxState);
}

/// Mode Constant with the value.
inline void SetConstant(MinMaxCurve& curve, float value)
{
    curve.minMaxState = kMinMaxCurveConstant;
    curve.scalar = value;
    curve.isOptimized = curve.BuildCaches(curve.scalar, curve.minMaxState);
}

/// An emitter without shape that emits `rate` particles a second and a burst of `burst` at time 0
/// (none for 0); its particles start at `startSpeed` along its forward axis and live 5 s.
inline void SetPointEmitter(ParticleSystem& system, float rate, int burst, float startSpeed)
{
    system.GetShapeModule().enabled = false;
    EmissionModule& emission = system.GetEmissionModule();
    SetConstant(emission.rate, rate);
    emission.m_BurstCount = burst > 0 ? 1 : 0;
    emission.time[0] = 0.0f;
    emission.cnt[0] = uint16_t(burst);
    InitialModule& initial = system.GetInitialModule();
    SetConstant(initial.startSpeed, startSpeed);
    SetConstant(initial.startLifetime, 5.0f);
}

/// `count` particles at rest at the origin that live 100 s, appended to the store.
inline void AddRestingParticles(ParticleSystemParticles& particles, size_t count)
{
    const size_t from = particles.size();
    particles.resize(from + count);
    for (size_t i = from; i < from + count; ++i)
    {
        particles.position[i] = particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.lifetime[i] = particles.startLifetime[i] = 100.0f;
        particles.sizes[i] = 1.0f;
        particles.rotation[i] = 0.0f;
        particles.randomSeed[i] = uint32_t(i + 1);
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
    }
}

/// Gives `count` new particles to the initial and shape modules of the system, as emission does
/// at cycle time t, with the system's local space as the particles' space.
inline void StartParticles(ParticleSystem& system, ParticleSystemParticles& particles, size_t count, float t = 0.0f)
{
    const size_t from = particles.size();
    particles.resize(from + count);
    Matrix4x4f identity;
    identity.SetIdentity();
    system.GetInitialModule().Start(system.GetMainSettings(), system.GetRunState(), particles, identity, from, t);
    if (system.GetShapeModule().enabled)
        system.GetShapeModule().Start(system.GetMainSettings(), system.GetRunState(), particles, identity, from);
}

/// The time the frame tests drive: the host's delta and fixed times and the object model's clock.
struct ParticleTestClock : public TimeManagerInterface {
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 0.0;
    int frame = 0;
    float deltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    int deltaTimeReads = 0;
};

/// Particle systems on game objects, run frame by frame as the player loop does.
class ParticleFrameTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        s_Clock = &m_Clock;
        SetTimeManagerInterface(&m_Clock);
        ParticleSystemHost host;
        host.deltaTime = [] {
            ++s_Clock->deltaTimeReads;
            return s_Clock->deltaTime;
        };
        host.fixedDeltaTime = [] { return s_Clock->fixedDeltaTime; };
        SetParticleSystemHost(host);
    }
    void TearDown() override
    {
        ParticleTest::TearDown();
        SetTimeManagerInterface(nullptr);
        s_Clock = nullptr;
    }

    /// A new active game object with a Transform, a ParticleSystem and the renderer its creation
    /// adds; the system plays on awake.
    ParticleSystem& NewSystemObject(const char* name = "Particles")
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
        return *gameObject->QueryComponent<ParticleSystem>();
    }

    /// One frame of dt seconds through the particle passes of the player loop.
    void RunFrame(float dt)
    {
        m_Clock.deltaTime = dt;
        m_Clock.time += dt;
        ++m_Clock.frame;
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    void RunFrames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(dt);
    }

    ParticleTestClock m_Clock;
    static ParticleTestClock* s_Clock;
};
inline ParticleTestClock* ParticleFrameTest::s_Clock = nullptr;

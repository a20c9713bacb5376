// The particle jobs on the job scheduler: a scene of 50 varied systems gives bit for bit the same
// particles with no worker, one and eight, and the systems that collide with the world are
// finished before the late update.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

typedef ParticleFrameTest ParticleSystemJobTest;

// Run takes systems[7] out of the scene and puts it back, so the count has to stay above 7; 50
// also runs through every remainder that Make tests, the longest being i % 10.
const int kSystemCount = 50;
// This must stay above 150, the frame that reactivates system 7. With 43 long frames of 0.1 s and
// 257 of 1/60 s, a run covers about 8.6 s.
const int kFrameCount = 300;

// The fixture's hooks the scene run drives.
class ParticleSystemJobSceneTest : public ParticleSystemJobTest {
public:
    // SceneRun is not a fixture itself, so it reaches the clock, the frame step and the object
    // factory through these three forwards.
    ParticleTestClock& Clock() { return m_Clock; }
    void Frame(float dt) { RunFrame(dt); }
    ParticleSystem& MakeSystem() { return NewSystemObject("Scene"); }
};

// Copies the raw bytes of the elements but not their number, so the caller writes the count first.
// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ here. An empty array adds
// nothing.
template <class T>
void Append(std::vector<uint8_t>& bytes, const dynamic_array<T>& array)
{
    const uint8_t* first = reinterpret_cast<const uint8_t*>(array.data());
    bytes.insert(bytes.end(), first, first + array.size() * sizeof(T));
}

template <class T>
void AppendValue(std::vector<uint8_t>& bytes, const T& value)
{
    const uint8_t* first = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof(T));
}

// Builds, simulates and destroys one whole scene per Run, so that runs with different worker
// counts start from the same state and can be compared byte by byte.
class SceneRun {
public:
    explicit SceneRun(ParticleSystemJobSceneTest& test) : m_Test(test) {}

    /// Systems of every shape, in local and world space, with bursts, delays, prewarm, distance
    /// emission, gravity and long frames, moved around for 300 frames; every particle's bytes.
    std::vector<uint8_t> Run(int workers)
    {
        // The scheduler lives on this stack frame while the particle systems hold a plain pointer
        // to it, so the pointer has to be cleared before Run returns.
        JobScheduler scheduler(workers, kJobGroupCount, -1);
        ParticleSystem::SetJobScheduler(&scheduler);
        // Each run starts at the same clock time; a clock running on from the previous run would
        // be one more difference between them.
        m_Test.Clock().time = 0.0;
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < kSystemCount; ++i)
            systems.push_back(&Make(i));
        for (int frame = 0; frame < kFrameCount; ++frame)
        {
            for (int i = 0; i < kSystemCount; ++i)
            {
                const float phase = 0.05f * float(frame) + float(i);
                Transform& transform = *systems[size_t(i)]->GetGameObject()->QueryTransform();
                // A circle of radius 2 at height i, about 0.1 units further each frame. Without
                // this movement, distance emission and inherited velocity would have nothing to
                // work on.
                transform.SetPosition(Vector3f(2.0f * std::sin(phase), float(i), 2.0f * std::cos(phase)));
                // The sine and cosine of the half angle give a unit quaternion that turns by phase
                // about the y axis, so it needs no normalising.
                transform.SetRotation(Quaternionf(0.0f, std::sin(0.5f * phase), 0.0f, std::cos(0.5f * phase)));
            }
            // System 7 does not loop and has a 3 s cycle. It is switched off after about 2.8 s,
            // still inside that cycle, and stays away for 50 frames while the others go on.
            if (frame == 100)
                systems[7]->GetGameObject()->Deactivate(0);
            if (frame == 150)
                systems[7]->GetGameObject()->Activate();
            m_Test.Frame(frame % 7 == 3 ? 0.1f : 1.0f / 60.0f);
        }
        std::vector<uint8_t> bytes;
        for (ParticleSystem* system : systems)
        {
            const ParticleSystemParticles& particles = system->GetParticles();
            // The count goes before the arrays, so a run with a different number of particles
            // cannot pass for an equal one by a shift of bytes.
            AppendValue(bytes, particles.size());
            Append(bytes, particles.position);
            Append(bytes, particles.velocity);
            Append(bytes, particles.lifetime);
            Append(bytes, particles.sizes);
            Append(bytes, particles.rotation);
            Append(bytes, particles.color);
            Append(bytes, particles.randomSeed);
            AppendValue(bytes, system->GetRunState().t);
            AppendValue(bytes, system->GetRunState().boundsMin);
            AppendValue(bytes, system->GetRunState().boundsMax);
            m_Particles += particles.size();
        }
        // The systems are destroyed while the scheduler is still set, and leave nothing of this
        // scene for the next run to update.
        for (ParticleSystem* system : systems)
            DestroyObjectImmediateChecked(system->GetGameObject());
        ParticleSystem::SetJobScheduler(nullptr);
        return bytes;
    }

    size_t GetParticleCount() const { return m_Particles; }

private:
    // The settings depend on i alone, through remainders of different periods, so the features
    // mix. System 9, for example, gets the first shape, distance emission, prewarm, double speed,
    // world space and a 5 s cycle.
    ParticleSystem& Make(int i)
    {
        static const int kShapes[] = {kShapeSphereVolume, kShapeSphereSurface, kShapeHemisphereVolume,
                                      kShapeHemisphereSurface, kShapeConeBaseDisk, kShapeBoxVolume,
                                      kShapeConeBaseRim, kShapeConeVolume, kShapeConeVolumeFromRim};
        ParticleSystem& system = m_Test.MakeSystem();
        ParticleSystemMainSettings& main = system.GetMainSettings();
        // Seeds run from 1 to 50: different for each system, the same in each run, and never 0.
        main.randomSeed = uint32_t(i + 1);
        main.lengthInSec = 1.0f + float(i % 5);
        main.looping = i % 7 != 0;
        main.moveWithTransform = i % 3 != 0;
        main.startDelay = 0.1f * float(i % 3);
        main.prewarm = i % 8 == 1;
        main.speed = i % 10 == 9 ? 2.0f : 1.0f;
        InitialModule& initial = system.GetInitialModule();
        initial.startLifetime.scalar = 0.5f + 0.4f * float(i % 4);
        // The scalar was written directly, and the curve also keeps caches derived from it, so
        // they are rebuilt by hand.
        initial.startLifetime.RebuildCaches();
        SetRandomBetweenConstants(initial.startSpeed, 1.0f, 2.0f + float(i % 3));
        SetRandomBetweenConstants(initial.startSize, 0.1f, 0.5f);
        initial.gravityModifier = 0.5f * float(i % 4);
        initial.inheritVelocity = i % 5 == 0 ? 0.5f : 0.0f;
        initial.maxNumParticles = 150 + 20 * i;
        ShapeModule& shape = system.GetShapeModule();
        shape.type = kShapes[i % 9];
        shape.randomDirection = i % 2 == 1;
        EmissionModule& emission = system.GetEmissionModule();
        emission.rate.scalar = 20.0f + 3.0f * float(i);
        // Every i with i % 6 == 3 is also a multiple of 3, so the distance emitters are all in
        // world space, and being odd they have no burst.
        emission.m_Type = i % 6 == 3 ? kEmissionTypeDistance : kEmissionTypeTime;
        if (i % 2 == 0)
        {
            emission.m_BurstCount = 1;
            emission.time[0] = 0.5f;
            emission.cnt[0] = 15;
        }
        // Reseeded from the fixed seed, and procedural prewarm for some: as if read from a file.
        system.GetInitialModule().ResetSeed(main);
        system.GetShapeModule().ResetSeed(main);
        // Asked after the settings are written, because the answer depends on them, for example on
        // the simulation space.
        system.GetRunState().supportsProcedural = system.IsProcedural();
        // The restart comes last, so that playing begins with the settings, seeds and procedural
        // flag above.
        system.Stop();
        system.Play(true);
        return system;
    }

    ParticleSystemJobSceneTest& m_Test;
    // Adds up over calls of Run; the test uses a new SceneRun for each worker count.
    size_t m_Particles = 0;
};


TEST_F(ParticleSystemJobSceneTest, WorkersGiveTheSameParticlesAsTheCallingThreadAlone)
{
    ParticleSystemHost host = GetParticleSystemHost();
    // A fixed gravity keeps the result independent of any physics scene. It acts on the systems
    // whose gravityModifier is not 0, which are those with i % 4 != 0.
    host.physicsGravity = [](Vector3f& gravity) {
        gravity = Vector3f(0.0f, -9.81f, 0.0f);
        return true;
    };
    SetParticleSystemHost(host);
    SceneRun alone(*this);
    const std::vector<uint8_t> reference = alone.Run(0);
    // Two empty scenes would compare equal too, so the reference must hold a real number of
    // particles, on average more than 60 per system.
    EXPECT_GT(alone.GetParticleCount(), 3000u);
    for (int workers : {1, 8})
    {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        SceneRun run(*this);
        const std::vector<uint8_t> bytes = run.Run(workers);
        // This has to stop the test on a mismatch, since memcmp below reads bytes.size() bytes
        // from both vectors.
        ASSERT_EQ(reference.size(), bytes.size());
        EXPECT_TRUE(std::memcmp(reference.data(), bytes.data(), bytes.size()) == 0);
    }
}

TEST_F(ParticleSystemJobSceneTest, SystemsThatCollideWithTheWorldAreDoneBeforeTheLateUpdate)
{
    JobScheduler scheduler(2, kJobGroupCount, -1);
    ParticleSystem::SetJobScheduler(&scheduler);
    ParticleSystem& colliding = MakeSystem();
    ParticleSystem& plain = MakeSystem();
    colliding.GetEmissionModule().rate.scalar = 100.0f;
    plain.GetEmissionModule().rate.scalar = 100.0f;
    // The first frame runs without collision and brings both systems to t = 0.05; the second,
    // split in two below, brings them to 0.1.
    RunFrame(0.05f);
    CollisionModule& collision = colliding.GetCollisionModule();
    collision.enabled = true;
    collision.type = kCollideWorld;
    // BeginUpdateAll is called directly here instead of through RunFrame, so the test sets the
    // frame time itself.
    m_Clock.deltaTime = 0.05f;
    ParticleSystem::BeginUpdateAll();
    // Group A is waited for inside BeginUpdateAll: the colliding system's frame is simulated.
    EXPECT_NEAR(0.1f, colliding.GetRunState().t, 1e-5f);
    EXPECT_GT(colliding.GetRunState().collisionBudget, 0);
    ParticleSystem::EndUpdateAll();
    // The plain system's frame may still run on a worker until the late update waits for it.
    EXPECT_EQ(0, plain.GetRunState().collisionBudget);
    EXPECT_NEAR(0.1f, plain.GetRunState().t, 1e-5f);
    ParticleSystem::SetJobScheduler(nullptr);
}

// World collision is budgeted: high quality collides with every particle, the others share the
// quality level's raycast budget evenly, then in list order; low quality every fifth frame.
TEST_F(ParticleSystemJobSceneTest, TheRaycastBudgetIsSharedAmongTheSystemsThatCollide)
{
    ParticleSystemHost host = GetParticleSystemHost();
    host.raycastBudget = [] { return 300; };
    SetParticleSystemHost(host);
    const size_t counts[] = {10, 100, 1000, 50};
    const int qualities[] = {kCollisionQualityMedium, kCollisionQualityMedium, kCollisionQualityMedium,
                             kCollisionQualityHigh};
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 4; ++i)
    {
        ParticleSystem& system = MakeSystem();
        // Without emission the particle counts stay as added, and the expected budgets can be
        // worked out from them.
        system.GetEmissionModule().enabled = false;
        system.GetInitialModule().maxNumParticles = 2000;
        AddRestingParticles(system.GetParticles(), counts[i]);
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = kCollideWorld;
        collision.quality = qualities[i];
        systems.push_back(&system);
    }
    RunFrame(0.02f);
    // Three medium systems share 300 rays, 100 each. The first needs 10 and the second 100, so 90
    // are left over and go to the third: 100 + 90 = 190. The high quality system gets its 50 on
    // top of the 300.
    const int expected[] = {10, 100, 190, 50};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], systems[size_t(i)]->GetRunState().collisionBudget) << i;

    systems[0]->GetCollisionModule().quality = kCollisionQualityLow;
    // Records the frames on which the low quality system got any rays. Twelve frames hold two of
    // them, 4 and 9, so the test sees the spacing of five and not just a single hit.
    std::vector<int> lowFrames;
    for (int frame = 0; frame < 12; ++frame)
    {
        RunFrame(0.02f);
        if (systems[0]->GetRunState().collisionBudget > 0)
            lowFrames.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{4, 9}), lowFrames);
}

}  // namespace

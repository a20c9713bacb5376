// Collision: particles reflected off a plane with bounce, dampen, energy loss and the kill speed;
// world collision against a static box through a fake raycaster at each quality level (which
// particles cast, when, and the cached planes the others use); the bounded plane cache.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

const int32_t kBoxCollider = 101;
const int32_t kBoxBody = 102;

// A static box whose top face is the square |x|, |z| <= 1 at y = 0: segments that cross that face
// downwards hit it. It remembers the particles of every batch; with hitEverything each segment
// hits at its end.
class BoxRaycaster : public ParticleRaycaster {
public:
    void CastSegments(const ParticleRaycastSegment* segments, size_t count, uint32_t, bool staticOnly,
                      dynamic_array<ParticleSegmentHit>& hits) override
    {
        std::vector<int> batch;
        for (size_t s = 0; s < count; ++s)
        {
            const ParticleRaycastSegment& segment = segments[s];
            batch.push_back(segment.particleIndex);
            Vector3f point = segment.to;
            if (!hitEverything)
            {
                if (!(segment.from.y >= 0.0f && segment.to.y < 0.0f))
                    continue;
                const float t = segment.from.y / (segment.from.y - segment.to.y);
                point = segment.from + (segment.to - segment.from) * t;
                if (std::fabs(point.x) > 1.0f || std::fabs(point.z) > 1.0f)
                    continue;
            }
            hits.push_back(ParticleSegmentHit{int32_t(s), point, Vector3f(0.0f, 1.0f, 0.0f), kBoxCollider, kBoxBody});
        }
        batches.push_back(batch);
        batchFrames.push_back(frame);
        staticOnlyFlags.push_back(staticOnly);
    }

    std::vector<std::vector<int>> batches;
    std::vector<int> batchFrames;
    std::vector<bool> staticOnlyFlags;
    int frame = 0;
    bool hitEverything = false;
};

class CollisionModuleTest : public ParticleFrameTest {
protected:
    void SetUp() override
    {
        ParticleFrameTest::SetUp();
        s_Raycaster = &m_Raycaster;
        s_Budget = 10;
    }
    void TearDown() override
    {
        s_Raycaster = nullptr;
        ParticleFrameTest::TearDown();
    }

    void UseRaycaster()
    {
        ParticleSystemHost host = GetParticleSystemHost();
        host.raycaster = []() -> ParticleRaycaster* { return s_Raycaster; };
        host.raycastBudget = [] { return s_Budget; };
        SetParticleSystemHost(host);
    }

    /// A system in world space that emits nothing, its collision module enabled with the type.
    ParticleSystem& NewCollidingSystem(int type, int quality = kCollisionQualityHigh)
    {
        ParticleSystem& system = NewSystemObject();
        system.GetEmissionModule().enabled = false;
        system.GetMainSettings().moveWithTransform = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = type;
        collision.quality = quality;
        collision.collisionMessages = true;
        return system;
    }

    /// Frames of dt seconds, the raycaster told the frame's number.
    void RunCollisionFrames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Raycaster.frame = m_Clock.frame + 1;
            RunFrame(dt);
        }
    }

    BoxRaycaster m_Raycaster;
    static BoxRaycaster* s_Raycaster;
    static int s_Budget;
};
BoxRaycaster* CollisionModuleTest::s_Raycaster = nullptr;
int CollisionModuleTest::s_Budget = 0;

TEST_F(CollisionModuleTest, PlaneCollisionsReflectWithBounceDampenEnergyLossAndKillSpeed)
{
    const struct Case {
        const char* name;
        float bounce, dampen, energyLoss, minKillSpeed;
        Vector3f position, velocity;
        float lifetime;
        bool survives;
        Vector3f velocityAfter;
    } cases[] = {
        // s = radius: t = 0, the particle stays where it is and its velocity is reflected.
        {"at the radius", 1, 0, 0, 0, {0, 0.01f, 0}, {0, -1, 0}, 50, true, {0, 1, 0}},
        {"above the radius", 1, 0, 0, 0, {0, 0.02f, 0}, {0, -1, 0}, 50, true, {0, -1, 0}},
        {"bounce 0 slides", 0, 0, 0, 0, {0, 0.005f, 0}, {2, -1, 0}, 50, true, {2, 0, 0}},
        {"dampen 0.5 halves", 1, 0.5f, 0, 0, {0, 0.005f, 0}, {2, -1, 0}, 50, true, {1, 0.5f, 0}},
        {"energy loss 1 kills", 1, 0, 1, 0, {0, 0.005f, 0}, {0, -1, 0}, 50, false, {}},
        {"speed equal to the kill speed survives", 1, 0, 0, 1, {0, 0.005f, 0}, {0, -1, 0}, 50, true, {0, 1, 0}},
        {"slower than the kill speed dies", 1, 0, 0, 1.5f, {0, 0.005f, 0}, {0, -1, 0}, 50, false, {}},
        {"kill speed 0 keeps a stopped particle", 0, 0, 0, 0, {0, 0.005f, 0}, {0, -1, 0}, 50, true, {0, 0, 0}},
    };
    GameObject* floor = CreateGameObject("Floor", "Transform", nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = NewCollidingSystem(kCollidePlanes);
        CollisionModule& collision = system.GetCollisionModule();
        collision.planes[0] = PPtr<Transform>(floor->QueryTransform());
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        collision.energyLossOnCollision = c.energyLoss;
        collision.minKillSpeed = c.minKillSpeed;
        ParticleSystemParticles& particles = system.GetParticles();
        AddRestingParticles(particles, 1);
        particles.position[0] = c.position;
        particles.velocity[0] = c.velocity;
        particles.lifetime[0] = c.lifetime;

        ParticleSystemRunState& state = system.GetRunState();
        collision.PrepareFrame(system.GetMainSettings(), state);
        ASSERT_EQ(1, state.collisionPlaneCount);
        collision.Update(system, system.GetMainSettings(), state, particles, 0, 0.02f);
        CollisionModule::EndFrame(state);
        EXPECT_EQ(nullptr, state.collisionPlanes);

        ASSERT_EQ(c.survives ? 1u : 0u, particles.size());
        // Plane hits carry no collider: no event, collision messages or not.
        EXPECT_TRUE(particles.GetUsesCollisionEvents());
        EXPECT_TRUE(particles.GetCurrentCollisionEvents().empty());
        if (c.survives)
        {
            EXPECT_NEAR(c.velocityAfter.x, particles.velocity[0].x, 1e-6f);
            EXPECT_NEAR(c.velocityAfter.y, particles.velocity[0].y, 1e-6f);
            EXPECT_NEAR(c.velocityAfter.z, particles.velocity[0].z, 1e-6f);
            if (c.position.y == 0.01f)
            {
                EXPECT_EQ(c.position, particles.position[0]);
            }
        }
        DestroyObjectImmediateChecked(system.GetGameObject());
    }
}

// 100 particles over the box's top face, their x and z spread over it.
void AddParticlesOverTheBox(ParticleSystemParticles& particles, float height, float fallSpeed)
{
    AddRestingParticles(particles, 100);
    for (size_t i = 0; i < 100; ++i)
    {
        particles.position[i] = Vector3f(-0.9f + 0.018f * float(i), height, 0.5f);
        particles.velocity[i] = Vector3f(0.0f, -fallSpeed, 0.0f);
    }
}

TEST_F(CollisionModuleTest, HighQualityCastsTheExactPathOfEveryParticleInEveryStep)
{
    UseRaycaster();
    ParticleSystem& system = NewCollidingSystem(kCollideWorld, kCollisionQualityHigh);
    AddParticlesOverTheBox(system.GetParticles(), 0.01f, 1.0f);
    // Two steps of 0.02 s: every particle crosses the top face in the first.
    RunCollisionFrames(1, 0.04f);
    ASSERT_EQ(2u, m_Raycaster.batches.size());
    for (size_t b = 0; b < 2; ++b)
    {
        EXPECT_EQ(100u, m_Raycaster.batches[b].size());
        EXPECT_FALSE(m_Raycaster.staticOnlyFlags[b]) << "moving colliders count too";
    }
    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(100u, particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
    {
        EXPECT_NEAR(1.0f, particles.velocity[i].y, 1e-5f) << i;
        EXPECT_GT(particles.position[i].y, 0.0f) << i;
    }
    // One event per particle's hit, sorted by body, for the frame's collision messages.
    const dynamic_array<ParticleCollisionEvent>& events = particles.GetCollisionEventsToSend();
    ASSERT_EQ(100u, events.size());
    EXPECT_EQ(kBoxCollider, events[0].colliderInstanceID);
    EXPECT_EQ(kBoxBody, events[0].bodyInstanceID);
    EXPECT_NEAR(0.0f, events[0].point.y, 1e-4f);
}

TEST_F(CollisionModuleTest, MediumQualityMovesItsRaycastWindowByTheBudgetEachFrameAndWraps)
{
    UseRaycaster();
    ParticleSystem& system = NewCollidingSystem(kCollideWorld, kCollisionQualityMedium);
    AddParticlesOverTheBox(system.GetParticles(), 5.0f, 1.0f);
    // Two steps a frame; the frame's budget goes to its first step.
    RunCollisionFrames(11, 0.04f);
    ASSERT_EQ(11u, m_Raycaster.batches.size());
    for (size_t frame = 0; frame < 11; ++frame)
    {
        SCOPED_TRACE(frame);
        const std::vector<int>& batch = m_Raycaster.batches[frame];
        ASSERT_EQ(10u, batch.size());
        EXPECT_EQ(int(frame % 10) * 10, batch.front());
        EXPECT_EQ(int(frame % 10) * 10 + 9, batch.back());
        EXPECT_TRUE(m_Raycaster.staticOnlyFlags[frame]) << "only static colliders can be cached";
    }
}

TEST_F(CollisionModuleTest, ParticlesOutsideTheWindowCollideWithThePlanesCachedForTheirVoxel)
{
    UseRaycaster();
    s_Budget = 1;
    ParticleSystem& system = NewCollidingSystem(kCollideWorld, kCollisionQualityMedium);
    ParticleSystemParticles& particles = system.GetParticles();
    AddRestingParticles(particles, 2);
    // Particle 0 casts four voxels (2 m) ahead and finds the top face far below it; particle 1,
    // in the same voxel and moving the same way, crosses that plane within its step.
    particles.position[0] = Vector3f(0.2f, 1.5f, 0.2f);
    particles.velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
    particles.position[1] = Vector3f(0.3f, 0.05f, 0.3f);
    particles.velocity[1] = Vector3f(0.0f, -5.0f, 0.0f);
    RunCollisionFrames(1, 0.02f);
    ASSERT_EQ(1u, m_Raycaster.batches.size());
    EXPECT_EQ(std::vector<int>{0}, m_Raycaster.batches[0]);
    EXPECT_EQ(1u, system.GetCollisionModule().planeCache.GetEntryCount());
    EXPECT_NEAR(-1.0f, particles.velocity[0].y, 1e-5f) << "the far plane is not crossed in this step";
    EXPECT_NEAR(5.0f, particles.velocity[1].y, 1e-5f);
    const dynamic_array<ParticleCollisionEvent>& events = particles.GetCollisionEventsToSend();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kBoxCollider, events[0].colliderInstanceID);
}

TEST_F(CollisionModuleTest, LowQualityCastsEveryFifthFrame)
{
    UseRaycaster();
    ParticleSystem& system = NewCollidingSystem(kCollideWorld, kCollisionQualityLow);
    AddParticlesOverTheBox(system.GetParticles(), 5.0f, 1.0f);
    RunCollisionFrames(15, 0.02f);
    ASSERT_EQ(3u, m_Raycaster.batchFrames.size());
    EXPECT_EQ(m_Raycaster.batchFrames[0] + 5, m_Raycaster.batchFrames[1]);
    EXPECT_EQ(m_Raycaster.batchFrames[1] + 5, m_Raycaster.batchFrames[2]);
}

TEST_F(CollisionModuleTest, WithoutARaycasterWorldCollisionLeavesTheParticlesAlone)
{
    ParticleSystem& system = NewCollidingSystem(kCollideWorld, kCollisionQualityHigh);
    AddParticlesOverTheBox(system.GetParticles(), 0.01f, 1.0f);
    RunCollisionFrames(1, 0.04f);
    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_EQ(100u, particles.size());
    EXPECT_EQ(Vector3f(0.0f, -1.0f, 0.0f), particles.velocity[0]);
    EXPECT_NEAR(0.01f - 0.04f, particles.position[0].y, 1e-6f);
    EXPECT_TRUE(particles.GetCollisionEventsToSend().empty());
}

TEST_F(CollisionModuleTest, SweepingManyVoxelsKeepsThePlaneCacheBoundedAndALevelLoadEmptiesIt)
{
    UseRaycaster();
    m_Raycaster.hitEverything = true;
    s_Budget = 1000;
    ParticleSystem& system = NewCollidingSystem(kCollideWorld, kCollisionQualityMedium);
    ParticleSystemParticles& particles = system.GetParticles();
    AddRestingParticles(particles, 1000);
    CollisionPlaneCache& cache = system.GetCollisionModule().planeCache;
    // 100 frames of 1000 particles, each frame in fresh voxels: 10^5 voxels hit.
    for (int frame = 0; frame < 100; ++frame)
    {
        for (size_t i = 0; i < particles.size(); ++i)
        {
            particles.position[i] = Vector3f(float(i) * 2.0f, 100.0f, float(frame) * 2.0f);
            particles.velocity[i] = Vector3f(0.0f, -0.01f, 0.0f);
            particles.lifetime[i] = 100.0f;
        }
        RunCollisionFrames(1, 0.02f);
        ASSERT_LE(cache.GetEntryCount(), cache.GetMaxEntries());
    }
    EXPECT_EQ(100u * 1000u, [&] {
        size_t casts = 0;
        for (const std::vector<int>& batch : m_Raycaster.batches)
            casts += batch.size();
        return casts;
    }());
    EXPECT_EQ(cache.GetMaxEntries(), cache.GetEntryCount());
    EXPECT_LE(cache.GetBucketCount(), 8 * cache.GetMaxEntries());

    // A level load drops the cached planes.
    ParticleSystem::DropCollisionPlaneCaches();
    EXPECT_EQ(0u, cache.GetEntryCount());
}

}  // namespace

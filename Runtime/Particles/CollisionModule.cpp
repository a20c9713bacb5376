// Collision: each step finds a surface per particle (the first plane within the particle radius,
// or in world mode a raycast hit of the particle's path or a cached plane of its voxel), then
// reflects the particles that cross their surface, scaled by bounce and dampen.
#include "Runtime/Particles/CollisionModule.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/VectorHelpers.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"

namespace {

const size_t kPlaneAlignment = 16;
/// A record's distance when no surface was found.
const float kNoCollision = std::numeric_limits<float>::max();
/// World mode puts a reflected particle this far off the surface.
const float kWorldSurfaceOffset = 1e-5f;
/// With the cache, a ray looks this many voxels ahead, so that its hit serves later frames.
const float kCacheLookAheadVoxels = 4.0f;

/// The surface found for one particle in one step.
struct ParticleCollisionRecord {
    Vector3f planeNormal;
    float planeDistance;
    /// The surface was found for exactly this step's path.
    bool exact;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;

    void SetNone(bool isExact)
    {
        planeNormal = Vector3f(0.0f, 0.0f, 0.0f);
        planeDistance = kNoCollision;
        exact = isExact;
        colliderInstanceID = bodyInstanceID = -1;
    }
};

/// One step's parameters and results.
struct CollisionStep {
    float k0;
    float k1;
    float energy;
    float killSpeed2;
    float radius;
    float voxelSize;
    bool world;
    CollisionPlaneCache* cache;
    int budget;
    size_t start;
    size_t rayCount = 0;
    size_t cachedCount = 0;
    size_t planeHitCount = 0;
    dynamic_array<ParticleCollisionRecord> records{kMemParticles};
};

void DetectPlanes(const ParticleSystemRunState& state, const ParticleSystemParticles& particles, size_t fromIndex,
                  CollisionStep& step)
{
    for (size_t i = fromIndex; i < particles.size(); ++i)
    {
        ParticleCollisionRecord& record = step.records[i];
        record.SetNone(false);
        for (int j = 0; j < state.collisionPlaneCount; ++j)
        {
            const Plane& plane = state.collisionPlanes[j];
            if (plane.GetDistanceToPoint(particles.position[i]) <= step.radius)
            {
                record.planeNormal = plane.normal;
                record.planeDistance = plane.distance;
                record.colliderInstanceID = record.bodyInstanceID = 0;
                ++step.planeHitCount;
                break;
            }
        }
    }
}

void DetectWorld(ParticleRaycaster& raycaster, uint32_t layerMask, bool local, const ParticleSystemRunState& state,
                 const ParticleSystemParticles& particles, size_t fromIndex, float dt, CollisionStep& step)
{
    const size_t count = particles.size();
    size_t start = fromIndex, end = count;
    if (step.cache != nullptr)
    {
        start = step.start;
        end = start + size_t(std::max(step.budget, 0)) <= count ? start + size_t(std::max(step.budget, 0)) : count;
    }
    step.rayCount = end - start;
    step.cachedCount = (count - fromIndex) - step.rayCount;

    // The window's particles cast their paths: exactly this step's without the cache, four voxels
    // ahead with it.
    dynamic_array<ParticleRaycastSegment> segments(kMemParticles);
    segments.resize_uninitialized(step.rayCount);
    const float lookAhead = std::max(step.voxelSize, kCacheLookAheadVoxels * step.voxelSize);
    for (size_t i = start; i < end; ++i)
    {
        const Vector3f p = particles.position[i];
        const Vector3f p0 = p - (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
        ParticleRaycastSegment& segment = segments[i - start];
        segment.particleIndex = int32_t(i);
        segment.from = p0;
        if (step.cache == nullptr)
            segment.to = p;
        else
        {
            const float length = Magnitude(p - p0);
            const Vector3f direction = length > 0.0f ? (p - p0) / length : Vector3f(0.0f, 0.0f, 0.0f);
            segment.to = p0 + direction * lookAhead;
        }
        if (local)
        {
            segment.from = state.localToWorld.MultiplyPoint3(segment.from);
            segment.to = state.localToWorld.MultiplyPoint3(segment.to);
        }
        step.records[i].SetNone(step.cache == nullptr);
    }

    dynamic_array<ParticleSegmentHit> hits(kMemParticles);
    if (!segments.empty())
        raycaster.CastSegments(segments.data(), segments.size(), layerMask, step.cache != nullptr, hits);
    for (const ParticleSegmentHit& hit : hits)
    {
        if (hit.segmentIndex < 0 || size_t(hit.segmentIndex) >= segments.size())
            continue;
        const ParticleRaycastSegment& segment = segments[size_t(hit.segmentIndex)];
        Vector3f point = hit.point, normal = hit.normal;
        if (local)
        {
            point = state.worldToLocal.MultiplyPoint3(point);
            normal = state.worldToLocal.MultiplyVector3(normal);
        }
        ParticleCollisionRecord& record = step.records[size_t(segment.particleIndex)];
        record.planeNormal = normal;
        record.planeDistance = -Dot(point, normal);
        record.colliderInstanceID = hit.colliderInstanceID;
        record.bodyInstanceID = hit.bodyInstanceID;
        // Keyed by the world-space path; the plane stored is the record's, in the particles' space.
        if (step.cache != nullptr)
            step.cache->Insert(segment.from, segment.to - segment.from, Plane(normal, record.planeDistance),
                               record.colliderInstanceID, record.bodyInstanceID, step.voxelSize);
    }

    if (step.cache == nullptr)
        return;
    // The other particles use the plane cached for their voxel and direction of motion.
    auto lookUp = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
        {
            ParticleCollisionRecord& record = step.records[i];
            record.SetNone(false);
            Vector3f p = particles.position[i];
            Vector3f p0 = p - (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
            if (local)
            {
                p = state.localToWorld.MultiplyPoint3(p);
                p0 = state.localToWorld.MultiplyPoint3(p0);
            }
            Plane plane;
            int collider = 0, body = 0;
            if (step.cache->Find(p0, p - p0, plane, collider, body, step.voxelSize))
            {
                record.planeNormal = plane.normal;
                record.planeDistance = plane.distance;
                record.colliderInstanceID = collider;
                record.bodyInstanceID = body;
            }
        }
    };
    lookUp(fromIndex, start);
    lookUp(end, count);
}

}  // namespace

void CollisionModule::CheckConsistency()
{
    dampen = ClampNumber(dampen, 0.0f, 1.0f);
    bounce = ClampNumber(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampNumber(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeast(particleRadius, kMinParticleRadius);
}

void CollisionModule::PrepareFrame(const ParticleSystemMainSettings& mainSettings, ParticleSystemRunState& state)
{
    EndFrame(state);
    Matrix4x4f toParticles;
    if (mainSettings.moveWithTransform)
        toParticles = state.worldToLocal;
    else
        toParticles.SetIdentity();
    const Transform* transforms[kMaxPlanes];
    int count = 0;
    for (const PPtr<Transform>& reference : planes)
        if (const Transform* transform = reference)
            transforms[count++] = transform;
    if (count == 0)
        return;
    // The Particles label: there is no separate label for per-frame job memory.
    Plane* frame =
        static_cast<Plane*>(ORVEL_MALLOC_ALIGNED(kMemParticles, sizeof(Plane) * size_t(count), kPlaneAlignment));
    for (int i = 0; i < count; ++i)
    {
        // The plane passes through the transform's position; its normal is the transform's up axis.
        const Matrix4x4f world = transforms[i]->GetLocalToWorldMatrixNoScale();
        const Vector3f normal = toParticles.MultiplyVector3(world.GetAxisY());
        const Vector3f point = toParticles.MultiplyPoint3(world.GetPosition());
        float inverseLength = 0.0f;
        const Vector3f unit = NormalizeRobust(normal, inverseLength);
        frame[i] = Plane(unit, -Dot(normal, point) * inverseLength);
    }
    state.collisionPlanes = frame;
    state.collisionPlaneCount = count;
}

void CollisionModule::EndFrame(ParticleSystemRunState& state)
{
    if (state.collisionPlanes != nullptr)
        ORVEL_FREE(kMemParticles, state.collisionPlanes);
    state.collisionPlanes = nullptr;
    state.collisionPlaneCount = 0;
}

void CollisionModule::Update(ParticleSystem& system, const ParticleSystemMainSettings& mainSettings,
                             ParticleSystemRunState& state, ParticleSystemParticles& particles, size_t fromIndex,
                             float dt)
{
    if (fromIndex >= particles.size())
        return;
    particles.SetUsesCollisionEvents(collisionMessages);

    CollisionStep step;
    step.k0 = 1.0f - bounce;
    step.k1 = 1.0f - dampen;
    step.energy = energyLossOnCollision;
    step.killSpeed2 = minKillSpeed * minKillSpeed;
    step.radius = particleRadius;
    step.voxelSize = voxelSize;
    step.world = type != kCollidePlanes;
    step.cache = quality >= kCollisionQualityMedium ? &planeCache : nullptr;
    step.budget = state.collisionBudget;
    const size_t count = particles.size();
    const size_t cursor = state.collisionCursor > 0 ? size_t(state.collisionCursor) : 0;
    step.start = cursor >= fromIndex && cursor < count ? cursor : fromIndex;
    // Indexed by particle; only [fromIndex, count) is written and read.
    step.records.resize_uninitialized(count);

    const bool local = mainSettings.moveWithTransform;
    if (!step.world)
        DetectPlanes(state, particles, fromIndex, step);
    else if (ParticleRaycaster* raycaster = GetParticleRaycaster())
        DetectWorld(*raycaster, collidesWith.m_Bits, local, state, particles, fromIndex, dt, step);

    state.collisionCursor = int(step.start) + step.budget;
    state.collisionBudget = std::max(step.budget - int(step.rayCount), 0);
    if (step.rayCount + step.cachedCount + step.planeHitCount == 0)
        return;

    // Respond: the particles that cross their surface are reflected about it.
    const float offset = step.world ? kWorldSurfaceOffset : step.radius;
    const SubEmitterTable& collisionEmitters = state.subEmitterTables[kSubEmitterCollision];
    size_t end = count;
    for (size_t i = fromIndex; i < end;)
    {
        const ParticleCollisionRecord record = step.records[i];
        if (record.planeDistance == kNoCollision)
        {
            ++i;
            continue;
        }
        const Vector3f n = record.planeNormal;
        const float d = record.planeDistance;
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        const Vector3f p = particles.position[i];
        Vector3f e;
        if (step.world)
        {
            const Vector3f delta = v * dt;
            const float nd = Dot(n, delta);
            // A cached plane counts only while approaching it; a path along the surface never
            // crosses it (and would divide by zero).
            if ((!record.exact && nd >= 0.0f) || nd == 0.0f)
            {
                ++i;
                continue;
            }
            const Vector3f p0 = p - delta;
            const float t = -(Dot(n, p0) + d) / nd;
            if (!record.exact && !(t >= 0.0f && t <= 1.0f))
            {
                ++i;
                continue;
            }
            e = p0 + delta * t + n * offset;
        }
        else
        {
            const float s = Dot(n, p) + d;
            const float nv = Dot(n, v);
            if (s > step.radius || nv == 0.0f)
            {
                ++i;
                continue;
            }
            // Moved back along the velocity to where the particle was `radius` from the plane.
            const float t = -(s - step.radius) / nv;
            e = p + v * t;
        }

        // Position and velocity mirrored about the surface; the tangential part keeps (1 - dampen),
        // the normal part bounce * (1 - dampen).
        const Vector3f a = p - e;
        const Vector3f r = (a - n * (2.0f * Dot(a, n))) * step.k1;
        particles.position[i] = e + r - n * (step.k0 * Dot(n, r));
        const Vector3f reflected = (v - n * (2.0f * Dot(v, n))) * step.k1;
        particles.velocity[i] = reflected - n * (step.k0 * Dot(n, reflected)) - particles.animatedVelocity[i];

        for (int j = 0; j < collisionEmitters.count; ++j)
        {
            EmissionState emission;
            system.TriggerSubEmission(emission, collisionEmitters.entries[j], kSubEmitterCollision, j, particles, i,
                                      0.0f, kSubEmitterEventTimeSpan, 1.0f);
        }
        particles.lifetime[i] -= step.energy * particles.startLifetime[i];

        // Plane records carry collider 0: plane collisions make no events.
        if (particles.usesCollisionEvents && record.colliderInstanceID != 0)
        {
            ParticleCollisionEvent event{e, n, v, record.colliderInstanceID, record.bodyInstanceID};
            if (local)
            {
                event.point = state.localToWorld.MultiplyPoint3(event.point);
                event.normal = state.localToWorld.MultiplyVector3(event.normal);
                event.velocity = state.localToWorld.MultiplyVector3(event.velocity);
            }
            particles.AddCollisionEvent(event);
        }

        const Vector3f after = particles.velocity[i] + particles.animatedVelocity[i];
        if (particles.lifetime[i] < 0.0f || SqrMagnitude(after) < step.killSpeed2)
        {
            step.records[i] = step.records[end - 1];
            system.KillParticle(particles, i, end);
            continue;
        }
        ++i;
    }
    particles.resize(end);
    if (particles.usesCollisionEvents)
        particles.SortCollisionEvents();
}

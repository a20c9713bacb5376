/*
 * Changes particle velocities by the force zones in the scene, working on a copy of the zones made
 * once per frame. PrepareFrame walks the zone list and stores position, direction and current
 * strength in the run state; Update reads only those snapshots and adds each zone's push to the
 * velocities in its range; EndFrame frees them. Update must therefore run between the other two,
 * and positions are left to other code.
 */
#include "Runtime/Particles/ExternalForcesModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/InvertMatrix3x3.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"

namespace {

const int kSnapshotAlignment = 16;
/// The weight of the three pulse waves (exactly this, not a third).
const float kPulseWeight = 0.333f;
/// Particles this close to a spherical zone's centre get no direction.
const float kMinCentreDistance = 0.00001f;

// Resolves a zone to plain values, so that Update needs neither the zone's object nor its
// transform.
ForceZoneSnapshot TakeSnapshot(const ForceZoneNode& node, float zoneTime)
{
    ForceZoneSnapshot snapshot;
    snapshot.position = Vector3f(0.0f, 0.0f, 0.0f);
    snapshot.forward = Vector3f(0.0f, 0.0f, 0.0f);
    snapshot.radius = 0.0f;
    snapshot.strength = 0.0f;
    // Each step of the chain may be missing, so each pointer is tested before the next lookup.
    GameObject* gameObject = node.zone != nullptr ? node.zone->GetGameObject() : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr || node.settings == nullptr)
    {
        // A zone without a place pushes nothing: its mode is one the steps ignore.
        snapshot.mode = -1;
        return snapshot;
    }
    const ForceZoneSettings& zone = *node.settings;
    snapshot.position = transform->GetPosition();
    snapshot.forward = transform->GetLocalToWorldMatrix().GetAxisZ();
    snapshot.mode = zone.mode;
    snapshot.radius = zone.radius;
    // The fastest wave repeats after 2 / pulseFrequency units of zone time; the other two are
    // slower by the factors 0.375 and 0.05.
    const float a = zoneTime * kPI * zone.pulseFrequency;
    // The three cosines sum to between -3 and 3, so a pulse magnitude of up to 1 never flips the
    // sign of the main strength. At time 0 each cosine is 1: main strength 2 and magnitude 0.5
    // give 2 * (1 + 0.5 * 0.999) = 2.999.
    snapshot.strength =
        zone.mainStrength *
        (1.0f + zone.pulseMagnitude * kPulseWeight * (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)));
    return snapshot;
}

}  // namespace

void ExternalForcesModule::PrepareFrame(ParticleSystemRunState& state) const
{
    // Releases snapshots left from an earlier call, so preparing twice in a row does not leak. The
    // run state's pointer must be null or a live block from here.
    EndFrame(state);
    const TimeManagerInterface* timeManager = GetTimeManagerInterface();
    // Without a time manager the zone time stays 0, which holds the pulse at a constant value.
    const float zoneTime = timeManager != nullptr ? float(timeManager->GetForceZoneTime()) : 0.0f;
    const ForceZoneNode& list = GetForceZoneList();
    int count = 0;
    // The list is circular and its head is no zone, so an empty list points back to itself. This
    // pass only counts; the list must not change before the second pass, which fills exactly that
    // many entries.
    for (const ForceZoneNode* node = list.next; node != &list; node = node->next)
        ++count;
    if (count == 0)
        return;
    // The Particles label: there is no separate label for per-frame job memory.
    ForceZoneSnapshot* snapshots = static_cast<ForceZoneSnapshot*>(
        ORVEL_MALLOC_ALIGNED(kMemParticles, sizeof(ForceZoneSnapshot) * size_t(count), kSnapshotAlignment));
    int index = 0;
    for (const ForceZoneNode* node = list.next; node != &list; node = node->next)
        snapshots[index++] = TakeSnapshot(*node, zoneTime);
    state.forceZones = snapshots;
    state.forceZoneCount = count;
}

void ExternalForcesModule::EndFrame(ParticleSystemRunState& state)
{
    if (state.forceZones != nullptr)
        ORVEL_FREE(kMemParticles, state.forceZones);
    // Clearing both fields makes a repeated call do nothing and lets Update leave at once.
    state.forceZones = nullptr;
    state.forceZoneCount = 0;
}

void ExternalForcesModule::Update(const ParticleSystemMainSettings& mainSettings,
                                  const ParticleSystemRunState& state, ParticleSystemParticles& particles,
                                  size_t from, size_t to, float dt) const
{
    if (state.forceZoneCount == 0)
        return;
    // Zones are in world space; local-space particles see them through the inverse transform.
    Matrix4x4f toParticles;
    if (mainSettings.moveWithTransform)
        InvertMatrix3x3(state.localToWorld, toParticles);
    else
        toParticles.SetIdentity();
    // Centre and half size of the particle bounds: corners (0, 0, 0) and (4, 2, 2) give centre (2,
    // 1, 1) and extents (2, 1, 1). The box is tested against centres already brought into the
    // particles' space, so the bounds must be in that space too.
    const AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    for (int z = 0; z < state.forceZoneCount; ++z)
    {
        const ForceZoneSnapshot& zone = state.forceZones[z];
        const float strength = zone.strength * multiplier;
        if (zone.mode == kForceZoneDirectional)
        {
            // A direction has no position, so only the vector part of the transform applies, and
            // there is no range test: the zone acts on the whole range of particles.
            ApplyDirectionalForce(particles, from, to, toParticles.MultiplyVector3(zone.forward), strength, dt);
        }
        else if (zone.mode == kForceZoneSpherical)
        {
            const Vector3f centre = toParticles.MultiplyPoint3(zone.position);
            // Strict: a zone of radius 0 never passes.
            if (IntersectAABBSphere(box, Sphere(centre, zone.radius)))
                ApplySphericalForce(particles, from, to, centre, zone.radius, strength, dt);
        }
    }
}

void ApplyDirectionalForce(ParticleSystemParticles& particles, size_t from, size_t to, const Vector3f& force,
                           float strength, float dt)
{
    // The same step suits each particle because neither position nor distance counts, so it is
    // computed once.
    const Vector3f step = force * strength * dt;
    for (size_t i = from; i < to; ++i)
        particles.velocity[i] += step;
}

// Pulls towards the centre for a positive strength and pushes away for a negative one. The radius
// must not be 0: a particle exactly at the centre would divide 0 by 0 and get a NaN velocity.
void ApplySphericalForce(ParticleSystemParticles& particles, size_t from, size_t to, const Vector3f& centre,
                         float radius, float strength, float dt)
{
    for (size_t i = from; i < to; ++i)
    {
        const Vector3f offset = centre - particles.position[i];
        const float distance = Magnitude(offset);
        const Vector3f direction =
            distance > kMinCentreDistance ? offset / distance : Vector3f(0.0f, 0.0f, 0.0f);
        // The force fades with the square of the distance and is 0 from the radius outwards, as f
        // is capped at 1. With radius 4, distance 2, strength 10 and dt 0.02, f is 0.5 and the
        // velocity changes by 10 * 0.75 * 0.02 = 0.15.
        const float f = std::min(std::max(distance / radius, 0.0f), 1.0f);
        particles.velocity[i] += direction * (strength * (1.0f - f * f) * dt);
    }
}

// CollisionModule: particles bounce off up to six planes given by transforms, or off the physics
// scene's colliders through raycasts with a per-frame budget and a cache of the planes found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Collision/CollisionPlaneCache.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Transfer/BitField.h"

/// Values of `type`: the component treats only 1 as world collision.
enum CollisionType { kCollidePlanes = 0, kCollideWorld = 1 };

class ParticleSystem;
class ParticleSystemParticles;
struct ParticleSystemMainSettings;
struct ParticleSystemRunState;

/// Values of `quality`: 0 or less high, 1 medium, 2 low; larger values act as medium.
enum CollisionQuality { kCollisionQualityHigh = 0, kCollisionQualityMedium = 1, kCollisionQualityLow = 2 };

class CollisionModule : public ParticleSystemModule {
public:
    enum { kMaxPlanes = 6 };

    CollisionModule() : ParticleSystemModule(false) { collidesWith.m_Bits = 0xFFFFFFFFu; }

    static const char* GetTypeString() { return "CollisionModule"; }

    /// dampen into [0, 1], bounce into [0, 2], energy loss into [0, 1], radius at least 0.01.
    void CheckConsistency();

    /// The frame's planes from the plane transforms, in the particles' space. Main thread,
    /// before the frame's jobs.
    void PrepareFrame(const ParticleSystemMainSettings& mainSettings, ParticleSystemRunState& state);
    /// Frees the frame's planes. Main thread, after the frame's jobs.
    static void EndFrame(ParticleSystemRunState& state);
    /// Collides particles [fromIndex, count) after their positions were integrated over dt
    /// seconds: reflects them off the surfaces found, fires the collision sub-emitters, records
    /// world collisions for the collision messages and kills particles that lose their lifetime
    /// or become too slow. In the system's job.
    void Update(ParticleSystem& system, const ParticleSystemMainSettings& mainSettings, ParticleSystemRunState& state,
                ParticleSystemParticles& particles, size_t fromIndex, float dt);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    /// World mode: surfaces found by raycasts, by voxel and direction of motion. Not serialized.
    CollisionPlaneCache planeCache;
    int32_t type = kCollidePlanes;
    /// Fraction of the reflected velocity removed at a collision.
    float dampen = 0.0f;
    /// Factor of the reflected velocity's normal component.
    float bounce = 1.0f;
    /// Fraction of the start lifetime removed at a collision.
    float energyLossOnCollision = 0.0f;
    /// Particles slower than this after a collision die.
    float minKillSpeed = 0.0f;
    /// Plane mode: the distance from a plane at which a particle collides.
    float particleRadius = 0.01f;
    /// World mode: the layers of the colliders considered.
    BitField collidesWith;
    int32_t quality = kCollisionQualityHigh;
    /// World mode: the edge of the plane cache's voxels.
    float voxelSize = 0.5f;
    /// Record collision events for the scripts' collision messages.
    bool collisionMessages = false;
    /// Plane mode: each plane passes through its transform's position, its normal the up axis.
    PPtr<Transform> planes[kMaxPlanes];

    static constexpr float kMinParticleRadius = 0.01f;
};

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    TransferEnabled(transfer);
    transfer.Transfer(type, "type");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(particleRadius, "particleRadius");
    transfer.Align();
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(quality, "quality");
    transfer.Align();
    transfer.Transfer(voxelSize, "voxelSize");
    // No alignment: the next module's flag follows this byte directly.
    transfer.Transfer(collisionMessages, "collisionMessages");
}

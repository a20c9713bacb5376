// ShapeModule: where a new particle starts and which way it moves: inside or on a sphere or
// hemisphere, from a cone's base, rim or volume, inside a box, or on a mesh's vertices, edges or
// triangles (the mesh's vertex colours tinting the particle). It draws from a generator of its
// own, reseeded with the system, and keeps flat copies of the emission mesh's vertices and of its
// triangles by area, kept valid by the mesh's change and delete messages. Start runs in the
// system's job; everything else on the main thread.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Particles/ParticleSystemMainSettings.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

class ParticleSystem;

/// Values of `type`.
enum ParticleSystemShapeType {
    kShapeSphereVolume = 0,
    kShapeSphereSurface = 1,
    kShapeHemisphereVolume = 2,
    kShapeHemisphereSurface = 3,
    kShapeConeBaseDisk = 4,
    kShapeBoxVolume = 5,
    kShapeMeshSurface = 6,
    kShapeConeBaseRim = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeFromRim = 9,
    kShapeTypeCount = 10
};

/// Values of `placementMode`: a random vertex, a point on an edge or inside a triangle.
enum ParticleSystemMeshPlacement {
    kMeshPlacementVertex = 0,
    kMeshPlacementEdge = 1,
    kMeshPlacementTriangle = 2
};

struct ShapeMeshVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

struct ShapeMeshTriangle {
    float area;
    uint16_t i0, i1, i2;
};

class ShapeModule : public ParticleSystemModule {
public:
    /// The system that holds the module: the mesh's messages go to it.
    explicit ShapeModule(ParticleSystem* owner);
    /// Leaves the mesh's list of objects to notify.
    ~ShapeModule() override;
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    static const char* GetTypeString() { return "ShapeModule"; }

    /// Places the particles [fromIndex, count) that InitialModule::Start has just initialised.
    /// emitterMatrix is the identity for local-space particles, else the system's local-to-world
    /// matrix without scale; the shape is scaled by the run state's emitter scale.
    void Start(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
               ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix, size_t fromIndex);
    /// Replaces `bounds` (min x, y, z, max x, y, z) by the shape's box scaled by `scale` and grown
    /// by how far particles travel along the shape's start directions, between the two distances.
    void GetBounds(float (&bounds)[6], const Vector3f& scale, float minDistance, float maxDistance) const;

    /// Links to the mesh, rebuilds the mesh caches and reseeds.
    void AwakeAfterLoad(ParticleSystem* system, const ParticleSystemMainSettings& mainSettings);
    /// Reseeds `random` from the main settings' seed, or from the process-wide seed counter.
    void ResetSeed(const ParticleSystemMainSettings& mainSettings);
    /// The mesh's data changed: copies it again.
    void RebuildMeshCache();
    /// The mesh goes away: it is no longer used (the caches keep their contents).
    void ClearMesh();
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const dynamic_array<ShapeMeshVertex>& GetVertexCache() const { return m_VertexCache; }
    const dynamic_array<ShapeMeshTriangle>& GetTriangleCache() const { return m_TriangleCache; }
    float GetTotalArea() const { return m_TotalArea; }

    /// Type into [0, 9], placement into [0, 2], angle into [0, 90], radius above 0.01, the
    /// lengths at 0 or more.
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type = kShapeConeBaseDisk;
    /// Sphere, hemisphere and cone-base radius in the system's local units.
    float radius = 1.0f;
    /// Cone half-angle in degrees.
    float angle = 25.0f;
    /// Length of the cone volume along its slanted side.
    float length = 5.0f;
    /// Full box extents.
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int32_t placementMode = kMeshPlacementVertex;
    PPtr<Mesh> mesh;
    /// Replace the shape's direction by a random one.
    bool randomDirection = false;
    /// Not serialized; advances with every emitted particle.
    Rand random;

    static constexpr float kMinRadius = 0.01f;

private:
    // A draw in [0, 1].
    float Draw() { return random.GetFloat(); }
    // A uniform point direction: z = 1 - 2 u1, phi = (1 - u2) 2 pi.
    Vector3f DrawSphereDirection();
    // A direction through a uniform point of the base disk: phi = (1 - u1) 2 pi, r = sqrt(1 - u2).
    Vector3f DrawConeDirection(float sinA, float cosA);
    void ApplyShape(const Matrix4x4f& emitterMatrix, const Vector3f& scale, ParticleSystemParticles& particles,
                    size_t i, Vector3f p, Vector3f d, bool randomize);
    void StartMeshParticle(const Matrix4x4f& emitterMatrix, const Vector3f& scale, ParticleSystemParticles& particles,
                           size_t i);
    void ClearMeshCaches();

    Mesh* m_CachedMesh = nullptr;
    dynamic_array<ShapeMeshVertex> m_VertexCache;
    /// The first sub-mesh's triangles, largest area first.
    dynamic_array<ShapeMeshTriangle> m_TriangleCache;
    float m_TotalArea = 0.0f;
    UserListNode m_MeshUserNode;
    ParticleSystem* m_Owner;
};

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferEnabled(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(mesh, "m_Mesh");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
}

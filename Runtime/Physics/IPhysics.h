// The 3D physics module as the rest of the engine calls it: other subsystems ask the module slot
// (GetIPhysics) for it instead of calling physics code directly. The physics module implements it
// (PhysicsModule) and publishes it while the kit runs. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/PPtr.h"

class CapsuleCollider;
class Collider;
struct Matrix4x4f;
class Mesh;
class MeshCollider;
class MemoryStream;
class NxConvexMesh;
class NxHeightField;
class NxTriangleMesh;
class PhysicMaterial;
class Rigidbody;
class SkinnedCloth;
struct Collision;
struct NxHeightFieldDesc;

/// A rigidbody's pose and motion, as moved between bodies (networking, replays).
struct RigidbodyState {
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

/// The operations in slot order. Arguments and results pass through unchanged.
class IPhysics {
public:
    virtual ~IPhysics() {}

    virtual void SetRigidbodyState(Rigidbody& rigidbody, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Rigidbody& rigidbody, RigidbodyState& state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& rigidbody) = 0;
    virtual Vector3f GetGravity() = 0;
    /// Type kConvexCollisionMesh makes a convex mesh from the cooked stream, any other a triangle mesh.
    virtual void* CreateCollisionMesh(int type, MemoryStream& stream) = 0;
    virtual void ReleaseTriangleMesh(NxTriangleMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(NxConvexMesh* mesh) = 0;
    virtual void SetCapsuleHeight(CapsuleCollider& collider, float height) = 0;
    virtual ScriptingObjectPtr ConvertCollision(Collision& collision) = 0;
    virtual PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) = 0;
    virtual PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) = 0;
    /// Cooks the mesh's triangles (scaled by the 3x3 part of scale when typeBits is not 0) into the stream.
    virtual bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits, MemoryStream& stream) = 0;
    /// Cooks and creates the kit mesh: an NxConvexMesh when convex, else an NxTriangleMesh; null on failure.
    virtual void* CookAndCreateMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits) = 0;
    /// A new stream owned by the caller, cooked without scale; returned even when cooking failed.
    virtual MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex) = 0;
    /// Null is ignored.
    virtual void DeleteStream(MemoryStream* stream) = 0;
    virtual void ReleaseHeightField(NxHeightField* heightField) = 0;
    virtual NxHeightField* CreateHeightField(const NxHeightFieldDesc& desc) = 0;
    /// The renderer's skinned vertices, stride bytes apart (normals and tangents may be null).
    virtual void UpdateSkinnedCloth(SkinnedCloth& cloth, const void* positions, const void* normals,
                                    const void* tangents, int stride) = 0;
};

/// The type argument of CreateCollisionMesh that asks for a convex mesh.
enum { kConvexCollisionMesh = 1 };

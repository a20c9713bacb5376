// The 3D physics module interface (IPhysics): stateless forwarding to the physics code.
#pragma once

#include "Runtime/Physics/IPhysics.h"

// Lets code that knows only IPhysics reach bodies, colliders, cooking, height fields and cloth
// without depending on their classes. It has no fields, so calls share nothing through the object
// itself, and whatever a create call returns is the caller's to keep track of and hand back.
class PhysicsModule : public IPhysics {
public:
    void SetRigidbodyState(Rigidbody& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(Rigidbody& rigidbody, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Rigidbody& rigidbody) override;
    Vector3f GetGravity() override;
    // The result is untyped, so the caller must remember the type it asked for and pick
    // ReleaseConvexMesh or ReleaseTriangleMesh to match.
    void* CreateCollisionMesh(int type, MemoryStream& stream) override;
    void ReleaseTriangleMesh(NxTriangleMesh* mesh) override;
    void ReleaseConvexMesh(NxConvexMesh* mesh) override;
    void SetCapsuleHeight(CapsuleCollider& collider, float height) override;
    ScriptingObjectPtr ConvertCollision(Collision& collision) override;
    PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) override;
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) override;
    bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits, MemoryStream& stream) override;
    void* CookAndCreateMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits) override;
    // The returned stream goes back through DeleteStream, which frees it under the physics label.
    MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex) override;
    void DeleteStream(MemoryStream* stream) override;
    void ReleaseHeightField(NxHeightField* heightField) override;
    NxHeightField* CreateHeightField(const NxHeightFieldDesc& desc) override;
    void UpdateSkinnedCloth(SkinnedCloth& cloth, const void* positions, const void* normals, const void* tangents,
                            int stride) override;
};

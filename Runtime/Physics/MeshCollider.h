// The mesh collider (class 64): the triangles of a mesh, or their convex hull when m_Convex is
// set. Unscaled, it shares the kit mesh the mesh's collision cache cooks once for all its users;
// under a scaled transform, or once the mesh changed after the cache was cooked, it cooks a
// private kit mesh in the transform's scale and releases it with its shape. While it has a shape
// it is linked into the mesh's users, so that the mesh's deletion releases the shape first.
// Main thread only.
#pragma once

#include "Runtime/Objects/UserList.h"
#include "Runtime/Physics/Collider.h"

class Mesh;

class MeshCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = kMeshColliderClassID };

    explicit MeshCollider(MemoryLabel label);
    /// Leaves the mesh's users and releases the shape with its private kit mesh.
    ~MeshCollider() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_SmoothSphereCollisions", "m_Convex", then "m_Mesh", after the collider's fields
    /// (type-tree version 2).
    DECLARE_OBJECT_SERIALIZE()

    /// A shape whose kind or smooth-sphere flag no longer matches the fields is made anew, then
    /// the stored mesh is applied; then the collider's step.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Takes the mesh filter's mesh when it has none (creating the shape when active and
    /// enabled); convexity and smooth spheres off.
    void Reset() override;

    /// Without a mesh, without triangles or when cooking fails, the collider has no shape (a
    /// failure is logged by the cooking).
    void CreateShape() override;
    /// Makes the shape again, cooking a private mesh in the new scale.
    void ApplyScale() override;
    /// Leaves the mesh's users and releases the shape, then its kit mesh unless that is shared.
    void Cleanup() override;
    /// With a shape: a new shape over the same kit mesh, without cooking.
    void Rebuild() override;
    /// A transform change of an active, enabled collider without a shape tries to create it.
    void ApplyTransformChange(int flags) override;

    PPtr<Mesh> GetSharedMeshReference() const { return m_Mesh; }
    /// Nothing for the mesh the shape was built from; otherwise stores it and creates the shape
    /// anew when the game object is active and the collider enabled.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    /// Stores the flag and creates an existing shape anew.
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    /// Whether the shape uses the mesh's shared kit mesh.
    bool UsesSharedMeshData() const { return m_SharedMeshData; }
    /// The kit mesh of the shape (an NxConvexMesh when the shape is convex), or null.
    void* GetKitMesh() const;

    /// "OnDidModifyMeshDelete": the mesh goes away; the shape is released, m_Mesh is kept.
    void MeshDeleted() { Cleanup(); }

private:
    /// A convex or triangle-mesh shape over the kit mesh, attached as every collider's; when the
    /// attach fails the collider leaves the mesh's users and a private kit mesh is released.
    void CreateShapeFromMeshData(void* kitMesh, bool convex);
    void ReleaseUnusedPrivateMesh(void* kitMesh, bool convex);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_SharedMeshData;
    PPtr<Mesh> m_Mesh;
    /// The mesh the current shape was made from; 0 when none.
    int32_t m_BuiltFromMesh;
    UserListNode m_MeshUser;
};

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void RegisterClass_MeshCollider();
/// The start function of class 64's hook: the handler of the mesh's deletion.
void InitializeClass_MeshCollider();

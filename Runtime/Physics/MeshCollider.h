// The mesh collider (class 64): the triangles of a mesh, or their convex hull when m_Convex is
// set, cooked in the transform's approximate world scale into a kit mesh of the collider's own.
// Setting the mesh (also the one it has) cooks again, so a changed mesh is taken up by setting
// it once more. Main thread only.
#pragma once

#include "Runtime/Physics/Collider.h"

class Mesh;

class MeshCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = kMeshColliderClassID };

    explicit MeshCollider(MemoryLabel label);
    /// Releases the shape, then the kit mesh.
    ~MeshCollider() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Convex", then "m_Mesh", after the collider's fields.
    DECLARE_OBJECT_SERIALIZE()

    /// Without a mesh, with no triangles, or when cooking fails, the collider has no shape (a
    /// failure is logged).
    void CreateShape() override;
    /// Cooks again in the new scale.
    void ApplyScale() override;
    /// Releases the shape and then the kit mesh it used.
    void Cleanup() override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    /// Stores the mesh and re-creates the shape when the collider is active.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    /// Stores the flag; a change re-creates the shape when the collider is active.
    void SetConvex(bool convex);

private:
    /// The kit mesh of the shape: an NxConvexMesh when m_KitMeshIsConvex, else an NxTriangleMesh.
    void* CookKitMesh(Mesh& mesh);
    void ReleaseKitMesh();

    PPtr<Mesh> m_Mesh;
    bool m_Convex;
    void* m_KitMesh;
    bool m_KitMeshIsConvex;
};

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Convex, "m_Convex", kMetaSimpleEditorField);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaSimpleEditorField);
}

void RegisterClass_MeshCollider();

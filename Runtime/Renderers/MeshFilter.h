// The component that says which mesh its game object shows. It hands the mesh reference to the
// game object's mesh renderer whenever the mesh is set or a component is added. Main thread only.
#pragma once

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtrTransfer.h"

class Mesh;

/// Meta flags of "m_Mesh".
enum : uint32_t { kMeshFilterMeshMetaFlags = 0x800 };

class MeshFilter : public Component {
public:
    typedef Component Super;
    enum { kClassID = kMeshFilterClassID };

    explicit MeshFilter(MemoryLabel label) : Component(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    /// Stores the reference and hands it to the game object's mesh renderer.
    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetSharedMesh(Mesh* mesh);
    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    /// This filter's own instance of the shared mesh, installed as its mesh.
    Mesh* GetInstantiatedMesh();
    /// Gives the game object's mesh renderer this filter's mesh when it has another.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMeshFilterMeshMetaFlags);
}

void RegisterClass_MeshFilter();
void InitializeClass_MeshFilter();

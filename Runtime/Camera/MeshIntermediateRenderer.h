// The one-frame renderer of a mesh draw request. It registers with the mesh it draws, so that the
// mesh's destruction makes it forget the mesh: the request is still culled with its bounds and
// draws nothing, and never touches the freed mesh. Kept apart from IntermediateRenderer.h so that
// users of the lists need not see the mesh class.
#pragma once

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Meshes/Mesh.h"

class MeshIntermediateRenderer : public IntermediateRenderer, public MeshIntermediateUser {
public:
    ~MeshIntermediateRenderer() override;

    /// Draws its own subset through the mesh draw function; nothing once the mesh is gone.
    void Render(int subsetIndex, const VertexChannelBindings& bindings) override;
    /// Registers with the mesh (when given) and clamps the subset to the mesh's sub-meshes.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Object> material, int layer,
                    bool castShadows, bool receiveShadows, int subsetIndex);

    /// The mesh is being destroyed: forget it (the request then draws nothing). The mesh empties
    /// its user list itself, so nothing is unlinked from it later.
    void OnMeshDeleted() override { m_Mesh = PPtr<Mesh>(); }
    /// A one-frame renderer keeps the bounds it was created with.
    void OnMeshBoundsChanged() override {}

    /// Null once the mesh is gone, whether or not it said so.
    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubsetIndex() const { return m_SubsetIndex; }

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    // By instance ID: a mesh destroyed without telling its users resolves to null instead of
    // leaving a dangling pointer.
    PPtr<Mesh> m_Mesh;
    int32_t m_SubsetIndex = 0;
};


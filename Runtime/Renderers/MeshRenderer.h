// The renderer that draws its game object's mesh (handed over by the mesh filter), one sub-mesh
// per material. It is a user of its mesh so that mesh changes reach it, and under a non-uniform
// scale it draws a private copy of the mesh with the scale baked in; a copy not drawn for about
// a second's frames is freed (and made again when drawn). Main thread only.
#pragma once

#include "Runtime/Objects/UserList.h"
#include "Runtime/Renderers/Renderer.h"

class Mesh;

class MeshRenderer : public Renderer {
public:
    typedef Renderer Super;
    enum { kClassID = kMeshRendererClassID };

    explicit MeshRenderer(MemoryLabel label);
    ~MeshRenderer() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(int mode) override;
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int index, int subMesh) override;
    /// A mesh whose vertices live only in its device buffer has no scaled copy: the world matrix
    /// keeps the scale for the device to apply.
    bool KeepsScaleInWorldMatrix() const override;

    // Operations added after the renderer's, in this order.
    void Render(int subsetIndex, const VertexChannelBindings& bindings) override;
    /// The cached mesh's instance ID for a piece of a combined static batch, else 0.
    virtual int GetStaticBatchMeshID() const;
    /// The cached mesh's device-buffer key, 0 without a mesh.
    virtual uint32_t GetMeshID() const;
    int GetStaticBatchIndex() const override { return GetStaticBatchMeshID(); }
    uint32_t GetMeshKey() const override { return GetMeshID(); }

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    /// The resolved mesh reference; null when none resolves or the mesh was destroyed.
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    /// The mesh to draw: the cached mesh, or its scaled copy under a non-uniform scale when the
    /// mesh has its vertices on the CPU.
    Mesh* GetMeshUsedForRendering();
    /// The private scaled copy, null while none exists.
    Mesh* GetScaledMesh() const;
    void FreeScaledMesh();

    // Message handlers.
    void TransformChanged(int changeMask);
    void DidModifyMeshBounds();
    void DidDeleteMesh();
    void DidModifyMesh();

private:
    struct ScaledMesh;
    /// The scaled copy, marked drawn in this frame; frees the copies of the renderers that
    /// have not drawn theirs for a while.
    Mesh* DrawnScaledMesh();

    UserListNode m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    ScaledMesh* m_ScaledMesh = nullptr;
    bool m_ScaledMeshDirty = true;
    bool m_MeshChanged = false;
};

void RegisterClass_MeshRenderer();
void InitializeClass_MeshRenderer();

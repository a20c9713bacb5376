// Renderers that exist for one frame: a mesh draw requested by code becomes a
// MeshIntermediateRenderer in the renderer scene's list or in one camera's own list, is culled and
// drawn like any renderer, and is deleted when that list is cleared (end of frame, or end of the
// camera's render). Main thread only.
#pragma once

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Camera;
class MaterialPropertyList;
class Mesh;
class MeshIntermediateRenderer;

/// Layers are 0..31; an intermediate renderer asked for another gets layer 0.
enum { kLayerCount = 32 };

class IntermediateRenderer : public BaseRenderer {
public:
    IntermediateRenderer() : BaseRenderer(kRendererIntermediate) {}
    ~IntermediateRenderer() override;

    /// The transform information is fixed at creation.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Object> GetMaterial(int) const override { return m_Material; }

    /// 1 shifted by the layer.
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    /// Stores material, layer (32 and above: 0), shadows, the matrix with its scale kind and the
    /// bounds in local and world space; the renderer counts as visible from here on.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Object> material, int layer,
                    bool castShadows, bool receiveShadows);
    /// Copies the properties into the renderer's own block, which becomes its custom properties
    /// (with the hash recomputed).
    void SetOwnCustomProperties(const MaterialPropertyList& properties);

protected:
    PPtr<Object> m_Material;
    int32_t m_Layer = 0;
    MaterialPropertyList* m_OwnProperties = nullptr;
};

/// How a mesh intermediate renderer draws: filled by the render loop (none: nothing is drawn).
typedef void (*MeshSubsetDrawFunction)(const VertexChannelBindings& bindings, Mesh& mesh, int subsetIndex);
void SetMeshSubsetDrawFunction(MeshSubsetDrawFunction draw);

/// The pool of mesh intermediate renderers ("MeshIntermediateRenderer", one block each).
void CreateIntermediateRendererPool();
void DestroyIntermediateRendererPool();

/// A list of one-frame renderers: nodes and their world bounds at the same index. Owns the
/// renderers it holds.
class IntermediateRenderers {
public:
    IntermediateRenderers();
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    /// The one entry point for one-frame mesh draws: into the camera's list when a camera is
    /// given, else into the renderer scene's list. A null mesh is culled with an empty box.
    static MeshIntermediateRenderer* AddMesh(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Object> material, int layer,
                                             bool castShadows, bool receiveShadows, int subsetIndex, Camera* camera);

    /// Appends a node for the renderer (taking ownership) with the renderer's world bounds.
    void Add(IntermediateRenderer* renderer, int layer);
    /// Deletes every renderer from index first on and shrinks the list to first.
    void Clear(size_t first);

    const RendererNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    size_t GetCount() const { return m_Nodes.size(); }

private:
    dynamic_array<RendererNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
};

// The component every drawable component derives from: the material list with its sub-mesh
// indices, lightmap, shadow and sorting settings, the lazily updated world matrix and bounds, and
// the renderer's node in the renderer scene through which cameras cull and draw it. Renderers
// wait in one process-wide pending list until the render loop registers them once a frame.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class LODGroup;
class Material;
class Transform;
class MaterialPropertyList;

/// Meta flags of the serialized renderer fields.
enum : uint32_t {
    kRendererHiddenFieldMetaFlags = 1,
    kRendererLightmapMetaFlags = 0x800001,
    kRendererLightmapTilingNodeMetaFlags = 0x200000
};

/// Object event codes a renderer sends when it enters or leaves what cameras may see.
enum { kRendererEventBecameVisible = 0, kRendererEventLeftScene = 1 };

class Renderer : public Component, public BaseRenderer {
public:
    typedef Component Super;
    enum { kClassID = kRendererClassID };

    Renderer(RendererType type, MemoryLabel label);
    ~Renderer() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    /// One empty material slot.
    void Reset() override;
    void Deactivate(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    // Operations added by the renderer, in this order.
    virtual void BecameVisible();
    virtual void BecameInvisible();
    int GetLayer() const override;
    /// The world matrix, the bounds, the inverse scale and the transform type. Under a non-uniform
    /// scale the world matrix leaves the scale out and the local bounds take it, unless the
    /// renderer draws with its whole world matrix (KeepsScaleInWorldMatrix).
    void UpdateTransformInfo() override;
    /// Fills the local bounds; the renderer itself has none.
    virtual void UpdateLocalAABB() {}
    /// Whether the renderer draws a non-uniform scale through its world matrix. By default the
    /// renderer puts the scale back itself (the mesh renderer draws a copy of its mesh with the
    /// scale applied); sprites, which have no such copy, keep it in the matrix.
    virtual bool KeepsScaleInWorldMatrix() const { return false; }
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    PPtr<Object> GetMaterial(int index) const override
    {
        return PPtr<Object>(m_Materials[size_t(index)].GetInstanceID());
    }
    int GetSubsetIndex(int materialIndex) const override;
    virtual void SetSubsetIndex(int index, int subMesh);
    virtual void UpdateSceneRegistration();

    // The culling interface's notifications reach the renderer's own.
    void RendererBecameVisible() override { BecameVisible(); }
    void RendererBecameInvisible() override { BecameInvisible(); }
    void SetSceneHandle(SceneHandle handle) override { m_SceneHandle = handle; }

    // Materials.
    PPtr<Material> GetMaterialPPtr(int index) const { return m_Materials[size_t(index)]; }
    const dynamic_array<PPtr<Material>>& GetMaterials() const { return m_Materials; }
    void SetMaterialCount(int count);
    /// Stores the reference in the slot without any check; the caller keeps the index in range.
    void SetMaterialRaw(PPtr<Material> material, int index) { m_Materials[size_t(index)] = material; }
    /// This renderer's private copy of the slot's material, installed in the slot.
    Material* GetInstantiatedMaterial(int index);

    // Sub-mesh indices.
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    bool HasSubsetIndices() const { return !m_SubsetIndices.empty(); }
    void ClearSubsetIndices();
    void SyncSubsetIndices();

    // Scene registration.
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    void SetRenderable(bool renderable);
    bool IsRenderable() const { return m_Renderable; }
    bool ShouldBeInScene() const;
    bool IsInScene() const { return m_SceneHandle != kInvalidSceneHandle; }
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    void QueueSceneUpdate(bool queue);
    bool IsQueuedForSceneUpdate() const { return m_PendingNext != nullptr; }
    void RemoveFromScene();
    void UpdateSceneNode();
    void UpdateLODInScene();
    void UpdateLayerInScene();
    void BoundsChanged();
    bool IsVisible() const { return m_IsVisibleInScene; }
    /// The LOD group that claimed this renderer, or null.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // Transforms and bounds.
    /// The game object's transform; for a piece of a combined static batch the batch root's, or
    /// the shared identity transform.
    Transform& GetTransform() const;
    Vector3f GetLightProbeAnchorPosition(const Vector3f& defaultPosition) const;
    const AABB& GetLocalAABB() const { return m_TransformInfo.localAABB; }
    const Matrix4x4f& GetWorldMatrix() const { return m_TransformInfo.worldMatrix; }
    void TransformChanged(int changeMask);

    // Settings.
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    void SetLightmapTilingOffset(const Vector4f& st) { m_LightmapST = st; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(uint32_t id);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    int16_t GetSortingLayerIndex() const { return m_SortingLayerIndex; }

    /// The list of animated material properties, made on first use; the custom properties then
    /// point at it.
    MaterialPropertyList& GetPropertyBlockForAnimation();

    /// Unlinks every renderer still pending (process exit).
    static void ClearPendingSceneUpdates();

    /// The shared identity transform of statically batched renderers without a batch root.
    static Transform* GetSharedIdentityTransform();

protected:
    friend void ProcessPendingSceneUpdates();
    /// "m_Materials"; defined beside the material operations.
    template <class TransferFunction>
    void TransferMaterials(TransferFunction& transfer);
    void RefreshSortingKey();
    void LinkPending();
    void UnlinkPending();

    SceneHandle m_SceneHandle = kInvalidSceneHandle;
    Renderer* m_PendingPrev = nullptr;
    Renderer* m_PendingNext = nullptr;
    dynamic_array<PPtr<Material>> m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    MaterialPropertyList* m_AnimatedProperties = nullptr;
    LODGroup* m_LODGroup = nullptr;
    bool m_Enabled = true;
    bool m_Renderable = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayerIndex = 0;
};

/// Registers every renderer the pending list holds: each leaves the list, then updates its
/// registration. A renderer queued during the pass, the one being processed included, waits for
/// the next pass. Run once a frame by the render loop, before culling.
void ProcessPendingSceneUpdates();

/// Local bounds of the game object's renderer (through the renderer's world matrix into the game
/// object's space), else of its mesh filter's mesh; false and a zero box when it has neither.
bool CalculateLocalAABBFromRenderer(GameObject& gameObject, AABB& out);

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kRendererHiddenFieldMetaFlags);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kRendererLightmapMetaFlags);
    transfer.Transfer(m_LightmapST, "m_LightmapTilingOffset",
                      kRendererLightmapMetaFlags | kRendererLightmapTilingNodeMetaFlags);
    TransferMaterials(transfer);
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kRendererHiddenFieldMetaFlags);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kRendererHiddenFieldMetaFlags);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kRendererHiddenFieldMetaFlags);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kRendererHiddenFieldMetaFlags);
    transfer.Align();
    if (transfer.IsReading())
        m_SortingLayerIndex = int16_t(GetSortingLayerValueFromUniqueID(m_SortingLayerID));
}

void RegisterClass_Renderer();
void InitializeClass_Renderer();
void PostInitializeClass_Renderer();
void CleanupClass_Renderer();

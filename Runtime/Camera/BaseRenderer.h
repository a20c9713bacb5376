// The drawable interface every renderer offers the rendering core: culling, light selection,
// sorting and the render paths see renderers only through it. The renderer components implement
// it beside their component base; one-frame renderers (IntermediateRenderer.h) implement it alone.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Objects/PPtr.h"

class MaterialPropertyList;
struct VertexChannelBindings;

enum RendererType : uint8_t {
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9
};

/// Stored lightmap index of a renderer without a lightmap; 254 counts as not lightmapped too.
enum { kNoLightmapIndex = 255, kFirstNonLightmappedIndex = 254 };

/// The world matrix with what culling copies into each visible node.
struct TransformInfo {
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int32_t transformType = 0;
};

class BaseRenderer {
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(type) {}
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    /// Draws one subset with the vertex channel bindings of the pass that is set up.
    virtual void Render(int subsetIndex, const VertexChannelBindings& bindings) = 0;
    /// Recomputes the transform information.
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Object> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshKey() const { return 0; }
    /// The renderer scene moved this renderer's node; renderer components store the new handle.
    virtual void SetSceneHandle(SceneHandle handle) {}

    RendererType GetRendererType() const { return m_RendererType; }
    /// Refreshes the transform information first when it is marked dirty.
    const AABB& GetWorldAABB();
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty() { m_BoundsDirty = true; }

    /// -1 for none.
    int GetLightmapIndex() const { return m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex; }
    /// -1 stores none; values outside -1..255 log an error and store none.
    void SetLightmapIndex(int index);
    bool IsLightmapped() const { return m_LightmapIndex < kFirstNonLightmappedIndex; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmapIndex; }
    /// Scale (x, y) and offset (z, w) of the lightmap coordinates.
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapST; }

    bool GetCastShadows() const { return m_CastShadows; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    uint32_t GetSortingKey() const { return m_SortingKey; }
    /// Per-renderer overrides of material properties, applied before each draw; null for none.
    /// The render paths, replacement and shadow-caster drawing hand them to the device's material
    /// properties after the pass is set up (the bound program's uniforms), as an intermediate
    /// renderer's own draw does, instead of writing them into the material: the material is
    /// shared, and a renderer without overrides drawn after one with them would otherwise show
    /// the other renderer's values.
    MaterialPropertyList* GetCustomProperties() const { return m_CustomProperties; }
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    /// Recomputes the hash of the custom properties (0 without them).
    void UpdateCustomPropertiesHash();
    void SetSortingKey(uint32_t key) { m_SortingKey = key; }

protected:
    Vector4f m_LightmapST = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    RendererType m_RendererType;
    uint8_t m_LightmapIndex = kNoLightmapIndex;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    uint32_t m_SortingKey = 0;
    MaterialPropertyList* m_CustomProperties = nullptr;
    uint32_t m_CustomPropertiesHash = 0;
};

// Draws the trees of one terrain for one camera: trees near the camera as their prototype meshes
// through renderers made once per tree and material (bent by the wind, tinted, and squashed flat
// as they near the billboard distance), trees farther away as camera-facing billboards showing
// the imposter atlas, one batch per far leaf of the tree partition and one mesh of close
// billboards sorted far to near. It also hands the tree shaders the first four directional
// lights. Main thread only, during the camera's culling.
#pragma once

#include <utility>
#include <vector>

#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Terrain/BumpBlockPool.h"

class Camera;
class Light;
class Material;
class Mesh;
class TreeImposterAtlas;
class TreeStore;
struct TreePartitionNode;

/// A mesh tree's renderer: a mesh intermediate renderer that lives in the tree renderer's pool
/// from its construction to its rebuild, updated every frame it is drawn.
class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer {
public:
    /// Placed in the tree renderer's pool; the memory goes back with the pool, never one by one.
    static void* operator new(size_t, void* where) { return where; }
    static void operator delete(void*, void*) {}
    static void operator delete(void*) {}

    /// This frame's layer, shadow flags, lightmap index and shader values.
    void UpdateForFrame(int layer, bool shadows, int lightmapIndex, const MaterialPropertyList& properties);
};

class TreeViewRenderer {
public:
    /// The renderer does nothing when the store has no run-time prototype with materials.
    TreeViewRenderer(TreeStore& store, const Vector3f& terrainPosition, int lightmapIndex);
    ~TreeViewRenderer();
    TreeViewRenderer(const TreeViewRenderer&) = delete;
    TreeViewRenderer& operator=(const TreeViewRenderer&) = delete;

    /// This frame's trees for the camera: culling, billboards, lights and the mesh trees. The
    /// lights are the directional lights that light the terrain's layer, in list order.
    void Render(Camera& camera, const std::vector<Light*>& lights, float billboardStart, float farDistance,
                float fadeLength, int layer);
    /// Appends the nodes and world boxes of the mesh trees the last Render chose.
    void AppendMeshTreeRenderers(dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds) const;
    /// The partition and every mesh-tree renderer anew from the store.
    void Rebuild();
    /// Used from the next Render on.
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    // What the last Render and the construction left, for the tests.
    bool IsActive() const { return m_Store != nullptr; }
    float GetFarDistanceSq() const { return m_FarDistanceSq; }
    float GetFadeLength() const { return m_FadeLength; }
    float GetFadeEndSq() const { return m_FadeEndSq; }
    const std::vector<int>& GetMeshTrees() const { return m_MeshTrees; }
    const std::vector<int>& GetCloseBillboards() const { return m_CloseBillboards; }
    const std::vector<TreePartitionNode*>& GetVisibleBatches() const { return m_VisibleBatches; }
    const TreePartitionNode* GetRoot() const { return m_Root; }
    TreeImposterAtlas* GetImposter() const { return m_Imposter; }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    const MaterialPropertyList& GetBillboardBlock() const { return m_BillboardBlock; }
    Mesh* GetCloseBillboardMesh() const { return m_CloseBillboardMesh; }
    /// The instance's first entry among the mesh-tree renderers (-1 without any) and their count.
    std::pair<int, int> GetInstanceRenderers(int instance) const { return m_PerInstanceRenderers[size_t(instance)]; }
    TreeMeshIntermediateRenderer* GetMeshRenderer(int entry) const;
    size_t GetMeshRendererCount() const { return m_MeshNodes.size(); }

    /// One quad per listed tree (four vertices at the tree's world position), and with
    /// buildIndices the triangles in list order.
    void FillBillboardMesh(Mesh& mesh, const std::vector<int>& trees, bool buildIndices) const;

private:
    void AddInstanceRenderers(int instance);
    void DestroyInstanceRenderers();
    void CullNode(TreePartitionNode* node);
    void PrepareLeafBatch(TreePartitionNode& node);
    void OrderLeafBatch(TreePartitionNode& node);
    void WriteBillboardParameters(Camera& camera);
    void QueueBillboardDraw(Mesh& mesh, int layer, Camera& camera);
    void ReleaseBillboardMeshes();
    void SetTriangles(Mesh& mesh, const std::vector<int>& quadOrder) const;
    void SetLights(const std::vector<Light*>& lights);
    void UpdateMeshTrees(int layer);
    Vector3f WorldPosition(int instance) const;

    TreeStore* m_Store = nullptr;
    Material* m_BillboardMaterial = nullptr;
    MaterialPropertyList m_BillboardBlock;
    Vector3f m_TerrainSize = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TerrainPosition = Vector3f(0.0f, 0.0f, 0.0f);
    TreePartitionNode* m_Root = nullptr;
    float m_FarDistanceSq = 0.0f;
    float m_FadeLength = 0.0f;
    float m_FadeEndSq = 0.0f;
    /// The billboard start of the last Render (the mesh fade runs from it).
    float m_Start = 0.0f;
    int m_LightmapIndex = -1;
    Mesh* m_CloseBillboardMesh = nullptr;
    std::vector<int> m_MeshTrees;
    std::vector<int> m_CloseBillboards;
    std::vector<TreePartitionNode*> m_VisibleBatches;
    TreeImposterAtlas* m_Imposter = nullptr;
    BumpBlockPool m_RendererPool;
    dynamic_array<RendererNode> m_MeshNodes{kMemTerrain};
    dynamic_array<AABB> m_MeshBounds{kMemTerrain};
    std::vector<std::pair<int, int>> m_PerInstanceRenderers;

    // This frame's camera, for the culling walk.
    Vector3f m_CameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_CameraForward = Vector3f(0.0f, 0.0f, 1.0f);
    Plane m_Planes[6];
};

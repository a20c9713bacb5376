// One terrain's height map drawn for one camera: a quad tree of 17 x 17-vertex patches (level 0
// the finest, level L the root), of which each frame draws the coarsest whose geometric error
// stays under the pixel threshold, with adjoining patches (also across adjoining terrains) at most
// one level apart. Every drawn patch becomes one one-frame renderer per material pass; patch
// vertex buffers are filled lazily and recycled last in, first out. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/Heightmap.h"

class Camera;
class Material;
class QuadTreeNodeRenderer;
class SplatMaterialSet;
class TerrainData;
class VBO;

/// One patch of the tree.
struct QuadTreeNode {
    enum State { kHidden = 0, kSplit = 1, kDrawn = 2 };
    enum Flags { kFlagNear = 1, kFlagVerticesStale = 2, kFlagIndicesStale = 4 };

    VBO* vbo = nullptr;
    /// Index count, strip kind, vertex count and the bounds relative to the terrain position.
    PatchMeshRecord mesh;
    int stitchMask = -1;
    /// +infinity: the vertices are refilled on every draw.
    float error = 1.0f;
    int state = kHidden;
    int previousState = kHidden;
    int x = 0;
    int y = 0;
    int level = 0;
    AABB worldBounds;
    uint8_t flags = 0;
};

class TerrainPatchRenderer {
public:
    TerrainPatchRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainPatchRenderer();
    TerrainPatchRenderer(const TerrainPatchRenderer&) = delete;
    TerrainPatchRenderer& operator=(const TerrainPatchRenderer&) = delete;

    /// Marks every node hidden, split or drawn for the camera. A setting below 0 counts as 0.
    void SelectLevelOfDetail(Camera& camera, int highestLevelSetting, float pixelError, float baseMapDistance);
    /// The same camera's renderers of the adjoining terrains (null where none).
    void SetNeighbours(TerrainPatchRenderer* top, TerrainPatchRenderer* right, TerrainPatchRenderer* bottom,
                       TerrainPatchRenderer* left);
    /// Splits coarse patches until adjoining drawn patches differ by at most one level.
    void EnforceNeighbourLevels();
    /// Queues the drawn patches into the camera's one-frame renderers.
    void Submit(Camera& camera, int layer, bool castShadows, Material* materialTemplate);

    void RefreshErrors();
    /// After the heights changed: the nodes and the materials are made again; the one-frame
    /// renderers queued from the old nodes draw nothing.
    void Rebuild();
    /// Every buffer is deleted; patches refill theirs when next drawn.
    void ReleaseBuffers();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }

    /// Draws one node (the one-frame renderer's draw).
    void RenderNode(QuadTreeNode& node, const struct VertexChannelBindings& bindings);

    // Inspection.
    int GetLevels() const { return m_Levels; }
    const std::vector<QuadTreeNode>& GetNodes() const { return m_Nodes; }
    /// The node of (x, y, level), or null.
    QuadTreeNode* GetNode(int x, int y, int level);
    size_t GetFreeBufferCount() const { return m_FreeBuffers.size(); }
    SplatMaterialSet& GetSplatMaterials() { return *m_SplatMaterials; }
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }

private:
    friend class QuadTreeNodeRenderer;
    struct Found {
        TerrainPatchRenderer* renderer;
        QuadTreeNode* node;
    };
    static Found Find(TerrainPatchRenderer* renderer, int x, int y, int level);
    void BuildNodes();
    void MarkLevel(QuadTreeNode& node, int highestLevel, float k);
    void HideDescendants(const QuadTreeNode& node);
    void DrawNode(QuadTreeNode& node);
    void EnforceNode(QuadTreeNode& node);
    void Expose(QuadTreeNode& node);
    int StitchMask(const QuadTreeNode& node);
    void SubmitNode(QuadTreeNode& node);
    void QueueDraws(QuadTreeNode& node);
    void ReleaseSubtree(QuadTreeNode& node);
    void ReturnBuffer(QuadTreeNode& node);
    void DeletePooledBuffers();
    void DetachNodeRenderers();
    QuadTreeNode* Child(const QuadTreeNode& node, int index);
    QuadTreeNode* Parent(const QuadTreeNode& node);
    float SqrDistance(const QuadTreeNode& node) const;

    PPtr<TerrainData> m_TerrainData;
    /// What the vertex fill reads across borders; its sides point into the neighbours' links.
    TerrainNeighbourLinks m_Links;
    TerrainPatchRenderer* m_Neighbours[TerrainNeighbourLinks::kSideCount] = {};
    Vector3f m_Scale;
    int m_Levels = 0;
    std::vector<QuadTreeNode> m_Nodes;
    SplatMaterialSet* m_SplatMaterials = nullptr;
    Vector3f m_Position;
    int m_LightmapIndex = -1;

    // Per submission.
    Camera* m_Camera = nullptr;
    int m_Layer = 0;
    bool m_CastShadows = false;
    Material* m_BaseMapMaterial = nullptr;
    Material** m_PassMaterials = nullptr;
    int m_PassCount = 0;

    // Per selection.
    Vector3f m_CameraPosition;
    float m_SqrBaseMapDistance = 0.0f;

    std::vector<VBO*> m_FreeBuffers;
    /// The one-frame renderers queued from the nodes that the cameras have not drawn and
    /// dropped yet.
    List<QuadTreeNodeRenderer> m_NodeRenderers;
};

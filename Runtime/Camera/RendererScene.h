// The one place where the rendering core finds what can be drawn: one node per registered
// renderer (addressed by its SceneHandle) with its world bounds and visibility bits in parallel
// arrays, the frame's intermediate renderers, and the visibility bookkeeping that turns culling
// results into became-visible / became-invisible notifications. The static part (the first N
// nodes, N objects of the level's occlusion data) stays empty while the occlusion runtime reports
// no data. Main thread only; the add/remove lock guards callbacks run during iteration.
#pragma once

#include <cstdint>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

struct OcclusionData;
struct OcclusionQuery;

/// Visibility bits of a node.
enum : uint8_t {
    kVisibleSeenNow = 1,
    kVisibleSeenBefore = 2,
    kVisibleNotified = 4
};

/// Indices into one node array, as a culling pass keeps them.
struct NodeIndexList {
    const int32_t* indices = nullptr;
    size_t count = 0;
};

class RendererScene {
public:
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    /// The new node's handle, or -1 while the add/remove lock is held.
    SceneHandle AddRenderer(BaseRenderer& renderer);
    /// The node's renderer; null (with the error "Invalid SceneHandle") for a bad handle. While
    /// locked, the removal is deferred and the node is skipped by culling until then.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    /// Marks a node's bounds for refresh before the next culling (once however often it changes).
    void SetBoundsDirty(SceneHandle handle);
    void ApplyDirtyBounds();
    /// Stores the node's world bounds and clears its refresh mark (the renderer just computed them).
    void SetBounds(SceneHandle handle, const AABB& bounds)
    {
        m_Bounds[handle] = bounds;
        m_Nodes[handle].boundsDirty = 0;
    }
    void SetAddRemoveLock(bool on) { m_AddRemoveLock += on ? 1 : -1; }
    bool IsLocked() const { return m_AddRemoveLock > 0; }
    void ApplyPendingRemovals();

    void RequestOcclusionRebuild();
    void RebuildIfRequested();

    /// Sets seen-now on the nodes of the static list and of the dynamic list (indices relative
    /// to the dynamic part), then sends became-visible once per frame to the nodes seen first.
    void MarkVisible(const NodeIndexList& staticVisible, const NodeIndexList& dynamicVisible);
    /// Became-invisible to the nodes seen last frame and not this one; then this frame becomes
    /// the previous one. Runs once a frame, before the cameras render.
    void EndFrameVisibility();
    /// Destroys this frame's intermediate renderers (after all cameras rendered).
    void ClearIntermediate() { m_Intermediate.Clear(0); }

    IntermediateRenderers& GetIntermediateRenderers() { return m_Intermediate; }
    RendererNode* GetNodes() { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    size_t GetNodeCount() const { return m_Nodes.size(); }
    size_t GetStaticCount() const { return m_StaticCount; }
    const RendererNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticCount; }
    const AABB* GetDynamicBounds() const { return m_Bounds.data() + m_StaticCount; }
    size_t GetDynamicCount() const { return m_Nodes.size() - m_StaticCount; }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[handle]; }
    RendererNode& GetNode(SceneHandle handle) { return m_Nodes[handle]; }
    OcclusionQuery* GetOcclusionQuery() const { return m_OcclusionQuery; }
    OcclusionData* GetOcclusionData() const { return m_OcclusionData; }

private:
    void RemoveAt(SceneHandle handle);
    void ClearStaticPart();

    IntermediateRenderers m_Intermediate;
    dynamic_array<int32_t> m_PendingRemovals;
    dynamic_array<RendererNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int32_t> m_DirtyList;
    OcclusionQuery* m_OcclusionQuery = nullptr;
    OcclusionData* m_OcclusionData = nullptr;
    size_t m_StaticCount = 0;
    int32_t m_AddRemoveLock = 0;
    bool m_RebuildRequested = false;

public:
    bool IsRebuildRequested() const { return m_RebuildRequested; }
};

/// The process's scene; made on first use or by the start-up hook, destroyed at shut-down.
RendererScene& GetRendererScene();
/// The scene, or null before it is made and after shut-down.
RendererScene* GetRendererSceneIfExists();
void CreateRendererScene();
void DestroyRendererScene();

/*
 * Keeps the registered renderers in parallel arrays where one index serves node, bounds and
 * visibility, and keeps the dynamic part dense by moving the last entry into a freed slot. Bounds
 * changes are queued and refreshed together by ApplyDirtyBounds. Culling results enter through
 * MarkVisible, and EndFrameVisibility compares them with the previous frame. Both hold the
 * add/remove lock while they call renderers; removals made meanwhile wait for
 * ApplyPendingRemovals, which EndFrameVisibility runs last.
 */
#include "Runtime/Camera/RendererScene.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/OcclusionCullingRuntime.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace {
RendererScene* s_Scene = nullptr;
}

RendererScene& GetRendererScene()
{
    // Creates the scene when there is none, even after DestroyRendererScene; code that must not
    // bring it back uses GetRendererSceneIfExists.
    CreateRendererScene();
    return *s_Scene;
}

RendererScene* GetRendererSceneIfExists()
{
    return s_Scene;
}

void CreateRendererScene()
{
    if (s_Scene == nullptr)
        s_Scene = ORVEL_NEW(RendererScene, kMemRenderer)();
}

void DestroyRendererScene()
{
    ORVEL_DELETE(s_Scene, kMemRenderer);
    s_Scene = nullptr;
}

RendererScene::RendererScene()
    : m_PendingRemovals(kMemDynamicArray),
      m_Nodes(kMemDynamicArray),
      m_Bounds(kMemDynamicArray),
      m_Visibility(kMemDynamicArray),
      m_DirtyList(kMemDynamicArray)
{
}

RendererScene::~RendererScene()
{
    ClearStaticPart();
}

SceneHandle RendererScene::AddRenderer(BaseRenderer& renderer)
{
    if (IsLocked())
        return kInvalidSceneHandle;
    RendererNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    // The three arrays grow together, and the new node lands at the end, in the dynamic part. The
    // handle is only returned here, so the caller has to store it.
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer.GetWorldAABB());
    m_Visibility.push_back(0);
    return SceneHandle(m_Nodes.size() - 1);
}

BaseRenderer* RendererScene::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || size_t(handle) >= m_Nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Nodes[handle].renderer;
    if (IsLocked())
    {
        // The flag keeps a handle from being queued twice; a second entry would later remove
        // whichever node had moved into the slot.
        if (!m_Nodes[handle].pendingRemoval)
        {
            m_PendingRemovals.push_back(handle);
            m_Nodes[handle].pendingRemoval = 1;
        }
        return renderer;
    }
    RemoveAt(handle);
    return renderer;
}

void RendererScene::RemoveAt(SceneHandle handle)
{
    if (size_t(handle) < m_StaticCount)
    {
        // Static nodes never move: the occlusion data addresses them by position.
        m_Nodes[handle].renderer = nullptr;
        m_Nodes[handle].pendingRemoval = 0;
        // A handle still in the dirty list is then passed over by ApplyDirtyBounds.
        m_Nodes[handle].boundsDirty = 0;
        m_Visibility[handle] = 0;
        return;
    }
    // Swap with the last: removing handle 1 of 5 nodes moves node 4 into slot 1 and tells its
    // renderer the new handle. Handles of dynamic nodes are therefore not stable across removals.
    const size_t last = m_Nodes.size() - 1;
    if (size_t(handle) != last)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        // The moved node's older dirty entry names its former index, now past the end, so it is
        // queued again under the new one.
        if (m_Nodes[handle].boundsDirty)
            m_DirtyList.push_back(handle);
        if (m_Nodes[handle].renderer != nullptr)
            m_Nodes[handle].renderer->SetSceneHandle(handle);
    }
    m_Nodes.resize_uninitialized(last);
    m_Bounds.resize_uninitialized(last);
    m_Visibility.resize_uninitialized(last);
}

void RendererScene::SetBoundsDirty(SceneHandle handle)
{
    if (handle < 0 || size_t(handle) >= m_Nodes.size() || m_Nodes[handle].boundsDirty)
        return;
    m_Nodes[handle].boundsDirty = 1;
    m_DirtyList.push_back(handle);
}

void RendererScene::ApplyDirtyBounds()
{
    for (int32_t handle : m_DirtyList)
    {
        // Entries can be out of date after removals: an index past the end or a cleared flag means
        // there is nothing left to refresh. The flag also makes a duplicate entry harmless.
        if (size_t(handle) >= m_Nodes.size() || !m_Nodes[handle].boundsDirty)
            continue;
        if (m_Nodes[handle].renderer != nullptr)
            m_Bounds[handle] = m_Nodes[handle].renderer->GetWorldAABB();
        m_Nodes[handle].boundsDirty = 0;
    }
    m_DirtyList.clear();
}

void RendererScene::ApplyPendingRemovals()
{
    if (m_PendingRemovals.empty())
        return;
    // Largest first, so that moving the last node never disturbs a handle still waiting.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // With 1 and 4 waiting among 5 nodes, 4 goes first and then node 3 fills slot 1. In the other
    // order node 4 would move to slot 1 and escape its removal.
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
    {
        const int32_t handle = m_PendingRemovals[i];
        if (size_t(handle) < m_Nodes.size())
            RemoveAt(handle);
    }
    m_PendingRemovals.clear();
}

void RendererScene::ClearStaticPart()
{
    if (m_OcclusionData == nullptr && m_OcclusionQuery == nullptr && m_StaticCount == 0)
        return;
    m_OcclusionData = nullptr;
    m_OcclusionQuery = nullptr;
    for (RendererNode& node : m_Nodes)
        node.occlusionIndex = -1;
    const size_t staticCount = m_StaticCount;
    // Must be zero before the loop, or RemoveAt would treat the empty slots as static and leave
    // them in place, and the loop would never advance.
    m_StaticCount = 0;
    // The bound is computed anew each round because RemoveAt shrinks m_Nodes.
    for (size_t i = 0; i < std::min(staticCount, m_Nodes.size());)
    {
        if (m_Nodes[i].renderer == nullptr)
            RemoveAt(SceneHandle(i));  // the same index now holds the moved node
        else
            ++i;
    }
}

void RendererScene::RequestOcclusionRebuild()
{
    ClearStaticPart();
    m_RebuildRequested = true;
}

void RendererScene::RebuildIfRequested()
{
    if (!m_RebuildRequested)
        return;
    m_RebuildRequested = false;
    ApplyDirtyBounds();
    ClearStaticPart();
    // The static part is built from the current scene settings' occlusion data. The runtime here
    // loads no block as occlusion data (docs/limits.md), so no settings carry any: the scene keeps
    // no static part and no query, and moving the data's renderers to the front cannot happen.
}

void RendererScene::MarkVisible(const NodeIndexList& staticVisible, const NodeIndexList& dynamicVisible)
{
    for (size_t i = 0; i < staticVisible.count; ++i)
        m_Visibility[staticVisible.indices[i]] |= kVisibleSeenNow;
    // Dynamic indices start after the static part: with 10 static nodes, dynamic index 3 is node
    // 13.
    for (size_t i = 0; i < dynamicVisible.count; ++i)
        m_Visibility[dynamicVisible.indices[i] + m_StaticCount] |= kVisibleSeenNow;

    // Handlers may enable, disable or destroy renderers: additions are refused and removals
    // deferred while they run, so the arrays stay put.
    SetAddRemoveLock(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // Only the exact value 1 is notified. A node also seen last frame holds 3, and one already
        // notified this frame holds 5, so a second camera seeing it sends nothing.
        if (m_Visibility[i] != kVisibleSeenNow || m_Nodes[i].renderer == nullptr)
            continue;
        m_Visibility[i] |= kVisibleNotified;
        m_Nodes[i].renderer->RendererBecameVisible();
    }
    SetAddRemoveLock(false);
}

void RendererScene::EndFrameVisibility()
{
    SetAddRemoveLock(true);
    // Exactly 2 means seen last frame and not since; 3 means still visible.
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Visibility[i] == kVisibleSeenBefore && m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->RendererBecameInvisible();
    SetAddRemoveLock(false);
    // Drops the notified bit as well: 1, 3 and 5 all become 2, while 2 and 0 become 0, so a node
    // that returns later is notified again.
    for (uint8_t& value : m_Visibility)
        value = (value & kVisibleSeenNow) ? kVisibleSeenBefore : 0;
    ApplyPendingRemovals();
}

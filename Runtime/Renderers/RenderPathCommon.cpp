/*
 * Orders the render paths' pass entries, compares their draw states and invokes queue renderables
 * between their draws. Entries name their objects by index into the queue, so the queue must not
 * change between making and sorting them. Sorting compares layering first, and then either state
 * grouping or distance leads, depending on the table. The cursor keeps its place across a queue
 * draw: EnterQueue is called in draw order and Finish once at the end. The installation function
 * at the bottom hands the paths and the shadow-caster batch to the render loop as callbacks.
 */
#include "Runtime/Renderers/RenderPathCommon.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Renderers/DeferredRenderLoop.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Renderers/VertexLitRenderLoop.h"

// The index counts through the node sets one after another: with sets of 3 and 5 nodes, index 4 is
// position 1 of the second set. The result points into the culling results and holds only while
// their light indices are unchanged.
const int32_t* GetVisibleNodeLights(const CullResults& results, size_t nodeIndex, int& count)
{
    count = 0;
    if (!results.needsPerObjectLights)
        return nullptr;
    for (int set = 0; set < kNodeSetCount; ++set)
    {
        const size_t inSet = results.visible.visible[set].size();
        if (nodeIndex >= inSet)
        {
            nodeIndex -= inSet;
            continue;
        }
        const dynamic_array<uint32_t>& offsets = results.lightOffsets[set];
        // A set's offsets hold one more entry than its nodes, so that each node's list ends where
        // the next begins. Offsets 0, 2, 5 give node 1 the three indices from position 2.
        if (nodeIndex + 1 >= offsets.size())
            return nullptr;
        const uint32_t begin = offsets[nodeIndex], end = offsets[nodeIndex + 1];
        // A node without lights has equal offsets and comes back as null with a count of 0.
        if (end <= begin || end > results.lightIndices.size())
            return nullptr;
        count = int(end - begin);
        return results.lightIndices.data() + begin;
    }
    return nullptr;
}

const int32_t* GetVisibleNodeLights(const CullResults* results, const VisibleNode& node, int& count)
{
    count = 0;
    if (results == nullptr)
        return nullptr;
    // The index comes from the node's address, so the node must be the element in the results'
    // array itself, not a copy of it.
    return GetVisibleNodeLights(*results, size_t(&node - results->visibleNodes.data()), count);
}

int InstanceIDOrZero(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

int CompareLayering(const RenderObjectData& a, const RenderObjectData& b)
{
    // Both halves of the key are signed: 0xFFFF0001 is layer 1 with order -1, which sorts before
    // order 0 of the same layer.
    const int16_t layerA = SortingLayerOf(a.sortingKey), layerB = SortingLayerOf(b.sortingKey);
    if (layerA != layerB)
        return layerA < layerB ? -1 : 1;
    const int16_t orderA = SortingOrderOf(a.sortingKey), orderB = SortingOrderOf(b.sortingKey);
    if (orderA != orderB)
        return orderA < orderB ? -1 : 1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? -1 : 1;
    return 0;
}

namespace {
/// Set before clear.
int CompareFirstPass(uint32_t wordA, uint32_t wordB, uint32_t firstPassBit)
{
    const bool firstA = (wordA & firstPassBit) != 0, firstB = (wordB & firstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    return 0;
}
}

// Within one layering group every first pass comes before any additional pass, whatever the
// distance, and grouping outranks distance to keep like states together.
bool OpaquePassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b,
                    uint32_t firstPassBit, PassGroupingCompare grouping)
{
    const RenderObjectData& objectA = queue[size_t(a.objectIndex)];
    const RenderObjectData& objectB = queue[size_t(b.objectIndex)];
    if (const int order = CompareLayering(objectA, objectB))
        return order < 0;
    if (const int order = CompareFirstPass(a.passWord, b.passWord, firstPassBit))
        return order < 0;
    if (const int order = grouping(objectA, objectB, a.passWord, b.passWord))
        return order < 0;
    if (objectA.sortDistance != objectB.sortDistance)
        return objectA.sortDistance > objectB.sortDistance;
    // The object index settles ties, so that equal keys keep queue order. Two passes of one object
    // are told apart only by the first-pass bit and the grouping.
    return a.objectIndex < b.objectIndex;
}

bool TransparentPassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b,
                         uint32_t firstPassBit, PassGroupingCompare grouping)
{
    const RenderObjectData& objectA = queue[size_t(a.objectIndex)];
    const RenderObjectData& objectB = queue[size_t(b.objectIndex)];
    if (const int order = CompareLayering(objectA, objectB))
        return order < 0;
    // Distance is compared before pass and state here, because blended results depend on draw
    // order. An object's passes therefore stay together unless another object has the same
    // distance.
    if (objectA.sortDistance != objectB.sortDistance)
        return objectA.sortDistance < objectB.sortDistance;
    if (const int order = CompareFirstPass(a.passWord, b.passWord, firstPassBit))
        return order < 0;
    if (const int order = grouping(objectA, objectB, a.passWord, b.passWord))
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

// The sort is not stable, so entries that compare equal may end up in either order. The comparison
// must be a strict ordering, false for an entry against itself.
void SortPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, PassEntryLess less)
{
    // The standard sort is the introsort with a final insertion sort the rendering core uses.
    std::sort(entries, entries + count,
              [&queue, less](const RenderPassEntry& a, const RenderPassEntry& b) { return less(queue, a, b); });
}

// The object's visible node and that node's renderer are used unchecked, so both must be set. The
// scale, fade and subshader come from the per-object record, which has to be filled first.
void FillDrawState(RenderPathDrawState& state, const RenderObjectData& object, const ForwardObjectData& data,
                   int passIndex)
{
    const VisibleNode& node = *object.visibleNode;
    const BaseRenderer& renderer = *node.renderer;
    state.rendererType = renderer.GetRendererType();
    state.transformType = node.transformType;
    state.invScale = data.invScale;
    state.lodFade = data.lodFade;
    state.material = object.material;
    state.shader = object.shader;
    state.subShaderIndex = data.subShaderIndex;
    state.passIndex = passIndex;
    state.lightmapIndex = object.lightmapIndex;
    state.lightmapST = object.staticBatchIndex != 0 ? kStaticBatchLightmapST : renderer.GetLightmapTilingOffset();
    // Custom properties are represented by their hash alone, so SameDrawSetUp treats equal hashes
    // as equal properties.
    state.customPropertiesHash = renderer.GetCustomPropertiesHash();
}

bool SameDrawSetUp(const RenderPathDrawState& a, const RenderPathDrawState& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && a.subShaderIndex == b.subShaderIndex && a.passIndex == b.passIndex &&
           std::fabs(a.invScale - b.invScale) <= kDrawStateScaleTolerance &&
           std::fabs(a.lodFade - b.lodFade) <= kDrawStateLODFadeTolerance && a.lightmapIndex == b.lightmapIndex &&
           a.lightmapST.x == b.lightmapST.x && a.lightmapST.y == b.lightmapST.y && a.lightmapST.z == b.lightmapST.z &&
           a.lightmapST.w == b.lightmapST.w && a.customPropertiesHash == b.customPropertiesHash;
}

bool WritesSRGB(RenderLoop& loop, bool linear)
{
    if (!linear)
        return false;
    // The cast gives null both without a target texture and for a target that is not a render
    // texture; either way sRGB writing stays on.
    const RenderTexture* target = dynamic_cast<const RenderTexture*>(loop.GetCamera().GetCurrentTargetTexture());
    return target == nullptr || target->GetSRGBReadWrite();
}

void BeginQueueDraw(RenderLoop& loop, bool sRGBWrite, bool clear)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetViewMatrix(loop.GetWorldToCamera());
    device.SetPassFlag(sRGBWrite);
    if (clear)
        loop.GetCamera().Clear(false);
}

// The loop must already have culling results, since they are dereferenced here. The cursor keeps
// references and an iterator, so the results and the renderables must outlive it and the
// renderables should not change during the walk.
QueueRenderablesCursor::QueueRenderablesCursor(RenderLoop& loop)
    : m_Loop(loop), m_Results(*loop.GetCullResults()), m_Renderables(GetRenderManager().GetRenderables()),
      m_Cursor(m_Renderables.begin()), m_CurrentQueue(loop.GetQueueRangeStart())
{
}

void QueueRenderablesCursor::EnterQueue(int queue, BatchRenderer& batch)
{
    // Sorting puts layers before queues, so a later layer may return to a lower queue. The cursor
    // never moves back: after queue 3000, an object of queue 2000 invokes nothing.
    if (queue <= m_CurrentQueue)
        return;
    // Draws batched so far belong to earlier queues and have to be issued before the renderables
    // draw.
    batch.Flush();
    // With keys 2450, 2500 and 3000 still ahead, entering queue 2500 invokes the first two and
    // leaves the cursor at 3000. A depth-only start still flushes and records the queue.
    if (!m_Loop.GetDepthOnlyStart())
        for (; m_Cursor != m_Renderables.end() && m_Cursor->first <= queue; ++m_Cursor)
            m_Cursor->second->RenderRenderable(m_Results);
    m_CurrentQueue = queue;
}

// The batch is not flushed here, so a caller that wants its last draws to come before these
// renderables must flush it first.
void QueueRenderablesCursor::Finish()
{
    if (m_Loop.GetDepthOnlyStart())
        return;
    while (m_Cursor != m_Renderables.end() && m_Cursor->first < m_Loop.GetQueueRangeStart())
        ++m_Cursor;
    // The end of the range is exclusive: a renderable whose key equals it is left alone.
    for (; m_Cursor != m_Renderables.end() && m_Cursor->first < m_Loop.GetQueueRangeEnd(); ++m_Cursor)
        m_Cursor->second->RenderRenderable(m_Results);
}

QueuePassRendererBase::QueuePassRendererBase(RenderLoop& loop, RenderObjectQueue& queue,
                                             const ActiveLights& activeLights)
    : m_Loop(loop), m_Queue(queue), m_ActiveLights(activeLights), m_Objects(kMemTempAlloc),
      m_LightData(kMemTempAlloc), m_Entries(kMemTempAlloc)
{
}

// The returned reference holds only until the next append, which may move the array.
ForwardObjectData& QueuePassRendererBase::AppendObjectData()
{
    ForwardObjectData& data = m_Objects.emplace_back();
    data.invScale = 1.0f;
    data.lodFade = 0.0f;
    // The offset is the current end of the light data, so the object's block must be appended
    // before the next record is started. After one block of 64 bytes the next object gets offset
    // 64. An offset stays valid when the buffer grows, where a pointer would not.
    data.lightDataOffset = int32_t(m_LightData.size());
    data.subShaderIndex = -1;
    return data;
}

namespace {
// One batch, made on first use and kept between calls, so that casters added in separate callbacks
// collect in the same place until the flush.
BatchRenderer& ShadowCasterBatch()
{
    static BatchRenderer batch;
    return batch;
}
}

void InstallForwardAndVertexLitPaths()
{
    RenderPathFunctions paths;
    paths.forward = RenderForwardQueue;
    paths.vertexLit = RenderVertexLitQueue;
    paths.deferred = RenderDeferredQueue;
    SetRenderPathFunctions(paths);
    ShadowCasterBatchFunctions casters;
    // Add and flush must reach the same batch, so both go through ShadowCasterBatch.
    casters.add = [](BaseRenderer& renderer, int subsetIndex, const VertexChannelBindings* channels,
                     const Matrix4x4f& matrix, int transformType) {
        ShadowCasterBatch().Add(renderer, subsetIndex, channels, matrix, transformType);
    };
    casters.flush = [] { ShadowCasterBatch().Flush(); };
    casters.applyProperties = [](BaseRenderer& renderer) {
        // A renderer without custom properties applies nothing and leaves the current values in
        // place.
        if (const MaterialPropertyList* properties = renderer.GetCustomProperties())
            ApplyMaterialPropertyList(*properties);
    };
    SetShadowCasterBatchFunctions(casters);
}

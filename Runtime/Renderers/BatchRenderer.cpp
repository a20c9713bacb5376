/*
 * Queues instances that share bindings and renderer kind, then hands each queued group to the
 * drawing code for that kind. Add either queues an instance or draws it at once, and Flush empties
 * the queue when the key changes or the caller asks. For meshes, DrawMeshBatches walks the group
 * in order, cuts it into contiguous runs, and draws each run as a static batch, a dynamic batch or
 * one by one. The collecting helpers decide how long a run may be, and the drawing helpers rely on
 * those checks. File-level function pointers let other code switch dynamic batching off and supply
 * particle batching.
 */
#include "Runtime/Renderers/BatchRenderer.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SpriteBatching.h"
#include "Runtime/Shaders/MaterialPropertyList.h"

namespace {

// Joined strips need extra indices between them, so each strip after the head is charged three on
// top of its own count.
enum { kInitialBatchCapacity = 128, kStripJoinIndices = 3 };
// A mask value, not a bit index: a targetMask of 3 passes the test in Add (3 & 2 = 2), while 5
// fails it (5 & 2 = 0).
const uint32_t kPositionInputBit = 2;

DynamicBatchingQuery s_DynamicBatchingQuery = nullptr;
ParticleBatchQuery s_ParticleBatchQuery = nullptr;
ParticleBatchDraw s_ParticleBatchDraw = nullptr;

// Each pass clears the lowest set bit, so the loop runs once per set bit: 1011 becomes 1010, 1000,
// then 0, giving 3.
int CountBits(uint32_t mask)
{
    int count = 0;
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}

// The cast is unchecked, so callers must pass mesh renderers only. Flush ensures this by choosing
// DrawMeshBatches for kRendererMesh alone.
MeshRenderer& AsMeshRenderer(BaseRenderer* renderer)
{
    return *static_cast<MeshRenderer*>(renderer);
}

/// The sub-mesh an instance draws (its index clamped to the last sub-mesh).
const SubMesh& SubMeshOf(const Mesh& mesh, int subsetIndex)
{
    // Requires at least one sub-mesh, since a count of 0 would wrap to a huge index. The unsigned
    // comparison also catches negative input: with 4 sub-meshes, both 9 and -1 yield index 3.
    const uint32_t last = uint32_t(mesh.GetSubMeshCount() - 1);
    return mesh.GetSubMesh(int(std::min(uint32_t(subsetIndex), last)));
}

/// What a run needs to know of one instance.
struct InstanceMesh {
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* sub = nullptr;
    uint32_t channels = 0;

    // Returns false if there is no mesh or it has no sub-meshes, leaving sub unset. True does not
    // promise a vertex buffer, so callers that need vbo test it separately. The channels kept are
    // those both wanted and present in the mesh.
    bool Resolve(const BatchInstance& instance, uint32_t wanted)
    {
        mesh = AsMeshRenderer(instance.renderer).GetMeshUsedForRendering();
        if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
            return false;
        vbo = mesh->GetSharedVBO(wanted);
        sub = &SubMeshOf(*mesh, instance.subsetIndex);
        channels = mesh->GetVBOChannels() & wanted;
        return true;
    }
};

// Keeps the strip surcharge out of totals for other topologies. Two strips of 10 and 8 indices
// count as 10 + 1, then 8 + 3, making 22.
int StripExtra(int topology, int forStrip)
{
    return topology == kPrimitiveTriangleStrip ? forStrip : 0;
}

void DrawOneByOne(const BatchInstance* instances, size_t count, const VertexChannelBindings& bindings,
                  float savedInverseScale)
{
    GfxDevice& device = *GetGfxDevice();
    const uint32_t wanted = bindings.sourceMask;
    // The first instance's properties serve the whole run and are applied again before each draw.
    MaterialPropertyList* properties = instances[0].renderer->GetCustomProperties();
    for (size_t i = 0; i < count; ++i)
    {
        InstanceMesh item;
        if (!item.Resolve(instances[i], wanted) || item.vbo == nullptr)
            continue;
        if (properties != nullptr)
            ApplyMaterialPropertyList(*properties);
        // DrawDynamicBatch leaves the inverse scale at 1, so a single draw that follows it must
        // put back the value saved at the start of DrawMeshBatches.
        device.SetInverseScale(savedInverseScale);
        device.SetWorldMatrixAndType(instances[i].matrix, instances[i].transformType);
        DrawMeshSubsetVBO(*item.vbo, *item.mesh, bindings, instances[i].subsetIndex);
    }
}

/// The static run starting at the head; returns its length.
size_t CollectStaticRun(const BatchInstance* instances, size_t count, const InstanceMesh& head, int batchID,
                        uint32_t wanted, int& indexTotal)
{
    const int topology = head.sub->topology;
    // The head is already accepted and counted in indexTotal. The first mismatch ends the run
    // instead of being skipped, which keeps the instances contiguous and in submission order.
    size_t end = 1;
    for (; end < count; ++end)
    {
        const BatchInstance& candidate = instances[end];
        if (candidate.transformType != instances[0].transformType ||
            AsMeshRenderer(candidate.renderer).GetStaticBatchMeshID() != batchID)
            break;
        InstanceMesh item;
        // One batch is submitted with a single topology and a single vertex buffer, so a candidate
        // that differs in either must start another run.
        if (!item.Resolve(candidate, wanted) || item.sub->topology != topology || item.vbo != head.vbo ||
            item.channels != head.channels)
            break;
        // The limit is tested before adding, so indexTotal covers accepted instances only.
        const int added = int(item.sub->indexCount) + StripExtra(topology, kStripJoinIndices);
        if (indexTotal + added > GfxDevice::GetMaxStaticBatchIndices())
            break;
        indexTotal += added;
    }
    return end;
}

void DrawStaticBatch(const BatchInstance* instances, size_t count, const InstanceMesh& head,
                     const VertexChannelBindings& bindings)
{
    GfxDevice& device = *GetGfxDevice();
    IndexBufferData indices;
    // The head's index data serves every instance in the run; firstByte and indexCount pick out
    // each one's part.
    head.mesh->GetIndexBufferData(indices);
    device.BeginStaticBatching(bindings, GfxPrimitiveType(head.sub->topology));
    for (size_t i = 0; i < count; ++i)
    {
        InstanceMesh item;
        // The result can be ignored because the same instances were resolved while the run was
        // being collected, so sub is set.
        item.Resolve(instances[i], bindings.sourceMask);
        device.StaticBatchMesh(int(item.sub->firstVertex), int(item.sub->vertexCount), indices, item.sub->firstByte,
                               int(item.sub->indexCount));
    }
    // One matrix, the first instance's, applies to the whole batch. The transform types are equal
    // throughout the run.
    device.EndStaticBatching(*head.vbo, instances[0].matrix, instances[0].transformType, head.mesh->GetVBOChannels());
    head.mesh->SetCurrentFence(device.PlaceFence());
}

/// The dynamic run starting at the head; returns its length and the run's totals.
size_t CollectDynamicRun(const BatchInstance* instances, size_t count, const InstanceMesh& head, uint32_t wanted,
                         int& vertexTotal, int& indexTotal)
{
    const int topology = head.sub->topology;
    size_t end = 1;
    for (; end < count; ++end)
    {
        const BatchInstance& candidate = instances[end];
        if (candidate.transformType != instances[0].transformType ||
            AsMeshRenderer(candidate.renderer).HasSubsetIndices())
            break;
        InstanceMesh item;
        // Each member must meet the per-mesh limits by itself; the checks below then limit the run
        // as a whole.
        if (!item.Resolve(candidate, wanted) || item.sub->topology != topology ||
            !CanDynamicBatch(*item.mesh, wanted, int(item.sub->vertexCount)))
            break;
        if (vertexTotal + int(item.sub->vertexCount) >= kDynamicBatchingMaxBatchVertices)
            break;
        const int added = int(item.sub->indexCount) + StripExtra(topology, kStripJoinIndices);
        if (indexTotal + added > kDynamicBatchingMaxIndices)
            break;
        // Vertex data is later fetched with the head's channel mask for every member, so the masks
        // must match exactly.
        if (item.vbo == nullptr || item.channels != head.channels)
            break;
        vertexTotal += int(item.sub->vertexCount);
        indexTotal += added;
    }
    return end;
}

void DrawDynamicBatch(const BatchInstance* instances, size_t count, const InstanceMesh& head, int vertexTotal,
                      int indexTotal, const VertexChannelBindings& bindings)
{
    GfxDevice& device = *GetGfxDevice();
    // Taken up front so that every mesh can be tagged with it inside the loop; the fence itself is
    // placed after the batch has ended.
    const uint32_t fence = device.NextFenceNumber();
    if (!device.BeginDynamicBatching(bindings, head.channels, vertexTotal, indexTotal,
                                     GfxPrimitiveType(head.sub->topology)))
        return;
    for (size_t i = 0; i < count; ++i)
    {
        InstanceMesh item;
        if (!item.Resolve(instances[i], bindings.sourceMask))
            continue;
        VertexBufferData vertices;
        item.mesh->GetVertexBufferData(vertices, head.channels);
        IndexBufferData indices;
        item.mesh->GetIndexBufferData(indices);
        item.mesh->SetCurrentFence(fence);
        // Unlike the static path, each mesh is submitted with its own matrix.
        device.DynamicBatchMesh(instances[i].matrix, vertices, int(item.sub->firstVertex), int(item.sub->vertexCount),
                                indices, item.sub->firstByte, int(item.sub->indexCount));
    }
    device.SetInverseScale(1.0f);
    // Any member would do, as collection admits only equal transform types. If the uniform flag is
    // set it is exchanged for the non-uniform one and other bits are kept; types without it pass
    // unchanged.
    int type = instances[count - 1].transformType;
    if ((type & UniformScale) != 0)
        type = (type & ~(UniformScale | NonUniformScale)) | NonUniformScale;
    device.EndDynamicBatching(type);
    device.PlaceFence();
}

}  // namespace

void SetDynamicBatchingQuery(DynamicBatchingQuery query)
{
    s_DynamicBatchingQuery = query;
}

bool IsDynamicBatchingEnabled()
{
    // With no query installed, dynamic batching counts as enabled.
    return s_DynamicBatchingQuery == nullptr || s_DynamicBatchingQuery();
}

bool CanDynamicBatch(const Mesh& mesh, uint32_t channels, int vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty() || vertexCount > kDynamicBatchingMaxVertices)
        return false;
    // The cost is vertices times requested channels, including channels the mesh may lack: 100
    // vertices with 3 channels cost 300.
    return vertexCount * CountBits(channels) <= kDynamicBatchingMaxAttributes;
}

void DrawMeshBatches(const BatchInstance* instances, size_t count, const VertexChannelBindings& bindings)
{
    if (count == 0)
        return;
    GfxDevice& device = *GetGfxDevice();
    const uint32_t wanted = bindings.sourceMask;
    const float savedInverseScale = device.GetInverseScale();
    if (MaterialPropertyList* properties = instances[0].renderer->GetCustomProperties())
        ApplyMaterialPropertyList(*properties);
    const bool dynamicBatching = IsDynamicBatchingEnabled();
    // Affects dynamic batches only; static runs are still batched when tangents are requested.
    const bool tangentsRefused = GetGraphicsCaps().noTangentBatching && (wanted & kShaderChannelTangentMask) != 0;

    size_t cursor = 0;
    while (cursor < count)
    {
        const BatchInstance* run = instances + cursor;
        const size_t left = count - cursor;
        InstanceMesh head;
        // An instance with nothing to draw is passed over by itself, so the next one becomes the
        // head of a new run.
        if (!head.Resolve(*run, wanted) || head.vbo == nullptr)
        {
            ++cursor;
            continue;
        }
        const int batchID = AsMeshRenderer(run->renderer).GetStaticBatchMeshID();
        const int topology = head.sub->topology;
        // Both collectors continue from this total, so it must already include the head.
        int indexTotal = int(head.sub->indexCount) + StripExtra(topology, 1);
        size_t runLength = 1;
        if (batchID != 0)
        {
            runLength = CollectStaticRun(run, left, head, batchID, wanted, indexTotal);
            IndexBufferData indices;
            head.mesh->GetIndexBufferData(indices);
            // A batch needs at least two instances and readable index data; otherwise the
            // collected run is drawn singly.
            if (runLength >= 2 && indices.indices != nullptr)
                DrawStaticBatch(run, runLength, head, bindings);
            else
                DrawOneByOne(run, runLength, bindings, savedInverseScale);
        }
        else if (dynamicBatching && CanDynamicBatch(*head.mesh, wanted, int(head.sub->vertexCount)) &&
                 topology != kPrimitiveLineStrip && indexTotal < kDynamicBatchingMaxIndices)
        {
            int vertexTotal = int(head.sub->vertexCount);
            runLength = CollectDynamicRun(run, left, head, wanted, vertexTotal, indexTotal);
            // A run without vertices or indices draws nothing.
            if (vertexTotal != 0 && indexTotal != 0)
            {
                if (runLength >= 2 && !tangentsRefused)
                    DrawDynamicBatch(run, runLength, head, vertexTotal, indexTotal, bindings);
                else
                    DrawOneByOne(run, runLength, bindings, savedInverseScale);
            }
        }
        else
            DrawOneByOne(run, 1, bindings, savedInverseScale);
        // runLength is at least 1 on every path, so the loop always advances.
        cursor += runLength;
    }
}

// Add queues particle systems only while both functions are set and the query accepts the
// renderer.
void SetParticleBatchFunctions(ParticleBatchQuery canBatch, ParticleBatchDraw draw)
{
    s_ParticleBatchQuery = canBatch;
    s_ParticleBatchDraw = draw;
}

BatchRenderer::BatchRenderer() : m_Instances(kMemTempAlloc)
{
    m_Instances.reserve(kInitialBatchCapacity);
}

// The queue keeps pointers to the renderer and the bindings, so both must stay valid until Flush.
// Bindings are compared by address, not by content. The last group added waits for a later Flush.
void BatchRenderer::Add(BaseRenderer& renderer, int subsetIndex, const VertexChannelBindings* bindings,
                        const Matrix4x4f& matrix, int transformType)
{
    const int kind = renderer.GetRendererType();
    // Must run before the new key is stored, because Flush draws with the old bindings and kind
    // and then resets them.
    if (bindings != m_Bindings || kind != m_Kind)
        Flush();
    m_Bindings = bindings;
    m_Kind = kind;

    GfxDevice& device = *GetGfxDevice();
    const bool devicePermits =
        !device.IsRecording() && !device.IsPositionRequiredForTexGenAny() && !device.IsNormalRequiredForTexGenAny();
    // Null bindings fail here and are never queued, which is why Flush can dereference m_Bindings
    // whenever instances are waiting.
    const bool readsPositions = bindings != nullptr && (bindings->targetMask & kPositionInputBit) != 0;
    const bool batchableKind = kind == kRendererMesh || kind == kRendererSprite ||
                               (kind == kRendererParticleSystem && s_ParticleBatchQuery != nullptr &&
                                s_ParticleBatchDraw != nullptr && s_ParticleBatchQuery(renderer));
    if (devicePermits && readsPositions && batchableKind)
    {
        BatchInstance instance;
        instance.matrix = matrix;
        instance.renderer = &renderer;
        instance.subsetIndex = subsetIndex;
        instance.transformType = transformType;
        m_Instances.push_back(instance);
        return;
    }
    device.SetWorldMatrixAndType(matrix, transformType);
    if (bindings != nullptr)
        renderer.Render(subsetIndex, *bindings);
}

void BatchRenderer::Flush()
{
    const size_t count = m_Instances.size();
    if (count == 1)
    {
        // A lone instance skips the batching code and is rendered directly with its own matrix.
        const BatchInstance& instance = m_Instances[0];
        GetGfxDevice()->SetWorldMatrixAndType(instance.matrix, instance.transformType);
        instance.renderer->Render(instance.subsetIndex, *m_Bindings);
    }
    else if (count > 1)
    {
        if (m_Kind == kRendererSprite)
            DrawSpriteBatches(m_Instances.data(), count, *m_Bindings);
        else if (m_Kind == kRendererMesh)
            DrawMeshBatches(m_Instances.data(), count, *m_Bindings);
        else if (m_Kind == kRendererParticleSystem && s_ParticleBatchDraw != nullptr)
            s_ParticleBatchDraw(m_Instances.data(), count, *m_Bindings);
    }
    // Also reached with an empty queue, where it merely resets the key.
    m_Instances.clear();
    m_Bindings = nullptr;
    m_Kind = 0;
}

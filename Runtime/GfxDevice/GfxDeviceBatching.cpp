// The device's batching operations: the index list of a static batch and the dynamic chunk of a
// dynamic batch, with their statistics. The vertex writers come from the renderers
// (SetBatchVertexWriters).
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"

// Merges several meshes or sprites into one draw through a begin, add, end sequence, with a single
// state record per device. A static batch gathers only indices, in the record's own array, and
// draws them from the caller's VBO under one world matrix. A dynamic batch reserves a DynamicVBO
// chunk for totals announced up front, hands each object's matrix to a vertex writer, rebases the
// indices and draws under an identity matrix. An object that does not fit is logged and skipped,
// and the batch goes on. Since both kinds use the same record, one batch has to end before another
// begins.
struct GfxBatchState {
    uint16_t indices[GfxDevice::kMaxStaticBatchIndices];
    VertexChannelBindings bindings;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    int indexCount = 0;
    int vertexCount = 0;
    int objectCount = 0;
    int minFirstVertex = 0;
    int maxEndVertex = 0;
    int64_t startTicks = 0;
    bool active = false;
    // Dynamic batches only.
    uint32_t channels = 0;
    int stride = 0;
    int reservedVertices = 0;
    int reservedIndices = 0;
    // Moves forward with each object to the place of the next vertex, while indexBegin stays at
    // the chunk's start and is offset by indexCount.
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexBegin = nullptr;
};

// GfxBatchState is a complete type only here, so the record has to be deleted through this
// function; null is allowed.
void DeleteGfxBatchState(GfxBatchState* state)
{
    delete state;
}

namespace {

// One copy serves every GfxDevice. It has to be set before dynamic batching, which
// BeginDynamicBatching refuses while transformMesh is null.
BatchVertexWriters s_Writers;

int64_t NowTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

DynamicVBORenderMode RenderModeForTopology(GfxPrimitiveType topology)
{
    switch (topology) {
        case kPrimitiveTriangleStrip:
            return kDrawIndexedTriangleStrip;
        case kPrimitiveQuads:
            return kDrawIndexedQuadsAsTriangles;
        case kPrimitiveLines:
            return kDrawIndexedLines;
        case kPrimitivePoints:
            return kDrawIndexedPoints;
        default:
            return kDrawIndexedTriangles;
    }
}

/// Quads are drawn as two triangles each.
int IndicesForTopology(int indexCount, GfxPrimitiveType topology)
{
    // The division comes first, so an incomplete last quad is dropped: 8 indices give 12, and so
    // do 10.
    return topology == kPrimitiveQuads ? indexCount / 4 * 6 : indexCount;
}

}  // namespace

void SetBatchVertexWriters(const BatchVertexWriters& writers)
{
    s_Writers = writers;
}

void GfxDevice::BeginStaticBatching(const VertexChannelBindings& bindings, GfxPrimitiveType topology)
{
    if (m_Batch == nullptr)
        m_Batch = new GfxBatchState();
    GfxBatchState& batch = *m_Batch;
    batch.startTicks = NowTicks();
    batch.bindings = bindings;
    batch.topology = topology;
    batch.indexCount = 0;
    batch.vertexCount = 0;
    batch.objectCount = 0;
    // INT_MAX lets the first mesh's firstVertex win the std::min in StaticBatchMesh. It stays
    // until a mesh is accepted, and without one EndStaticBatching draws nothing.
    batch.minFirstVertex = INT_MAX;
    batch.maxEndVertex = 0;
    batch.active = true;
}

int GfxDevice::StaticBatchMesh(int firstVertex, int vertexCount, const IndexBufferData& indices, size_t firstByte,
                               int indexCount)
{
    GfxBatchState& batch = *m_Batch;
    const bool isStrip = batch.topology == kPrimitiveTriangleStrip;
    // Extra room a strip needs: two indices to join it to those already held, and one more when
    // its count is odd, which keeps the total even and so the winding of the next strip. With 8
    // indices held, a strip of 5 takes 5 + 2 + 1, ending at 16.
    const int joins = isStrip ? (batch.indexCount > 0 ? 2 : 0) + (indexCount & 1) : 0;
    if (batch.indexCount + indexCount + joins > kMaxStaticBatchIndices || indices.indices == nullptr)
    {
        ErrorString("Static batch index list is full; the mesh is left out");
        return batch.objectCount;
    }
    batch.vertexCount += vertexCount;
    batch.minFirstVertex = std::min(batch.minFirstVertex, firstVertex);
    // The span includes gaps between meshes, while vertexCount sums only their own vertices:
    // ranges 0 to 100 and 300 to 350 give a span of 350 but a count of 150.
    batch.maxEndVertex = std::max(batch.maxEndVertex, firstVertex + vertexCount);
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices.indices) + firstByte);
    AppendStaticBatchIndices(batch.indices, batch.indexCount, source, indexCount, isStrip);
    return ++batch.objectCount;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType, uint32_t)
{
    GfxBatchState& batch = *m_Batch;
    SetWorldMatrixAndType(matrix, transformType);
    if (batch.indexCount > 0)
        vbo.DrawCustomIndices(batch.bindings, batch.indices, batch.indexCount, batch.topology, batch.minFirstVertex,
                              batch.maxEndVertex, batch.vertexCount);
    m_Stats.AddBatch(GetPrimitiveCount(batch.indexCount, batch.topology), batch.vertexCount, batch.objectCount,
                     NowTicks() - batch.startTicks);
    batch.active = false;
}

bool GfxDevice::BeginDynamicBatching(const VertexChannelBindings& bindings, uint32_t channels, int vertexCount,
                                     int indexCount, GfxPrimitiveType topology)
{
    if (m_Batch == nullptr)
        m_Batch = new GfxBatchState();
    GfxBatchState& batch = *m_Batch;
    // Cleared before anything can fail, so that after a false return the add calls write nothing
    // and EndDynamicBatching draws nothing.
    batch.active = false;
    DynamicVBO* dynamic = GetDynamicVBO();
    if (dynamic == nullptr || s_Writers.transformMesh == nullptr)
        return false;
    batch.startTicks = NowTicks();
    batch.bindings = bindings;
    batch.topology = topology;
    batch.channels = channels;
    batch.stride = GetDefaultVertexStride(channels);
    batch.indexCount = 0;
    batch.vertexCount = 0;
    batch.objectCount = 0;
    batch.reservedVertices = vertexCount;
    // Quads are reserved at their expanded size. Strips get no extra here, so the caller's
    // indexCount must already include the joining indices that DynamicBatchMesh counts.
    batch.reservedIndices = IndicesForTopology(indexCount, topology);
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!dynamic->GetChunk(channels, vertexCount, batch.reservedIndices, RenderModeForTopology(topology), &vertices,
                           &indices))
        return false;
    batch.vertexWrite = static_cast<uint8_t*>(vertices);
    batch.indexBegin = static_cast<uint16_t*>(indices);
    batch.active = true;
    return true;
}

int GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, int firstVertex,
                                int vertexCount, const IndexBufferData& indices, size_t firstByte, int indexCount)
{
    GfxBatchState& batch = *m_Batch;
    if (!batch.active)
        return batch.objectCount;
    const bool isStrip = batch.topology == kPrimitiveTriangleStrip;
    const int joins = isStrip ? (batch.vertexCount != 0 ? 2 : 0) + (indexCount & 1) : 0;
    const int written = IndicesForTopology(indexCount, batch.topology) + joins;
    if (batch.vertexCount + vertexCount > batch.reservedVertices || batch.indexCount + written > batch.reservedIndices ||
        indices.indices == nullptr)
    {
        ErrorString("Dynamic batch is full; the mesh is left out");
        return batch.objectCount;
    }
    uint16_t* indexWrite = batch.indexBegin + batch.indexCount;
    if (batch.topology == kPrimitiveQuads)
    {
        const uint16_t* quads =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices.indices) + firstByte);
        const int quadCount = indexCount / 4;
        uint16_t* end = ExpandQuadsToTriangles(quads, quadCount, indexWrite, size_t(quadCount) * 12);
        // Unsigned 16-bit wraparound makes a downward shift work: with 10 vertices batched and
        // firstVertex 100 the offset is 65446, and index 103 becomes 13.
        const uint16_t offset = uint16_t(batch.vertexCount - firstVertex);
        for (uint16_t* p = indexWrite; p != end; ++p)
            *p = uint16_t(*p + offset);
        batch.indexCount += int(end - indexWrite);
    }
    else
        batch.indexCount += CopyIndicesWithOffset(indexWrite, indices.indices, firstByte, indexCount, firstVertex,
                                                  batch.vertexCount, isStrip);
    batch.vertexWrite = s_Writers.transformMesh(batch.vertexWrite, matrix, vertices, firstVertex, vertexCount,
                                                batch.channels);
    // Raised only after the indices are written, because they are rebased on the number of
    // vertices before this mesh.
    batch.vertexCount += vertexCount;
    return ++batch.objectCount;
}

int GfxDevice::DynamicBatchSprite(const Matrix4x4f& matrix, const void* vertices, int vertexCount,
                                  const uint16_t* indices, int indexCount, ColorRGBA32 color)
{
    GfxBatchState& batch = *m_Batch;
    if (!batch.active || s_Writers.transformSprite == nullptr)
        return batch.objectCount;
    if (batch.vertexCount + vertexCount > batch.reservedVertices ||
        batch.indexCount + indexCount > batch.reservedIndices)
    {
        ErrorString("Dynamic batch is full; the sprite is left out");
        return batch.objectCount;
    }
    // The writer receives both write positions, and the vertex count before this sprite as the
    // base for its indices.
    batch.vertexWrite = s_Writers.transformSprite(batch.vertexWrite, batch.indexBegin + batch.indexCount,
                                                  batch.channels, matrix, vertices, vertexCount, indices, indexCount,
                                                  color, batch.vertexCount);
    batch.indexCount += indexCount;
    batch.vertexCount += vertexCount;
    return ++batch.objectCount;
}

void GfxDevice::EndDynamicBatching(int transformType)
{
    GfxBatchState& batch = *m_Batch;
    if (!batch.active)
        return;
    DynamicVBO* dynamic = GetDynamicVBO();
    // The chunk is closed with the counts really used, which can be below the reservation, before
    // it is drawn.
    dynamic->ReleaseChunk(batch.vertexCount, batch.indexCount);
    Matrix4x4f identity;
    identity.SetIdentity();
    SetWorldMatrixAndType(identity, transformType);
    dynamic->DrawChunk(batch.bindings);
    // Quads were expanded as they were added, so indexCount counts triangle indices: two quads are
    // 12 indices and 4 triangles.
    const GfxPrimitiveType drawn = batch.topology == kPrimitiveQuads ? kPrimitiveTriangles : batch.topology;
    m_Stats.AddBatch(GetPrimitiveCount(batch.indexCount, drawn), batch.vertexCount, batch.objectCount,
                     NowTicks() - batch.startTicks);
    batch.active = false;
}

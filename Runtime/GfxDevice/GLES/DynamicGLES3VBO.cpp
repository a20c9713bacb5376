/*
 * Lends the caller memory for one chunk of vertices and indices, then turns what was written into
 * a GL draw. GetChunk picks mapped buffer or client memory separately for vertices and indices,
 * ReleaseChunk flushes or uploads the part actually used, and DrawChunk binds attributes from
 * whichever source holds the data. A null m_VertexBuffer or m_IndexBuffer after release means that
 * half is drawn from client memory. The calls must come in that order, and ResetChunk returns the
 * object to its empty state after a draw, a failed request or an abandoned chunk. The quad index
 * buffer lives outside this cycle and is kept between chunks.
 */
#include "Runtime/GfxDevice/GLES/DynamicGLES3VBO.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/DynamicChunkDrawGLES.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/VertexArraysGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <algorithm>

namespace {
const int kGLES3ChunkGranularity = 64;
// With explicit flushing, only ranges passed to FlushMappedRange are sure to reach the buffer.
// Invalidation discards the old contents, so a writer must fill every byte it later draws.
const GLbitfield kChunkMapAccess = GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT;

// When this is false, every chunk starts in client memory, whatever its size.
bool WritesMappedChunks()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.useMappedBufferWrites && !caps.avoidMappedDynamicBuffers;
}

/// Room for `bytes` in a mapped pooled buffer of the binding, or null (the buffer released).
void* MapPooledBuffer(DataBufferGLES30*& buffer, int bytes, DataBufferBinding binding)
{
    buffer = DataBufferPoolGLES30::Get().Acquire(bytes, binding);
    void* memory = buffer->Map(0, bytes, kChunkMapAccess);
    if (memory == nullptr) {
        buffer->Release();
        buffer = nullptr;
    }
    return memory;
}

/// Flushes and unmaps a mapped chunk buffer, or uploads more than kUploadedChunkBytes of client
/// memory into a new pooled buffer.
void FinishChunkBuffer(DataBufferGLES30*& buffer, bool& mapped, int bytes, const void* client,
                       DataBufferBinding binding)
{
    // Rounding the used size the same way as the requested size keeps the range inside the room
    // acquired in GetChunk, as long as no more is used than was requested.
    const int rounded = RoundUp(bytes, kGLES3ChunkGranularity);
    if (mapped) {
        buffer->FlushMappedRange(0, rounded);
        buffer->Unmap();
        // Clearing the flag keeps ResetChunk from unmapping the buffer a second time.
        mapped = false;
    } else if (bytes > DynamicGLES3VBO::kUploadedChunkBytes) {
        // The test looks at bytes used, not bytes requested. With a stride of 24, a client chunk
        // released with 40 vertices (960 bytes) stays in client memory, while 50 vertices (1200
        // bytes) are uploaded as 1216.
        buffer = DataBufferPoolGLES30::Get().Acquire(rounded, binding);
        buffer->Upload(0, rounded, client);
    }
}
}

DynamicGLES3VBO::DynamicGLES3VBO(GfxDeviceGLES30& device) : m_Device(device) {}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    ResetChunk();
    if (m_QuadIndexBuffer != nullptr)
        m_QuadIndexBuffer->Release();
}

// Drops the chunk in whatever state it is: lent and still mapped, released, or already empty. A
// mapped buffer is unmapped before it goes back to the pool. The client vectors keep their size
// for the next chunk.
void DynamicGLES3VBO::ResetChunk()
{
    for (DataBufferGLES30** buffer : {&m_VertexBuffer, &m_IndexBuffer}) {
        bool& mapped = buffer == &m_VertexBuffer ? m_VertexMapped : m_IndexMapped;
        if (*buffer != nullptr) {
            if (mapped)
                (*buffer)->Unmap();
            (*buffer)->Release();
        }
        *buffer = nullptr;
        mapped = false;
    }
    m_ChunkVertexCount = m_ChunkIndexCount = 0;
    m_ChunkChannels = 0;
    m_LendsChunk = false;
}

bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, int maxVertices, int maxIndices,
                               DynamicVBORenderMode renderMode, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    *outIndices = nullptr;
    if (!IsChunkRequestValid(maxVertices, maxIndices, renderMode))
        return false;
    // A chunk lent or released but never drawn gives its buffers back first.
    ResetChunk();
    // Zero channels is also the mark of an empty chunk, which DrawChunk checks.
    m_ChunkChannels = channelMask & kShaderChannelAllMask;
    m_ChunkStride = GetDefaultVertexStride(m_ChunkChannels);
    m_RenderMode = renderMode;
    const bool mapped = WritesMappedChunks();

    const int vertexBytes = maxVertices * m_ChunkStride;
    const int roundedVertexBytes = RoundUp(vertexBytes, kGLES3ChunkGranularity);
    // The threshold is compared with the unrounded size. With a stride of 24, 40 vertices (960
    // bytes) go to client memory, while 41 (984 bytes) map a buffer of 1024.
    if (mapped && vertexBytes >= kMappedChunkBytes) {
        *outVertices = MapPooledBuffer(m_VertexBuffer, roundedVertexBytes, kDataBufferVertexDynamic);
        if (*outVertices == nullptr) {
            ResetChunk();
            return false;
        }
        m_VertexMapped = true;
    } else if (roundedVertexBytes != 0) {
        if (m_ClientVertices.size() < size_t(roundedVertexBytes))
            m_ClientVertices.resize(size_t(roundedVertexBytes));
        *outVertices = m_ClientVertices.data();
    }

    // Modes without indices ignore maxIndices, so the index size is zero and the caller's index
    // pointer stays null.
    m_ChunkMaxIndices = IsIndexedMode(renderMode) ? maxIndices : 0;
    const int indexBytes = m_ChunkMaxIndices * int(sizeof(uint16_t));
    const int roundedIndexBytes = RoundUp(indexBytes, kGLES3ChunkGranularity);
    if (mapped && indexBytes >= kMappedChunkBytes) {
        *outIndices = MapPooledBuffer(m_IndexBuffer, roundedIndexBytes, kDataBufferIndexDynamic);
        if (*outIndices == nullptr) {
            // The vertex buffer may already be mapped here. ResetChunk unmaps and releases it, so
            // the pointer handed out above must be cleared as well.
            ResetChunk();
            *outVertices = nullptr;
            return false;
        }
        m_IndexMapped = true;
    } else if (roundedIndexBytes != 0) {
        // The vector counts 16-bit elements while the request is in bytes. The rounded size is a
        // multiple of 64, so the division is exact.
        if (m_ClientIndices.size() * sizeof(uint16_t) < size_t(roundedIndexBytes))
            m_ClientIndices.resize(size_t(roundedIndexBytes) / sizeof(uint16_t));
        *outIndices = m_ClientIndices.data();
    }
    m_ChunkMaxVertices = maxVertices;
    // Set only once both halves have memory, so a failed request never leaves a loan open.
    m_LendsChunk = true;
    return true;
}

void DynamicGLES3VBO::ReleaseChunk(int vertexCount, int indexCount)
{
    if (!EndChunkLoan(vertexCount, indexCount))
        return;
    FinishChunkBuffer(m_VertexBuffer, m_VertexMapped, vertexCount * m_ChunkStride, m_ClientVertices.data(),
                      kDataBufferVertexDynamic);
    FinishChunkBuffer(m_IndexBuffer, m_IndexMapped, indexCount * int(sizeof(uint16_t)), m_ClientIndices.data(),
                      kDataBufferIndexDynamic);
    m_ChunkVertexCount = vertexCount;
    m_ChunkIndexCount = indexCount;
}

// A buffer filled for more quads also serves fewer, so it is rebuilt only when it is missing, has
// no storage or is too small.
DataBufferGLES30* DynamicGLES3VBO::PrepareQuadIndexBuffer(int quads)
{
    const int bytes = quads * kQuadTriangleIndices * int(sizeof(uint16_t));
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->HasStorage() && m_QuadIndexBuffer->GetSize() >= bytes)
        return m_QuadIndexBuffer;
    std::vector<uint16_t> indices(size_t(quads) * kQuadTriangleIndices);
    FillQuadTriangleIndices(indices.data(), quads);
    // A busy buffer is swapped for another from the pool instead of having its storage respecified
    // while in use.
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsBusy()) {
        m_QuadIndexBuffer->Release();
        m_QuadIndexBuffer = nullptr;
    }
    if (m_QuadIndexBuffer == nullptr)
        m_QuadIndexBuffer = DataBufferPoolGLES30::Get().Acquire(bytes, kDataBufferIndexStatic);
    m_QuadIndexBuffer->AllocateStorage(bytes, indices.data());
    return m_QuadIndexBuffer;
}

void DynamicGLES3VBO::DrawChunk(const VertexChannelBindings& bindings)
{
    const int v = m_ChunkVertexCount;
    const int i = m_ChunkIndexCount;
    // A chunk still lent is left untouched so its writer can go on; any other undrawable chunk is
    // dropped. Since a finished draw resets the channels to zero, a second DrawChunk call does
    // nothing.
    if (m_LendsChunk || m_ChunkChannels == 0 || v == 0 || (IsIndexedMode(m_RenderMode) && i == 0)) {
        if (!m_LendsChunk)
            ResetChunk();
        return;
    }
    // With a buffer bound, GL reads the attribute pointer as a byte offset, so the base is null;
    // otherwise it is a real client address.
    const uint8_t* base = m_VertexBuffer != nullptr ? nullptr : m_ClientVertices.data();
    const GLuint vertexBuffer = m_VertexBuffer != nullptr ? m_VertexBuffer->GetName() : 0;
    VertexAttribGLES30 channels[kShaderChannelCount];
    // Channels are interleaved in ascending channel order, and absent ones take no space. The
    // writer of the chunk must use the same layout.
    size_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        if (!(m_ChunkChannels & (1u << channel)))
            continue;
        VertexAttribGLES30& attrib = channels[channel];
        attrib.buffer = vertexBuffer;
        attrib.offset = base + offset;
        attrib.format = GetDefaultChannelFormat(channel);
        attrib.dimension = GetDefaultChannelDimension(channel);
        attrib.stride = m_ChunkStride;
        offset += size_t(GetDefaultChannelByteSize(channel));
    }
    // The range test comes first because a binding may hold a value that is no channel, and
    // shifting by it would be undefined.
    const auto present = [this](int channel) {
        return channel >= 0 && channel < kShaderChannelCount && (m_ChunkChannels & (1u << channel)) != 0;
    };
    VertexAttribSetGLES30 set;
    for (int attrib = 0; attrib < kVertexAttribCountGLES30; ++attrib) {
        const int input = kVertexAttribInputsGLES30[attrib];
        const int channel = bindings.inputs[input];
        if ((bindings.targetMask & (1u << input)) && present(channel))
            set.Set(attrib, channels[channel]);
    }
    set.AddTexGenAttribs(m_Device.GetTexGenChannelNeeds(), (bindings.sourceMask & kShaderChannelVertexMask) != 0,
                         present(kShaderChannelVertex) ? &channels[kShaderChannelVertex] : nullptr,
                         (bindings.sourceMask & kShaderChannelNormalMask) != 0,
                         present(kShaderChannelNormal) ? &channels[kShaderChannelNormal] : nullptr);

    m_Device.SetDrawPrimitive(DynamicChunkPrimitive(m_RenderMode));
    m_Device.SetVertexColorPresent(bindings.inputs[kVertexAttribInputsGLES30[1]] == kShaderChannelColor &&
                                   present(kShaderChannelColor));
    m_Device.BeforeDrawCall(false);
    ApplyVertexAttribSetGLES30(set);

    const void* indices = nullptr;
    if (m_IndexBuffer != nullptr) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer->GetName());
    } else {
        // A buffer left bound here would make GL take the client pointer as an offset into it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        indices = m_ClientIndices.empty() ? nullptr : m_ClientIndices.data();
    }
    DataBufferGLES30* quadIndices = nullptr;
    if (m_RenderMode == kDrawQuads) {
        // The division rounds down, so vertices beyond the last whole quad are not drawn.
        quadIndices = PrepareQuadIndexBuffer(v / kQuadCorners);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices->GetName());
    }
    const int primitives =
        DrawDynamicChunkGLES(m_RenderMode, v, i, indices, kQuadTriangleIndices * (v / kQuadCorners));
    if (quadIndices != nullptr) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        quadIndices->MarkUsed();
    }
    // A negative result drops the chunk without counting a draw call.
    if (primitives < 0) {
        ResetChunk();
        return;
    }
    // Buffers are marked used before ResetChunk, which hands them to the pool and clears the
    // pointers.
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->MarkUsed();
    if (m_IndexBuffer != nullptr) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_IndexBuffer->MarkUsed();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_Device.GetFrameStats().AddDrawCall(primitives, v);
    ResetChunk();
}

void DynamicGLES3VBO::RecreateBuffers()
{
    // The buffers of the lost context are abandoned, never handed back for reuse.
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    // This must precede ResetChunk, which would otherwise unmap and release the chunk's buffers
    // into the pool. The quad index buffer needs its own call because ResetChunk does not touch
    // it.
    pool.Abandon(m_VertexBuffer);
    pool.Abandon(m_IndexBuffer);
    pool.Abandon(m_QuadIndexBuffer);
    m_VertexMapped = m_IndexMapped = false;
    ResetChunk();
}

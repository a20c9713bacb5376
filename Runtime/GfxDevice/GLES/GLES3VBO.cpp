/*
 * Keeps each vertex stream and the indices in buffers taken from a shared pool and draws them,
 * where possible, through cached vertex arrays. Every stream has a ring of buffers, and its ring
 * index picks the one that mapping, attribute setup and draws use; DrawCommon marks those buffers
 * used, and MapStream steps on from a busy one. A vertex array records buffer names but is looked
 * up by ring indices, so replacing the buffers means clearing that cache too. CPU copies serve
 * quad expansion, writes without mapping and rebuilding after a context loss.
 */
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/StateTranslationGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace {
// Each stream's ring index takes this many bits of the 32-bit vertex array key, which gives room
// for four streams and ring indices up to 255.
const int kRingKeyBits = 8;
}

GLES3VBO::GLES3VBO(GfxDeviceGLES30& device) : m_Device(device) {}

GLES3VBO::~GLES3VBO()
{
    DeleteGLBuffers();
}

DataBufferBinding GLES3VBO::StreamBinding(int stream) const
{
    return m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferVertexDynamic : kDataBufferVertexStatic;
}

const DataBufferGLES30* GLES3VBO::GetStreamBuffer(int stream) const
{
    const StreamBuffers& buffers = m_StreamBuffers[stream];
    return buffers.buffers[buffers.ring];
}

// Returns the buffer stream 0 draws from at present, without stepping the ring; null while there
// is none.
DataBufferGLES30* GLES3VBO::GetTransformFeedbackOutput()
{
    StreamBuffers& buffers = m_StreamBuffers[0];
    return buffers.buffers[buffers.ring];
}

int GLES3VBO::GetVertexArrayCount() const
{
    int count = 0;
    for (const VertexArrayEntry& entry : m_VertexArrays)
        count += entry.vertexArray != nullptr ? 1 : 0;
    return count;
}

// Empties every ring slot but keeps the ring index, and UpdateVertexData puts its new buffer at
// that index. Callers also clear the vertex arrays, which record the names of these buffers.
void GLES3VBO::ReleaseStreamBuffers()
{
    for (StreamBuffers& stream : m_StreamBuffers) {
        for (DataBufferGLES30*& buffer : stream.buffers) {
            if (buffer != nullptr)
                buffer->Release();
            buffer = nullptr;
        }
        stream.copy.clear();
        stream.copy.shrink_to_fit();
    }
}

// Pass false when the context that made the names is gone: only the CPU records are freed then.
void GLES3VBO::ClearVertexArrays(bool deleteNames)
{
    for (VertexArrayEntry& entry : m_VertexArrays) {
        if (entry.vertexArray != nullptr && deleteNames)
            glDeleteVertexArrays(1, &entry.vertexArray->name);
        delete entry.vertexArray;
        entry = VertexArrayEntry();
    }
    m_NextVertexArray = 0;
}

void GLES3VBO::UpdateVertexData(const VertexBufferData& data)
{
    ReleaseStreamBuffers();
    // The cached keys hold ring indices, not buffer names, so an old entry would match the new
    // buffers and draw from released ones.
    ClearVertexArrays(true);
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    m_VertexCount = std::max(0, data.vertexCount);
    for (int stream = 0; stream < kMaxVertexStreams; ++stream) {
        const StreamInfo& info = data.streams[stream];
        m_Streams[stream].channelMask = info.channelMask;
        m_Streams[stream].offset = int32_t(info.offset);
        m_Streams[stream].stride = info.stride;
        if (info.channelMask == 0)
            continue;
        const size_t size = size_t(m_VertexCount) * info.stride;
        const uint8_t* bytes = data.buffer != nullptr ? data.buffer + info.offset : nullptr;
        // For example, 100 vertices of 32 bytes at offset 1600 end at byte 4800, so a 4000-byte
        // buffer is refused. With its channel mask cleared, the stream counts as absent in
        // MapStream and BuildAttribSet.
        if (bytes != nullptr && size_t(info.offset) + size > size_t(std::max(0, data.bufferSize))) {
            ErrorString("Vertex stream lies outside the vertex data; the stream is not uploaded");
            m_Streams[stream].channelMask = 0;
            continue;
        }
        StreamBuffers& buffers = m_StreamBuffers[stream];
        // Each stream gets a buffer of its own that starts with its first vertex, so the stream's
        // offset in the source data plays no part after this.
        DataBufferGLES30* buffer = pool.Acquire(int(size), StreamBinding(stream));
        buffer->AllocateStorage(int(size), bytes);
        buffers.buffers[buffers.ring] = buffer;
        // Without source data the copy is zeroed at full size, since MapStream may hand it out for
        // writing and RecreateBuffers takes the size from it.
        if (bytes != nullptr)
            buffers.copy.assign(bytes, bytes + size);
        else
            buffers.copy.assign(size, 0);
    }
    std::copy(std::begin(data.channels), std::end(data.channels), std::begin(m_Channels));
}

void GLES3VBO::UpdateIndexData(const IndexBufferData& data)
{
    const int count = data.indices != nullptr ? std::max(0, data.count) : 0;
    const int bytes = count * int(sizeof(uint16_t));
    // A draw may still be reading a busy buffer, so it is given up for another one rather than
    // overwritten.
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsBusy()) {
        m_IndexBuffer->Release();
        m_IndexBuffer = nullptr;
    }
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = DataBufferPoolGLES30::Get().Acquire(
            bytes, m_IndicesDynamic ? kDataBufferIndexDynamic : kDataBufferIndexStatic);
    m_IndexBuffer->AllocateStorage(bytes, data.indices);
    // DrawVBO checks ranges against this copy and expands quads from it, and RecreateBuffers
    // uploads it again. Null indices come with a count of 0, which leaves it empty.
    m_Indices.assign(data.indices, data.indices + count);
}

bool GLES3VBO::MapStream(VertexStreamData& out, int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams || m_Streams[stream].channelMask == 0)
        return false;
    StreamBuffers& buffers = m_StreamBuffers[stream];
    const int size = m_VertexCount * m_Streams[stream].stride;
    // The ring moves only when the current buffer is busy, and a slot gets its buffer the first
    // time it is reached. The new index also changes the key in FindVertexArray, so the next draw
    // uses a vertex array that names the new buffer.
    if (buffers.buffers[buffers.ring] != nullptr && buffers.buffers[buffers.ring]->IsBusy()) {
        buffers.ring = (buffers.ring + 1) % kRingSize;
        if (buffers.buffers[buffers.ring] == nullptr)
            buffers.buffers[buffers.ring] = DataBufferPoolGLES30::Get().Acquire(size, StreamBinding(stream));
    }
    DataBufferGLES30* buffer = buffers.buffers[buffers.ring];
    if (buffer == nullptr)
        return false;
    uint8_t* memory = buffers.copy.data();
    // Invalidation discards the old contents, so the caller has to write every vertex of the
    // stream. Without mapped writes the caller fills the CPU copy, and UnmapStream uploads it.
    if (GetGraphicsCaps().useMappedBufferWrites)
        memory = static_cast<uint8_t*>(buffer->Map(0, size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
    if (memory == nullptr)
        return false;
    out.buffer = memory;
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = m_VertexCount;
    // Set only on success, so UnmapStream ignores a stream whose mapping failed.
    m_StreamMapped[stream] = 1;
    return true;
}

void GLES3VBO::UnmapStream(int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams || !m_StreamMapped[stream])
        return;
    m_StreamMapped[stream] = 0;
    StreamBuffers& buffers = m_StreamBuffers[stream];
    DataBufferGLES30* buffer = buffers.buffers[buffers.ring];
    if (buffer == nullptr)
        return;
    if (GetGraphicsCaps().useMappedBufferWrites)
        buffer->Unmap();
    else
        buffer->AllocateStorage(m_VertexCount * m_Streams[stream].stride, buffers.copy.data());
}

// The result holds the buffer names of the current ring indices, so it is valid only until a ring
// moves or the buffers are replaced.
VertexAttribSetGLES30 GLES3VBO::BuildAttribSet(const VertexChannelBindings& bindings) const
{
    // Returns false, with the attribute untouched, when the mesh lacks the channel, its stream
    // does not list it or the stream has no buffer.
    const auto channelAttrib = [this](int channel, VertexAttribGLES30& attrib) {
        if (channel < 0 || channel >= kShaderChannelCount || !m_Channels[channel].IsValid())
            return false;
        const ChannelInfo& info = m_Channels[channel];
        if (info.stream >= kMaxVertexStreams || !(m_Streams[info.stream].channelMask & (1u << channel)))
            return false;
        const StreamBuffers& buffers = m_StreamBuffers[info.stream];
        const DataBufferGLES30* buffer = buffers.buffers[buffers.ring];
        if (buffer == nullptr)
            return false;
        attrib.buffer = buffer->GetName();
        // This is the offset inside one vertex; the stream's own offset is not added, because its
        // buffer starts at the stream.
        attrib.offset = reinterpret_cast<const void*>(uintptr_t(info.offset));
        attrib.format = info.format;
        attrib.dimension = info.dimension;
        attrib.stride = m_Streams[info.stream].stride;
        return true;
    };
    VertexAttribSetGLES30 set;
    for (int attrib = 0; attrib < kVertexAttribCountGLES30; ++attrib) {
        const int input = kVertexAttribInputsGLES30[attrib];
        VertexAttribGLES30 value;
        if ((bindings.targetMask & (1u << input)) && channelAttrib(bindings.inputs[input], value))
            set.Set(attrib, value);
    }
    // Texture coordinate generation may need the mesh's position and normal besides the bound
    // inputs, so both are looked up here and passed as null when the mesh has none.
    VertexAttribGLES30 position, normal;
    const bool hasPosition = channelAttrib(kShaderChannelVertex, position);
    const bool hasNormal = channelAttrib(kShaderChannelNormal, normal);
    set.AddTexGenAttribs(m_Device.GetTexGenChannelNeeds(), (bindings.sourceMask & kShaderChannelVertexMask) != 0,
                         hasPosition ? &position : nullptr, (bindings.sourceMask & kShaderChannelNormalMask) != 0,
                         hasNormal ? &normal : nullptr);
    return set;
}

// Null is a normal result: DrawCommon then sets the attributes directly.
VertexArrayGLES30* GLES3VBO::FindVertexArray(const VertexChannelBindings& bindings)
{
    const TexGenChannelNeeds needs = m_Device.GetTexGenChannelNeeds();
    // Generated coordinates add attributes that the key does not record, so such draws bypass the
    // cache.
    if (needs.positionUnits != 0 || needs.normalUnits != 0)
        return nullptr;
    // With the last two streams at ring indices 1 and 2 and the others at 0, the key is 1 * 256 +
    // 2 = 258.
    uint32_t key = 0;
    for (const StreamBuffers& buffers : m_StreamBuffers)
        key = (key << kRingKeyBits) | uint32_t(buffers.ring);
    for (const VertexArrayEntry& entry : m_VertexArrays)
        if (entry.vertexArray != nullptr && entry.key == key && entry.bindings == bindings &&
            entry.bindings.directlyWired == bindings.directlyWired)
            return entry.vertexArray;
    // Slots fill in order and nothing is evicted. Once the cache is full the next slot is taken,
    // and new combinations get null until ClearVertexArrays empties it.
    VertexArrayEntry& slot = m_VertexArrays[m_NextVertexArray];
    if (slot.vertexArray != nullptr)
        return nullptr;
    VertexArrayGLES30* vertexArray = new VertexArrayGLES30();
    vertexArray->attribs = BuildAttribSet(bindings);
    vertexArray->name = CreateVertexArrayGLES30(vertexArray->attribs);
    slot.key = key;
    slot.bindings = bindings;
    slot.vertexArray = vertexArray;
    m_NextVertexArray = (m_NextVertexArray + 1) % kVertexArrayCacheSize;
    return vertexArray;
}

void GLES3VBO::DrawCommon(DataBufferGLES30* indexBuffer, const VertexChannelBindings& bindings,
                          GfxPrimitiveType topology, int indexCount, size_t offset, int vertexCount)
{
    if (indexBuffer == nullptr)
        return;
    VertexArrayGLES30* vertexArray = FindVertexArray(bindings);
    m_Device.SetVertexColorPresent(bindings.inputs[kInputColor] == kShaderChannelColor &&
                                   m_Channels[kShaderChannelColor].IsValid());
    m_Device.SetDrawPrimitive(topology);
    m_Device.BeforeDrawCall(false);
    if (vertexArray != nullptr)
        glBindVertexArray(vertexArray->name);
    else
        ApplyVertexAttribSetGLES30(BuildAttribSet(bindings));
    // The element buffer binding belongs to the bound vertex array, so it is set after the array
    // is bound and reset before the array is unbound. A cached array thus keeps no link to the
    // index buffer of one draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->GetName());
    const uint64_t start = GetMonotonicNanoseconds();
    GetGLESStateFunctions().drawElements(TranslatePrimitiveGLES(topology), indexCount, GL_UNSIGNED_SHORT,
                                         reinterpret_cast<const void*>(offset));
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.AddDrawCall(std::max(0, GetPrimitiveCount(indexCount, topology)), vertexCount);
    stats.counters.drawTicks += int64_t(GetMonotonicNanoseconds() - start);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (vertexArray != nullptr)
        glBindVertexArray(0);
    // These marks are what IsBusy relies on when MapStream and UpdateIndexData decide whether a
    // buffer can be written again.
    for (StreamBuffers& buffers : m_StreamBuffers)
        if (buffers.buffers[buffers.ring] != nullptr)
            buffers.buffers[buffers.ring]->MarkUsed();
    indexBuffer->MarkUsed();
}

void GLES3VBO::DrawFromTemporaryIndices(const VertexChannelBindings& bindings, const uint16_t* indices,
                                        int indexCount, GfxPrimitiveType topology, int vertexCount)
{
    const int bytes = indexCount * int(sizeof(uint16_t));
    DataBufferGLES30* buffer = DataBufferPoolGLES30::Get().Acquire(bytes, kDataBufferIndexDynamic);
    buffer->Upload(0, bytes, indices);
    DrawCommon(buffer, bindings, topology, indexCount, 0, vertexCount);
    // DrawCommon has marked the buffer as used before it is given back here.
    buffer->Release();
}

void GLES3VBO::DrawVBO(const VertexChannelBindings& bindings, size_t firstByte, int indexCount,
                       GfxPrimitiveType topology, int, int vertexCount)
{
    const size_t indexBytes = m_Indices.size() * sizeof(uint16_t);
    // With 36 indices (72 bytes) and firstByte 60, six indices are left: a count of 6 passes and 7
    // is refused. The subtraction is done only after firstByte is known to lie inside, so it
    // cannot wrap.
    if (indexCount <= 0 || firstByte % sizeof(uint16_t) != 0 || firstByte > indexBytes ||
        size_t(indexCount) > (indexBytes - firstByte) / sizeof(uint16_t)) {
        if (indexCount > 0)
            ErrorString("DrawVBO: the index range lies outside the index buffer");
        return;
    }
    if (topology != kPrimitiveQuads) {
        DrawCommon(m_IndexBuffer, bindings, topology, indexCount, firstByte, vertexCount);
        return;
    }
    // Two quads, 8 indices, become 12 triangle indices. They are drawn as kPrimitiveTriangles, so
    // DrawCommon's primitive count comes out as 4 without a special case for quads.
    const int quads = indexCount / kQuadCorners;
    std::vector<uint16_t> triangles(size_t(quads) * kQuadTriangleIndices);
    ExpandQuadsToTriangles(m_Indices.data() + firstByte / sizeof(uint16_t), quads, triangles.data(),
                           triangles.size() * sizeof(uint16_t));
    DrawFromTemporaryIndices(bindings, triangles.data(), int(triangles.size()), kPrimitiveTriangles, vertexCount);
}

void GLES3VBO::DrawCustomIndices(const VertexChannelBindings& bindings, const uint16_t* indices, int indexCount,
                                 GfxPrimitiveType topology, int vertexRangeBegin, int vertexRangeEnd, int)
{
    if (indices == nullptr || indexCount <= 0)
        return;
    // The vertex range serves only the statistics: 10 to 34 is counted as 24 vertices.
    DrawFromTemporaryIndices(bindings, indices, indexCount, topology, vertexRangeEnd - vertexRangeBegin);
}

// Runs after a context loss, when the old names mean nothing any more, so the buffers are
// abandoned instead of released and new ones are filled from the CPU copies.
void GLES3VBO::RecreateBuffers()
{
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    if (m_IndexBuffer != nullptr) {
        // Read first, because the old buffer may not be used once it is abandoned.
        const DataBufferBinding binding = m_IndexBuffer->GetBinding();
        pool.Abandon(m_IndexBuffer);
        const int bytes = int(m_Indices.size() * sizeof(uint16_t));
        m_IndexBuffer = pool.Acquire(bytes, binding);
        m_IndexBuffer->AllocateStorage(bytes, m_Indices.data());
    }
    for (int stream = 0; stream < kMaxVertexStreams; ++stream) {
        StreamBuffers& buffers = m_StreamBuffers[stream];
        for (DataBufferGLES30*& buffer : buffers.buffers)
            pool.Abandon(buffer);
        // Only slot 0 is refilled, so the ring has to restart there; MapStream acquires the others
        // when it reaches them.
        buffers.ring = 0;
        if (m_Streams[stream].channelMask == 0 || buffers.copy.empty())
            continue;
        buffers.buffers[0] = pool.Acquire(int(buffers.copy.size()), StreamBinding(stream));
        buffers.buffers[0]->AllocateStorage(int(buffers.copy.size()), buffers.copy.data());
    }
    // The old arrays would match the reset ring indices while naming dead buffers. Their names are
    // not passed to GL, where the same numbers could belong to objects of the new context.
    ClearVertexArrays(false);
}

// Adds up all ring buffers, not just the current ones, so a dynamic stream can count several times
// its size.
int GLES3VBO::GetGpuMemorySize() const
{
    int size = m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0;
    for (const StreamBuffers& buffers : m_StreamBuffers)
        for (const DataBufferGLES30* buffer : buffers.buffers)
            size += buffer != nullptr ? buffer->GetSize() : 0;
    return size;
}

// The index copy is emptied too, so DrawVBO refuses every range until UpdateIndexData supplies new
// indices. Vertex array names are deleted only while a context is current.
void GLES3VBO::DeleteGLBuffers()
{
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Release();
    m_IndexBuffer = nullptr;
    m_Indices.clear();
    ReleaseStreamBuffers();
    ClearVertexArrays(EAGLContext::GetCurrentContext() != nullptr);
}

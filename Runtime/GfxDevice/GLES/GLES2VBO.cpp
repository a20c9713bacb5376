/*
 * Uploads one mesh's vertices and 16-bit indices and draws them with OpenGL ES 2.0. The two update
 * methods choose between a GL buffer and client memory, and the draw methods follow that choice
 * and meet in DrawCommon, where a buffer name of 0 stands for client memory. MapStream moves
 * m_CurrentBuffer to the ring buffer about to be written, and UnmapStream and later draws use the
 * same index, so a mapped stream has to be unmapped before the mesh is drawn. After a context loss
 * the names are zeroed and refilled from the CPU data still held.
 */
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/GfxDevice/GLES/BufferMemoryGLES20.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/StateTranslationGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace {
/// Dynamic data up to this size may be drawn from client memory.
const int kClientArrayMaxBytes = 1024;

// The entry point is stored untyped, so MapStream casts it to this signature before calling it.
typedef void* (*MapBufferRangeFunction)(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access);
}

GLES2VBO::GLES2VBO(GfxDeviceGLES20& device) : m_Device(device) {}

// With no current context GL cannot be called, so only the memory tracking of the names is
// dropped.
GLES2VBO::~GLES2VBO()
{
    if (EAGLContext::GetCurrentContext() != nullptr) {
        DeleteGLBuffers();
    } else {
        for (GLuint name : m_VertexBuffers)
            UntrackGLBuffer(name);
        UntrackGLBuffer(m_IndexBuffer);
    }
}

int GLES2VBO::GetVertexBufferCount() const
{
    int count = 0;
    for (GLuint name : m_VertexBuffers)
        count += name != 0 ? 1 : 0;
    return count;
}

// A zero name counts as a loss only while the vertices are meant to be in a GL buffer; in
// client-memory mode the answer is false whatever the names are.
bool GLES2VBO::IsVertexBufferLost() const
{
    return m_VertexBuffers[m_CurrentBuffer] == 0 && m_UsesVertexGLBuffer;
}

void GLES2VBO::UpdateVertexData(const VertexBufferData& data)
{
    BufferAllVertices(data);
    const int size = m_DataSize;
    const bool dynamic = IsDynamic();
    // Storage is kept while the data fits: with 4096 bytes held, 3000 new bytes need no
    // respecifying and 5000 do. Names generated below have no storage yet, so they force it.
    bool respecify = size > m_VertexBufferSize;
    if (m_VertexBuffers[0] == 0) {
        GL().genBuffers(dynamic ? kRingSize : 1, m_VertexBuffers);
        respecify = true;
    } else if (dynamic && m_VertexBuffers[1] == 0) {
        // The mesh has become dynamic: buffer 0 exists already, so only the rest of the ring is
        // generated.
        GL().genBuffers(kRingSize - 1, m_VertexBuffers + 1);
        respecify = true;
    } else if (!dynamic && m_VertexBuffers[1] != 0) {
        DeleteTrackedGLBuffer(m_VertexBuffers[1]);
        DeleteTrackedGLBuffer(m_VertexBuffers[2]);
    }
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Only small dynamic data stays in client memory, the limit included: 32 vertices of 32 bytes
    // make 1024 bytes and stay, 33 make 1056 and go to the GL buffers.
    m_UsesVertexGLBuffer =
        !(dynamic && GetGraphicsCaps().useClientArraysForDynamic && size <= kClientArrayMaxBytes);
    if (m_UsesVertexGLBuffer) {
        UploadVertices(respecify);
        // Once GL holds the data the CPU copy can go, except that a readable stream is read from
        // it and a dynamic one may be written through it in MapStream.
        if (!HasStreamWithMode(kStreamModeReadable) && !dynamic)
            UnbufferVertexData();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The ring buffers all hold the same bytes after an upload, so drawing can restart at the
    // first.
    m_CurrentBuffer = 0;
}

// Needs the CPU copy and does nothing without it. The last buffer written stays bound to
// GL_ARRAY_BUFFER, so the callers unbind it.
void GLES2VBO::UploadVertices(bool respecify)
{
    if (m_Data == nullptr)
        return;
    const bool bufferData = GetGraphicsCaps().useBufferDataForUpdates;
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    // Filling the whole ring costs up to three uploads, but every buffer then has storage and
    // valid data when MapStream moves on to it.
    for (GLuint name : m_VertexBuffers) {
        if (name == 0)
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        if (respecify || bufferData)
            GL().bufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data, m_VertexUsage);
        else
            GL().bufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_Data);
        if (respecify)
            TrackGLBuffer(name, m_DataSize);
        ++stats.counters.vboUploads;
        stats.counters.vboUploadBytes += m_DataSize;
    }
    if (respecify)
        m_VertexBufferSize = m_DataSize;
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& data)
{
    // Only the pointer is kept, so the caller's array has to outlive its use here: client-memory
    // draws, quad draws and RecreateBuffers all read it later.
    m_IndexData = data.indices;
    m_IndexCount = data.indices != nullptr ? std::max(0, data.count) : 0;
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    const int bytes = int(sizeof(uint16_t)) * m_IndexCount;
    // The limit is tested in bytes: 512 dynamic indices are 1024 bytes and may stay in client
    // memory, 513 go to the GL buffer.
    m_UsesIndexGLBuffer =
        !(m_IndicesDynamic && GetGraphicsCaps().useClientArraysForDynamic) || bytes > kClientArrayMaxBytes;
    // DrawVBO tells the two cases apart by m_IndexBuffer alone, so a buffer left from earlier data
    // has to go when client memory is chosen; the draw would otherwise use its old indices.
    if (m_UsesIndexGLBuffer)
        UploadIndices();
    else
        DeleteTrackedGLBuffer(m_IndexBuffer);
}

// Storage is specified anew on each upload, so unlike the vertices the indices need no check
// against the previous size.
void GLES2VBO::UploadIndices()
{
    const int bytes = int(sizeof(uint16_t)) * m_IndexCount;
    if (m_IndexBuffer == 0)
        GL().genBuffers(1, &m_IndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    GL().bufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_IndexData, m_IndexUsage);
    TrackGLBuffer(m_IndexBuffer, bytes);
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    ++stats.counters.ibUploads;
    stats.counters.ibUploadBytes += bytes;
    m_IndexBufferSize = bytes;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::DrawVBO(const VertexChannelBindings& bindings, size_t firstByte, int indexCount,
                       GfxPrimitiveType topology, int, int vertexCount)
{
    const size_t indexBytes = size_t(m_IndexCount) * sizeof(uint16_t);
    // Comparing with the bytes left, instead of adding, keeps a large count from overflowing. With
    // 12 indices (24 bytes) and firstByte 12, a count of 6 passes and 7 is refused. A count of
    // zero or less returns without an error.
    if (indexCount <= 0 || firstByte % sizeof(uint16_t) != 0 || firstByte > indexBytes ||
        size_t(indexCount) > (indexBytes - firstByte) / sizeof(uint16_t)) {
        if (indexCount > 0)
            ErrorString("DrawVBO: the index range lies outside the index buffer");
        return;
    }
    const GLuint vertexBuffer = m_UsesVertexGLBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;
    if (topology != kPrimitiveQuads) {
        // With an index buffer bound, GL reads this pointer as a byte offset into it; otherwise it
        // is an address in client memory.
        const void* indices = m_IndexBuffer != 0
                                  ? reinterpret_cast<const void*>(firstByte)
                                  : reinterpret_cast<const uint8_t*>(m_IndexData) + firstByte;
        DrawCommon(vertexBuffer, m_IndexBuffer, bindings, indices, indexCount, topology, vertexCount);
        return;
    }
    // ES 2.0 has no quad primitive, so triangles are built from the CPU indices even when a GL
    // index buffer exists. The division drops trailing corners that do not fill a quad.
    const int quads = indexCount / kQuadCorners;
    const size_t triangleBytes = size_t(quads) * kQuadTriangleIndices * sizeof(uint16_t);
    const uint16_t* quadIndices = m_IndexData + firstByte / sizeof(uint16_t);
    if (GetGraphicsCaps().useClientArraysForDynamic) {
        uint16_t* triangles = static_cast<uint16_t*>(ORVEL_MALLOC(kMemTempAlloc, triangleBytes));
        if (triangles == nullptr)
            return;
        ExpandQuadsToTriangles(quadIndices, quads, triangles, triangleBytes);
        DrawCommon(vertexBuffer, 0, bindings, triangles, quads * kQuadTriangleIndices, topology, vertexCount);
        // glDrawElements has read client-side indices by the time it returns, so the block can be
        // freed at once.
        ORVEL_FREE(kMemTempAlloc, triangles);
        return;
    }
    DynamicGLES2VBO& stream = m_Device.GetDynamicVBOGLES20();
    uint16_t* triangles = static_cast<uint16_t*>(stream.BeginStream(GL_ELEMENT_ARRAY_BUFFER, int(triangleBytes), true));
    if (triangles == nullptr)
        return;
    ExpandQuadsToTriangles(quadIndices, quads, triangles, triangleBytes);
    const GLuint indexBuffer = stream.EndStream(true);
    DrawCommon(vertexBuffer, indexBuffer, bindings, nullptr, quads * kQuadTriangleIndices, topology, vertexCount);
}

void GLES2VBO::DrawCustomIndices(const VertexChannelBindings& bindings, const uint16_t* indices, int indexCount,
                                 GfxPrimitiveType topology, int, int, int vertexCount)
{
    if (indices == nullptr || indexCount <= 0)
        return;
    const GLuint vertexBuffer = m_UsesVertexGLBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;
    // The caller's indices serve this draw alone: they are used in place or copied to the shared
    // dynamic stream, and the mesh's own index buffer is left as it is.
    if (GetGraphicsCaps().useClientIndexArrays) {
        DrawCommon(vertexBuffer, 0, bindings, indices, indexCount, topology, vertexCount);
        return;
    }
    DynamicGLES2VBO& stream = m_Device.GetDynamicVBOGLES20();
    const int bytes = indexCount * int(sizeof(uint16_t));
    void* memory = stream.BeginStream(GL_ELEMENT_ARRAY_BUFFER, bytes, true);
    if (memory == nullptr)
        return;
    std::copy(indices, indices + indexCount, static_cast<uint16_t*>(memory));
    const GLuint indexBuffer = stream.EndStream(true);
    DrawCommon(vertexBuffer, indexBuffer, bindings, nullptr, indexCount, topology, vertexCount);
}

// The pointer `indices` is an address when indexBuffer is 0 and a byte offset otherwise. The
// vertex count feeds only the statistics.
void GLES2VBO::DrawCommon(GLuint vertexBuffer, GLuint indexBuffer, const VertexChannelBindings& bindings,
                          const void* indices, int indexCount, GfxPrimitiveType topology, int vertexCount)
{
    if (vertexBuffer == 0 && m_Data == nullptr)
        return;
    uint32_t present = 0;
    for (const VBOStream& stream : m_Streams)
        present |= stream.channelMask;
    // Channels the bindings read but no stream supplies: a source mask of 1011 with 0011 present
    // leaves 1000.
    const uint32_t missing = bindings.sourceMask & ~present;
    m_Device.SetVertexColorPresent(bindings.inputs[kInputColor] == kShaderChannelColor &&
                                   (present & kShaderChannelColorMask) != 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // glVertexAttribPointer captures the GL_ARRAY_BUFFER binding of the moment, so the buffer has
    // to be bound before the attributes are set up.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    VertexChannelArraysGLES arrays;
    size_t offsets[kShaderChannelCount];
    GetChannelOffsetsAndStrides(offsets, arrays.strides);
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        const ChannelInfo& info = m_Channels[channel];
        // One offset serves both cases: a channel at byte 12 is passed as 12 with a GL buffer and
        // as m_Data + 12 without.
        arrays.pointers[channel] = vertexBuffer != 0 ? reinterpret_cast<const void*>(offsets[channel])
                                                     : static_cast<const void*>(m_Data + offsets[channel]);
        arrays.dimensions[channel] = info.dimension;
        arrays.types[channel] = GetVertexChannelTypeGLES20(info.format, info.dimension);
    }
    SetupVertexAttribsGLES20(bindings, arrays, missing, m_Device.GetTexGenChannelNeeds());
    m_Device.SetDrawPrimitive(topology);
    m_Device.BeforeDrawCall(false);

    const uint64_t start = GetMonotonicNanoseconds();
    GL().drawElements(TranslatePrimitiveGLES(topology), indexCount, GL_UNSIGNED_SHORT, indices);
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    // A quad draw arrives here as triangles: two a quad.
    const int primitives =
        topology == kPrimitiveQuads ? indexCount / 3 : std::max(0, GetPrimitiveCount(indexCount, topology));
    stats.AddDrawCall(primitives, vertexCount);
    stats.counters.drawTicks += int64_t(GetMonotonicNanoseconds() - start);
}

bool GLES2VBO::MapStream(VertexStreamData& out, int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return false;
    // The ring moves on only once the mapping is had: after a failed one the draws keep the
    // buffer that holds the data written last.
    int next = IsDynamic() ? (m_CurrentBuffer + 1) % kRingSize : 0;
    // A ring buffer that was not generated cannot be written, so the first one is used instead.
    if (m_VertexBuffers[next] == 0)
        next = 0;
    const VBOStream& layout = m_Streams[stream];
    const int streamBytes = layout.stride * m_VertexCount;
    const bool whole = layout.offset == 0 && streamBytes == m_DataSize;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    // The OES call maps only a complete buffer, so it is accepted only when this stream fills the
    // buffer; a range map can take one stream of several.
    if (m_UsesVertexGLBuffer && (caps.hasMapBufferRange || (caps.hasMapBuffer && whole))) {
        glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[next]);
        uint8_t* first = nullptr;
        if (caps.hasMapBufferRange && entries.mapBufferRange != nullptr) {
            // Invalidating spares the driver from preserving old bytes, so the caller has to write
            // the whole stream. With several streams in the buffer only this range is invalidated,
            // or the others would lose their data.
            const GLbitfield access =
                GL_MAP_WRITE_BIT | (whole ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT);
            first = static_cast<uint8_t*>(reinterpret_cast<MapBufferRangeFunction>(entries.mapBufferRange)(
                GL_ARRAY_BUFFER, layout.offset, streamBytes, access));
        } else if (entries.mapBuffer != nullptr) {
            uint8_t* mapped = static_cast<uint8_t*>(
                reinterpret_cast<MapBufferFunction>(entries.mapBuffer)(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
            first = mapped != nullptr ? mapped + layout.offset : nullptr;
        }
        if (first == nullptr) {
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            return false;
        }
        m_CurrentBuffer = next;
        out.buffer = first;
        out.channelMask = layout.channelMask;
        out.stride = layout.stride;
        out.vertexCount = m_VertexCount;
        // The caller now writes straight to GL memory, which would leave the CPU copy out of date.
        UnbufferVertexData();
        m_StreamMapped[stream] = 1;
        m_MappedWholeBuffer = whole && caps.hasMapBuffer;
        return true;
    }
    // Without a usable GL map the caller writes to the CPU copy. The ring still moves on, so that
    // UnmapStream uploads into the next buffer.
    if (!MapVertexStream(stream, out))
        return false;
    m_CurrentBuffer = next;
    return true;
}

void GLES2VBO::UnmapStream(int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return;
    m_StreamMapped[stream] = 0;
    // Client-memory draws read the written copy directly, so nothing needs uploading.
    if (!m_UsesVertexGLBuffer)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    if (caps.hasMapBufferRange || (caps.hasMapBuffer && m_MappedWholeBuffer)) {
        if (GetGLESEntryPoints().unmapBuffer != nullptr)
            reinterpret_cast<UnmapBufferFunction>(GetGLESEntryPoints().unmapBuffer)(GL_ARRAY_BUFFER);
    } else if (m_Data != nullptr) {
        // The complete CPU copy is sent, whichever stream was written, and only to the current
        // ring buffer.
        if (caps.useBufferDataForUpdates)
            GL().bufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data, m_VertexUsage);
        else
            GL().bufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_Data);
        GfxDeviceStats& stats = m_Device.GetFrameStats();
        ++stats.counters.vboUploads;
        stats.counters.vboUploadBytes += m_DataSize;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeBuffer = false;
}

// Leaves both flags true with zero names, which makes the two lost-buffer queries report a loss.
// The recorded storage size stays, but a zero name makes UpdateVertexData respecify anyway.
void GLES2VBO::ForgetGLBuffers()
{
    for (GLuint& name : m_VertexBuffers) {
        UntrackGLBuffer(name);
        name = 0;
    }
    UntrackGLBuffer(m_IndexBuffer);
    m_IndexBuffer = 0;
    if (!m_UsesVertexGLBuffer)
        UnbufferVertexData();
    m_UsesVertexGLBuffer = true;
    m_UsesIndexGLBuffer = true;
    m_CurrentBuffer = 0;
}

// Restores only what CPU data remains for. Vertices whose copy was dropped keep the name 0, and
// IsVertexBufferLost then tells the owner that a new update is needed.
void GLES2VBO::RecreateBuffers()
{
    const bool hadIndices = m_IndexBufferSize > 0;
    ForgetGLBuffers();
    if (m_Data != nullptr && m_DataSize > 0) {
        GL().genBuffers(IsDynamic() ? kRingSize : 1, m_VertexBuffers);
        UploadVertices(true);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (hadIndices && m_IndexData != nullptr)
        UploadIndices();
}

// Needs a current context, as the destructor checks before calling it.
void GLES2VBO::DeleteGLBuffers()
{
    for (GLuint& name : m_VertexBuffers)
        DeleteTrackedGLBuffer(name);
    DeleteTrackedGLBuffer(m_IndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

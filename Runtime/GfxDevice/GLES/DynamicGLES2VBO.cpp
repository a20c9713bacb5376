/*
 * Lends memory for per-frame geometry and draws it from client arrays or from pools of stream
 * buffers. GetChunk returns client memory, a pool's CPU shadow or a driver mapping; ReleaseChunk
 * sends the written bytes to GL and works out the channel pointers; DrawChunk draws from the
 * buffer filled last. BeginStream and EndStream borrow the same pools and client memory without
 * the chunk bookkeeping, so a stream and a chunk must not be open on the same memory at once. A
 * pool's next position is the buffer to fill, its last position the one to draw.
 */
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/GfxDevice/GLES/BufferMemoryGLES20.h"
#include "Runtime/GfxDevice/GLES/DynamicChunkDrawGLES.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <algorithm>
#include <cstring>

namespace {
const int kClientVertexBytes = 8096;
const int kClientIndexBytes = 4096;
const int kMappedVertexBytes = 32768;
const int kMappedIndexBytes = 8096;
const int kSmallVertexBuffers = 32, kSmallVertexBytes = 8096;
const int kSmallIndexBuffers = 16, kSmallIndexBytes = 4096;
const int kLargeVertexBuffers = 32, kLargeVertexBytes = 32768;
const int kLargeIndexBuffers = 32, kLargeIndexBytes = 16384;
const int kGLES2ChunkGranularity = 1024;
const int kPoolGranularity = 8;
const int kMinChunkVertices = 8;
const int kMemoryAlignment = 32;
const int kColorComponents = 4;

}

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.useClientArraysForDynamic) {
        GrowClientMemory(m_ClientVertices, m_ClientVertexCapacity, kClientVertexBytes);
        GrowClientMemory(m_ClientIndices, m_ClientIndexCapacity, kClientIndexBytes);
        // With client indices too, no pool is made, and BeginStream with forceGL has none to take
        // from. Otherwise the pools are made as well, although chunks keep using the client
        // memory.
        if (caps.useClientIndexArrays)
            return;
    }
    // One buffer a pool is enough here because its storage is respecified for each use. No large
    // pools are made, so ChoosePool falls back to the small ones.
    if (caps.useMappedDynamicBuffers) {
        m_SmallVertexPool = MakePool(GL_ARRAY_BUFFER, 1, kMappedVertexBytes, true);
        m_SmallIndexPool = MakePool(GL_ELEMENT_ARRAY_BUFFER, 1, kMappedIndexBytes, true);
        return;
    }
    m_SmallVertexPool = MakePool(GL_ARRAY_BUFFER, kSmallVertexBuffers, kSmallVertexBytes, false);
    m_SmallIndexPool = MakePool(GL_ELEMENT_ARRAY_BUFFER, kSmallIndexBuffers, kSmallIndexBytes, false);
    m_LargeVertexPool = MakePool(GL_ARRAY_BUFFER, kLargeVertexBuffers, kLargeVertexBytes, false);
    m_LargeIndexPool = MakePool(GL_ELEMENT_ARRAY_BUFFER, kLargeIndexBuffers, kLargeIndexBytes, false);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    DynamicBufferPool** pools[] = {&m_SmallVertexPool, &m_LargeVertexPool, &m_SmallIndexPool, &m_LargeIndexPool};
    for (DynamicBufferPool** pool : pools)
        DestroyPool(*pool);
    // GL is called only with a context current; otherwise just the tracking record goes. A quad
    // buffer that was never made has name 0, which untracking ignores.
    if (m_QuadIndexBuffer != 0 && EAGLContext::GetCurrentContext() != nullptr)
        DeleteTrackedGLBuffer(m_QuadIndexBuffer);
    else
        UntrackGLBuffer(m_QuadIndexBuffer);
    ORVEL_FREE(kMemDynamicGeometry, m_ClientVertices);
    ORVEL_FREE(kMemDynamicGeometry, m_ClientIndices);
}

DynamicBufferPool* DynamicGLES2VBO::MakePool(GLenum target, int count, int size, bool mapped)
{
    DynamicBufferPool* pool = new DynamicBufferPool();
    pool->target = target;
    pool->mapped = mapped;
    const int rounded = RoundUp(size, kPoolGranularity);
    // The shadow is left out only when the driver can really map. A mapped pool without that
    // ability is written through a shadow and uploaded on release.
    if (!(mapped && GetGraphicsCaps().hasMapBuffer)) {
        pool->shadow
            = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemDynamicGeometry, size_t(rounded), kMemoryAlignment));
        if (pool->shadow != nullptr) {
            // Cleared because GeneratePoolNames uploads the shadow as the first contents of each
            // unmapped buffer.
            std::memset(pool->shadow, 0, size_t(rounded));
            pool->shadowCapacity = rounded;
        }
    }
    pool->names.assign(size_t(count), 0);
    pool->sizes.assign(size_t(count), rounded);
    GeneratePoolNames(*pool);
    return pool;
}

void DynamicGLES2VBO::DestroyPool(DynamicBufferPool*& pool)
{
    if (pool == nullptr)
        return;
    const bool contextCurrent = EAGLContext::GetCurrentContext() != nullptr;
    for (GLuint& name : pool->names) {
        if (contextCurrent)
            DeleteTrackedGLBuffer(name);
        else
            UntrackGLBuffer(name);
    }
    ORVEL_FREE(kMemDynamicGeometry, pool->shadow);
    delete pool;
    pool = nullptr;
}

void DynamicGLES2VBO::GeneratePoolNames(DynamicBufferPool& pool)
{
    GL().genBuffers(GLsizei(pool.names.size()), pool.names.data());
    m_CreatedBuffers += int(pool.names.size());
    // Mapped pools get their storage in PreparePool, at the size of each request.
    if (!pool.mapped) {
        for (size_t i = 0; i < pool.names.size(); ++i) {
            glBindBuffer(pool.target, pool.names[i]);
            // Each recorded size is at most the shadow's capacity, since ReleasePool clips to it
            // and the shadow never shrinks, so this upload stays inside the shadow.
            GL().bufferData(pool.target, pool.sizes[i], pool.shadow, GL_STREAM_DRAW);
            TrackGLBuffer(pool.names[i], pool.sizes[i]);
        }
    }
    glBindBuffer(pool.target, 0);
}

DynamicBufferPool* DynamicGLES2VBO::ChoosePool(DynamicBufferPool* small, DynamicBufferPool* large, int size) const
{
    if (large == nullptr || small == nullptr)
        return small != nullptr ? small : large;
    const int doubledSmall = 2 * small->sizes[size_t(small->nextPosition)];
    const int halfLarge = large->sizes[size_t(large->nextPosition)] / 2;
    // Small buffers serve requests up to twice their size, as long as that double is below half a
    // large buffer. With 8096 and 32768 bytes the double is 16192 and the half 16384, so 16000
    // bytes go to the small pool and 17408 to the large one. The sizes are those of the buffers
    // next in turn, which change as ReleasePool respecifies them.
    return doubledSmall < size || doubledSmall >= halfLarge ? large : small;
}

void* DynamicGLES2VBO::PreparePool(DynamicBufferPool& pool, int size)
{
    // Remembered so that ReleasePool can send the whole request when it is given size 0.
    pool.requestedSize = size;
    if (pool.shadow != nullptr && pool.shadowCapacity < size) {
        const int grown = RoundUp(size, kPoolGranularity);
        uint8_t* shadow = static_cast<uint8_t*>(
            ORVEL_REALLOC_ALIGNED(kMemDynamicGeometry, pool.shadow, size_t(grown), kMemoryAlignment));
        // The result is held in a local until it is known to be good, so a failure leaves the
        // pool's pointer and capacity unchanged.
        if (shadow == nullptr)
            return nullptr;
        pool.shadow = shadow;
        pool.shadowCapacity = grown;
    }
    // No GL call is needed yet: the caller fills the shadow and ReleasePool uploads it.
    if (!pool.mapped)
        return pool.shadow;
    glBindBuffer(pool.target, pool.names[0]);
    if (GetGraphicsCaps().hasMapBuffer) {
        // Respecifying orphans the storage the GPU may still read.
        GL().bufferData(pool.target, size, nullptr, GL_STREAM_DRAW);
        const MapBufferFunction map = reinterpret_cast<MapBufferFunction>(GetGLESEntryPoints().mapBuffer);
        return map != nullptr ? map(pool.target, GL_WRITE_ONLY_OES) : nullptr;
    }
    // Drops the old storage; ReleasePool specifies it anew from the shadow.
    GL().bufferData(pool.target, 0, nullptr, GL_STREAM_DRAW);
    return pool.shadow;
}

void DynamicGLES2VBO::ReleasePool(DynamicBufferPool& pool, int size)
{
    // Size 0 stands for the whole prepared request. EndStream and the failure path of GetChunk
    // depend on this, and a chunk returned with a count of 0 comes through here too.
    if (size == 0)
        size = pool.requestedSize;
    if (pool.shadow != nullptr)
        size = std::min(size, pool.shadowCapacity);
    if (pool.mapped) {
        glBindBuffer(pool.target, pool.names[0]);
        if (GetGraphicsCaps().hasMapBuffer) {
            const UnmapBufferFunction unmap = reinterpret_cast<UnmapBufferFunction>(GetGLESEntryPoints().unmapBuffer);
            if (unmap != nullptr)
                unmap(pool.target);
        } else {
            GL().bufferData(pool.target, size, pool.shadow, GL_STREAM_DRAW);
        }
        glBindBuffer(pool.target, 0);
        // The pool has a single buffer, so both positions stay at 0 and draws read the buffer just
        // filled.
        pool.nextPosition = pool.lastPosition = 0;
        pool.requestedSize = 0;
        return;
    }
    pool.lastPosition = pool.nextPosition;
    // Taking the buffers in turn puts the most time between two writes to the same one. In a pool
    // of 32, position 31 is followed by 0.
    pool.nextPosition = (pool.nextPosition + 1) % int(pool.names.size());
    // The data goes into the buffer the draw will read: the one at the last position.
    const size_t slot = size_t(pool.lastPosition);
    glBindBuffer(pool.target, pool.names[slot]);
    // Storage is respecified when the data does not fit, or always when the capability asks for
    // it. In the second case the recorded size can also shrink, and ChoosePool sees the new value
    // on the buffer's next turn.
    if (pool.sizes[slot] < size || GetGraphicsCaps().useBufferDataForUpdates) {
        GL().bufferData(pool.target, size, pool.shadow, GL_STREAM_DRAW);
        pool.sizes[slot] = size;
        TrackGLBuffer(pool.names[slot], size);
    } else {
        GL().bufferSubData(pool.target, 0, size, pool.shadow);
    }
    glBindBuffer(pool.target, 0);
    pool.requestedSize = 0;
}

void* DynamicGLES2VBO::GrowClientMemory(uint8_t*& memory, int& capacity, int size)
{
    if (memory == nullptr || capacity < size) {
        // The old contents are dropped, not copied, and pointers handed out earlier become
        // invalid. If the allocation fails, the pointer is null and the capacity 0, so the next
        // chunk request turns to the pools.
        ORVEL_FREE(kMemDynamicGeometry, memory);
        memory = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemDynamicGeometry, size_t(size), kMemoryAlignment));
        capacity = memory != nullptr ? size : 0;
    }
    return memory;
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, DynamicVBORenderMode renderMode,
                               void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    *outIndices = nullptr;
    // The shared quad index buffer holds indices for kMaxQuads quads and no more.
    if (!IsChunkRequestValid(maxVertices, maxIndices, renderMode))
        return false;
    // Set before memory is found, so each failure below has to clear it again.
    m_LendsChunk = true;
    m_RenderMode = renderMode;
    m_ChunkChannels = channelMask & kShaderChannelAllMask;
    m_ChunkStride = GetDefaultVertexStride(m_ChunkChannels);
    // A request for 0 vertices still gets room for a few, so the size below is not zero for a
    // chunk with channels.
    m_ChunkMaxVertices = maxVertices != 0 ? maxVertices : kMinChunkVertices;
    // Stays 0 for modes without indices, so EndChunkLoan cuts any index count given for them to 0.
    m_ChunkMaxIndices = 0;

    // 100 vertices of 24 bytes take 2400 bytes and are rounded up to 3072.
    const int vertexBytes = RoundUp(m_ChunkStride * m_ChunkMaxVertices, kGLES2ChunkGranularity);
    m_ChunkVertexPool = nullptr;
    m_ChunkIndexPool = nullptr;
    if (m_ClientVertices != nullptr) {
        *outVertices = GrowClientMemory(m_ClientVertices, m_ClientVertexCapacity, vertexBytes);
    } else {
        m_ChunkVertexPool = ChoosePool(m_SmallVertexPool, m_LargeVertexPool, vertexBytes);
        *outVertices = m_ChunkVertexPool != nullptr ? PreparePool(*m_ChunkVertexPool, vertexBytes) : nullptr;
    }
    if (*outVertices == nullptr) {
        m_LendsChunk = false;
        return false;
    }
    if (maxIndices != 0 && IsIndexedMode(renderMode)) {
        const int indexBytes = RoundUp(int(sizeof(uint16_t)) * maxIndices, kGLES2ChunkGranularity);
        if (m_ClientIndices != nullptr) {
            *outIndices = GrowClientMemory(m_ClientIndices, m_ClientIndexCapacity, indexBytes);
        } else {
            m_ChunkIndexPool = ChoosePool(m_SmallIndexPool, m_LargeIndexPool, indexBytes);
            *outIndices = m_ChunkIndexPool != nullptr ? PreparePool(*m_ChunkIndexPool, indexBytes) : nullptr;
        }
        if (*outIndices == nullptr) {
            // The vertex buffer may be mapped already, so it has to be given back before the
            // request fails.
            if (m_ChunkVertexPool != nullptr)
                ReleasePool(*m_ChunkVertexPool, 0);
            m_LendsChunk = false;
            return false;
        }
        m_ChunkMaxIndices = maxIndices;
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(int vertexCount, int indexCount)
{
    if (!EndChunkLoan(vertexCount, indexCount))
        return;
    m_ChunkVertexCount = vertexCount;
    m_ChunkIndexCount = indexCount;
    // Pools are released even for an empty chunk, because a mapped buffer must be unmapped before
    // its next use.
    if (m_ChunkVertexPool != nullptr)
        ReleasePool(*m_ChunkVertexPool, vertexCount * m_ChunkStride);
    if (m_ChunkIndexPool != nullptr)
        ReleasePool(*m_ChunkIndexPool, int(sizeof(uint16_t)) * indexCount);
    if (vertexCount == 0 || (IsIndexedMode(m_RenderMode) && indexCount == 0)) {
        // An empty channel mask is the sign by which DrawChunk skips a chunk with nothing to draw.
        m_ChunkChannels = 0;
        return;
    }
    // Null when the vertices are in a pool, which turns the channel pointers into plain offsets
    // from the start of the bound buffer.
    const uint8_t* base = m_ClientVertices;
    size_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        if (!(m_ChunkChannels & (1u << channel))) {
            m_ChannelPointers[channel] = nullptr;
            continue;
        }
        m_ChannelPointers[channel] = base + offset;
        // Only channels in the chunk take up room: if the first present one has 12 bytes, the next
        // starts at 12, whatever absent channels lie between them.
        offset += size_t(GetDefaultChannelByteSize(channel));
    }
}

GLuint DynamicGLES2VBO::GetQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != 0)
        return m_QuadIndexBuffer;
    // The CPU copy is kept after the upload, so remaking the buffer after a lost context does not
    // compute the indices again.
    if (m_QuadIndices.empty()) {
        m_QuadIndices.resize(size_t(kMaxQuads) * kQuadTriangleIndices);
        FillQuadTriangleIndices(m_QuadIndices.data(), kMaxQuads);
    }
    GL().genBuffers(1, &m_QuadIndexBuffer);
    ++m_CreatedBuffers;
    const int bytes = int(m_QuadIndices.size() * sizeof(uint16_t));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    GL().bufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_QuadIndices.data(), GL_STATIC_DRAW);
    TrackGLBuffer(m_QuadIndexBuffer, bytes);
    return m_QuadIndexBuffer;
}

void DynamicGLES2VBO::DrawChunk(const VertexChannelBindings& bindings)
{
    if (m_ChunkChannels == 0 || m_LendsChunk)
        return;
    const GLuint vertexBuffer = m_ChunkVertexPool != nullptr
        ? m_ChunkVertexPool->names[size_t(std::max(0, m_ChunkVertexPool->lastPosition))]
        : 0;
    GLuint indexBuffer = 0;
    const void* indices = nullptr;
    if (m_RenderMode == kDrawQuads) {
        indexBuffer = GetQuadIndexBuffer();
    } else if (m_ChunkIndexPool != nullptr) {
        indexBuffer = m_ChunkIndexPool->names[size_t(std::max(0, m_ChunkIndexPool->lastPosition))];
    } else {
        // With no index buffer bound GL reads this as a real address. For pooled and quad indices
        // the pointer stays null, meaning offset 0 in the bound buffer.
        indices = m_ClientIndices;
    }
    // Bound before the attributes are set up, because GL ties each attribute pointer to the array
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    m_Device.SetDrawPrimitive(DynamicChunkPrimitive(m_RenderMode));
    m_Device.SetVertexColorPresent((m_ChunkChannels & kShaderChannelColorMask) != 0);
    m_Device.BeforeDrawCall(false);

    VertexChannelArraysGLES arrays;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        arrays.pointers[channel] = m_ChannelPointers[channel];
        // The vertices are interleaved, so each channel steps by the full vertex stride. Colour is
        // four unsigned bytes, the other channels are floats.
        arrays.strides[channel] = m_ChunkStride;
        const bool color = channel == kShaderChannelColor;
        arrays.dimensions[channel] = color ? kColorComponents : GetDefaultChannelDimension(channel);
        arrays.types[channel] = color ? GLenum(GL_UNSIGNED_BYTE) : GLenum(GL_FLOAT);
    }
    // The third argument holds the channels that the bindings read but the chunk does not contain.
    SetupVertexAttribsGLES20(
        bindings, arrays, bindings.sourceMask & ~m_ChunkChannels, m_Device.GetTexGenChannelNeeds());

    // Started after the state set-up, so drawTicks leaves that time out.
    const uint64_t start = GetMonotonicNanoseconds();
    const int v = m_ChunkVertexCount;
    const int i = m_ChunkIndexCount;
    // Four vertices need six indices, so 8 vertices give 3 * 4 = 12.
    const int primitives = DrawDynamicChunkGLES(m_RenderMode, v, i, indices, 3 * (v / 2));
    if (primitives < 0)
        return;
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.AddDrawCall(primitives, v);
    stats.counters.drawTicks += int64_t(GetMonotonicNanoseconds() - start);
}

void DynamicGLES2VBO::RecreateBuffers()
{
    UntrackGLBuffer(m_QuadIndexBuffer);
    // Zero makes the next quad draw build the buffer again.
    m_QuadIndexBuffer = 0;
    DynamicBufferPool* pools[] = {m_SmallVertexPool, m_LargeVertexPool, m_SmallIndexPool, m_LargeIndexPool};
    for (DynamicBufferPool* pool : pools) {
        if (pool == nullptr)
            continue;
        // The names are untracked but not deleted, as they belong to the lost context. This has to
        // happen before GeneratePoolNames overwrites them.
        for (GLuint& name : pool->names)
            UntrackGLBuffer(name);
        pool->nextPosition = 0;
        pool->lastPosition = -1;
        GeneratePoolNames(*pool);
    }
}

void* DynamicGLES2VBO::BeginStream(GLenum target, int size, bool forceGL)
{
    const bool vertices = target == GL_ARRAY_BUFFER;
    // Stays null when client memory is lent or no memory is found, which tells EndStream that
    // there is nothing to release.
    m_StreamPool = nullptr;
    if (GetGraphicsCaps().useClientArraysForDynamic && !forceGL) {
        return vertices ? GrowClientMemory(m_ClientVertices, m_ClientVertexCapacity, size)
                        : GrowClientMemory(m_ClientIndices, m_ClientIndexCapacity, size);
    }
    m_StreamPool = vertices ? ChoosePool(m_SmallVertexPool, m_LargeVertexPool, size)
                            : ChoosePool(m_SmallIndexPool, m_LargeIndexPool, size);
    if (m_StreamPool == nullptr)
        return nullptr;
    void* memory = PreparePool(*m_StreamPool, size);
    if (memory == nullptr)
        m_StreamPool = nullptr;
    return memory;
}

GLuint DynamicGLES2VBO::EndStream(bool)
{
    DynamicBufferPool* pool = m_StreamPool;
    m_StreamPool = nullptr;
    if (pool == nullptr)
        return 0;
    // The number of bytes written is not known here, so the whole request is sent.
    ReleasePool(*pool, 0);
    // ReleasePool has moved the positions on, so the last one is the buffer just filled.
    return pool->names[size_t(std::max(0, pool->lastPosition))];
}

// The OpenGL ES 2.0 device's buffer for per-frame geometry. Chunks go to rings of streaming GL
// buffers (a small and a large pool each for vertices and indices, reused in ring order and
// respecified only when the data outgrows a buffer), to one mapped buffer on drivers that map
// well, or to client memory where the driver draws small dynamic data faster from it. The same
// pools serve the device's other streamed data (BeginStream / EndStream). Main thread only.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <vector>

class GfxDeviceGLES20;

/// A ring of streaming GL buffers of one target with a CPU shadow of the data being written.
struct DynamicBufferPool {
    GLenum target = 0;
    std::vector<GLuint> names;
    /// Storage size specified for each name.
    std::vector<int> sizes;
    bool mapped = false;
    int nextPosition = 0;
    /// The position of the last release; -1 before one.
    int lastPosition = -1;
    uint8_t* shadow = nullptr;
    int shadowCapacity = 0;
    int requestedSize = 0;
};

class DynamicGLES2VBO : public DynamicVBO {
public:
    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, DynamicVBORenderMode renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(int vertexCount, int indexCount) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;
    void RecreateBuffers() override;

    /// Memory for `size` bytes of vertices (GL_ARRAY_BUFFER) or indices (GL_ELEMENT_ARRAY_BUFFER):
    /// client memory when the driver prefers it and forceGL is false, else a pool's shadow.
    void* BeginStream(GLenum target, int size, bool forceGL);
    /// Finishes the stream begun last; the GL buffer now holding the data, 0 for client memory.
    GLuint EndStream(bool forceGL);

    /// GL buffers this object created so far (rings, mapped buffers and the quad indices).
    int GetCreatedBufferCount() const { return m_CreatedBuffers; }
    bool UsesClientVertexMemory() const { return m_ClientVertices != nullptr; }

private:
    DynamicBufferPool* MakePool(GLenum target, int count, int size, bool mapped);
    void DestroyPool(DynamicBufferPool*& pool);
    void GeneratePoolNames(DynamicBufferPool& pool);
    DynamicBufferPool* ChoosePool(DynamicBufferPool* small, DynamicBufferPool* large, int size) const;
    void* PreparePool(DynamicBufferPool& pool, int size);
    void ReleasePool(DynamicBufferPool& pool, int size);
    void* GrowClientMemory(uint8_t*& memory, int& capacity, int size);
    GLuint GetQuadIndexBuffer();

    GfxDeviceGLES20& m_Device;
    DynamicVBORenderMode m_RenderMode = kDrawIndexedTriangles;
    const uint8_t* m_ChannelPointers[kShaderChannelCount] = {};

    DynamicBufferPool* m_SmallVertexPool = nullptr;
    DynamicBufferPool* m_LargeVertexPool = nullptr;
    DynamicBufferPool* m_ChunkVertexPool = nullptr;
    DynamicBufferPool* m_SmallIndexPool = nullptr;
    DynamicBufferPool* m_LargeIndexPool = nullptr;
    DynamicBufferPool* m_ChunkIndexPool = nullptr;
    /// The pool of the stream in progress (BeginStream).
    DynamicBufferPool* m_StreamPool = nullptr;

    std::vector<uint16_t> m_QuadIndices;
    GLuint m_QuadIndexBuffer = 0;

    uint8_t* m_ClientVertices = nullptr;
    int m_ClientVertexCapacity = 0;
    uint8_t* m_ClientIndices = nullptr;
    int m_ClientIndexCapacity = 0;
    int m_CreatedBuffers = 0;
};

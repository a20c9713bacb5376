// The OpenGL ES 3.0 device's buffer for per-frame geometry. A small chunk is written to client
// memory and drawn from it; a large one is written straight into a mapped pooled buffer where the
// driver maps well, or to client memory and uploaded into a pooled buffer at release. Every
// chunk's buffers go back to the pool after its draw. Main thread only, one chunk at a time.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <cstdint>
#include <vector>

class DataBufferGLES30;
class GfxDeviceGLES30;

class DynamicGLES3VBO : public DynamicVBO {
public:
    /// Chunks of fewer vertex (or index) bytes than this are written to client memory.
    static const int kMappedChunkBytes = 961;
    /// Chunks of client memory of more bytes than this are drawn from a pooled buffer.
    static const int kUploadedChunkBytes = 1023;

    explicit DynamicGLES3VBO(GfxDeviceGLES30& device);
    ~DynamicGLES3VBO() override;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, DynamicVBORenderMode renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(int vertexCount, int indexCount) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;
    /// After a lost context: the chunk is reset, the names of its buffers abandoned.
    void RecreateBuffers() override;

    /// The pooled buffers of the released chunk (null when drawn from client memory).
    const DataBufferGLES30* GetChunkVertexBuffer() const { return m_VertexBuffer; }
    const DataBufferGLES30* GetChunkIndexBuffer() const { return m_IndexBuffer; }
    bool IsChunkVertexBufferMapped() const { return m_VertexMapped; }

private:
    void ResetChunk();
    /// Makes room in the quad index buffer for this many quads.
    DataBufferGLES30* PrepareQuadIndexBuffer(int quads);

    GfxDeviceGLES30& m_Device;
    std::vector<uint8_t> m_ClientVertices;
    std::vector<uint16_t> m_ClientIndices;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    bool m_VertexMapped = false;
    bool m_IndexMapped = false;
    DynamicVBORenderMode m_RenderMode = kDrawIndexedTriangles;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
};

// The OpenGL ES 3.0 device's vertex buffer of one mesh: each stream in its own pooled GL buffer
// (a ring of three that mapping moves through while the GPU may still read the last one), the
// 16-bit indices in another, CPU copies of both to rebuild them after a lost context, and up to
// eight vertex array objects for the binding sets it is drawn with. Main thread only.
#pragma once

#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/VertexArraysGLES30.h"
#include "Runtime/GfxDevice/VBO.h"

#include <vector>

class GfxDeviceGLES30;

class GLES3VBO : public VBO {
public:
    enum { kRingSize = 3, kVertexArrayCacheSize = 8 };

    explicit GLES3VBO(GfxDeviceGLES30& device);
    ~GLES3VBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const VertexChannelBindings& bindings, size_t firstByte, int indexCount, GfxPrimitiveType topology,
                 int firstVertex, int vertexCount) override;
    void DrawCustomIndices(const VertexChannelBindings& bindings, const uint16_t* indices, int indexCount,
                           GfxPrimitiveType topology, int vertexRangeBegin, int vertexRangeEnd,
                           int vertexCount) override;
    /// After a lost context: new buffers filled from the CPU copies, the old names abandoned.
    void RecreateBuffers() override;
    bool MapStream(VertexStreamData& out, int stream) override;
    void UnmapStream(int stream) override;
    bool IsVertexBufferLost() const override { return false; }
    bool HasNoIndexBuffer() const override { return true; }
    int GetGpuMemorySize() const override;
    void DeleteGLBuffers() override;

    /// Vertex array objects made so far and kept.
    int GetVertexArrayCount() const;
    int GetRingIndex(int stream) const { return m_StreamBuffers[stream].ring; }
    const DataBufferGLES30* GetStreamBuffer(int stream) const;
    /// The buffer skinning by transform feedback writes into: the current buffer of stream 0,
    /// which holds the skinned channels (position, then normal and tangent, as floats); null when
    /// the stream has none.
    DataBufferGLES30* GetTransformFeedbackOutput();

private:
    struct StreamBuffers {
        int ring = 0;
        DataBufferGLES30* buffers[kRingSize] = {nullptr, nullptr, nullptr};
        std::vector<uint8_t> copy;
    };
    struct VertexArrayEntry {
        uint32_t key = ~0u;
        VertexChannelBindings bindings;
        VertexArrayGLES30* vertexArray = nullptr;
    };

    DataBufferBinding StreamBinding(int stream) const;
    void ReleaseStreamBuffers();
    /// Empties the vertex-array cache, deleting the GL names unless they belong to a lost context.
    void ClearVertexArrays(bool deleteNames);
    VertexAttribSetGLES30 BuildAttribSet(const VertexChannelBindings& bindings) const;
    VertexArrayGLES30* FindVertexArray(const VertexChannelBindings& bindings);
    void DrawCommon(DataBufferGLES30* indexBuffer, const VertexChannelBindings& bindings, GfxPrimitiveType topology,
                    int indexCount, size_t offset, int vertexCount);
    /// Draws the indices from a pooled index buffer taken for this draw.
    void DrawFromTemporaryIndices(const VertexChannelBindings& bindings, const uint16_t* indices, int indexCount,
                                  GfxPrimitiveType topology, int vertexCount);

    GfxDeviceGLES30& m_Device;
    StreamBuffers m_StreamBuffers[kMaxVertexStreams];
    DataBufferGLES30* m_IndexBuffer = nullptr;
    std::vector<uint16_t> m_Indices;
    int m_VertexCount = 0;
    ChannelInfo m_Channels[kShaderChannelCount];
    VertexArrayEntry m_VertexArrays[kVertexArrayCacheSize];
    int m_NextVertexArray = 0;
};

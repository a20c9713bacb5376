// The OpenGL ES 2.0 device's vertex buffer of one mesh: the vertex data in one GL buffer (a
// ring of three while a stream is dynamic, so that writing the next frame's data does not wait
// for the GPU), the 16-bit indices in another, or either drawn from client memory where the
// driver prefers that for small dynamic data. Keeps a CPU copy of the vertices while a stream
// is readable or dynamic. Main thread only.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/BufferedVBO.h"

class GfxDeviceGLES20;

class GLES2VBO : public BufferedVBO {
public:
    enum { kRingSize = 3 };

    explicit GLES2VBO(GfxDeviceGLES20& device);
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const VertexChannelBindings& bindings, size_t firstByte, int indexCount, GfxPrimitiveType topology,
                 int firstVertex, int vertexCount) override;
    void DrawCustomIndices(const VertexChannelBindings& bindings, const uint16_t* indices, int indexCount,
                           GfxPrimitiveType topology, int vertexRangeBegin, int vertexRangeEnd,
                           int vertexCount) override;
    void RecreateBuffers() override;
    bool MapStream(VertexStreamData& out, int stream) override;
    void UnmapStream(int stream) override;
    bool IsVertexBufferLost() const override;
    bool IsIndexBufferLost() const override { return m_IndexBuffer == 0 && m_UsesIndexGLBuffer; }
    bool HasNoVertexBuffer() const override { return m_VertexBuffers[0] == 0; }
    bool HasNoIndexBuffer() const override { return m_IndexBuffer == 0; }
    /// Kept while the buffer draws from it (client memory).
    void FreeCpuCopy() override
    {
        if (m_UsesVertexGLBuffer)
            UnbufferVertexData();
    }
    void ForgetGLBuffers() override;
    void DeleteGLBuffers() override;

    /// GL vertex buffers that exist (1, or 3 while dynamic; 0 before the first upload).
    int GetVertexBufferCount() const;
    bool UsesGLVertexBuffer() const { return m_UsesVertexGLBuffer; }
    bool UsesGLIndexBuffer() const { return m_UsesIndexGLBuffer; }
    GLuint GetCurrentVertexBuffer() const { return m_VertexBuffers[m_CurrentBuffer]; }

private:
    bool IsDynamic() const { return HasStreamWithMode(kStreamModeDynamic); }
    /// Uploads the CPU copy into every ring buffer, respecifying storage when asked to.
    void UploadVertices(bool respecify);
    void UploadIndices();
    void DrawCommon(GLuint vertexBuffer, GLuint indexBuffer, const VertexChannelBindings& bindings,
                    const void* indices, int indexCount, GfxPrimitiveType topology, int vertexCount);

    GfxDeviceGLES20& m_Device;
    const uint16_t* m_IndexData = nullptr;
    int m_IndexCount = 0;
    GLuint m_VertexBuffers[kRingSize] = {0, 0, 0};
    int m_CurrentBuffer = 0;
    GLuint m_IndexBuffer = 0;
    int m_IndexBufferSize = 0;
    /// The storage size of the vertex buffers.
    int m_VertexBufferSize = 0;
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    bool m_UsesVertexGLBuffer = false;
    bool m_UsesIndexGLBuffer = false;
    bool m_MappedWholeBuffer = false;
};

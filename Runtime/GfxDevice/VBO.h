// The device's vertex buffer of one mesh: its stream layout and per-stream modes, the
// descriptions the mesh hands over (vertex block, indices) and the record a mapped stream
// gives out. Each device derives its own class; the device keeps every live buffer in a list so
// that it can rebuild them after a lost context. Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <cstddef>
#include <cstdint>

/// The vertex block of a mesh as the device receives it.
struct VertexBufferData {
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* buffer = nullptr;
    int bufferSize = 0;
    int vertexCount = 0;
};

/// The mesh's 16-bit indices; the mesh keeps them alive while the buffer draws them.
struct IndexBufferData {
    const uint16_t* indices = nullptr;
    int count = 0;
    /// Bit 1 << topology for every sub-mesh.
    uint32_t topologyMask = 0;
};

/// A stream handed out for writing.
struct VertexStreamData {
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

/// Per-stream modes: how often the stream's contents change.
enum VertexStreamMode : uint8_t {
    kStreamModeStatic = 0,
    /// Kept on the CPU (readable meshes).
    kStreamModeReadable = 1,
    /// Rewritten often.
    kStreamModeDynamic = 2
};

/// The device-side copy of a stream's place: channels, offset into the vertex data, stride.
struct VBOStream {
    uint32_t channelMask = 0;
    int32_t offset = 0;
    int32_t stride = 0;
};

class VBO {
public:
    VBO() = default;
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const IndexBufferData& data) = 0;
    /// Draws `indexCount` indices from byte `firstByte` of the index data.
    virtual void DrawVBO(const VertexChannelBindings& bindings, size_t firstByte, int indexCount,
                         GfxPrimitiveType topology, int firstVertex, int vertexCount) = 0;
    /// Draws the caller's indices; `vertexCount` is what the statistics count.
    virtual void DrawCustomIndices(const VertexChannelBindings& bindings, const uint16_t* indices, int indexCount,
                                   GfxPrimitiveType topology, int vertexRangeBegin, int vertexRangeEnd,
                                   int vertexCount) = 0;
    virtual void RecreateBuffers() {}
    /// Hands out the stream's vertices for writing; false when it cannot be mapped.
    virtual bool MapStream(VertexStreamData& out, int stream) = 0;
    virtual void UnmapStream(int stream) = 0;
    virtual bool IsStreamMapped(int stream) const { return m_StreamMapped[stream] != 0; }
    /// True when the mesh must upload its vertices again (after a lost context).
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool HasNoVertexBuffer() const { return false; }
    virtual bool HasNoIndexBuffer() const { return false; }
    /// Drops the CPU copy of the vertices, where the class keeps one.
    virtual void FreeCpuCopy() {}
    virtual void SetStreamMode(int stream, int mode) { m_StreamModes[stream] = uint8_t(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    /// The stream hint: whether no cloth reads the stream's vertices back. The OpenGL ES buffers
    /// only keep it; their streams need nothing of it.
    virtual void SetStreamHint(int stream, bool noClothAttached) { m_StreamNoCloth[stream] = noClothAttached; }
    bool GetStreamHint(int stream) const { return m_StreamNoCloth[stream]; }
    virtual int GetGpuMemorySize() const { return 0; }
    /// Forgets the GL names without deleting them (the context that made them is gone).
    virtual void ForgetGLBuffers() {}
    virtual void DeleteGLBuffers() {}

    int GetStreamMode(int stream) const { return m_StreamModes[stream]; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    const VBOStream& GetStream(int stream) const { return m_Streams[stream]; }
    /// Some stream has the mode and at least one channel.
    bool HasStreamWithMode(int mode) const;

    /// Links into the device's list of live buffers (head is the device's).
    void LinkInto(VBO*& head);
    void Unlink();
    bool IsLinked() const { return m_ListHead != nullptr; }
    VBO* GetNextInList() const { return m_ListNext; }

protected:
    VBOStream m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {0, 0, 0, 0};
    uint8_t m_StreamMapped[kMaxVertexStreams] = {0, 0, 0, 0};
    bool m_StreamNoCloth[kMaxVertexStreams] = {true, true, true, true};
    bool m_IndicesDynamic = false;

private:
    VBO** m_ListHead = nullptr;
    VBO* m_ListNext = nullptr;
    VBO* m_ListPrev = nullptr;
};

/// Writes (a, b, c, a, c, d) for each quad (a, b, c, d) of 16-bit indices, for as many quads
/// as both `quadCount` and `outBytes` / 12 allow; returns the end of the written indices.
uint16_t* ExpandQuadsToTriangles(const uint16_t* quads, int quadCount, uint16_t* out, size_t outBytes);
/// Writes the triangle indices of `quadCount` consecutive quads of four vertices: quad i uses
/// 4i+1, 4i+2, 4i, 4i+2, 4i+3, 4i.
void FillQuadTriangleIndices(uint16_t* out, int quadCount);

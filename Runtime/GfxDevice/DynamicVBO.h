// The device's one buffer for geometry made anew every frame (particles, GUI and text quads,
// lines, batched sprites): a caller borrows a chunk of vertex and index memory, writes into it,
// returns it with the counts it wrote and draws it once. Vertices are packed in channel order
// with each channel's default layout; indices are 16-bit. Main thread only, one chunk at a time.
#pragma once

#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstdint>

enum DynamicVBORenderMode : int32_t {
    kDrawIndexedTriangles = 0,
    /// Not indexed.
    kDrawTriangleStrip = 1,
    /// Not indexed; four vertices a quad.
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    /// Indexed triangles of quads that static batching has already split; drawn as triangles.
    kDrawIndexedQuadsAsTriangles = 6
};

class DynamicVBO {
public:
    /// Quads a Quads chunk may hold at most (65520 vertices): their 16-bit triangle indices
    /// would wrap past this.
    static const int kMaxQuads = 16380;

    virtual ~DynamicVBO() = default;

    /// Lends room for `maxVertices` vertices of the channels and `maxIndices` indices (none for
    /// strips and quads); false when no memory can be provided.
    virtual bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, DynamicVBORenderMode renderMode,
                          void** outVertices, void** outIndices) = 0;
    /// Ends the loan; a chunk without vertices, or indexed without indices, draws nothing.
    virtual void ReleaseChunk(int vertexCount, int indexCount) = 0;
    /// Draws the chunk released last.
    virtual void DrawChunk(const VertexChannelBindings& bindings) = 0;
    /// Makes the device buffers again after a lost context.
    virtual void RecreateBuffers() {}

    bool IsChunkLent() const { return m_LendsChunk; }
    uint32_t GetChunkChannelMask() const { return m_ChunkChannels; }
    int GetChunkStride() const { return m_ChunkStride; }

protected:
    /// False, with an error logged, for negative sizes and for Quads chunks of more than
    /// kMaxQuads quads.
    static bool IsChunkRequestValid(int maxVertices, int maxIndices, DynamicVBORenderMode renderMode);
    /// Ends the loan at ReleaseChunk: false (logged) without one; counts beyond what was lent are
    /// cut to it (logged), as nothing past it was written.
    bool EndChunkLoan(int& vertexCount, int& indexCount);

    uint32_t m_ChunkChannels = 0;
    int32_t m_ChunkStride = 0;
    int32_t m_ChunkVertexCount = 0;
    int32_t m_ChunkIndexCount = 0;
    /// What the chunk on loan may hold.
    int32_t m_ChunkMaxVertices = 0;
    int32_t m_ChunkMaxIndices = 0;
    bool m_LendsChunk = false;
};

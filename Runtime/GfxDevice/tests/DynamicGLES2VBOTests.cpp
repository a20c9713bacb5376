// The OpenGL ES 2.0 dynamic buffer on Mesa: chunks of each render mode drawn and counted, the
// room a chunk gets, steady frames that make no GL buffer, client memory, mapped pools, and
// the limit of the shared quad index buffer.
#include "GLES20DeviceFixture.h"

#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const int kInputPosition = 1;
const int kInputColor = 2;
// Channel mask passed to each GetChunk() call here; GetChunkStride() has to report 16 for it, the
// size of ChunkVertex.
const uint32_t kPositionColor = kShaderChannelVertexMask | kShaderChannelColorMask;

struct ChunkVertex {
    float position[3];
    uint8_t color[4];
};
// Lent memory is written through ChunkVertex pointers, so the struct has to match the stride: 3
// floats take 12 bytes and 4 colour bytes make it 16. Padding or a new field would misplace each
// vertex after the first.
static_assert(sizeof(ChunkVertex) == 16, "position and colour at their default sizes");

class DynamicGLES2VBOTest : public GLES20DeviceTest {
protected:
    /// Streaming through GL buffer pools unless a test asks for client memory.
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it is checked
        // here before m_Caps and the device are touched.
        if (HasFatalFailure())
            return;
        UseClientMemory(false, false);
    }
    // Sets the two capability flags, then makes the device again so that its dynamic buffer starts
    // under them. Buffer() goes through m_Device on each call and so finds the new buffer; a
    // reference kept from before would not.
    void UseClientMemory(bool vertices, bool indices)
    {
        m_Caps->Caps().useClientArraysForDynamic = vertices;
        m_Caps->Caps().useClientIndexArrays = indices;
        RecreateDevice();
    }
    DynamicGLES2VBO& Buffer() { return m_Device->GetDynamicVBOGLES20(); }
    static VertexChannelBindings Bindings()
    {
        VertexChannelBindings bindings;
        bindings.Bind(kShaderChannelVertex, kInputPosition);
        bindings.Bind(kShaderChannelColor, kInputColor);
        return bindings;
    }
    /// A quad over the whole target in one colour: four vertices and, for indexed modes, the
    /// indices of two triangles.
    bool DrawQuad(DynamicVBORenderMode mode, uint8_t r, uint8_t g, uint8_t b)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        // Six indices are asked for in whatever mode. kDrawQuads hands back a null index pointer,
        // and that pointer, not the mode, decides below whether indices are written.
        if (!Buffer().GetChunk(kPositionColor, 4, 6, mode, &vertices, &indices))
            return false;
        // The corners run around the edge from the bottom left, as a quad needs; triangles 0-1-2
        // and 0-2-3 share the diagonal between corners 0 and 2.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        ChunkVertex* out = static_cast<ChunkVertex*>(vertices);
        for (int i = 0; i < 4; ++i)
            out[i] = {{corners[i][0], corners[i][1], 0}, {r, g, b, 255}};
        int indexCount = 0;
        if (indices != nullptr) {
            const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
            std::memcpy(indices, triangles, sizeof(triangles));
            indexCount = 6;
        }
        // The chunk goes back with the counts really written before it is drawn: 4 vertices with 6
        // indices, or with 0 for quads. DrawChunk() takes no counts of its own.
        Buffer().ReleaseChunk(4, indexCount);
        Buffer().DrawChunk(Bindings());
        return true;
    }
};

TEST_P(DynamicGLES2VBOTest, ChunksOfEachModeDrawAndCountTheirPrimitives)
{
    ClearTo(0, 0, 0);
    Opaque();
    ASSERT_TRUE(DrawQuad(kDrawIndexedTriangles, 255, 0, 0));
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(8, 4));
    // Green goes over the red of the first quad, so a quads draw that did nothing would leave the
    // pixel red.
    ASSERT_TRUE(DrawQuad(kDrawQuads, 0, 255, 0));
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(8, 4));

    // Expected GL draw and counters for each mode. Eight quad vertices are 2 quads, drawn as 2 * 6
    // = 12 indices and 4 triangles. A strip makes two triangles fewer than its length: 6 gives 4,
    // 10 gives 8. Ten line indices make 5 lines, ten point indices 10 points, and nine triangle
    // indices 3 triangles.
    struct Case {
        DynamicVBORenderMode mode;
        int vertices, indices;
        GLenum drawn;
        int drawnCount, primitives;
    } cases[] = {
        {kDrawQuads, 8, 0, GL_TRIANGLES, 12, 4},
        {kDrawTriangleStrip, 6, 0, GL_TRIANGLE_STRIP, 6, 4},
        {kDrawIndexedLines, 10, 10, GL_LINES, 10, 5},
        {kDrawIndexedPoints, 10, 10, GL_POINTS, 10, 10},
        {kDrawIndexedTriangleStrip, 10, 10, GL_TRIANGLE_STRIP, 10, 8},
        {kDrawIndexedQuadsAsTriangles, 10, 9, GL_TRIANGLES, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(Buffer().GetChunk(kPositionColor, c.vertices, c.indices, c.mode, &vertices, &indices));
        // Only the counts matter in this loop, so the vertices may all sit at the origin.
        std::memset(vertices, 0, size_t(c.vertices) * sizeof(ChunkVertex));
        if (indices != nullptr)
            for (int i = 0; i < c.indices; ++i)
                static_cast<uint16_t*>(indices)[i] = uint16_t(i);
        Buffer().ReleaseChunk(c.vertices, c.indices);
        // Counting starts after the chunk is filled and released, so the numbers below belong to
        // the one DrawChunk() call.
        CountCalls();
        m_Device->ResetFrameStats();
        Buffer().DrawChunk(Bindings());
        ASSERT_EQ(1u, GetGLESCallCounts().draws.size());
        EXPECT_EQ(c.drawn, GetGLESCallCounts().draws[0].first);
        EXPECT_EQ(c.drawnCount, GetGLESCallCounts().draws[0].second);
        // The counter named triangles holds primitives of whatever kind was drawn: 5 for the lines
        // case, 10 for the points.
        EXPECT_EQ(c.primitives, m_Device->GetFrameStats().counters.triangles);
        EXPECT_EQ(c.vertices, m_Device->GetFrameStats().counters.vertices);
    }
}

TEST_P(DynamicGLES2VBOTest, ChunkRoomFollowsTheModeAndEmptyChunksDrawNothing)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    // No vertices asked for still leaves room for eight; strips and quads get no indices.
    ASSERT_TRUE(Buffer().GetChunk(kPositionColor, 0, 12, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_NE(nullptr, vertices);
    EXPECT_EQ(nullptr, indices);
    EXPECT_EQ(16, Buffer().GetChunkStride());
    // No vertices were requested, yet 8 * 16 = 128 bytes are written; this relies on the minimum
    // room.
    std::memset(vertices, 0, 8 * sizeof(ChunkVertex));
    LogCapture log;
    Buffer().ReleaseChunk(8, 0);
    EXPECT_EQ(0u, log.Count());
    ASSERT_TRUE(Buffer().GetChunk(kPositionColor, 4, 12, kDrawQuads, &vertices, &indices));
    EXPECT_EQ(nullptr, indices);
    // Nine is one more than the minimum room, although just four were asked for. The log was empty
    // until now, so the one message comes from this call.
    Buffer().ReleaseChunk(9, 0);
    EXPECT_EQ(1u, log.Count()) << "more vertices than were lent are cut";

    ASSERT_TRUE(Buffer().GetChunk(kPositionColor, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    // Four vertices come back but no indices, and for an indexed mode that alone makes the chunk
    // empty.
    Buffer().ReleaseChunk(4, 0);
    CountCalls();
    Buffer().DrawChunk(Bindings());
    EXPECT_TRUE(GetGLESCallCounts().draws.empty()) << "an indexed chunk without indices";
}

TEST_P(DynamicGLES2VBOTest, AQuadsChunkBeyondTheSharedIndexBufferIsRefused)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    LogCapture log;
    // 65524 vertices are 16381 quads, one more than the 16380 that 65520 vertices make, which take
    // 16380 * 6 = 98280 shared indices. The vertex numbers would still fit 16 bits.
    EXPECT_FALSE(Buffer().GetChunk(kPositionColor, 65524, 0, kDrawQuads, &vertices, &indices));
    EXPECT_EQ(1u, log.Count());
    // A refused request leaves nothing lent, so no ReleaseChunk() pairs with it; the accepted one
    // below is released with zero counts.
    EXPECT_FALSE(Buffer().IsChunkLent());
    EXPECT_TRUE(Buffer().GetChunk(kPositionColor, 65520, 0, kDrawQuads, &vertices, &indices));
    Buffer().ReleaseChunk(0, 0);
}

TEST_P(DynamicGLES2VBOTest, SteadyFramesMakeNoGLBuffer)
{
    for (bool client : {false, true}) {
        SCOPED_TRACE(client);
        UseClientMemory(client, false);
        ClearTo(0, 0, 0);
        Opaque();
        // Warm-up before the baseline: a quads chunk and immediate mode each run once, so that
        // buffers made on first use, such as the shared quad index buffer, do not count against
        // the steady frames.
        DrawQuad(kDrawQuads, 0, 0, 255);
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateVertex(0, 0, 0);
        m_Device->ImmediateEnd();
        const int before = Buffer().GetCreatedBufferCount();
        CountCalls();
        for (int frame = 0; frame < 100; ++frame) {
            m_Device->BeginFrame();
            ClearTo(0, 0, 0);
            Opaque();
            DrawQuad(kDrawIndexedTriangles, 255, 0, 0);
            DrawQuad(kDrawQuads, 0, 255, 0);
            // A chunk large enough for the large pool.
            void* vertices = nullptr;
            void* indices = nullptr;
            ASSERT_TRUE(Buffer().GetChunk(kPositionColor, 2000, 3000, kDrawIndexedTriangles, &vertices, &indices));
            // All-zero vertices and indices give triangles without area, so this draw exercises
            // the pool and leaves the picture alone.
            std::memset(vertices, 0, 2000 * sizeof(ChunkVertex));
            std::memset(indices, 0, 3000 * sizeof(uint16_t));
            Buffer().ReleaseChunk(2000, 3000);
            Buffer().DrawChunk(Bindings());
            // Immediate mode streams through the same buffers.
            m_Device->ImmediateBegin(kPrimitiveQuads);
            m_Device->ImmediateColor(0, 1, 0, 1);
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (const auto& corner : corners)
                m_Device->ImmediateVertex(corner[0], corner[1], 0);
            m_Device->ImmediateEnd();
            m_Device->EndFrame();
        }
        // Two views of the same rule: genBuffers comes from the GL call counts, the other number
        // is the dynamic buffer's own.
        EXPECT_EQ(0, GetGLESCallCounts().genBuffers);
        EXPECT_EQ(before, Buffer().GetCreatedBufferCount());
        EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(8, 4)) << "the zeroed chunk covers nothing";
    }
}

TEST_P(DynamicGLES2VBOTest, WithClientArraysOnlyTheQuadIndexBufferIsMade)
{
    UseClientMemory(true, true);
    EXPECT_EQ(0, Buffer().GetCreatedBufferCount());
    EXPECT_TRUE(Buffer().UsesClientVertexMemory());
    ClearTo(0, 0, 0);
    Opaque();
    ASSERT_TRUE(DrawQuad(kDrawIndexedTriangles, 255, 0, 0));
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(8, 4));
    EXPECT_EQ(0, Buffer().GetCreatedBufferCount());
    // A quads chunk lends no index memory and draws with the shared index buffer, which is made
    // with the first such chunk: the count goes from 0 to 1.
    ASSERT_TRUE(DrawQuad(kDrawQuads, 0, 255, 0));
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(8, 4));
    EXPECT_EQ(1, Buffer().GetCreatedBufferCount());
}

TEST_P(DynamicGLES2VBOTest, MappedPoolsDrawWithAndWithoutBufferMapping)
{
    for (bool mapping : {true, false}) {
        SCOPED_TRACE(mapping);
        m_Caps->Caps().useMappedDynamicBuffers = true;
        // Mapping is switched on only where the driver offers the entry point; elsewhere both
        // passes run with it off.
        m_Caps->Caps().hasMapBuffer = mapping && GetGLESEntryPoints().mapBuffer != nullptr;
        RecreateDevice();
        // The pools are made along with the device, so the count is 2 before a chunk is asked for.
        EXPECT_EQ(2, Buffer().GetCreatedBufferCount()) << "one vertex and one index buffer";
        ClearTo(0, 0, 0);
        Opaque();
        ASSERT_TRUE(DrawQuad(kDrawIndexedTriangles, 0, 0, 255));
        EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(8, 4));
    }
}

TEST_P(DynamicGLES2VBOTest, ALostContextGetsNewBuffers)
{
    const int before = Buffer().GetCreatedBufferCount();
    m_Device->RecreateGraphicsResources();
    // The count is a running total, not the number alive: the new set adds as many as were made
    // before, so it doubles.
    EXPECT_EQ(2 * before, Buffer().GetCreatedBufferCount());
    ClearTo(0, 0, 0);
    Opaque();
    // Quads use streamed vertices and the shared index buffer together, so both have to work after
    // the loss.
    ASSERT_TRUE(DrawQuad(kDrawQuads, 255, 0, 0));
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(8, 4));
}
}

INSTANTIATE_TEST_SUITE_P(Api, DynamicGLES2VBOTest, ::testing::Values(2));

// The OpenGL ES 3.0 vertex buffer and dynamic buffer on Mesa, read back: quads drawn as
// triangles, at most eight vertex array objects per buffer, mapped and unmapped stream writes,
// dynamic chunks from client memory, mapped or uploaded pooled buffers, and oversized quad chunks
// refused.
#include "ColoredMeshTestData.h"
#include "GLES30DeviceFixture.h"

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// The texture coordinate inputs are numbered in sequence; the binding test uses 5 to 12.
const int kInputFirstTexCoord = 5;

class GLES3VBOTest : public GLES30DeviceTest {
protected:
    void TearDown() override
    {
        // The device must still exist for this, so it comes before the base TearDown. The pointer
        // is null when a test has made no buffer or has deleted its own.
        if (m_VBO != nullptr)
            m_Device->DeleteVBO(m_VBO);
        GLES30DeviceTest::TearDown();
    }
    // Uploads at once in the default stream mode. A test that needs a dynamic stream from its
    // first upload creates the buffer itself and sets the mode before the data.
    GLES3VBO* MakeVBO(const ColoredMesh& mesh)
    {
        m_VBO = static_cast<GLES3VBO*>(m_Device->CreateVBO());
        m_VBO->UpdateVertexData(mesh.Data());
        m_VBO->UpdateIndexData(mesh.Indices());
        return m_VBO;
    }
    GLES3VBO* m_VBO = nullptr;
};

TEST_P(GLES3VBOTest, AQuadSubMeshDrawsTwelveTriangleIndicesAndCountsFourTriangles)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 0, 255, 0, 0);
    mesh.AddQuad(0, 1, 0, 0, 255);
    GLES3VBO* vbo = MakeVBO(mesh);
    Opaque();
    ClearTo(0, 0, 0);
    CountCalls();
    m_Device->ResetFrameStats();
    vbo->DrawVBO(PositionAndColorBindings(), 0, 8, kPrimitiveQuads, 0, 8);
    ASSERT_EQ(1u, GetGLESCallCounts().draws.size());
    EXPECT_EQ(GLenum(GL_TRIANGLES), GetGLESCallCounts().draws[0].first);
    EXPECT_EQ(12, GetGLESCallCounts().draws[0].second);
    EXPECT_EQ(4, m_Device->GetFrameStats().counters.triangles);
    // Vertices are counted from the vertex range passed to DrawVBO, not from the 12 indices that
    // the two quads expand to.
    EXPECT_EQ(8, m_Device->GetFrameStats().counters.vertices);
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(3, 4));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(12, 4));
    // The expanded triangle indices need memory of their own beside the mesh's index buffer; they
    // take one buffer from the pool, which stays pending after the draw.
    EXPECT_EQ(1, DataBufferPoolGLES30::Get().GetPendingCount()) << "the triangle indices, drawn this frame";

    // The second quad alone, from its index range.
    ClearTo(0, 0, 0);
    // Byte offset 8 is index 4 of the 16-bit indices, and the second quad uses vertices 4 to 7.
    vbo->DrawVBO(PositionAndColorBindings(), 8, 4, kPrimitiveQuads, 4, 4);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), PixelAt(3, 4));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(12, 4));
}

TEST_P(GLES3VBOTest, NineBindingSetsMakeEightVertexArraysAndTheNinthDrawsWithout)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 1, 0, 255, 0);
    GLES3VBO* vbo = MakeVBO(mesh);
    Opaque();
    CountCalls();
    // Set 0 binds position and colour alone and set 8 adds eight more inputs, so no two sets are
    // equal and none can share a vertex array.
    for (int set = 0; set < 9; ++set) {
        VertexChannelBindings bindings = PositionAndColorBindings();
        // Each set feeds one more texture coordinate input (unused by the program) from the colour.
        for (int input = 0; input < set; ++input)
            bindings.Bind(kShaderChannelColor, kInputFirstTexCoord + input);
        ClearTo(0, 0, 0);
        vbo->DrawVBO(bindings, 0, 4, kPrimitiveTriangleStripDeprecated, 0, 4);
        EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(8, 4)) << set;
        // Set 7 gives min(8, 8) = 8 and set 8 gives min(9, 8) = 8: the ninth set gets no array of
        // its own, and the pixel above shows that it is drawn all the same.
        EXPECT_EQ(std::min(set + 1, 8), vbo->GetVertexArrayCount()) << set;
    }
    EXPECT_EQ(8, GetGLESCallCounts().genVertexArrays);
    // Drawing with a set seen before reuses its vertex array.
    vbo->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveTriangleStripDeprecated, 0, 4);
    // Set 0 is still cached, so the ninth set has not pushed it out; otherwise the count would now
    // be 9.
    EXPECT_EQ(8, GetGLESCallCounts().genVertexArrays);
    // Starts at -1 so that a query that writes nothing cannot pass for the expected 0.
    GLint bound = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(0, bound) << "the vertex array is unbound after the draw";
}

TEST_P(GLES3VBOTest, MappedAndUnmappedStreamWritesGiveEqualPixels)
{
    for (bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "CPU copy");
        // Changed without rebuilding the device, so each pass relies on the new buffer's writes
        // following the capability as it is now.
        m_Caps->Caps().useMappedBufferWrites = mapped;
        ColoredMesh mesh;
        mesh.AddQuad(-1, 1, 255, 0, 0);
        m_VBO = static_cast<GLES3VBO*>(m_Device->CreateVBO());
        // Set before the first upload, so that the stream is dynamic from the start; MakeVBO would
        // have uploaded first.
        m_VBO->SetStreamMode(0, kStreamModeDynamic);
        m_VBO->UpdateVertexData(mesh.Data());
        m_VBO->UpdateIndexData(mesh.Indices());
        Opaque();
        ClearTo(0, 0, 0);
        m_VBO->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveQuads, 0, 4);
        EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(8, 4));
        const DataBufferGLES30* drawn = m_VBO->GetStreamBuffer(0);

        // The buffer just drawn from is busy: the write goes to the next one of the ring.
        VertexStreamData stream;
        ASSERT_TRUE(m_VBO->MapStream(stream, 0));
        EXPECT_TRUE(m_VBO->IsStreamMapped(0));
        // The upload and the draw used buffer 0 of the ring, so the mapping moves on to buffer 1
        // instead of writing to memory that GL may still be reading.
        EXPECT_EQ(1, m_VBO->GetRingIndex(0));
        EXPECT_NE(drawn, m_VBO->GetStreamBuffer(0));
        ASSERT_EQ(4, stream.vertexCount);
        ASSERT_EQ(int(sizeof(ColoredVertex)), stream.stride);
        // Each vertex is a copy, so the mesh itself stays red. Whole vertices are written,
        // position included, so the result does not depend on what the mapped memory held before.
        for (ColoredVertex vertex : mesh.vertices) {
            vertex.color[0] = 0;
            vertex.color[2] = 255;
            std::memcpy(stream.buffer, &vertex, sizeof(vertex));
            // Moves the stream's own pointer, so the start of the mapping is lost. That does no
            // harm here, as UnmapStream takes only the stream number.
            stream.buffer += stream.stride;
        }
        m_VBO->UnmapStream(0);
        EXPECT_FALSE(m_VBO->IsStreamMapped(0));
        ClearTo(0, 0, 0);
        m_VBO->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveQuads, 0, 4);
        EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(8, 4));
        m_Device->DeleteVBO(m_VBO);
        // Cleared so that TearDown does not delete the same buffer again; the next pass creates a
        // new one.
        m_VBO = nullptr;
    }
}

class DynamicGLES3VBOTest : public GLES30DeviceTest {
protected:
    /// Draws a chunk of `count` coloured vertices (stride 16) as quads: a full-screen quad in
    /// the colour, then quads with no area.
    void DrawQuadChunk(int count, uint8_t r, uint8_t g, uint8_t b, bool expectMapped)
    {
        DynamicGLES3VBO& dynamic = static_cast<DynamicGLES3VBO&>(*m_Device->GetDynamicVBO());
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(kShaderChannelVertexMask | kShaderChannelColorMask, count, 0, kDrawQuads,
                                     &vertices, &indices));
        EXPECT_EQ(nullptr, indices) << "quads take no index memory";
        // Has to be asked while the chunk is lent, between GetChunk and ReleaseChunk.
        EXPECT_EQ(expectMapped, dynamic.IsChunkVertexBufferMapped());
        ColoredVertex* out = static_cast<ColoredVertex*>(vertices);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (int i = 0; i < count; ++i) {
            // Only the first four vertices cover the screen. The rest all sit at the origin, so a
            // larger count changes the size of the chunk but not the picture.
            const bool visible = i < 4;
            out[i] = {{visible ? corners[i][0] : 0.0f, visible ? corners[i][1] : 0.0f, 0}, {r, g, b, 255}};
        }
        dynamic.ReleaseChunk(count, 0);
        // Null means that the vertices stay in client memory for the draw, non-null that they are
        // in a pooled GL buffer. It is read before the draw, and the calling test checks it
        // afterwards.
        m_ReleasedFromPool = dynamic.GetChunkVertexBuffer() != nullptr;
        dynamic.DrawChunk(PositionAndColorBindings());
    }
    bool m_ReleasedFromPool = false;
};

TEST_P(DynamicGLES3VBOTest, SmallChunksComeFromClientMemoryAndLargeOnesFromMappedOrUploadedBuffers)
{
    const struct {
        int vertices;
        bool mappedWrites;
        bool mapped;
        // At 16 bytes a vertex, 60 vertices (960 bytes) stay in client memory with either setting.
        // 69 vertices (1104 bytes) use a pooled buffer, mapped when mapped writes are on and
        // otherwise filled by an upload.
        bool pooled;
    } cases[] = {{60, true, false, false}, {69, true, true, true}, {60, false, false, false}, {69, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertices * 16) + (c.mappedWrites ? " bytes, mapped writes" : " bytes"));
        m_Caps->Caps().useMappedBufferWrites = c.mappedWrites;
        Opaque();
        ClearTo(0, 0, 0);
        CountCalls();
        m_Device->ResetFrameStats();
        DrawQuadChunk(c.vertices, 255, 0, 255, c.mapped);
        EXPECT_EQ(c.pooled, m_ReleasedFromPool);
        EXPECT_EQ((std::vector<int>{255, 0, 255, 255}), PixelAt(8, 4));
        EXPECT_EQ((std::vector<int>{255, 0, 255, 255}), PixelAt(0, 0));
        // 69 vertices hold 17 whole quads and one spare vertex. Integer division gives 69 / 2 = 34
        // triangles here and 6 * (69 / 4) = 102 indices below, so the spare vertex must not be
        // drawn.
        EXPECT_EQ(c.vertices / 2, m_Device->GetFrameStats().counters.triangles);
        ASSERT_EQ(1u, GetGLESCallCounts().draws.size());
        EXPECT_EQ(6 * (c.vertices / 4), GetGLESCallCounts().draws[0].second);
        StopCounting();
    }
    // Drivers that map badly write large chunks to client memory too.
    m_Caps->Caps().useMappedBufferWrites = true;
    m_Caps->Caps().avoidMappedDynamicBuffers = true;
    // avoidMappedDynamicBuffers wins over useMappedBufferWrites: the chunk is not mapped, yet at
    // 1104 bytes it still ends up in a pooled buffer.
    DrawQuadChunk(69, 0, 255, 0, false);
    EXPECT_TRUE(m_ReleasedFromPool);
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(8, 4));
}

TEST_P(DynamicGLES3VBOTest, IndexedChunksDrawTheirIndicesAndEmptyOnesDrawNothing)
{
    DynamicVBO& dynamic = *m_Device->GetDynamicVBO();
    Opaque();
    ClearTo(0, 0, 0);
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelVertexMask | kShaderChannelColorMask, 4, 6, kDrawIndexedTriangles,
                                 &vertices, &indices));
    ASSERT_NE(nullptr, indices);
    const ColoredVertex quad[4] = {{{-1, -1, 0}, {0, 255, 255, 255}},
                                   {{-1, 1, 0}, {0, 255, 255, 255}},
                                   {{1, 1, 0}, {0, 255, 255, 255}},
                                   {{1, -1, 0}, {0, 255, 255, 255}}};
    std::memcpy(vertices, quad, sizeof(quad));
    // Two triangles share the diagonal from corner 0 to corner 2, which gives the two triangles
    // counted below.
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(indices, triangles, sizeof(triangles));
    dynamic.ReleaseChunk(4, 6);
    m_Device->ResetFrameStats();
    dynamic.DrawChunk(PositionAndColorBindings());
    EXPECT_EQ((std::vector<int>{0, 255, 255, 255}), PixelAt(8, 4));
    EXPECT_EQ(2, m_Device->GetFrameStats().counters.triangles);

    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelVertexMask, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    // Six indices were asked for but none are handed over. The statistics were last reset before
    // the first draw, so a count still at 1 means that this chunk added no draw call.
    dynamic.ReleaseChunk(4, 0);
    dynamic.DrawChunk(PositionAndColorBindings());
    EXPECT_EQ(1, m_Device->GetFrameStats().counters.drawCalls) << "an indexed chunk without indices draws nothing";
}

TEST_P(DynamicGLES3VBOTest, AQuadsChunkOfMoreVerticesThanSixteenBitQuadIndicesReachIsRefused)
{
    DynamicVBO& dynamic = *m_Device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    {
        LogCapture log;
        // 65524 vertices are 16381 quads and are refused, while the 65520 below are 16380 quads
        // and are accepted, so the test pins the limit to a single quad.
        EXPECT_FALSE(dynamic.GetChunk(kShaderChannelVertexMask, 65524, 0, kDrawQuads, &vertices, &indices));
        ASSERT_EQ(1u, log.Count());
        EXPECT_NE(std::string::npos, log.GetMessages()[0].find("65524 quad vertices"));
        EXPECT_EQ(nullptr, vertices);
        // A refused request lends nothing, so there is no chunk to release before the next
        // GetChunk.
        EXPECT_FALSE(dynamic.IsChunkLent());
    }
    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelVertexMask, 65520, 0, kDrawQuads, &vertices, &indices));
    // A chunk that was lent has to be given back even when nothing was written; zero counts do
    // that.
    dynamic.ReleaseChunk(0, 0);
}

INSTANTIATE_TEST_SUITE_P(Api, GLES3VBOTest, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(Api, DynamicGLES3VBOTest, ::testing::Values(3));
}

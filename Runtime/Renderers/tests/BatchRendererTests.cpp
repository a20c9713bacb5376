// The batch renderer on the recording device: flushing on a pass change, single requests drawn
// alone, dynamic and static runs with their limits, the batching switch, and index assembly.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/Renderers/BatchRenderer.h"

namespace {

// Tests add requests to m_Batch and then read what the recording device noted: draws holds direct
// draws, and dynamic.chunks holds the vertices and indices of dynamic batches.
class BatchRendererTest : public RendererTest {
protected:
    // The query outlives the test, so one that turned batching off would otherwise change the
    // tests after it. Null brings back the default, under which small meshes are batched.
    void TearDown() override
    {
        SetDynamicBatchingQuery(nullptr);
        RendererTest::TearDown();
    }
    static Matrix4x4f At(float x)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, 0, 0));
        return m;
    }
    /// A mesh renderer of `quads` quads (4 vertices, 6 indices each) with position, normal, uv0.
    MeshRenderer& NewQuads(int quads) { return NewMeshRenderer(&NewQuadStrip(quads)); }
    int Batches() const { return m_Device->GetFrameStats().counters.batches; }

    BatchRenderer m_Batch;
    // A member, so that requests of one test pass the same address and count as one pass.
    VertexChannelBindings m_Bindings = PositionNormalUV();
};

// A queue of one gains nothing from batching, so Flush calls the renderer's own render: the draw
// is not a custom one and no vertices are copied. The world matrix must then be set on the device,
// which the position (1, 0, 0) shows.
TEST_F(BatchRendererTest, SingleRequestDrawsThroughItsOwnRender)
{
    MeshRenderer& renderer = NewQuads(6);
    m_Batch.Add(renderer, 0, &m_Bindings, At(1), 0);
    EXPECT_EQ(m_Batch.GetQueuedCount(), 1u);
    m_Batch.Flush();
    ASSERT_EQ(m_Device->draws.size(), 1u);
    EXPECT_FALSE(m_Device->draws[0].custom);
    EXPECT_TRUE(m_Device->dynamic.chunks.empty());
    EXPECT_EQ(m_Device->GetWorldMatrix().GetPosition(), Vector3f(1, 0, 0));
    EXPECT_EQ(m_Batch.GetQueuedCount(), 0u);
}

// The two bindings have equal contents but are different objects, and that alone ends the run. The
// second Add draws the first request and then queues its own, so one remains for Flush.
TEST_F(BatchRendererTest, DifferentBindingsFlushTheQueueFirst)
{
    MeshRenderer& first = NewQuads(6);
    MeshRenderer& second = NewQuads(6);
    VertexChannelBindings other = PositionNormalUV();
    m_Batch.Add(first, 0, &m_Bindings, At(0), 0);
    m_Batch.Add(second, 0, &other, At(0), 0);
    EXPECT_EQ(m_Device->draws.size(), 1u) << "the first pass is drawn when the second begins";
    EXPECT_EQ(m_Batch.GetQueuedCount(), 1u);
    m_Batch.Flush();
    EXPECT_EQ(m_Device->draws.size(), 2u);
}

// With nothing but normals bound there are no positions to transform into a batch, so Add draws at
// once and the caller needs no Flush.
TEST_F(BatchRendererTest, RequestsOfAPassWithoutPositionsAreDrawnAtOnce)
{
    MeshRenderer& renderer = NewQuads(6);
    VertexChannelBindings noPositions;
    noPositions.Bind(kShaderChannelNormal, 3);
    m_Batch.Add(renderer, 0, &noPositions, At(0), 0);
    EXPECT_EQ(m_Device->draws.size(), 1u);
    EXPECT_EQ(m_Batch.GetQueuedCount(), 0u);
}

// A dynamic batch holds vertices already moved by their matrices, so texture coordinates generated
// from positions or normals could differ from those of the mesh drawn by itself. Either need alone
// is enough to keep the queue empty.
TEST_F(BatchRendererTest, RequestsAreDrawnAtOnceWhileTexGenReadsPositionsOrNormals)
{
    MeshRenderer& renderer = NewQuads(6);
    for (const bool positions : {true, false}) {
        m_Device->draws.clear();
        // The first round asks for positions alone and the second for normals alone.
        m_Device->SetTexGenRequirements(positions, !positions);
        m_Batch.Add(renderer, 0, &m_Bindings, At(2), 0);
        EXPECT_EQ(m_Device->draws.size(), 1u) << "positions " << positions;
        EXPECT_EQ(m_Device->GetWorldMatrix().GetPosition(), Vector3f(2, 0, 0));
        EXPECT_EQ(m_Batch.GetQueuedCount(), 0u);
    }
    m_Device->SetTexGenRequirements(false, false);
}

TEST_F(BatchRendererTest, SmallMeshesOfOneTransformTypeBecomeOneDynamicBatch)
{
    MeshRenderer* renderers[4];
    for (MeshRenderer*& renderer : renderers)
        renderer = &NewQuads(6);  // 24 vertices, 36 indices
    for (int i = 0; i < 3; ++i)
        m_Batch.Add(*renderers[i], 0, &m_Bindings, At(float(i * 10)), 0);
    // Like the other three but for its transform type, 1 in place of 0, which is enough to end the
    // run of three: 3 * 24 = 72 vertices and 3 * 36 = 108 indices.
    m_Batch.Add(*renderers[3], 0, &m_Bindings, At(30), 1);
    m_Batch.Flush();

    // Fatal on failure, since the next line takes chunk 0.
    ASSERT_EQ(m_Device->dynamic.chunks.size(), 1u);
    const RecordedChunk& chunk = m_Device->dynamic.chunks[0];
    EXPECT_EQ(chunk.vertexCount, 72);
    EXPECT_EQ(chunk.indices.size(), 108u);
    EXPECT_EQ(chunk.channels,
              uint32_t(kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTexCoord0Mask));
    EXPECT_EQ(chunk.indices[36], 24) << "the second mesh's indices start at its vertex base";
    // A vertex takes 32 bytes: 12 for the position, 12 for the normal and 8 for uv0. The second
    // mesh therefore begins 24 * 32 = 768 bytes in, and its first x is the mesh's 0 moved by the
    // matrix's 10.
    const float* secondMeshFirstVertex = reinterpret_cast<const float*>(chunk.vertices.data() + 24 * 32);
    EXPECT_EQ(secondMeshFirstVertex[0], 10.0f) << "vertices are transformed on the CPU";
    EXPECT_EQ(m_Device->draws.size(), 1u) << "the fourth, of another transform type, is drawn alone";
    // Just the dynamic run counts as a batch; the fourth mesh, drawn alone, does not.
    EXPECT_EQ(Batches(), 1);
}

TEST_F(BatchRendererTest, DynamicBatchingLimitsPerSubMesh)
{
    struct Case {
        int vertices;
        uint32_t channels;
        bool batchable;
    };
    // The cases fit two limits at once: 300 vertices, and 900 for vertices times channels. 300 * 3
    // and 225 * 4 are both exactly 900 and pass; 250 * 4 = 1000 fails though it is under 300
    // vertices, and 301 fails even with a single channel.
    const Case cases[] = {
        {300, kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTexCoord0Mask, true},
        {301, kShaderChannelVertexMask, false},
        {225, 0xF, true},
        {250, 0xF, false},
    };
    // The vertex count is passed as an argument, so this one-quad mesh can serve all the cases; it
    // only has to have indices.
    Mesh& mesh = NewQuadStrip(1);
    for (const Case& c : cases)
        EXPECT_EQ(CanDynamicBatch(mesh, c.channels, c.vertices), c.batchable) << c.vertices;
    Mesh& empty = NewMesh();
    EXPECT_FALSE(CanDynamicBatch(empty, 1, 4)) << "no indices";
}

TEST_F(BatchRendererTest, MeshesOverTheVertexLimitAreDrawnOneByOne)
{
    MeshRenderer& big = NewQuads(76);  // 304 vertices
    MeshRenderer& other = NewQuads(76);
    m_Batch.Add(big, 0, &m_Bindings, At(0), 0);
    m_Batch.Add(other, 0, &m_Bindings, At(0), 0);
    m_Batch.Flush();
    EXPECT_TRUE(m_Device->dynamic.chunks.empty());
    EXPECT_EQ(m_Device->draws.size(), 2u);
}

// With the query false, separate meshes are drawn one by one, but pieces of one mesh still join,
// since that needs no vertex copied on the CPU, just an index list.
TEST_F(BatchRendererTest, StaticBatchesFormWhileDynamicBatchingIsOff)
{
    SetDynamicBatchingQuery([] { return false; });
    MeshRenderer& a = NewQuads(6);
    MeshRenderer& b = NewQuads(6);
    m_Batch.Add(a, 0, &m_Bindings, At(0), 0);
    m_Batch.Add(b, 0, &m_Bindings, At(0), 0);
    m_Batch.Flush();
    EXPECT_TRUE(m_Device->dynamic.chunks.empty());
    EXPECT_EQ(m_Device->draws.size(), 2u);

    // Two pieces of one combined mesh (sub-meshes 0 and 1) drawn through one index list.
    Mesh& combined = NewQuadStrip(4, 2);
    MeshRenderer& left = NewMeshRenderer(&combined);
    MeshRenderer& right = NewMeshRenderer(&combined);
    // Material slot 0 of each renderer draws a different sub-mesh of the shared mesh.
    left.SetSubsetIndex(0, 0);
    right.SetSubsetIndex(0, 1);
    m_Device->draws.clear();
    m_Batch.Add(left, 0, &m_Bindings, At(0), 0);
    m_Batch.Add(right, 0, &m_Bindings, At(0), 0);
    m_Batch.Flush();
    ASSERT_EQ(m_Device->draws.size(), 1u);
    EXPECT_TRUE(m_Device->draws[0].custom);
    // Four quads over two sub-meshes: 4 * 6 = 24 indices and 4 * 4 = 16 vertices in one draw.
    EXPECT_EQ(m_Device->draws[0].indexCount, 24);
    EXPECT_EQ(m_Device->draws[0].vertexCount, 16);
    EXPECT_EQ(Batches(), 1);
}

// Each piece has 4096 * 6 = 24576 indices, so two make 49152, which equals the capacity and is
// still accepted; a third would make 73728. With 16384 vertices each, the pieces are far over the
// dynamic limit, so only static batching can join them.
TEST_F(BatchRendererTest, StaticRunStopsBeforePassingTheIndexCapacity)
{
    // Sub-meshes of 24576 indices: two fill the static index list exactly, a third starts a new run.
    const int quadsPerSub = 4096;
    Mesh& combined = NewQuadStrip(quadsPerSub * 3, 3);
    MeshRenderer* pieces[3];
    for (int i = 0; i < 3; ++i)
    {
        pieces[i] = &NewMeshRenderer(&combined);
        pieces[i]->SetSubsetIndex(0, i);
        m_Batch.Add(*pieces[i], 0, &m_Bindings, At(0), 0);
    }
    m_Batch.Flush();
    ASSERT_EQ(m_Device->draws.size(), 2u);
    EXPECT_EQ(m_Device->draws[0].indexCount, GfxDevice::GetMaxStaticBatchIndices());
    EXPECT_TRUE(m_Device->draws[0].custom);
    EXPECT_FALSE(m_Device->draws[1].custom) << "a run of one is drawn alone";
}

// The count is advanced by each call. The second strip is joined by repeating 3 and 4, which draws
// only triangles without area. The last 6 is repeated because 4 + 2 + 3 = 9 is odd: a strip begun
// at an odd place would have its winding reversed.
TEST(BatchIndicesTest, StripsAreJoinedByDegenerateIndices)
{
    uint16_t dst[32] = {};
    int count = 0;
    const uint16_t first[4] = {0, 1, 2, 3};
    const uint16_t second[3] = {4, 5, 6};
    AppendStaticBatchIndices(dst, count, first, 4, true);
    AppendStaticBatchIndices(dst, count, second, 3, true);
    EXPECT_EQ(count, 4 + 2 + 3 + 1);
    EXPECT_EQ(std::vector<uint16_t>(dst, dst + count), (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 6}));

    count = 0;
    AppendStaticBatchIndices(dst, count, second, 3, false);
    EXPECT_EQ(count, 3) << "triangle lists are appended as they are";
}

TEST(BatchIndicesTest, IndicesMoveToTheBatchVertexBase)
{
    const uint16_t source[5] = {9, 10, 11, 12, 13};
    uint16_t out[16] = {7};
    // The third argument is an offset in bytes: 2 bytes skip one 16-bit index, so 10, 11 and 12
    // are read. Less the lowest vertex 10 and plus the base 20 they become 20, 21 and 22. For a
    // strip the index just before the destination, here the 7 in out[0], is read and repeated, so
    // something must already stand there.
    int written = CopyIndicesWithOffset(out + 1, source, 2, 3, 10, 20, true);
    EXPECT_EQ(written, 2 + 3 + 1);
    EXPECT_EQ(std::vector<uint16_t>(out + 1, out + 1 + written), (std::vector<uint16_t>{7, 20, 20, 21, 22, 22}));
    // A list reads nothing before its destination, so it may start at the array's beginning: 9 and
    // 10 less 9 give 0 and 1.
    written = CopyIndicesWithOffset(out, source, 0, 2, 9, 0, false);
    EXPECT_EQ(std::vector<uint16_t>(out, out + written), (std::vector<uint16_t>{0, 1}));
}

}  // namespace

/*
 * Tests how BuildCanvasBatches turns a list of element entries into one mesh with a sub-mesh per
 * batch. Tests add elements through the fixture's Element, call Build, and then read the order,
 * sizes, flags and vertex data from the shared batches member. Where order matters, an element's
 * list position is hidden in a uv coordinate and read back from the mesh.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Canvas/CanvasBatches.h"
#include "Runtime/Canvas/tests/CanvasTestSupport.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

/// One quad per element at the element's rectangle, white.
struct ElementGeometry {
    std::vector<UIVertex> vertices;
};

// geometry and list run in parallel: entry i draws the vertices of geometry[i], so the two have to
// grow and be cleared together.
class CanvasBatchTest : public CanvasTest {
protected:
    void TearDown() override
    {
        ReleaseCanvasBatches(batches);
        CanvasTest::TearDown();
    }

    // Bit 0 of v picks the right side and bit 1 the far y side, so vertices 0 to 3 are the four
    // corners and higher ones repeat them. The returned reference holds only until the next call,
    // as push_back may move the list. The entry's vertex pointer stays null until Build.
    UIRenderEntry& Element(int material, Rectf rect, int vertexCount = 4, int texture = 0)
    {
        geometry.emplace_back();
        std::vector<UIVertex>& vertices = geometry.back().vertices;
        for (int v = 0; v < vertexCount; ++v)
        {
            const float x = rect.x + ((v & 1) ? rect.width : 0.0f);
            const float y = rect.y + ((v & 2) ? rect.height : 0.0f);
            vertices.push_back(UIVertex{Vector3f(x, y, 0.0f), ColorRGBA32(255, 255, 255, 255), Vector2f(0, 0)});
        }
        UIRenderEntry entry = {};
        entry.material = material;
        entry.texture = texture;
        entry.matrix.SetIdentity();
        entry.rect = rect;
        entry.color = ColorRGBA32(255, 255, 255, 255);
        entry.vertexCount = vertexCount;
        entry.variant = kUIVariantOwn;
        entry.nestedCanvas = false;
        list.push_back(entry);
        return list.back();
    }

    // The pointers are set here, once all elements have been added.
    void Build(float alpha = 1.0f, bool normals = false, bool positionUVs = false)
    {
        for (size_t i = 0; i < list.size(); ++i)
            list[i].vertices = geometry[i].vertices.data();
        BuildCanvasBatches(list.data(), int(list.size()), alpha, normals, positionUVs, batches);
    }

    /// Every index of every sub-mesh lies below the vertex count, and each sub-mesh holds whole
    /// triangles.
    static void ExpectIndicesInRange(const Mesh& mesh)
    {
        for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
        {
            std::vector<uint32_t> indices;
            mesh.GetIndices(indices, s);
            EXPECT_EQ(indices.size() % 3, 0u);
            // ASSERT_LT leaves only this helper at the first bad index; the calling test goes on.
            for (uint32_t index : indices)
                ASSERT_LT(index, mesh.GetVertexCount()) << "sub-mesh " << s;
        }
    }

    std::vector<ElementGeometry> geometry;
    std::vector<UIRenderEntry> list;
    CanvasBatches batches;
};

// materials and rects are matched by index. Batch sizes are counted in quads.
struct SortCase {
    const char* name;
    std::vector<int> materials;
    std::vector<Rectf> rects;
    std::vector<int> expectedOrder;  // list positions in sorted order
    std::vector<int> expectedBatchSizes;
};

class CanvasSortTest : public CanvasBatchTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(CanvasSortTest, OrdersAndMerges)
{
    const SortCase& c = GetParam();
    for (size_t i = 0; i < c.materials.size(); ++i)
        Element(c.materials[i], c.rects[i]);
    // The element's position in the list is carried in its first vertex's uv.
    for (size_t i = 0; i < geometry.size(); ++i)
        geometry[i].vertices[0].uv = Vector2f(float(i), 0.0f);
    Build();

    std::vector<int> sizes;
    for (int s = 0; s < batches.mesh->GetSubMeshCount(); ++s)
        sizes.push_back(int(batches.mesh->GetSubMesh(s).indexCount / kUIIndicesPerQuad));
    EXPECT_EQ(sizes, c.expectedBatchSizes);

    std::vector<int> order;
    // Reads the first vertex of each quad, the one that carries the list position.
    StrideIterator<Vector2f> uv = batches.mesh->GetUvBegin(0);
    for (uint32_t v = 0; v < batches.mesh->GetVertexCount(); v += kUIVerticesPerQuad)
        order.push_back(int(uv[int(v)].x));
    EXPECT_EQ(order, c.expectedOrder);
    ExpectIndicesInRange(*batches.mesh);
}

const Rectf kApart0(0, 0, 10, 10), kApart1(100, 0, 10, 10), kApart2(200, 0, 10, 10);
// In ApartByMaterial nothing overlaps, so material 3 moves ahead of the two 5s. In StackedChain
// element 1 overlaps both others (5 to 15 against 0 to 10 and 12 to 22), so element 2 may not pass
// it and nothing merges. In LastApart element 2 lies clear at 200 and joins element 0. In
// SharedEdgeOverlaps the rectangles meet at x 10 and are expected to keep their list order in one
// batch.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasSortTest,
    ::testing::Values(SortCase{"ApartByMaterial", {5, 3, 5}, {kApart0, kApart1, kApart2}, {1, 0, 2}, {1, 2}},
                      SortCase{"StackedChain", {1, 2, 1}, {Rectf(0, 0, 10, 10), Rectf(5, 5, 10, 10), Rectf(12, 12, 10, 10)},
                               {0, 1, 2}, {1, 1, 1}},
                      SortCase{"LastApart", {1, 2, 1}, {Rectf(0, 0, 10, 10), Rectf(5, 5, 10, 10), kApart2},
                               {0, 2, 1}, {2, 1}},
                      SortCase{"SharedEdgeOverlaps", {1, 1}, {Rectf(10, 0, 10, 10), Rectf(0, 0, 10, 10)}, {0, 1},
                               {2}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// Canvases of many elements (their scratch copies too large for the stack) sort and merge as
// small ones do: elements side by side merge by material, a chain of overlapping elements keeps
// its list order, one batch each.
TEST_F(CanvasBatchTest, ManyElementsSortAndMergeAsFewDo)
{
    const int kElements = 200;
    // Materials alternate between 1 and 2. At step 100 the 10 wide elements are clear of each
    // other and give two batches of 100; at step 5 each overlaps the next, which has the other
    // material, so all 200 stay separate.
    const struct {
        const char* name;
        float step;  // x distance of neighbours: 100 apart, 5 overlapping the one before
        size_t batches;
    } cases[] = {{"side by side", 100.0f, 2}, {"overlapping chain", 5.0f, size_t(kElements)}};
    for (const auto& c : cases)
    {
        // The batches are not released between cases, so the second build runs over the result of
        // the first.
        geometry.clear();
        list.clear();
        for (int i = 0; i < kElements; ++i)
            Element(1 + (i & 1), Rectf(float(i) * c.step, 0, 10, 10));
        for (int i = 0; i < kElements; ++i)
            geometry[size_t(i)].vertices[0].uv = Vector2f(float(i), 0.0f);
        Build();
        ASSERT_EQ(size_t(batches.mesh->GetSubMeshCount()), c.batches) << c.name;
        ASSERT_EQ(batches.mesh->GetVertexCount(), uint32_t(4 * kElements)) << c.name;
        std::vector<int> order;
        StrideIterator<Vector2f> uv = batches.mesh->GetUvBegin(0);
        for (uint32_t v = 0; v < batches.mesh->GetVertexCount(); v += kUIVerticesPerQuad)
            order.push_back(int(uv[int(v)].x));
        if (c.batches == 2)
        {
            // Material 1 (the even elements) first, then material 2; order inside a batch is free.
            for (size_t q = 0; q < order.size(); ++q)
                EXPECT_EQ(q < size_t(kElements / 2) ? 0 : 1, order[q] % 2) << c.name << " quad " << q;
        }
        else
        {
            for (size_t q = 0; q < order.size(); ++q)
                EXPECT_EQ(int(q), order[q]) << c.name;
        }
        ExpectIndicesInRange(*batches.mesh);
    }
}

// All three elements share a material and none overlap, yet the nested canvas in the middle keeps
// its neighbours from merging. It has no vertices but still takes up a sub-mesh, so flags,
// materials and sub-meshes share one index.
TEST_F(CanvasBatchTest, NestedCanvasIsABatchOfItsOwn)
{
    Element(1, kApart0);
    UIRenderEntry& nested = Element(1, kApart1, 0);
    nested.nestedCanvas = true;
    Element(1, kApart2);
    Build();
    ASSERT_EQ(batches.nestedFlags.size(), 3u);
    EXPECT_EQ(batches.nestedFlags[0], 0);
    EXPECT_EQ(batches.nestedFlags[1], 1);
    EXPECT_EQ(batches.nestedFlags[2], 0);
    EXPECT_EQ(batches.materials[1], 0) << "a nested batch carries no material";
    EXPECT_EQ(batches.mesh->GetSubMesh(1).indexCount, 0u);
}

// The expected values fit a multiplication by the factor over 256: 255 * 129 / 256 is 128 in whole
// numbers, while 256 leaves each channel unchanged. The build with alpha 0.5 has to show the same
// 128 in the mesh's colours.
TEST_F(CanvasBatchTest, AlphaFactorAndTint)
{
    EXPECT_EQ(CanvasAlphaFactor(0.5f), 129);
    EXPECT_EQ(CanvasAlphaFactor(1.0f), 256);
    const ColorRGBA32 white(255, 255, 255, 255);
    EXPECT_EQ(TintUIColor(white, white, 129).a, 128);
    EXPECT_EQ(TintUIColor(ColorRGBA32(10, 20, 30, 40), white, 256), ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(TintUIColor(white, ColorRGBA32(0, 255, 255, 255), 256).r, 0);

    Element(1, kApart0);
    Build(0.5f);
    EXPECT_EQ(batches.mesh->GetColorBegin()[0].a, 128);
    EXPECT_FLOAT_EQ(batches.alpha, 0.5f);
}

// The element's first vertex is at x 2, so the position becomes 2 + 100 = 102, while uv1 keeps the
// 2 from before the matrix.
TEST_F(CanvasBatchTest, BothOptionsLayOutThreeStreams)
{
    UIRenderEntry& entry = Element(1, Rectf(2, 3, 10, 10));
    entry.matrix.Get(0, 3) = 100.0f;  // moves x by 100
    Build(1.0f, true, true);
    const VertexData& data = batches.mesh->GetVertexData();
    EXPECT_EQ(data.GetStream(0).channelMask, kCanvasStreamUIVertexChannels);
    EXPECT_EQ(data.GetStream(0).stride, sizeof(UIVertex));
    EXPECT_EQ(data.GetStream(1).channelMask, kCanvasStreamNormalTangentChannels);
    EXPECT_EQ(data.GetStream(2).channelMask, kCanvasStreamPositionUVChannels);
    EXPECT_FLOAT_EQ(batches.mesh->GetVertexBegin()[0].x, 102.0f);
    EXPECT_FLOAT_EQ(batches.mesh->GetUvBegin(1)[0].x, 2.0f) << "uv1 is the element-local position";
    EXPECT_FLOAT_EQ(batches.mesh->GetNormalBegin()[0].z, -1.0f);
    EXPECT_FLOAT_EQ(batches.mesh->GetTangentBegin()[0].w, -1.0f);
}

TEST_F(CanvasBatchTest, EmptyListGivesEmptyMesh)
{
    Build();
    // Checked with ASSERT because the lines below dereference the mesh.
    ASSERT_NE(batches.mesh, nullptr);
    EXPECT_EQ(batches.mesh->GetVertexCount(), 0u);
    EXPECT_EQ(batches.mesh->GetSubMeshCount(), 0);
    EXPECT_TRUE(batches.materials.empty());
}

// The first element's 6 vertices count as 4, and 4 more make 8.
TEST_F(CanvasBatchTest, PartialQuadIsTrimmed)
{
    Element(1, kApart0, 6);
    Element(1, kApart1, 4);
    Build();
    EXPECT_EQ(batches.mesh->GetVertexCount(), 8u);
    ExpectIndicesInRange(*batches.mesh);
}

TEST_F(CanvasBatchTest, VerticesPastTheIndexRangeAreRefused)
{
    LogCapture log;
    // Five elements of 16384 vertices make 81920, past the 65536 named in the message, which four
    // would fill exactly. The test leaves open how many vertices are kept, but wants some, and
    // exactly one message.
    const int perElement = 4 * 4096;
    for (int i = 0; i < 5; ++i)
        Element(1 + (i & 1), Rectf(float(i) * 100.0f, 0, 10, 10), perElement);
    Build();
    EXPECT_LE(batches.mesh->GetVertexCount(), uint32_t(kMaxCanvasBatchVertices));
    EXPECT_GT(batches.mesh->GetVertexCount(), 0u);
    ExpectIndicesInRange(*batches.mesh);
    const std::vector<std::string> messages = log.GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("more than 65536 vertices"), std::string::npos);
}

}  // namespace

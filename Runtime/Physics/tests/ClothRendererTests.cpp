// The cloth renderer on a device whose vertex buffers record their uploads and draws: channels
// the cloth lacks, white colours for a colour-less mesh, a cloth without vertices, redraws without
// new data, render indices of a retained weld map, bounds on the world-space vertices, and pausing
// while invisible.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/PhysX/NxCloth.h"
#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/tests/ClothRendererTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Runs cloth renderers against a recording graphics device and compares what reached the vertex
// buffer with the state of the cloth beside them. A test makes a mesh, lets the fixture wake a
// cloth and its renderer, then calls Render with chosen channel bindings or UpdateTransformInfo.
// Fixed steps make the kit write new vertices, Render uploads them and marks them as used, and the
// bounds follow from the same vertices. The device must be in place before a renderer is made,
// because the renderer's buffer comes from it.
class ClothRendererTest : public ClothRendererWorld {
protected:
    void SetUp() override
    {
        // The device goes in before the base set-up, so that a renderer made later gets its buffer
        // from ClothRecordingDevice::CreateVBO.
        SetGfxDevice(new ClothRecordingDevice());
        ClothRendererWorld::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the base teardown still finds a device installed, and only
        // then is it taken away.
        ClothRendererWorld::TearDown();
        SetGfxDevice(nullptr);
    }

    static ClothRecordingVBO& BufferOf(ClothRenderer& renderer)
    {
        // The static cast holds because the installed device creates ClothRecordingVBO objects and
        // nothing else. A renderer made under another device must not be passed here.
        return *static_cast<ClothRecordingVBO*>(renderer.GetVBO());
    }

    static VertexChannelBindings Bindings(std::initializer_list<ShaderChannel> channels)
    {
        VertexChannelBindings bindings;
        // Shader inputs are numbered from 1 in list order, so {vertex, normal} binds the vertex
        // channel to input 1 and the normal channel to input 2.
        int input = 1;
        for (ShaderChannel channel : channels)
            bindings.Bind(channel, input++);
        return bindings;
    }

    /// A grid mesh with only positions, normals and triangles (no uvs, no colours).
    Mesh& PlainMesh(const GridData& data)
    {
        Mesh& mesh = Make<Mesh>();
        mesh.SetVertices(data.vertices.data(), uint32_t(data.vertices.size()));
        mesh.SetNormals(data.normals.data(), uint32_t(data.normals.size()));
        // Sub mesh 0 has to exist before the indices below are assigned to it.
        mesh.SetSubMeshCount(1);
        EXPECT_TRUE(mesh.SetIndices(data.indices.data(), uint32_t(data.indices.size()), 0, kPrimitiveTriangles,
                                    Mesh::kIndices16Bit));
        return mesh;
    }
};

TEST_F(ClothRendererTest, ChannelsTheClothLacksAreLeftOutAndRecordedAndColoursStartWhite)
{
    Mesh& mesh = PlainMesh(Grid(3, 0.5f));
    ClothRenderer& renderer = MakeClothRenderer(&mesh);
    InteractiveCloth& cloth = ClothOf(renderer);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The cloth starts with no colours, which shows that the white ones checked further down were
    // filled in by Render.
    ASSERT_TRUE(cloth.GetColors().empty());

    renderer.Render(0, Bindings({kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor,
                                 kShaderChannelTexCoord0}));
    ClothRecordingVBO& vbo = BufferOf(renderer);
    ASSERT_EQ(vbo.draws.size(), 1u) << "the draw goes ahead without the uvs";
    // The missing and uploaded masks split the four requested channels: the uvs land in the first,
    // the other three in the second. Colour counts as uploaded although the mesh had none, because
    // white stands in for it.
    EXPECT_EQ(renderer.GetMissingChannels(), uint32_t(kShaderChannelTexCoord0Mask));
    EXPECT_EQ(renderer.GetUploadedChannels(),
              uint32_t(kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelColorMask));
    // Three floats of position, three floats of normal and four colour bytes make 28 bytes; a gap
    // left for the absent uvs would make the stride larger.
    EXPECT_EQ(vbo.stride, 12 + 12 + 4);
    EXPECT_EQ(vbo.draws[0].vertexCount, 9);
    // A 3 x 3 grid has 2 x 2 squares of two triangles each: 4 * 6 = 24 indices.
    EXPECT_EQ(vbo.draws[0].indexCount, 24);

    ASSERT_EQ(cloth.GetColors().size(), cloth.GetActivePositions().size());
    for (const ColorRGBA32& color : cloth.GetColors())
        EXPECT_TRUE(color == ColorRGBA32(255, 255, 255, 255));
    int stride = 0;
    const uint8_t* colors = vbo.GetChannelDataAndStride(kShaderChannelColor, stride);
    ASSERT_NE(colors, nullptr);
    for (int i = 0; i < 9; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(colors[i * stride + k], 255) << i;
    const uint8_t* positions = vbo.GetChannelDataAndStride(kShaderChannelVertex, stride);
    for (int i = 0; i < 9; ++i) {
        Vector3f p;
        // Copied out bytewise, since the buffer is interleaved raw bytes and a vertex starts at i
        // * stride, not at i * sizeof(Vector3f).
        std::memcpy(&p, positions + i * stride, sizeof(p));
        EXPECT_EQ(p, cloth.GetActivePositions()[size_t(i)]) << i;
    }
}

TEST_F(ClothRendererTest, AClothWithoutVerticesDrawsNothingAndHasZeroBounds)
{
    // A lines mesh does not convert into a cloth.
    GridData grid = Grid(3, 0.5f);
    Mesh& mesh = Make<Mesh>();
    mesh.SetVertices(grid.vertices.data(), uint32_t(grid.vertices.size()));
    mesh.SetNormals(grid.normals.data(), uint32_t(grid.normals.size()));
    mesh.SetSubMeshCount(1);
    const uint16_t lines[] = {0, 1, 1, 2};
    ASSERT_TRUE(mesh.SetIndices(lines, 4, 0, kPrimitiveLines, Mesh::kIndices16Bit));
    // The position is away from the origin on purpose: bounds taken from the transform would be
    // centred on (3, 4, 5), while an empty cloth must report zero.
    ClothRenderer& renderer = MakeClothRenderer(&mesh, Vector3f(3.0f, 4.0f, 5.0f));
    ASSERT_EQ(ClothOf(renderer).GetVertexCount(), 0u);

    renderer.Render(0, Bindings({kShaderChannelVertex, kShaderChannelNormal}));
    EXPECT_TRUE(BufferOf(renderer).draws.empty());
    // Not even an empty upload is made, so the renderer has to leave before it touches the buffer.
    EXPECT_EQ(BufferOf(renderer).vertexUploads, 0);
    renderer.UpdateTransformInfo();
    const AABB& bounds = renderer.GetTransformInfo().worldAABB;
    EXPECT_EQ(bounds.GetCenter(), Vector3f());
    EXPECT_EQ(bounds.GetExtent(), Vector3f());
}

TEST_F(ClothRendererTest, AFrameWithoutNewDataRedrawsTheOldBufferAndNewDataOrChannelsUploadAgain)
{
    Mesh& mesh = MakeMesh(Grid(4, 0.25f));
    ClothRenderer& renderer = MakeClothRenderer(&mesh, Vector3f(0.0f, 2.0f, 0.0f));
    InteractiveCloth& cloth = ClothOf(renderer);
    ClothRecordingVBO& vbo = BufferOf(renderer);
    const VertexChannelBindings positionNormal = Bindings({kShaderChannelVertex, kShaderChannelNormal});

    // The first draw has to upload, as the buffer holds nothing yet. It also sets the written
    // vertex count back to 0, and that count is how later draws tell whether the kit has delivered
    // anything new.
    renderer.Render(0, positionNormal);
    ASSERT_EQ(vbo.vertexUploads, 1);
    EXPECT_EQ(cloth.GetWrittenVertexCount(), 0u) << "the data has been used";
    renderer.Render(0, positionNormal);
    EXPECT_EQ(vbo.vertexUploads, 1) << "no new data and the same channels: the old buffer";
    EXPECT_EQ(vbo.draws.size(), 2u);

    // The kit steps and writes new data: the next draw uploads it.
    FixedSteps(3);
    // Guards the upload check below: without newly written vertices the second upload would have
    // no cause.
    ASSERT_NE(cloth.GetWrittenVertexCount(), 0u);
    renderer.Render(0, positionNormal);
    EXPECT_EQ(vbo.vertexUploads, 2);
    int stride = 0;
    const uint8_t* positions = vbo.GetChannelDataAndStride(kShaderChannelVertex, stride);
    Vector3f first;
    std::memcpy(&first, positions, sizeof(first));
    EXPECT_LT(first.y, 2.0f) << "the falling cloth's new positions";
    EXPECT_EQ(first, cloth.GetActivePositions()[0]);

    // Another channel is asked for: uploaded again although nothing new was simulated.
    renderer.Render(0, Bindings({kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTexCoord0}));
    // The uploaded data lacks the uv channel, so reusing the buffer would draw without it. A
    // changed channel set therefore forces an upload even when the written count is 0.
    EXPECT_EQ(vbo.vertexUploads, 3);
    EXPECT_EQ(renderer.GetMissingChannels(), 0u);
    EXPECT_TRUE(renderer.GetUploadedChannels() & kShaderChannelTexCoord0Mask);
}

TEST_F(ClothRendererTest, ARetainedWeldMapDrawsTheRenderIndicesOverTheRenderVertices)
{
    // Vertex 0 doubled with another uv: the weld map is kept and the cloth renders per mesh vertex.
    GridData scattered;
    const GridData base = Grid(3, 0.5f);
    // Base vertex 0 is listed twice, so base vertex k for k >= 1 becomes mesh vertex k + 1 and the
    // mesh has 10 vertices.
    const int order[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int k : order) {
        scattered.vertices.push_back(base.vertices[k]);
        scattered.normals.push_back(base.normals[k]);
        scattered.uvs.push_back(base.uvs[k]);
        scattered.colors.push_back(base.colors[k]);
    }
    // Only the uv of the copy differs from vertex 0. This difference alone keeps the weld map;
    // with equal attributes the two would simply be merged.
    scattered.uvs[1] = Vector2f(0.25f, 0.75f);
    for (size_t t = 0; t < base.indices.size(); ++t) {
        const uint16_t index = base.indices[t];
        scattered.indices.push_back(index == 0 ? uint16_t(t % 2) : uint16_t(index + 1));
    }
    Mesh& mesh = MakeMesh(scattered);
    ClothRenderer& renderer = MakeClothRenderer(&mesh);
    InteractiveCloth& cloth = ClothOf(renderer);
    ASSERT_FALSE(cloth.GetWeldMap().empty());
    // Two counts now exist side by side: 10 vertices are drawn and 9 are simulated. The draw must
    // use the first.
    ASSERT_EQ(cloth.GetRenderVertexCount(), 10u);
    ASSERT_EQ(cloth.GetVertexCount(), 9u);

    renderer.Render(0, Bindings({kShaderChannelVertex, kShaderChannelTexCoord0}));
    ClothRecordingVBO& vbo = BufferOf(renderer);
    ASSERT_EQ(vbo.draws.size(), 1u);
    EXPECT_EQ(vbo.draws[0].indexCount, int(cloth.GetRenderIndexCount()));
    EXPECT_EQ(vbo.draws[0].vertexCount, 10);
    ASSERT_EQ(vbo.indices.size(), scattered.indices.size());
    for (size_t i = 0; i < vbo.indices.size(); ++i) {
        // The uploaded indices must be the mesh's own. Simulation indices would name welded
        // vertices and so lose the copy's uv.
        EXPECT_EQ(vbo.indices[i], scattered.indices[i]) << i;
        EXPECT_LT(vbo.indices[i], 10) << i;
    }
    int stride = 0;
    const uint8_t* uvs = vbo.GetChannelDataAndStride(kShaderChannelTexCoord0, stride);
    Vector2f second;
    // One stride into the uv data is render vertex 1, the copy made above.
    std::memcpy(&second, uvs + stride, sizeof(second));
    EXPECT_EQ(second.x, 0.25f) << "render vertex 1 keeps its own uv";
}

TEST_F(ClothRendererTest, BoundsFollowTheWorldSpaceVerticesUnderAnIdentityWorldMatrix)
{
    Mesh& mesh = MakeMesh(Grid(6, 0.2f));
    const Vector3f where(1.0f, 3.0f, -2.0f);
    ClothRenderer& renderer = MakeClothRenderer(&mesh, where);
    InteractiveCloth& cloth = ClothOf(renderer);
    renderer.UpdateTransformInfo();
    const TransformInfo& info = renderer.GetTransformInfo();
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_EQ(std::memcmp(info.worldMatrix.m_Data, identity.m_Data, sizeof(identity.m_Data)), 0);
    EXPECT_EQ(info.invScale, 1.0f);
    EXPECT_EQ(info.transformType, 0);
    // Six vertices 0.2 apart span 1.0, so x runs from 1 to 2: centre 1.5, half size 0.5. The
    // vertices are already in world space, which is why the world matrix checked above has to be
    // the identity; the object's position would otherwise count twice.
    EXPECT_NEAR(info.worldAABB.GetCenter().x, 1.5f, 1e-5f);
    EXPECT_NEAR(info.worldAABB.GetCenter().y, 3.0f, 1e-5f);
    EXPECT_NEAR(info.worldAABB.GetExtent().x, 0.5f, 1e-5f);
    // The same box with the object's position taken off: 1.5 - 1 = 0.5 in x and 3 - 3 = 0 in y.
    EXPECT_NEAR(info.localAABB.GetCenter().x, 0.5f, 1e-5f) << "local bounds in the object's space";
    EXPECT_NEAR(info.localAABB.GetCenter().y, 0.0f, 1e-5f);

    // The cloth falls; the bounds follow once the new data is drawn.
    FixedSteps(10);
    // Drawing comes before the bounds update here, as the draw is what takes over the kit's new
    // vertices.
    renderer.Render(0, Bindings({kShaderChannelVertex}));
    renderer.UpdateTransformInfo();
    const AABB& moved = renderer.GetTransformInfo().worldAABB;
    const Vector3f low = moved.GetMin(), high = moved.GetMax();
    EXPECT_LT(high.y, 3.0f);
    for (uint32_t i = 0; i < cloth.GetVertexCount(); ++i) {
        const Vector3f& p = cloth.GetActivePositions()[i];
        for (int axis = 0; axis < 3; ++axis) {
            // Indexing from &p.x reads x, y and z as three consecutive floats, so one loop covers
            // the three axes. The small tolerance absorbs rounding from storing the box as centre
            // and extent.
            EXPECT_GE((&p.x)[axis], (&low.x)[axis] - 1e-5f) << i;
            EXPECT_LE((&p.x)[axis], (&high.x)[axis] + 1e-5f) << i;
        }
    }
}

TEST_F(ClothRendererTest, AnInvisibleRendererPausesItsClothUntilItIsSeenAgain)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    ClothRenderer& renderer = MakeClothRenderer(&mesh, Vector3f(0.0f, 2.0f, 0.0f));
    InteractiveCloth& cloth = ClothOf(renderer);
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);

    // Going out of sight takes one pause on the cloth, and the renderer remembers that the pause
    // is its own, so that it can give back exactly that one.
    renderer.RendererBecameInvisible();
    EXPECT_TRUE(renderer.IsPausedByRenderer());
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    EXPECT_TRUE(kit->isSleeping());
    EXPECT_TRUE(kit->getFlags() & kClothStatic);

    // Switching the setting off while paused does not resume: only becoming visible does.
    renderer.SetPauseWhenNotVisible(false);
    FixedSteps(2);
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    renderer.RendererBecameVisible();
    EXPECT_FALSE(renderer.IsPausedByRenderer());
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_FALSE(kit->getFlags() & kClothStatic);

    // Without the setting, going out of sight leaves the cloth alone.
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(renderer.IsPausedByRenderer());
    EXPECT_EQ(cloth.GetPauseCount(), 0);
}

TEST_F(ClothRendererTest, PauseWhenNotVisibleFollowsTheRendererFieldsAndRoundTrips)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    ClothRenderer& renderer = MakeClothRenderer(&mesh);
    EXPECT_TRUE(renderer.GetPauseWhenNotVisible());
    renderer.SetPauseWhenNotVisible(false);
    TypeTree tree;
    GenerateTypeTree(renderer, tree);
    EXPECT_EQ(tree.type, "ClothRenderer");
    ASSERT_FALSE(tree.children.empty());
    // The renderer's own field comes last, behind the inherited ones such as m_Enabled. This order
    // is part of the stored layout.
    EXPECT_EQ(tree.children.back()->name, "m_PauseWhenNotVisible");
    EXPECT_EQ(tree.children.back()->type, "bool");
    EXPECT_EQ(tree.children[1]->name, "m_Enabled");

    ClothRenderer& copy = Make<ClothRenderer>();
    // Reset gives the copy the default, true, so the false read at the end can only have come from
    // the stored bytes.
    copy.Reset();
    ASSERT_TRUE(copy.GetPauseWhenNotVisible());
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(renderer, bytes);
    ReadObjectFromVector(copy, bytes);
    EXPECT_FALSE(copy.GetPauseWhenNotVisible());
}

}  // namespace

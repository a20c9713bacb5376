// Drawing particle systems on a device that records its dynamic chunks: the quads of each render
// mode in view space, the size limit, the normals, the sheet frames, the chunking of large
// systems and mesh particles, and the batching of several renderers of one pass.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Particles/ParticleRenderValues.h"
#include "Runtime/Particles/ParticleVertexGeneration.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

namespace {

/// The draws of particle systems seen by a camera at the origin looking along +z (view depth is
/// minus the world z), on a device that keeps what its dynamic chunks held.
class ParticleDrawingTest : public ParticleFrameTest {
protected:
    void SetUp() override
    {
        ParticleFrameTest::SetUp();
        m_OwnsRenderManager = GetRenderManagerOrNull() == nullptr;
        if (m_OwnsRenderManager)
            InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
        m_Device = new BatchRecordingDevice();
        SetGfxDevice(m_Device);
        m_Camera = CreateGameObject("Camera", "Transform", "Camera", nullptr)->QueryComponent<Camera>();
        UseCamera();
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        SetGfxDevice(nullptr);
        if (m_OwnsRenderManager)
            CleanupRenderManager();
        ParticleFrameTest::TearDown();
    }

    /// The camera is the current one and its view the device's.
    void UseCamera()
    {
        GetRenderManager().SetCurrentCamera(m_Camera);
        m_Device->SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    }
    void MakeOrthographic(float size)
    {
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(size);
        UseCamera();
    }

    /// A system in world space whose store holds `count` resting particles at `position` of size
    /// `size`; nothing emits, as no frame runs.
    ParticleSystem& NewDrawnSystem(size_t count, const Vector3f& position, float size, int mode,
                                   const char* name = "Particles")
    {
        ParticleSystem& system = NewSystemObject(name);
        system.GetMainSettings().moveWithTransform = false;
        AddRestingParticles(system.GetParticles(), count);
        for (size_t i = 0; i < count; ++i)
        {
            system.GetParticles().position[i] = position;
            system.GetParticles().sizes[i] = size;
        }
        system.GetRenderer()->SetRenderMode(mode);
        return system;
    }

    /// Draws the system alone through its renderer with the bindings of a pass that reads every
    /// channel; the chunks drawn.
    const std::vector<RecordedChunk>& DrawAlone(ParticleSystem& system)
    {
        m_Device->dynamic.chunks.clear();
        system.GetRenderer()->Render(0, AllChannels());
        return m_Device->dynamic.chunks;
    }

    static VertexChannelBindings AllChannels()
    {
        VertexChannelBindings bindings;
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelNormal, 3);
        bindings.Bind(kShaderChannelColor, 2);
        bindings.Bind(kShaderChannelTexCoord0, 4);
        return bindings;
    }

    static std::vector<ParticleQuadVertex> QuadVertices(const RecordedChunk& chunk)
    {
        std::vector<ParticleQuadVertex> vertices(size_t(chunk.vertexCount));
        if (!vertices.empty())
            std::memcpy(vertices.data(), chunk.vertices.data(), vertices.size() * sizeof(ParticleQuadVertex));
        return vertices;
    }

    BatchRecordingDevice* m_Device = nullptr;
    Camera* m_Camera = nullptr;
    bool m_OwnsRenderManager = false;
};

void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

TEST_F(ParticleDrawingTest, ABillboardFacesTheCameraWithItsCornersInViewSpace)
{
    ParticleSystem& system = NewDrawnSystem(1, Vector3f(0, 0, 5), 2.0f, kParticleRenderBillboard);
    const std::vector<RecordedChunk>& chunks = DrawAlone(system);
    ASSERT_EQ(1u, chunks.size());
    EXPECT_EQ(uint32_t(kParticleQuadChannels), chunks[0].channels);
    EXPECT_EQ(kDrawQuads, chunks[0].mode);
    const std::vector<ParticleQuadVertex> quad = QuadVertices(chunks[0]);
    ASSERT_EQ(4u, quad.size());
    const Vector3f corners[4] = {Vector3f(-1, 1, -5), Vector3f(1, 1, -5), Vector3f(1, -1, -5), Vector3f(-1, -1, -5)};
    for (int c = 0; c < 4; ++c)
        ExpectNear(corners[c], quad[c].position, "corner");
    // Facing the camera fully: every normal is the camera's backward direction in world space.
    for (int c = 0; c < 4; ++c)
        ExpectNear(Vector3f(0, 0, -1), quad[c].normal, "normal");
    EXPECT_EQ(0.0f, quad[0].uv.x);
    EXPECT_EQ(1.0f, quad[0].uv.y);
    // The quads were drawn with the identity view; the camera's view is back afterwards.
    EXPECT_TRUE(CompareApproximately(m_Camera->GetWorldToCameraMatrix(), m_Device->GetViewMatrix(), 1e-6f));

    // Normals along the corners instead: unit corner directions in world space.
    system.GetRenderer()->SetNormalDirection(0.0f);
    const std::vector<ParticleQuadVertex> bent = QuadVertices(DrawAlone(system)[0]);
    ExpectNear(Vector3f(-0.70710677f, 0.70710677f, 0.0f), bent[0].normal, "corner normal");
}

TEST_F(ParticleDrawingTest, FlatAndStretchedQuadsFollowTheirAxes)
{
    // Lying flat: the corners one unit from the centre along the world's X/Z diagonals.
    ParticleSystem& flat = NewDrawnSystem(1, Vector3f(0, 0, 5), 2.0f, kParticleRenderHorizontalBillboard, "Flat");
    const std::vector<ParticleQuadVertex> quad = QuadVertices(DrawAlone(flat)[0]);
    const Matrix4x4f toWorld = m_Camera->GetCameraToWorldMatrix();
    for (int c = 0; c < 4; ++c)
    {
        const Vector3f world = toWorld.MultiplyPoint3(quad[c].position) - Vector3f(0, 0, 5);
        EXPECT_NEAR(0.0f, world.y, 1e-4f) << c;
        EXPECT_NEAR(0.70710677f, std::fabs(world.x), 1e-4f) << c;
        EXPECT_NEAR(0.70710677f, std::fabs(world.z), 1e-4f) << c;
    }
    // Facing up in world space.
    ExpectNear(Vector3f(0, 1, 0), quad[0].normal, "flat normal");

    // Stretched without motion: a quad of no area across the view.
    ParticleSystem& still = NewDrawnSystem(1, Vector3f(0, 0, 5), 2.0f, kParticleRenderStretch, "Still");
    const std::vector<ParticleQuadVertex> streak = QuadVertices(DrawAlone(still)[0]);
    ExpectNear(Vector3f(1, 0, -5), streak[0].position, "head +");
    ExpectNear(Vector3f(1, 0, -5), streak[1].position, "tail +");
    ExpectNear(Vector3f(-1, 0, -5), streak[2].position, "tail -");
    ExpectNear(Vector3f(-1, 0, -5), streak[3].position, "head -");

    // Moving up at 3 units a second with length scale 2 and velocity scale 0.5: the tail trails
    // 0.5 * 3 + 2 * size = 5.5 units below the head.
    still.GetParticles().velocity[0] = Vector3f(0, 3, 0);
    still.GetRenderer()->SetVelocityScale(0.5f);
    const std::vector<ParticleQuadVertex> moving = QuadVertices(DrawAlone(still)[0]);
    ExpectNear(Vector3f(1, 0, -5), moving[0].position, "head");
    ExpectNear(Vector3f(1, -5.5f, -5), moving[1].position, "tail");
    ExpectNear(Vector3f(-1, -5.5f, -5), moving[2].position, "tail other side");
}

TEST_F(ParticleDrawingTest, TheSizeLimitIsAShareOfTheViewWidthAtTheParticlesDepth)
{
    // Orthographic, ten units wide, limit a half: size 8 is drawn at 5 whatever the depth.
    MakeOrthographic(5.0f);
    for (const float depth : {3.0f, 20.0f})
    {
        ParticleSystem& system = NewDrawnSystem(1, Vector3f(0, 0, depth), 8.0f, kParticleRenderBillboard);
        const std::vector<ParticleQuadVertex> quad = QuadVertices(DrawAlone(system)[0]);
        EXPECT_NEAR(2.5f, quad[1].position.x, 1e-4f) << depth;
        EXPECT_NEAR(2.5f, quad[1].position.y, 1e-4f) << depth;
    }
    // In perspective the limit is half the view's width at the depth: it doubles with the distance.
    m_Camera->SetOrthographic(false);
    UseCamera();
    const float halfWidthAt10 = 10.0f * std::tan(30.0f * 0.017453292f);
    float drawn[2];
    for (int k = 0; k < 2; ++k)
    {
        ParticleSystem& system = NewDrawnSystem(1, Vector3f(0, 0, 10.0f * float(k + 1)), 100.0f,
                                                kParticleRenderBillboard);
        drawn[k] = QuadVertices(DrawAlone(system)[0])[1].position.x * 2.0f;
    }
    EXPECT_NEAR(halfWidthAt10, drawn[0], 1e-2f);
    EXPECT_NEAR(2.0f * drawn[0], drawn[1], 1e-2f);
}

struct SheetCase {
    int tilesX, tilesY;
    float sheetIndex;
    int column, row;      ///< of the frame shown
    int nextColumn, nextRow;
    float blend;
};

// The next frame is the frame number plus one without wrapping: after the sheet's last frame it
// lies in the row below the sheet (v below 0), which a repeating texture shows as the top row.
TEST_F(ParticleDrawingTest, SheetFramesBlendTowardsTheFollowingFrameNumber)
{
    ParticleSystem& system = NewDrawnSystem(1, Vector3f(0, 0, 5), 1.0f, kParticleRenderBillboard);
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    const SheetCase cases[] = {
        {4, 2, 0.5f, 0, 1, 1, 1, 0.0f},
        // Frame 7, the last: 92 % of the way to frame 8, column 0 of row 2.
        {4, 2, 0.99f, 3, 1, 0, 2, 0.92f},
        // The last frame of a row blends towards the first of the next row.
        {4, 4, 0.24f, 3, 0, 0, 1, 0.84f},
        {4, 4, 0.5f, 0, 2, 1, 2, 0.0f},
        {4, 4, 0.53125f, 0, 2, 1, 2, 0.5f},
    };
    for (const SheetCase& c : cases)
    {
        ParticleRenderRecord record;
        record.tilesX = c.tilesX;
        record.tilesY = c.tilesY;
        record.tileCount = float(c.tilesX * c.tilesY);
        record.invTilesX = 1.0f / float(c.tilesX);
        record.invTilesY = 1.0f / float(c.tilesY);
        record.hasSheetIndex = true;
        record.maxSizeConstant = 100.0f;
        ParticleRenderValues values(1);
        values.CreateSheetIndex(0);
        values.sheetIndex[0] = c.sheetIndex;
        values.sizes[0] = 1.0f;
        values.colors[0] = ColorRGBA32(255, 255, 255, 255);
        Matrix4x4f identity;
        identity.SetIdentity();
        ParticleQuadVertex quad[4];
        BuildParticleQuads(record, renderer, identity, Matrix3x3f(identity), system.GetParticles(), values, quad, 0,
                           1, kParticleRenderBillboard);
        const float w = 1.0f / float(c.tilesX), h = 1.0f / float(c.tilesY);
        // Corner 0 is the frame's top left; row 0 is the top of the texture.
        EXPECT_NEAR(float(c.column) * w, quad[0].uv.x, 1e-5f) << c.sheetIndex;
        EXPECT_NEAR(1.0f - float(c.row) * h, quad[0].uv.y, 1e-5f) << c.sheetIndex;
        EXPECT_NEAR(float(c.nextColumn) * w, quad[0].tangent.x, 1e-5f) << c.sheetIndex;
        EXPECT_NEAR(1.0f - float(c.nextRow) * h, quad[0].tangent.y, 1e-5f) << c.sheetIndex;
        EXPECT_NEAR(c.blend, quad[0].tangent.z, 1e-4f) << c.sheetIndex;
        EXPECT_NEAR(1.0f - float(c.nextRow + 1) * h, quad[2].tangent.y, 1e-5f)
            << c.sheetIndex << ": the next frame's bottom";
    }
}

TEST_F(ParticleDrawingTest, LargeSystemsDrawInChunksAndUnknownModesDrawNothing)
{
    ParticleSystem& system = NewDrawnSystem(5334, Vector3f(0, 0, 5), 0.1f, kParticleRenderBillboard);
    const std::vector<RecordedChunk>& chunks = DrawAlone(system);
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(4 * 5333, chunks[0].vertexCount);
    EXPECT_EQ(4, chunks[1].vertexCount);

    system.GetRenderer()->SetRenderMode(9);
    EXPECT_TRUE(DrawAlone(system).empty());

    // No current camera: nothing.
    system.GetRenderer()->SetRenderMode(kParticleRenderBillboard);
    GetRenderManager().SetCurrentCamera(nullptr);
    EXPECT_TRUE(DrawAlone(system).empty());
}

TEST_F(ParticleDrawingTest, MeshChunksStayWithinWhatTheirIndicesAddress)
{
    // A mesh of 1000 vertices whose one triangle uses its last three: 66 particles need 66000
    // vertices, so a chunk ends before its indices would wrap.
    std::vector<Vector3f> vertices(1000, Vector3f(0, 0, 0));
    vertices[998] = Vector3f(1, 0, 0);
    vertices[999] = Vector3f(0, 1, 0);
    Mesh& mesh = NewMesh(vertices, {997, 998, 999}, kPrimitiveTriangles);
    ParticleSystem& system = NewDrawnSystem(66, Vector3f(0, 0, 5), 1.0f, kParticleRenderMesh);
    system.GetRenderer()->SetMesh(1, PPtr<Mesh>(&mesh));
    system.GetRenderer()->CacheMeshes();
    const std::vector<RecordedChunk>& chunks = DrawAlone(system);
    ASSERT_EQ(2u, chunks.size());
    size_t particles = 0;
    for (const RecordedChunk& chunk : chunks)
    {
        EXPECT_EQ(kDrawIndexedTriangles, chunk.mode);
        EXPECT_LE(chunk.vertexCount, 65535);
        ASSERT_EQ(size_t(chunk.vertexCount / 1000 * 3), chunk.indices.size());
        for (size_t k = 0; k < chunk.indices.size(); ++k)
        {
            EXPECT_EQ(int(k / 3) * 1000 + 997 + int(k % 3), int(chunk.indices[k])) << k;
            EXPECT_LT(int(chunk.indices[k]), chunk.vertexCount);
        }
        particles += size_t(chunk.vertexCount / 1000);
    }
    EXPECT_EQ(66u, particles);
    // Mesh particles are drawn in the particles' space: the world matrix is theirs (world space).
    EXPECT_TRUE(CompareApproximately(Matrix4x4f().SetIdentity(), m_Device->GetWorldMatrix(), 1e-6f));

    // With the mesh deleted nothing is left to draw.
    system.GetRenderer()->DidDeleteMesh(&mesh);
    EXPECT_TRUE(DrawAlone(system).empty());
}

TEST_F(ParticleDrawingTest, MeshParticlesTakeTheMeshesInFrontOfAnEmptySlot)
{
    Mesh& triangle = NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {0, 1, 2}, kPrimitiveTriangles);
    Mesh& quad = NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)},
                         {0, 1, 2, 0, 2, 3}, kPrimitiveTriangles);
    ParticleSystem& system = NewDrawnSystem(40, Vector3f(0, 0, 5), 1.0f, kParticleRenderMesh);
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.SetMesh(0, PPtr<Mesh>(&triangle));
    renderer.SetMesh(1, PPtr<Mesh>(&quad));
    renderer.CacheMeshes();
    const RecordedChunk both = DrawAlone(system)[0];
    // Each particle keeps the mesh its seed chose: both meshes are in use, frame after frame.
    EXPECT_GT(both.vertexCount, 40 * 3);
    EXPECT_LT(both.vertexCount, 40 * 4);
    EXPECT_EQ(both.vertexCount, DrawAlone(system)[0].vertexCount);

    // The quad mesh goes: slot 1 is empty and only the triangle is drawn.
    renderer.DidDeleteMesh(&quad);
    EXPECT_EQ(40 * 3, DrawAlone(system)[0].vertexCount);
}

/// Queues every renderer for one pass, as a render loop does, and flushes.
void DrawAsOnePass(const std::vector<ParticleSystem*>& systems, const VertexChannelBindings& bindings)
{
    BatchRenderer batch;
    Matrix4x4f identity;
    identity.SetIdentity();
    for (ParticleSystem* system : systems)
        batch.Add(*system->GetRenderer(), 0, &bindings, identity, 0);
    batch.Flush();
}

TEST_F(ParticleDrawingTest, RenderersOfOnePassShareChunksUpToTheChunkSize)
{
    const VertexChannelBindings bindings = AllChannels();
    std::vector<ParticleSystem*> systems;
    for (const size_t count : {3000u, 3000u, 6000u})
        systems.push_back(&NewDrawnSystem(count, Vector3f(0, 0, 5), 0.1f, kParticleRenderBillboard));
    DrawAsOnePass(systems, bindings);
    std::vector<int> drawn;
    for (const RecordedChunk& chunk : m_Device->dynamic.chunks)
        drawn.push_back(chunk.vertexCount / 4);
    EXPECT_EQ((std::vector<int>{3000, 3000, 5333, 667}), drawn);

    // Two small ones share one chunk and one draw call, counted as a batch of two renderers.
    m_Device->dynamic.chunks.clear();
    const int batchedBefore = m_Device->GetFrameStats().counters.batches;
    std::vector<ParticleSystem*> small = {&NewDrawnSystem(10, Vector3f(0, 0, 5), 0.1f, kParticleRenderBillboard),
                                          &NewDrawnSystem(20, Vector3f(0, 0, 5), 0.1f, kParticleRenderStretch)};
    DrawAsOnePass(small, bindings);
    ASSERT_EQ(1u, m_Device->dynamic.chunks.size());
    EXPECT_EQ(120, m_Device->dynamic.chunks[0].vertexCount);
    EXPECT_EQ(batchedBefore + 1, m_Device->GetFrameStats().counters.batches);

    // Mesh particles and unknown modes are not queued: each draws alone at once (the unknown
    // mode draws nothing), the queued quads together at the end of the pass.
    m_Device->dynamic.chunks.clear();
    Mesh& triangle = NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {0, 1, 2}, kPrimitiveTriangles);
    ParticleSystem& meshes = NewDrawnSystem(5, Vector3f(0, 0, 5), 1.0f, kParticleRenderMesh);
    meshes.GetRenderer()->SetMesh(0, PPtr<Mesh>(&triangle));
    meshes.GetRenderer()->CacheMeshes();
    ParticleSystem& unknown = NewDrawnSystem(5, Vector3f(0, 0, 5), 1.0f, 9);
    DrawAsOnePass({small[0], &meshes, &unknown, small[1]}, bindings);
    std::vector<int> modes;
    for (const RecordedChunk& chunk : m_Device->dynamic.chunks)
        modes.push_back(chunk.mode);
    EXPECT_EQ((std::vector<int>{kDrawIndexedTriangles, kDrawQuads}), modes);
    EXPECT_EQ(120, m_Device->dynamic.chunks.back().vertexCount);
}

TEST_F(ParticleDrawingTest, ChildSystemsWithoutARendererDrawWithTheirParent)
{
    ParticleSystem& parent = NewDrawnSystem(3, Vector3f(0, 0, 5), 1.0f, kParticleRenderBillboard, "Parent");
    // A child in local space three units to the right: its particles are drawn where it is.
    ParticleSystem& merged = NewDrawnSystem(2, Vector3f(0, 0, 0), 1.0f, kParticleRenderBillboard, "Merged");
    merged.GetMainSettings().moveWithTransform = true;
    GameObject& mergedObject = *merged.GetGameObject();
    DestroyObjectImmediateChecked(mergedObject.QueryComponent<ParticleSystemRenderer>());
    Transform& mergedTransform = *mergedObject.QueryTransform();
    mergedTransform.SetParent(parent.GetGameObject()->QueryTransform());
    mergedTransform.SetPosition(Vector3f(3, 0, 5));
    // A child with a renderer of its own draws alone.
    ParticleSystem& alone = NewDrawnSystem(4, Vector3f(0, 0, 5), 1.0f, kParticleRenderBillboard, "Alone");
    alone.GetGameObject()->QueryTransform()->SetParent(parent.GetGameObject()->QueryTransform());

    const std::vector<RecordedChunk>& chunks = DrawAlone(parent);
    ASSERT_EQ(1u, chunks.size());
    const std::vector<ParticleQuadVertex> quads = QuadVertices(chunks[0]);
    ASSERT_EQ(4u * 5, quads.size());
    EXPECT_NEAR(-0.5f, quads[0].position.x, 1e-4f) << "the parent's particles first";
    EXPECT_NEAR(2.5f, quads[12].position.x, 1e-4f) << "then the child's, moved into world space";
    EXPECT_EQ(4 * 4, DrawAlone(alone)[0].vertexCount);
}

}  // namespace

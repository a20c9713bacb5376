// The mesh's device buffer and load cycle: lazy creation and refills only after changes, the
// channels offered (white colour added, uv0 standing in for uv1), non-readable meshes dropping
// their CPU copies, mesh numbers, and the collision-data cache.
#include "MeshBufferTestSupport.h"

#include <functional>

#include "Runtime/Meshes/MeshCollisionCache.h"
#include "Runtime/Meshes/MeshIDAllocator.h"

namespace {
// GetSharedVBO is the single entry point here: the first successful call creates and fills the
// buffer, and later calls upload just what has been marked as changed. The counters on the
// recording buffer keep vertex and index uploads apart, so a needless refill of either shows up.
TEST_F(MeshBufferTest, AMeshUploadsOnceAndAgainOnlyWhenChanged)
{
    Mesh& mesh = NewMesh();
    const Vector3f points[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    mesh.SetVertices(points, 3);
    EXPECT_EQ(nullptr, mesh.GetSharedVBO(0)) << "no indices, no buffer";
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    RecordingVBO* vbo = Recorded(mesh.GetSharedVBO(0));
    ASSERT_NE(nullptr, vbo);
    EXPECT_EQ(1, vbo->vertexUpdates);
    EXPECT_EQ(1, vbo->indexUpdates);
    // The triangle was passed as 32-bit values, while the device receives 16-bit ones.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), vbo->indices);
    // One bit per topology, set at the position of the primitive type, so a mesh of plain
    // triangles gives exactly this one bit.
    EXPECT_EQ(1u << kPrimitiveTriangles, vbo->topologyMask);
    // The vertex channel was part of the first upload, so asking for it by name must neither widen
    // nor refill the buffer.
    for (int draw = 0; draw < 5; ++draw)
        EXPECT_EQ(vbo, mesh.GetSharedVBO(kShaderChannelVertexMask));
    EXPECT_EQ(1, vbo->vertexUpdates);

    // The same three points are set again. The setter does not compare values: the call itself
    // marks the vertices as changed, so the next request uploads them once more.
    mesh.SetVertices(points, 3);
    mesh.GetSharedVBO(0);
    EXPECT_EQ(2, vbo->vertexUpdates);
    EXPECT_EQ(1, vbo->indexUpdates) << "the indices did not change";

    // Without sub-meshes there is nothing to draw, and the next request deletes the existing
    // buffer instead of keeping it. From then on vbo must not be read, which is why the last check
    // asks the device for its delete count.
    mesh.SetSubMeshCount(0);
    mesh.SetChannelsDirty(0, true);
    EXPECT_EQ(nullptr, mesh.GetSharedVBO(0)) << "no sub-meshes left";
    EXPECT_EQ(1, m_Device->deleted);
}

// The buffer's channel set grows with each new request and does not shrink. Channels the mesh
// lacks are filled in two ways: uv1 becomes an alias of uv0 in the data handed to the device,
// while colour is really added to the mesh.
TEST_F(MeshBufferTest, WantedChannelsWidenTheBufferAndAreOfferedFromWhatTheMeshHas)
{
    Mesh& mesh = NewQuad();
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    mesh.SetUV(0, uvs, 4);
    // The mesh has uv0 but no uv1, which is the case where one has to stand in for the other.
    RecordingVBO* vbo = Recorded(mesh.GetSharedVBO(kShaderChannelVertexMask | kShaderChannelTexCoord1Mask));
    ASSERT_NE(nullptr, vbo);
    // This is a reference into the recording buffer, so it describes the latest upload. The uv
    // checks must come before the colour request below, which uploads again.
    const VertexBufferData& data = vbo->lastVertexData;
    // Equal records mean the same stream, offset, format and dimension: a shader that reads uv1
    // fetches the bytes of uv0, and no second copy takes up space in the vertex.
    EXPECT_EQ(data.channels[kShaderChannelTexCoord0], data.channels[kShaderChannelTexCoord1]) << "uv0 offered as uv1";
    // The alias has to appear in the mask of the stream too, or the channel record and the stream
    // record would disagree about what the stream offers.
    EXPECT_NE(
        0u, data.streams[data.channels[kShaderChannelTexCoord0].stream].channelMask & kShaderChannelTexCoord1Mask);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelTexCoord1)) << "the mesh itself is unchanged";

    // Just colour is asked for, yet the earlier channels stay wanted, because the request is added
    // to the set the buffer already serves.
    mesh.GetSharedVBO(kShaderChannelColorMask);
    EXPECT_EQ(2, vbo->vertexUpdates) << "colour widens the buffer";
    ASSERT_TRUE(mesh.GetVertexData().HasChannel(kShaderChannelColor)) << "a white colour channel stays";
    EXPECT_EQ(255, mesh.GetColorBegin()[2].g);
    // The mask is the union of the requests so far, not a list of what the mesh holds: uv0 is
    // missing from it although the mesh has uv0, since no request named it.
    EXPECT_EQ(kShaderChannelVertexMask | kShaderChannelTexCoord1Mask | kShaderChannelColorMask, mesh.GetVBOChannels());
    mesh.GetSharedVBO(kShaderChannelVertexMask);
    EXPECT_EQ(2, vbo->vertexUpdates) << "never narrowed";
}

TEST_F(MeshBufferTest, ADynamicMeshUsesDynamicStreamsAndRefillsALostBuffer)
{
    Mesh& mesh = NewQuad();
    // The mesh is marked before its first buffer request, so the buffer is dynamic from its first
    // fill, for vertices and indices alike.
    mesh.MarkDynamic();
    RecordingVBO* vbo = Recorded(mesh.GetSharedVBO(0));
    ASSERT_NE(nullptr, vbo);
    EXPECT_EQ(kStreamModeDynamic, vbo->GetStreamMode(0));
    EXPECT_TRUE(vbo->AreIndicesDynamic());
    // Nothing in the mesh has changed, so the lost state alone must cause the second vertex
    // upload.
    vbo->lost = true;
    mesh.GetSharedVBO(0);
    EXPECT_EQ(2, vbo->vertexUpdates);
}

// UploadMeshData(true) makes a mesh non-readable after filling its buffer. The CPU copies of
// vertices and indices are then kept or dropped separately, depending on whether the device's
// buffers keep using them. In the middle row the buffer needs just the indices, so the vertex
// block goes and the index array stays.
TEST_F(MeshBufferTest, NonReadableMeshesDropTheCopiesTheirBufferDoesNotNeed)
{
    struct Case {
        bool bufferKeepsVertices, bufferKeepsIndices;
        bool verticesKept, indicesKept;
    } cases[] = {{false, false, false, false}, {false, true, false, true}, {true, true, true, true}};
    for (const Case& c : cases) {
        // The device settings are changed before the mesh uploads, and each row takes a new mesh
        // because making one non-readable cannot be repeated with other settings on the same data.
        m_Device->buffersKeepVerticesOnCpu = c.bufferKeepsVertices;
        m_Device->buffersKeepIndicesOnCpu = c.bufferKeepsIndices;
        Mesh& mesh = NewQuad();
        mesh.UploadMeshData(true);
        EXPECT_FALSE(mesh.GetIsReadable());
        EXPECT_EQ(c.verticesKept, mesh.GetVertexData().GetDataPtr() != nullptr);
        EXPECT_EQ(c.indicesKept, !mesh.GetIndexBuffer().empty());
        RecordingVBO* vbo = Recorded(mesh.GetVBO());
        ASSERT_NE(nullptr, vbo);
        // A missing colour channel is made from the CPU vertices, so it has to exist before they
        // are dropped. Afterwards there would be nothing left to refill a wider buffer from.
        EXPECT_NE(0u, vbo->lastVertexData.channels[kShaderChannelColor].dimension)
            << "colour added before the copy goes";
        // When the mesh drops its vertices, the buffer is told once to free its own CPU copy as
        // well. When the vertices stay, it must not be told.
        EXPECT_EQ(c.verticesKept ? 0 : 1, vbo->cpuCopyFrees);
        // A request that names another channel must return the buffer as it is. Widening would
        // mean a second upload, which the count on the next line rules out.
        EXPECT_EQ(vbo, mesh.GetSharedVBO(kShaderChannelNormalMask)) << "the buffer is all there is";
        EXPECT_EQ(1, vbo->vertexUpdates);
        // The range outlives the index array: the six indices of the quad's two triangles give 6 /
        // 6 = 1 even in the row where the index copy is gone.
        EXPECT_EQ(1, mesh.GetSubMesh(0).indexCount / 6) << "sub-meshes keep their ranges";
    }
}

TEST_F(MeshBufferTest, ASkinnedMeshGetsNoSharedBufferAtLoad)
{
    // The last argument makes the grid skinned.
    Mesh& mesh = NewGridMesh(kShaderChannelVertexMask | kShaderChannelNormalMask, 3, true);
    mesh.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // GetVBO reports the buffer the mesh has without making one, so the device's count of created
    // buffers still shows what loading did.
    EXPECT_EQ(nullptr, mesh.GetVBO());
    EXPECT_EQ(0, m_Device->created);
}

// Freed numbers are handed out again in last-in, first-out order. With a's number freed first and
// b's second, the next two allocations give b's and then a's.
TEST_F(MeshBufferTest, MeshNumbersAreTakenAtAwakeAndTheLastFreedIsReusedFirst)
{
    Mesh& a = NewQuad();
    Mesh& b = NewQuad();
    a.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    b.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const uint32_t idA = a.GetMeshID(), idB = b.GetMeshID();
    EXPECT_NE(0u, idA);
    EXPECT_NE(idA, idB);
    // A mesh may be awakened more than once. A second awake must not take another number, or the
    // first would stay in use with nobody holding it.
    a.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(idA, a.GetMeshID()) << "a mesh keeps its number";
    // Both numbers are freed by hand while the meshes still carry them. The two allocations that
    // follow take them out of the free list again.
    FreeMeshID(idA);
    FreeMeshID(idB);
    EXPECT_EQ(idB, AllocateMeshID());
    EXPECT_EQ(idA, AllocateMeshID());
}

/// Counts cooks and releases; handles and streams are numbers.
class FakeCooker : public MeshCollisionCooker {
public:
    // The attempt is counted before the failure switch is looked at, so failed cooks show in the
    // counter too. The value returned is not a real address and must not be dereferenced.
    void* CookAndCreate(Mesh&, Kind kind) override
    {
        ++cooks[kind];
        return failCooking ? nullptr : reinterpret_cast<void*>(uintptr_t(100 + kind));
    }
    // The stream handle is non-null, so DeleteStream counts it when it is handed back.
    void* CookToStream(Mesh&, Kind kind) override
    {
        ++streams[kind];
        return reinterpret_cast<void*>(uintptr_t(200 + kind));
    }
    // The three base values show which route made a handle: 100 for a direct cook, 200 for a
    // stream and 300 for a mesh made from a stream. A triangle mesh has kind 0, so one built from
    // a stream is 300.
    void* CreateFromStream(Kind kind, void*) override { return reinterpret_cast<void*>(uintptr_t(300 + kind)); }
    void DeleteStream(void* stream) override { deletedStreams += stream != nullptr ? 1 : 0; }
    void Release(Kind kind, void*) override { ++releases[kind]; }
    // The arrays are indexed by Kind, with one slot each for the triangle and the convex mesh.
    int cooks[2] = {0, 0};
    int streams[2] = {0, 0};
    int releases[2] = {0, 0};
    int deletedStreams = 0;
    bool failCooking = false;
};

class MeshCollisionCacheTest : public MeshBufferTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the fake replaces the cooker for the whole
        // process.
        MeshBufferTest::SetUp();
        SetMeshCollisionCooker(&m_Cooker);
    }
    void TearDown() override
    {
        // The base teardown comes first, while the fake is still installed, so collision data
        // released during it still reaches a live cooker. The global pointer must be cleared
        // before the fixture, which owns the fake, is destroyed.
        MeshBufferTest::TearDown();
        SetMeshCollisionCooker(nullptr);
    }
    FakeCooker m_Cooker;
};

// The cache keeps one handle per kind. A change of the mesh marks the cache stale but does not
// replace a handle that was already given out, and a failed cook leaves nothing cached.
TEST_F(MeshCollisionCacheTest, SharedMeshesAreCookedOnceAndGoStaleWhenTheMeshChanges)
{
    Mesh& mesh = NewQuad();
    // With nothing cooked yet there is nothing to be out of date, so a new mesh is not stale.
    EXPECT_FALSE(mesh.GetCollisionCache().IsStale());
    void* shared = mesh.GetSharedTriangleMesh();
    EXPECT_NE(nullptr, shared);
    EXPECT_EQ(shared, mesh.GetSharedTriangleMesh());
    EXPECT_EQ(1, m_Cooker.cooks[MeshCollisionCooker::kTriangleMesh]);
    const Vector3f points[4] = {Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 1, 1), Vector3f(0, 1, 1)};
    mesh.SetVertices(points, 4);
    EXPECT_TRUE(mesh.GetCollisionCache().IsStale());
    // The stale flag is information for the caller. The getter itself returns the old handle and
    // does not cook again.
    EXPECT_EQ(shared, mesh.GetSharedTriangleMesh()) << "existing colliders keep the shared mesh";

    m_Cooker.failCooking = true;
    // A null result is not remembered, so both calls reach the cooker and the count becomes 2.
    EXPECT_EQ(nullptr, mesh.GetSharedConvexMesh());
    EXPECT_EQ(nullptr, mesh.GetSharedConvexMesh());
    EXPECT_EQ(2, m_Cooker.cooks[MeshCollisionCooker::kConvexMesh]) << "a failed cook is tried again";
    mesh.GetCollisionCache().Release();
    EXPECT_EQ(1, m_Cooker.releases[MeshCollisionCooker::kTriangleMesh]);
}

// Only positions and indices outdate the physics meshes: a script that animates colours or uvs
// keeps every later collider on the shared mesh.
TEST_F(MeshCollisionCacheTest, OnlyAChangeOfShapeMakesTheSharedMeshesStale)
{
    const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    const Vector4f tangents[4] = {Vector4f(1, 0, 0, 1), Vector4f(1, 0, 0, 1), Vector4f(1, 0, 0, 1), Vector4f(1, 0, 0, 1)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    const ColorRGBA colors[4] = {ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 1, 0, 1), ColorRGBA(0, 0, 1, 1), ColorRGBA(1, 1, 1, 1)};
    const ColorRGBA32 bytes[4] = {ColorRGBA32(9, 9, 9, 9), ColorRGBA32(9, 9, 9, 9), ColorRGBA32(9, 9, 9, 9),
                                  ColorRGBA32(9, 9, 9, 9)};
    const Vector3f moved[4] = {Vector3f(0, 0, 2), Vector3f(1, 0, 2), Vector3f(1, 1, 2), Vector3f(0, 1, 2)};
    // The triangles 0-1-2 and 0-2-3 wound the other way. The positions stay the same, and the
    // change of indices alone has to count as a change of shape.
    const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
    const uint16_t lines[4] = {0, 1, 2, 3};
    struct Case {
        const char* what;
        std::function<void(Mesh&)> change;
        bool stale;
    };
    // The rows with false touch attributes that collision does not use. RecalculateNormals belongs
    // there because it reads positions but writes normals. The lambdas hold the arrays above by
    // reference, so those must outlive this table.
    const Case cases[] = {
        {"colors", [&](Mesh& m) { m.SetColors(colors, 4); }, false},
        {"colors32", [&](Mesh& m) { m.SetColors32(bytes, 4); }, false},
        {"uv", [&](Mesh& m) { m.SetUV(0, uvs, 4); }, false},
        {"uv2", [&](Mesh& m) { m.SetUV(1, uvs, 4); }, false},
        {"normals", [&](Mesh& m) { m.SetNormals(normals, 4); }, false},
        {"tangents", [&](Mesh& m) { m.SetTangents(tangents, 4); }, false},
        {"RecalculateNormals", [&](Mesh& m) { m.RecalculateNormals(); }, false},
        {"vertices", [&](Mesh& m) { m.SetVertices(moved, 4); }, true},
        {"triangles", [&](Mesh& m) { m.SetTriangles(flipped, 6, 0); }, true},
        {"indices", [&](Mesh& m) { m.SetIndices(lines, 4, 0, kPrimitiveLines, Mesh::kIndices16Bit); }, true},
        {"Clear", [&](Mesh& m) { m.Clear(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new mesh per row, because a stale cache from one change would hide the effect of the
        // next.
        Mesh& mesh = NewQuad();
        // The cook has to come before the change, since a cache with no shared mesh has nothing
        // that can go stale.
        ASSERT_NE(nullptr, mesh.GetSharedTriangleMesh());
        c.change(mesh);
        EXPECT_EQ(c.stale, mesh.GetCollisionCache().IsStale());
    }
}

// Cooking during a load has two halves: the threaded awake cooks to a stream for the kinds that
// the usage flags name, and a physics mesh is later created from that stream, which is then
// deleted. Without flags nothing is cooked ahead and the first request pays for it.
TEST_F(MeshCollisionCacheTest, LoadedMeshesCookOnTheLoadingThreadAsTheirUsageFlagsAsk)
{
    Mesh& flagged = NewQuad();
    flagged.SetMeshUsageFlags(MeshCollisionCache::kUsageTriangleMesh);
    // The order matters: the threaded part prepares the stream before the main-thread awake runs.
    flagged.AwakeAfterLoadThreaded();
    flagged.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(1, m_Cooker.streams[MeshCollisionCooker::kTriangleMesh]);
    EXPECT_EQ(0, m_Cooker.streams[MeshCollisionCooker::kConvexMesh]);
    // 300 is the fake's value for a triangle mesh made from a stream. A direct cook would have
    // given 100, so this proves that the prepared data was used.
    EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(300)), flagged.GetSharedTriangleMesh());
    EXPECT_EQ(1, m_Cooker.deletedStreams);
    EXPECT_FALSE(flagged.GetCollisionCache().IsStale());
    EXPECT_EQ(0, m_Cooker.cooks[MeshCollisionCooker::kTriangleMesh]);

    // The cook counter was still 0 after the flagged mesh, so the single cook counted below
    // belongs to this one.
    Mesh& plain = NewQuad();
    plain.AwakeAfterLoadThreaded();
    plain.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_NE(nullptr, plain.GetSharedTriangleMesh());
    EXPECT_EQ(1, m_Cooker.cooks[MeshCollisionCooker::kTriangleMesh]) << "cooked on the main thread on request";
}
}

// The native script operations of meshes: the size checks and messages of the setters, index
// setting and reading per topology, colour conversion, compressed meshes refusing writes,
// normal recalculation and the mesh filter's instance.
#include "MeshBufferTestSupport.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <cmath>
#include <limits>

namespace {
// Tests build on NewQuad, whose four vertices are numbered 0 to 3 and whose triangles refer to the
// last of them. The size checks below rest on both facts.
class MeshScriptOperationsTest : public MeshBufferTest {
protected:
    // Lays the points out in rows of seven, so no two are equal: index 4 gives (4, 0, 0) and index
    // 8 gives (1, 1, 0). A count of zero gives an empty vector.
    static std::vector<Vector3f> Points(uint32_t count)
    {
        std::vector<Vector3f> points(count);
        for (uint32_t i = 0; i < count; ++i)
            points[i] = Vector3f(float(i % 7), float(i / 7), 0.0f);
        return points;
    }
};

TEST_F(MeshScriptOperationsTest, VertexCountsAreLimitedByWhat16BitIndicesAddress)
{
    Mesh& mesh = NewMesh();
    // One buffer serves both calls below; the first reads all but its last point.
    std::vector<Vector3f> points = Points(65536);
    LogCapture log;
    // 65535 vertices use the indices 0 to 65534 and are accepted without a message.
    mesh.SetVertices(points.data(), 65535);
    EXPECT_EQ(65535u, mesh.GetVertexCount());
    EXPECT_EQ(0u, log.Count());
    // One vertex more is refused as a whole. The mesh keeps the 65535 it had and is not cut or
    // emptied.
    mesh.SetVertices(points.data(), 65536);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", log.GetMessages()[0]);
    EXPECT_EQ(65535u, mesh.GetVertexCount());
}

TEST_F(MeshScriptOperationsTest, FewerVerticesThanTheTrianglesReferenceAreRefusedAndMoreGetDefaults)
{
    Mesh& mesh = NewQuad();
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    // The UVs are set before the vertex count changes, so the growth below can show what happens
    // to a channel that already holds data.
    mesh.SetUV(0, uvs, 4);
    LogCapture log;
    std::vector<Vector3f> points = Points(5);
    // Three vertices would leave index 3 of the quad pointing at nothing, so the call is refused
    // and the count stays at four.
    mesh.SetVertices(points.data(), 3);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
              "triangles array.",
              log.GetMessages()[0]);
    EXPECT_EQ(4u, mesh.GetVertexCount());
    // Growing from four to five keeps the old values of the other channels. UV 2 is still (1, 1),
    // and only the new vertex 4 gets the default (0, 0).
    mesh.SetVertices(points.data(), 5);
    EXPECT_EQ(5u, mesh.GetVertexCount());
    EXPECT_EQ(Vector2f(0, 0), mesh.GetUvBegin(0)[4]) << "new vertices get defaults";
    EXPECT_EQ(Vector2f(1, 1), mesh.GetUvBegin(0)[2]);
    EXPECT_EQ(points[4], mesh.GetVertexBegin()[4]);
}

TEST_F(MeshScriptOperationsTest, ChannelSettersCheckTheirSizeAndEmptyArraysRemoveTheChannel)
{
    Mesh& mesh = NewQuad();
    // Three elements against the quad's four vertices make every setter below fail its size check.
    const Vector3f normals[3] = {};
    const Vector4f tangents[3] = {};
    const Vector2f uvs[3] = {};
    const ColorRGBA32 colors[3] = {};
    LogCapture log;
    mesh.SetNormals(normals, 3);
    mesh.SetTangents(tangents, 3);
    mesh.SetUV(1, uvs, 3);
    mesh.SetColors32(colors, 3);
    // The messages come in the order of the calls, which lets the loop compare by index. UV set 1
    // is called "uv2" in the text, because the script names count from one.
    const std::vector<std::string> expected = {"normals", "tangents", "uv2", "colors"};
    ASSERT_EQ(expected.size(), log.Count());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ("Mesh." + expected[i] +
                      " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                  log.GetMessages()[i]);
    // A refused setter must not add its channel either, so positions remain the only one.
    EXPECT_EQ(kShaderChannelVertexMask, mesh.GetAvailableChannels());

    const Vector3f up[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    mesh.SetNormals(up, 4);
    EXPECT_TRUE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
    // A count of zero is a request to remove the channel, not a size mismatch against four
    // vertices, and the pointer may then be null.
    mesh.SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
}

TEST_F(MeshScriptOperationsTest, FloatColoursAreClampedAndRounded)
{
    Mesh& mesh = NewMesh();
    std::vector<Vector3f> points = Points(1);
    mesh.SetVertices(points.data(), 1);
    // Each component takes a different path: above one becomes 255, below zero becomes 0, NaN
    // becomes 0, and 0.5 × 255 = 127.5 rounds up to 128 where truncation would give 127.
    const ColorRGBA color(1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    mesh.SetColors(&color, 1);
    const ColorRGBA32 stored = mesh.GetColorBegin()[0];
    // The bytes are widened to int so that a failure prints all four as numbers.
    EXPECT_EQ((std::vector<int>{255, 0, 0, 128}), (std::vector<int>{stored.r, stored.g, stored.b, stored.a}));
}

TEST_F(MeshScriptOperationsTest, CompressedStreamsRefuseVertexWritesSilently)
{
    Mesh& mesh = NewQuad();
    mesh.SetStreamCompression(1);
    std::vector<Vector3f> points = Points(4);
    LogCapture log;
    mesh.SetVertices(points.data(), 4);
    // Recalculating normals is a vertex write too. It would add the normal channel, so the
    // channel's absence below shows that the call did nothing.
    mesh.RecalculateNormals();
    EXPECT_EQ(Vector3f(1, 0, 0), mesh.GetVertexBegin()[1]);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
    // Unlike a wrong array size, writing to a mesh with compressed streams leaves no message.
    EXPECT_EQ(0u, log.Count());
}

TEST_F(MeshScriptOperationsTest, IndicesAreCheckedPerTopologyAndReadBackAsTriangles)
{
    Mesh& mesh = NewQuad();
    const uint32_t quad[4] = {0, 1, 2, 3};
    // Each row breaks one rule and keeps the others, so its message shows which check fired. Four
    // indices are no multiple of three; four are right for quads, but the mesh has no sub-mesh 1;
    // and a null pointer comes with a valid count of three.
    const struct {
        const void* indices;
        uint32_t count;
        int subMesh;
        MeshTopology topology;
        const char* message;
    } refused[] = {
        {quad, 4, 0, kPrimitiveTriangles,
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {quad, 4, 1, kPrimitiveQuads, "Failed setting triangles. Submesh index is out of bounds."},
        {nullptr, 3, 0, kPrimitiveTriangles, "failed setting triangles. triangles is NULL"},
    };
    for (const auto& c : refused) {
        // A new capture for each row keeps the count at one.
        LogCapture log;
        EXPECT_FALSE(mesh.SetIndices(c.indices, c.count, c.subMesh, c.topology, Mesh::kIndicesMarkCollisionStale));
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(c.message, log.GetMessages()[0]);
    }
    // Index 4 is one past the quad's last vertex. Only the return value is checked here, as no
    // capture is active.
    const uint32_t outside[3] = {0, 1, 4};
    EXPECT_FALSE(mesh.SetTriangles(outside, 3, 0));

    ASSERT_TRUE(mesh.SetIndices(quad, 4, 0, kPrimitiveQuads, Mesh::kIndicesMarkCollisionStale));
    std::vector<uint32_t> triangles;
    // Reading as triangles splits the quad 0, 1, 2, 3 along its 0–2 diagonal into (0, 1, 2) and
    // (0, 2, 3).
    mesh.GetTriangles(triangles, 0);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), triangles);

    // Raising the count to three keeps the quad indices of sub-mesh 0, which the combined read
    // below finds again.
    mesh.SetSubMeshCount(3);
    const uint32_t line[2] = {1, 2};
    const uint32_t strip[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(line, 2, 1, kPrimitiveLines, 0));
    ASSERT_TRUE(mesh.SetIndices(strip, 4, 2, kPrimitiveTriangleStrip, 0));
    // The capture starts after the setters, so the counts below belong to the reads alone.
    LogCapture log;
    // Without a sub-mesh argument the triangles of all sub-meshes are joined. The quad gives two,
    // the line gives none and logs one message, and the strip gives (0, 1, 2) and (2, 1, 3). The
    // second strip triangle swaps its first two indices to keep the winding.
    mesh.GetTriangles(triangles);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 1, 2, 2, 1, 3}), triangles);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Failed getting triangles. Submesh topology is lines or points.", log.GetMessages()[0]);
    std::vector<uint32_t> raw;
    // GetIndices returns the indices in the topology they were set with, so a line is readable
    // here without a message.
    mesh.GetIndices(raw, 1);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), raw);
    // Sub-mesh 3 is one past the last. The output is emptied, so the 1, 2 of the previous read do
    // not survive, and a second message is logged.
    mesh.GetIndices(raw, 3);
    EXPECT_TRUE(raw.empty());
    EXPECT_EQ(2u, log.Count());
}

TEST_F(MeshScriptOperationsTest, RecalculatedNormalsOfACounterClockwiseQuadFaceUp)
{
    Mesh& mesh = NewQuad();
    mesh.RecalculateNormals();
    ASSERT_TRUE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
    // Both triangles of the quad face the same way, so vertices they share get the same unit
    // normal and exact comparison holds.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Vector3f(0, 0, 1), mesh.GetNormalBegin()[i]);
}

// A mesh cleared with the channels to come lays its vertices out once: the setters then write
// into the buffer the vertices made, and the values are those set.
TEST_F(MeshScriptOperationsTest, ChannelsClearedInAreLaidOutWithTheVertices)
{
    Mesh& mesh = NewMesh();
    // The mask does not name positions, yet they are part of the mask read back after SetVertices.
    mesh.ClearWithChannels(kShaderChannelNormalMask | kShaderChannelColorMask | kShaderChannelTexCoord0Mask);
    EXPECT_EQ(0u, mesh.GetVertexCount());
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    mesh.SetVertices(corners, 4);
    // The address is taken once the vertices exist. A later setter that laid the channels out
    // again would normally move the buffer, which the comparison after the last setter would show.
    const uint8_t* laidOut = mesh.GetVertexData().GetDataPtr();
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(triangles, 6, 0);
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    mesh.SetUV(0, uvs, 4);
    const ColorRGBA colors[4] = {ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 1, 0, 1), ColorRGBA(0, 0, 1, 1),
                                 ColorRGBA(1, 1, 1, 0)};
    mesh.SetColors(colors, 4);
    // The normal channel is already laid out, so this only fills it: (1, 0, 0) × (1, 1, 0) gives
    // (0, 0, 1) for the first triangle.
    mesh.RecalculateNormals();
    EXPECT_EQ(laidOut, mesh.GetVertexData().GetDataPtr());
    EXPECT_EQ(uint32_t(kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelColorMask |
                       kShaderChannelTexCoord0Mask),
              mesh.GetAvailableChannels());
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i], mesh.GetVertexBegin()[i]);
        EXPECT_EQ(uvs[i], mesh.GetUvBegin(0)[i]);
        EXPECT_EQ(Vector3f(0, 0, 1), mesh.GetNormalBegin()[i]);
    }
    // Colours of exactly 0 and 1 convert without rounding, so blue is stored as (0, 0, 255, 255).
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), mesh.GetColorBegin()[2]);

    // Cleared again, the mesh keeps its layout and adds the new channel to it.
    mesh.ClearWithChannels(kShaderChannelTexCoord1Mask);
    // Clearing drops the vertices but not the channels: the mask afterwards is the old one joined
    // with the new.
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(uint32_t(kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelColorMask |
                       kShaderChannelTexCoord0Mask | kShaderChannelTexCoord1Mask),
              mesh.GetAvailableChannels());
}

TEST_F(MeshScriptOperationsTest, TheFilterInstanceIsMadeOnceAndNamedAfterTheSharedMesh)
{
    Mesh& shared = NewQuad();
    shared.SetName("Rock");
    Mesh& owner = NewMesh();
    owner.SetName("Owner");
    LogCapture log;
    // The mode is read up front because it decides whether making a copy is logged; the test holds
    // in both.
    const bool playing = IsPlayMode();
    Mesh* instance = Mesh::GetInstantiatedMesh(&shared, owner);
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(&shared, instance);
    EXPECT_STREQ("Rock Instance", instance->GetName());
    EXPECT_EQ(4u, instance->GetVertexCount());
    // Passing the instance back returns it as it is. The log count below covers both calls, so a
    // second copy outside play mode would show there as well.
    EXPECT_EQ(instance, Mesh::GetInstantiatedMesh(instance, owner));
    EXPECT_EQ(playing ? 0u : 1u, log.Count()) << "outside play mode the copy is reported";

    // With no shared mesh a new one is made. It takes the owner's name without the " Instance"
    // suffix.
    Mesh* fresh = Mesh::GetInstantiatedMesh(nullptr, owner);
    ASSERT_NE(nullptr, fresh);
    EXPECT_STREQ("Owner", fresh->GetName());
    // These two came from GetInstantiatedMesh and not from the fixture's helpers, so the test
    // destroys them itself.
    DestroySingleObject(instance);
    DestroySingleObject(fresh);
}

TEST_F(MeshScriptOperationsTest, TheFactoryMakesAnEmptyReadableMeshWithARunTimeInstanceID)
{
    Mesh* mesh = NewMeshObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemGeometry);
    ASSERT_NE(nullptr, mesh);
    // Objects made at run time get negative IDs, and the mesh has to be found under its ID at
    // once.
    EXPECT_LT(mesh->GetInstanceID(), 0);
    EXPECT_EQ(mesh, InstanceIDMap::Lookup(mesh->GetInstanceID()));
    EXPECT_EQ(kMemGeometry, mesh->GetMemoryLabel());
    EXPECT_EQ(0u, mesh->GetVertexCount());
    EXPECT_EQ(1, mesh->GetSubMeshCount()) << "reset leaves one empty sub-mesh";
    EXPECT_EQ(0u, mesh->GetTotalIndexCount());
    EXPECT_TRUE(mesh->GetIsReadable());
    DestroySingleObject(mesh);
}
}

// Mesh geometry operations: re-layout and defaults, sub-mesh editing, bounds (sub-mesh boxes as
// of the latest changes), clearing, skin caches, transformed copies and fence waits.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"

namespace {
// Counts the notifications a mesh sends to a registered user, so a test can tell one call from
// several or from none.
class RecordingIntermediateUser : public MeshIntermediateUser {
public:
    void OnMeshDeleted() override { ++deleted; }
    void OnMeshBoundsChanged() override { ++boundsChanged; }
    int deleted = 0;
    int boundsChanged = 0;
};
}  // namespace

TEST_F(MeshTest, GrowingFillsDefaultsAndBoneWeightsMoveToTheSkinnedLayout)
{
    Mesh& mesh = NewMesh();
    const uint32_t channels = kShaderChannelVertexMask | kShaderChannelColorMask | kShaderChannelTexCoord0Mask |
                              kShaderChannelTexCoord1Mask;
    // The result is the mask of channels that were added, so it names the ones whose contents
    // still have to be filled.
    EXPECT_EQ(channels, mesh.ResizeVertices(2, channels));
    mesh.FillVertexDefaults(0, 2, channels);
    mesh.GetUvBegin(0)[0] = Vector2f(0.25f, 0.5f);
    mesh.GetUvBegin(0)[1] = Vector2f(0.75f, 1.0f);
    mesh.GetColorBegin()[0] = ColorRGBA32(1, 2, 3, 4);
    EXPECT_EQ(0u, mesh.ResizeVertices(2, channels));

    // Growing adds vertices but no channels and therefore returns 0. The caller has to fill the
    // new vertices itself, as the next lines do.
    EXPECT_EQ(0u, mesh.ResizeVertices(4, channels));
    // Written before the defaults because the second uv set takes its default from the first:
    // vertex 2 gets (0.1, 0.2) in both.
    mesh.GetUvBegin(0)[2] = Vector2f(0.1f, 0.2f);
    // The arguments are first vertex and count, so vertices 0 and 1 keep their values and 2 and 3
    // turn white.
    mesh.FillVertexDefaults(2, 2, kShaderChannelColorMask | kShaderChannelTexCoord1Mask);
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), mesh.GetColorBegin()[0]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), mesh.GetColorBegin()[2]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), mesh.GetColorBegin()[3]);
    EXPECT_EQ(Vector2f(0.1f, 0.2f), mesh.GetUvBegin(1)[2]);
    EXPECT_EQ(Vector2f(0.75f, 1.0f), mesh.GetUvBegin(0)[1]);

    BoneInfluence skin[4];
    mesh.SetBoneWeights(skin, 4);
    // Compared by address: setting a skin switches the mesh to the shared layout object for
    // skinned meshes.
    EXPECT_EQ(&kSkinnedStreamLayout, &mesh.GetStreamLayout());
    // A later resize has to stay in the skinned layout, with colours in stream 1, and extend the
    // skin to the new vertex count.
    mesh.ResizeVertices(5, channels);
    EXPECT_TRUE(mesh.GetVertexData().StreamsFit(kSkinnedStreamLayout));
    EXPECT_EQ(1u, mesh.GetVertexData().GetChannel(kShaderChannelColor).stream);
    EXPECT_EQ(5u, mesh.GetSkin().size());
    // The values from the start must survive both the growth and the move to another stream.
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), mesh.GetColorBegin()[0]);
    EXPECT_EQ(Vector2f(0.75f, 1.0f), mesh.GetUvBegin(0)[1]);
}

TEST_F(MeshTest, StreamCompressionNeedsHalfFloatSupport)
{
    Mesh& mesh = NewMesh();
    // The level is only remembered here. The formats are chosen on each GetChannelFormats call, so
    // switching the capability alone changes the answer, and without half floats both levels fall
    // back to full precision.
    mesh.SetStreamCompression(2);
    ScopedGraphicsCapsOverride caps;
    GetGraphicsCaps().hasVertexHalfFloat = false;
    EXPECT_EQ(&kFullPrecisionChannelFormats, &mesh.GetChannelFormats());
    GetGraphicsCaps().hasVertexHalfFloat = true;
    EXPECT_EQ(&kCompressedLevel2ChannelFormats, &mesh.GetChannelFormats());
    mesh.SetStreamCompression(1);
    EXPECT_EQ(&kCompressedLevel1ChannelFormats, &mesh.GetChannelFormats());
    GetGraphicsCaps().hasVertexHalfFloat = false;
    EXPECT_EQ(&kFullPrecisionChannelFormats, &mesh.GetChannelFormats());
}

TEST_F(MeshTest, SubMeshCountAndIndexReplacementKeepSubMeshesPacked)
{
    Mesh& mesh = NewMesh();
    mesh.ResizeVertices(4, kShaderChannelVertexMask);
    for (int v = 0; v < 4; ++v)
        mesh.GetVertexBegin()[v] = Vector3f(float(v), 0.0f, 0.0f);
    // Six 16-bit indices take 12 bytes, the offset at which the new sub-meshes below begin.
    const uint16_t six[] = {0, 1, 2, 2, 1, 3};
    // Indices come in through either the 16-bit or the 32-bit pointer, with the other one null.
    mesh.ReplaceSubMeshIndices(0, 6, six, nullptr, kPrimitiveTriangles);
    RecordingIntermediateUser user;
    // Registered after the first indices are in, so the count covers only the changes that follow.
    mesh.AddIntermediateUser(user);

    // Growing adds empty sub-meshes at the end of the index data and recalculates the bounds: x
    // runs from 0 to 3, which centres the box at 1.5.
    mesh.SetSubMeshCount(3);
    ASSERT_EQ(3, mesh.GetSubMeshCount());
    for (int s = 1; s < 3; ++s)
    {
        EXPECT_EQ(12u, mesh.GetSubMesh(s).firstByte);
        EXPECT_EQ(0u, mesh.GetSubMesh(s).indexCount);
    }
    EXPECT_EQ(1, user.boundsChanged);
    EXPECT_EQ(Vector3f(1.5f, 0.0f, 0.0f), mesh.GetBounds().GetCenter());
    EXPECT_EQ(nullptr, mesh.GetSubMeshBuffer16(1));

    // Stored as 16 bits, 65537 wraps to 1, which is checked further down.
    const uint32_t wide[] = {3, 2, 65536 + 1};
    mesh.ReplaceSubMeshIndices(1, 3, nullptr, wide, kPrimitivePoints);
    // Sub-mesh 0 shrinks from 12 bytes to 6, so those behind it move forward: sub-mesh 1 from byte
    // 12 to 6 and sub-mesh 2 from 18 to 12, leaving no gap.
    mesh.ReplaceSubMeshIndices(0, 3, six, nullptr, kPrimitiveTriangles);
    EXPECT_EQ(6u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ(12u, mesh.GetSubMesh(2).firstByte);
    EXPECT_EQ(6u, mesh.GetTotalIndexCount());
    const uint16_t* moved = mesh.GetSubMeshBuffer16(1);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(3, moved[0]);
    EXPECT_EQ(1, moved[2]);
    // The stored indices are 3, 2 and 1, so the range starts at vertex 1 and spans three.
    mesh.RecalculateSubMeshVertexRange(1);
    EXPECT_EQ(1u, mesh.GetSubMesh(1).firstVertex);
    EXPECT_EQ(3u, mesh.GetSubMesh(1).vertexCount);
    // One triangle from three indices plus three points.
    EXPECT_EQ(1u + 3u, mesh.GetPrimitiveCount());

    mesh.SetSubMeshCount(1);
    EXPECT_EQ(1, mesh.GetSubMeshCount());
    // The buffer size is in bytes: the three indices of sub-mesh 0 remain and those of the removed
    // sub-meshes are cut off.
    EXPECT_EQ(6u, mesh.GetIndexBuffer().size());
    EXPECT_EQ(1, user.boundsChanged);  // only the growth recalculated bounds
    // The user is a local, so it is taken off the mesh before it goes out of scope.
    mesh.RemoveIntermediateUser(user);
}

TEST_F(MeshTest, PrimitiveCountsFollowTheTopology)
{
    Mesh& mesh = NewMesh();
    mesh.ResizeVertices(1, kShaderChannelVertexMask);
    // Index 0 is valid for the single vertex, and twelve entries cover the longest case.
    const uint16_t zeros[12] = {};
    const struct {
        MeshTopology topology;
        uint32_t indices;
        // Strips lose their first indices: six give 6 - 2 = 4 triangles, and a line strip of five
        // gives 4 lines. Quads count as two triangles each, so eight indices make 4. An empty
        // strip must give 0 and not wrap below zero.
        uint32_t primitives;
    } cases[] = {{kPrimitiveTriangles, 12, 4}, {kPrimitiveTriangleStrip, 6, 4}, {kPrimitiveQuads, 8, 4},
                 {kPrimitiveLines, 12, 6},     {kPrimitiveLineStrip, 5, 4},     {kPrimitivePoints, 7, 7},
                 {kPrimitiveTriangleStrip, 0, 0}};
    for (const auto& c : cases)
    {
        mesh.ReplaceSubMeshIndices(0, c.indices, zeros, nullptr, c.topology);
        EXPECT_EQ(c.primitives, mesh.GetPrimitiveCount()) << c.topology;
    }
}

TEST_F(MeshTest, BoundsIncludeBlendShapeDeltasAndAreZeroWhenEmpty)
{
    Mesh& empty = NewMesh();
    // With no points to enclose, the box must come out as zero and not as the inverted infinite
    // box that a minimum and maximum search starts from.
    empty.RecalculateBounds();
    EXPECT_EQ(Vector3f::zero, empty.GetBounds().GetCenter());
    EXPECT_EQ(Vector3f::zero, empty.GetBounds().GetExtent());

    Mesh& mesh = NewGridMesh(kShaderChannelVertexMask, 2);
    const AABB before = mesh.GetBounds();
    BlendShapeVertex lift;
    lift.vertex = Vector3f(0.0f, 10.0f, 0.0f);
    // The index names the mesh vertex that the delta is added to.
    lift.index = 3;
    mesh.GetBlendShapeData().vertices.push_back(lift);
    mesh.RecalculateBounds();
    // The top is the vertex's own height plus the full delta of 10. The lower corner stays,
    // because the undeformed positions still count.
    EXPECT_FLOAT_EQ(mesh.GetVertexBegin()[3].y + 10.0f, mesh.GetBounds().GetMax().y);
    EXPECT_EQ(before.GetMin(), mesh.GetBounds().GetMin());
    // Sub-mesh bounds cover their own indices only.
    EXPECT_FLOAT_EQ(0.0f, mesh.GetSubMesh(0).localAABB.GetMin().y);
}

// Sub-mesh boxes are worked out when read: after any run of index and position changes a read,
// a transformed copy and a written mesh all see the boxes of the current geometry.
TEST_F(MeshTest, SubMeshBoundsFollowTheLatestIndicesAndPositions)
{
    Mesh& mesh = NewMesh();
    const Vector3f first[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    mesh.SetVertices(first, 4);
    // Two sub-meshes share vertices 1 and 2, but only the second reaches the far vertex 3, so
    // their boxes differ.
    mesh.SetSubMeshCount(2);
    const uint32_t lower[] = {0, 1, 2};
    const uint32_t upper[] = {1, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(lower, 3, 0));
    ASSERT_TRUE(mesh.SetTriangles(upper, 3, 1));
    EXPECT_EQ(Vector3f(1, 1, 0), mesh.GetSubMesh(0).localAABB.GetMax());
    EXPECT_EQ(Vector3f(5, 5, 5), mesh.GetSubMesh(1).localAABB.GetMax());

    // Moved vertices and new indices, several changes before the next read.
    const Vector3f moved[] = {{-2, 0, 0}, {1, 0, 0}, {0, 1, 0}, {6, 5, 5}};
    mesh.SetVertices(moved, 4);
    mesh.RecalculateBounds();
    const uint32_t swapped[] = {0, 2, 3};
    // Sub-mesh 1 now uses vertex 0 in place of vertex 1. Its smallest x becomes -2, where the old
    // indices would give 0, so a box kept from before would be noticed.
    ASSERT_TRUE(mesh.SetTriangles(swapped, 3, 1));
    mesh.RecalculateBounds();
    EXPECT_EQ(Vector3f(-2, 0, 0), mesh.GetSubMesh(0).localAABB.GetMin());
    EXPECT_EQ(Vector3f(1, 1, 0), mesh.GetSubMesh(0).localAABB.GetMax());
    EXPECT_EQ(Vector3f(-2, 0, 0), mesh.GetSubMesh(1).localAABB.GetMin());
    EXPECT_EQ(Vector3f(6, 5, 5), mesh.GetSubMesh(1).localAABB.GetMax());

    // A copy takes the source's boxes as they are; so does the written mesh.
    const Vector3f last[] = {{-3, 0, 0}, {1, 0, 0}, {0, 1, 0}, {7, 5, 5}};
    mesh.SetVertices(last, 4);
    mesh.RecalculateBounds();
    Mesh& copy = NewMesh();
    Matrix4x4f doubled;
    doubled.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    // No box was read since the vertices changed, so the copy itself has to bring the source's
    // boxes up to date. It then takes them untransformed: the corner stays (7, 5, 5) although the
    // positions are doubled.
    copy.CopyTransformed(mesh, doubled);
    EXPECT_EQ(Vector3f(7, 5, 5), copy.GetSubMesh(1).localAABB.GetMax());
    mesh.SetVertices(first, 4);
    mesh.RecalculateBounds();
    dynamic_array<uint8_t> bytes;
    // Writing has to refresh the boxes in the same way. Sub-mesh 1 still uses 0, 2 and 3, which in
    // the first positions span (0, 0, 0) to (5, 5, 5); stale boxes would carry the 7 and the -3.
    WriteObjectToVector(mesh, bytes);
    Mesh& read = NewMesh();
    ReadObjectFromVector(read, bytes);
    ASSERT_EQ(2, read.GetSubMeshCount());
    EXPECT_EQ(Vector3f(0, 0, 0), read.GetSubMesh(1).localAABB.GetMin());
    EXPECT_EQ(Vector3f(5, 5, 5), read.GetSubMesh(1).localAABB.GetMax());
}

TEST_F(MeshTest, ClearKeepsOrDropsTheChannelSet)
{
    const uint32_t channels = kShaderChannelVertexMask | kShaderChannelNormalMask;
    Mesh& kept = NewGridMesh(channels, 3, true);
    // Vertices, indices and skin go, but the channels stay and one empty sub-mesh remains. Both
    // dirty flags are set because the vertex and index data have changed.
    kept.Clear(true);
    EXPECT_EQ(channels, kept.GetAvailableChannels());
    EXPECT_EQ(0u, kept.GetVertexCount());
    ASSERT_EQ(1, kept.GetSubMeshCount());
    EXPECT_EQ(0u, kept.GetSubMesh(0).indexCount);
    EXPECT_TRUE(kept.GetSkin().empty());
    EXPECT_TRUE(kept.GetIndexBuffer().empty());
    EXPECT_TRUE(kept.GetVerticesDirty());
    EXPECT_TRUE(kept.GetIndicesDirty());

    Mesh& dropped = NewGridMesh(channels, 3);
    dropped.Clear(false);
    EXPECT_EQ(0u, dropped.GetAvailableChannels());
    // Without channels there is no vertex block left either.
    EXPECT_EQ(nullptr, dropped.GetVertexData().GetDataPtr());
}

TEST_F(MeshTest, SkinCachesAreDerivedLazily)
{
    Mesh& plain = NewMesh();
    for (int count : {1, 2, 3, 4})
        EXPECT_EQ(nullptr, plain.GetSkinInfluences(count));

    Mesh& mesh = NewMesh();
    mesh.ResizeVertices(3, kShaderChannelVertexMask);
    mesh.GetVertexBegin()[0] = Vector3f(1.0f, 0.0f, 0.0f);
    mesh.GetVertexBegin()[1] = Vector3f(0.0f, 2.0f, 0.0f);
    mesh.GetVertexBegin()[2] = Vector3f(0.0f, 0.0f, 3.0f);
    BoneInfluence skin[3];
    skin[0].weight[0] = 0.75f;
    skin[0].weight[1] = 0.25f;
    // Slots without an index set here refer to bone 0, so this vertex weighs on bones 0 and 2.
    skin[0].boneIndex[1] = 2;
    skin[1].weight[0] = 1.0f;
    skin[1].boneIndex[0] = 2;
    // Weights only in the last two slots: the two-bone cache must not divide by zero.
    skin[2].weight[2] = 0.5f;
    skin[2].weight[3] = 0.5f;
    // Bone 5 lies beyond the four bind poses. It counts towards the highest index but gets no box.
    skin[2].boneIndex[3] = 5;
    mesh.SetBoneWeights(skin, 3);
    Matrix4x4f poses[4];
    for (Matrix4x4f& pose : poses)
        pose.SetTranslate(Vector3f(0.0f, 0.0f, 1.0f));
    mesh.SetBindPoses(poses, 4);

    EXPECT_EQ(5, mesh.GetMaxBoneIndex());
    // Four influences are the skin as stored, so the same array is returned. Two and one are
    // reduced copies, and three has no form of its own.
    EXPECT_EQ(mesh.GetSkin().data(), mesh.GetSkinInfluences(4));
    EXPECT_EQ(nullptr, mesh.GetSkinInfluences(3));
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluences(2));
    EXPECT_FLOAT_EQ(0.75f, two[0].weight[0]);
    EXPECT_EQ(2, two[0].boneIndex[1]);
    // The first two weights add up to zero, so the first one is set to 1 instead of being scaled.
    EXPECT_EQ(1.0f, two[2].weight[0]);
    EXPECT_EQ(0.0f, two[2].weight[1]);
    // The single-bone form holds bare bone indices, since the weight is taken as full.
    const int32_t* one = static_cast<const int32_t*>(mesh.GetSkinInfluences(1));
    EXPECT_EQ(2, one[1]);

    // One box per bind pose, in the space of the bone: each vertex goes through the pose, which
    // adds 1 to z here, and widens the box of each bone it has weight on. For bone 2 that is
    // (1,0,1) from vertex 0 and (0,2,1) from vertex 1. The size of the weight does not matter, so
    // 0.25 counts in full.
    const dynamic_array<MinMaxAABB>& boxes = mesh.GetCachedBonesAABB();
    ASSERT_EQ(4u, boxes.size());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), boxes[0].GetMin());
    // Vertex 2 weighs on slot 2, whose bone index is 0.
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 4.0f), boxes[0].GetMax());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), boxes[2].GetMin());
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 1.0f), boxes[2].GetMax());
    EXPECT_TRUE(boxes[1].IsEmpty());
    EXPECT_TRUE(boxes[3].IsEmpty());
    // A bone without vertices keeps its starting box, with the minimum at infinity, and is
    // recognised as empty by that.
    EXPECT_EQ(Vector3f::infinityVec, boxes[3].GetMin());
}

TEST_F(MeshTest, CopyTransformedMovesPositionsAndRenormalisesNormals)
{
    const uint32_t channels = kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTexCoord0Mask |
                              kShaderChannelTangentMask;
    Mesh& source = NewGridMesh(channels, 3);
    Mesh& copy = NewMesh();
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2.0f, 1.0f, 1.0f));
    // Row 0, column 3 is the translation in x, so a position x becomes 2x + 5.
    matrix.Get(0, 3) = 5.0f;
    copy.CopyTransformed(source, matrix);
    ASSERT_EQ(source.GetVertexCount(), copy.GetVertexCount());
    for (uint32_t v = 0; v < source.GetVertexCount(); ++v)
    {
        const Vector3f p = source.GetVertexBegin()[v];
        EXPECT_EQ(Vector3f(p.x * 2.0f + 5.0f, p.y, p.z), copy.GetVertexBegin()[v]);
        const Vector3f n = source.GetNormalBegin()[v];
        EXPECT_NEAR(1.0f, Magnitude(copy.GetNormalBegin()[v]), 1e-5f);
        // Normals use the inverse transpose of the matrix, so x is halved where positions are
        // doubled, and then get unit length again. Applying the position matrix would tilt them
        // off the surface.
        EXPECT_NEAR(0.0f, Magnitude(Normalize(Vector3f(n.x * 0.5f, n.y, n.z)) - copy.GetNormalBegin()[v]), 1e-5f);
        // The w of a tangent is a sign for the handedness, not a coordinate, and is carried over
        // as it is.
        EXPECT_EQ(source.GetTangentBegin()[v].w, copy.GetTangentBegin()[v].w);
        EXPECT_EQ(source.GetUvBegin(0)[v], copy.GetUvBegin(0)[v]);
    }
    EXPECT_EQ(source.GetTotalIndexCount(), copy.GetTotalIndexCount());
    EXPECT_EQ(source.GetSubMeshCount(), copy.GetSubMeshCount());
}

TEST_F(MeshTest, ChangesWaitForThePendingFenceOnce)
{
    FenceRecordingDevice& device = InstallFenceRecordingDevice();
    Mesh& mesh = NewMesh();
    // A pending fence means earlier work may still use the mesh data. The first change has to wait
    // for it and forget it, so the second change finds nothing to wait for.
    mesh.SetCurrentFence(17);
    mesh.ResizeVertices(3, kShaderChannelVertexMask);
    mesh.RecalculateBounds();
    ASSERT_EQ(1u, device.waitedFences.size());
    EXPECT_EQ(17u, device.waitedFences[0]);
}

TEST_F(MeshTest, DestructionTellsIntermediateUsers)
{
    Mesh& mesh = NewMesh();
    RecordingIntermediateUser user;
    mesh.AddIntermediateUser(user);
    // The cleanup before deletion sends the notice, so users can drop their pointer while the mesh
    // still exists.
    mesh.CleanupBeforeDelete();
    EXPECT_EQ(1, user.deleted);
}

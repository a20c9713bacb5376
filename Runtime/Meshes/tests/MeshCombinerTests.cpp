// Combining meshes: vertices transformed and appended, defaults for channels an input lacks,
// sub-meshes merged or kept apart, mirrored inputs flipped, skin bone indices moved, lightmap
// uvs scaled, and the refusals that leave the destination untouched.
#include "MeshBufferTestSupport.h"

#include "Runtime/Meshes/MeshCombiner.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {
// Fixture that supplies small named inputs and wraps them as instances for CombineMeshes. In the
// calls below, a true third argument merges the inputs into one sub-mesh, and false gives each
// instance its own.
class MeshCombinerTest : public MeshBufferTest {
protected:
    /// A single triangle at the origin.
    Mesh& NewTriangle(bool normals)
    {
        Mesh& mesh = NewMesh();
        // The refusal messages end with the mesh name, so the expected texts depend on it.
        mesh.SetName("Triangle");
        const Vector3f points[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
        mesh.SetVertices(points, 3);
        if (normals) {
            const Vector3f n[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
            mesh.SetNormals(n, 3);
        }
        // This order winds around +z, in agreement with the normals above: (1,0,0) cross (0,1,0)
        // is (0,0,1).
        const uint32_t triangle[3] = {0, 1, 2};
        mesh.SetTriangles(triangle, 3, 0);
        return mesh;
    }
    static CombineInstance Instance(Mesh* mesh, const Matrix4x4f* transform = nullptr)
    {
        CombineInstance instance;
        instance.mesh = mesh;
        // Without a transform the instance keeps its default matrix. The mesh pointer may be null,
        // which the combiner has to cope with.
        if (transform != nullptr)
            instance.transform = *transform;
        return instance;
    }
};

TEST_F(MeshCombinerTest, VerticesAreTransformedAndAMirroredInputIsFlipped)
{
    Mesh& a = NewTriangle(true);
    Mesh& b = NewTriangle(false);
    Matrix4x4f mirror;
    // A negative scale on one axis turns the winding around, which is what makes the combiner
    // reverse the index list.
    mirror.SetScale(Vector3f(-1, 1, 1));
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(0, 0, 5));
    Mesh& destination = NewMesh();
    destination.SetName("Combined");
    // The only call here whose fourth argument is true, and the only one whose instances carry
    // matrices of their own.
    CombineMeshes({Instance(&a, &moved), Instance(&b, &mirror)}, destination, true, true);
    ASSERT_EQ(6u, destination.GetVertexCount());
    EXPECT_STREQ("Combined", destination.GetName());
    EXPECT_EQ(Vector3f(1, 0, 5), destination.GetVertexBegin()[1]);
    // Vertex 4 is vertex 1 of the second input, behind the three of the first: (1,0,0) mirrored in
    // x.
    EXPECT_EQ(Vector3f(-1, 0, 0), destination.GetVertexBegin()[4]);
    // The first input is moved by 5 in z, yet its normal stays the same: translation applies to
    // positions only.
    EXPECT_EQ(Vector3f(0, 0, 1), destination.GetNormalBegin()[0]);
    EXPECT_EQ(Vector3f(0, 1, 0), destination.GetNormalBegin()[3]) << "an input without normals";
    std::vector<uint32_t> triangles;
    destination.GetTriangles(triangles);
    // The second input's 0, 1, 2 are first raised by 3 to 3, 4, 5 and then written backwards.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 5, 4, 3}), triangles) << "the mirrored list is reversed";
    EXPECT_EQ(1, destination.GetSubMeshCount());
    EXPECT_NE(nullptr, destination.GetSharedVBO(0));
}

TEST_F(MeshCombinerTest, SeparateSubMeshesKeepTheirPlaceAndNullInstancesLeaveTheirsEmpty)
{
    Mesh& a = NewTriangle(false);
    Mesh& c = NewTriangle(false);
    Mesh& destination = NewMesh();
    LogCapture log;
    // The null instance logs its zero-based position and still takes up a sub-mesh, so sub-mesh
    // numbers match instance numbers. It adds no vertices, which is why the third input starts at
    // vertex 3.
    CombineMeshes({Instance(&a), Instance(nullptr), Instance(&c)}, destination, false, false);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Combine mesh instance 1 is null.", log.GetMessages()[0]);
    ASSERT_EQ(3, destination.GetSubMeshCount());
    EXPECT_EQ(0u, destination.GetSubMesh(1).indexCount);
    std::vector<uint32_t> indices;
    destination.GetIndices(indices, 2);
    EXPECT_EQ((std::vector<uint32_t>{3, 4, 5}), indices) << "after instance 0's vertices";
}

TEST_F(MeshCombinerTest, SkinBoneIndicesMoveByTheEarlierBindPosesAndLightmapUvsAreScaled)
{
    Mesh& first = NewGridMesh(kShaderChannelVertexMask | kShaderChannelTexCoord0Mask, 2, true);
    std::vector<Matrix4x4f> poses(10);
    // The two inputs have different pose counts, 10 and 5, so a shift by the wrong input's count
    // would give a wrong index.
    first.SetBindPoses(poses.data(), 10);
    Mesh& second = NewGridMesh(kShaderChannelVertexMask | kShaderChannelTexCoord0Mask, 2, true);
    second.SetBindPoses(poses.data(), 5);
    CombineInstance lightmapped = Instance(&second);
    // x and y scale the uv, z and w are added: (1,1) becomes (1,0.5).
    lightmapped.lightmapScaleOffset = Vector4f(0.5f, 0.5f, 0.5f, 0.0f);
    Mesh& destination = NewMesh();
    CombineMeshes({Instance(&first), lightmapped}, destination, true, false);
    ASSERT_EQ(8u, destination.GetVertexCount());
    EXPECT_EQ(15u, destination.GetBindPoses().size());
    ASSERT_EQ(8u, destination.GetSkin().size());
    // Each grid has four vertices, so vertex 5 is vertex 1 of the second input. Its bone index
    // rises by the 10 poses that come before its own.
    EXPECT_EQ(second.GetSkin()[1].boneIndex[0] + 10, destination.GetSkin()[5].boneIndex[0]);
    EXPECT_EQ(first.GetSkin()[1].boneIndex[0], destination.GetSkin()[1].boneIndex[0]);
    const Vector2f uv = second.GetUvBegin(0)[3];
    // The inputs have no second uv set. The combined one is built from their first set, here
    // vertex 3 of the second grid at 4 + 3 = 7.
    EXPECT_EQ(Vector2f(uv.x * 0.5f + 0.5f, uv.y * 0.5f), destination.GetUvBegin(1)[7]);
    EXPECT_EQ(first.GetUvBegin(0)[2], destination.GetUvBegin(1)[2]) << "identity scale and offset copy uv0";
}

// The refusals run one after another on the same destination, each with its own log capture so
// that exactly one message is expected each time. The counts at the end cover them together.
TEST_F(MeshCombinerTest, RefusalsLeaveTheDestinationUntouched)
{
    Mesh& input = NewTriangle(false);
    Mesh& destination = NewTriangle(false);
    {
        LogCapture log;
        // Reading from the mesh while rebuilding it would lose its input, so the call is refused,
        // and the message names the destination.
        CombineMeshes({Instance(&destination)}, destination, true, false);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Cannot combine into a mesh that is also in the CombineInstances input: Triangle",
                  log.GetMessages()[0]);
    }
    {
        input.SetIsReadable(false);
        LogCapture log;
        CombineMeshes({Instance(&input)}, destination, true, false);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Cannot combine mesh that does not allow access: Triangle", log.GetMessages()[0]);
        // Access is given back so that the input is left as it was made.
        input.SetIsReadable(true);
    }
    {
        // More vertices than 16-bit indices address.
        Mesh& big = NewMesh();
        // One such mesh is within the limit of 65000, but the same mesh listed twice comes to
        // 80000. The refusal therefore depends on the sum and not on a single input.
        std::vector<Vector3f> points(40000, Vector3f(0, 0, 0));
        big.SetVertices(points.data(), 40000);
        const uint32_t triangle[3] = {0, 1, 2};
        big.SetTriangles(triangle, 3, 0);
        LogCapture log;
        CombineMeshes({Instance(&big), Instance(&big)}, destination, true, false);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", log.GetMessages()[0]);
    }
    // Still the triangle's three vertices and three indices: the checks must come before anything
    // is written to the destination.
    EXPECT_EQ(3u, destination.GetVertexCount());
    EXPECT_EQ(3u, destination.GetTotalIndexCount());
}
}

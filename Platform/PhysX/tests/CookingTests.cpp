// Cooking meshes into streams and creating queryable meshes from them; damaged streams are refused.
#include <cstring>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Platform/PhysX/tests/KitTestSupport.h"

namespace {

// Turns point and index arrays into cooked byte streams, builds meshes from those streams and
// checks them by vertex counts, by raycasts with hand-computed distances, or by their refusal. The
// two helpers only fill descriptions that point into the caller's arrays, so those arrays must
// outlive the cooking call. A description goes through a cooking function into a MemoryStream, the
// sdk reads the stream back into a mesh, and a static shape carries the mesh for the rays. The
// last test closes cooking partway and has to open it again before it can go on.
NxConvexMeshDesc HullOf(const std::vector<Vector3f>& points)
{
    NxConvexMeshDesc desc;
    desc.numVertices = uint32_t(points.size());
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.points = points.data();
    desc.flags = NX_CF_COMPUTE_CONVEX;
    return desc;
}

// The description borrows the cube's arrays instead of copying them, so a later change to an index
// is seen by the next cooking without a new description. Three 16-bit indices make one triangle,
// which gives both the division by 3 and the triangle stride.
NxTriangleMeshDesc TrianglesOf(const CubeMesh& cube, bool flip)
{
    NxTriangleMeshDesc desc;
    desc.numVertices = uint32_t(cube.points.size());
    desc.numTriangles = uint32_t(cube.indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = cube.points.data();
    desc.triangles = cube.indices.data();
    desc.flags = NX_MF_16_BIT_INDICES | (flip ? NX_MF_FLIPNORMALS : 0);
    return desc;
}

}  // namespace

TEST_F(KitTest, ConvexCookingOfACubeGivesAnEightVertexHullThatRaysHit)
{
    CubeMesh cube;
    std::vector<Vector3f> points = cube.points;
    points.push_back(Vector3f(0.1f, 0.2f, -0.3f));  // inside: not part of the hull
    MemoryStream stream;
    ASSERT_TRUE(NxCookConvexMesh(HullOf(points), stream));
    NxConvexMesh* hull = sdk->createConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    // Eight corners remain of the nine points given, and six square faces of two triangles each
    // make 12.
    EXPECT_EQ(hull->getNbVertices(), 8u);
    EXPECT_EQ(hull->getNbTriangles(), 12u);

    NxConvexShapeDesc desc;
    desc.meshData = hull;
    NxShape* shape = AddStatic(desc, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0, 0, 4)));
    ASSERT_NE(shape, nullptr);
    NxRaycastHit hit;
    ASSERT_TRUE(shape->raycast(NxRay(Vector3f(0.2f, 0.1f, 0), Vector3f(0, 0, 1)), 100.0f, NX_RAYCAST_ALL, hit, false));
    // The cube reaches 0.5 from its centre at z = 4, so its near face lies at 3.5; the ray at x =
    // 0.6 further down passes beside it.
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-6f);
    EXPECT_FALSE(shape->raycast(NxRay(Vector3f(0.6f, 0, 0), Vector3f(0, 0, 1)), 100.0f, NX_RAYCAST_ALL, hit, false));

    // The hull's mesh cannot go while a shape uses it.
    sdk->releaseConvexMesh(*hull);
    EXPECT_EQ(sdk->getNbConvexMeshes(), 1u);
}

TEST_F(KitTest, FlatConvexHullsAreHitOnTheirFace)
{
    // The fifth point lies in the middle of the square, in the same plane, so only the four
    // corners may stay in the hull.
    std::vector<Vector3f> square = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0),
                                    Vector3f(0, 0, 0)};
    MemoryStream stream;
    ASSERT_TRUE(NxCookConvexMesh(HullOf(square), stream));
    NxConvexMesh* hull = sdk->createConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getNbVertices(), 4u);
    NxConvexShapeDesc desc;
    desc.meshData = hull;
    NxShape* shape = AddStatic(desc);
    NxRaycastHit hit;
    ASSERT_TRUE(shape->raycast(NxRay(Vector3f(0.5f, -0.5f, -2), Vector3f(0, 0, 1)), 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
    // The same face is hit from the other side too: a flat hull has a front both ways.
    ASSERT_TRUE(shape->raycast(NxRay(Vector3f(0.5f, -0.5f, 2), Vector3f(0, 0, -1)), 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
    EXPECT_FALSE(shape->raycast(NxRay(Vector3f(1.5f, 0, -2), Vector3f(0, 0, 1)), 100.0f, NX_RAYCAST_ALL, hit, false));

    // Points on one line make no hull.
    std::vector<Vector3f> line = {Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)};
    MemoryStream refused;
    EXPECT_FALSE(NxCookConvexMesh(HullOf(line), refused));
}

TEST_F(KitTest, FlippedTriangleMeshesAreHitFromTheirNewFront)
{
    // A cube mirrored in x has its triangles wound inside out; cooked with flipped normals the
    // outside is the front again.
    CubeMesh mirrored;
    for (Vector3f& p : mirrored.points)
        p.x = -p.x;
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "not flipped");
        MemoryStream stream;
        ASSERT_TRUE(NxCookTriangleMesh(TrianglesOf(mirrored, flip), stream));
        NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->hasFlippedNormals(), flip);
        NxTriangleMeshShapeDesc desc;
        desc.meshData = mesh;
        NxShape* shape = AddStatic(desc);
        // Wound inside out, the near wall is a back face and the ray goes on to the far wall's inside.
        NxRaycastHit hit;
        ASSERT_TRUE(shape->raycast(NxRay(Vector3f(0, 0, -5), Vector3f(0, 0, 1)), 100.0f, NX_RAYCAST_ALL, hit, false));
        // From z = -5 the near wall at -0.5 is 4.5 away and the far wall at 0.5 is 5.5 away. The
        // normal is -z in both cases, the near wall's outside or the far wall's inside.
        EXPECT_FLOAT_EQ(hit.distance, flip ? 4.5f : 5.5f);
        EXPECT_FLOAT_EQ(hit.worldNormal.z, -1.0f);
    }
}

TEST_F(KitTest, DamagedOrForeignStreamsCreateNoMesh)
{
    CubeMesh cube;
    MemoryStream cooked;
    ASSERT_TRUE(NxCookTriangleMesh(TrianglesOf(cube, false), cooked));
    const uint32_t size = cooked.GetWritePosition();

    // The cuts run from an empty stream through its first bytes and its middle to one that lacks
    // only its last byte.
    for (uint32_t cut : {0u, 4u, 12u, size / 2, size - 1}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(cooked.GetBuffer(), cooked.GetBuffer() + cut);
        MemoryStream truncated(bytes.data(), cut);
        EXPECT_EQ(sdk->createTriangleMesh(truncated), nullptr);
    }
    std::vector<uint8_t> corrupted(cooked.GetBuffer(), cooked.GetBuffer() + size);
    // One flipped bit leaves the length as it was, so the refusal has to come from the content.
    corrupted[size / 2] ^= 0x40;
    MemoryStream corruptedStream(corrupted.data(), size);
    EXPECT_EQ(sdk->createTriangleMesh(corruptedStream), nullptr);

    std::vector<uint8_t> intact(cooked.GetBuffer(), cooked.GetBuffer() + size);
    MemoryStream asConvex(intact.data(), size);
    EXPECT_EQ(sdk->createConvexMesh(asConvex), nullptr);
    // The same bytes load as triangles, which shows that the convex refusal was about the kind of
    // mesh and not about damage.
    MemoryStream asTriangles(intact.data(), size);
    EXPECT_NE(sdk->createTriangleMesh(asTriangles), nullptr);
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 1u);
}

TEST_F(KitTest, CookingRefusesInvalidDescriptionsAndCountsOnlyWhatItCooked)
{
    // The count is compared with this starting value, so meshes cooked earlier do not matter.
    const uint32_t cooked = NxGetCookedMeshCount();
    CubeMesh cube;
    NxTriangleMeshDesc desc = TrianglesOf(cube, false);
    // The cube has 8 points, so 7 is the last valid index.
    cube.indices[4] = 8;  // past the vertex count
    MemoryStream stream;
    EXPECT_FALSE(NxCookTriangleMesh(desc, stream));
    EXPECT_EQ(stream.GetWritePosition(), 0u);

    NxCloseCooking();
    // With the index valid again, closed cooking is the only reason left for the next refusal.
    cube.indices[4] = 1;
    EXPECT_FALSE(NxCookTriangleMesh(desc, stream));  // cooking not initialised
    EXPECT_EQ(NxGetCookedMeshCount(), cooked);
    EXPECT_TRUE(NxInitCooking(nullptr, &output));
    EXPECT_TRUE(NxCookTriangleMesh(desc, stream));
    EXPECT_TRUE(NxCookConvexMesh(HullOf(cube.points), stream));
    // Triangle and convex meshes share one count, and the two refused attempts add nothing to it.
    EXPECT_EQ(NxGetCookedMeshCount(), cooked + 2);
}

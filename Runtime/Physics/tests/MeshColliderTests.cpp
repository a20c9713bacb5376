// Mesh colliders and the cooking behind them, counted by the kit: unscaled colliders share the
// mesh's cooked data, scaled and mirrored ones cook their own, welding, single triangles and
// strips, meshes the kit cannot take, the mesh's deletion, and the retries and refreshes that
// bring a missing or stale shape up to date.
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"

namespace {

// Builds meshes from literal vertex and index lists, gives them to colliders and reads the cooked
// result back through the collider's kit shape. Tests read NxGetCookedMeshCount first and compare
// against that baseline, so a helper that cooked as a side effect would shift their sums.
class MeshColliderTest : public ColliderTest {
protected:
    Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<uint16_t>& indices,
                   MeshTopology topology = kPrimitiveTriangles)
    {
        Mesh& mesh = Make<Mesh>();
        mesh.SetVertices(vertices.data(), uint32_t(vertices.size()));
        mesh.SetSubMeshCount(1);
        // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void; a
        // refused index list is reported and the mesh is returned all the same.
        EXPECT_TRUE(mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, topology, Mesh::kIndices16Bit));
        return mesh;
    }

    /// A unit cube as a renderer has it: four vertices of its own per face (24), each face two
    /// triangles whose front faces outward.
    Mesh& MakeCube()
    {
        std::vector<Vector3f> vertices;
        std::vector<uint16_t> indices;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f})
            {
                // The other two axes in cyclic order, so u cross v points along +axis: axis 1
                // gives u = 2 and v = 0.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                const uint16_t first = uint16_t(vertices.size());
                for (int corner = 0; corner < 4; ++corner)
                {
                    Vector3f p;
                    p[axis] = side;
                    p[u] = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
                    p[v] = corner >= 2 ? 0.5f : -0.5f;
                    vertices.push_back(p);
                }
                Vector3f outward;
                outward[axis] = side;
                const Vector3f& a = vertices[first];
                // Corners 0, 1, 2 turn toward +axis on both sides of the cube, so the sign of side
                // decides: at 0.5 the product is 0.5 and kOut keeps the order, at -0.5 it is -0.5
                // and kIn swaps the last two indices of each triangle.
                const bool frontOut = Dot(Cross(vertices[first + 1] - a, vertices[first + 2] - a), outward) > 0.0f;
                static const uint16_t kOut[] = {0, 1, 2, 0, 2, 3}, kIn[] = {0, 2, 1, 0, 3, 2};
                const uint16_t* order = frontOut ? kOut : kIn;
                for (int k = 0; k < 6; ++k)
                    indices.push_back(uint16_t(first + order[k]));
            }
        return MakeMesh(vertices, indices);
    }

    // The collider exists before it gets this mesh, so the cooking, and the message about a mesh
    // that cannot be cooked, falls inside this call. Baselines and a LogCapture have to be in
    // place before it.
    MeshCollider& MakeMeshCollider(const char* name, Mesh& mesh, const Vector3f& position = Vector3f())
    {
        MeshCollider& collider = MakeCollider<MeshCollider>(name, position);
        collider.SetSharedMesh(PPtr<Mesh>(&mesh));
        return collider;
    }

    /// Destroys a mesh made by MakeMesh now, as a script's DestroyImmediate does.
    void DestroyMesh(Mesh& mesh)
    {
        // Taken off the list while the pointer is still good, so that the fixture does not keep a
        // dead mesh. The mesh has to be on the list: erasing end() is undefined.
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &mesh));
        DestroyObjectImmediateChecked(&mesh);
    }

    // Null stands for two cases, no shape and a shape that is not a triangle mesh, so tests for a
    // missing shape ask GetShape() instead.
    static NxTriangleMesh* TrianglesOf(MeshCollider& collider)
    {
        return collider.GetShape() != nullptr && collider.GetShape()->isTriangleMesh() != nullptr
                   ? &collider.GetShape()->isTriangleMesh()->getTriangleMesh()
                   : nullptr;
    }
};

TEST_F(MeshColliderTest, UnscaledCollidersShareOneCookAndScaledOnesCookTheirOwn)
{
    Mesh& cube = MakeCube();
    const uint32_t cooks = NxGetCookedMeshCount();
    MeshCollider& first = MakeMeshCollider("First", cube);
    MeshCollider& second = MakeMeshCollider("Second", cube, Vector3f(5, 0, 0));
    EXPECT_EQ(cooks + 1, NxGetCookedMeshCount());
    ASSERT_NE(nullptr, TrianglesOf(first));
    EXPECT_EQ(cube.GetSharedTriangleMesh(), TrianglesOf(first));
    EXPECT_EQ(TrianglesOf(first), TrianglesOf(second));
    EXPECT_TRUE(first.UsesSharedMeshData());
    EXPECT_EQ(8u, TrianglesOf(first)->getNbVertices()) << "the 24 vertices weld into the 8 corners";
    EXPECT_EQ(12u, TrianglesOf(first)->getNbTriangles());

    TransformOf(first).SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(cooks + 2, NxGetCookedMeshCount());
    NxTriangleMesh* own = TrianglesOf(first);
    ASSERT_NE(nullptr, own);
    EXPECT_NE(cube.GetSharedTriangleMesh(), own);
    EXPECT_FALSE(first.UsesSharedMeshData());
    for (uint32_t i = 0; i < own->getNbVertices(); ++i)
        EXPECT_EQ(Vector3f(1, 1, 1), Abs(own->getVertices()[i])) << "the corners doubled";
    EXPECT_EQ(2u, GetPhysicsSDK()->getNbTriangleMeshes());
    RaycastHit hit;
    // At 0.9 the ray passes outside the unscaled cube, whose half size is 0.5, so only the doubled
    // one can stop it. It starts at z = -10 and the near face is now at z = -1, which gives 9.
    ASSERT_TRUE(Cast(AlongZ(0.9f, 0.9f), hit));
    EXPECT_NEAR(9.0f, hit.distance, kTolerance);

    // Back at unit scale the cube's cooked data fits again, so nothing is cooked and the private
    // mesh is released.
    TransformOf(first).SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(cooks + 2, NxGetCookedMeshCount());
    EXPECT_EQ(cube.GetSharedTriangleMesh(), TrianglesOf(first));
    EXPECT_EQ(1u, GetPhysicsSDK()->getNbTriangleMeshes()) << "the private mesh went with its shape";

    // Neither the mesh it was built from again nor a move to a new shape cooks.
    NxShape* shape = first.GetShape();
    first.SetSharedMesh(PPtr<Mesh>(&cube));
    EXPECT_EQ(shape, first.GetShape());
    first.Rebuild();
    EXPECT_EQ(cube.GetSharedTriangleMesh(), TrianglesOf(first));
    EXPECT_EQ(cooks + 2, NxGetCookedMeshCount());
}

// A scale with one negative axis turns each triangle's winding round. Kit triangles are hit from
// their front only, so without the flip the ray would pass the near face at z = -0.5 and stop at
// the far one, 10.5 away instead of 9.5.
TEST_F(MeshColliderTest, AMirroredScaleFlipsTheTrianglesSoRaysFromOutsideMeetTheNearFace)
{
    Mesh& cube = MakeCube();
    MeshCollider& collider = MakeMeshCollider("Mirrored", cube);
    TransformOf(collider).SetLocalScale(Vector3f(-1, 1, 1));
    NxTriangleMesh* own = TrianglesOf(collider);
    ASSERT_NE(nullptr, own);
    EXPECT_TRUE(own->hasFlippedNormals());
    EXPECT_FALSE(collider.UsesSharedMeshData());
    RaycastHit hit;
    ASSERT_TRUE(Cast(AlongZ(0.2f, 0.1f), hit));
    EXPECT_NEAR(9.5f, hit.distance, kTolerance);
    EXPECT_NEAR(-1.0f, hit.normal.z, kTolerance);
}

TEST_F(MeshColliderTest, ConvexCollidersUseTheHullOfTheWeldedPoints)
{
    Mesh& cube = MakeCube();
    MeshCollider& collider = MakeMeshCollider("Hull", cube);
    collider.SetConvex(true);
    ASSERT_NE(nullptr, collider.GetShape());
    NxConvexShape* hull = collider.GetShape()->isConvexMesh();
    ASSERT_NE(nullptr, hull);
    EXPECT_EQ(cube.GetSharedConvexMesh(), &hull->getConvexMesh());
    EXPECT_EQ(8u, hull->getConvexMesh().getNbVertices());
    RaycastHit hit;
    ASSERT_TRUE(Cast(AlongZ(0.3f, -0.3f), hit));
    EXPECT_NEAR(9.5f, hit.distance, kTolerance);
}

TEST_F(MeshColliderTest, AnAddedColliderTakesTheMeshOfTheMeshFilter)
{
    static Mesh* s_FilterMesh = nullptr;
    // A static, because the lambda below has no capture and can reach only names that need none.
    s_FilterMesh = &MakeCube();
    PhysicsHost host = RecordingHost::Make();
    host.meshFilterMesh = [](GameObject&) { return PPtr<Mesh>(s_FilterMesh); };
    // The host has to be in place before the collider is made, since the collider asks for the
    // filter's mesh while it is being added.
    SetPhysicsHost(host);
    MeshCollider& collider = MakeCollider<MeshCollider>("Filtered", Vector3f());
    EXPECT_EQ(s_FilterMesh->GetInstanceID(), collider.GetSharedMeshReference().GetInstanceID());
    EXPECT_EQ(s_FilterMesh->GetSharedTriangleMesh(), TrianglesOf(collider));
    EXPECT_FALSE(collider.GetConvex());
}

TEST_F(MeshColliderTest, OneTriangleIsCookedTwiceAndAStripCollidesLikeItsList)
{
    Mesh& triangle = MakeMesh({Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)}, {0, 1, 2});
    MeshCollider& single = MakeMeshCollider("Triangle", triangle);
    ASSERT_NE(nullptr, TrianglesOf(single));
    EXPECT_EQ(2u, TrianglesOf(single)->getNbTriangles());

    // Two rows of four: even vertices below, odd ones above.
    std::vector<Vector3f> band;
    // i / 2 is an integer division, so the columns stand at x = 0 to 3: i = 5 gives (2, 1, 0).
    for (int i = 0; i < 8; ++i)
        band.push_back(Vector3f(float(i / 2), float(i % 2), 0.0f));
    Mesh& strip = MakeMesh(band, {0, 1, 2, 3, 4, 5, 6, 7}, kPrimitiveTriangleStrip);
    // The same six triangles spelled out. Every second one has its first two indices swapped, 2,
    // 1, 3 for 1, 2, 3, because a strip alternates its winding and the list must face one way
    // throughout.
    Mesh& list = MakeMesh(band, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7});
    MeshCollider& fromStrip = MakeMeshCollider("Strip", strip, Vector3f(20, 0, 0));
    MeshCollider& fromList = MakeMeshCollider("List", list, Vector3f(40, 0, 0));
    ASSERT_NE(nullptr, TrianglesOf(fromStrip));
    ASSERT_NE(nullptr, TrianglesOf(fromList));
    const NxTriangleMesh& a = *TrianglesOf(fromStrip);
    const NxTriangleMesh& b = *TrianglesOf(fromList);
    ASSERT_EQ(b.getNbTriangles(), a.getNbTriangles());
    // Compares the index triples in order, so the strip has to unfold into the list's sequence and
    // winding, not merely into the same set of triangles.
    EXPECT_TRUE(std::equal(a.getTriangles(), a.getTriangles() + 3 * a.getNbTriangles(), b.getTriangles()));
    int hits = 0;
    // At y = 0.5 these columns meet the lower triangle of the first square, the diagonal shared by
    // two triangles in the second and the upper triangle of the third. Each is tried from both
    // sides, six rays in all, and one side's three hit.
    for (float x : {0.25f, 1.5f, 2.75f})
        for (float z : {-10.0f, 10.0f})
        {
            RaycastHit stripHit, listHit;
            const Vector3f direction(0, 0, z < 0 ? 1.0f : -1.0f);
            const bool hitStrip = fromStrip.Raycast(NxRay(Vector3f(20 + x, 0.5f, z), direction), INFINITY, stripHit);
            const bool hitList = fromList.Raycast(NxRay(Vector3f(40 + x, 0.5f, z), direction), INFINITY, listHit);
            EXPECT_EQ(hitList, hitStrip) << x << " " << z;
            hits += hitStrip ? 1 : 0;
        }
    EXPECT_EQ(3, hits) << "hit from one side only, everywhere along the band";
}

TEST_F(MeshColliderTest, MeshesTheKitCannotTakeLogWhyAndLeaveNoShape)
{
    Mesh& lines = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, {0, 1, 2, 3},
                           kPrimitiveLines);
    Mesh& hidden = MakeCube();
    hidden.SetIsReadable(false);
    struct Case {
        Mesh* mesh;
        const char* message;
    } cases[] = {
        {&lines, "Failed to extract collision data: non-triangle mesh."},
        {&hidden, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        LogCapture log;
        MeshCollider& collider = MakeMeshCollider("Bad", *c.mesh);
        EXPECT_EQ(nullptr, collider.GetShape());
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(c.message, log.GetMessages()[0]);
    }
}

TEST_F(MeshColliderTest, APrivateMeshWhoseShapeCannotBeMadeIsReleased)
{
    Mesh& cube = MakeCube();
    MeshCollider& collider = MakeMeshCollider("Lost", cube);
    // While disabled the collider builds nothing, so the scale and the broken position collect and
    // a single attempt follows on enabling.
    collider.SetEnabled(false);
    TransformOf(collider).SetLocalScale(Vector3f(2, 2, 2));
    TransformOf(collider).SetPosition(Vector3f(NAN, 0, 0));
    const uint32_t cooks = NxGetCookedMeshCount();
    LogCapture log;
    collider.SetEnabled(true);
    // The cook for the doubled scale succeeds and the shape then fails on the NaN position, so the
    // freshly cooked mesh has to be given back on that path; otherwise the last count would be 2.
    EXPECT_EQ(cooks + 1, NxGetCookedMeshCount());
    EXPECT_EQ(nullptr, collider.GetShape());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Invalid parameter because it was infinity or nan.", log.GetMessages()[0]);
    EXPECT_EQ(1u, GetPhysicsSDK()->getNbTriangleMeshes()) << "only the mesh's shared one is left";
}

TEST_F(MeshColliderTest, DestroyingTheMeshReleasesTheShapeAndKeepsTheReference)
{
    // The first round has the shape on the cube's shared mesh, the second on a private one beside
    // it; both meshes have to go for the count to reach 0.
    for (bool scaled : {false, true})
    {
        SCOPED_TRACE(scaled);
        Mesh& cube = MakeCube();
        const int32_t meshID = cube.GetInstanceID();
        MeshCollider& collider = MakeMeshCollider("Cube", cube);
        if (scaled)
            TransformOf(collider).SetLocalScale(Vector3f(3, 3, 3));
        ASSERT_NE(nullptr, collider.GetShape());
        DestroyMesh(cube);
        EXPECT_EQ(nullptr, collider.GetShape());
        EXPECT_EQ(meshID, collider.GetSharedMeshReference().GetInstanceID());
        EXPECT_EQ(0u, GetPhysicsSDK()->getNbTriangleMeshes());
        RaycastHit hit;
        EXPECT_FALSE(Cast(AlongZ(), hit));
        // A move retries a missing shape, and here the retry has to find the mesh gone and stay
        // without one.
        TransformOf(collider).SetPosition(Vector3f(0, 1, 0));
        EXPECT_EQ(nullptr, collider.GetShape());
        collider.SetEnabled(false);
    }
}

TEST_F(MeshColliderTest, OnlyAnActiveEnabledColliderTakesANewMeshAtOnce)
{
    Mesh& cube = MakeCube();
    Mesh& other = MakeMesh({Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)}, {0, 1, 2});
    MeshCollider& collider = MakeMeshCollider("Cube", cube);
    // With the collider disabled, assignments only change the reference: other, null and cube
    // follow each other, and enabling builds from the last one.
    collider.SetEnabled(false);
    collider.SetSharedMesh(PPtr<Mesh>(&other));
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_EQ(other.GetInstanceID(), collider.GetSharedMeshReference().GetInstanceID());
    collider.SetSharedMesh(PPtr<Mesh>());
    EXPECT_TRUE(collider.GetSharedMeshReference().IsNull());
    collider.SetSharedMesh(PPtr<Mesh>(&cube));
    collider.SetEnabled(true);
    EXPECT_EQ(cube.GetSharedTriangleMesh(), TrianglesOf(collider));

    collider.GetGameObject()->Deactivate(0);
    collider.SetSharedMesh(PPtr<Mesh>(&other));
    EXPECT_EQ(nullptr, collider.GetShape());
    collider.GetGameObject()->Activate();
    EXPECT_EQ(other.GetSharedTriangleMesh(), TrianglesOf(collider));
}

TEST_F(MeshColliderTest, ATransformChangeRetriesAMissingShape)
{
    Mesh& empty = MakeMesh({}, {});
    MeshCollider& collider = MakeMeshCollider("Late", empty);
    EXPECT_EQ(nullptr, collider.GetShape());
    // Wound to face -z, toward the ray, which passes through (-0.5, -0.5), inside the edge x + y =
    // 0.
    const Vector3f corners[] = {Vector3f(-1, -1, 0), Vector3f(-1, 1, 0), Vector3f(1, -1, 0)};
    empty.SetVertices(corners, 3);
    const uint32_t triangle[] = {0, 1, 2};
    ASSERT_TRUE(empty.SetTriangles(triangle, 3, 0));
    EXPECT_EQ(nullptr, collider.GetShape()) << "filling the mesh alone changes nothing";
    // The move to z = 1 triggers the retry and also sets the distance: from z = -10 to 1 is 11.
    TransformOf(collider).SetPosition(Vector3f(0, 0, 1));
    ASSERT_NE(nullptr, collider.GetShape());
    RaycastHit hit;
    ASSERT_TRUE(Cast(AlongZ(-0.5f, -0.5f), hit));
    EXPECT_NEAR(11.0f, hit.distance, kTolerance);
}

TEST_F(MeshColliderTest, AnEditedMeshIsCookedAgainWhenTheColliderTakesItAnew)
{
    Mesh& cube = MakeCube();
    MeshCollider& collider = MakeMeshCollider("Edited", cube);
    ASSERT_TRUE(collider.UsesSharedMeshData());
    std::vector<Vector3f> moved(cube.GetVertexCount());
    cube.ExtractVertexArray(moved.data());
    for (Vector3f& p : moved)
        p.x += 5.0f;
    cube.SetVertices(moved.data(), uint32_t(moved.size()));
    EXPECT_TRUE(cube.GetCollisionCache().IsStale());

    const uint32_t cooks = NxGetCookedMeshCount();
    // Passing through null drops the old shape, so the next assignment has to build one.
    collider.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(nullptr, collider.GetShape());
    collider.SetSharedMesh(PPtr<Mesh>(&cube));
    // The cook is a private one: the cube's cached data still describes the old positions, and
    // using it would leave the collision box around x = 0.
    EXPECT_EQ(cooks + 1, NxGetCookedMeshCount());
    EXPECT_FALSE(collider.UsesSharedMeshData()) << "the shared data no longer matches the mesh";
    RaycastHit hit;
    EXPECT_TRUE(Cast(AlongZ(5.0f, 0.0f), hit));
    EXPECT_FALSE(Cast(AlongZ(0.0f, 0.0f), hit));
}

}  // namespace

// Exact ray casts against every primitive, and the scene's closest, all-hits and filter rules.
#include <cmath>
#include <vector>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Platform/PhysX/tests/KitTestSupport.h"
#include "Platform/PhysX/tests/SurfaceTestSupport.h"

namespace {

// Casts rays at single shapes and at whole scenes and compares the answers with values worked out
// by hand or, for a large mesh, with a test of all its triangles. For primitives, a RayCase holds
// the ray and its expected hit, and ExpectRay normalises the direction, casts at the one shape and
// checks distance, normal and impact point. The scene tests go through the scene's own queries,
// where group mask, shape kind, distance limit and shape flags decide which shapes can answer.
// KitTest gives each test a new scene, so shapes from one test never reach another.
struct RayCase {
    const char* name;
    Vector3f origin;
    Vector3f direction;
    bool hits;
    float distance;
    Vector3f normal;
};

void ExpectRay(NxShape& shape, const RayCase& c)
{
    // Adds the case's name to a failure, since many cases share the checks below.
    SCOPED_TRACE(c.name);
    NxRaycastHit hit;
    // Cases may give a direction of any non-zero length; normalising makes the hit distance a
    // length in world units.
    Vector3f dir = c.direction / Magnitude(c.direction);
    bool hitShape = shape.raycast(NxRay(c.origin, dir), 1000.0f, NX_RAYCAST_ALL, hit, false);
    ASSERT_EQ(hitShape, c.hits);
    // An expected miss ends here, so the distance and normal written in such a case are
    // placeholders that are not compared.
    if (!c.hits)
        return;
    // The tolerance is relative above distance 1 and absolute below it: 1e-5 at distance 10, yet
    // still 1e-6 for a ray that starts inside and expects 0.
    EXPECT_NEAR(hit.distance, c.distance, 1e-6f * std::fmax(1.0f, c.distance));
    EXPECT_NEAR(hit.worldNormal.x, c.normal.x, 1e-5f);
    EXPECT_NEAR(hit.worldNormal.y, c.normal.y, 1e-5f);
    EXPECT_NEAR(hit.worldNormal.z, c.normal.z, 1e-5f);
    // The point is built from the expected distance, so the reported impact is checked
    // independently of the reported distance.
    Vector3f expectedPoint = c.origin + dir * c.distance;
    EXPECT_NEAR(Magnitude(hit.worldImpact - expectedPoint), 0.0f, 1e-5f);
}

}  // namespace

TEST_F(KitTest, RaysHitBoxesExactlyIncludingZeroThickness)
{
    // A flat widget box: half extents (0.25, 0.075, 0) at z = 2.
    NxBoxShapeDesc flat;
    flat.dimensions = Vector3f(0.25f, 0.075f, 0.0f);
    NxShape* flatBox = AddStatic(flat, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0.0f, 0.0f, 2.0f)));
    ASSERT_NE(flatBox, nullptr);
    // Box edges count as hits: x = 0.25 is in and 0.2501 is out. The slanted ray reaches z = 2 at
    // x = 0.1, still inside the face. The ray lying in the box's plane enters through the side at
    // x = -0.25, which is 4.75 from its start at -5, although the box has no thickness.
    const RayCase flatCases[] = {
        {"front face", Vector3f(0.1f, 0.05f, -8.0f), Vector3f(0, 0, 1), true, 10.0f, Vector3f(0, 0, -1)},
        {"back face", Vector3f(-0.2f, 0.0f, 5.0f), Vector3f(0, 0, -1), true, 3.0f, Vector3f(0, 0, 1)},
        {"on the edge", Vector3f(0.25f, 0.075f, 0.0f), Vector3f(0, 0, 1), true, 2.0f, Vector3f(0, 0, -1)},
        {"just outside", Vector3f(0.2501f, 0.0f, 0.0f), Vector3f(0, 0, 1), false, 0, Vector3f()},
        {"slanted", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.1f, 0.0f, 2.0f), true, std::sqrt(0.01f + 4.0f),
         Vector3f(0, 0, -1)},
        {"parallel in its plane", Vector3f(-5.0f, 0.0f, 2.0f), Vector3f(1, 0, 0), true, 4.75f, Vector3f(-1, 0, 0)},
        {"pointing away", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0, 0, -1), false, 0, Vector3f()},
    };
    for (const RayCase& c : flatCases)
        ExpectRay(*flatBox, c);

    // A rotated solid box: 90 degrees about Y, so its local x runs along world -z.
    NxBoxShapeDesc solid;
    solid.dimensions = Vector3f(2.0f, 1.0f, 0.5f);
    Quaternionf turn(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    NxShape* rotated = AddStatic(solid, NxPose::FromQuaternion(turn, Vector3f(10.0f, 0.0f, 0.0f)));
    ASSERT_NE(rotated, nullptr);
    // After the turn, the half extent along world x is the local z one, 0.5, so the ray enters at
    // 10 - 0.5 = 9.5. Along world z it is 2, which puts the next case's entry at z = -2, 7 away
    // from -9.
    ExpectRay(*rotated, {"rotated box, along x", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1, 0, 0), true, 9.5f,
                         Vector3f(-1, 0, 0)});
    ExpectRay(*rotated, {"rotated box, along z", Vector3f(10.0f, 0.0f, -9.0f), Vector3f(0, 0, 1), true, 7.0f,
                         Vector3f(0, 0, -1)});
    // A ray starting inside a solid box reports distance 0 and a normal opposite to its own
    // direction.
    ExpectRay(*rotated, {"from inside", Vector3f(10.0f, 0.0f, 0.0f), Vector3f(0, 1, 0), true, 0.0f,
                         Vector3f(0, -1, 0)});
}

TEST_F(KitTest, RaysHitSpheresCapsulesAndPlanesExactly)
{
    NxSphereShapeDesc sphereDesc;
    sphereDesc.radius = 0.5f;
    NxShape* sphere = AddStatic(sphereDesc, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0, 0, 5)));
    ASSERT_NE(sphere, nullptr);
    ExpectRay(*sphere, {"sphere centre", Vector3f(0, 0, 0), Vector3f(0, 0, 1), true, 4.5f, Vector3f(0, 0, -1)});
    // At 0.3 off the axis, the surface lies sqrt(0.25 - 0.09) = 0.4 before the centre, so the
    // distance is 4.6 and the normal is (0.3, 0, -0.4) / 0.5.
    ExpectRay(*sphere, {"sphere off centre", Vector3f(0.3f, 0, 0), Vector3f(0, 0, 1), true, 5.0f - 0.4f,
                        Vector3f(0.6f, 0, -0.8f)});
    ExpectRay(*sphere, {"sphere miss", Vector3f(0.51f, 0, 0), Vector3f(0, 0, 1), false, 0, Vector3f()});

    // Capsule of radius 0.25 and height 2 along world X (laid down by 90 degrees about Z).
    NxCapsuleShapeDesc capsuleDesc;
    capsuleDesc.radius = 0.25f;
    // The height is measured between the cap centres and leaves out the caps, so the capsule
    // reaches 1 + 0.25 = 1.25 along x.
    capsuleDesc.height = 2.0f;
    Quaternionf aboutZ(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f));
    NxShape* capsule = AddStatic(capsuleDesc, NxPose::FromQuaternion(aboutZ, Vector3f(0, 10, 0)));
    ASSERT_NE(capsule, nullptr);
    ExpectRay(*capsule, {"capsule side", Vector3f(0.5f, 0, 0), Vector3f(0, 1, 0), true, 9.75f, Vector3f(0, -1, 0)});
    ExpectRay(*capsule, {"capsule end cap", Vector3f(-5, 10, 0), Vector3f(1, 0, 0), true, 5.0f - 1.25f,
                         Vector3f(-1, 0, 0)});
    // The ray passes 0.15 beyond the cap's centre, where the cap is sqrt(0.0625 - 0.0225) = 0.2
    // deep; the normal is (0.15, -0.2, 0) / 0.25.
    ExpectRay(*capsule, {"capsule cap corner", Vector3f(1.0f + 0.15f, 0, 0), Vector3f(0, 1, 0), true, 10.0f - 0.2f,
                         Vector3f(0.6f, -0.8f, 0)});
    ExpectRay(*capsule, {"capsule beyond the cap", Vector3f(1.26f, 0, 0), Vector3f(0, 1, 0), false, 0, Vector3f()});

    NxPlaneShapeDesc planeDesc;
    planeDesc.normal = Vector3f(0, 1, 0);
    // Points on the plane satisfy normal · p = d, so it lies at y = -3, 4 below the ray's origin
    // at y = 1.
    planeDesc.d = -3.0f;
    NxShape* plane = AddStatic(planeDesc);
    ASSERT_NE(plane, nullptr);
    ExpectRay(*plane, {"plane", Vector3f(7, 1, 2), Vector3f(0, -1, 0), true, 4.0f, Vector3f(0, 1, 0)});
    ExpectRay(*plane, {"plane parallel", Vector3f(7, 1, 2), Vector3f(1, 0, 0), false, 0, Vector3f()});
}

TEST_F(KitTest, RaysHitCookedMeshesWithFaceIndexAndBarycentrics)
{
    // One triangle (0,0,0) (2,0,0) (0,2,0) whose front faces -z.
    const float points[] = {0, 0, 0, 0, 2, 0, 2, 0, 0};
    // The points are listed with (0,2,0) before (2,0,0), so (b - a) x (c - a) is (0, 0, -4) and
    // the front faces -z.
    const uint16_t triangle[] = {0, 1, 2};
    NxTriangleMeshDesc meshDesc;
    meshDesc.numVertices = 3;
    meshDesc.numTriangles = 1;
    meshDesc.pointStrideBytes = 12;
    meshDesc.triangleStrideBytes = 6;
    meshDesc.points = points;
    meshDesc.triangles = triangle;
    meshDesc.flags = NX_MF_16_BIT_INDICES;
    MemoryStream stream;
    ASSERT_TRUE(NxCookTriangleMesh(meshDesc, stream));
    NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    NxTriangleMeshShapeDesc shapeDesc;
    shapeDesc.meshData = mesh;
    NxShape* shape = AddStatic(shapeDesc);
    ASSERT_NE(shape, nullptr);

    NxRaycastHit hit;
    ASSERT_TRUE(shape->raycast(NxRay(Vector3f(0.5f, 0.25f, -3.0f), Vector3f(0, 0, 1)), 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    EXPECT_EQ(hit.faceID, 0u);
    EXPECT_FLOAT_EQ(hit.worldNormal.z, -1.0f);
    // impact = (1 - u - v) v0 + u v1 + v v2 with v1 = (0,2,0), v2 = (2,0,0).
    EXPECT_FLOAT_EQ(hit.u, 0.125f);
    // The impact's x = 2v = 0.5 gives v = 0.25, and its y = 2u = 0.25 gives u = 0.125. The values
    // differ so that swapped corners would show.
    EXPECT_FLOAT_EQ(hit.v, 0.25f);
    // Triangles are one-sided unless the shape is double-sided.
    EXPECT_FALSE(shape->raycast(NxRay(Vector3f(0.5f, 0.25f, 3.0f), Vector3f(0, 0, -1)), 100.0f, NX_RAYCAST_ALL, hit, false));
    // The ray that just missed from behind is cast again, so the flag is the sole difference
    // between the two results.
    shape->isTriangleMesh()->setMeshFlags(NX_MESH_DOUBLE_SIDED);
    EXPECT_TRUE(shape->raycast(NxRay(Vector3f(0.5f, 0.25f, 3.0f), Vector3f(0, 0, -1)), 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
}

namespace {

// Keeps a copy of every hit and answers true so that the query goes on to the next one.
struct HitCollector : NxUserRaycastReport {
    std::vector<NxRaycastHit> hits;
    bool onHit(const NxRaycastHit& hit) override
    {
        hits.push_back(hit);
        return true;
    }
};

}  // namespace

TEST_F(KitTest, SceneQueriesPickTheClosestAndFilterByGroupKindAndFlag)
{
    // Three stacked flat boxes, created far to near, on groups 0, 5 and 0.
    NxShape* boxes[3];
    // The nearest box is created last, so an answer that followed creation order would return the
    // wrong shape.
    const float depths[3] = {0.2f, 0.1f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        NxBoxShapeDesc desc;
        desc.dimensions = Vector3f(1, 1, 0);
        desc.group = i == 1 ? 5 : 0;
        boxes[i] = AddStatic(desc, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0, 0, depths[i])));
        ASSERT_NE(boxes[i], nullptr);
    }
    NxRay ray(Vector3f(0, 0, -10), Vector3f(0, 0, 1));
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), boxes[2]);
    EXPECT_FLOAT_EQ(hit.distance, 10.0f);

    HitCollector all;
    EXPECT_EQ(scene->raycastAllShapes(ray, all, NX_ALL_SHAPES), 3u);
    ASSERT_EQ(all.hits.size(), 3u);
    EXPECT_EQ(all.hits[0].shape, boxes[0]);  // creation order, not distance order

    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0u), nullptr);
    // Bit g of the mask admits group g, so 1 << 5 leaves the middle box alone and a mask of 0
    // admits nothing.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 1u << 5), boxes[1]);
    // AddStatic makes actors without a body, so a query for dynamic shapes finds none.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_DYNAMIC_SHAPES, hit), nullptr);
    // The boxes are 10.0, 10.1 and 10.2 away. A limit of 10.15 cuts off the farthest and still
    // returns the nearest, while 9.99 stops short of all three.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xFFFFFFFF, 10.15f), boxes[2]);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xFFFFFFFF, 9.99f), nullptr);

    boxes[2]->setFlag(NX_SF_DISABLE_RAYCASTING, true);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), boxes[1]);
    EXPECT_EQ(scene->raycastClosestShape(NxRay(Vector3f(0, 0, -10), Vector3f()), NX_ALL_SHAPES, hit), nullptr);
}

TEST_F(KitTest, OverlapQueriesCountBeyondTheBufferAndTestSpheresExactly)
{
    for (int i = 0; i < 5; ++i) {
        NxBoxShapeDesc desc;
        desc.dimensions = Vector3f(0.5f, 0.5f, 0.5f);
        ASSERT_NE(AddStatic(desc, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(float(i) * 2.0f, 0, 0))),
                  nullptr);
    }
    NxShape* found[2] = {nullptr, nullptr};
    MinMaxAABB everything(Vector3f(-1, -1, -1), Vector3f(9, 1, 1));
    // The result is the full count of 5, although the buffer receives no more than 2 shapes;
    // callers must not use it as the number of entries filled.
    EXPECT_EQ(scene->overlapAABBShapes(everything, NX_ALL_SHAPES, 2, found), 5u);
    EXPECT_NE(found[1], nullptr);

    // The sphere reaches the first box's corner region only when its radius covers the exact distance.
    Vector3f corner(0.5f, 0.5f, 0.5f), centre = corner + Vector3f(0.3f, 0.4f, 0.0f);
    // The centre is sqrt(0.09 + 0.16) = 0.5 from the corner. At radius 0.49 the sphere's bounding
    // box still overlaps the first box, so a test of bounds alone would wrongly count it.
    EXPECT_EQ(scene->overlapSphereShapes(centre, 0.49f, NX_ALL_SHAPES, 2, found), 0u);
    EXPECT_EQ(scene->overlapSphereShapes(centre, 0.51f, NX_ALL_SHAPES, 2, found), 1u);
}

// A bumpy grid of 2 x 48 x 48 triangles with a few large slanted triangles through it: rays from
// everywhere, many grazing the grid or running along an axis, find through the mesh's tree what
// testing every triangle finds (hit or not, distance, triangle; of equals the lowest index).
TEST_F(KitTest, MeshRaysFindTheTrianglesEveryTriangleWouldGive)
{
    const int n = 48;
    std::vector<Vector3f> points;
    std::vector<uint32_t> indices;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            points.push_back(Vector3f(float(i) - 24.0f, 0.5f * std::sin(0.7f * float(i)) * std::cos(0.4f * float(j)),
                                      float(j) - 24.0f));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            // The cell's corners are a, b one step along z, c one step along x, and d opposite a;
            // for the first cell they are 0, 1, 49 and 50. Both triangles are wound to face up.
            const uint32_t a = uint32_t(i * (n + 1) + j), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    // Read before the slanted corners are appended, so it is the index of the first of them, 49 x
    // 49 = 2401.
    const uint32_t extra = uint32_t(points.size());
    points.insert(points.end(), {Vector3f(-30, -2, -5), Vector3f(30, 3, -5), Vector3f(0, 4, 20), Vector3f(-5, -3, 25),
                                 Vector3f(5, 5, -25), Vector3f(-5, 1, 0)});
    indices.insert(indices.end(), {extra, extra + 1, extra + 2, extra + 3, extra + 4, extra + 5});
    NxTriangleMesh* mesh = CookTriangles(*sdk, points, indices);
    ASSERT_NE(mesh, nullptr);

    uint32_t seed = 12345;
    auto next = [&seed]() {
        // Unsigned overflow wraps by definition. The top 24 bits fit a float exactly, so the
        // result stays in [0, 1), and the fixed seed lets a failing ray number be run again.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    int hits = 0;
    for (int ray = 0; ray < 1500; ++ray)
    {
        nxkit::Vec3d origin(60.0 * next() - 30.0, 10.0 * next() - 5.0, 60.0 * next() - 30.0);
        nxkit::Vec3d dir(next() - 0.5, next() - 0.5, next() - 0.5);
        // Every fifth ray runs along +x, -y or +z, chosen by ray % 3, to cover directions with two
        // zero components.
        if (ray % 5 == 0)
            dir = nxkit::Vec3d(ray % 3 == 0 ? 1.0 : 0.0, ray % 3 == 1 ? -1.0 : 0.0, ray % 3 == 2 ? 1.0 : 0.0);
        if (ray % 7 == 0)
            dir.y = 0.0;  // along the grid's height
        const double length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
        // A ray along -y whose height is then cleared has no direction left, as for ray 70, and
        // normalising it would divide by zero.
        if (length == 0.0)
            continue;
        dir = nxkit::Vec3d(dir.x / length, dir.y / length, dir.z / length);
        const bool doubleSided = ray % 2 == 0;
        const double maxDistance = ray % 11 == 0 ? 5.0 : 100.0;

        bool expected = false;
        nxkit::LocalHit nearest;
        double best = maxDistance;
        // The best distance so far serves as the limit for later triangles. A later triangle at
        // the same distance is skipped, so the lowest index wins, but a first hit exactly at the
        // limit still counts.
        for (uint32_t t = 0; t < uint32_t(indices.size() / 3); ++t)
        {
            nxkit::LocalHit candidate;
            if (!nxkit::RaycastTriangle(origin, dir, nxkit::Vec3d(points[indices[3 * t]]),
                                        nxkit::Vec3d(points[indices[3 * t + 1]]), nxkit::Vec3d(points[indices[3 * t + 2]]),
                                        doubleSided, best, candidate) ||
                (expected && candidate.distance >= best))
                continue;
            nearest = candidate;
            nearest.faceIndex = t;
            best = candidate.distance;
            expected = true;
        }
        nxkit::LocalHit hit;
        const bool found = mesh->Raycast(origin, dir, maxDistance, doubleSided, hit);
        ASSERT_EQ(found, expected) << "ray " << ray;
        if (!found)
            continue;
        ++hits;
        // Face indices refer to the order in which the triangles were passed to cooking, whatever
        // order the tree visits them in.
        EXPECT_EQ(hit.faceIndex, nearest.faceIndex) << "ray " << ray;
        // Compared without a tolerance: the tree may change which triangles are tested, but not
        // the arithmetic of a hit.
        EXPECT_EQ(hit.distance, nearest.distance) << "ray " << ray;
    }
    EXPECT_GT(hits, 250) << "the rays meet the mesh often enough to tell";
    sdk->releaseTriangleMesh(*mesh);
}

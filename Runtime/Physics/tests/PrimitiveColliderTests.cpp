// Sphere, capsule and raycast colliders on static actors: their world sizes under scale, the
// rays that meet them, their bounds, setters on live shapes, the resets to a renderer's bounds,
// the skeletons of continuous detection, and the module call that sets a capsule's height.
#include <map>
#include <utility>

#include "Platform/PhysX/NxCCDSkeleton.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"

namespace {

using PrimitiveColliderTest = ColliderTest;

// The ray starts at x = -10, so a hit at distance d lies at x = d - 10; 9.5 means the surface at x
// = -0.5.
NxRay AlongX(float y = 0.0f, float z = 0.0f)
{
    return NxRay(Vector3f(-10.0f, y, z), Vector3f(1, 0, 0));
}

TEST_F(PrimitiveColliderTest, SphereRadiiAreScaledByTheLargestAxisAndNeverZero)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(0, 0, 0));
    EXPECT_EQ(0.5f, sphere.GetRadius());
    sphere.SetRadius(0.0f);
    // A radius of zero is raised to a tiny positive one, so the kit never gets an empty sphere.
    EXPECT_EQ(0.00001f, sphere.GetShape()->isSphere()->getRadius());

    sphere.SetRadius(0.5f);
    // The scale used is the largest absolute axis, here 3, so the radius becomes 0.5 * 3 = 1.5.
    // The negative sign on z plays no part.
    TransformOf(sphere).SetLocalScale(Vector3f(1, 3, -2));
    EXPECT_NEAR(1.5f, sphere.GetShape()->isSphere()->getRadius(), kTolerance);
    RaycastHit hit;
    ASSERT_TRUE(Cast(AlongZ(), hit));
    EXPECT_NEAR(8.5f, hit.distance, kTolerance);
    EXPECT_EQ(&sphere, hit.collider);
}

TEST_F(PrimitiveColliderTest, CapsuleDimensionsFollowTheYScaleForHeightAndXZForRadius)
{
    // The last two members are the expected results. The world radius is the radius times the
    // larger of the x and z scales. The cylinder height is the height times the y scale, less two
    // world radii, and never below 0.00001. The third row gives 0.5 * 3 = 1.5 and 4 * 2 - 3 = 5.
    struct Case {
        float radius, height;
        int direction;
        Vector3f scale;
        float worldRadius, cylinderHeight;
    } cases[] = {
        {0.5f, 0.6f, 1, Vector3f(1, 1, 1), 0.5f, 0.00001f},  // shorter than its two caps: a sphere
        {0.5f, 4.0f, 0, Vector3f(2, 1, 1), 1.0f, 2.0f},      // the axis does not choose the scale
        {0.5f, 4.0f, 2, Vector3f(1, 2, 3), 1.5f, 5.0f},
        {0.0f, 0.0f, 1, Vector3f(1, 1, 1), 0.00001f, 0.00001f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(0, 0, 0));
        // The radius goes first because setting it leaves the live cylinder height alone;
        // SetHeight then works out the cylinder from both values. The rows with unit scale depend
        // on this order.
        capsule.SetRadius(c.radius);
        capsule.SetHeight(c.height);
        capsule.SetDirection(c.direction);
        TransformOf(capsule).SetLocalScale(c.scale);
        NxCapsuleShape* shape = capsule.GetShape()->isCapsule();
        ASSERT_NE(nullptr, shape);
        EXPECT_NEAR(c.worldRadius, shape->getRadius(), kTolerance);
        EXPECT_NEAR(c.cylinderHeight, shape->getHeight(), kTolerance);
        EXPECT_EQ(0u, shape->getFlags());
        // The capsules stay alive until Stop, so each one is switched off before the next is made
        // at the same place.
        capsule.SetEnabled(false);
    }
}

TEST_F(PrimitiveColliderTest, ACapsuleAlongXIsMetAtItsCapAndBoundedByItsSegmentGrownByTheRadius)
{
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(0, 0, 0));
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4.0f);
    RaycastHit hit;
    ASSERT_TRUE(Cast(AlongX(), hit));
    EXPECT_NEAR(9.5f, hit.distance, kTolerance) << "along Y, the ray meets the side";

    // The world radius is now 0.5 * 2 = 1 and the cylinder 4 - 2 = 2 long. The cap therefore ends
    // at 1 + 1 = 2 from the centre, and the ray from x = -10 travels 8.
    capsule.SetDirection(0);
    TransformOf(capsule).SetLocalScale(Vector3f(2, 1, 1));
    ASSERT_TRUE(Cast(AlongX(), hit));
    EXPECT_NEAR(8.0f, hit.distance, kTolerance) << "the cap 2 from the centre";
    EXPECT_NEAR(-1.0f, hit.normal.x, kTolerance);
    // Three rays close around the outline: just inside the cap's end at x = 2, just past it, and
    // just above the radius of 1.
    ASSERT_TRUE(Cast(AlongZ(1.9f, 0.0f), hit));
    EXPECT_FALSE(Cast(AlongZ(2.1f, 0.0f), hit));
    EXPECT_FALSE(Cast(AlongZ(0.0f, 1.1f), hit));

    TransformOf(capsule).SetPosition(Vector3f(1, 2, 3));
    AABB bounds = capsule.GetBounds();
    EXPECT_NEAR(0.0f, Magnitude(bounds.GetCenter() - Vector3f(1, 2, 3)), kTolerance);
    // The extent along x is half the segment plus the radius, 1 + 1 = 2; on the other axes only
    // the radius counts.
    EXPECT_NEAR(0.0f, Magnitude(bounds.GetExtent() - Vector3f(2, 1, 1)), kTolerance);

    // Turned a quarter about y, the segment lies along z.
    TransformOf(capsule).SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    bounds = capsule.GetBounds();
    // The x and z extents change places. The sizes themselves stay, because the scale is applied
    // along the collider's own axes before the turn.
    EXPECT_NEAR(0.0f, Magnitude(bounds.GetExtent() - Vector3f(1, 1, 2)), kTolerance);

    // A disabled collider has no shape to measure, so its bounds shrink to a point at the object's
    // position.
    capsule.SetEnabled(false);
    bounds = capsule.GetBounds();
    EXPECT_EQ(Vector3f(1, 2, 3), bounds.GetCenter());
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.GetExtent());
}

TEST_F(PrimitiveColliderTest, LiveCapsuleSettersChangeOnlyTheirOwnDimension)
{
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(0, 0, 0));
    capsule.SetHeight(4.0f);
    NxCapsuleShape* shape = capsule.GetShape()->isCapsule();
    // The height counts both caps, so the cylinder is 4 - 2 * 0.5 = 3.
    EXPECT_NEAR(3.0f, shape->getHeight(), kTolerance);
    capsule.SetRadius(1.0f);
    EXPECT_EQ(1.0f, shape->getRadius());
    EXPECT_NEAR(3.0f, shape->getHeight(), kTolerance) << "the cylinder keeps its height until rescaled";
    // A barely changed scale is enough to have both dimensions worked out again: the radius
    // becomes 1.0001 and the cylinder 4 - 2.0002 = 1.9998. This is why the checks from here on
    // allow 1e-3.
    TransformOf(capsule).SetLocalScale(Vector3f(1, 1, 1.0001f));
    EXPECT_NEAR(2.0f, shape->getHeight(), 1e-3f);
    capsule.SetHeight(6.0f);
    EXPECT_NEAR(4.0f, shape->getHeight(), 1e-3f);
    EXPECT_NEAR(1.0f, shape->getRadius(), 1e-3f);
    EXPECT_EQ(shape, capsule.GetShape()->isCapsule()) << "updated in place";
}

TEST_F(PrimitiveColliderTest, CentresMoveTheShapesInPlace)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(0, 0, 0));
    // Placed ten units away so that each ray below can meet only one of the two shapes.
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(10, 0, 0));
    NxShape* sphereShape = sphere.GetShape();
    sphere.SetCenter(Vector3f(0, 3, 0));
    capsule.SetCenter(Vector3f(0, 3, 0));
    RaycastHit hit;
    ASSERT_TRUE(Cast(AlongZ(0, 3), hit));
    EXPECT_EQ(&sphere, hit.collider);
    ASSERT_TRUE(Cast(AlongZ(10, 3), hit));
    EXPECT_EQ(&capsule, hit.collider);
    // The sphere's old place must be empty, which shows that the shape moved and was not added a
    // second time.
    EXPECT_FALSE(Cast(AlongZ(0, 0), hit));
    EXPECT_EQ(sphereShape, sphere.GetShape());
    const AABB bounds = sphere.GetBounds();
    EXPECT_EQ(Vector3f(0, 3, 0), bounds.GetCenter());
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), bounds.GetExtent());
}

TEST_F(PrimitiveColliderTest, ARaycastColliderHangsOneLengthBelowItsCentre)
{
    RaycastCollider& probe = MakeCollider<RaycastCollider>("Probe", Vector3f(0, 0, 0));
    EXPECT_EQ(1.0f, probe.GetLength());
    // The probe is built as a very thin capsule whose cylinder height is the full length. The
    // length is not reduced by the caps as a capsule collider's height is.
    NxCapsuleShape* shape = probe.GetShape()->isCapsule();
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(0.00001f, shape->getRadius());
    EXPECT_EQ(1.0f, shape->getHeight());
    EXPECT_EQ(uint32_t(NX_SWEPT_SHAPE), shape->getFlags());
    RaycastHit hit;
    // The probe covers y from 0 down to -1, so rays at -0.9, -1.1 and 0.1 test inside, below and
    // above it.
    EXPECT_TRUE(Cast(AlongZ(0, -0.9f), hit));
    EXPECT_FALSE(Cast(AlongZ(0, -1.1f), hit));
    EXPECT_FALSE(Cast(AlongZ(0, 0.1f), hit));

    probe.SetLength(2.0f);
    EXPECT_TRUE(Cast(AlongZ(0, -1.9f), hit));
    // With a length of 2 and the centre at y = 1, the probe now runs from 1 down to -1.
    probe.SetCenter(Vector3f(0, 1, 0));
    EXPECT_TRUE(Cast(AlongZ(0, 0.9f), hit));
    EXPECT_FALSE(Cast(AlongZ(0, -1.1f), hit));
    const AABB bounds = probe.GetBounds();
    // The bounds are centred on the middle of the probe, not on the collider's own centre: 1 - 2 /
    // 2 = 0. The thin radius adds slightly to the extent of 1, hence the wider tolerance there.
    EXPECT_NEAR(0.0f, bounds.GetCenter().y, kTolerance);
    EXPECT_NEAR(1.0f, bounds.GetExtent().y, 1e-4f);

    // A trigger keeps its thin radius until the shape is made again.
    probe.SetIsTrigger(true);
    EXPECT_EQ(0.00001f, probe.GetShape()->isCapsule()->getRadius());
    // Switching the collider off and on makes a new shape, and only then does the trigger get its
    // thicker radius of 0.05.
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    EXPECT_EQ(0.05f, probe.GetShape()->isCapsule()->getRadius());
}

// Every collider class, reset as a script adds it, with and without a renderer's bounds.
class RendererBoundsResetTest : public ColliderTest {
protected:
    // Gives the same box for every object, with half sizes 1, 2 and 3. The uneven values and the
    // shifted centre let the tests see which numbers a reset picked up.
    static bool RendererBounds(GameObject&, AABB& bounds)
    {
        bounds = AABB(Vector3f(0.5f, 0.0f, 0.0f), Vector3f(1, 2, 3));
        return true;
    }
    // SetPhysicsHost replaces the whole host, so the recording callbacks are made again along with
    // the added one. Only colliders reset after this call see the renderer's bounds.
    void InstallRendererBounds()
    {
        PhysicsHost host = RecordingHost::Make();
        host.localAABBFromRenderer = RendererBounds;
        SetPhysicsHost(host);
    }
};

TEST_F(RendererBoundsResetTest, CollidersTakeTheRendererBoundsWhenThereAreAny)
{
    // The case without a renderer has to run first, because the installed bounds stay in place
    // until Stop.
    for (bool withRenderer : {false, true})
    {
        SCOPED_TRACE(withRenderer);
        if (withRenderer)
            InstallRendererBounds();
        const Vector3f centre = withRenderer ? Vector3f(0.5f, 0, 0) : Vector3f(0, 0, 0);
        BoxCollider& box = MakeCollider<BoxCollider>("Box", Vector3f(0, 0, 0));
        // The box takes twice the half sizes, (2, 4, 6).
        EXPECT_EQ(withRenderer ? Vector3f(2, 4, 6) : Vector3f(1, 1, 1), box.GetSize());
        EXPECT_EQ(centre, box.GetCenter());
        SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(0, 0, 0));
        // The sphere takes the largest half size, 3, as its radius.
        EXPECT_EQ(withRenderer ? 3.0f : 0.5f, sphere.GetRadius());
        EXPECT_EQ(centre, sphere.GetCenter());
        CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(0, 0, 0));
        EXPECT_EQ(withRenderer ? 3.0f : 0.5f, capsule.GetRadius());
        // The height is twice the y half size, 2 * 2 = 4, which is less than two radii of 3. The
        // reset does not force the two values to agree.
        EXPECT_EQ(withRenderer ? 4.0f : 1.0f, capsule.GetHeight());
        EXPECT_EQ(1, capsule.GetDirection());
        EXPECT_EQ(centre, capsule.GetCenter());
        RaycastCollider& probe = MakeCollider<RaycastCollider>("Probe", Vector3f(0, 0, 0));
        // The probe's length equals the y half size, 2.
        EXPECT_EQ(withRenderer ? 2.0f : 1.0f, probe.GetLength());
        EXPECT_EQ(centre, probe.GetCenter());
        // The shapes were made after the reset, at the new sizes.
        EXPECT_NEAR(withRenderer ? 3.0f : 0.5f, sphere.GetShape()->isSphere()->getRadius(), kTolerance);
    }
}

/// Each triangle's directed edges appear once, each in reverse in one other triangle: a closed,
/// consistently wound surface.
void ExpectClosedSurface(const NxCCDSkeleton& skeleton)
{
    // Counts each edge by direction. Triangle 0, 1, 2 adds 0-1, 1-2 and 2-0; the modulo closes the
    // loop back to the first corner.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    const uint32_t* triangles = skeleton.getTriangles();
    for (uint32_t t = 0; t < skeleton.getNbTriangles(); ++t)
        for (int k = 0; k < 3; ++k)
            ++edges[{triangles[3 * t + k], triangles[3 * t + (k + 1) % 3]}];
    for (const auto& edge : edges)
    {
        // A count above one means two triangles run along the edge the same way, so one of them is
        // wound the wrong way or the edge is shared too often.
        EXPECT_EQ(1, edge.second) << edge.first.first << "-" << edge.first.second;
        // A missing reverse edge means a hole in the surface. The lookup uses count because
        // indexing the map would insert entries during the loop.
        EXPECT_EQ(1u, edges.count({edge.first.second, edge.first.first})) << edge.first.first << "-" << edge.first.second;
    }
}

/// The largest absolute coordinate per axis.
Vector3f Reach(const NxCCDSkeleton& skeleton)
{
    Vector3f reach;
    // Coordinates are measured from the origin, so this is the half size only for a skeleton
    // centred there.
    for (uint32_t i = 0; i < skeleton.getNbVertices(); ++i)
        reach = Max(reach, Abs(skeleton.getVertices()[i]));
    return reach;
}

TEST_F(PrimitiveColliderTest, SkeletonsAreClosedSurfacesAtHalfTheShapesSize)
{
    BoxCollider& box = MakeCollider<BoxCollider>("Box", Vector3f(0, 0, 0));
    box.SetSize(Vector3f(2, 4, 6));
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(0, 0, 0));
    sphere.SetRadius(3.0f);
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(0, 0, 0));
    capsule.SetRadius(1.0f);
    capsule.SetHeight(4.0f);
    RaycastCollider& probe = MakeCollider<RaycastCollider>("Probe", Vector3f(0, 0, 0));

    struct Case {
        Collider* collider;
        // The counts fit a closed surface, where vertices less edges plus triangles make 2. The
        // box has 12 * 3 / 2 = 18 edges, and 8 - 18 + 12 = 2.
        uint32_t vertices, triangles;
        Vector3f reach;
    } cases[] = {
        {&box, 8, 12, Vector3f(0.5f, 1.0f, 1.5f)},
        {&sphere, 6, 8, Vector3f(1.5f, 1.5f, 1.5f)},
        // Ring radius 0.5 at y = +-1 (half the cylinder height of 2), tips 0.5 further.
        {&capsule, 10, 16, Vector3f(0.5f, 1.5f, 0.5f)},
    };
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vertices);
        // The argument shrinks the skeleton inside its shape: the box's half sizes 1, 2, 3 become
        // 0.5, 1, 1.5, and the sphere's radius 3 becomes 1.5.
        NxCCDSkeleton* skeleton = c.collider->BuildCCDSkeleton(0.5f);
        ASSERT_NE(nullptr, skeleton);
        EXPECT_EQ(c.vertices, skeleton->getNbVertices());
        EXPECT_EQ(c.triangles, skeleton->getNbTriangles());
        EXPECT_NEAR(0.0f, Magnitude(Reach(*skeleton) - c.reach), kTolerance);
        ExpectClosedSurface(*skeleton);
        // The caller owns each skeleton it builds. Without this release the SDK's count at the end
        // of the test would not be 0.
        sdk->releaseCCDSkeleton(*skeleton);
    }
    // A probe has no solid body to fill, and gives null instead of an empty skeleton.
    EXPECT_EQ(nullptr, probe.BuildCCDSkeleton(0.5f));
    EXPECT_EQ(0u, sdk->getNbCCDSkeletons());
}

TEST_F(PrimitiveColliderTest, SkeletonsListTheirVerticesAndTrianglesInTheFileOrder)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(0, 0, 0));
    sphere.SetRadius(2.0f);
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(0, 0, 0));
    capsule.SetRadius(2.0f);
    capsule.SetHeight(8.0f);
    BoxCollider& box = MakeCollider<BoxCollider>("Box", Vector3f(0, 0, 0));
    box.SetSize(Vector3f(4, 8, 12));
    // At half size: the sphere's a = 1; the capsule's a = 1 and b = 2 (cylinder 4); the box's 1, 2, 3.
    const std::vector<Vector3f> sphereVertices = {Vector3f(0, -1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, -1),
                                                  Vector3f(1, 0, 0),  Vector3f(0, 0, 1),  Vector3f(0, 1, 0)};
    // Vertex 0 is the bottom, 5 the top and 1 to 4 the ring between. The first four triangles fan
    // out from the bottom and the last four from the top, going round the other way so that both
    // face outwards alike.
    const std::vector<uint32_t> sphereTriangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    // The lower tip comes first, then the lower ring (1 to 4), the upper ring (5 to 8) and the
    // upper tip (9). The rings sit at y = +-2 and the tips one radius further, at +-3.
    const std::vector<Vector3f> capsuleVertices = {Vector3f(0, -3, 0), Vector3f(-1, -2, 0), Vector3f(0, -2, -1), Vector3f(1, -2, 0),
                                                   Vector3f(0, -2, 1), Vector3f(-1, 2, 0),  Vector3f(0, 2, -1),  Vector3f(1, 2, 0),
                                                   Vector3f(0, 2, 1),  Vector3f(0, 3, 0)};
    // Four triangles close the bottom, eight cover the sides and four close the top, 16 in all.
    // Each side quad is split in two, as 1, 5, 6 and 1, 6, 2 show.
    const std::vector<uint32_t> capsuleTriangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                                    3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    // The index encodes the corner: adding 1 moves to positive z, adding 2 to positive y and
    // adding 4 to negative x. Corner 6 is 4 + 2, so (-1, 2, -3).
    const std::vector<Vector3f> boxVertices = {Vector3f(1, -2, -3), Vector3f(1, -2, 3),  Vector3f(1, 2, -3),  Vector3f(1, 2, 3),
                                               Vector3f(-1, -2, -3), Vector3f(-1, -2, 3), Vector3f(-1, 2, -3), Vector3f(-1, 2, 3)};
    // Two triangles per face, in the order +x, +y, +z, -x, -y, -z.
    const std::vector<uint32_t> boxTriangles = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                                4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    struct Case {
        Collider* collider;
        const std::vector<Vector3f>* vertices;
        const std::vector<uint32_t>* triangles;
    } cases[] = {{&sphere, &sphereVertices, &sphereTriangles},
                 {&capsule, &capsuleVertices, &capsuleTriangles},
                 {&box, &boxVertices, &boxTriangles}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vertices->size());
        NxCCDSkeleton* skeleton = c.collider->BuildCCDSkeleton(0.5f);
        ASSERT_NE(nullptr, skeleton);
        // The sizes must agree before the loop, which indexes the skeleton's raw vertex array by
        // the expected count.
        ASSERT_EQ(c.vertices->size(), skeleton->getNbVertices());
        for (size_t i = 0; i < c.vertices->size(); ++i)
            EXPECT_NEAR(0.0f, Magnitude(skeleton->getVertices()[i] - (*c.vertices)[i]), kTolerance) << i;
        ASSERT_EQ(c.triangles->size(), 3 * size_t(skeleton->getNbTriangles()));
        // Compares the exact index sequence, so a surface of the same shape with its triangles
        // listed in another order fails. The count check above keeps the read within the
        // skeleton's array.
        EXPECT_TRUE(std::equal(c.triangles->begin(), c.triangles->end(), skeleton->getTriangles()));
        GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);
    }
}

TEST_F(PrimitiveColliderTest, TheModuleInterfaceSetsACapsulesHeight)
{
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(0, 0, 0));
    IPhysics* physics = RecordingHost::Published();
    ASSERT_NE(nullptr, physics);
    // Going through the module must update the live shape as well as the stored height: the
    // cylinder becomes 6 - 2 * 0.5 = 5.
    physics->SetCapsuleHeight(capsule, 6.0f);
    EXPECT_EQ(6.0f, capsule.GetHeight());
    EXPECT_NEAR(5.0f, capsule.GetShape()->isCapsule()->getHeight(), kTolerance);
    EXPECT_EQ(capsule.GetMaterialReference(), physics->GetColliderMaterial(capsule));
}

}  // namespace

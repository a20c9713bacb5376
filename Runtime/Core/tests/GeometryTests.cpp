// Box operations and intersection tests, with the stated strictness of every comparison:
// touching boxes, planes touched from the outer side, t <= 0 and parallel rays and segments.
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/Rotations.h"

namespace {
// The tolerance is absolute and per component, which suits the small coordinates used here.
void ExpectPointNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

/// The six frustum planes (left, right, bottom, top, near, far) of a view-projection matrix, as the
/// rendering core builds them: row 3 ± rows 0, 1, 2, normalised.
void PlanesFromMatrix(const Matrix4x4f& m, Plane planes[6])
{
    for (int i = 0; i < 6; ++i) {
        // i / 2 picks the row and i % 2 the sign, so i = 3 gives row 3 minus row 1, the top plane.
        // A point inside has -w <= x, y, z <= w, which makes each of the six sums non-negative:
        // the normals point inwards.
        int row = i / 2;
        float sign = (i % 2) ? -1.0f : 1.0f;
        planes[i] = Plane(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                          m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
        // Unit normals turn the plane equation into a distance that can be compared with box
        // extents.
        planes[i].Normalize();
    }
}

TEST(GeometryBoxes, TouchingBoxesAndStrictness)
{
    // AABB takes a centre and an extent, so this box covers -1 to 1. In x, the touching box starts
    // at 1 and the overlapping one at 0.9; in z, the last box starts at 1.5.
    AABB a(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    AABB touching(Vector3f(2.0f, 0.5f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    AABB overlapping(Vector3f(1.9f, 0.5f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    AABB apart(Vector3f(0.0f, 0.0f, 2.5f), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(IntersectAABBAABB(a, touching));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, touching));
    EXPECT_TRUE(IntersectAABBAABB(a, overlapping));
    EXPECT_TRUE(IntersectAABBAABB(overlapping, a));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apart));

    EXPECT_TRUE(AABBContainsPoint(a, Vector3f(1.0f, -1.0f, 0.3f))) << "faces are inside";
    EXPECT_FALSE(AABBContainsPoint(a, Vector3f(1.0001f, 0.0f, 0.0f)));
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(1.0f, -1.0f, 0.3f), a), 0.0f);
    // Only the part outside the box counts: 2 in x and 2 in y give 4 + 4 = 8.
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(3.0f, -3.0f, 0.0f), a), 8.0f);
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(0.0f, 0.0f, -4.0f), a), 9.0f);

    // The distance to the box is 2 and equals the radius. The comparison is strict, so touching
    // does not count, in line with the strict box test above.
    EXPECT_FALSE(IntersectAABBSphere(a, Sphere(Vector3f(3.0f, 0.0f, 0.0f), 2.0f))) << "touching sphere";
    EXPECT_TRUE(IntersectAABBSphere(a, Sphere(Vector3f(3.0f, 0.0f, 0.0f), 2.001f)));
    // A centre inside the box has distance 0, so even a small sphere intersects.
    EXPECT_TRUE(IntersectAABBSphere(a, Sphere(Vector3f(0.5f, 0.0f, 0.0f), 0.1f)));
}

TEST(GeometryBoxes, CornersInBitAndRingOrder)
{
    // The box runs from (0.5, 1, 1) to (1.5, 3, 5). In the index, bit 0 selects the maximum in x,
    // bit 1 in y and bit 2 in z.
    AABB box(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 1.0f, 2.0f));
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    EXPECT_EQ(corners[0], box.GetMin());
    EXPECT_EQ(corners[7], box.GetMax());
    EXPECT_EQ(corners[1], Vector3f(1.5f, 1.0f, 1.0f));
    EXPECT_EQ(corners[2], Vector3f(0.5f, 3.0f, 1.0f));
    EXPECT_EQ(corners[4], Vector3f(0.5f, 1.0f, 5.0f));

    MinMaxAABB minMax(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f));
    // Here the corners go around the face instead, so the two orders can't be swapped: index 2 is
    // max x, max y in ring order but min x, max y in bit order.
    GetMinMaxAABBCorners(minMax, corners);
    const Vector3f ring[8] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 3}, {1, 0, 3}, {1, 2, 3}, {0, 2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], ring[i]) << "corner " << i;
}

TEST(GeometryBoxes, EncapsulateAndUnion)
{
    // The zero box counts as holding the origin, so the result spans from the origin to the new
    // point rather than shrinking to the point alone.
    AABB box = AABBZero;
    AABBEncapsulate(box, Vector3f(2.0f, -4.0f, 1.0f));
    EXPECT_EQ(box.GetMin(), Vector3f(0.0f, -4.0f, 0.0f));
    EXPECT_EQ(box.GetMax(), Vector3f(2.0f, 0.0f, 1.0f));

    MinMaxAABB empty;
    EXPECT_TRUE(empty.IsEmpty());
    // A maximum of -infinity is enough to make a box empty, even when its minimum is finite.
    MinMaxAABB halfEmpty(Vector3f(0.0f, 0.0f, 0.0f), -Vector3f::infinityVec);
    EXPECT_TRUE(halfEmpty.IsEmpty());
    MinMaxAABB a(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    MinMaxAABB b(Vector3f(-1.0f, 0.5f, 2.0f), Vector3f(0.5f, 3.0f, 4.0f));

    // A default box has its minimum at +infinity, and the union of two empty boxes must keep that
    // value so that later unions still work.
    MinMaxAABB u = MinMaxAABBUnion(empty, MinMaxAABB());
    EXPECT_TRUE(u.IsEmpty());
    EXPECT_EQ(u.m_Min, Vector3f::infinityVec);
    // An empty box is neutral on either side, so both argument orders are checked.
    u = MinMaxAABBUnion(empty, a);
    EXPECT_EQ(u.m_Min, a.m_Min);
    EXPECT_EQ(u.m_Max, a.m_Max);
    u = MinMaxAABBUnion(a, empty);
    EXPECT_EQ(u.m_Min, a.m_Min);
    EXPECT_EQ(u.m_Max, a.m_Max);
    u = MinMaxAABBUnion(a, b);
    EXPECT_EQ(u.m_Min, Vector3f(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(u.m_Max, Vector3f(1.0f, 3.0f, 4.0f));
}

TEST(GeometryBoxes, TransformsAgreeWithTheCornerBox)
{
    // A rotation about a skew axis mixes all three axes, so a wrong row or sign in the transform
    // would show up.
    const Quaternionf rotation = Normalize(Quaternionf(0.3f, -0.2f, 0.5f, 0.7f));
    const Vector3f position(4.0f, -2.0f, 1.0f);
    AABB box(Vector3f(1.0f, 2.0f, -1.0f), Vector3f(0.5f, 2.0f, 1.5f));
    Matrix4x4f m;
    m.SetTR(position, rotation);

    // The same box is computed in three ways, by two matrix functions and from position and
    // rotation, and the results must agree within rounding.
    AABB fast = TransformAABB(box, m);
    AABB slow = TransformAABBSlow(box, m);
    ExpectPointNear(fast.m_Center, slow.m_Center);
    ExpectPointNear(fast.m_Extent, slow.m_Extent);
    AABB byRotation = TransformAABB(box, position, rotation);
    ExpectPointNear(byRotation.m_Center, fast.m_Center);
    ExpectPointNear(byRotation.m_Extent, fast.m_Extent);

    // A quarter turn about z swaps the x and y extents.
    Quaternionf quarter(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    AABB turned = TransformAABB(box, Vector3f(0.0f, 0.0f, 0.0f), quarter);
    // The turn maps (x, y) to (-y, x), so the centre (1, 2) moves to (-2, 1).
    ExpectPointNear(turned.m_Center, Vector3f(-2.0f, 1.0f, -1.0f));
    ExpectPointNear(turned.m_Extent, Vector3f(2.0f, 0.5f, 1.5f));

    // The round trip restores the box because a quarter turn maps axes onto axes. With a skew
    // rotation each step would enclose a tilted box, and the result would be larger than the
    // original.
    AABB back = InverseTransformAABB(TransformAABB(box, position, quarter), position, quarter);
    ExpectPointNear(back.m_Center, box.m_Center);
    ExpectPointNear(back.m_Extent, box.m_Extent);

    Matrix4x4f scale;
    scale.SetScale(Vector3f(-2.0f, 1.0f, 3.0f));
    AABB scaled = TransformAABB(box, scale);
    // The extents are multiplied by the size of the scale without its sign: 0.5 * 2, 2 * 1 and 1.5
    // * 3.
    EXPECT_EQ(scaled.m_Extent, Vector3f(1.0f, 2.0f, 4.5f)) << "extents never negative";
}

TEST(GeometryPlanes, BoxTouchingAPlaneFromOutsideStillIntersects)
{
    AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f));
    // n·c + d + r = 0 with r = 1: the box touches the plane from the rejected side.
    Plane touching(Vector3f(1.0f, 0.0f, 0.0f), -1.0f);
    // Here n·c + d + r is -0.0001, and a box is rejected as soon as this sum is below zero.
    Plane beyond(Vector3f(1.0f, 0.0f, 0.0f), -1.0001f);
    Plane inside(Vector3f(0.0f, -1.0f, 0.0f), 5.0f);
    EXPECT_TRUE(IntersectAABBPlanes(box, &touching, 1));
    EXPECT_FALSE(IntersectAABBPlanes(box, &beyond, 1));

    // The rejecting plane is in the middle, so the results below show which planes were looked at.
    const Plane planes[3] = {inside, beyond, touching};
    EXPECT_FALSE(IntersectAABBPlanes(box, planes, 3));
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, 1));
    // With a count of zero or less no plane can reject the box, so the answer is true.
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, 0));
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, -4));

    // Bit i of the mask switches plane i on, and an empty mask accepts the box just as an empty
    // list does.
    EXPECT_TRUE(IntersectAABBPlanesMasked(box, planes, 0u));
    EXPECT_TRUE(IntersectAABBPlanesMasked(box, planes, 0x5u)) << "planes 0 and 2";
    EXPECT_FALSE(IntersectAABBPlanesMasked(box, planes, 0x2u));

    Plane many[32];
    for (Plane& p : many)
        p = inside;
    // Only the last plane rejects, so the two masks below differ in result through bit 31 alone.
    many[31] = beyond;
    EXPECT_FALSE(IntersectAABBPlanesMasked(box, many, 0x80000000u)) << "bit 31 is visited";
    EXPECT_TRUE(IntersectAABBPlanesMasked(box, many, 0x7FFFFFFFu));
}

TEST(GeometryPlanes, FrustumCulling)
{
    Matrix4x4f projection, view, viewProjection;
    projection.SetPerspective(60.0f, 1.5f, 0.5f, 100.0f);
    // The camera stands at z = 10 and looks down -z, which puts the near plane at z = 9.5 and the
    // far plane at z = -90.
    view.SetTRInverse(Vector3f(0.0f, 0.0f, 10.0f), Quaternionf::identity);
    // The view matrix is applied to a point first, so it is the right-hand factor. The planes
    // taken from the product are then in world space, like the boxes.
    MultiplyMatrices4x4(&projection, &view, &viewProjection);
    Plane planes[6];
    PlanesFromMatrix(viewProjection, planes);

    // The far cases lie on both sides of z = -90: -95 ± 1 stays beyond it, while -89.5 ± 1 crosses
    // it. At z = 0 the frustum is only about 8.7 wide to each side, far short of x = -40.
    struct {
        const char* name;
        AABB box;
        bool visible;
    } const cases[] = {
        {"in front", AABB(Vector3f(0.0f, 0.0f, -5.0f), Vector3f(1.0f, 1.0f, 1.0f)), true},
        {"behind the camera", AABB(Vector3f(0.0f, 0.0f, 12.0f), Vector3f(1.0f, 1.0f, 1.0f)), false},
        {"beyond the far plane", AABB(Vector3f(0.0f, 0.0f, -95.0f), Vector3f(1.0f, 1.0f, 1.0f)), false},
        {"straddling the far plane", AABB(Vector3f(0.0f, 0.0f, -89.5f), Vector3f(1.0f, 1.0f, 1.0f)), true},
        {"far to the left", AABB(Vector3f(-40.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), false},
        {"around the camera", AABB(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(1.0f, 1.0f, 1.0f)), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntersectAABBFrustumFull(c.box, planes), c.visible) << c.name;
}

TEST(GeometryPlanes, NearestViolatedPlaneDistance)
{
    const Plane planes[3] = {Plane(0.0f, 1.0f, 0.0f, -3.0f), Plane(1.0f, 0.0f, 0.0f, -1.0f),
                             Plane(0.0f, 0.0f, 1.0f, 5.0f)};
    // The distances are -3, -1 and 5. The result is the smallest depth behind a plane, returned as
    // a positive number.
    EXPECT_EQ(NearestViolatedPlaneDistance(Vector3f(0.0f, 0.0f, 0.0f), planes, 3), 1.0f) << "behind at -3 and -1";
    // No plane is violated here, with distances 1, 1 and 5, so 0 also stands for "in front of all
    // planes".
    EXPECT_EQ(NearestViolatedPlaneDistance(Vector3f(2.0f, 4.0f, 0.0f), planes, 3), 0.0f);
    EXPECT_EQ(NearestViolatedPlaneDistance(Vector3f(0.0f, 0.0f, 0.0f), planes, 0), 0.0f);
}

TEST(GeometryPlanes, RayAndSegment)
{
    Plane ground(Vector3f(0.0f, 1.0f, 0.0f), 0.0f);
    float t = -99.0f;
    // t counts multiples of the direction as given, not units of length: a height of 4 at a speed
    // of 2 gives t = 2.
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0.0f, 4.0f, 0.0f), Vector3f(0.0f, -2.0f, 0.0f)), ground, t));
    EXPECT_EQ(t, 2.0f);
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0.0f, 4.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)), ground, t));
    EXPECT_EQ(t, -4.0f) << "plane behind the origin: t is still stored";
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)), ground, t));
    EXPECT_EQ(t, 0.0f) << "origin on the plane: t = 0 is not a hit";
    // t is reset to a value that no earlier call produced, so a write would be noticed.
    t = 7.0f;
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 9e-7f, 0.0f)), ground, t));
    EXPECT_EQ(t, 7.0f) << "parallel: t untouched";

    Vector3f hit(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(2.0f, -3.0f, 0.0f), ground, hit));
    // Height falls from 1 to -3, so the plane is met at t = 1 / 4, and x = 0.25 * 2 = 0.5.
    EXPECT_EQ(hit, Vector3f(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), ground, hit));
    EXPECT_EQ(hit, Vector3f(0.0f, 0.0f, 0.0f)) << "t = 0 is inside the segment";
    // The line would reach the plane at t = 2, beyond the end of the segment.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0.0f, 2.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), ground, hit));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(5.0f, 1.0f + 9e-7f, 0.0f), ground, hit));

    EXPECT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 0)), 3.0f);
    // Points on one line give an area of exactly 0.
    EXPECT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)), 0.0f);
}
}

// Frustum helpers: corners with the near-zero w rule, slices, bounding spheres, the spot-light
// pyramid, slab clipping, the polygon clipper and the box-clipped, extruded frustum hull.
#include "Runtime/Core/Math/FrustumHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The tolerance is absolute and applies to each component, so callers with larger coordinates pass
// a wider one.
void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

/// Corners of the axis box [lo, hi]³ in frustum ring order.
void CubeCorners(float lo, float hi, Vector3f corners[8])
{
    // Ring order walks around the low z face and then around the high z face in the same
    // direction. Corners i and i + 4 are therefore joined by an edge along z, and 5 and 7 are
    // opposite ends of a face diagonal.
    const float ring[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f(ring[i % 4][0], ring[i % 4][1], i < 4 ? lo : hi);
}

TEST(GeometryFrustum, CornersFromMatrixAndTheNearZeroW)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector3f corners[8], cube[8];
    // With the identity as the inverse matrix, w is 1 and the corners are the clip cube itself, so
    // exact comparison works.
    FrustumCornersFromMatrix(identity, corners);
    CubeCorners(-1.0f, 1.0f, cube);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], cube[i]) << "corner " << i;

    Matrix4x4f projection, inverse;
    // At 90 degrees and aspect 1 the half-size of a slice equals its distance. The near corners
    // lie at ±1 and the far ones at ±10, with z negative because the view looks down -z.
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    ASSERT_TRUE(InvertMatrix4x4Full(projection.GetPtr(), inverse.GetPtr()));
    FrustumCornersFromMatrix(inverse, corners);
    ExpectNear(corners[0], Vector3f(-1.0f, -1.0f, -1.0f));
    ExpectNear(corners[6], Vector3f(10.0f, 10.0f, -10.0f), 1e-4f);

    // w = m33 here: 1e-7 is not above the cut-off, 2e-7 is.
    Matrix4x4f squash;
    squash.SetScale(Vector3f(1.0f, 1.0f, 1.0f));
    squash.Get(3, 3) = 1e-7f;
    FrustumCornersFromMatrix(squash, corners);
    // A corner whose w does not pass the cut-off is set to the origin instead of being divided.
    for (const Vector3f& c : corners)
        EXPECT_EQ(c, Vector3f(0.0f, 0.0f, 0.0f));
    squash.Get(3, 3) = 2e-7f;
    FrustumCornersFromMatrix(squash, corners);
    // Just above the cut-off the division does happen: -1 / 2e-7 = -5e6.
    EXPECT_FLOAT_EQ(corners[0].x, -5e6f);
}

TEST(GeometryFrustum, SliceInPlace)
{
    Vector3f corners[8];
    CubeCorners(0.0f, 4.0f, corners);
    // Input and output are the same array, so both ends of an edge must be read before either is
    // written. An edge from 0 to 4 gives 1 and 2; if the far point were computed from the moved
    // near point, it would be 1 + 0.5 * 3 = 2.5.
    SliceFrustumCorners(corners, 0.25f, 0.5f, corners);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].z, 1.0f);
        EXPECT_EQ(corners[i + 4].z, 2.0f);
        EXPECT_EQ(corners[i].x, corners[i + 4].x);
    }
}

TEST(GeometryFrustum, BoundingSpheres)
{
    // Each point is the centre (1, 2, 3) moved by 2 along an axis: +x, +y, +z and -z. The four are
    // not coplanar, so they determine a single sphere.
    const Vector3f onSphere[4] = {{3, 2, 3}, {1, 4, 3}, {1, 2, 5}, {1, 2, 1}};
    Vector3f center;
    float radius;
    CircumsphereOfFourPoints(onSphere, center, radius);
    ExpectNear(center, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(radius, 2.0f, 1e-5f);

    // A symmetric frustum: the circumsphere of corners 0, 3, 5, 7 holds all eight.
    Matrix4x4f projection, inverse;
    projection.SetPerspective(60.0f, 1.5f, 1.0f, 3.0f);
    ASSERT_TRUE(InvertMatrix4x4Full(projection.GetPtr(), inverse.GetPtr()));
    Vector3f corners[8];
    FrustumCornersFromMatrix(inverse, corners);
    BoundingSphereOfFrustumCorners(corners, center, radius);
    // The factor leaves room for rounding, since the corners that define the sphere lie exactly at
    // the radius.
    for (const Vector3f& c : corners)
        EXPECT_LE(Magnitude(c - center), radius * 1.00001f);

    // Deep frustum: the sphere over the far diagonal 5-7 already holds the near corners.
    projection.SetPerspective(90.0f, 1.0f, 0.01f, 100.0f);
    ASSERT_TRUE(InvertMatrix4x4Full(projection.GetPtr(), inverse.GetPtr()));
    FrustumCornersFromMatrix(inverse, corners);
    BoundingSphereOfFrustumCorners(corners, center, radius);
    // The far corners lie at ±100 in x and y, so the sphere has its centre near (0, 0, -100) and a
    // radius of about 141. The near corners are only about 100 away from that centre, so no larger
    // sphere is needed.
    EXPECT_EQ(center, (corners[5] + corners[7]) * 0.5f);

    // Only corners 0, 3, 5 and 7 are filled, so the expected result rests on these alone. The
    // distance 0-3 is 20 and 5-7 is about 2.4; the sphere over 0-3 has radius 10 and holds the
    // other two points at about 1.4 from its centre.
    Vector3f wide[8];
    wide[0] = Vector3f(0.0f, -10.0f, 0.0f);
    wide[3] = Vector3f(0.0f, 10.0f, 0.0f);
    wide[5] = Vector3f(1.0f, 0.0f, 1.0f);
    wide[7] = Vector3f(-1.0f, 1.0f, 0.0f);
    BoundingSphereOfFrustumCorners(wide, center, radius);
    EXPECT_EQ(center, Vector3f(0.0f, 0.0f, 0.0f)) << "the sphere over 0-3";
    EXPECT_EQ(radius, 10.0f);
}

TEST(GeometryFrustum, SpotLightPyramid)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    Vector3f points[5];
    // The apex comes first and sits at the matrix translation. The four base points follow in ring
    // order, 2 further along z and 0.5 to each side in x and y.
    SpotLightPyramidPoints(2.0f, 4.0f, m, points);
    EXPECT_EQ(points[0], Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(points[1], Vector3f(0.5f, 1.5f, 5.0f));
    EXPECT_EQ(points[2], Vector3f(1.5f, 1.5f, 5.0f));
    EXPECT_EQ(points[3], Vector3f(1.5f, 2.5f, 5.0f));
    EXPECT_EQ(points[4], Vector3f(0.5f, 2.5f, 5.0f));
}

TEST(GeometryFrustum, ClipSlabRange)
{
    // Each row is the condition a * t <= b applied to the range [1, 5]. A positive a can lower
    // tmax (2t <= 4 gives 2) and a negative a can raise tmin (-2t <= -4 gives 2). When the result
    // is false the range keeps its old values. For a tiny a only the sign of b decides: dividing 0
    // by 1e-11 would give t <= 0 and a miss, yet the row expects true.
    struct {
        float a, b;
        bool result;
        float tmin, tmax;
    } const cases[] = {
        {2.0f, 4.0f, true, 1.0f, 2.0f},     {2.0f, 20.0f, true, 1.0f, 5.0f},  {2.0f, 1.0f, false, 1.0f, 5.0f},
        {-2.0f, -4.0f, true, 2.0f, 5.0f},   {-2.0f, -1.0f, true, 1.0f, 5.0f}, {-1.0f, -6.0f, false, 1.0f, 5.0f},
        {1e-11f, 0.0f, true, 1.0f, 5.0f},   {-1e-11f, -1.0f, false, 1.0f, 5.0f},
    };
    for (const auto& c : cases) {
        // The range is both input and output, so it starts afresh for each case.
        float tmin = 1.0f, tmax = 5.0f;
        EXPECT_EQ(ClipSlabRange(c.a, c.b, tmin, tmax), c.result) << c.a << " t <= " << c.b;
        EXPECT_EQ(tmin, c.tmin) << c.a << " t <= " << c.b;
        EXPECT_EQ(tmax, c.tmax) << c.a << " t <= " << c.b;
    }
}

TEST(GeometryFrustum, PolygonClipper)
{
    const Plane keepPositiveX(Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    Vector3f out[8], edges[8];
    // outCount starts at 99 to show that it is overwritten, while edgeCount is added to and must
    // be zeroed by the caller.
    uint8_t outCount = 99, edgeCount = 0;
    ASSERT_TRUE(ClipPolygonByPlane(4, square, keepPositiveX, outCount, out, edgeCount, edges));
    // Walking the edges from 0-1 on, each one adds its crossing point, if it has one, and then its
    // end vertex if that is in front. Edge 0-1 gives (0, -1) and (1, -1), edge 1-2 gives (1, 1),
    // edge 2-3 gives (0, 1), and edge 3-0 gives nothing.
    const Vector3f expected[4] = {{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(outCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], expected[i]) << "vertex " << i;
    ASSERT_EQ(edgeCount, 2);
    EXPECT_EQ(edges[0], Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(edges[1], Vector3f(0.0f, 1.0f, 0.0f));

    // A vertex on the plane is in front and kept; edge points accumulate across calls.
    const Vector3f triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ASSERT_TRUE(ClipPolygonByPlane(3, triangle, keepPositiveX, outCount, out, edgeCount, edges));
    EXPECT_EQ(outCount, 3);
    // Vertex 0 comes out last because it is the end of the closing edge.
    EXPECT_EQ(out[2], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(edgeCount, 2);

    // This plane keeps x <= -2, which leaves nothing of the square.
    const Plane keepNegativeX(Vector3f(-1.0f, 0.0f, 0.0f), -2.0f);
    EXPECT_FALSE(ClipPolygonByPlane(4, square, keepNegativeX, outCount, out, edgeCount, edges));
    EXPECT_EQ(outCount, 0);
    // A non-zero start value shows that the count is also cleared when the input has fewer than
    // three vertices.
    outCount = 5;
    EXPECT_FALSE(ClipPolygonByPlane(2, square, keepPositiveX, outCount, out, edgeCount, edges));
    EXPECT_EQ(outCount, 0);
}

TEST(GeometryFrustum, ProjectedBoundsOfClippedPolygons)
{
    // The box is input as well as output: with no polygons to add, its old contents are still
    // clamped.
    MinMaxAABB bounds(Vector3f(-5.0f, -5.0f, -5.0f), Vector3f(5.0f, 5.0f, 5.0f));
    Matrix4x4f identity;
    identity.SetIdentity();
    ProjectClippedPolygonsBounds(nullptr, 0, nullptr, Plane(0, 0, 1, 0), identity, bounds);
    EXPECT_EQ(bounds.m_Min, Vector3f(-1.0f, -1.0f, -5.0f)) << "x and y clamped, z not";
    EXPECT_EQ(bounds.m_Max, Vector3f(1.0f, 1.0f, 5.0f));

    // The polygons are stored back to back, so the second one starts at vertex 4.
    const uint8_t counts[2] = {4, 3};
    const Vector3f vertices[7] = {{-0.5f, -0.5f, 0.2f}, {0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, -0.2f}, {-0.5f, 0.5f, -0.2f},
                                  {0.1f, 0.1f, -1.0f},  {0.2f, 0.1f, -1.0f}, {0.1f, 0.2f, -1.0f}};
    // Keeps z ≥ 0: the square is cut at y = 0, the triangle clips away.
    MinMaxAABB clipped;
    ProjectClippedPolygonsBounds(counts, 2, vertices, Plane(0, 0, 1, 0), identity, clipped);
    // The square's z falls from 0.2 at y = -0.5 to -0.2 at y = 0.5 and reaches 0 at y = 0, which
    // becomes the upper y bound.
    ExpectNear(clipped.m_Min, Vector3f(-0.5f, -0.5f, 0.0f));
    ExpectNear(clipped.m_Max, Vector3f(0.5f, 0.0f, 0.2f));

    Matrix4x4f collapse = identity;
    // The bottom row is now all zero, so w is 0 for any point.
    collapse.Get(3, 3) = 0.0f;
    MinMaxAABB origin;
    ProjectClippedPolygonsBounds(counts + 1, 1, vertices + 4, Plane(0, 0, 1, 0), collapse, origin);
    EXPECT_TRUE(origin.IsEmpty()) << "the triangle clips away and an empty box stays empty";
    // The flipped plane keeps z <= 0, so the triangle at z = -1 survives and reaches the
    // projection.
    ProjectClippedPolygonsBounds(counts + 1, 1, vertices + 4, Plane(0, 0, -1, 0), collapse, origin);
    EXPECT_EQ(origin.m_Min, Vector3f(0.0f, 0.0f, 0.0f)) << "w = 0 projects to the origin";
    EXPECT_EQ(origin.m_Max, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(GeometryFrustum, ClipFrustumByBoxAndExtrude)
{
    Vector3f frustum[8];
    CubeCorners(-1.0f, 1.0f, frustum);
    const Vector3f direction(0.0f, 0.0f, 1.0f);

    dynamic_array<Vector3f> points;
    // The point already in the array shows that results are appended, not written over the old
    // contents.
    points.push_back(Vector3f(7.0f, 7.0f, 7.0f));
    ClipFrustumByBoxAndExtrude(frustum, direction, MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), points);
    EXPECT_EQ(points.size(), 1u) << "a frustum outside the box adds nothing";

    points.clear();
    ClipFrustumByBoxAndExtrude(frustum, direction, MinMaxAABB(Vector3f(-2, -2, -2), Vector3f(2, 2, 2)), points);
    // 6 faces * 4 vertices * 2 points = 48. Corners are repeated for each face that uses them.
    ASSERT_EQ(points.size(), 48u) << "six whole faces, each vertex with its extruded point";
    // Even entries are hull vertices and odd entries their extruded points. The extrusion runs
    // against the direction: with +z given, it ends at the box's lower z face.
    for (size_t i = 0; i < points.size(); i += 2)
        EXPECT_EQ(points[i + 1], Vector3f(points[i].x, points[i].y, -2.0f)) << "leaves the box at min.z";

    points.clear();
    // The box cuts the cube [-1, 1] down to [0, 1] on each axis, so the hull is the unit cube.
    ClipFrustumByBoxAndExtrude(frustum, direction, MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), points);
    ASSERT_FALSE(points.empty());
    for (size_t i = 0; i < points.size(); i += 2) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(points[i][axis], -1e-6f);
            EXPECT_LE(points[i][axis], 1.0f + 1e-6f);
        }
        // The assertion stops the test before an odd count could lead to a read past the end.
        ASSERT_LT(i + 1, points.size());
        EXPECT_EQ(points[i + 1].z, 0.0f);
    }
    Vector3f unitCube[8];
    CubeCorners(0.0f, 1.0f, unitCube);
    for (const Vector3f& corner : unitCube) {
        bool found = false;
        // Only the even entries are searched, since the extruded points are not hull corners. The
        // order of the points is left open.
        for (size_t i = 0; i < points.size(); i += 2)
            found = found || Magnitude(points[i] - corner) < 1e-6f;
        EXPECT_TRUE(found) << "hull corner " << corner.x << ", " << corner.y << ", " << corner.z;
    }
}
}

// Geometry helpers of the navigation core: the edge cases of each helper as tables.
#include <gtest/gtest.h>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavMeshFormat.h"

namespace {

// The unit square wound as navigation polygons are (clockwise seen from above).
const float kUnitSquare[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};

}  // namespace

TEST(NavGeometry, NearestPointOnTriangleFollowsEachRegion)
{
    // A right triangle lying flat at height 0, whose long side bc is the line x + z = 2.
    const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 0, 2};
    // One case for each of the seven regions: three vertices, three edges and the face. For
    // instance (2, 0, 2) drops at a right angle onto bc at (1, 0, 1), and the point at height 3
    // comes down to the face.
    struct Case {
        float point[3];
        float expected[3];
    } cases[] = {
        {{-1, 0, -1}, {0, 0, 0}},     // beyond a
        {{3, 0, -1}, {2, 0, 0}},      // beyond b
        {{-1, 0, 3}, {0, 0, 2}},      // beyond c
        {{1, 0, -1}, {1, 0, 0}},      // over edge ab
        {{-1, 0, 1}, {0, 0, 1}},      // over edge ac
        {{2, 0, 2}, {1, 0, 1}},       // over edge bc
        {{0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}},  // above the face
    };
    for (const Case& test : cases) {
        float out[3];
        nearestPointOnTriangle(test.point, a, b, c, out);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(test.expected[axis], out[axis], 1e-5f) << test.point[0] << "," << test.point[2];
    }
}

TEST(NavGeometry, HeightOnTriangleAcceptsOnlyTheToleranceBeyondAnEdge)
{
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, c[3] = {1, 0, 0};
    float height = 7.0f;
    // The point lies 0.00005 beyond edge ac and is still accepted, while 0.001 beyond is refused
    // further down. The tolerance is therefore pinned only to lie between the two.
    const float inside[3] = {0.5f, 0, -0.00005f};
    EXPECT_TRUE(heightOnTriangle(inside, a, b, c, height));
    EXPECT_FLOAT_EQ(0.0f, height);

    // The first call wrote 0, so the marker must be set again before the refusal can show that
    // height is left alone.
    height = 7.0f;
    const float outside[3] = {0.5f, 0, -0.001f};
    EXPECT_FALSE(heightOnTriangle(outside, a, b, c, height));
    EXPECT_FLOAT_EQ(7.0f, height);  // untouched

    // A sloped triangle: from height 1 at sa it gains 2 along z toward sb and 1 along x toward sc.
    // At (0.25, 0.25) that gives 1 + 0.25 + 0.5 = 1.75, and the point's own height of 9 plays no
    // part.
    const float sa[3] = {0, 1, 0}, sb[3] = {0, 3, 1}, sc[3] = {1, 2, 0};
    const float over[3] = {0.25f, 9, 0.25f};
    EXPECT_TRUE(heightOnTriangle(over, sa, sb, sc, height));
    EXPECT_NEAR(1.0f + 0.25f * 1.0f + 0.25f * 2.0f, height, 1e-5f);
}

TEST(NavGeometry, PointSegmentDistanceClampsAndHandlesADegenerateSegment)
{
    const float p[3] = {0, 0, 0}, q[3] = {4, 0, 0};
    // Distances are squared and taken on x/z. The first point is 5 above the segment but counts
    // only its 1 along z; the last clamps to q, giving 2 * 2 + 2 * 2 = 8 with t = 1.
    struct Case {
        float point[3];
        float distanceSq;
        float t;
    } cases[] = {
        {{2, 5, 1}, 1.0f, 0.5f},
        {{-3, 0, 0}, 9.0f, 0.0f},
        {{6, 0, 2}, 8.0f, 1.0f},
    };
    for (const Case& test : cases) {
        // A value outside 0..1 shows up if the call leaves t unwritten.
        float t = -1.0f;
        EXPECT_FLOAT_EQ(test.distanceSq, pointSegmentDistanceSq2D(test.point, p, q, t));
        EXPECT_FLOAT_EQ(test.t, t);
    }
    float t = -1.0f;
    const float point[3] = {3, 0, 4};
    // Both ends are the same point, so there is no length to divide by. The result is the distance
    // to that point, 9 + 16 = 25, with t = 0.
    EXPECT_FLOAT_EQ(25.0f, pointSegmentDistanceSq2D(point, p, p, t));
    EXPECT_EQ(0.0f, t);
}

TEST(NavGeometry, PointInConvexPolygonCountsTheBorderAsInside)
{
    // Points on an edge and on a vertex count as inside, while 0.01 beyond an edge is already
    // outside.
    struct Case {
        float point[3];
        bool inside;
    } cases[] = {
        {{0.5f, 0, 0.5f}, true}, {{0.0f, 0, 0.5f}, true},  {{1.0f, 0, 1.0f}, true},
        {{0.0f, 0, 0.0f}, true}, {{1.01f, 0, 0.5f}, false}, {{0.5f, 0, -0.01f}, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.inside, pointInConvexPolygon2D(test.point, kUnitSquare, 4)) << test.point[0] << "," << test.point[2];
}

TEST(NavGeometry, EdgeDistancesGiveTheInsideFlagAndEveryEdge)
{
    float distances[4], parameters[4];
    const float inside[3] = {0.25f, 0, 0.5f};
    EXPECT_TRUE(edgeDistancesToPolygon2D(inside, kUnitSquare, 4, distances, parameters));
    // Edge j starts at vertex j: 0 is x = 0, 1 is z = 1, 2 is x = 1, 3 is z = 0.
    EXPECT_FLOAT_EQ(0.0625f, distances[0]);
    // Distances are squared: from (0.25, 0.5) to z = 1 is 0.5, stored as 0.25. The parameter runs
    // from the edge's first vertex, so edge 1, going from (0, 1) to (1, 1), gives x = 0.25.
    EXPECT_FLOAT_EQ(0.25f, distances[1]);
    EXPECT_FLOAT_EQ(0.5625f, distances[2]);
    EXPECT_FLOAT_EQ(0.25f, distances[3]);
    EXPECT_FLOAT_EQ(0.5f, parameters[0]);
    EXPECT_FLOAT_EQ(0.25f, parameters[1]);

    const float outside[3] = {2.0f, 0, 0.5f};
    EXPECT_FALSE(edgeDistancesToPolygon2D(outside, kUnitSquare, 4, distances, parameters));
    // The arrays are filled for an outside point too. This entry held 0.5625 after the first call,
    // so 1 can only come from the second.
    EXPECT_FLOAT_EQ(1.0f, distances[2]);
}

TEST(NavGeometry, ClipSegmentGivesEntryAndExit)
{
    float tmin, tmax;
    int entry, exit;
    // The segment is 3 long in x, so it meets x = 0 after 1/3 of its length and x = 1 after 2/3.
    const float p0[3] = {-1, 0, 0.5f}, p1[3] = {2, 0, 0.5f};
    ASSERT_TRUE(clipSegmentByConvexPolygon2D(p0, p1, kUnitSquare, 4, tmin, tmax, entry, exit));
    EXPECT_NEAR(1.0f / 3.0f, tmin, 1e-6f);
    EXPECT_NEAR(2.0f / 3.0f, tmax, 1e-6f);
    EXPECT_EQ(0, entry);  // edge j starts at vertex j: edge 0 lies on x = 0
    EXPECT_EQ(2, exit);   // and edge 2 on x = 1

    const float q0[3] = {0.2f, 0, 0.5f}, q1[3] = {0.8f, 0, 0.5f};
    ASSERT_TRUE(clipSegmentByConvexPolygon2D(q0, q1, kUnitSquare, 4, tmin, tmax, entry, exit));
    EXPECT_EQ(0.0f, tmin);
    EXPECT_EQ(1.0f, tmax);
    // With both ends inside no edge is crossed, and -1 must replace the 0 and 2 the previous call
    // left in these variables.
    EXPECT_EQ(-1, entry);
    EXPECT_EQ(-1, exit);
}

TEST(NavGeometry, ClipSegmentParallelToAnEdgeFailsOutsideAndSkipsInside)
{
    float tmin, tmax;
    int entry, exit;
    // The segment runs along x = -0.5, parallel to edges 0 and 2, and spans the square's whole z
    // range. Only the test against a parallel edge can reject it.
    const float outsideStart[3] = {-0.5f, 0, -1}, outsideEnd[3] = {-0.5f, 0, 2};
    EXPECT_FALSE(clipSegmentByConvexPolygon2D(outsideStart, outsideEnd, kUnitSquare, 4, tmin, tmax, entry, exit));

    const float insideStart[3] = {0.5f, 0, -1}, insideEnd[3] = {0.5f, 0, 2};
    // At x = 0.5 the same two parallel edges put no limit on the segment, and the edges at z = 0
    // and z = 1 alone give 1/3 and 2/3.
    ASSERT_TRUE(clipSegmentByConvexPolygon2D(insideStart, insideEnd, kUnitSquare, 4, tmin, tmax, entry, exit));
    EXPECT_NEAR(1.0f / 3.0f, tmin, 1e-6f);
    EXPECT_NEAR(2.0f / 3.0f, tmax, 1e-6f);
}

TEST(NavGeometry, PolygonsOverlapOnlyWhenTheyShareArea)
{
    const float touching[] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    const float overlapping[] = {0.5f, 0, 0.5f, 0.5f, 0, 1.5f, 1.5f, 0, 1.5f, 1.5f, 0, 0.5f};
    const float apart[] = {3, 0, 3, 3, 0, 4, 4, 0, 4, 4, 0, 3};
    const float diagonal[] = {1.2f, 0, 0.0f, 0.0f, 0, 1.2f, 1.4f, 0, 1.4f};  // crosses the square's corner region only
    // The two squares share the whole edge x = 1 but no area, which does not count as overlap.
    EXPECT_FALSE(convexPolygonsOverlap2D(kUnitSquare, 4, touching, 4));
    EXPECT_TRUE(convexPolygonsOverlap2D(kUnitSquare, 4, overlapping, 4));
    EXPECT_FALSE(convexPolygonsOverlap2D(kUnitSquare, 4, apart, 4));
    EXPECT_TRUE(convexPolygonsOverlap2D(kUnitSquare, 4, diagonal, 3));

    float low, high;
    // The axis is not of unit length, so the vertex (1, 1) projects to 2 and not to the square
    // root of 2.
    const float axis[3] = {1, 0, 1};
    projectPolygonOnAxis(axis, kUnitSquare, 4, low, high);
    EXPECT_EQ(0.0f, low);
    EXPECT_EQ(2.0f, high);
}

TEST(NavGeometry, ClassifyPointGivesTheSideOfTheRegionOutside)
{
    // The region includes its minimum and excludes its maximum, so a point on the border of two
    // adjacent regions belongs to just one. Height is ignored: (5, 9, 5) is inside although both
    // bounds have y = 0.
    const float low[3] = {0, 0, 0}, high[3] = {10, 0, 10};
    struct Case {
        float point[3];
        uint8_t side;
    } cases[] = {
        {{0, 0, 0}, kNavSideInsideTile},  // the minimum corner is inside
        {{5, 9, 5}, kNavSideInsideTile},
        {{10, 0, 5}, kNavSidePlusX},      // the maximum is outside
        {{11, 0, 11}, kNavSidePlusXPlusZ},
        {{5, 0, 10}, kNavSidePlusZ},
        {{-1, 0, 12}, kNavSideMinusXPlusZ},
        {{-1, 0, 5}, kNavSideMinusX},
        {{-1, 0, -1}, kNavSideMinusXMinusZ},
        {{5, 0, -1}, kNavSideMinusZ},
        {{12, 0, -1}, kNavSidePlusXMinusZ},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.side, classifyPointAgainstBounds(test.point, low, high)) << test.point[0] << "," << test.point[2];
}

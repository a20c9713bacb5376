// The polygon collider and its path building: the validity test, tessellation into convex pieces
// with holes and cancelling overlaps, the rejected paths, and a fuzz of point sets that must never
// reach the library's polygon set-up degenerate.
#include <algorithm>
#include <cstdint>

#include <box2d/b2_polygon_shape.h>

#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics2D/Polygon2DValidity.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"

namespace {

// A fixed seed gives the same sequence on every run, so the round number in a failure message is
// enough to reproduce it.
struct Lcg {
    uint32_t state;
    float Next()
    {
        // The state wraps modulo 2^32. Its upper 24 bits fit a float exactly, so the result lies
        // in [0, 1) and never reaches 1, which keeps the index and count calculations below in
        // range.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

PolygonCollider2D& AddPolygon(GameObject& gameObject)
{
    AddComponentsByName(gameObject, "PolygonCollider2D", nullptr);
    return *gameObject.QueryComponent<PolygonCollider2D>();
}

std::vector<Vector2f> Square(float x0, float y0, float x1, float y1)
{
    // The corners run counter-clockwise from (x0, y0), so index 2 is (x1, y1); the transfer test
    // relies on that.
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// Every fixture is a convex polygon of 3 to 8 vertices with positive area.
void ExpectProperPieces(const Collider2D& collider)
{
    // A collider without fixtures passes this loop, so a test that needs a shape also checks the
    // fixture list or probes a point.
    for (b2Fixture* fixture : collider.GetFixtures())
    {
        // The type is asserted before the cast below; a failed assertion leaves this helper only,
        // not the calling test.
        ASSERT_EQ(b2Shape::e_polygon, fixture->GetShape()->GetType());
        const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
        EXPECT_GE(shape.m_count, 3);
        EXPECT_LE(shape.m_count, 8);
        b2MassData mass;
        // At density 1 the mass equals the area, so a positive mass means a positive area.
        shape.ComputeMass(&mass, 1.0f);
        EXPECT_GT(mass.mass, 0.0f);
    }
}

}  // namespace

TEST_F(Physics2DTest, ValidityTable)
{
    // Points lying close together count once. In the last row (1, 0) and (1.01, 0) merge and three
    // points remain, which is enough. The flat triangle has an area of 0.5 * 1 * 1e-7 = 5e-8,
    // under the limit its name gives. Nine points are one more than the library's polygon holds.
    const struct {
        const char* name;
        std::vector<Vector2f> points;
        bool valid;
    } cases[] = {
        {"unit square", Square(0, 0, 1, 1), true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0.5f, 0.5f}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"points 0.04 apart", {{0, 0}, {0.04f, 0}, {0, 0.04f}}, false},
        {"area below 1.19e-7", {{0, 0}, {1, 0}, {0.5f, 1e-7f}}, false},
        {"not finite", {{0, 0}, {1, 0}, {NAN, 1}}, false},
        {"duplicates welded, three left", {{0, 0}, {1, 0}, {1.01f, 0}, {0, 1}}, true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.valid, IsValidPolygon2D(row.points.data(), int(row.points.size()))) << row.name;
}

TEST_F(Physics2DTest, RandomPointSetsNeverReachThePolygonSetUpDegenerate)
{
    Lcg random{12345u};
    // The smallest scale crowds the random points far closer than the weld distance, while the
    // largest spreads them over hundreds of units.
    const float scales[] = {1e-4f, 0.02f, 1.0f, 300.0f};
    int accepted = 0;
    for (int round = 0; round < 10000; ++round)
    {
        // Gives 1 to 9 points: too few at the low end, one too many for the library at the high
        // end, and never more than the arrays hold.
        const int count = 1 + int(random.Next() * 9.0f);
        const float scale = scales[int(random.Next() * 4.0f) & 3];
        // Away from the origin, so that the library's 1x1 fallback box cannot pass as a result.
        const Vector2f origin(10.0f * scale, -7.0f * scale);
        Vector2f points[9];
        for (int i = 0; i < count; ++i)
        {
            const float pick = random.Next();
            // About 15 in 100 points repeat the one before. The next 15 extend the line through
            // the last two: after (0, 0) and (1, 2) comes (2, 4). That needs two predecessors, so
            // at i = 1 the same pick draws a fresh point.
            if (i > 0 && pick < 0.15f)
                points[i] = points[i - 1];  // a duplicate
            else if (i > 1 && pick < 0.3f)
                points[i] = Vector2f(2 * points[i - 1].x - points[i - 2].x, 2 * points[i - 1].y - points[i - 2].y);
            else
                points[i] = Vector2f(origin.x + scale * random.Next(), origin.y + scale * random.Next());
        }
        // The check is one-way: whatever the validity test accepts must build. Sets it refuses are
        // not examined further.
        if (!IsValidPolygon2D(points, count))
            continue;
        ++accepted;
        b2Vec2 vertices[9];
        for (int i = 0; i < count; ++i)
            vertices[i].Set(points[i].x, points[i].y);
        b2PolygonShape shape;
        shape.Set(vertices, count);
        ASSERT_GE(shape.m_count, 3) << round;
        for (int v = 0; v < shape.m_count; ++v)
        {
            // Exact comparison is right here, because the library copies the hull's points without
            // arithmetic. A vertex that matches no input point can only come from the fallback
            // box.
            const bool fromInput = std::any_of(points, points + count, [&](const Vector2f& p) {
                return p.x == shape.m_vertices[v].x && p.y == shape.m_vertices[v].y;
            });
            ASSERT_TRUE(fromInput) << "round " << round << " fell back to the library's box";
        }
        b2MassData mass;
        shape.ComputeMass(&mass, 1.0f);
        ASSERT_GT(mass.mass, 0.0f) << round;
    }
    // Keeps the test from passing emptily if the validity test were to refuse nearly everything.
    EXPECT_GT(accepted, 1000);
}

TEST_F(Physics2DTest, AnLShapedPathBecomesConvexPiecesWhoseUnionIsTheL)
{
    PolygonCollider2D& polygon = AddPolygon(MakeObject("L", Vector3f(0, 0, 0)));
    // The corner at (1, 1) is concave, so no single convex fixture can cover the path and at least
    // two are needed.
    const Vector2f l[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    polygon.SetPath(0, l, 6);
    ASSERT_GE(polygon.GetFixtures().size(), 2u);
    ExpectProperPieces(polygon);

    Lcg random{7u};
    int probes = 0;
    while (probes < 40)
    {
        // Probes span -0.5 to 2.5 on both axes, so they also land outside the L and in its notch.
        const Vector2f p(-0.5f + 3.0f * random.Next(), -0.5f + 3.0f * random.Next());
        // Points within 0.02 of the lines at 0, 1 and 2 are drawn again, since rounding and the
        // shapes' skin could decide them either way. They do not count towards the 40.
        const auto near = [](float v) { return std::fabs(v) < 0.02f || std::fabs(v - 1) < 0.02f || std::fabs(v - 2) < 0.02f; };
        if (near(p.x) || near(p.y))
            continue;
        ++probes;
        // The expected answer is computed apart from the tessellation, as the union of the lower 2
        // x 1 bar and the left 1 x 2 bar.
        const bool insideL = (p.x > 0 && p.x < 2 && p.y > 0 && p.y < 1) || (p.x > 0 && p.x < 1 && p.y > 0 && p.y < 2);
        EXPECT_EQ(insideL, polygon.OverlapPoint(p)) << p.x << ", " << p.y;
    }
}

TEST_F(Physics2DTest, NestedPathsLeaveAHoleAndOverlapsCancel)
{
    PolygonCollider2D& polygon = AddPolygon(MakeObject("ring", Vector3f(0, 0, 0)));
    const std::vector<Vector2f> outer = Square(-2, -2, 2, 2), inner = Square(-1, -1, 1, 1);
    // The count is raised first so that path 1 exists when it is set.
    polygon.SetPathCount(2);
    polygon.SetPath(0, outer.data(), 4);
    polygon.SetPath(1, inner.data(), 4);
    ExpectProperPieces(polygon);
    // The origin lies inside both paths and so counts as outside; (1.5, 0) lies inside the outer
    // path alone and is solid. Both squares wind the same way, so the hole does not depend on
    // opposite winding.
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0, 0)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1.5f, 0)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(-1.5f, -1.5f)));

    // The squares share the region from (1, 1) to (2, 2). That part cancels, while the rest of
    // each stays solid.
    const std::vector<Vector2f> a = Square(0, 0, 2, 2), b = Square(1, 1, 3, 3);
    polygon.SetPath(0, a.data(), 4);
    polygon.SetPath(1, b.data(), 4);
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(1.5f, 1.5f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0.5f, 0.5f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(2.5f, 2.5f)));
}

TEST_F(Physics2DTest, RejectedPathsAndDuplicatePoints)
{
    PolygonCollider2D& polygon = AddPolygon(MakeObject("p", Vector3f(0, 0, 0)));
    const std::vector<Vector2f> square = Square(0, 0, 1, 1);
    const Vector2f two[] = {{0, 0}, {1, 0}};
    polygon.SetPathCount(2);
    polygon.SetPath(0, two, 2);
    polygon.SetPath(1, square.data(), 4);
    // The bad first path empties the whole collider, even though the second path is a valid
    // square.
    EXPECT_TRUE(polygon.GetFixtures().empty()) << "a first path of two points";

    // The x of 2e6 is past the limit. Dropping to one path afterwards removes the square, so that
    // it cannot supply fixtures of its own.
    const Vector2f far[] = {{0, 0}, {2e6f, 0}, {0, 1}};
    polygon.SetPath(0, far, 3);
    polygon.SetPathCount(1);
    EXPECT_TRUE(polygon.GetFixtures().empty()) << "a point beyond 1e6 rejects its path";

    // The repeated (1, 0) is welded rather than rejected: five points go in, four are kept, and
    // the square still builds.
    const Vector2f doubled[] = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    polygon.SetPath(0, doubled, 5);
    ExpectProperPieces(polygon);
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0.5f, 0.5f)));
    Matrix4x4f identity;
    identity.SetIdentity();
    // One slot more than the path's five points, the same margin the edge test gives its buffer.
    Vector2f kept[6];
    EXPECT_EQ(4, TransformPathToBodySpace(polygon.GetPoly().GetPath(0), identity, kept));
}

TEST_F(Physics2DTest, ResetGivesTheUnitPentagonAndPathsSurviveTheirTransfer)
{
    PolygonCollider2D& polygon = AddPolygon(MakeObject("p", Vector3f(0, 0, 0)));
    ASSERT_EQ(1, polygon.GetPoly().GetPathCount());
    // This refers into the collider's own path storage, so it is read only before the path count
    // changes below.
    const Polygon2D::Path& pentagon = polygon.GetPoly().GetPath(0);
    ASSERT_EQ(5u, pentagon.size());
    EXPECT_NEAR(0.0f, pentagon[0].x, kTolerance2D);
    EXPECT_NEAR(1.0f, pentagon[0].y, kTolerance2D);
    // The second point is a fifth of a turn from the top towards positive x, sin(72°) or about
    // 0.951, so the pentagon runs clockwise.
    EXPECT_NEAR(std::sin(6.2831853f / 5), pentagon[1].x, kTolerance2D);
    EXPECT_FALSE(polygon.GetFixtures().empty());

    const std::vector<Vector2f> square = Square(0, 0, 1, 1);
    polygon.SetPathCount(2);
    polygon.SetPath(1, square.data(), 4);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(polygon, bytes);
    // The copy belongs to no game object, so its two paths can only have come from the stream.
    PolygonCollider2D& copy = Make<PolygonCollider2D>();
    ReadObjectFromVector(copy, bytes);
    ASSERT_EQ(2, copy.GetPoly().GetPathCount());
    EXPECT_EQ(Vector2f(1, 1), copy.GetPoly().GetPath(1)[2]);
}

TEST_F(Physics2DTest, RandomPathsBuildOnlyProperPieces)
{
    PolygonCollider2D& polygon = AddPolygon(MakeObject("p", Vector3f(0, 0, 0)));
    Lcg random{99u};
    for (int round = 0; round < 300; ++round)
    {
        // Between 3 and 32 points in random order, so most of the longer paths cross themselves.
        std::vector<Vector2f> path(size_t(3 + int(random.Next() * 30.0f)));
        // All points lie between 10 and 15 on both axes, so the corners of the library's fallback
        // box around the origin fail the 9.9 check below.
        for (Vector2f& point : path)
            point = Vector2f(10.0f + 5.0f * random.Next(), 10.0f + 5.0f * random.Next());
        polygon.SetPath(0, path.data(), int(path.size()));
        ExpectProperPieces(polygon);
        for (b2Fixture* fixture : polygon.GetFixtures())
        {
            const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
            for (int v = 0; v < shape.m_count; ++v)
                ASSERT_GT(shape.m_vertices[v].x, 9.9f) << "round " << round << " fell back to the library's box";
        }
    }
}

TEST_F(Physics2DTest, ASliverOfTheTessellationIsSkippedAndTheRestStays)
{
    PolygonCollider2D& polygon = AddPolygon(MakeObject("spiked", Vector3f(0, 0, 0)));
    // The spike's base points are only 0.0005 apart, while the validity table already welds points
    // 0.01 apart. Its area is about 0.5 * 0.001 * 4 = 0.002, far over the area limit, so it is the
    // welding that rules the sliver out.
    const Vector2f spiked[] = {{0, 0}, {1, 0}, {1, 1}, {0.501f, 1}, {0.5005f, 5}, {0.5f, 1}, {0, 1}};
    polygon.SetPath(0, spiked, 7);
    ASSERT_FALSE(polygon.GetFixtures().empty());
    ExpectProperPieces(polygon);
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0.25f, 0.5f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0.75f, 0.5f)));
    // Halfway up the spike's axis, where only the skipped sliver could answer.
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0.5005f, 3.0f)));
}

TEST_F(Physics2DTest, ALongPathIsBuiltFromTheMemoryManagersBuffer)
{
    PolygonCollider2D& polygon = AddPolygon(MakeObject("disc", Vector3f(0, 0, 0)));
    std::vector<Vector2f> circle;
    // With 400 points the chords stay within 0.0001 of the true circle, so probes 0.1 to either
    // side of radius 3 are clear cases.
    for (int i = 0; i < 400; ++i)
        circle.push_back(Vector2f(3.0f * std::cos(i * 6.2831853f / 400), 3.0f * std::sin(i * 6.2831853f / 400)));
    polygon.SetPath(0, circle.data(), int(circle.size()));
    ExpectProperPieces(polygon);
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0, 0)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(2.9f, 0)));
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(3.1f, 0)));
}

// The 2D queries: points, segments and the 3D ray taken through each collider's own plane, with
// their filters (triggers, layers, depths) and their ordering.
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"

namespace {

// Runs point, segment and 3D ray queries against circles that share the xy plane but lie at
// different z depths. A 3D ray is tested against each collider at the point where it crosses that
// collider's depth. Disc places the circles, and RayColliders reduces a ray query to the colliders
// met, in hit order. Tests that need distances, fractions, return values or array contents call
// the manager directly.
class Physics2DQueryTest : public Physics2DTest {
protected:
    /// A ground collider: a circle of radius 1 at (x, y, depth).
    CircleCollider2D& Disc(const char* name, float x, float y, float depth, bool trigger = false)
    {
        return AddCircle(MakeObject(name, Vector3f(x, y, depth)), 1.0f, trigger);
    }

    // The order of the hits is kept, so callers can check sorting as well as membership. The
    // default mask of -1 has every layer bit set.
    std::vector<const Collider2D*> RayColliders(const Vector3f& origin, const Vector3f& direction, float distance,
                                                int mask = -1)
    {
        dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
        GetPhysics2DManager()->GetRayIntersection(origin, direction, distance, mask, hits);
        std::vector<const Collider2D*> colliders;
        for (const RaycastHit2D& hit : hits)
            colliders.push_back(hit.collider);
        return colliders;
    }
};

TEST_F(Physics2DQueryTest, ACameraRayAlongZMeetsTheStackNearestFirstWithScaledDistances)
{
    CircleCollider2D& atOrigin = Disc("at origin", 0, 0, 0);
    CircleCollider2D& one = Disc("one", 0, 0, 1);
    CircleCollider2D& two = Disc("two", 0, 0, 2);
    CircleCollider2D& three = Disc("three", 0, 0, 3);
    CircleCollider2D& beyond = Disc("beyond", 0, 0, 20);
    (void)beyond;

    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // Three of the five discs count: the one at depth 0 lies in the plane the ray starts from, and
    // the one at depth 20 is beyond the length of 10.
    ASSERT_EQ(3, GetPhysics2DManager()->GetRayIntersection(Vector3f(0.25f, 0, 0), Vector3f(0, 0, 1), 10.0f, -1, hits));
    const Collider2D* expected[] = {&one, &two, &three};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i], hits[size_t(i)].collider) << i;
        // With a finite length the distance is reported as a share of it, the same as the
        // fraction: the disc at depth 1 gives 1 / 10 = 0.1.
        EXPECT_NEAR(0.1f * float(i + 1), hits[size_t(i)].distance, 1e-6f) << i;
        EXPECT_NEAR(0.1f * float(i + 1), hits[size_t(i)].fraction, 1e-6f) << i;
        EXPECT_NEAR(0.25f, hits[size_t(i)].point.x, 1e-6f) << i;
    }

    // From the other side the order turns round; an infinite distance gives the ray parameter.
    ASSERT_EQ(4, GetPhysics2DManager()->GetRayIntersection(Vector3f(0, 0, 10), Vector3f(0, 0, -2),
                                                           std::numeric_limits<float>::infinity(), -1, hits));
    // The array still held the three earlier hits, yet index 0 is the first new one:
    // GetRayIntersection replaces the output, whereas RaycastAll appends to it.
    EXPECT_EQ(&three, hits[0].collider);
    EXPECT_EQ(&one, hits[2].collider);
    // The direction of length 2 is normalised first: from z = 10 to z = 3 is 7, where the raw
    // vector would give 3.5. The disc at depth 20 is behind the origin, which leaves four hits.
    EXPECT_NEAR(7.0f, hits[0].distance, 1e-4f);
    EXPECT_NEAR(9.0f, hits[2].fraction, 1e-4f);
    EXPECT_EQ(&atOrigin, hits[3].collider);
}

TEST_F(Physics2DQueryTest, ASlantedRayMeetsEachColliderWhereItCrossesItsPlane)
{
    // The ray is at x = z, so it passes through the centres of the discs at (1, 0, 1) and (3, 0,
    // 3), and 2 units from the centre of the one between them, outside its radius of 1.
    CircleCollider2D& near = Disc("near", 1, 0, 1);
    Disc("missed", 0, 0, 2);  // the ray is at x = 2 there
    CircleCollider2D& far = Disc("far", 3, 0, 3);
    EXPECT_EQ((std::vector<const Collider2D*>{&near, &far}), RayColliders(Vector3f(0, 0, 0), Vector3f(1, 0, 1), 100.0f));
}

TEST_F(Physics2DQueryTest, DegenerateRaysAndMasksMeetNothing)
{
    // The disc goes on layer 4 so that the masks below can select it, leave it out or select
    // nothing.
    Disc("disc", 0, 0, 1).GetGameObject()->SetLayer(4);
    const struct {
        const char* name;
        Vector3f direction;
        int mask;
        size_t hits;
    } cases[] = {
        {"along z", Vector3f(0, 0, 1), -1, 1},
        {"layer 4 only", Vector3f(0, 0, 1), 1 << 4, 1},
        {"other layers", Vector3f(0, 0, 1), ~(1 << 4), 0},
        {"empty mask", Vector3f(0, 0, 1), 0, 0},
        {"parallel to the plane", Vector3f(1, 0, 0), -1, 0},
        {"zero direction", Vector3f(0, 0, 0), -1, 0},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.hits, RayColliders(Vector3f(0, 0, 0), row.direction, 10.0f, row.mask).size()) << row.name;
    // A NaN length must give no hits; comparisons with NaN are false, so a limit test can easily
    // let everything through.
    EXPECT_TRUE(RayColliders(Vector3f(0, 0, 0), Vector3f(0, 0, 1), std::numeric_limits<float>::quiet_NaN()).empty());
}

TEST_F(Physics2DQueryTest, TriggersAreInvisibleUnlessRaysHitTriggers)
{
    Disc("trigger", 0, 0, 1, true);
    Disc("solid", 0, 0, 2);
    for (bool hitTriggers : {false, true})
    {
        m_Settings->SetRaycastsHitTriggers(hitTriggers);
        // Both output arrays are made anew in each pass. RaycastAll appends, so a shared array
        // would add the hits of the first pass to the second.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetPhysics2DManager()->OverlapPointAll(Vector2f(0, 0), -1, -INFINITY, INFINITY, colliders);
        dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
        // The discs share x and y and the depth range is unbounded, so the segment crosses both
        // and only the trigger setting decides the count.
        GetPhysics2DManager()->RaycastAll(Vector2f(-5, 0), Vector2f(5, 0), -1, -INFINITY, INFINITY, hits);
        const size_t expected = hitTriggers ? 2 : 1;
        EXPECT_EQ(expected, colliders.size()) << hitTriggers;
        EXPECT_EQ(expected, hits.size()) << hitTriggers;
        EXPECT_EQ(expected, RayColliders(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 10.0f).size()) << hitTriggers;
    }
}

TEST_F(Physics2DQueryTest, NonAllocFillsAtMostTheCapacityWithTheNearestHits)
{
    CircleCollider2D& one = Disc("one", 0, 0, 1);
    Disc("two", 0, 0, 2);
    Disc("three", 0, 0, 3);
    RaycastHit2D hits[2];
    RaycastHit2D untouched;
    // No query reports a negative fraction, so finding -7 afterwards proves that a capacity of 0
    // wrote nothing.
    untouched.fraction = -7.0f;
    hits[0] = untouched;
    Physics2DManager& manager = *GetPhysics2DManager();
    EXPECT_EQ(0, manager.GetRayIntersectionNonAlloc(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 10.0f, -1, hits, 0));
    EXPECT_EQ(-7.0f, hits[0].fraction);
    // The result is the number written, not the three colliders met, and the single slot must
    // receive the nearest one.
    EXPECT_EQ(1, manager.GetRayIntersectionNonAlloc(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 10.0f, -1, hits, 1));
    EXPECT_EQ(&one, hits[0].collider);
    EXPECT_EQ(2, manager.GetRayIntersectionNonAlloc(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 10.0f, -1, hits, 2));
}

TEST_F(Physics2DQueryTest, ASegmentReportsEachColliderOnceNearestFirstAndTheStartInsideFirst)
{
    CircleCollider2D& start = Disc("around the start", 0, 0, 0);
    CircleCollider2D& far = Disc("far", 8, 0, 0);
    PolygonCollider2D& l = *[&] {
        GameObject& gameObject = MakeObject("L", Vector3f(3, -1, 0));
        AddComponentsByName(gameObject, "PolygonCollider2D", nullptr);
        return gameObject.QueryComponent<PolygonCollider2D>();
    }();
    // An L is concave while Box2D polygons are convex, so it is split into several fixtures.
    // Placed at (3, -1), it meets the segment along y = 0 first at its left edge, x = 3.
    const Vector2f outline[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    l.SetPath(0, outline, 6);
    // Without at least two fixtures the check that a collider is reported once would prove
    // nothing.
    ASSERT_GE(l.GetFixtures().size(), 2u);

    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    ASSERT_EQ(3, GetPhysics2DManager()->RaycastAll(Vector2f(0, 0), Vector2f(10, 0), -1, -INFINITY, INFINITY, hits));
    // The segment starts inside this disc, so the hit has fraction and distance 0 and a normal
    // opposite to the segment's direction.
    EXPECT_EQ(&start, hits[0].collider);
    EXPECT_EQ(0.0f, hits[0].fraction);
    EXPECT_EQ(0.0f, hits[0].distance);
    EXPECT_NEAR(-1.0f, hits[0].normal.x, 1e-6f);
    EXPECT_EQ(&l, hits[1].collider);
    EXPECT_NEAR(3.0f, hits[1].distance, 0.02f);  // the polygon's skin
    EXPECT_NEAR(0.3f, hits[1].fraction, 0.002f);
    EXPECT_EQ(&far, hits[2].collider);
    // The centre is at x = 8 and the radius is 1, so the surface is met at x = 7.
    EXPECT_NEAR(7.0f, hits[2].distance, 1e-4f);
    EXPECT_NEAR(-1.0f, hits[2].normal.x, 1e-4f);

    // The appended hits follow what the output held; a point-long segment only finds what holds it.
    EXPECT_EQ(1, GetPhysics2DManager()->RaycastAll(Vector2f(8, 0), Vector2f(8, 0), -1, -INFINITY, INFINITY, hits));
    // The return value counts only the new hit, while the array holds 3 + 1.
    ASSERT_EQ(4u, hits.size());
    EXPECT_EQ(&far, hits[3].collider);
    // A segment without length has no direction to oppose, so the normal stays zero.
    EXPECT_EQ(Vector2f(0, 0), hits[3].normal);
}

TEST_F(Physics2DQueryTest, PointQueriesSortByDepthAndKeepToTheDepthRange)
{
    CircleCollider2D& deep = Disc("deep", 0, 0, 5);
    CircleCollider2D& shallow = Disc("shallow", 0.5f, 0, -1);
    Disc("elsewhere", 5, 0, 0);
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    Physics2DManager& manager = *GetPhysics2DManager();
    // The point is 0.2 from the centre of the deep disc and 0.3 from that of the shallow one,
    // inside both, but 4.8 from the third.
    ASSERT_EQ(2, manager.OverlapPointAll(Vector2f(0.2f, 0), -1, -INFINITY, INFINITY, colliders));
    // The lower z comes first, -1 before 5, although the deep disc was made earlier.
    EXPECT_EQ(&shallow, colliders[0]);
    EXPECT_EQ(&deep, colliders[1]);
    // A reversed range is swapped.
    ASSERT_EQ(1, manager.OverlapPointAll(Vector2f(0.2f, 0), -1, 6.0f, 0.0f, colliders));
    // The range from 6 to 0 is read as 0 to 6, which keeps depth 5 and leaves out -1.
    EXPECT_EQ(&deep, colliders[0]);
}

}  // namespace

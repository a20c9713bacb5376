// The box, circle and edge colliders: their repairs, shapes in body space and edges that
// collide from both sides.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"

namespace {
// T must be the box or the edge collider: any class ID other than the box's adds an edge, and the
// query for T would then find nothing to dereference.
template <class T>
T& AddCollider(GameObject& gameObject)
{
    AddComponentsByName(gameObject, T::GetClassIDStatic() == kBoxCollider2DClassID ? "BoxCollider2D" : "EdgeCollider2D",
                        nullptr);
    return *gameObject.QueryComponent<T>();
}
}  // namespace

TEST_F(Physics2DTest, BoxRepairsItsSizeAndAThinBoxHasNoFixtures)
{
    BoxCollider2D& box = AddCollider<BoxCollider2D>(MakeObject("box", Vector3f(0, 0, 0)));
    ASSERT_EQ(1u, box.GetFixtures().size()) << "the reset box";
    // One value that is not finite resets the whole pair, so (NAN, 2) becomes (1, 1) and the
    // centre (INFINITY, 1) becomes (0, 0). Small or negative sides rise to 0.0001, which is too
    // thin for a fixture.
    const struct {
        Vector2f size, center, keptSize, keptCenter;
        bool fixtures;
    } cases[] = {{{0.00001f, 1.0f}, {0, 0}, {0.0001f, 1.0f}, {0, 0}, false},
                 {{NAN, 2.0f}, {INFINITY, 1.0f}, {1.0f, 1.0f}, {0, 0}, true},
                 {{-3.0f, 2.0f}, {1.0f, 1.0f}, {0.0001f, 2.0f}, {1.0f, 1.0f}, false},
                 {{3.0f, 2.0f}, {1.0f, -1.0f}, {3.0f, 2.0f}, {1.0f, -1.0f}, true}};
    for (const auto& row : cases)
    {
        box.SetSize(row.size);
        box.SetCenter(row.center);
        // The repair comes before the rebuild, so the fixtures are made from the kept values.
        box.CheckConsistency();
        box.Recreate(false);
        EXPECT_EQ(row.keptSize, box.GetSize());
        EXPECT_EQ(row.keptCenter, box.GetCenter());
        EXPECT_EQ(row.fixtures, !box.GetFixtures().empty()) << row.keptSize.x << "x" << row.keptSize.y;
    }
    // Relies on the last row: size 3 x 2 about (1, -1) covers x from -0.5 to 2.5 and y from -2 to
    // 0, with this point just inside a corner.
    EXPECT_TRUE(box.OverlapPoint(Vector2f(2.4f, -1.9f)));
}

TEST_F(Physics2DTest, CircleRadiusFollowsTheLargerScaleAndIsRepaired)
{
    GameObject& gameObject = MakeObject("circle", Vector3f(0, 0, 0));
    // The larger scale counts without its sign: 0.5 * 3 = 1.5. It is set before the circle is
    // added, so the first build already uses it.
    gameObject.QueryTransform()->SetLocalScale(Vector3f(2, -3, 1));
    CircleCollider2D& circle = AddCircle(gameObject, 0.5f);
    EXPECT_FLOAT_EQ(1.5f, circle.GetFixtures()[0]->GetShape()->m_radius);

    circle.SetRadius(-1.0f);
    // As with the box, one bad component resets both.
    circle.SetCenter(Vector2f(NAN, 1.0f));
    circle.CheckConsistency();
    EXPECT_FLOAT_EQ(0.0001f, circle.GetRadius());
    EXPECT_EQ(Vector2f(0, 0), circle.GetCenter());
}

TEST_F(Physics2DTest, EdgePointsAreWeldedInBodySpace)
{
    EdgeCollider2D& edge = AddCollider<EdgeCollider2D>(MakeObject("edge", Vector3f(0, 0, 0)));
    ASSERT_EQ(1u, edge.GetFixtures().size()) << "the reset edge";
    // Fewer than two points are refused and the reset edge's two points stay.
    EXPECT_FALSE(edge.SetPoints(nullptr, 0));
    const Vector2f one[] = {{1, 1}};
    EXPECT_FALSE(edge.SetPoints(one, 1));
    EXPECT_EQ(2u, edge.GetPoints().size());

    // The points are 0.001 apart and weld into one, leaving no segment. SetPoints still returns
    // true, so its result does not promise a fixture.
    const Vector2f coincident[] = {{1, 1}, {1.001f, 1}};
    EXPECT_TRUE(edge.SetPoints(coincident, 2));
    EXPECT_TRUE(edge.GetFixtures().empty());

    const Vector2f repeated[] = {{0, 0}, {1, 0}, {1, 0}};
    EXPECT_TRUE(edge.SetPoints(repeated, 3));
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector2f kept[4];
    EXPECT_EQ(2, edge.TransformPoints(identity, kept));
    EXPECT_EQ(1u, edge.GetFixtures().size());

    // Many points take the memory manager's buffer instead of the stack.
    std::vector<Vector2f> zigzag;
    // Neighbours alternate between y = 0 and 1, too far apart to weld, so n points give n - 1
    // fixtures.
    for (int i = 0; i < 400; ++i)
        zigzag.push_back(Vector2f(float(i) * 0.1f, float(i % 2)));
    EXPECT_TRUE(edge.SetPoints(zigzag.data(), int(zigzag.size())));
    EXPECT_EQ(399u, edge.GetFixtures().size());
}

// The body's mass rule runs as each fixture is made, while the edge's points are still in their
// buffer: what the temporary allocator holds then shows where the buffer is. Points past 124
// blocks of 16 bytes (248 with the one of room) take a temporary buffer; fewer stay on the stack.
namespace {
// The mass rule is a plain function pointer and can carry no state, so the probe reaches its
// allocator, result and original rule through these.
StackAllocator* s_ProbedTemporary = nullptr;
size_t s_TemporaryDuringBuild = 0;
b2MassDataRule s_BodyMassRule = nullptr;

void ProbeTemporaryDuringBuild(const b2Body* body, b2MassData* massData)
{
    // The rule runs many times in a build, so the highest use seen is kept.
    s_TemporaryDuringBuild = std::max(s_TemporaryDuringBuild, s_ProbedTemporary->GetUsedBytes());
    // Passing the call on keeps the body's mass right while the probe is in place.
    s_BodyMassRule(body, massData);
}
}  // namespace

TEST_F(Physics2DTest, AnEdgeOfManyPointsIsBuiltInATemporaryBuffer)
{
    s_ProbedTemporary = GetMemoryManager().GetTemporaryAllocator()->GetThreadAllocator();
    ASSERT_NE(nullptr, s_ProbedTemporary);
    // The edge hangs on a rigidbody because it is that body's mass rule the probe listens to.
    Rigidbody2D& cart = MakeBody("cart", Vector3f(0, 0, 0));
    EdgeCollider2D& edge = AddCollider<EdgeCollider2D>(*cart.GetGameObject());
    // The original is saved before it is replaced, since the probe calls it.
    s_BodyMassRule = b2_massDataRule;
    b2_massDataRule = ProbeTemporaryDuringBuild;
    // 247 points and one of room make 248, the most that stays on the stack; 248 points make 249
    // and cross over.
    for (const int count : {100, 247, 248, 400})
    {
        SCOPED_TRACE(count);
        std::vector<Vector2f> zigzag;
        for (int i = 0; i < count; ++i)
            zigzag.push_back(Vector2f(float(i) * 0.1f, float(i % 2)));
        const size_t before = s_ProbedTemporary->GetUsedBytes();
        // Starting from the current use means the maximum stays equal to it when no buffer is
        // taken.
        s_TemporaryDuringBuild = before;
        EXPECT_TRUE(edge.SetPoints(zigzag.data(), int(zigzag.size())));
        EXPECT_EQ(size_t(count - 1), edge.GetFixtures().size());
        // For 248 points this is 249 * 8 = 1992 bytes.
        const size_t buffer = size_t(count + 1) * sizeof(Vector2f);
        if (count + 1 > 248)
            EXPECT_GE(s_TemporaryDuringBuild - before, buffer) << "a temporary buffer";
        else
            EXPECT_EQ(before, s_TemporaryDuringBuild) << "on the stack";
        EXPECT_EQ(before, s_ProbedTemporary->GetUsedBytes()) << "the buffer goes back after the build";
    }
    // The rule is global and would reach into later tests. The code since the swap uses only
    // EXPECT checks, so a failure cannot return before this line.
    b2_massDataRule = s_BodyMassRule;
    EXPECT_EQ(1.0f, cart.GetBody()->GetMass()) << "the body's own rule ran through the probe";
}

TEST_F(Physics2DTest, ABallLandsOnAnEdgeFromAboveAndFromBelow)
{
    EdgeCollider2D& edge = AddCollider<EdgeCollider2D>(MakeObject("edge", Vector3f(0, 0, 0)));
    // The middle point at x = 0 lies under the ball at 0.2, so it lands beside the joint of two
    // segments.
    const Vector2f line[] = {{-3, 0}, {0, 0}, {3, 0}};
    edge.SetPoints(line, 3);
    const struct {
        // The second case mirrors the first: a gravity scale of -1 lifts the ball against the edge
        // from below.
        float startY, gravityScale;
    } cases[] = {{1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (const auto& row : cases)
    {
        Rigidbody2D& ball = MakeBody("ball", Vector3f(0.2f, row.startY, 0), 0.25f);
        ball.SetGravityScale(row.gravityScale);
        Step(100);
        const float y = TransformOf(ball).GetPosition().y;
        // startY is 1 or -1, so the product is the height on the starting side and turns negative
        // if the ball passes through. With a radius of 0.25 it should rest between 0.2 and 0.3.
        EXPECT_GT(y * row.startY, 0.2f) << "stays on its side, y " << y;
        EXPECT_LT(std::fabs(y), 0.3f) << "rests on the edge, y " << y;
        // Removed so that the next ball has the edge to itself.
        DestroyObjectImmediateChecked(ball.GetGameObject());
    }
}

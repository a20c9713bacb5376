// The collider base: which body a collider rides on and at which pose, its rebuilds when the
// hierarchy or the body changes, the fixture settings from the materials, and the layer refilter.
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"

namespace {
BoxCollider2D& AddBox(GameObject& gameObject, const Vector2f& size)
{
    AddComponentsByName(gameObject, "BoxCollider2D", nullptr);
    BoxCollider2D& box = *gameObject.QueryComponent<BoxCollider2D>();
    box.SetSize(size);
    box.Recreate(false);
    return box;
}
}  // namespace

TEST_F(Physics2DTest, AChildColliderRidesOnTheParentBodyAtTheChildPose)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(1, 1, 0));
    GameObject& child = MakeObject("child", Vector3f(3, 1, 0), nullptr, &TransformOf(body));
    BoxCollider2D& box = AddBox(child, Vector2f(1, 1));
    ASSERT_EQ(&body, box.GetAttachedRigidbody());
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_TRUE(box.OverlapPoint(Vector2f(3.4f, 1.4f)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(1.0f, 1.0f)));

    // Moving the child rebuilds the fixture at its new place on the same body.
    child.QueryTransform()->SetPosition(Vector3f(1, 4, 0));
    EXPECT_EQ(&body, box.GetAttachedRigidbody());
    EXPECT_TRUE(box.OverlapPoint(Vector2f(1.2f, 4.2f)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(3.0f, 1.0f)));

    // Scaling the parent scales the box.
    TransformOf(body).SetLocalScale(Vector3f(4, 1, 1));
    EXPECT_TRUE(box.OverlapPoint(Vector2f(2.9f, 4.2f)));
}

TEST_F(Physics2DTest, ReparentingAndDestroyingTheBodyMoveTheCollider)
{
    Rigidbody2D& first = MakeBody("first", Vector3f(0, 0, 0));
    Rigidbody2D& second = MakeBody("second", Vector3f(10, 0, 0));
    GameObject& child = MakeObject("child", Vector3f(0, 0, 0), nullptr, &TransformOf(first));
    BoxCollider2D& box = AddBox(child, Vector2f(1, 1));
    ASSERT_EQ(&first, box.GetAttachedRigidbody());

    child.QueryTransform()->SetParent(&TransformOf(second));
    EXPECT_EQ(&second, box.GetAttachedRigidbody());
    EXPECT_EQ(second.GetBody(), box.GetFixtures()[0]->GetBody());

    DestroyObjectImmediateChecked(&second);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody());
    EXPECT_EQ(GetPhysics2DGroundBody(), box.GetFixtures()[0]->GetBody());
    EXPECT_TRUE(box.OverlapPoint(Vector2f(0.2f, 0.2f)));
}

TEST_F(Physics2DTest, AColliderBesideItsBodyIsScaledButNotMoved)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(5, 5, 0));
    TransformOf(body).SetLocalScale(Vector3f(2, 2, 1));
    BoxCollider2D& box = AddBox(*body.GetGameObject(), Vector2f(1, 1));
    const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    float maxX = -1e9f;
    for (int i = 0; i < shape.m_count; ++i)
        maxX = std::max(maxX, shape.m_vertices[i].x);
    EXPECT_NEAR(1.0f, maxX, kTolerance2D) << "body space: scaled by 2, not moved by (5, 5)";
}

TEST_F(Physics2DTest, DisabledOrInactiveCollidersHaveNoFixtures)
{
    CircleCollider2D& circle = AddCircle(MakeObject("c", Vector3f(0, 0, 0)), 1.0f);
    ASSERT_EQ(1u, circle.GetFixtures().size());
    circle.SetEnabled(false);
    EXPECT_TRUE(circle.GetFixtures().empty());
    circle.SetEnabled(true);
    EXPECT_EQ(1u, circle.GetFixtures().size());
    circle.GetGameObject()->SetActive(false);
    EXPECT_TRUE(circle.GetFixtures().empty());
    circle.GetGameObject()->SetActive(true);
    EXPECT_EQ(1u, circle.GetFixtures().size());
}

TEST_F(Physics2DTest, FixturesTakeTheMaterialThenTheDefaultMaterialThenFallbacks)
{
    PhysicsMaterial2D& own = Make<PhysicsMaterial2D>();
    own.SetFriction(0.9f);
    own.SetBounciness(0.3f);
    PhysicsMaterial2D& fallback = Make<PhysicsMaterial2D>();
    fallback.SetFriction(0.1f);
    fallback.SetBounciness(0.8f);
    CircleCollider2D& circle = AddCircle(MakeObject("c", Vector3f(0, 0, 0)), 1.0f);

    const struct {
        PhysicsMaterial2D* material;
        PhysicsMaterial2D* defaultMaterial;
        float friction, restitution;
    } cases[] = {{&own, &fallback, 0.9f, 0.3f}, {nullptr, &fallback, 0.1f, 0.8f}, {nullptr, nullptr, 0.4f, 0.0f}};
    for (const auto& row : cases)
    {
        circle.SetSharedMaterial(PPtr<PhysicsMaterial2D>(row.material));
        m_Settings->SetDefaultMaterial(PPtr<PhysicsMaterial2D>(row.defaultMaterial));
        circle.Recreate(false);
        EXPECT_FLOAT_EQ(row.friction, circle.GetFixtures()[0]->GetFriction());
        EXPECT_FLOAT_EQ(row.restitution, circle.GetFixtures()[0]->GetRestitution());
        EXPECT_TRUE(circle.GetFixtures()[0]->GetFilterData().categoryBits == 1 &&
                    circle.GetFixtures()[0]->GetFilterData().maskBits == 0xFFFF);
    }
    // A new material reaches the fixtures only with the next rebuild.
    circle.SetSharedMaterial(PPtr<PhysicsMaterial2D>(&own));
    EXPECT_FLOAT_EQ(0.4f, circle.GetFixtures()[0]->GetFriction());
}

TEST_F(Physics2DTest, ALayerChangeRefiltersWithoutRebuilding)
{
    CircleCollider2D& circle = AddCircle(MakeObject("c", Vector3f(0, 0, 0)), 1.0f);
    b2Fixture* before = circle.GetFixtures()[0];
    circle.GetGameObject()->SetLayer(4);
    EXPECT_EQ(before, circle.GetFixtures()[0]);
}

TEST_F(Physics2DTest, TriggerChangesRebuildTheFixturesAsSensors)
{
    CircleCollider2D& circle = AddCircle(MakeObject("c", Vector3f(0, 0, 0)), 1.0f);
    EXPECT_FALSE(circle.GetFixtures()[0]->IsSensor());
    circle.SetIsTrigger(true);
    EXPECT_TRUE(circle.GetFixtures()[0]->IsSensor());
}

// The colliders' reset to defaults beside a renderer: the polygon takes the sprite's outline with
// its hole, or a pentagon fitted to the renderer's bounds when the outline yields nothing; the box,
// circle and edge fit themselves to the bounds.
#include <cmath>
#include <cstdint>

#include <box2d/b2_edge_shape.h>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

namespace {

struct RendererStandIn {
    static Sprite*& CurrentSprite()
    {
        static Sprite* sprite = nullptr;
        return sprite;
    }
    static AABB*& Bounds()
    {
        static AABB* bounds = nullptr;
        return bounds;
    }
};

class SpriteCollider2DTest : public Physics2DTest {
protected:
    void RegisterMoreClasses() override
    {
        RegisterTexturesClasses(nullptr);
        Physics2DHost host = TestClock2D::Make();
        host.rendererSprite = [](GameObject&) { return RendererStandIn::CurrentSprite(); };
        host.localAABBFromRenderer = [](GameObject&, AABB& bounds) {
            if (RendererStandIn::Bounds() != nullptr)
                bounds = *RendererStandIn::Bounds();
            return RendererStandIn::Bounds() != nullptr;
        };
        SetPhysics2DHost(host);
        RendererStandIn::CurrentSprite() = nullptr;
        RendererStandIn::Bounds() = nullptr;
    }

    /// A 32 x 32 sprite at 16 pixels per unit whose pixels are solid from radius inner to outer.
    Sprite& MakeRingSprite(float inner, float outer)
    {
        Texture2D& texture = Make<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(32, 32, kTexFormatRGBA32, 0, 1, 0));
        uint8_t* pixels = texture.GetRawImageData();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const float r = std::hypot(float(x) + 0.5f - 16.0f, float(y) + 0.5f - 16.0f);
                uint8_t* p = pixels + (y * 32 + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = r >= inner && r <= outer ? 255 : 0;
            }
        Sprite& sprite = Make<Sprite>();
        sprite.SetTexture(PPtr<Object>(&texture));
        sprite.SetRect(Rectf(0, 0, 32, 32));
        sprite.SetPixelsPerUnit(16.0f);
        return sprite;
    }

    PolygonCollider2D& AddPolygon(GameObject& gameObject)
    {
        return Add<PolygonCollider2D>(gameObject, "PolygonCollider2D");
    }

    template <class T>
    T& Add(GameObject& gameObject, const char* className)
    {
        AddComponentsByName(gameObject, className, nullptr);
        return *gameObject.QueryComponent<T>();
    }
};

TEST_F(SpriteCollider2DTest, AColliderBesideARingSpriteTakesItsOutlineWithTheHole)
{
    RendererStandIn::CurrentSprite() = &MakeRingSprite(9.0f, 15.0f);
    GameObject& gameObject = MakeObject("Ring", Vector3f(0, 0, 0));
    PolygonCollider2D& collider = AddPolygon(gameObject);
    ASSERT_EQ(2, collider.GetPoly().GetPathCount());
    struct Probe {
        Vector2f point;
        bool hits;
    } probes[] = {{{0.75f, 0.0f}, true}, {{0.0f, -0.75f}, true}, {{0.0f, 0.0f}, false},
                  {{0.2f, 0.2f}, false}, {{1.5f, 0.0f}, false}, {{0.9f, 0.9f}, false}};
    for (const Probe& probe : probes)
        EXPECT_EQ(probe.hits, collider.OverlapPoint(probe.point)) << probe.point.x << ", " << probe.point.y;
}

TEST_F(SpriteCollider2DTest, WithoutAnOutlineTheColliderFitsAPentagonToTheRendererBounds)
{
    RendererStandIn::CurrentSprite() = &MakeRingSprite(100.0f, 100.0f);
    AABB bounds(Vector3f(1, 2, 0), Vector3f(0.5f, 2, 0.1f));
    RendererStandIn::Bounds() = &bounds;
    PolygonCollider2D& fitted = AddPolygon(MakeObject("Fitted", Vector3f(0, 0, 0)));
    ASSERT_EQ(1, fitted.GetPoly().GetPathCount());
    ASSERT_EQ(5u, fitted.GetPoly().GetPath(0).size());
    EXPECT_NEAR(1.0f, fitted.GetPoly().GetPath(0)[0].x, kTolerance2D);
    EXPECT_NEAR(4.0f, fitted.GetPoly().GetPath(0)[0].y, kTolerance2D);

    RendererStandIn::CurrentSprite() = nullptr;
    RendererStandIn::Bounds() = nullptr;
    PolygonCollider2D& plain = AddPolygon(MakeObject("Plain", Vector3f(0, 0, 0)));
    ASSERT_EQ(1, plain.GetPoly().GetPathCount());
    EXPECT_NEAR(1.0f, plain.GetPoly().GetPath(0)[0].y, kTolerance2D);
}

// What AddComponent gives each shape for the renderer's bounds (none: no renderer).
struct FitCase {
    const char* what;
    bool hasBounds;
    Vector3f centre, extents;
    Vector2f boxSize, boxCenter;
    float radius;
    Vector2f circleCenter;
    Vector2f edgeStart, edgeEnd;
};

TEST_F(SpriteCollider2DTest, BoxCircleAndEdgeFitTheRendererBounds)
{
    const FitCase cases[] = {
        {"no renderer", false, {}, {}, {1, 1}, {0, 0}, 0.5f, {0, 0}, {-0.5f, 0}, {0.5f, 0}},
        {"a tall sprite off centre", true, {1, 2, 0}, {0.5f, 2, 0.1f}, {1, 4}, {1, 2}, 2.0f, {1, 2}, {0.5f, 2},
         {1.5f, 2}},
        {"a wide sprite", true, {-3, 0.5f, 7}, {4, 0.25f, 0}, {8, 0.5f}, {-3, 0.5f}, 4.0f, {-3, 0.5f}, {-7, 0.5f},
         {1, 0.5f}},
        {"the narrowest line", true, {0, 1, 0}, {5.025e-5f, 0, 0}, {2 * 5.025e-5f, 0}, {0, 1}, 0.0001f, {0, 1},
         {-5.025e-5f, 1}, {5.025e-5f, 1}},
        {"too narrow for a line", true, {2, 1, 0}, {5e-5f, 3e-5f, 0}, {2 * 5e-5f, 2 * 3e-5f}, {2, 1}, 0.0001f, {2, 1},
         {-0.5f, 0}, {0.5f, 0}},
        {"larger than the world", true, {0, 0, 0}, {3e6f, 1, 0}, {6e6f, 2}, {0, 0}, 1000000.0f, {0, 0}, {-3e6f, 0},
         {3e6f, 0}},
    };
    for (const FitCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        AABB bounds(row.centre, row.extents);
        RendererStandIn::Bounds() = row.hasBounds ? &bounds : nullptr;
        const BoxCollider2D& box = Add<BoxCollider2D>(MakeObject("Box", Vector3f(0, 0, 0)), "BoxCollider2D");
        EXPECT_EQ(row.boxSize, box.GetSize());
        EXPECT_EQ(row.boxCenter, box.GetCenter());
        const CircleCollider2D& circle =
            Add<CircleCollider2D>(MakeObject("Circle", Vector3f(0, 0, 0)), "CircleCollider2D");
        EXPECT_EQ(row.radius, circle.GetRadius());
        EXPECT_EQ(row.circleCenter, circle.GetCenter());
        const EdgeCollider2D& edge = Add<EdgeCollider2D>(MakeObject("Edge", Vector3f(0, 0, 0)), "EdgeCollider2D");
        ASSERT_EQ(2u, edge.GetPoints().size());
        EXPECT_EQ(row.edgeStart, edge.GetPoints()[0]);
        EXPECT_EQ(row.edgeEnd, edge.GetPoints()[1]);
    }
}

TEST_F(SpriteCollider2DTest, FittedShapesCoverTheSpriteWhereItIsDrawn)
{
    // The bounds span x 0.5 .. 1.5 and y 0 .. 4 around the object's origin at (10, 0).
    AABB bounds(Vector3f(1, 2, 0), Vector3f(0.5f, 2, 0.1f));
    RendererStandIn::Bounds() = &bounds;
    const Collider2D& box = Add<BoxCollider2D>(MakeObject("Box", Vector3f(10, 0, 0)), "BoxCollider2D");
    const Collider2D& circle = Add<CircleCollider2D>(MakeObject("Circle", Vector3f(10, 0, 0)), "CircleCollider2D");
    const struct {
        Vector2f point;
        bool box, circle;
    } probes[] = {{{11.48f, 3.97f}, true, false}, {{10.52f, 0.03f}, true, false}, {{11.0f, 3.9f}, true, true},
                  {{12.9f, 2.0f}, false, true},   {{11.6f, 2.0f}, false, true},   {{11.0f, 4.2f}, false, false}};
    for (const auto& probe : probes)
    {
        SCOPED_TRACE(testing::Message() << probe.point.x << ", " << probe.point.y);
        EXPECT_EQ(probe.box, box.OverlapPoint(probe.point));
        EXPECT_EQ(probe.circle, circle.OverlapPoint(probe.point));
    }

    const EdgeCollider2D& edge = Add<EdgeCollider2D>(MakeObject("Edge", Vector3f(10, 0, 0)), "EdgeCollider2D");
    ASSERT_EQ(1u, edge.GetFixtures().size());
    const b2EdgeShape& segment = *static_cast<const b2EdgeShape*>(edge.GetFixtures()[0]->GetShape());
    EXPECT_NEAR(10.5f, segment.m_vertex1.x, kTolerance2D);
    EXPECT_NEAR(11.5f, segment.m_vertex2.x, kTolerance2D);
    EXPECT_NEAR(2.0f, segment.m_vertex1.y, kTolerance2D);
    EXPECT_NEAR(2.0f, segment.m_vertex2.y, kTolerance2D);
}

}  // namespace

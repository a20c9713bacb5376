// The polygon collider's reset beside a sprite renderer: the sprite's outline with its hole, and
// the renderer-bounds pentagon when the outline yields nothing.
#include <cmath>
#include <cstdint>

#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

namespace {

// Function-local statics handed out by reference, so a test assigns through the call. Nothing here
// owns the sprite or the bounds.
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
        // The callbacks look the pointers up on each call, so a test can change the sprite or
        // bounds after the host is installed.
        host.rendererSprite = [](GameObject&) { return RendererStandIn::CurrentSprite(); };
        host.localAABBFromRenderer = [](GameObject&, AABB& bounds) {
            if (RendererStandIn::Bounds() != nullptr)
                bounds = *RendererStandIn::Bounds();
            return RendererStandIn::Bounds() != nullptr;
        };
        SetPhysics2DHost(host);
        // The statics outlive a test, and the bounds may point to an AABB on a finished test's
        // stack, so both are cleared before the next one.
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
                // Distances run from pixel centres to the middle of the texture at (16, 16): pixel
                // (31, 16) lies at about 15.5, outside a radius of 15.
                const float r = std::hypot(float(x) + 0.5f - 16.0f, float(y) + 0.5f - 16.0f);
                uint8_t* p = pixels + (y * 32 + x) * 4;
                p[0] = p[1] = p[2] = 255;
                // Only alpha tells solid from clear, since the colour is white everywhere.
                p[3] = r >= inner && r <= outer ? 255 : 0;
            }
        Sprite& sprite = Make<Sprite>();
        sprite.SetTexture(PPtr<Object>(&texture));
        sprite.SetRect(Rectf(0, 0, 32, 32));
        // At this scale the sprite is 2 units wide, and radii of 9 and 15 pixels become 0.5625 and
        // 0.9375 units.
        sprite.SetPixelsPerUnit(16.0f);
        return sprite;
    }

    PolygonCollider2D& AddPolygon(GameObject& gameObject)
    {
        AddComponentsByName(gameObject, "PolygonCollider2D", nullptr);
        return *gameObject.QueryComponent<PolygonCollider2D>();
    }
};

TEST_F(SpriteCollider2DTest, AColliderBesideARingSpriteTakesItsOutlineWithTheHole)
{
    // The sprite must be in place before AddPolygon, because adding the component is what builds
    // the outline.
    RendererStandIn::CurrentSprite() = &MakeRingSprite(9.0f, 15.0f);
    GameObject& gameObject = MakeObject("Ring", Vector3f(0, 0, 0));
    PolygonCollider2D& collider = AddPolygon(gameObject);
    ASSERT_EQ(2, collider.GetPoly().GetPathCount());
    // (0.2, 0.2) is 0.28 from the centre and falls in the hole; (0.9, 0.9) is 1.27 away, inside
    // the sprite's square but outside the ring.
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
    // The farthest pixel centre is about 21.9 from the middle, so no pixel reaches radius 100 and
    // the sprite is fully clear.
    RendererStandIn::CurrentSprite() = &MakeRingSprite(100.0f, 100.0f);
    // Centre (1, 2) with extents (0.5, 2) puts the pentagon's first point at the middle of the top
    // side, (1, 2 + 2).
    AABB bounds(Vector3f(1, 2, 0), Vector3f(0.5f, 2, 0.1f));
    RendererStandIn::Bounds() = &bounds;
    PolygonCollider2D& fitted = AddPolygon(MakeObject("Fitted", Vector3f(0, 0, 0)));
    ASSERT_EQ(1, fitted.GetPoly().GetPathCount());
    ASSERT_EQ(5u, fitted.GetPoly().GetPath(0).size());
    EXPECT_NEAR(1.0f, fitted.GetPoly().GetPath(0)[0].x, kTolerance2D);
    EXPECT_NEAR(4.0f, fitted.GetPoly().GetPath(0)[0].y, kTolerance2D);

    // With neither sprite nor bounds the reset keeps its unit pentagon, whose top is at y = 1.
    RendererStandIn::CurrentSprite() = nullptr;
    RendererStandIn::Bounds() = nullptr;
    PolygonCollider2D& plain = AddPolygon(MakeObject("Plain", Vector3f(0, 0, 0)));
    ASSERT_EQ(1, plain.GetPoly().GetPathCount());
    EXPECT_NEAR(1.0f, plain.GetPoly().GetPath(0)[0].y, kTolerance2D);
}

}  // namespace

// The polygon collider's outline, its default and its edits.
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DHost.h"
#include "Runtime/Textures/Sprite.h"

namespace {
const int kPentagonCorners = 5;
const float kTwoPi = 6.28318530718f;
const float kSpriteOutlineDetail = 0.25f;
const uint8_t kSpriteOutlineAlphaTolerance = 200;

// Replaces whatever paths the polygon held with a single one. Sine feeds x and cosine feeds y, so
// vertex 0 lies straight above the centre and the rest follow clockwise in steps of 72 degrees:
// centre (0, 0) with radius 1 starts (0, 1), (0.951, 0.309).
void MakePentagon(Polygon2D& poly, const Vector2f& centre, float radius)
{
    Vector2f pentagon[kPentagonCorners];
    for (int i = 0; i < kPentagonCorners; ++i)
    {
        const float angle = kTwoPi * float(i) / float(kPentagonCorners);
        pentagon[i] = Vector2f(centre.x + radius * std::sin(angle), centre.y + radius * std::cos(angle));
    }
    poly.SetPathCount(1);
    poly.SetPath(0, pentagon, kPentagonCorners);
}
}  // namespace

IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Poly, "m_Poly");
}

void PolygonCollider2D::Reset()
{
    Super::Reset();
    MakePentagon(m_Poly, Vector2f(0.0f, 0.0f), 1.0f);
}

// Changes only the outline; unlike the path setters, it does not call Recreate itself. Without a
// game object m_Poly keeps its paths.
void PolygonCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    // A sprite renderer's sprite gives its outline (the sprite geometry's own reset request);
    // without one, or without an outline, the renderer's bounds give the pentagon.
    if (Sprite* sprite = GetPhysics2DRendererSprite(*gameObject))
    {
        m_Poly.GenerateFromSprite(*sprite, Vector2f(0.0f, 0.0f), kSpriteOutlineDetail, kSpriteOutlineAlphaTolerance,
                                  true);
        if (m_Poly.GetPathCount() > 0)
            return;
    }
    Vector2f centre, extents;
    if (GetRendererBounds2D(centre, extents))
    {
        // The larger extent serves both axes, so the pentagon stays regular: extents (2, 0.5) give
        // radius 2. Bounds without size get radius 1, since radius 0 would put all five corners on
        // one point.
        const float radius = std::max(extents.x, extents.y);
        MakePentagon(m_Poly, centre, radius > 0.0f ? radius : 1.0f);
    }
    else
        MakePentagon(m_Poly, Vector2f(0.0f, 0.0f), 1.0f);
}

// Every setter call rebuilds, so filling three paths costs one rebuild for the count and one more
// for each path.
void PolygonCollider2D::SetPathCount(int count)
{
    m_Poly.SetPathCount(count);
    Recreate(true, nullptr);
}

void PolygonCollider2D::SetPath(int index, const Vector2f* points, int count)
{
    m_Poly.SetPath(index, points, count);
    Recreate(true, nullptr);
}

void RegisterClass_PolygonCollider2D()
{
    // The parent has to be registered before this class names it as its base; the check avoids
    // registering it twice.
    if (!Object::IsClassIDRegistered(PolygonColliderBase2D::kClassID))
        RegisterClass_PolygonColliderBase2D();
    Object::RegisterClass(PolygonCollider2D::kClassID, PolygonColliderBase2D::kClassID, "PolygonCollider2D",
                          sizeof(PolygonCollider2D), CreateObjectOfClass<PolygonCollider2D>, false);
}

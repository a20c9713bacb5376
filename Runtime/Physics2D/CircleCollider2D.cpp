// The circle collider's fields and its shape.
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DLimits.h"

namespace {
// Shared by the constructor and Reset, so a new circle and a reset one agree.
const float kDefaultRadius = 0.5f;
}  // namespace

CircleCollider2D::CircleCollider2D(MemoryLabel label)
    : Collider2D(label),
      m_Radius(kDefaultRadius),
      m_Center(0.0f, 0.0f)
{
}

IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Zero and negative radii are raised to the lower bound: -3 becomes 0.0001.
    m_Radius = ClampFinite(m_Radius, kPhysics2DMinPositive, kPhysics2DMaxValue);
    // One non-finite coordinate resets both, so (NaN, 2) becomes (0, 0).
    if (!std::isfinite(m_Center.x) || !std::isfinite(m_Center.y))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = kDefaultRadius;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    Vector2f centre, extents;
    if (!GetRendererBounds2D(centre, extents))
        return;
    // Extents are already half sizes, so the larger is the radius as it stands: (1.5, 0.5) gives
    // 1.5. The circle reaches the farther sides of the bounds, not their corners.
    m_Radius = ClampFinite(std::max(extents.x, extents.y), kPhysics2DMinPositive, kPhysics2DMaxValue);
    m_Center = centre;
}

void CircleCollider2D::Create(Rigidbody2D* leftOut)
{
    if (!CanCreate())
        return;
    Matrix4x4f matrix;
    b2Body* body = FindBodyAndTransform(leftOut, matrix);
    // The matrix already holds the scale, so the centre needs no further scaling; the radius does,
    // below.
    const Vector3f centre = matrix.MultiplyPoint3(Vector3f(m_Center.x, m_Center.y, 0.0f));
    const Vector3f scale = GetGameObject()->QueryTransform()->GetWorldScaleLossy();
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    // A circle shape cannot become an ellipse, so one factor serves both axes, and its sign is
    // dropped for mirrored objects: radius 0.5 under scale (2, -3) gives 1.5. The clamp comes
    // after scaling, so a scale of 0 still yields a circle of the smallest radius, not an empty
    // one.
    shape.m_radius =
        ClampFinite(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), kPhysics2DMinPositive, kPhysics2DMaxValue);
    b2FixtureDef def;
    def.shape = &shape;
    // The library copies the shape while creating the fixture, so the local one need not outlive
    // this call.
    CreateFixtures(def, body, nullptr);
}

void RegisterClass_CircleCollider2D()
{
    // Keeps the parent registered ahead of the child, whichever collider class is registered
    // first.
    if (!Object::IsClassIDRegistered(Collider2D::kClassID))
        RegisterClass_Collider2D();
    Object::RegisterClass(CircleCollider2D::kClassID, Collider2D::kClassID, "CircleCollider2D",
                          sizeof(CircleCollider2D), CreateObjectOfClass<CircleCollider2D>, false);
}

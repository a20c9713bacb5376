// The box collider's fields and its shape.
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DVectorMath.h"
#include "Runtime/Physics2D/Polygon2DValidity.h"

namespace {
// Sizes every corner array in Create and is also the count handed to the polygon test and the
// shape, so they cannot disagree.
const int kCornerCount = 4;
}  // namespace

BoxCollider2D::BoxCollider2D(MemoryLabel label)
    : Collider2D(label),
      m_Size(1.0f, 1.0f),
      m_Center(0.0f, 0.0f)
{
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // One bad side resets both: (NaN, 5) becomes (1, 1). A finite size is raised side by side, so
    // (-2, 3) becomes (0.0001, 3).
    if (!IsFinite(m_Size))
        m_Size = Vector2f(1.0f, 1.0f);
    else
        m_Size = Vector2f(std::max(m_Size.x, kPhysics2DMinPositive), std::max(m_Size.y, kPhysics2DMinPositive));
    if (!IsFinite(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    Vector2f centre, extents;
    // Without bounds the fields keep what the base's reset left in them.
    if (!GetRendererBounds2D(centre, extents))
        return;
    // Extents are half sizes: (1.5, 0.5) gives a box of (3, 1).
    m_Size = Vector2f(2.0f * extents.x, 2.0f * extents.y);
    m_Center = centre;
}

void BoxCollider2D::Create(Rigidbody2D* leftOut)
{
    if (!CanCreate())
        return;
    Matrix4x4f matrix;
    b2Body* body = FindBodyAndTransform(leftOut, matrix);
    const float halfWidth = m_Size.x * 0.5f;
    const float halfHeight = m_Size.y * 0.5f;
    // Counter-clockwise from the lower left: size (2, 4) around (1, 0) gives (0, -2), (2, -2), (2,
    // 2), (0, 2).
    const Vector2f local[kCornerCount] = {{m_Center.x - halfWidth, m_Center.y - halfHeight},
                                          {m_Center.x + halfWidth, m_Center.y - halfHeight},
                                          {m_Center.x + halfWidth, m_Center.y + halfHeight},
                                          {m_Center.x - halfWidth, m_Center.y + halfHeight}};
    Vector2f corners[kCornerCount];
    for (int i = 0; i < kCornerCount; ++i)
    {
        // The corner is mapped with z = 0 and the mapped z is dropped, so a tilt out of the xy
        // plane narrows the box instead of turning it.
        const Vector3f mapped = matrix.MultiplyPoint3(Vector3f(local[i].x, local[i].y, 0.0f));
        corners[i] = Vector2f(mapped.x, mapped.y);
    }
    // Has to come before Set, which needs corners that span an area; a scale of 0 on one axis, for
    // example, puts all four on a line.
    if (!IsValidPolygon2D(corners, kCornerCount))
        return;
    b2Vec2 vertices[kCornerCount];
    for (int i = 0; i < kCornerCount; ++i)
        vertices[i].Set(corners[i].x, corners[i].y);
    b2PolygonShape shape;
    shape.Set(vertices, kCornerCount);
    // Replaces the radius the shape's constructor gave it.
    shape.m_radius = kCollider2DSkinRadius;
    b2FixtureDef def;
    def.shape = &shape;
    // With no shape list, the definition's own shape makes the single fixture. The library clones
    // it, so the local shape may end with this call.
    CreateFixtures(def, body, nullptr);
}

void RegisterClass_BoxCollider2D()
{
    // The base has to be known before a class can name it as its parent.
    if (!Object::IsClassIDRegistered(Collider2D::kClassID))
        RegisterClass_Collider2D();
    Object::RegisterClass(BoxCollider2D::kClassID, Collider2D::kClassID, "BoxCollider2D", sizeof(BoxCollider2D),
                          CreateObjectOfClass<BoxCollider2D>, false);
}

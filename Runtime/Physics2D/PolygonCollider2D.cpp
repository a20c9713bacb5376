// The polygon collider's outline, its default and its edits.
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {
const int kPentagonCorners = 5;
const float kTwoPi = 6.28318530718f;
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
    Vector2f pentagon[kPentagonCorners];
    for (int i = 0; i < kPentagonCorners; ++i)
    {
        const float angle = kTwoPi * float(i) / float(kPentagonCorners);
        pentagon[i] = Vector2f(std::sin(angle), std::cos(angle));
    }
    m_Poly.SetPathCount(1);
    m_Poly.SetPath(0, pentagon, kPentagonCorners);
}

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
    if (!Object::IsClassIDRegistered(PolygonColliderBase2D::kClassID))
        RegisterClass_PolygonColliderBase2D();
    Object::RegisterClass(PolygonCollider2D::kClassID, PolygonColliderBase2D::kClassID, "PolygonCollider2D",
                          sizeof(PolygonCollider2D), CreateObjectOfClass<PolygonCollider2D>, false);
}

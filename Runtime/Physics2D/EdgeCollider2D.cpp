// The edge collider's points and its segments.
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <cmath>
#include <vector>

#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DVectorMath.h"
#include "Runtime/Physics2D/PointBuffer2D.h"

namespace {
/// Points this close (squared) to the previous kept point are one point.
const float kEdgeWeldDistanceSquared = 5.025e-5f;
const Vector2f kDefaultPoints[] = {{-0.5f, 0.0f}, {0.5f, 0.0f}};
/// The narrowest renderer half-width the reset to defaults fits a line to.
const float kEdgeMinHalfWidth = 5.025e-5f;
}  // namespace

EdgeCollider2D::EdgeCollider2D(MemoryLabel label)
    : Collider2D(label),
      m_Points(kMemPhysics)
{
    // Two points are the least that Create turns into a segment.
    m_Points.assign(kDefaultPoints, kDefaultPoints + 2);
}

IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points");
}

void EdgeCollider2D::Reset()
{
    Super::Reset();
    m_Points.assign(kDefaultPoints, kDefaultPoints + 2);
}

void EdgeCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    Vector2f centre, extents;
    // Written as a negated >= so that a NaN half-width also returns here, leaving m_Points as they
    // stand.
    if (!GetRendererBounds2D(centre, extents) || !(extents.x >= kEdgeMinHalfWidth))
        return;
    // A centre of (2, 1) with a half-width of 3 gives the points (-1, 1) and (5, 1).
    const Vector2f points[] = {{centre.x - extents.x, centre.y}, {centre.x + extents.x, centre.y}};
    SetPoints(points, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    // The points have to be in place before Recreate, because Create builds the segments from
    // m_Points.
    m_Points.assign(points, points + count);
    Recreate(true, nullptr);
    return true;
}

// The caller provides room in out for as many entries as m_Points holds, since nothing may be
// dropped.
int EdgeCollider2D::TransformPoints(const Matrix4x4f& matrix, Vector2f* out) const
{
    int kept = 0;
    for (const Vector2f& point : m_Points)
    {
        const Vector3f mapped = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
        const Vector2f candidate(mapped.x, mapped.y);
        // The comparison is with the last kept point, not the last source point, so a run of tiny
        // steps cannot vanish whole. With x at 0, 0.005 and 0.010, the second is dropped
        // (0.000025) and the third is kept (0.0001 from the first).
        if (kept > 0 && DistanceSquared(candidate, out[kept - 1]) <= kEdgeWeldDistanceSquared)
            continue;
        out[kept++] = candidate;
    }
    return kept;
}

void EdgeCollider2D::Create(Rigidbody2D* leftOut)
{
    if (!CanCreate() || m_Points.size() < 2)
        return;
    Matrix4x4f matrix;
    b2Body* body = FindBodyAndTransform(leftOut, matrix);
    PointBuffer2D buffer(m_Points.size() + 1);
    const int kept = TransformPoints(matrix, buffer.data());
    // Several source points can weld into one, for example under a very small scale, and one point
    // makes no segment.
    if (kept < 2)
        return;
    for (int i = 1; i < kept; ++i)
        if (!std::isfinite(buffer[size_t(i)].x) || !std::isfinite(buffer[size_t(i)].y) ||
            DistanceSquared(buffer[size_t(i)], buffer[size_t(i - 1)]) < kEdgeWeldDistanceSquared)
            return;
    // The library's chains collide from one side only; separate two-sided edges collide from both.
    std::vector<b2EdgeShape> edges(size_t(kept - 1));
    dynamic_array<b2Shape*> shapes(kMemPhysics);
    // The chain stays open: four kept points give the segments 0-1, 1-2 and 2-3, and nothing joins
    // 3 back to 0.
    for (int i = 0; i + 1 < kept; ++i)
    {
        b2EdgeShape& edge = edges[size_t(i)];
        edge.SetTwoSided(b2Vec2(buffer[size_t(i)].x, buffer[size_t(i)].y),
                         b2Vec2(buffer[size_t(i + 1)].x, buffer[size_t(i + 1)].y));
        // Replaces the default polygon radius that the library's edge constructor sets.
        edge.m_radius = kCollider2DSkinRadius;
        // The stored address stays valid because edges got its full size up front and never grows
        // before CreateFixtures has used it.
        shapes.push_back(&edge);
    }
    b2FixtureDef def;
    CreateFixtures(def, body, &shapes);
}

void RegisterClass_EdgeCollider2D()
{
    if (!Object::IsClassIDRegistered(Collider2D::kClassID))
        RegisterClass_Collider2D();
    Object::RegisterClass(EdgeCollider2D::kClassID, Collider2D::kClassID, "EdgeCollider2D", sizeof(EdgeCollider2D),
                          CreateObjectOfClass<EdgeCollider2D>, false);
}

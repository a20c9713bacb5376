// Building the polygon colliders' shapes from their paths.
#include "Runtime/Physics2D/PolygonColliderBase2D.h"

#include <cmath>

#include <box2d/b2_fixture.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/PathTessellator2D.h"
#include "Runtime/Physics2D/Physics2DVectorMath.h"
#include "Runtime/Physics2D/PointBuffer2D.h"
#include "Runtime/Physics2D/Polygon2DValidity.h"

namespace {
// Also the most that IsValidPolygon2D accepts and the size of the vertex arrays in BuildShapes, so
// it cannot be raised here alone.
const int kMaxPieceVertices = 8;
/// Consecutive points this close (squared) are one point.
const float kPathWeldDistanceSquared = 2.5e-5f;
/// Points farther (squared) from the body origin reject their path.
const float kMaxPointDistanceSquared = 1e12f;
}  // namespace

// Each point is compared with the last kept one, not with its direct predecessor, so a run of tiny
// steps cannot vanish whole: with x at 0, 0.004 and 0.008 the second is dropped and the third,
// 0.008 from the first, is kept. The mapped z counts for the finite and distance checks and is
// then discarded.
int TransformPathToBodySpace(const Polygon2D::Path& path, const Matrix4x4f& matrix, Vector2f* out)
{
    int kept = 0;
    for (const Vector2f& point : path)
    {
        const Vector3f mapped = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
        if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y) || !std::isfinite(mapped.z) ||
            mapped.x * mapped.x + mapped.y * mapped.y + mapped.z * mapped.z > kMaxPointDistanceSquared)
            return 0;
        const Vector2f candidate(mapped.x, mapped.y);
        if (kept > 0 && DistanceSquared(candidate, out[kept - 1]) <= kPathWeldDistanceSquared)
            continue;
        out[kept++] = candidate;
    }
    return kept;
}

// Clears shapes first, so a false result leaves it empty. A piece that fails the checks is skipped
// and the others are still built.
bool PolygonColliderBase2D::BuildShapes(const Matrix4x4f& matrix, std::vector<b2PolygonShape>& shapes) const
{
    shapes.clear();
    const Polygon2D& polygon = GetPoly();
    // One buffer holds every path, one point of room after each.
    size_t room = 0;
    for (int p = 0; p < polygon.GetPathCount(); ++p)
        room += polygon.GetPath(p).size() + 1;
    // The contours only point into this buffer, so it must outlive the tessellation below.
    PointBuffer2D buffer(room);
    std::vector<Contour2D> contours;
    size_t start = 0;
    for (int p = 0; p < polygon.GetPathCount(); ++p)
    {
        const Polygon2D::Path& path = polygon.GetPath(p);
        if (path.size() <= 2)
            continue;
        Contour2D contour;
        contour.points = buffer.data() + start;
        contour.count = TransformPathToBodySpace(path, matrix, buffer.data() + start);
        // Moves on by the path's full size, not the kept count, which matches how room was added
        // up. Skipped paths use no room.
        start += path.size() + 1;
        if (contour.count >= 3)
            contours.push_back(contour);
    }
    if (contours.empty())
        return false;

    std::vector<std::vector<Vector2f>> pieces;
    if (!TessellateConvexPieces(contours, kMaxPieceVertices, pieces))
        return false;
    for (const std::vector<Vector2f>& piece : pieces)
    {
        Vector2f vertices[kMaxPieceVertices];
        int count = 0;
        for (const Vector2f& vertex : piece)
        {
            if (count == kMaxPieceVertices)
                break;
            // Tessellation can bring neighbouring vertices together again, so the pieces are
            // welded once more before the validity test.
            if (count > 0 && DistanceSquared(vertex, vertices[count - 1]) <= kPathWeldDistanceSquared)
                continue;
            vertices[count++] = vertex;
        }
        if (count <= 2 || !IsValidPolygon2D(vertices, count))
            continue;
        b2Vec2 points[kMaxPieceVertices];
        for (int i = 0; i < count; ++i)
            points[i].Set(vertices[i].x, vertices[i].y);
        shapes.emplace_back();
        shapes.back().Set(points, count);
        // Replaces the radius the shape's constructor gave it; Set leaves the radius alone.
        shapes.back().m_radius = kCollider2DSkinRadius;
    }
    return !shapes.empty();
}

// The first path is judged by its raw point count. If it collapses later, in BuildShapes, the
// remaining paths can still give fixtures.
void PolygonColliderBase2D::Create(Rigidbody2D* leftOut)
{
    if (!CanCreate())
        return;
    const Polygon2D& polygon = GetPoly();
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    Matrix4x4f matrix;
    b2Body* body = FindBodyAndTransform(leftOut, matrix);
    std::vector<b2PolygonShape> shapes;
    if (!BuildShapes(matrix, shapes))
        return;
    // Pointers are taken only now that shapes has stopped growing, because an emplace_back could
    // move its elements.
    dynamic_array<b2Shape*> list(kMemPhysics);
    for (b2PolygonShape& shape : shapes)
        list.push_back(&shape);
    b2FixtureDef def;
    CreateFixtures(def, body, &list);
}

void RegisterClass_PolygonColliderBase2D()
{
    if (!Object::IsClassIDRegistered(Collider2D::kClassID))
        RegisterClass_Collider2D();
    // Registered without a creation function, since GetPoly is pure virtual and no instance can be
    // made.
    Object::RegisterClass(PolygonColliderBase2D::kClassID, Collider2D::kClassID, "PolygonColliderBase2D",
                          sizeof(PolygonColliderBase2D), nullptr, true);
}

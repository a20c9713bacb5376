// The polygon test: welding and gift wrapping as the library's polygon set-up does them, once
// with the test's own weld distance and once with the library's.
#include "Runtime/Physics2D/Polygon2DValidity.h"

#include <cmath>

namespace {
const int kMinVertices = 3;
const int kMaxVertices = 8;
/// Points closer (squared) than this to a point already taken are dropped by the test.
const float kWeldDistanceSquared = 0.0025f;
/// The library's own welding: half its linear slop of 0.005, squared.
const float kLibraryWeldDistance = 0.5f * 0.005f;
const float kMinEdgeLengthSquared = 1.4210855e-14f;
const float kMinArea = 1.1920929e-7f;

float PerpDot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

Vector2f Sub(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}

float LengthSquared(const Vector2f& v)
{
    return v.x * v.x + v.y * v.y;
}

/// Welds the points (dropping those closer than the distance to one already taken), wraps their
/// hull from the rightmost point and checks it: at least 3 points, a closed wrap within the point
/// count, no zero-length edge, a positive finite area.
bool HasProperHull(const Vector2f* points, int count, float weldDistanceSquared)
{
    Vector2f ps[kMaxVertices];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = !(LengthSquared(Sub(points[i], ps[j])) < weldDistanceSquared);
        if (unique)
            ps[n++] = points[i];
    }
    if (n < kMinVertices)
        return false;

    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y))
            i0 = i;
    int hull[kMaxVertices];
    int m = 0;
    int ih = i0;
    for (;;)
    {
        // A wrap that has not closed after every point would run on forever.
        if (m == n)
            return false;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j)
        {
            if (ie == ih)
            {
                ie = j;
                continue;
            }
            const Vector2f r = Sub(ps[ie], ps[hull[m]]);
            const Vector2f v = Sub(ps[j], ps[hull[m]]);
            const float c = PerpDot(r, v);
            if (c < 0.0f)
                ie = j;
            if (c == 0.0f && LengthSquared(v) > LengthSquared(r))
                ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0)
            break;
    }
    if (m < kMinVertices)
        return false;

    float area = 0.0f;
    for (int i = 0; i < m; ++i)
    {
        const Vector2f& a = ps[hull[i]];
        const Vector2f& b = ps[hull[(i + 1) % m]];
        if (LengthSquared(Sub(b, a)) <= kMinEdgeLengthSquared)
            return false;
        area += 0.5f * PerpDot(Sub(a, ps[hull[0]]), Sub(b, ps[hull[0]]));
    }
    return area > kMinArea && std::isfinite(area);
}
}  // namespace

bool IsValidPolygon2D(const Vector2f* points, int count)
{
    if (points == nullptr || count < kMinVertices || count > kMaxVertices)
        return false;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
    return HasProperHull(points, count, kWeldDistanceSquared) &&
           HasProperHull(points, count, kLibraryWeldDistance * kLibraryWeldDistance);
}

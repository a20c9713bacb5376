// Intersection tests. IntersectAABBPlanes evaluates each plane four-wide: (centre, 1)·(n, d) and
// (extents, 0)·|n, d|, each summed pairwise, then one sign test.
#include "Runtime/Core/Math/Intersection.h"

#include <cmath>
#include <xmmintrin.h>

namespace {
// Answers box, sphere, ray and segment queries by comparing signed distances with extents or with
// a range of t. The plane-set tests load the box once into BoxLanes and stop at the first plane
// that has it wholly behind. They are conservative: a box outside the volume near a corner can
// pass because no single plane rejects it. Ray and segment tests solve the plane equation for t
// after ruling out near-parallel directions.
const float kParallelEpsilon = 1e-6f;

/// Lane 0 = (v0 + v1) + (v2 + v3) for v = a and lane 2 the same for b.
inline __m128 PairwiseSums(__m128 a, __m128 b)
{
    __m128 even = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    __m128 odd = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    __m128 pairs = _mm_add_ps(even, odd);
    return _mm_add_ps(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(2, 3, 0, 1)));
}

// The fourth lane is 1 in center, so the product with a plane picks up its distance, and 0 in
// extent, so the distance adds nothing to the radius.
struct BoxLanes {
    __m128 center;
    __m128 extent;
    explicit BoxLanes(const AABB& box)
        : center(_mm_setr_ps(box.m_Center.x, box.m_Center.y, box.m_Center.z, 1.0f)),
          extent(_mm_setr_ps(box.m_Extent.x, box.m_Extent.y, box.m_Extent.z, 0.0f)) {}
};

// The radius is the box's half size along the normal. For normal (0, 1, 0), distance -5, centre y
// 3 and extent y 1, the sum is -2 + 1 = -1 and the box is behind; with extent 2 the sum is 0 and
// it is not.
inline bool BoxBehindPlane(const BoxLanes& box, const Plane& plane)
{
    const __m128 signMask = _mm_set1_ps(-0.0f);
    // Reads four floats from normal.x on, so Plane must keep distance directly after normal.z.
    __m128 p = _mm_loadu_ps(&plane.normal.x);
    __m128 sums = PairwiseSums(_mm_mul_ps(box.center, p), _mm_mul_ps(box.extent, _mm_andnot_ps(signMask, p)));
    float distance = _mm_cvtss_f32(sums);
    float radius = _mm_cvtss_f32(_mm_movehl_ps(sums, sums));
    return distance + radius < 0.0f;
}
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.m_Center[i] - a.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.m_Center[i] - a.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count)
{
    BoxLanes lanes(box);
    for (int i = 0; i < count; ++i)
        if (BoxBehindPlane(lanes, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlanes(box, planes, 6);
}

bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    BoxLanes lanes(box);
    int k = 0;
    // The 64-bit counter lets the loop end when bit 31 of mask is set; a 32-bit one would shift to
    // 0 and stay below mask. Planes above the highest set bit are not read.
    for (uint64_t bit = 1; bit <= mask; bit <<= 1, ++k)
        if ((mask & bit) && BoxBehindPlane(lanes, planes[k]))
            return false;
    return true;
}

float NearestViolatedPlaneDistance(const Vector3f& p, const Plane* planes, int count)
{
    bool violated = false;
    float nearest = 0.0f;
    for (int i = 0; i < count; ++i) {
        float s = planes[i].GetDistanceToPoint(p);
        // The flag is needed because nearest starts at 0, which no negative distance exceeds.
        // Distances -3 and -1 give the result 1.
        if (s < 0.0f && (!violated || s > nearest)) {
            nearest = s;
            violated = true;
        }
    }
    return violated ? -nearest : 0.0f;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t)
{
    float denominator = Dot(plane.normal, ray.direction);
    if (std::fabs(denominator) < kParallelEpsilon)
        return false;
    t = (-Dot(plane.normal, ray.origin) - plane.distance) / denominator;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& result)
{
    Vector3f segment = b - a;
    float denominator = Dot(plane.normal, segment);
    // The segment is not normalized, so a very short one also counts as parallel: 5e-7 along a
    // unit normal returns false.
    if (std::fabs(denominator) < kParallelEpsilon)
        return false;
    float t = (-Dot(plane.normal, a) - plane.distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    result = a + segment * t;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

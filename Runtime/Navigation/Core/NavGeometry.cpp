// Geometry helpers of the navigation core.
#include "Runtime/Navigation/Core/NavGeometry.h"

#include <cmath>

#include "Runtime/Navigation/Core/NavMeshFormat.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

// Compared with projections on an axis as long as the edge it comes from, so the real distance
// shrinks with longer edges: for an edge of length 2 it is 0.00005.
constexpr float kOverlapEpsilon = 0.0001f;
// Compared with the cross product of segment and edge, which grows with both lengths and is not a
// plain angle.
constexpr float kEdgeParallelEpsilon = 1e-8f;

}  // namespace

// Tests the corners, then the edges, and takes the inside last, so each case may rely on the
// earlier ones having failed. For a (0,0,0), b (2,0,0), c (0,0,2) and p (1,1,-1): d1 = 2, d2 = -2,
// d3 = -2, d4 = -2 and vc = -8, so edge ab is chosen at 2 / (2 + 2) = 0.5, the point (1,0,0).
void nearestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* out)
{
    float ab[3], ac[3], ap[3];
    navSubtract3(ab, b, a);
    navSubtract3(ac, c, a);
    navSubtract3(ap, p, a);
    float d1 = navDot3(ab, ap);
    float d2 = navDot3(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        navCopy3(out, a);
        return;
    }
    float bp[3];
    navSubtract3(bp, p, b);
    float d3 = navDot3(ab, bp);
    float d4 = navDot3(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        navCopy3(out, b);
        return;
    }
    float vc = d1 * d4 - d3 * d2;
    // The difference d1 - d3 equals the squared length of ab, so the quotient is the fraction of
    // the way from a to b.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        navAddScaled3(out, a, ab, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    navSubtract3(cp, p, c);
    float d5 = navDot3(ab, cp);
    float d6 = navDot3(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        navCopy3(out, c);
        return;
    }
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        navAddScaled3(out, a, ac, d2 / (d2 - d6));
        return;
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        float bc[3];
        navSubtract3(bc, c, b);
        navAddScaled3(out, b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return;
    }
    // Here va, vb and vc are all weights of the inside, for a, b and c; dividing by their sum
    // makes them add up to 1.
    float s = 1.0f / (va + vb + vc);
    float onAb[3];
    navAddScaled3(onAb, a, ab, vb * s);
    navAddScaled3(out, onAb, ac, vc * s);
}

// Solves for the weights on x/z only: u belongs to c, v to b, and the height is blended with them.
// With a (0,0,0), b (2,1,0), c (0,4,2) and p at x 0.5, z 1, u = 0.5 and v = 0.25 give 4 * 0.5 + 1
// * 0.25 = 2.25. outHeight is left untouched when the point lies outside.
bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& outHeight)
{
    float e0x = c[0] - a[0], e0z = c[2] - a[2];
    float e1x = b[0] - a[0], e1z = b[2] - a[2];
    float e2x = p[0] - a[0], e2z = p[2] - a[2];
    float d00 = e0x * e0x + e0z * e0z;
    float d01 = e0x * e1x + e0z * e1z;
    float d02 = e0x * e2x + e0z * e2z;
    float d11 = e1x * e1x + e1z * e1z;
    float d12 = e1x * e2x + e1z * e2z;
    float inverse = 1.0f / (d00 * d11 - d01 * d01);
    float u = (d11 * d02 - d01 * d12) * inverse;
    float v = (d00 * d12 - d01 * d02) * inverse;
    // Lets a point on an edge shared by two triangles be found despite rounding, instead of being
    // missed by both.
    constexpr float kTolerance = 0.0001f;
    if (u >= -kTolerance && v >= -kTolerance && (u + v) <= 1.0f + kTolerance) {
        outHeight = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * v;
        return true;
    }
    return false;
}

// The parameter is clamped to the segment, and a segment of no length keeps t = 0, which measures
// to p. From (0,0) to (4,0) on x/z, the point (5,3) gives 20 / 16 = 1.25, clamped to 1, and a
// squared distance of 1 + 9 = 10.
float pointSegmentDistanceSq2D(const float* pt, const float* p, const float* q, float& outT)
{
    float dx = q[0] - p[0];
    float dz = q[2] - p[2];
    float lengthSq = dx * dx + dz * dz;
    float t = 0.0f;
    if (lengthSq != 0.0f) {
        t = ((pt[0] - p[0]) * dx + (pt[2] - p[2]) * dz) / lengthSq;
        if (t < 0.0f)
            t = 0.0f;
        else if (t > 1.0f)
            t = 1.0f;
    }
    outT = t;
    float ex = p[0] + dx * t - pt[0];
    float ez = p[2] + dz * t - pt[2];
    return ex * ex + ez * ez;
}

// The point must not lie on the outer side of any edge; one exactly on an edge counts as inside.
// The winding matters: on x/z the square (0,0), (0,2), (2,2), (2,0) contains (1,1), while the same
// square listed backwards rejects it.
bool pointInConvexPolygon2D(const float* pt, const float* vertices, int count)
{
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &vertices[i * 3];
        const float* vj = &vertices[j * 3];
        if ((pt[0] - vj[0]) * (vi[2] - vj[2]) < (pt[2] - vj[2]) * (vi[0] - vj[0]))
            return false;
    }
    return true;
}

// Both outputs need count entries; entry j belongs to the edge from vertex j to the next one, and
// the distances are squared. The inside test counts crossings, so it works with either winding.
bool edgeDistancesToPolygon2D(const float* pt, const float* vertices, int count, float* outDistances,
                              float* outParameters)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &vertices[i * 3];
        const float* vj = &vertices[j * 3];
        // The one-sided comparison counts a vertex on the ray for one of its edges only, and it
        // rules out equal z values before the division.
        if ((pt[2] < vj[2]) != (pt[2] < vi[2]) &&
            pt[0] < vi[0] + (pt[2] - vi[2]) * (vj[0] - vi[0]) / (vj[2] - vi[2]))
            inside = !inside;
        outDistances[j] = pointSegmentDistanceSq2D(pt, vj, vi, outParameters[j]);
    }
    return inside;
}

// Narrows the range 0 to 1 edge by edge, with the winding of pointInConvexPolygon2D. For the
// square (0,0), (0,2), (2,2), (2,0) and a segment from (-1,1) to (3,1), edge 0 gives -2 / -8 =
// 0.25 as entry and edge 2 gives 6 / 8 = 0.75 as exit. An edge of -1 means that end of the segment
// was not clipped. On false the outputs are only partly worked out.
bool clipSegmentByConvexPolygon2D(const float* p0, const float* p1, const float* vertices, int count, float& outTMin,
                                  float& outTMax, int& outEntryEdge, int& outExitEdge)
{
    outTMin = 0.0f;
    outTMax = 1.0f;
    outEntryEdge = -1;
    outExitEdge = -1;
    float dirX = p1[0] - p0[0];
    float dirZ = p1[2] - p0[2];
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &vertices[i * 3];
        const float* vj = &vertices[j * 3];
        float edgeX = vi[0] - vj[0];
        float edgeZ = vi[2] - vj[2];
        float wx = p0[0] - vj[0];
        float wz = p0[2] - vj[2];
        float n = edgeZ * wx - edgeX * wz;
        float d = dirZ * edgeX - dirX * edgeZ;
        // A segment parallel to the edge cannot cross it, so only its side counts: outside this
        // edge means outside the polygon.
        if (std::fabs(d) < kEdgeParallelEpsilon) {
            if (n < 0.0f)
                return false;
            continue;
        }
        float t = n / d;
        if (d < 0.0f) {
            if (t > outTMin) {
                outTMin = t;
                outEntryEdge = j;
                if (outTMin > outTMax)
                    return false;
            }
        } else {
            if (t < outTMax) {
                outTMax = t;
                outExitEdge = j;
                if (outTMax < outTMin)
                    return false;
            }
        }
    }
    return true;
}

// The range starts from the first vertex, so count must be at least 1. The axis need not have unit
// length; the y parts are ignored.
void projectPolygonOnAxis(const float* axis, const float* vertices, int count, float& outMin, float& outMax)
{
    outMin = outMax = axis[0] * vertices[0] + axis[2] * vertices[2];
    for (int i = 1; i < count; ++i) {
        float d = axis[0] * vertices[i * 3] + axis[2] * vertices[i * 3 + 2];
        if (d < outMin)
            outMin = d;
        if (d > outMax)
            outMax = d;
    }
}

namespace {

/// True when some edge of `edges` gives an axis on which the two polygons lie apart.
bool separatedByEdgeOf(const float* edges, int edgeCount, const float* polygonA, int countA, const float* polygonB,
                       int countB)
{
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++) {
        const float* vi = &edges[i * 3];
        const float* vj = &edges[j * 3];
        const float axis[3] = {vi[2] - vj[2], 0.0f, -(vi[0] - vj[0])};
        float minA, maxA, minB, maxB;
        projectPolygonOnAxis(axis, polygonA, countA, minA, maxA);
        projectPolygonOnAxis(axis, polygonB, countB, minB, maxB);
        // The epsilon makes polygons that merely touch, or overlap by less than it, count as
        // apart.
        if (maxB < minA + kOverlapEpsilon || minB > maxA - kOverlapEpsilon)
            return true;
    }
    return false;
}

}  // namespace

// Convex polygons are apart exactly when an edge of one of them gives a separating axis, so the
// edges of both must be tried before an overlap is reported.
bool convexPolygonsOverlap2D(const float* polygonA, int countA, const float* polygonB, int countB)
{
    if (separatedByEdgeOf(polygonA, countA, polygonA, countA, polygonB, countB))
        return false;
    return !separatedByEdgeOf(polygonB, countB, polygonA, countA, polygonB, countB);
}

// The upper bounds belong to the neighbour and the lower ones to this tile, so a point on a shared
// border has one owner. With bounds 0 to 10, x = 10 is on the plus x side and x = 0 is inside.
uint8_t classifyPointAgainstBounds(const float* pt, const float* boundsMin, const float* boundsMax)
{
    enum { kBeyondMaxX = 1, kBeyondMaxZ = 2, kBelowMinX = 4, kBelowMinZ = 8 };
    unsigned outcode = 0;
    outcode |= pt[0] >= boundsMax[0] ? kBeyondMaxX : 0;
    outcode |= pt[2] >= boundsMax[2] ? kBeyondMaxZ : 0;
    outcode |= pt[0] < boundsMin[0] ? kBelowMinX : 0;
    outcode |= pt[2] < boundsMin[2] ? kBelowMinZ : 0;
    switch (outcode) {
    case kBeyondMaxX: return kNavSidePlusX;
    case kBeyondMaxX | kBeyondMaxZ: return kNavSidePlusXPlusZ;
    case kBeyondMaxZ: return kNavSidePlusZ;
    case kBelowMinX | kBeyondMaxZ: return kNavSideMinusXPlusZ;
    case kBelowMinX: return kNavSideMinusX;
    case kBelowMinX | kBelowMinZ: return kNavSideMinusXMinusZ;
    case kBelowMinZ: return kNavSideMinusZ;
    case kBeyondMaxX | kBelowMinZ: return kNavSidePlusXMinusZ;
    default: return kNavSideInsideTile;
    }
}

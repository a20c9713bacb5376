// Frustum corners, slices and spheres, and the polygon clipping behind light and shadow bounds.
// The clippers work in fixed stack buffers; only ClipFrustumByBoxAndExtrude reserves its output.
#include "Runtime/Core/Math/FrustumHelpers.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Math/Intersection.h"

namespace {
// Turns clip-space corners into frustum points, slices and bounds them, and cuts convex polygons
// by planes to get projected bounds or a hull inside a box. Polygons travel as one flat vertex
// array plus an array of counts, so a reader advances by each polygon's count. ClipPolygonByPlane
// is the shared step: it drops what has negative plane distance and also collects the crossing
// points. ClipFrustumByBoxAndExtrude feeds those crossings back as a new face for the following
// planes, then uses ClipSlabRange to find where a ray from each hull point leaves the box.
const float kProjectEpsilon = 1e-7f;
const float kSlabEpsilon = 1e-10f;
const float kSlabRangeStart = 1e30f;
// Polygon and crossing counts are returned as uint8_t, so 255 is the most the clipper can report.
const int kMaxCount = 255;
const int kMaxHullPolygons = 128;
const int kMaxHullVertices = 256;

/// (x, y, z, 1) through the full matrix, divided by w unless |w| is not above 1e-7.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    float result[4];
    for (int row = 0; row < 4; ++row)
        result[row] = ((m.Get(row, 0) * p.x + m.Get(row, 1) * p.y) + m.Get(row, 2) * p.z) + m.Get(row, 3);
    float w = result[3];
    // The negated comparison also sends a NaN w down this branch, before the divide.
    if (!(std::fabs(w) > kProjectEpsilon))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(result[0] / w, result[1] / w, result[2] / w);
}

double Determinant(const float rows[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m.GetDeterminant();
}

/// A set of polygons in one of the two alternating buffers of ClipFrustumByBoxAndExtrude.
struct PolygonBuffer {
    // Polygon i has counts[i] vertices, packed in vertices directly after those of polygon i - 1.
    // Entries beyond polygonCount and vertexCount are stale, because Clear resets only the totals.
    uint8_t counts[kMaxHullPolygons];
    Vector3f vertices[kMaxHullVertices];
    int polygonCount = 0;
    int vertexCount = 0;

    void Clear()
    {
        polygonCount = 0;
        vertexCount = 0;
    }
    bool HasRoomFor(int vertexCountNeeded) const
    {
        return polygonCount < kMaxHullPolygons && vertexCount + vertexCountNeeded <= kMaxHullVertices;
    }
    // Makes no capacity check, so the caller must know that the polygon fits, through HasRoomFor
    // or through fixed sizes such as the six starting quads with 24 vertices.
    void Add(const Vector3f* polygon, int count)
    {
        std::memcpy(vertices + vertexCount, polygon, count * sizeof(Vector3f));
        counts[polygonCount++] = static_cast<uint8_t>(count);
        vertexCount += count;
    }
};

// The most vertices ClipPolygonByPlane can write: an edge emits at most two, and output stops at
// 255. A quad gives 8, a 200-vertex polygon 255.
int ClipOutputBound(int count)
{
    return count * 2 < kMaxCount ? count * 2 : kMaxCount;
}
}

void FrustumCornersFromMatrix(const Matrix4x4f& clipToTarget, Vector3f corners[8])
{
    static const float kRing[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int face = 0; face < 2; ++face)
        for (int i = 0; i < 4; ++i)
            corners[face * 4 + i] =
                ProjectPoint(clipToTarget, Vector3f(kRing[i][0], kRing[i][1], face == 0 ? -1.0f : 1.0f));
}

void SliceFrustumCorners(const Vector3f corners[8], float f1, float f2, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i) {
        // Both corners are copied before anything is written, which is what lets out be the same
        // array as corners.
        Vector3f nearCorner = corners[i];
        Vector3f farCorner = corners[i + 4];
        out[i] = nearCorner * (1.0f - f1) + farCorner * f1;
        out[i + 4] = nearCorner * (1.0f - f2) + farCorner * f2;
    }
}

void BoundingSphereOfFrustumCorners(const Vector3f corners[8], Vector3f& center, float& radius)
{
    const Vector3f& p0 = corners[0];
    const Vector3f& p1 = corners[3];
    const Vector3f& p2 = corners[5];
    const Vector3f& p3 = corners[7];

    // Corners 5 and 7 are diagonal on the far face. With near corners at (±1, ±1, 0) and far
    // corners at (±10, ±10, 9), the centre is (0, 0, 9) and r2 is 200; corners 0 and 3 lie at
    // squared distance 83, so this sphere is accepted.
    Vector3f candidate = (p2 + p3) * 0.5f;
    float r2 = SqrMagnitude(p2 - candidate);
    if (SqrMagnitude(p0 - candidate) <= r2 && SqrMagnitude(p1 - candidate) <= r2) {
        center = candidate;
        radius = std::sqrt(r2);
        return;
    }
    candidate = (p0 + p1) * 0.5f;
    r2 = SqrMagnitude(p0 - candidate);
    if (SqrMagnitude(p2 - candidate) <= r2 && SqrMagnitude(p3 - candidate) <= r2) {
        center = candidate;
        radius = std::sqrt(r2);
        return;
    }
    // Corners 0, 3 and 7 lie on one side face and 5 on the opposite one, so a frustum with volume
    // gives the non-coplanar points the circumsphere needs.
    const Vector3f points[4] = {p0, p1, p2, p3};
    CircumsphereOfFourPoints(points, center, radius);
}

// Each point satisfies |p|² = 2·centre·p + k with k = radius² - |centre|², which is linear in
// 2·centre and k. Cramer's rule solves the four equations: dx, dy and dz are a with its x, y or z
// column replaced by q = |p|².
void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& center, float& radius)
{
    float a[4][4], dx[4][4], dy[4][4], dz[4][4], c[4][4];
    for (int i = 0; i < 4; ++i) {
        const Vector3f& p = points[i];
        float q = p.x * p.x + p.y * p.y + p.z * p.z;
        const float rowA[4] = {p.x, p.y, p.z, 1.0f};
        const float rowDx[4] = {q, p.y, p.z, 1.0f};
        const float rowDy[4] = {p.x, q, p.z, 1.0f};
        const float rowDz[4] = {p.x, p.y, q, 1.0f};
        const float rowC[4] = {q, p.x, p.y, p.z};
        for (int j = 0; j < 4; ++j) {
            a[i][j] = rowA[j];
            dx[i][j] = rowDx[j];
            dy[i][j] = rowDy[j];
            dz[i][j] = rowDz[j];
            c[i][j] = rowC[j];
        }
    }
    double detA = Determinant(a);
    double scale = 0.5 / detA;
    center = Vector3f(static_cast<float>(Determinant(dx) * scale), static_cast<float>(Determinant(dy) * scale),
                      static_cast<float>(Determinant(dz) * scale));
    // Matrix c has q in the first column instead of the last; moving it takes three column swaps,
    // which flips the sign, hence the subtraction. For four points on the unit sphere around the
    // origin, q is 1, det(c) is -det(a) and the radius becomes 1.
    radius = std::sqrt(SqrMagnitude(center) - static_cast<float>(Determinant(c) / detA));
}

void SpotLightPyramidPoints(float range, float divisor, const Matrix4x4f& m, Vector3f points[5])
{
    // A range of 10 with divisor 2 gives a half width of 5. The four far points then follow the
    // same ring order as the frustum corners.
    float s = range / divisor;
    Vector3f position = m.GetPosition();
    Vector3f x = m.GetAxisX();
    Vector3f y = m.GetAxisY();
    Vector3f farCenter = position + m.GetAxisZ() * range;
    points[0] = position;
    points[1] = farCenter + (x * -s - y * s);
    points[2] = farCenter + (x * s - y * s);
    points[3] = farCenter + (x * s + y * s);
    points[4] = farCenter + (x * -s + y * s);
}

bool ClipSlabRange(float a, float b, float& tmin, float& tmax)
{
    // Dividing by a negative a turns a·t ≤ b into t ≥ b / a, so this branch raises tmin and the
    // positive one lowers tmax. With a = -2 and b = -6, t must be at least 3.
    if (a < -kSlabEpsilon) {
        float t = b / a;
        if (t > tmax)
            return false;
        if (t > tmin)
            tmin = t;
        return true;
    }
    if (a > kSlabEpsilon) {
        float t = b / a;
        if (t < tmin)
            return false;
        if (t < tmax)
            tmax = t;
        return true;
    }
    // The ray runs parallel to the slab, so t has no influence: the start point is either inside
    // for the whole range or outside for all of it.
    return b >= 0.0f;
}

// Walks the edges and emits what each contributes after its start vertex. Cutting the triangle
// (0,-1), (2,1), (-2,1) at y ≥ 0 yields (1,0), (2,1), (-2,1), (-1,0) and two edge points. out must
// not overlap vertices, because the first edge can already write two entries. With two or fewer
// input vertices edgeCount stays as it was.
bool ClipPolygonByPlane(uint8_t count, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                        Vector3f* out, uint8_t& edgeCount, Vector3f* edgePoints)
{
    outCount = 0;
    if (count <= 2)
        return false;

    bool behind[kMaxCount];
    for (int i = 0; i < count; ++i)
        behind[i] = plane.GetDistanceToPoint(vertices[i]) < 0.0f;

    int emitted = 0;
    int edges = edgeCount;
    auto emit = [&](const Vector3f& p) {
        if (emitted < kMaxCount)
            out[emitted++] = p;
    };
    // A vertex exactly on the plane counts as front, so an edge from it to a vertex behind crosses
    // at that same vertex, and the output then holds the point twice.
    auto emitCrossing = [&](const Vector3f& a, const Vector3f& b) {
        Vector3f crossing;
        if (!IntersectSegmentPlane(a, b, plane, crossing))
            return;
        emit(crossing);
        if (edges < kMaxCount)
            edgePoints[edges++] = crossing;
    };
    for (int j = 0; j < count; ++j) {
        int next = j + 1 == count ? 0 : j + 1;
        if (!behind[j] && !behind[next]) {
            emit(vertices[next]);
        } else if (!behind[j]) {
            emitCrossing(vertices[j], vertices[next]);
        } else if (!behind[next]) {
            emitCrossing(vertices[j], vertices[next]);
            emit(vertices[next]);
        }
    }
    outCount = static_cast<uint8_t>(emitted);
    edgeCount = static_cast<uint8_t>(edges);
    return emitted != 0;
}

void ProjectClippedPolygonsBounds(const uint8_t* counts, int polygonCount, const Vector3f* vertices,
                                  const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds)
{
    Vector3f clipped[kMaxCount];
    Vector3f edgePoints[kMaxCount];
    for (int i = 0; i < polygonCount; ++i) {
        uint8_t clippedCount;
        // The crossings are not used here, so their count restarts for each polygon. Clipping
        // comes before the projection, so vertices behind the plane never reach the divide.
        uint8_t edgeCount = 0;
        if (ClipPolygonByPlane(counts[i], vertices, plane, clippedCount, clipped, edgeCount, edgePoints))
            for (int v = 0; v < clippedCount; ++v)
                bounds.Encapsulate(ProjectPoint(m, clipped[v]));
        // Must advance even when the polygon was clipped away, or the later counts would no longer
        // match their vertices.
        vertices += counts[i];
    }
    if (bounds.m_Min.x < -1.0f)
        bounds.m_Min.x = -1.0f;
    if (bounds.m_Min.y < -1.0f)
        bounds.m_Min.y = -1.0f;
    if (bounds.m_Max.x > 1.0f)
        bounds.m_Max.x = 1.0f;
    if (bounds.m_Max.y > 1.0f)
        bounds.m_Max.y = 1.0f;
}

void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& points)
{
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    // The normals point into the box, so a point inside has a distance of at least 0 to all six.
    // With lo.y = -2 the first plane is y + 2 ≥ 0.
    const Plane boxPlanes[6] = {
        Plane(0.0f, 1.0f, 0.0f, -lo.y), Plane(0.0f, -1.0f, 0.0f, hi.y), Plane(1.0f, 0.0f, 0.0f, -lo.x),
        Plane(-1.0f, 0.0f, 0.0f, hi.x), Plane(0.0f, 0.0f, 1.0f, -lo.z), Plane(0.0f, 0.0f, -1.0f, hi.z),
    };

    PolygonBuffer buffers[2];
    PolygonBuffer* current = &buffers[0];
    PolygonBuffer* next = &buffers[1];
    for (const int* face : kFaces) {
        const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        current->Add(quad, 4);
    }

    for (int k = 0; k < 6; ++k) {
        next->Clear();
        Vector3f edgePoints[kMaxCount];
        uint8_t edgeCount = 0;
        // Each pass reads current and writes next, since clipping can lengthen a polygon and would
        // overwrite unread input in place.
        const Vector3f* polygon = current->vertices;
        for (int i = 0; i < current->polygonCount; ++i) {
            int count = current->counts[i];
            // A convex hull stays far below the buffer sizes; the checks only keep degenerate
            // input from writing past them.
            if (next->HasRoomFor(ClipOutputBound(count)) && edgeCount + count <= kMaxCount) {
                uint8_t clippedCount;
                Vector3f* target = next->vertices + next->vertexCount;
                if (ClipPolygonByPlane(static_cast<uint8_t>(count), polygon, boxPlanes[k], clippedCount, target,
                                       edgeCount, edgePoints)) {
                    next->counts[next->polygonCount++] = clippedCount;
                    next->vertexCount += clippedCount;
                }
            }
            polygon += count;
        }
        // The crossings form the face that closes the hull where this plane cut it, and later
        // planes must clip that face too. After the last plane nothing is left to clip, and its
        // crossings are already vertices of the clipped polygons.
        if (edgeCount > 0 && k <= 4 && next->HasRoomFor(edgeCount))
            next->Add(edgePoints, edgeCount);
        std::swap(current, next);
        if (current->polygonCount == 0)
            return;
    }

    // Two entries per vertex is the upper bound, as the exit point is added only when all six slab
    // tests pass.
    points.reserve(points.size() + 2 * current->vertexCount);
    for (int v = 0; v < current->vertexCount; ++v) {
        const Vector3f& p = current->vertices[v];
        points.push_back(p);
        // t starts at 0 so that only the way against direction counts. For p.y = 1, direction (0,
        // -1, 0) and a box from y = 0 to 5, tmax ends at 4 and the exit point has y = 5. t scales
        // with the length of direction, so direction need not be a unit vector.
        float tmin = 0.0f;
        float tmax = kSlabRangeStart;
        if (ClipSlabRange(direction.z, p.z - lo.z, tmin, tmax) && ClipSlabRange(-direction.z, hi.z - p.z, tmin, tmax) &&
            ClipSlabRange(direction.y, p.y - lo.y, tmin, tmax) && ClipSlabRange(-direction.y, hi.y - p.y, tmin, tmax) &&
            ClipSlabRange(direction.x, p.x - lo.x, tmin, tmax) && ClipSlabRange(-direction.x, hi.x - p.x, tmin, tmax))
            points.push_back(p - direction * tmax);
    }
}

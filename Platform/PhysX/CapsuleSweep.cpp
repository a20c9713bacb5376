// Capsule sweeps: the distance between a segment and a convex piece by the support-mapping
// iteration over their difference, and conservative advancement along the sweep. Meshes and
// height fields are swept triangle by triangle, over those under the swept capsule's bounds only.
#include "Platform/PhysX/CapsuleSweep.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/NxTriangleMesh.h"

namespace nxkit {
namespace {

const int kMaxDistanceIterations = 64;
const int kMaxAdvanceSteps = 64;
/// The distance iteration stops when a new support point improves the squared distance by less.
const double kRelativeImprovement = 1e-12;
/// Closing speeds (per unit of travel) at or below this do not approach a piece.
const double kMinApproach = 1e-9;

/// A rotation as three rows, from a pose of the kit.
struct Frame {
    Vec3d rows[3];
    Vec3d position;

    explicit Frame(const NxPose& pose) : position(pose.position)
    {
        for (int r = 0; r < 3; ++r)
            rows[r] = Vec3d(pose.At(r, 0), pose.At(r, 1), pose.At(r, 2));
    }
    Vec3d Rotate(const Vec3d& v) const { return Vec3d(Dot(rows[0], v), Dot(rows[1], v), Dot(rows[2], v)); }
    Vec3d InverseRotate(const Vec3d& v) const { return rows[0] * v.x + rows[1] * v.y + rows[2] * v.z; }
    Vec3d ToWorld(const Vec3d& p) const { return Rotate(p) + position; }
    Vec3d ToLocal(const Vec3d& p) const { return InverseRotate(p - position); }
};

/// A convex piece of a shape in the shape's frame: the hull of local points, or a box of half
/// extents; the shape is the piece grown by radius.
struct Piece {
    const Frame* frame = nullptr;
    const Vector3f* points = nullptr;
    int count = 0;
    bool box = false;
    Vec3d halfExtents;
    double radius = 0.0;

    Vec3d Support(const Vec3d& worldDir) const
    {
        const Vec3d d = frame->InverseRotate(worldDir);
        if (box)
            return frame->ToWorld(Vec3d(d.x >= 0.0 ? halfExtents.x : -halfExtents.x,
                                        d.y >= 0.0 ? halfExtents.y : -halfExtents.y,
                                        d.z >= 0.0 ? halfExtents.z : -halfExtents.z));
        int best = 0;
        double bestDot = -INFINITY;
        for (int i = 0; i < count; ++i) {
            const double dot = d.x * points[i].x + d.y * points[i].y + d.z * points[i].z;
            if (dot > bestDot) {
                bestDot = dot;
                best = i;
            }
        }
        return frame->ToWorld(Vec3d(points[best]));
    }
};

/// World points, for the distance of a segment and a hull given in the world.
struct WorldPoints {
    const Vec3d* points;
    int count;

    Vec3d Support(const Vec3d& d) const
    {
        int best = 0;
        for (int i = 1; i < count; ++i)
            if (Dot(points[i], d) > Dot(points[best], d))
                best = i;
        return points[best];
    }
};

struct SimplexVertex {
    Vec3d w, a, b;  // w = a - b
};

struct Simplex {
    SimplexVertex v[4];
    double weight[4];
    int count = 0;

    void Keep(std::initializer_list<int> indices, std::initializer_list<double> weights)
    {
        SimplexVertex kept[4];
        int n = 0;
        for (int index : indices)
            kept[n++] = v[index];
        n = 0;
        for (double w : weights)
            weight[n++] = w;
        count = n;
        for (int i = 0; i < n; ++i)
            v[i] = kept[i];
    }
    Vec3d Closest() const
    {
        Vec3d p;
        for (int i = 0; i < count; ++i)
            p = p + v[i].w * weight[i];
        return p;
    }
};

void ReduceSegment(Simplex& s, int i, int j)
{
    const Vec3d a = s.v[i].w, ab = s.v[j].w - a;
    const double lengthSquared = Dot(ab, ab);
    const double t = lengthSquared > 0.0 ? -Dot(a, ab) / lengthSquared : 0.0;
    if (t <= 0.0)
        s.Keep({i}, {1.0});
    else if (t >= 1.0)
        s.Keep({j}, {1.0});
    else
        s.Keep({i, j}, {1.0 - t, t});
}

/// The feature of triangle (i, j, k) closest to the origin (the regions of the closest-point test).
void ReduceTriangle(Simplex& s, int i, int j, int k)
{
    const Vec3d a = s.v[i].w, b = s.v[j].w, c = s.v[k].w;
    const Vec3d ab = b - a, ac = c - a;
    const double d1 = -Dot(ab, a), d2 = -Dot(ac, a);
    if (d1 <= 0.0 && d2 <= 0.0)
        return s.Keep({i}, {1.0});
    const double d3 = -Dot(ab, b), d4 = -Dot(ac, b);
    if (d3 >= 0.0 && d4 <= d3)
        return s.Keep({j}, {1.0});
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
        const double t = d1 / (d1 - d3);
        return s.Keep({i, j}, {1.0 - t, t});
    }
    const double d5 = -Dot(ab, c), d6 = -Dot(ac, c);
    if (d6 >= 0.0 && d5 <= d6)
        return s.Keep({k}, {1.0});
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
        const double t = d2 / (d2 - d6);
        return s.Keep({i, k}, {1.0 - t, t});
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        const double t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return s.Keep({j, k}, {1.0 - t, t});
    }
    const double sum = va + vb + vc;
    if (!(sum > 0.0)) {
        // A degenerate (flat) triangle: the best of its edges.
        Simplex best = s;
        double bestDistance = INFINITY;
        const int edges[3][2] = {{i, j}, {j, k}, {i, k}};
        for (const auto& edge : edges) {
            Simplex candidate = s;
            ReduceSegment(candidate, edge[0], edge[1]);
            const Vec3d p = candidate.Closest();
            if (Dot(p, p) < bestDistance) {
                bestDistance = Dot(p, p);
                best = candidate;
            }
        }
        s = best;
        return;
    }
    const double v = vb / sum, w = vc / sum;
    s.Keep({i, j, k}, {1.0 - v - w, v, w});
}

/// True when the origin and vertex l lie on different sides of the plane of (i, j, k), or the
/// tetrahedron is flat.
bool OriginOutsideFace(const Simplex& s, int i, int j, int k, int l)
{
    const Vec3d a = s.v[i].w;
    const Vec3d normal = Cross(s.v[j].w - a, s.v[k].w - a);
    const double origin = -Dot(a, normal), opposite = Dot(s.v[l].w - a, normal);
    return opposite == 0.0 || origin * opposite < 0.0;
}

/// Reduces the simplex to the feature closest to the origin; false when a tetrahedron holds it.
bool ReduceSimplex(Simplex& s)
{
    switch (s.count) {
        case 1: s.weight[0] = 1.0; return true;
        case 2: ReduceSegment(s, 0, 1); return true;
        case 3: ReduceTriangle(s, 0, 1, 2); return true;
        default: break;
    }
    const int faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
    bool outside = false;
    Simplex best = s;
    double bestDistance = INFINITY;
    for (const auto& face : faces) {
        if (!OriginOutsideFace(s, face[0], face[1], face[2], face[3]))
            continue;
        outside = true;
        Simplex candidate = s;
        ReduceTriangle(candidate, face[0], face[1], face[2]);
        const Vec3d p = candidate.Closest();
        if (Dot(p, p) < bestDistance) {
            bestDistance = Dot(p, p);
            best = candidate;
        }
    }
    if (!outside)
        return false;
    s = best;
    return true;
}

/// The segment's support point.
Vec3d SegmentSupport(const Vec3d& a0, const Vec3d& a1, const Vec3d& d)
{
    return Dot(a0, d) >= Dot(a1, d) ? a0 : a1;
}

/// Distance between the segment and the convex set B (its support mapping); false on overlap.
template <class Convex>
bool SegmentConvexDistance(const Vec3d& a0, const Vec3d& a1, const Convex& convex, double& distance,
                           Vec3d& onSegment, Vec3d& onConvex)
{
    Simplex s;
    const Vec3d first = convex.Support(a0 - a1);
    s.v[0] = SimplexVertex{a0 - first, a0, first};
    s.weight[0] = 1.0;
    s.count = 1;
    Vec3d v = s.v[0].w;
    for (int iteration = 0; iteration < kMaxDistanceIterations; ++iteration) {
        const double vv = Dot(v, v);
        if (vv <= 1e-24)
            return false;
        const Vec3d a = SegmentSupport(a0, a1, -v), b = convex.Support(v);
        const Vec3d w = a - b;
        if (vv - Dot(v, w) <= kRelativeImprovement * vv)
            break;
        bool known = false;
        for (int i = 0; i < s.count; ++i)
            known = known || (s.v[i].w.x == w.x && s.v[i].w.y == w.y && s.v[i].w.z == w.z);
        if (known)
            break;
        Simplex next = s;
        next.v[next.count++] = SimplexVertex{w, a, b};
        if (!ReduceSimplex(next))
            return false;
        const Vec3d closer = next.Closest();
        if (Dot(closer, closer) >= vv)
            break;
        s = next;
        v = closer;
    }
    onSegment = Vec3d();
    onConvex = Vec3d();
    for (int i = 0; i < s.count; ++i) {
        onSegment = onSegment + s.v[i].a * s.weight[i];
        onConvex = onConvex + s.v[i].b * s.weight[i];
    }
    distance = std::sqrt(Dot(v, v));
    return distance > 0.0;
}

/// Conservative advancement of the capsule toward the piece: each step moves it by the gap over
/// the closing speed along the separating direction, which no point of it can cross sooner.
bool SweepPiece(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance, const Piece& piece,
                SweepContact& contact)
{
    const double margin = capsule.radius + piece.radius;
    double t = 0.0;
    bool atEnd = false;
    for (int step = 0; step < kMaxAdvanceSteps; ++step) {
        double distance;
        Vec3d onSegment, onPiece;
        const Vec3d offset = dir * t;
        if (!SegmentConvexDistance(capsule.bottom + offset, capsule.top + offset, piece, distance, onSegment, onPiece))
            return false;
        const Vec3d normal = (onSegment - onPiece) * (1.0 / distance);
        const double gap = distance - margin;
        const double approach = -Dot(dir, normal);
        if (approach <= kMinApproach)
            return false;
        if (gap <= kSweepContactTolerance) {
            contact.distance = t;
            contact.normal = normal;
            contact.point = onPiece + normal * piece.radius;
            return true;
        }
        // A gap that closes to within the tolerance at the end of the sweep is still met.
        t += gap / approach;
        if (t > maxDistance) {
            if (atEnd || t - maxDistance > kSweepContactTolerance)
                return false;
            t = maxDistance;
            atEnd = true;
        }
    }
    return false;
}

bool SweepPlane(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance, NxPlaneShape& plane,
                SweepContact& contact)
{
    const Frame frame(plane.getGlobalPose());
    const Vec3d normal = frame.Rotate(Vec3d(plane.getNormal()));
    const double d = double(plane.getD()) + Dot(normal, frame.position);
    const double bottomHeight = Dot(normal, capsule.bottom) - d, topHeight = Dot(normal, capsule.top) - d;
    const Vec3d lowest = bottomHeight <= topHeight ? capsule.bottom : capsule.top;
    const double height = std::min(bottomHeight, topHeight);
    if (height <= 0.0)
        return false;
    const double approach = -Dot(normal, dir);
    if (approach <= kMinApproach)
        return false;
    const double t = std::max(0.0, (height - capsule.radius - kSweepContactTolerance) / approach);
    if (t > maxDistance)
        return false;
    const Vec3d centre = lowest + dir * t;
    contact.distance = t;
    contact.normal = normal;
    contact.point = centre - normal * (Dot(normal, centre) - d);
    return true;
}

/// The swept capsule's world bounds.
MinMaxAABB SweptBounds(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance)
{
    MinMaxAABB bounds;
    const Vec3d ends[4] = {capsule.bottom, capsule.top, capsule.bottom + dir * maxDistance,
                           capsule.top + dir * maxDistance};
    for (const Vec3d& end : ends)
        bounds.Encapsulate(end.ToFloat());
    const float grow = float(capsule.radius) + 1e-4f;
    bounds.m_Min -= Vector3f(grow, grow, grow);
    bounds.m_Max += Vector3f(grow, grow, grow);
    return bounds;
}

/// The swept capsule's world bounds in the frame of a shape.
MinMaxAABB LocalSweptBounds(const Frame& frame, const SweptCapsule& capsule, const Vec3d& dir, double maxDistance)
{
    const MinMaxAABB world = SweptBounds(capsule, dir, maxDistance);
    MinMaxAABB local;
    for (int corner = 0; corner < 8; ++corner)
        local.Encapsulate(frame
                              .ToLocal(Vec3d(corner & 1 ? world.m_Max.x : world.m_Min.x,
                                             corner & 2 ? world.m_Max.y : world.m_Min.y,
                                             corner & 4 ? world.m_Max.z : world.m_Min.z))
                              .ToFloat());
    return local;
}

/// The nearest of the sweeps against single triangles, each given by its corners in the frame.
class TriangleSweeps {
public:
    TriangleSweeps(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance, const Frame& frame)
        : m_Capsule(capsule), m_Dir(dir), m_MaxDistance(maxDistance), m_Frame(frame)
    {
    }
    void Sweep(const Vector3f corners[3])
    {
        Piece piece;
        piece.frame = &m_Frame;
        piece.points = corners;
        piece.count = 3;
        SweepContact candidate;
        if (SweepPiece(m_Capsule, m_Dir, m_Found ? m_Contact.distance : m_MaxDistance, piece, candidate) &&
            (!m_Found || candidate.distance < m_Contact.distance)) {
            m_Contact = candidate;
            m_Found = true;
        }
    }
    bool Result(SweepContact& contact) const
    {
        if (m_Found)
            contact = m_Contact;
        return m_Found;
    }

private:
    const SweptCapsule& m_Capsule;
    Vec3d m_Dir;
    double m_MaxDistance;
    const Frame& m_Frame;
    SweepContact m_Contact;
    bool m_Found = false;
};

bool SweepTriangleMesh(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance, NxTriangleMeshShape& shape,
                       SweepContact& contact)
{
    const Frame frame(shape.getGlobalPose());
    const NxTriangleMesh& mesh = shape.getTriangleMesh();
    const Vector3f* vertices = mesh.getVertices();
    const uint32_t* indices = mesh.getTriangles();
    TriangleSweeps sweeps(capsule, dir, maxDistance, frame);
    // Only the triangles under the swept capsule's bounds are worth a sweep.
    mesh.forEachTriangle(LocalSweptBounds(frame, capsule, dir, maxDistance), [&](uint32_t triangle) {
        const Vector3f corners[3] = {vertices[indices[3 * triangle]], vertices[indices[3 * triangle + 1]],
                                     vertices[indices[3 * triangle + 2]]};
        sweeps.Sweep(corners);
        return true;
    });
    return sweeps.Result(contact);
}

bool SweepHeightField(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance, NxHeightFieldShape& shape,
                      SweepContact& contact)
{
    const Frame frame(shape.getGlobalPose());
    const MinMaxAABB local = LocalSweptBounds(frame, capsule, dir, maxDistance);
    TriangleSweeps sweeps(capsule, dir, maxDistance, frame);
    // The cells under the swept capsule's bounds, holes left out.
    shape.forEachTriangle(Vec3d(local.m_Min), Vec3d(local.m_Max), [&](const Vec3d* corners, uint32_t, uint16_t) {
        const Vector3f points[3] = {corners[0].ToFloat(), corners[1].ToFloat(), corners[2].ToFloat()};
        sweeps.Sweep(points);
    });
    return sweeps.Result(contact);
}

}  // namespace

bool SegmentHullDistance(const Vec3d& a0, const Vec3d& a1, const Vec3d* points, int count, double& distance,
                         Vec3d& onSegment, Vec3d& onHull)
{
    if (points == nullptr || count <= 0)
        return false;
    return SegmentConvexDistance(a0, a1, WorldPoints{points, count}, distance, onSegment, onHull);
}

bool SweepCapsule(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance, NxShape& shape,
                  SweepContact& contact)
{
    if (!(maxDistance >= 0.0))
        return false;
    if (NxPlaneShape* plane = shape.isPlane())
        return SweepPlane(capsule, dir, maxDistance, *plane, contact);
    if (NxTriangleMeshShape* mesh = shape.isTriangleMesh())
        return SweepTriangleMesh(capsule, dir, maxDistance, *mesh, contact);
    if (NxHeightFieldShape* field = shape.isHeightField())
        return SweepHeightField(capsule, dir, maxDistance, *field, contact);
    const Frame frame(shape.getGlobalPose());
    Piece piece;
    piece.frame = &frame;
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    Vector3f ends[2];
    if (NxBoxShape* box = shape.isBox()) {
        piece.box = true;
        piece.halfExtents = Vec3d(box->getDimensions());
    } else if (NxSphereShape* sphere = shape.isSphere()) {
        piece.points = &origin;
        piece.count = 1;
        piece.radius = sphere->getRadius();
    } else if (NxCapsuleShape* other = shape.isCapsule()) {
        ends[0] = Vector3f(0.0f, -0.5f * other->getHeight(), 0.0f);
        ends[1] = Vector3f(0.0f, 0.5f * other->getHeight(), 0.0f);
        piece.points = ends;
        piece.count = 2;
        piece.radius = other->getRadius();
    } else if (NxConvexShape* convex = shape.isConvexMesh()) {
        piece.points = convex->getConvexMesh().getVertices();
        piece.count = int(convex->getConvexMesh().getNbVertices());
        if (piece.count == 0)
            return false;
    } else
        return false;
    return SweepPiece(capsule, dir, maxDistance, piece, contact);
}

}  // namespace nxkit

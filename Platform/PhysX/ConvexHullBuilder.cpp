// Incremental convex hull: start from a tetrahedron, add each point outside the current hull by
// replacing the faces it sees with a fan from the horizon to the point.
#include "Platform/PhysX/ConvexHullBuilder.h"

#include <algorithm>
#include <cmath>

namespace nxkit {
namespace {

// Builds convex hulls as triangles plus outward planes, in double precision until the result is
// stored as float. BuildConvexHull removes duplicates, picks four extreme points and grows the
// tetrahedron point by point, or hands coplanar input to BuildFlatHull; HullFromTriangles skips
// the search and takes the given faces. Replaced faces are only marked dead, so face indices stay
// valid while the hull grows. CompactHull then copies out the used vertices, and AddPlane ties
// planes to triangles by number. Results are appended, so those numbers match only if the hull
// comes in empty.
struct HullFace {
    uint32_t v[3];
    Vec3d normal;
    double d;
    bool alive;
};

// Ordered by from and then to, so the edges can be sorted and an edge's reverse found by binary
// search.
struct DirectedEdge {
    uint32_t from, to;
    bool operator<(const DirectedEdge& other) const
    {
        return from != other.from ? from < other.from : to < other.to;
    }
    bool operator==(const DirectedEdge& other) const { return from == other.from && to == other.to; }
};

// The winding sets the normal: counter-clockwise seen from outside points it outward. A face
// without area gets a zero normal and d = 0, so no point ever sees it and no plane is made from
// it.
HullFace MakeFace(const Array<Vec3d>& p, uint32_t a, uint32_t b, uint32_t c)
{
    HullFace face{{a, b, c}, Vec3d(), 0.0, true};
    Vec3d n = Cross(p[b] - p[a], p[c] - p[a]);
    double length = std::sqrt(Dot(n, n));
    face.normal = length > 0.0 ? n * (1.0 / length) : Vec3d();
    face.d = Dot(face.normal, p[a]);
    return face;
}

void AddPlane(ConvexHull& hull, const Vec3d& normal, double d, uint32_t face)
{
    NxConvexPlane plane;
    plane.normal = normal.ToFloat();
    plane.d = float(d);
    plane.face = face;
    hull.planes.push_back(plane);
}

/// Keeps only the vertices the triangles use, in first-use order.
void CompactHull(const Array<Vec3d>& points, const Array<uint32_t>& triangles, ConvexHull& hull)
{
    Array<uint32_t> remap(points.size(), 0xFFFFFFFFu);
    for (uint32_t index : triangles) {
        if (remap[index] == 0xFFFFFFFFu) {
            remap[index] = uint32_t(hull.vertices.size());
            hull.vertices.push_back(points[index].ToFloat());
        }
        hull.indices.push_back(remap[index]);
    }
}

// Expects a unit normal and points that lie on one plane. Fails when fewer than three corners
// remain after dropping points on the outline's straight stretches.
bool BuildFlatHull(const Array<Vec3d>& p, const Vec3d& normal, ConvexHull& hull)
{
    // Basis of the plane; points are ordered by monotone chain in it.
    Vec3d axisU = std::fabs(normal.x) < 0.9 ? Cross(normal, Vec3d(1.0, 0.0, 0.0)) : Cross(normal, Vec3d(0.0, 1.0, 0.0));
    axisU = axisU * (1.0 / std::sqrt(Dot(axisU, axisU)));
    Vec3d axisV = Cross(normal, axisU);
    Array<uint32_t> order(p.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto u = [&](uint32_t i) { return Dot(p[i], axisU); };
    auto v = [&](uint32_t i) { return Dot(p[i], axisV); };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return u(a) != u(b) ? u(a) < u(b) : v(a) < v(b);
    });
    // Twice the signed area of the triangle o, a, b in the plane's basis. Only left turns are
    // positive, so the loops below drop collinear points as well as right turns.
    auto turn = [&](uint32_t o, uint32_t a, uint32_t b) {
        return (u(a) - u(o)) * (v(b) - v(o)) - (v(a) - v(o)) * (u(b) - u(o));
    };
    Array<uint32_t> polygon(2 * order.size() + 1);
    size_t k = 0;
    for (uint32_t i : order) {
        while (k >= 2 && turn(polygon[k - 2], polygon[k - 1], i) <= 0.0)
            --k;
        polygon[k++] = i;
    }
    // Walks back for the upper chain. The bound `lower` protects the end of the lower chain from
    // removal. A unit square with a point at its centre ends with k = 5, the start being stored
    // twice, and so gives four corners.
    for (size_t i = order.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(polygon[k - 2], polygon[k - 1], order[i]) <= 0.0)
            --k;
        polygon[k++] = order[i];
    }
    polygon.resize(k - 1);  // counter-clockwise around the normal, the first point not repeated
    if (polygon.size() < 3)
        return false;
    Array<uint32_t> triangles;
    // Each fan triangle is stored with both windings, giving 2 * (n - 2) triangles, four for a
    // square. Triangle 0 thus faces along the normal and triangle 1 against it, matching the plane
    // numbers below.
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        uint32_t a = polygon[0], b = polygon[i], c = polygon[i + 1];
        triangles.insert(triangles.end(), {a, b, c});
        triangles.insert(triangles.end(), {a, c, b});
    }
    CompactHull(p, triangles, hull);
    // Both faces lie on one plane, written as exact negations so that a ray meets them at one distance.
    double d = Dot(normal, p[polygon[0]]);
    AddPlane(hull, normal, d, 0);
    AddPlane(hull, -normal, -d, 1);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec3d& a = p[polygon[i]];
        const Vec3d& b = p[polygon[(i + 1) % polygon.size()]];
        // For a counter-clockwise outline this points away from the polygon: an edge along +x with
        // normal +z gives -y.
        Vec3d outward = Cross(b - a, normal);
        outward = outward * (1.0 / std::sqrt(Dot(outward, outward)));
        AddPlane(hull, outward, Dot(outward, a), NxConvexPlane::kNoFace);
    }
    return true;
}

}  // namespace

// Every input point is compared exactly with those already kept, so nearly equal points stay
// separate and are left to the tolerances. The cost of this step grows with the square of the
// count.
bool BuildConvexHull(const Vector3f* points, uint32_t count, ConvexHull& hull)
{
    Array<Vec3d> p;
    p.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Vec3d point(points[i]);
        bool duplicate = false;
        for (const Vec3d& q : p)
            if (q.x == point.x && q.y == point.y && q.z == point.z) {
                duplicate = true;
                break;
            }
        if (!duplicate)
            p.push_back(point);
    }
    if (p.size() < 3)
        return false;

    double scale = 0.0;
    for (const Vec3d& q : p)
        scale = std::max(scale, std::max(std::fabs(q.x), std::max(std::fabs(q.y), std::fabs(q.z))));
    // Scales with the largest coordinate: for 100 it is 1e-7, and the set counts as flat up to a
    // height of 1e-4.
    const double epsilon = 1e-9 * (scale > 0.0 ? scale : 1.0);

    uint32_t i0 = 0, i1 = 0, i2 = 0, i3 = 0;
    // A point of least x, the point farthest from it and the one farthest from their line span a
    // wide base, which keeps its normal well defined.
    for (uint32_t i = 1; i < p.size(); ++i)
        if (p[i].x < p[i0].x)
            i0 = i;
    double best = 0.0;
    for (uint32_t i = 0; i < p.size(); ++i) {
        Vec3d offset = p[i] - p[i0];
        if (Dot(offset, offset) > best) {
            best = Dot(offset, offset);
            i1 = i;
        }
    }
    best = 0.0;
    for (uint32_t i = 0; i < p.size(); ++i) {
        Vec3d n = Cross(p[i1] - p[i0], p[i] - p[i0]);
        if (Dot(n, n) > best) {
            best = Dot(n, n);
            i2 = i;
        }
    }
    // The cross product's length is the base edge's length times the distance from its line, so
    // this compares that distance with epsilon.
    if (std::sqrt(best) <= epsilon * std::sqrt(Dot(p[i1] - p[i0], p[i1] - p[i0])))
        return false;  // all points on one line
    Vec3d baseNormal = Cross(p[i1] - p[i0], p[i2] - p[i0]);
    baseNormal = baseNormal * (1.0 / std::sqrt(Dot(baseNormal, baseNormal)));
    best = 0.0;
    for (uint32_t i = 0; i < p.size(); ++i) {
        double height = std::fabs(Dot(baseNormal, p[i] - p[i0]));
        if (height > best) {
            best = height;
            i3 = i;
        }
    }
    if (best <= epsilon * 1000.0)
        return BuildFlatHull(p, baseNormal, hull);

    Array<HullFace> faces;
    // Swapping two corners reverses the base's winding; the three side faces below use the same
    // corners and so turn outward with it.
    if (Dot(baseNormal, p[i3] - p[i0]) > 0.0)
        std::swap(i1, i2);  // the base must face away from the apex
    faces.push_back(MakeFace(p, i0, i1, i2));
    faces.push_back(MakeFace(p, i0, i3, i1));
    faces.push_back(MakeFace(p, i1, i3, i2));
    faces.push_back(MakeFace(p, i2, i3, i0));

    Array<DirectedEdge> edges;
    Array<uint32_t> visible;
    for (uint32_t i = 0; i < p.size(); ++i) {
        if (i == i0 || i == i1 || i == i2 || i == i3)
            continue;
        visible.clear();
        // Points within epsilon of a face count as inside, which avoids slivers from rounding.
        for (uint32_t f = 0; f < faces.size(); ++f)
            if (faces[f].alive && Dot(faces[f].normal, p[i]) - faces[f].d > epsilon)
                visible.push_back(f);
        if (visible.empty())
            continue;
        edges.clear();
        for (uint32_t f : visible) {
            faces[f].alive = false;
            for (int k = 0; k < 3; ++k)
                edges.push_back(DirectedEdge{faces[f].v[k], faces[f].v[(k + 1) % 3]});
        }
        std::sort(edges.begin(), edges.end());
        // An edge shared by two visible faces appears in both directions and is skipped; the
        // others form the horizon. If 0-1-2 and 0-2-3 are visible, 2-0 and 0-2 cancel and four
        // edges each get a new face. Keeping the edge's direction keeps the new face outward.
        for (const DirectedEdge& edge : edges) {
            DirectedEdge reverse{edge.to, edge.from};
            if (!std::binary_search(edges.begin(), edges.end(), reverse))
                faces.push_back(MakeFace(p, edge.from, edge.to, i));
        }
    }

    Array<uint32_t> triangles;
    // Pointers into faces are usable because no face is added from here on.
    Array<const HullFace*> kept;
    for (const HullFace& face : faces)
        if (face.alive) {
            triangles.insert(triangles.end(), {face.v[0], face.v[1], face.v[2]});
            kept.push_back(&face);
        }
    CompactHull(p, triangles, hull);
    // f counts degenerate faces too, so plane numbers stay in step with the triangles.
    for (uint32_t f = 0; f < kept.size(); ++f)
        if (Dot(kept[f]->normal, kept[f]->normal) > 0.0)
            AddPlane(hull, kept[f]->normal, kept[f]->d, f);
    return true;
}

// The winding is taken as given, so planes face outward only if the triangles do. Indices must be
// below pointCount, as they address the points directly.
bool HullFromTriangles(const Vector3f* points, uint32_t pointCount, const uint32_t* indices, uint32_t triangleCount,
                       ConvexHull& hull)
{
    Array<Vec3d> p(pointCount);
    for (uint32_t i = 0; i < pointCount; ++i)
        p[i] = Vec3d(points[i]);
    Array<uint32_t> triangles(indices, indices + size_t(triangleCount) * 3);
    CompactHull(p, triangles, hull);
    for (uint32_t f = 0; f < triangleCount; ++f) {
        HullFace face = MakeFace(p, indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]);
        if (Dot(face.normal, face.normal) > 0.0)
            AddPlane(hull, face.normal, face.d, f);
    }
    return !hull.planes.empty();
}

}  // namespace nxkit

// Exact ray tests of the kit's primitives.
#include "Platform/PhysX/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace nxkit {
namespace {

/// Entering a solid from its inside: distance 0, the normal against the ray.
void SetInsideHit(const Vec3d& dir, LocalHit& hit)
{
    hit.distance = 0.0;
    // The normal has unit length only if dir has.
    hit.normal = -dir;
    hit.faceIndex = 0;
    hit.u = hit.v = 0.0;
}

/// The nearest t >= 0 where the ray enters the sphere around centre, or false.
bool EnterSphere(const Vec3d& origin, const Vec3d& dir, const Vec3d& centre, double radius, double& t, bool& inside)
{
    // Working relative to the centre, c is negative inside and zero on the surface; both count as
    // inside. The formulas below leave out the squared length of dir, so dir must be a unit
    // vector.
    Vec3d m = origin - centre;
    double c = Dot(m, m) - radius * radius;
    inside = c <= 0.0;
    if (inside) {
        t = 0.0;
        return true;
    }
    // From outside, a positive b means that the ray is already moving away from the centre and
    // can't enter.
    double b = Dot(m, dir);
    if (b > 0.0)
        return false;
    // Distance of the centre from the ray, computed from the closest point for accuracy.
    Vec3d closest = m - dir * b;
    // From (0, 0, -5) along +Z at radius 2, b is -5, closest is the centre itself, the
    // discriminant is 4 and t is 5 - 2 = 3.
    double discriminant = radius * radius - Dot(closest, closest);
    if (discriminant < 0.0)
        return false;
    t = -b - std::sqrt(discriminant);
    // Rounding can push the entry of a start just outside the surface slightly below zero.
    if (t < 0.0)
        t = 0.0;
    return true;
}

}  // namespace

// Narrows the interval the caller passes in, so enter and leave must be set beforehand. On false
// they may already have been changed.
bool ClipRayToWidenedBox(const Vec3d& origin, const Vec3d& dir, const MinMaxAABB& box, double& enter, double& leave)
{
    for (int axis = 0; axis < 3; ++axis) {
        // The margin grows with the coordinates, as rounding does: a side from -10 to 10 gets 1e-6
        // * 21 = 0.000021. It also gives a flat box some thickness.
        const double margin = 1e-6 * (1.0 + std::fabs(double(box.m_Max[axis])) + std::fabs(double(box.m_Min[axis])));
        const double low = double(box.m_Min[axis]) - margin, high = double(box.m_Max[axis]) + margin;
        // A ray parallel to this pair of faces never crosses them, so only its start decides;
        // dividing could give 0/0.
        if (dir[axis] == 0.0) {
            if (origin[axis] < low || origin[axis] > high)
                return false;
            continue;
        }
        double t0 = (low - origin[axis]) / dir[axis], t1 = (high - origin[axis]) / dir[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// The box is centred on the origin. Each axis gives the interval in which the ray is between its
// two faces, and the ray is in the box where all three overlap. With half extents 1, a ray from
// (-3, 0.5, 0) along +X has the x interval 2 to 4, so it hits at 2 with normal -X.
bool RaycastBox(const Vec3d& origin, const Vec3d& dir, const Vec3d& halfExtents, double maxDistance, LocalHit& hit)
{
    double enter = -INFINITY, exit = INFINITY;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        double o = origin[axis], d = dir[axis], h = halfExtents[axis];
        if (d == 0.0) {
            if (o < -h || o > h)
                return false;
            continue;
        }
        double t1 = (-h - o) / d, t2 = (h - o) / d;
        double near = t1 < t2 ? t1 : t2, far = t1 < t2 ? t2 : t1;
        // The strict comparison keeps the earlier axis on a tie, so a ray through an edge gets the
        // normal of x before y before z.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        if (far < exit)
            exit = far;
        if (enter > exit)
            return false;
    }
    if (exit < 0.0)
        return false;
    // The box was entered behind the start, so the start is inside; enterAxis is still -1 when dir
    // is zero. Such a hit is reported whatever maxDistance is. A start on a face heading inwards
    // has enter 0 and gets that face's normal.
    if (enter < 0.0 || enterAxis < 0) {
        SetInsideHit(dir, hit);
        return true;
    }
    if (enter > maxDistance)
        return false;
    hit.distance = enter;
    hit.normal = Vec3d(0.0, 0.0, 0.0);
    double sign = dir[enterAxis] > 0.0 ? -1.0 : 1.0;
    (enterAxis == 0 ? hit.normal.x : enterAxis == 1 ? hit.normal.y : hit.normal.z) = sign;
    hit.faceIndex = 0;
    hit.u = hit.v = 0.0;
    return true;
}

bool RaycastSphere(const Vec3d& origin, const Vec3d& dir, double radius, double maxDistance, LocalHit& hit)
{
    double t;
    bool inside;
    if (!EnterSphere(origin, dir, Vec3d(), radius, t, inside) || t > maxDistance)
        return false;
    // A zero radius can't be divided by for the normal, so it borrows the inside normal.
    // SetInsideHit zeroes the distance, which is why t is written back after it.
    if (inside || radius <= 0.0) {
        SetInsideHit(dir, hit);
        hit.distance = t;
        return true;
    }
    hit.distance = t;
    hit.normal = (origin + dir * t) * (1.0 / radius);
    hit.faceIndex = 0;
    hit.u = hit.v = 0.0;
    return true;
}

// The capsule stands along Y around the origin; halfHeight reaches to the centres of the end
// spheres, not to the tips. dir must be a unit vector for EnterSphere.
bool RaycastCapsule(const Vec3d& origin, const Vec3d& dir, double radius, double halfHeight, double maxDistance,
                    LocalHit& hit)
{
    Vec3d top(0.0, halfHeight, 0.0), bottom(0.0, -halfHeight, 0.0);
    Vec3d closest = ClosestPointOnSegment(origin, bottom, top);
    Vec3d offset = origin - closest;
    if (Dot(offset, offset) <= radius * radius) {
        SetInsideHit(dir, hit);
        return true;
    }
    // The capsule is the union of its two end spheres and its cylinder; the ray enters the union
    // where it enters the first of them.
    double best = INFINITY;
    Vec3d bestNormal;
    for (const Vec3d& centre : {bottom, top}) {
        double t;
        bool inside;
        if (EnterSphere(origin, dir, centre, radius, t, inside) && t < best) {
            best = t;
            bestNormal = origin + dir * t - centre;
        }
    }
    double a = dir.x * dir.x + dir.z * dir.z;
    // A ray parallel to Y has a = 0 and can enter only through an end sphere.
    if (a > 0.0) {
        double b = origin.x * dir.x + origin.z * dir.z;
        double c = origin.x * origin.x + origin.z * origin.z - radius * radius;
        double discriminant = b * b - a * c;
        if (discriminant >= 0.0) {
            // The smaller root is the entry. At radius 1, from (-4, 0, 0) along +X, a is 1, b is
            // -4 and c is 15, so the discriminant is 1 and t is 3.
            double t = (-b - std::sqrt(discriminant)) / a;
            double y = origin.y + t * dir.y;
            // Beyond halfHeight the endless cylinder is no part of the capsule; the end spheres
            // cover that stretch.
            if (t >= 0.0 && y >= -halfHeight && y <= halfHeight && t < best) {
                best = t;
                Vec3d p = origin + dir * t;
                bestNormal = Vec3d(p.x, 0.0, p.z);
            }
        }
    }
    if (!(best <= maxDistance))
        return false;
    // bestNormal is still as long as the radius here; with a radius of 0 it may have no direction,
    // and -dir stands in.
    double length = std::sqrt(Dot(bestNormal, bestNormal));
    hit.distance = best;
    hit.normal = length > 0.0 ? bestNormal * (1.0 / length) : -dir;
    hit.faceIndex = 0;
    hit.u = hit.v = 0.0;
    return true;
}

bool RaycastPlane(const Vec3d& origin, const Vec3d& dir, const Vec3d& normal, double d, double maxDistance,
                  LocalHit& hit)
{
    // The plane bounds a solid half-space: points with Dot(normal, x) up to d are inside.
    double height = Dot(normal, origin) - d;
    if (height <= 0.0) {
        SetInsideHit(dir, hit);
        return true;
    }
    double approach = Dot(normal, dir);
    if (approach >= 0.0)
        return false;
    // With normal +Y and d = 1, a ray from y = 4 with dir (0, -0.6, 0.8) has height 3 and approach
    // -0.6, so t is 5.
    double t = -height / approach;
    if (t > maxDistance)
        return false;
    hit.distance = t;
    hit.normal = normal;
    hit.faceIndex = 0;
    hit.u = hit.v = 0.0;
    return true;
}

bool RaycastTriangle(const Vec3d& origin, const Vec3d& dir, const Vec3d& a, const Vec3d& b, const Vec3d& c,
                     bool doubleSided, double maxDistance, LocalHit& hit)
{
    Vec3d edge1 = b - a, edge2 = c - a;
    Vec3d normal = Cross(edge1, edge2);
    double facing = Dot(normal, dir);
    // Facing is negative when the ray meets the front. Zero covers both a parallel ray and a
    // triangle without area, whose normal could not be normalised below.
    if (facing == 0.0 || (facing > 0.0 && !doubleSided))
        return false;
    Vec3d p = Cross(dir, edge2);
    double determinant = Dot(edge1, p);
    if (determinant == 0.0)
        return false;
    double inverse = 1.0 / determinant;
    Vec3d s = origin - a;
    double u = Dot(s, p) * inverse;
    if (u < 0.0 || u > 1.0)
        return false;
    Vec3d q = Cross(s, edge1);
    double v = Dot(dir, q) * inverse;
    // The hit is a + edge1 * u + edge2 * v, so u + v above 1 lies past the edge from b to c.
    if (v < 0.0 || u + v > 1.0)
        return false;
    double t = Dot(edge2, q) * inverse;
    if (t < 0.0 || t > maxDistance)
        return false;
    double length = std::sqrt(Dot(normal, normal));
    hit.distance = t;
    // The normal stays on the winding's front side even when a double-sided test hits the back.
    hit.normal = normal * (1.0 / length);
    hit.u = u;
    hit.v = v;
    return true;
}

Vec3d ClosestPointOnSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    Vec3d ab = b - a;
    double lengthSquared = Dot(ab, ab);
    if (lengthSquared == 0.0)
        return a;
    double t = Dot(p - a, ab) / lengthSquared;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return a + ab * t;
}

// Finds which part of the triangle is nearest by ruling out corners, then edges, and projects onto
// the face if none applies. The later tests rely on the earlier ones having failed, so their order
// matters.
Vec3d ClosestPointOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    Vec3d ab = b - a, ac = c - a, ap = p - a;
    double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    Vec3d bp = p - b;
    double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    double vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab. For a (0, 0, 0), b (4, 0, 0), c (0, 4, 0) and p (1, -2,
    // 0), d1 is 4, d3 is -12 and vc is -128, giving 4 / 16 of the way: (1, 0, 0).
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + ab * (d1 / (d1 - d3));
    Vec3d cp = p - c;
    double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + ac * (d2 / (d2 - d6));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are the unscaled weights of a, b and c; dividing by their sum makes them add
    // up to 1.
    double denominator = 1.0 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace nxkit

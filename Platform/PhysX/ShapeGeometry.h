// Exact ray and sphere tests against the kit's primitives, in the primitive's own frame and in
// double precision, so that thin and flat shapes (a box of zero thickness) are hit exactly.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace nxkit {

struct Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;
    Vec3d() = default;
    Vec3d(double inX, double inY, double inZ) : x(inX), y(inY), z(inZ) {}
    explicit Vec3d(const Vector3f& v) : x(v.x), y(v.y), z(v.z) {}
    Vector3f ToFloat() const { return Vector3f(float(x), float(y), float(z)); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
inline Vec3d operator+(const Vec3d& a, const Vec3d& b) { return Vec3d(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3d operator-(const Vec3d& a, const Vec3d& b) { return Vec3d(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3d operator-(const Vec3d& a) { return Vec3d(-a.x, -a.y, -a.z); }
inline Vec3d operator*(const Vec3d& a, double s) { return Vec3d(a.x * s, a.y * s, a.z * s); }
inline double Dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3d Cross(const Vec3d& a, const Vec3d& b)
{
    return Vec3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/// A ray hit in the primitive's frame. A ray starting inside a solid primitive hits at distance 0
/// with the normal against the ray.
struct LocalHit {
    double distance = 0.0;
    Vec3d normal;
    uint32_t faceIndex = 0;
    double u = 0.0, v = 0.0;
    /// The material of the face hit when the face has one of its own (height fields); -1: the shape's.
    int32_t materialIndex = -1;
};

/// Narrows [enter, leave] to the part of the ray origin + t * dir inside the box widened by a hair
/// relative to its coordinates, so that rounding never loses a hit on a face; false when nothing
/// is left.
bool ClipRayToWidenedBox(const Vec3d& origin, const Vec3d& dir, const MinMaxAABB& box, double& enter, double& leave);
/// Box of half extents h centred at the origin; zero extents are allowed.
bool RaycastBox(const Vec3d& origin, const Vec3d& dir, const Vec3d& halfExtents, double maxDistance, LocalHit& hit);
bool RaycastSphere(const Vec3d& origin, const Vec3d& dir, double radius, double maxDistance, LocalHit& hit);
/// Capsule around the segment from (0, -halfHeight, 0) to (0, halfHeight, 0).
bool RaycastCapsule(const Vec3d& origin, const Vec3d& dir, double radius, double halfHeight, double maxDistance,
                    LocalHit& hit);
/// Half-space n . x <= d (n unit length).
bool RaycastPlane(const Vec3d& origin, const Vec3d& dir, const Vec3d& normal, double d, double maxDistance,
                  LocalHit& hit);
/// Triangle (a, b, c), its front the side (b - a) x (c - a) points to. Fills distance, u and v
/// (the hit is (1 - u - v) a + u b + v c) and the front normal; back faces are hit only when
/// doubleSided is set.
bool RaycastTriangle(const Vec3d& origin, const Vec3d& dir, const Vec3d& a, const Vec3d& b, const Vec3d& c,
                     bool doubleSided, double maxDistance, LocalHit& hit);

/// The point of triangle (a, b, c) closest to p.
Vec3d ClosestPointOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c);
/// The point of segment (a, b) closest to p.
Vec3d ClosestPointOnSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b);

}  // namespace nxkit

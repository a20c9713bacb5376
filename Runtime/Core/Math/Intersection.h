// Intersection tests for culling and picking: box against box, sphere and plane sets; ray, segment
// and plane. Each comparison keeps its stated strictness, because culling depends on it: a box
// that only touches a plane from its outer side still counts as visible.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Sphere.h"

/// Overlap on every axis, strict: touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
/// Overlap on every axis, touching included.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
/// SqrDistancePointAABB(centre) < radius², strict.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
/// False as soon as a plane has the whole box behind it (n·c + d + r < 0); true for count < 1.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count);
/// The six frustum planes (left, right, bottom, top, near, far, normals inward).
bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6]);
/// Tests plane k when bit k of mask is set; mask 0 gives true.
bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask);
/// -s for the violated plane (signed distance s < 0) nearest to p; 0 when p is behind none.
float NearestViolatedPlaneDistance(const Vector3f& p, const Plane* planes, int count);
/// False with t untouched when the ray runs parallel to the plane (|n·dir| < 1e-6); otherwise t is
/// stored and the result is t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t);
/// The point where segment a-b crosses the plane, 0 ≤ t ≤ 1; false when parallel or outside.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& result);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Frustum helpers for the shadow and light code: frustum corners and slices, bounding spheres,
// the spot-light pyramid, the convex polygon clipper, projected bounds of clipped polygons and the
// box-clipped, extruded frustum hull. Frustum corners come in ring order: 0-3 the near face at
// clip (x, y) = (-1,-1), (+1,-1), (+1,+1), (-1,+1), 4-7 the far face in the same order.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"

/// The clip-cube corners through the full matrix (clip space to the target space) with the
/// perspective divide; a corner whose |w| is not above 1e-7 becomes (0, 0, 0).
void FrustumCornersFromMatrix(const Matrix4x4f& clipToTarget, Vector3f corners[8]);
/// The sub-frustum between fractions f1 and f2 of the way from the near to the far face. out may
/// be corners.
void SliceFrustumCorners(const Vector3f corners[8], float f1, float f2, Vector3f out[8]);
/// A sphere around frustum corners 0, 3, 5 and 7: one of the two diameter spheres when it holds
/// the other pair, else their circumsphere.
void BoundingSphereOfFrustumCorners(const Vector3f corners[8], Vector3f& center, float& radius);
/// The sphere through four points, from five 4x4 determinants in double precision. The points
/// must not be coplanar (that gives a non-finite sphere).
void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& center, float& radius);
/// The light's position, then the four far corners of a pyramid of the given range whose half
/// width is range / divisor, along the matrix's z axis.
void SpotLightPyramidPoints(float range, float divisor, const Matrix4x4f& m, Vector3f points[5]);
/// Narrows [tmin, tmax] for the ray p - t·v against a·t ≤ b; false when the range becomes empty.
bool ClipSlabRange(float a, float b, float& tmin, float& tmax);

/// Keeps the part of a convex polygon on the front side of the plane (distance 0 counts as front).
/// Writes outCount vertices to out and appends each crossing point to edgePoints (edgeCount grows).
/// out needs room for 2·count vertices; output and edge counts stop at 255. False when fewer than
/// three vertices come in or none is left.
bool ClipPolygonByPlane(uint8_t count, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                        Vector3f* out, uint8_t& edgeCount, Vector3f* edgePoints);
/// Clips each polygon (counts[i] vertices, packed one polygon after another) by the plane,
/// projects the remaining vertices through m with the perspective divide and grows bounds by them;
/// then clamps min.x, min.y up to -1 and max.x, max.y down to 1.
void ProjectClippedPolygonsBounds(const uint8_t* counts, int polygonCount, const Vector3f* vertices,
                                  const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds);
/// Appends to points the hull of the frustum clipped by the box, each hull point followed by the
/// point where the ray from it against direction leaves the box. A frustum outside the box appends
/// nothing.
void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                dynamic_array<Vector3f>& points);

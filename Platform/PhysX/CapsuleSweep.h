// Sweeps of a capsule against the kit's shapes: the first contact of the capsule moving along a
// direction. Convex pieces (boxes, spheres, capsules, convex meshes, the triangles of a mesh or a
// height field) are met by conservative advancement over the exact distance between the capsule's
// segment and the piece; planes in closed form. Double precision throughout.
#pragma once

#include "Platform/PhysX/ShapeGeometry.h"

class NxShape;

namespace nxkit {

/// A capsule: the segment between its two sphere centres and its radius.
struct SweptCapsule {
    Vec3d bottom, top;
    double radius = 0.0;
};

/// The first contact of a sweep: the distance moved before it, the obstacle's surface point and
/// the unit normal pointing from the obstacle toward the capsule.
struct SweepContact {
    double distance = 0.0;
    Vec3d point;
    Vec3d normal;
};

/// Distance within which a capsule counts as touching a shape.
inline constexpr double kSweepContactTolerance = 1e-6;

/// The first contact of the capsule moving by up to maxDistance along the unit direction. A piece
/// the capsule's segment already lies in is passed (nothing can slide it out), as is a piece the
/// capsule touches while moving along or away from it. Wheels are never met.
bool SweepCapsule(const SweptCapsule& capsule, const Vec3d& dir, double maxDistance, NxShape& shape,
                  SweepContact& contact);

/// The distance between the segment (a0, a1) and the convex hull of the points, the closest
/// point of each; false when they overlap (distance 0).
bool SegmentHullDistance(const Vec3d& a0, const Vec3d& a1, const Vec3d* points, int count, double& distance,
                         Vec3d& onSegment, Vec3d& onHull);

}  // namespace nxkit

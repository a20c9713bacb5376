// How a cloth particle keeps off a shape of the scene: out of spheres, capsules, boxes, planes and
// convex hulls to the cloth's thickness; on the side of a triangle mesh's surface it came from;
// above a height field, whose solid lies below its surface.
#pragma once

#include "Platform/PhysX/NxMath.h"

class NxShape;

namespace nxkit {

/// A particle's push off a shape, in world space.
struct ClothContact {
    /// Out of the shape, towards the particle.
    Vector3f normal;
    /// On the shape's surface, where the push acts on it.
    Vector3f point;
};

/// Moves the particle at `position` (which was at `previous` at the start of the sub-step) out of
/// the shape at its world pose to `thickness`; true, with the contact, when it moved. Wheel
/// shapes take no cloth.
bool PushParticleOffShape(const NxShape& shape, const NxPose& pose, const Vector3f& previous, float thickness,
                          Vector3f& position, ClothContact& contact);

}  // namespace nxkit

// The engine-wide ray queries as other modules use them without knowing the physics kit: one ray
// (lens-flare occlusion) and batches of segments (particle collision, possibly from worker
// threads). The physics module implements it (PhysXRaycast) and publishes it while the kit runs.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

struct NxRay;

/// One segment of a batch raycast: an integer the cast does not read, then its start and end points.
struct RaycastSegment {
    int32_t index;
    Vector3f start;
    Vector3f end;
};

/// What the interface reports of a hit.
struct RaycastInterfaceHit {
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID = 0;
    /// The attached rigidbody's instance ID, or the collider's when there is none.
    int32_t bodyInstanceID = 0;
};

/// A batch hit: the index of the segment in the batch and its hit.
struct RaycastSegmentHit {
    uint32_t segmentIndex;
    RaycastInterfaceHit hit;
};

class IRaycast {
public:
    virtual ~IRaycast() {}
    /// Appends one entry per segment that hits a non-trigger collider (the nearest one) and
    /// answers the number of entries written.
    virtual int BatchIntersect(const std::vector<RaycastSegment>& segments, std::vector<RaycastSegmentHit>& hits,
                               uint32_t layerMask, bool staticOnly) = 0;
    /// The closest hit of the ray (unit direction) within maxDistance.
    virtual bool Raycast(const NxRay& ray, float maxDistance, uint32_t layerMask, RaycastInterfaceHit& hit) = 0;
};

/// The corners of the box around every end point; min +infinity and max -infinity when empty.
void BoundsOfSegments(const std::vector<RaycastSegment>& segments, Vector3f& min, Vector3f& max);
/// Whether the min/max box touches (edges included) any of the `count` boxes.
bool BoxIntersectsAnyBox(const Vector3f& min, const Vector3f& max, const AABB* boxes, int count);

// The raycast interface over the main scene. Batched casts may come from worker threads: the
// per-shape raycasts are serialised by one lock, the scene query before them is not locked.
#pragma once

#include "Runtime/Core/Threads/LightweightLock.h"
#include "Runtime/Physics/IRaycast.h"

class PhysXRaycast : public IRaycast {
public:
    /// The candidate shapes of a batch start with room for this many; a batch with more grows
    /// the buffer to the count the scene reports, so no shape is left untested.
    enum { kInitialCandidateCapacity = 256 };

    int BatchIntersect(const std::vector<RaycastSegment>& segments, std::vector<RaycastSegmentHit>& hits,
                       uint32_t layerMask, bool staticOnly) override;
    bool Raycast(const NxRay& ray, float maxDistance, uint32_t layerMask, RaycastInterfaceHit& hit) override;

private:
    LightweightLock m_Lock;
};

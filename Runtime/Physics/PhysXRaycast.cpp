// Single and batched ray queries for the modules that do not know the kit.
#include "Runtime/Physics/PhysXRaycast.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {
/// Widening of the query boxes on every side.
const float kBoxEpsilon = 1e-5f;
/// Segments no longer than this are skipped.
const float kMinimumSegmentLength = 1e-6f;
// Asks for the two values that BatchIntersect reads from the kit's hit, the point and the normal.
const uint32_t kImpactAndNormalHints = NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL;

void FillInterfaceHit(const Collider& collider, const Vector3f& point, const Vector3f& normal, RaycastInterfaceHit& hit)
{
    hit.point = point;
    hit.normal = normal;
    hit.colliderInstanceID = collider.GetInstanceID();
    // The body is the rigidbody whose actor holds the shape, so that the child colliders of one
    // body count as that body; a collider on a static actor of its own is its own body.
    const Rigidbody* body = collider.GetRigidbody();
    // Two child colliders of one rigidbody therefore report different collider IDs but the same
    // body ID.
    hit.bodyInstanceID = body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}
}  // namespace

bool PhysXRaycast::Raycast(const NxRay& ray, float maxDistance, uint32_t layerMask, RaycastInterfaceHit& hit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit found;
    // The order matters: the manager is tested before it is used, and the collider only after a
    // successful cast. On false, hit keeps what the caller had in it.
    if (manager == nullptr || !manager->Raycast(ray, maxDistance, found, layerMask) || found.collider == nullptr)
        return false;
    FillInterfaceHit(*found.collider, found.point, found.normal, hit);
    return true;
}

// One overlap query around all segments gathers the candidate shapes, then each segment is cast
// against those whose boxes it touches. Entries are appended to hits without clearing it, at most
// one per segment and in segment order; the result counts only the new ones.
int PhysXRaycast::BatchIntersect(const std::vector<RaycastSegment>& segments, std::vector<RaycastSegmentHit>& hits,
                                 uint32_t layerMask, bool staticOnly)
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr || segments.empty())
        return 0;
    Vector3f min, max;
    BoundsOfSegments(segments, min, max);
    const Vector3f widen(kBoxEpsilon, kBoxEpsilon, kBoxEpsilon);
    const MinMaxAABB queryBounds(min - widen, max + widen);
    const NxShapesType shapeType = staticOnly ? NX_STATIC_SHAPES : NX_ALL_SHAPES;

    // Temporary arrays, freed at the end of the cast.
    dynamic_array<NxShape*> shapes(kInitialCandidateCapacity, kMemTempAlloc);
    uint32_t count = scene->overlapAABBShapes(queryBounds, shapeType, uint32_t(shapes.size()), shapes.data(), nullptr,
                                              layerMask);
    // The returned count can exceed the array, in which case the array grows to that size and the
    // query runs again. The clamp after it keeps the loops below inside the array whatever the
    // second query reports.
    if (count > shapes.size())
    {
        shapes.resize_initialized(count);
        count = scene->overlapAABBShapes(queryBounds, shapeType, uint32_t(shapes.size()), shapes.data(), nullptr,
                                         layerMask);
        count = std::min<uint32_t>(count, uint32_t(shapes.size()));
    }
    dynamic_array<AABB> boxes(count, kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
    {
        MinMaxAABB bounds;
        shapes[i]->getWorldBounds(bounds);
        // Stored as centre and half size: bounds from 0 to 2 on an axis give centre 1 and half
        // size 1.00001. The widening gives flat shapes some thickness, so that touching boxes are
        // not lost to rounding.
        boxes[i] = AABB((bounds.m_Min + bounds.m_Max) * 0.5f, (bounds.m_Max - bounds.m_Min) * 0.5f + widen);
    }

    int entries = 0;
    for (size_t index = 0; index < segments.size(); ++index)
    {
        const RaycastSegment& segment = segments[index];
        const Vector3f segmentMin(std::min(segment.start.x, segment.end.x), std::min(segment.start.y, segment.end.y),
                                  std::min(segment.start.z, segment.end.z));
        const Vector3f segmentMax(std::max(segment.start.x, segment.end.x), std::max(segment.start.y, segment.end.y),
                                  std::max(segment.start.z, segment.end.z));
        // A cheap rejection before the square root and the casts: most of the work is skipped for
        // a segment whose box meets no candidate.
        if (!BoxIntersectsAnyBox(segmentMin, segmentMax, boxes.data(), int(count)))
            continue;
        const Vector3f direction = segment.end - segment.start;
        const float length = Magnitude(direction);
        // Written as a negated comparison so that a NaN length is skipped as well. It also
        // protects the division below from zero.
        if (!(length > kMinimumSegmentLength))
            continue;
        const NxRay ray(segment.start, direction / length);
        const Vector3f halfDirection = direction * 0.5f;
        // For a segment from (0, 0, 0) to (0, 0, 4) the centre is (0, 0, 2) and the half size is 2
        // along z and 0.00001 along x and y.
        const AABB rayBox(segment.start + halfDirection, Abs(halfDirection) + widen);

        bool found = false;
        float nearest = 0.0f;
        RaycastInterfaceHit best;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!IntersectAABBAABBInclusive(rayBox, boxes[i]))
                continue;
            NxRaycastHit kitHit;
            // The lock is held for the kit's cast alone and released before any continue, so no
            // path leaves the loop body with it held.
            m_Lock.Lock();
            const bool hit = shapes[i]->raycast(ray, length, kImpactAndNormalHints, kitHit, false);
            m_Lock.Unlock();
            const Collider* collider = static_cast<const Collider*>(shapes[i]->userData);
            // Triggers are dropped after the cast and before the distance test, so one lying in
            // front does not hide the solid collider behind it.
            if (!hit || collider == nullptr || collider->GetIsTrigger())
                continue;
            // Squared distances are enough to find the nearest hit: 2 and 3 units away compare as
            // 4 and 9. On a tie the earlier candidate stays.
            const float distance = SqrMagnitude(kitHit.worldImpact - segment.start);
            if (!found || distance < nearest)
            {
                found = true;
                nearest = distance;
                FillInterfaceHit(*collider, kitHit.worldImpact, kitHit.worldNormal, best);
            }
        }
        if (found)
        {
            // The index ties the entry to its segment, since segments without a hit leave no entry
            // and positions in hits do not match those in segments.
            hits.push_back(RaycastSegmentHit{uint32_t(index), best});
            ++entries;
        }
    }
    return entries;
}

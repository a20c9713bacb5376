// The 2D world's queries: colliders containing a point, colliders along a segment, and the
// colliders a 3D ray meets when each lies in the plane z = its depth.
#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DVectorMath.h"

namespace {

// Finds colliders at a point, along a segment or along a 3D ray, with one shared filter on
// triggers, layer and depth. The library passes candidate fixtures to a callback object, which
// adds a collider once however many of its fixtures match. RaycastAll first asks OverlapPointAll
// for the colliders around its start and then casts the segment. GetRayIntersection flattens the
// ray to x and y, takes its candidates from RaycastAll, and tests each one again at that
// collider's own depth.
const float kLargestDepth = std::numeric_limits<float>::max();
/// Segments whose squared length is at most this are points.
const float kDegenerateSegmentLengthSquared = 1.4210855e-14f;
/// The length an infinite 3D ray is followed for.
const float kInfiniteRayLength = 100000.0f;
/// Rays closer than this to parallel to the world's plane meet nothing.
const float kParallelEpsilon = 1e-6f;

struct DepthRange {
    float minimum, maximum;
};

DepthRange NormalizedDepthRange(float minimum, float maximum)
{
    if (minimum == -std::numeric_limits<float>::infinity())
        minimum = -kLargestDepth;
    if (maximum == std::numeric_limits<float>::infinity())
        maximum = kLargestDepth;
    // The ends may come in either order, 5 and -2 becoming -2 .. 5. GetRayIntersection relies on
    // this when its ray runs towards smaller z.
    if (!(minimum < maximum))
        std::swap(minimum, maximum);
    return {minimum, maximum};
}

float ColliderDepth(const Collider2D& collider)
{
    GameObject* gameObject = collider.GetGameObject();
    // A collider without a GameObject or a Transform counts as lying at depth 0.
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

/// The collider of the fixture when the query may see it, else null.
Collider2D* FilteredCollider(b2Fixture* fixture, int layerMask, const DepthRange& depth)
{
    // Without loaded settings, triggers are seen.
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (fixture->IsSensor() && settings != nullptr && !settings->GetRaycastsHitTriggers())
        return nullptr;
    Collider2D* collider = GetFixtureCollider(*fixture);
    GameObject* gameObject = collider != nullptr ? collider->GetGameObject() : nullptr;
    if (gameObject == nullptr)
        return nullptr;
    const int layer = gameObject->GetLayer();
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Layer 5 passes when the mask contains 0x20.
    if (layer < 0 || layer >= kPhysics2DLayerCount || (uint32_t(layerMask) & (1u << layer)) == 0)
        return nullptr;
    const float z = ColliderDepth(*collider);
    // Both ends of the range are included.
    if (z < depth.minimum || z > depth.maximum)
        return nullptr;
    return collider;
}

class OverlapPointQuery2D : public b2QueryCallback {
public:
    OverlapPointQuery2D(const b2Vec2& point, int layerMask, const DepthRange& depth,
                        dynamic_array<Collider2D*>& colliders)
        : m_Point(point), m_LayerMask(layerMask), m_Depth(depth), m_Colliders(colliders)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = FilteredCollider(fixture, m_LayerMask, m_Depth);
        // A collider made of several fixtures is listed once. One whose earlier fixture missed the
        // point is not in the list yet, so its other fixtures are still tested.
        if (collider == nullptr || std::find(m_Colliders.begin(), m_Colliders.end(), collider) != m_Colliders.end())
            return true;
        // The library selects fixtures by their bounding boxes only, so the exact shape must be
        // tested here.
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Colliders.push_back(collider);
        // Returning true keeps the query going; false would end it at this fixture.
        return true;
    }

private:
    b2Vec2 m_Point;
    int m_LayerMask;
    DepthRange m_Depth;
    dynamic_array<Collider2D*>& m_Colliders;
};

class Raycast2DQuery : public b2RayCastCallback {
public:
    Raycast2DQuery(const b2Vec2& start, int layerMask, const DepthRange& depth, dynamic_array<RaycastHit2D>& hits)
        : m_Start(start), m_LayerMask(layerMask), m_Depth(depth), m_Hits(hits)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = FilteredCollider(fixture, m_LayerMask, m_Depth);
        // To the library, -1 means that this fixture is passed over and the cast goes on at full
        // length.
        if (collider == nullptr)
            return -1.0f;
        RaycastHit2D hit;
        hit.centroid = hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(normal.x, normal.y);
        // The distance is in world units and the fraction is a share of the segment: from (0, 0)
        // to (10, 0), a hit at x = 4 has distance 4 and fraction 0.4.
        hit.distance = fraction > 0.0f ? (point - m_Start).Length() : 0.0f;
        hit.fraction = fraction;
        hit.collider = collider;
        // The library does not report fixtures in order of distance, so a later fixture of the
        // same collider may be nearer and then replaces the stored hit.
        for (RaycastHit2D& existing : m_Hits)
            if (existing.collider == collider)
            {
                if (fraction < existing.fraction)
                    existing = hit;
                return 1.0f;
            }
        m_Hits.push_back(hit);
        // The ray is never shortened: every collider along it is reported.
        return 1.0f;
    }

private:
    b2Vec2 m_Start;
    int m_LayerMask;
    DepthRange m_Depth;
    dynamic_array<RaycastHit2D>& m_Hits;
};

}  // namespace

int Physics2DManager::OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                                      dynamic_array<Collider2D*>& colliders) const
{
    const DepthRange depth = NormalizedDepthRange(minDepth, maxDepth);
    // Cleared before the checks, so a missing world or a non-finite point leaves an empty list.
    // RaycastAll differs: it appends.
    colliders.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !IsFinite(point))
        return 0;
    const b2Vec2 at(point.x, point.y);
    OverlapPointQuery2D query(at, layerMask, depth, colliders);
    b2AABB box;
    box.lowerBound = at;
    box.upperBound = at;
    world->QueryAABB(&query, box);
    // Lowest z first. Colliders at equal depth come in no fixed order, since std::sort is not
    // stable.
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return ColliderDepth(*a) < ColliderDepth(*b); });
    return int(colliders.size());
}

int Physics2DManager::RaycastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth,
                                 float maxDepth, dynamic_array<RaycastHit2D>& hits) const
{
    const DepthRange depth = NormalizedDepthRange(minDepth, maxDepth);
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !IsFinite(start) || !IsFinite(end))
        return 0;
    // Entries already in the array stay in front; the sort and the returned count start from here.
    const size_t firstHit = hits.size();
    const Vector2f segment = end - start;
    const float lengthSquared = segment.x * segment.x + segment.y * segment.y;
    // A point-like segment has no direction to normalize, and the library's ray cast requires a
    // length above zero. Such a call reports only the colliders containing the start.
    const bool degenerate = lengthSquared <= kDegenerateSegmentLengthSquared;
    Vector2f backward(0.0f, 0.0f);
    // Colliders around the start have no surface crossing to take a normal from, so they get the
    // direction back along the segment: (0, 0) to (0, 5) gives (0, -1).
    if (!degenerate)
        backward = segment * (-1.0f / std::sqrt(lengthSquared));

    dynamic_array<Collider2D*> inside(kMemTempAlloc);
    OverlapPointAll(start, layerMask, depth.minimum, depth.maximum, inside);
    for (Collider2D* collider : inside)
    {
        RaycastHit2D hit;
        hit.centroid = hit.point = start;
        hit.normal = backward;
        hit.collider = collider;
        hits.push_back(hit);
    }
    if (!degenerate)
    {
        Raycast2DQuery query(b2Vec2(start.x, start.y), layerMask, depth, hits);
        world->RayCast(&query, b2Vec2(start.x, start.y), b2Vec2(end.x, end.y));
        std::sort(hits.begin() + firstHit, hits.end(),
                  [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    }
    return int(hits.size() - firstHit);
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance,
                                         int layerMask, dynamic_array<RaycastHit2D>& hits) const
{
    hits.clear();
    const float length = Magnitude(direction);
    // With a unit direction, t below is a length in world units. A zero direction stays zero and
    // ends at the parallel test.
    const Vector3f d = length > 0.0f ? direction / length : Vector3f(0.0f, 0.0f, 0.0f);
    const bool infinite = distance == std::numeric_limits<float>::infinity();
    const float rayLength = infinite ? kInfiniteRayLength : distance;
    // Turns the length t into a share of the ray: with distance 20, t = 5 becomes 0.25. An
    // infinite ray keeps t itself. A distance of 0 makes this infinite, but the parallel test
    // returns before it is used.
    const float fractionScale = infinite ? 1.0f : 1.0f / distance;
    const float z0 = origin.z;
    const float z1 = origin.z + rayLength * d.z;
    // A ray parallel to the plane, or a NaN anywhere, meets nothing.
    if (!(std::fabs(z0 - z1) >= kParallelEpsilon))
        return 0;

    dynamic_array<RaycastHit2D> planar(kMemTempAlloc);
    // The ray's own z span serves as the depth range, so colliders beyond either end are dropped
    // here. A ray straight along z gives a point-like segment and finds its candidates through the
    // overlap test alone.
    RaycastAll(Vector2f(origin.x, origin.y), Vector2f(origin.x + rayLength * d.x, origin.y + rayLength * d.y),
               layerMask, z0, z1, planar);
    // Candidates are put in the order in which the ray reaches their planes, which is also the
    // order of the results.
    if (d.z > 0.0f)
        std::sort(planar.begin(), planar.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            return ColliderDepth(*a.collider) < ColliderDepth(*b.collider);
        });
    else
        std::sort(planar.begin(), planar.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            return ColliderDepth(*a.collider) > ColliderDepth(*b.collider);
        });

    for (const RaycastHit2D& candidate : planar)
    {
        // A long ray can pass the earlier test with a tiny slope: with d.z = 5e-7, an infinite ray
        // still spans 0.05 in z. This keeps the division below from using such a slope.
        if (std::fabs(d.z) < kParallelEpsilon)
            break;
        // The length along the ray to the collider's plane: from z = -10 to depth 0 with d.z =
        // 0.5, t is 20.
        const float t = (ColliderDepth(*candidate.collider) - origin.z) / d.z;
        // Planes behind the origin or exactly through it are left out, and so is a NaN.
        if (!(t > 0.0f))
            continue;
        const Vector2f p(origin.x + t * d.x, origin.y + t * d.y);
        // The flat cast shows only that the ray's shadow touches the collider somewhere; the point
        // where the ray crosses its plane must lie inside it too.
        if (!candidate.collider->OverlapPoint(p))
            continue;
        RaycastHit2D hit = candidate;
        hit.point = p;
        hit.distance = hit.fraction = t * fractionScale;
        hits.push_back(hit);
    }
    return int(hits.size());
}

int Physics2DManager::GetRayIntersectionNonAlloc(const Vector3f& origin, const Vector3f& direction, float distance,
                                                 int layerMask, RaycastHit2D* hits, int capacity) const
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> all(kMemTempAlloc);
    GetRayIntersection(origin, direction, distance, layerMask, all);
    // Since the full list is in the order the ray meets the colliders, a small buffer receives the
    // first ones met.
    const int count = std::min(int(all.size()), capacity);
    std::copy(all.begin(), all.begin() + count, hits);
    return count;
}

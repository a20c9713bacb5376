// The physics manager's ray queries against the main scene, and the conversion of kit hits.
#include <cmath>
#include <limits>

#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"

namespace {
// Casts rays into the main scene and turns the kit's hits into RaycastHit values. Raycast asks the
// kit for the closest shape, while RaycastAll lets a collector append each hit the kit reports;
// both use the same conversion, distance limit and hint flags. Without a main scene they find
// nothing.
const uint32_t kAllHintFlags = 0xFFFFFFFFu;

// Only positive infinity is replaced; 50 stays 50.
float FiniteDistance(float distance) { return distance == INFINITY ? std::numeric_limits<float>::max() : distance; }

class RaycastCollector : public NxUserRaycastReport {
public:
    explicit RaycastCollector(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
    bool onHit(const NxRaycastHit& kitHit) override
    {
        RaycastHit hit;
        RaycastHitFromKitHit(kitHit, hit);
        m_Hits.push_back(hit);
        // Returning true keeps the kit reporting; false would end the query after the first hit.
        return true;
    }

private:
    std::vector<RaycastHit>& m_Hits;
};
}  // namespace

void RaycastHitFromKitHit(const NxRaycastHit& kitHit, RaycastHit& hit)
{
    hit.point = kitHit.worldImpact;
    hit.normal = kitHit.worldNormal;
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.uv = Vector2f(kitHit.u, kitHit.v);
    // The cast relies on userData holding a Collider pointer for every shape a ray can hit.
    hit.collider = kitHit.shape != nullptr ? static_cast<Collider*>(kitHit.shape->userData) : nullptr;
}

bool PhysicsManager::Raycast(const NxRay& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return false;
    NxRaycastHit kitHit;
    NxShape* shape = scene->raycastClosestShape(ray, NX_ALL_SHAPES, kitHit, layerMask, FiniteDistance(maxDistance),
                                                kAllHintFlags, nullptr, nullptr);
    // On a miss the caller's hit is left unchanged.
    if (shape == nullptr)
        return false;
    RaycastHitFromKitHit(kitHit, hit);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const NxRay& ray, float maxDistance, uint32_t layerMask) const
{
    static std::vector<RaycastHit>* s_Hits = new std::vector<RaycastHit>();
    // Cleared before the scene test, so a call without a scene returns an empty list and not the
    // previous hits.
    s_Hits->clear();
    if (NxScene* scene = GetMainScene())
    {
        RaycastCollector collector(*s_Hits);
        scene->raycastAllShapes(ray, collector, NX_ALL_SHAPES, layerMask, FiniteDistance(maxDistance),
                                kAllHintFlags, nullptr);
    }
    return *s_Hits;
}

// Recording of the shapes a controller's move touches.
#include "Runtime/Physics/ControllerHitReport.h"

#include "Platform/PhysX/NxShape.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/CharacterController.h"

namespace {
// Gathers the contacts of a controller's move until the caller collects them. The kit calls
// onShapeHit on this one shared object, which appends to m_Hits, and TakeHits hands the list over.
// Since the controllers share it, the hits must be taken after each move, or they mix with those
// of the next.
ControllerHitReport s_Report;
}  // namespace

NxControllerAction ControllerHitReport::onShapeHit(const NxControllerShapeHit& hit)
{
    CharacterController* controller =
        hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->getUserData()) : nullptr;
    GameObject* gameObject = controller != nullptr ? controller->GetGameObject() : nullptr;
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
        return NX_ACTION_NONE;
    ControllerHit record;
    record.collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
    record.normal = hit.worldNormal;
    record.moveDirection = hit.dir;
    record.moveLength = hit.length;
    m_Hits.push_back(record);
    return NX_ACTION_NONE;
}

void ControllerHitReport::TakeHits(std::vector<ControllerHit>& hits)
{
    // The swap gives the caller's old vector to the report, so it must be emptied first or stale
    // hits would come back.
    hits.clear();
    hits.swap(m_Hits);
}

ControllerHitReport& GetControllerHitReport()
{
    return s_Report;
}

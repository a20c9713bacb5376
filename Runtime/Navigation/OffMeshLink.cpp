// Off-mesh link components: baked links claimed, run-time links made and kept up to date.
#include "Runtime/Navigation/OffMeshLink.h"

#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/ManagerContext.h"

// Switches each link component between two forms: a baked link, claimed and configured through the
// level settings, and a run-time link added to the same mesh. Registration with the manager,
// m_NeedsRebuild and the run-time ref carry the state. A rebuild goes through RebuildLink, which
// drops the old link before CreateRunTimeLink tries to add a new one.
IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

namespace {

dtNavMesh* runtimeMesh()
{
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    return settings != nullptr ? settings->GetRuntimeMesh() : nullptr;
}

float distanceSq(const Vector3f& a, const float* b)
{
    const float dx = a.x - b[0], dy = a.y - b[1], dz = a.z - b[2];
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

OffMeshLink::~OffMeshLink()
{
    ReleaseRunTimeLink(true);
}

void OffMeshLink::Register()
{
    // A negative index means not registered, so calling this again while an index is held adds no
    // second entry.
    if (m_ManagerIndex < 0)
        if (NavMeshManager* manager = GetNavMeshManagerPtr())
            manager->RegisterOffMeshLink(*this, m_ManagerIndex);
}

void OffMeshLink::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // An auto-updating link takes this path even with a baked ref; its rebuild later switches the
    // baked link off and tries to put a run-time one in its place.
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions) {
        m_NeedsRebuild = true;
        Register();
        return;
    }
    ReleaseRunTimeLink(true);
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    if (settings != nullptr && settings->ClaimOffMeshLink(m_DtPolyRef, uint32_t(GetInstanceID()))) {
        // Cost and state are written only after the claim succeeded, so a refused claim leaves the
        // baked link untouched here.
        settings->SetOffMeshLinkCost(m_DtPolyRef, m_CostOverride);
        settings->SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
    }
}

void OffMeshLink::AddToManager()
{
    if (m_DtPolyRef == 0)
        RebuildLink();
    else if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
}

void OffMeshLink::RemoveFromManager()
{
    if (m_DtPolyRef != 0)
        if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
            settings->SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
    ReleaseRunTimeLink(true);
}

void OffMeshLink::ReleaseRunTimeLink(bool unregister)
{
    if (unregister && m_ManagerIndex >= 0)
        if (NavMeshManager* manager = GetNavMeshManagerPtr())
            manager->UnregisterOffMeshLink(m_ManagerIndex);
    if (m_RunTimeLink != 0)
        if (dtNavMesh* mesh = runtimeMesh())
            removeDynamicOffMeshLink(mesh, m_RunTimeLink);
    // Cleared even when there was no mesh to remove it from, because CreateRunTimeLink adds
    // nothing while a ref is held.
    m_RunTimeLink = 0;
}

void OffMeshLink::RebuildLink()
{
    GameObject* gameObject = GetGameObject();
    // Leaving here keeps m_NeedsRebuild as it was, so a marked link is tried again at a later
    // update.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (m_DtPolyRef != 0)
        if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
            settings->SetOffMeshLinkActive(m_DtPolyRef, false);
    // Keeps the registration, since only the link itself is being replaced.
    ReleaseRunTimeLink(false);
    CreateRunTimeLink();
    m_NeedsRebuild = false;
}

void OffMeshLink::CreateRunTimeLink()
{
    // Registers before the tests below, so a link that cannot be made yet still has its place in
    // the manager.
    Register();
    Transform* start = m_Start;
    Transform* end = m_End;
    dtNavMesh* mesh = runtimeMesh();
    if (m_RunTimeLink != 0 || !m_Activated || start == nullptr || end == nullptr ||
        m_NavMeshLayer == kNavNotWalkableLayer || mesh == nullptr)
        return;
    const Vector3f from = start->GetPosition();
    const Vector3f to = end->GetPosition();
    m_RunTimeLink = addDynamicOffMeshLink(mesh, from.GetPtr(), to.GetPtr(), uint32_t(GetInstanceID()), m_BiDirectional,
                                          uint8_t(m_NavMeshLayer & 0xFF));
    if (m_RunTimeLink != 0)
        if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
            settings->SetOffMeshLinkCost(m_RunTimeLink, m_CostOverride);
}

void OffMeshLink::UpdateLink()
{
    if (!m_NeedsRebuild) {
        if (!m_AutoUpdatePositions)
            return;
        m_NeedsRebuild = EndsMoved();
        if (!m_NeedsRebuild)
            return;
    }
    RebuildLink();
}

bool OffMeshLink::EndsMoved() const
{
    Transform* start = m_Start;
    Transform* end = m_End;
    if (start == nullptr || end == nullptr)
        return false;
    // With both ends set but no link made, the answer is yes, so an auto-updating link keeps
    // trying until one is added.
    if (m_RunTimeLink == 0)
        return true;
    dtNavMesh* mesh = runtimeMesh();
    if (mesh == nullptr)
        return false;
    const DynamicOffMeshLink* link = dynamicOffMeshLinkOf(mesh, m_RunTimeLink);
    if (link == nullptr)
        return true;
    const float radiusSq = link->radius * link->radius;
    // Squared distances avoid the roots. With a radius of 0.5 the limit is 0.25: an end moved by
    // 0.3 gives 0.09 and stays, one moved by 0.5 gives 0.25 and triggers the rebuild.
    return distanceSq(start->GetPosition(), link->start) >= radiusSq ||
           distanceSq(end->GetPosition(), link->end) >= radiusSq;
}

void RegisterClass_OffMeshLink()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(OffMeshLink::kClassID, Behaviour::kClassID, "OffMeshLink", sizeof(OffMeshLink),
                          CreateObjectOfClass<OffMeshLink>, false);
}

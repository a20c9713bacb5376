// The level's navigation settings.
#include "Runtime/Navigation/NavMeshSettings.h"

#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/ManagerContext.h"

// Gives the navigation manager the level's mesh when the settings wake and takes it away when they
// are destroyed. The link functions go through GetRuntimeMesh, which reads the named asset afresh,
// and they do nothing when it yields null, so link components need no check of their own.
IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

NavMeshSettings::~NavMeshSettings()
{
    // The manager is made and destroyed by its own hooks, so it may be absent here.
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->ClearNavMesh();
}

void NavMeshSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (NavMesh* asset = m_NavMesh) {
        // Built before the hand-over, because the two getters below read from the asset. It runs
        // even without a manager, since GetRuntimeMesh serves the links too.
        asset->BuildRuntimeMesh();
        if (manager != nullptr)
            manager->SetNavMesh(asset->GetRuntimeMesh(), asset->GetHeightQuery());
    } else if (manager != nullptr) {
        manager->ClearNavMesh();
        manager->SetNavMesh(nullptr, nullptr);
    }
}

dtNavMesh* NavMeshSettings::GetRuntimeMesh() const
{
    NavMesh* asset = m_NavMesh;
    return asset != nullptr ? asset->GetRuntimeMesh() : nullptr;
}

bool NavMeshSettings::ClaimOffMeshLink(NavPolyRef ref, uint32_t userId)
{
    dtNavMesh* mesh = GetRuntimeMesh();
    return mesh != nullptr && setOffMeshLinkUserId(mesh, ref, userId) == kNavSuccess;
}

void NavMeshSettings::SetOffMeshLinkCost(NavPolyRef ref, float cost)
{
    if (dtNavMesh* mesh = GetRuntimeMesh())
        setOffMeshLinkCostOverride(mesh, ref, cost);
}

void NavMeshSettings::SetOffMeshLinkActive(NavPolyRef ref, bool active)
{
    if (dtNavMesh* mesh = GetRuntimeMesh())
        setOffMeshLinkActive(mesh, ref, active ? 1 : 0);
}

NavMeshSettings* GetNavMeshSettingsPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kNavMeshSettings);
    // The context slot yields a plain Object, so the class is checked before the static_cast
    // relies on it.
    if (manager == nullptr || !manager->IsDerivedFrom(NavMeshSettings::kClassID))
        return nullptr;
    return static_cast<NavMeshSettings*>(manager);
}

void RegisterClass_NavMeshSettings()
{
    if (!Object::IsClassIDRegistered(LevelGameManager::kClassID))
        RegisterClass_LevelGameManager();
    Object::RegisterClass(NavMeshSettings::kClassID, LevelGameManager::kClassID, "NavMeshSettings",
                          sizeof(NavMeshSettings), CreateObjectOfClass<NavMeshSettings>, false);
}

// The navigation manager: the crowd's life, the component lists and the frame's step.
#include "Runtime/Navigation/NavMeshManager.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/PathRequestQueue.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"

namespace {

// Keeps the lists of live navigation components and drives one navigation step per frame over
// them. SetNavMesh attaches a crowd to a mesh and joins the listed components to it; ClearNavMesh
// undoes that but keeps the lists and the carving manager, so a later mesh picks the same
// components up again. Within a step, agents on links are noted before carving and get their link
// references back once the links are rebuilt, and only then does the crowd simulate. Components
// find the manager and its crowd through s_Manager, so it has to stay set while they attach or
// detach.
NavMeshManager* s_Manager = nullptr;

/// Avoidance presets 1 to 4: preset 0 with these divisions, rings and depths.
struct PresetShape {
    uint8_t divisions, rings, depth;
};
// Entry i shapes preset i + 1: entry 0 gives preset 1 five divisions, two rings and depth 1, and
// entry 3 gives preset 4 seven, three and 3.
constexpr PresetShape kPresetShapes[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

template <class T>
void registerIn(dynamic_array<T*>& list, T& item, int& outIndex)
{
    outIndex = int(list.size());
    list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap. With four items and index 1, item
// 3 moves to slot 1 and is told its new index. An index of -1 returns early, so removing twice
// does nothing. The index may be a field of the removed item itself, as with obstacles, so -1 is
// written last; otherwise SetManagerIndex could overwrite it when that item is also the last one.
template <class T>
void unregisterFrom(dynamic_array<T*>& list, int& index)
{
    if (index < 0 || index >= int(list.size()))
        return;
    T* last = list.back();
    list[size_t(index)] = last;
    last->SetManagerIndex(index);
    list.pop_back();
    index = -1;
}

void navigationPlayerLoopHook()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}

}  // namespace

NavMeshManager::NavMeshManager()
    : m_Agents(kMemDynamicArray),
      m_Obstacles(kMemDynamicArray),
      m_OffMeshLinks(kMemDynamicArray),
      m_AgentLinks(kMemDynamicArray)
{
}

NavMeshManager::~NavMeshManager()
{
    ClearNavMesh();
    ORVEL_DELETE(m_Carving, kMemNavigation);
    m_Carving = nullptr;
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& outIndex)
{
    registerIn(m_Agents, agent, outIndex);
}

void NavMeshManager::UnregisterAgent(int& index)
{
    unregisterFrom(m_Agents, index);
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& outIndex)
{
    registerIn(m_Obstacles, obstacle, outIndex);
}

void NavMeshManager::UnregisterObstacle(int& index)
{
    unregisterFrom(m_Obstacles, index);
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link, int& outIndex)
{
    registerIn(m_OffMeshLinks, link, outIndex);
}

void NavMeshManager::UnregisterOffMeshLink(int& index)
{
    unregisterFrom(m_OffMeshLinks, index);
}

void NavMeshManager::SetNavMesh(const dtNavMesh* mesh, dtHeightQuery* heightQuery)
{
    // This comes before the mesh is checked, so even an unusable mesh leaves a carving manager
    // behind. It must exist before OnMeshAttached runs below, because obstacles add their carve
    // records there.
    if (m_Carving == nullptr)
        m_Carving = ORVEL_NEW(NavMeshCarving, kMemNavigation)();
    // Slot 0 has to hold a tile, since its header supplies the agent radius; an empty slot 0
    // counts as no mesh.
    const NavMeshTileHeader* first =
        mesh != nullptr && mesh->activeTileCount > 0 && mesh->slotCount > 0 ? mesh->slots[0].header : nullptr;
    if (first == nullptr) {
        ClearNavMesh();
        return;
    }
    if (m_Crowd == nullptr) {
        m_Crowd = ORVEL_NEW(CrowdSimulation, kMemNavigation)();
        if (m_Crowd != nullptr)
            m_Crowd->init(kNavCrowdInitialMembers, kNavCrowdQueueBudget);
    }
    // The crowd is kept when one mesh replaces another and is only attached again. A first tile
    // with agent radius 0.5 gives a largest radius of 5. If attaching fails, the components are
    // detached too.
    if (m_Crowd == nullptr || !m_Crowd->attachNavMesh(mesh, kNavCrowdAgentRadiusFactor * first->agentRadius)) {
        ClearNavMesh();
        return;
    }
    m_Crowd->setHeightQuery(heightQuery);
    // Starting from a copy of preset 0 keeps every setting other than the three shape values the
    // same across presets.
    const AvoidancePreset base = m_Crowd->avoidancePreset(0);
    for (int i = 0; i < 4; ++i) {
        AvoidancePreset preset = base;
        preset.divisions = kPresetShapes[i].divisions;
        preset.rings = kPresetShapes[i].rings;
        preset.depth = kPresetShapes[i].depth;
        m_Crowd->setAvoidancePreset(i + 1, preset);
    }
    // Components join last, when the crowd has its mesh, height query and presets. Links are only
    // marked here; the next Update rebuilds them.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RefreshAfterMeshChange();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->OnMeshAttached();
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->MarkForRebuild();
}

void NavMeshManager::ClearNavMesh()
{
    // Components let go while the crowd still exists, because obstacles remove themselves from it
    // by handle.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->LeaveCrowd();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->OnMeshDetached();
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->ForgetRunTimeLink();
    if (m_Crowd != nullptr) {
        m_Crowd->purge();
        ORVEL_DELETE(m_Crowd, kMemNavigation);
        m_Crowd = nullptr;
    }
}

const dtNavMeshQuery* NavMeshManager::HasNavMesh() const
{
    return m_Crowd != nullptr ? m_Crowd->mainQuery() : nullptr;
}

const dtNavMesh* NavMeshManager::CurrentMesh() const
{
    const dtNavMeshQuery* query = HasNavMesh();
    return query != nullptr ? query->mesh : nullptr;
}

void NavMeshManager::Update()
{
    if (HasNavMesh() == nullptr)
        return;
    // This has to run before carving, which can change polygon references: it decodes them against
    // the mesh while they still match.
    CollectAgentsOnLinks();
    CarveChangedTiles();
    // A link may unregister itself while it updates (its game object went away), so the list is
    // walked from its end.
    for (size_t i = m_OffMeshLinks.size(); i-- > 0;) {
        // One link's update may remove several entries, so the index can already lie past the new
        // end.
        if (i >= m_OffMeshLinks.size())
            continue;
        if (IsPlayMode())
            m_OffMeshLinks[i]->UpdateLink();
        else
            m_OffMeshLinks[i]->RebuildLink();
    }
    RebindAgentsOnLinks();

    const float dt = GetNavigationDeltaTime();
    // With a zero time step, carving and links are still brought up to date, but nothing is
    // simulated and no transform moves.
    if (dt == 0.0f)
        return;
    m_Crowd->simulate(dt, &m_Profiler);
    // Two passes, so that every agent has finished AfterCrowdStep before the first transform is
    // written.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->AfterCrowdStep();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->ApplyToTransform(dt);
}

void NavMeshManager::CarveChangedTiles()
{
    if (m_Carving == nullptr || !m_Carving->Update())
        return;
    // The restored tiles carry new polygon references: run-time links and agents start again.
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    // The mesh is taken from the settings because CurrentMesh gives only a const one, and the link
    // stores are modified here.
    if (dtNavMesh* mesh = settings != nullptr ? settings->GetRuntimeMesh() : nullptr)
        resetDynamicLinkStores(mesh);
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->MarkForRebuild();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RefreshAfterMeshChange();
}

void NavMeshManager::CollectAgentsOnLinks()
{
    m_AgentLinks.clear();
    const dtNavMesh* mesh = CurrentMesh();
    for (size_t i = 0; i < m_Agents.size(); ++i) {
        const NavPolyRef ref = m_Agents[i]->CurrentLinkRef();
        if (ref == 0)
            continue;
        AgentLinkRecord record;
        record.agentIndex = int(i);
        // A baked link is remembered by its index in the tile. Only when there is none is the user
        // id asked for, which names the OffMeshLink component instead.
        record.staticLinkIndex = offMeshLinkIndex(mesh, ref);
        record.userId = 0;
        if (record.staticLinkIndex == -1)
            offMeshLinkUserId(mesh, ref, &record.userId);
        // With neither identifier the link could not be found again after carving.
        if (record.staticLinkIndex == -1 && record.userId == 0)
            continue;
        record.tileIndex = int(decodePolyRefSlot(mesh, ref));
        m_AgentLinks.push_back(record);
    }
}

void NavMeshManager::RebindAgentsOnLinks()
{
    const dtNavMesh* mesh = CurrentMesh();
    for (size_t i = 0; i < m_AgentLinks.size(); ++i) {
        const AgentLinkRecord& record = m_AgentLinks[i];
        // Link updates ran since the records were made, so the agent list may have become shorter.
        if (record.agentIndex >= int(m_Agents.size()))
            continue;
        NavPolyRef ref;
        // The component is looked up again by id rather than kept as a pointer, since it may have
        // gone away during the link updates.
        OffMeshLink* link = dynamic_cast<OffMeshLink*>(ResolveInstanceID(int32_t(record.userId)));
        if (record.userId != 0 && link != nullptr)
            ref = link->GetRunTimeLink();
        else
            ref = offMeshLinkRefInSlot(mesh, record.tileIndex, record.staticLinkIndex);
        // A zero result leaves the agent's stored reference unchanged.
        if (ref != 0)
            m_Agents[size_t(record.agentIndex)]->SetCurrentLinkRef(ref);
    }
}

NavMeshManager* GetNavMeshManagerPtr()
{
    return s_Manager;
}

NavMeshManager& GetNavMeshManager()
{
    // Valid only between InitializeNavMeshManager and CleanupNavMeshManager; elsewhere use the
    // pointer version, which can be tested for null.
    return *s_Manager;
}

CrowdSimulation* GetNavMeshCrowdPtr()
{
    return s_Manager != nullptr ? s_Manager->GetCrowd() : nullptr;
}

void InitializeNavMeshManager()
{
    if (s_Manager == nullptr)
        s_Manager = ORVEL_NEW(NavMeshManager, kMemNavigation)();
    if (GetNavigationHost().installLoopHook != nullptr)
        GetNavigationHost().installLoopHook(navigationPlayerLoopHook);
}

void CleanupNavMeshManager()
{
    if (GetNavigationHost().installLoopHook != nullptr)
        GetNavigationHost().installLoopHook(nullptr);
    // s_Manager is cleared after the delete because the destructor detaches obstacles, and they
    // reach the crowd through this pointer.
    ORVEL_DELETE(s_Manager, kMemNavigation);
    s_Manager = nullptr;
}

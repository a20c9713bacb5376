// The one navigation manager of the run: owns the crowd while a navigation mesh is loaded and the
// carving manager once a mesh was first set, lists the live agents, obstacles and off-mesh link
// components, and runs the navigation step of every frame (carving, link upkeep, the crowd's
// update, the agents' write-back to their transforms). Created by the NavMeshSettings class's
// start-up and destroyed by its clean-up. Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/Core/NavMeshFormat.h"
#include "Runtime/Navigation/Core/NavStatus.h"
#include "Runtime/Navigation/CrowdProfiler.h"

class CrowdSimulation;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;
class dtHeightQuery;
struct dtNavMesh;
struct dtNavMeshQuery;

/// Members the crowd starts with (its path-search iterations per update are the queue's budget,
/// kNavCrowdQueueBudget).
constexpr int kNavCrowdInitialMembers = 4;
/// The crowd's largest agent radius, in first-tile agent radii.
constexpr float kNavCrowdAgentRadiusFactor = 10.0f;

class NavMeshManager {
public:
    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    /// Appends; the index becomes the old count.
    void RegisterAgent(NavMeshAgent& agent, int& outIndex);
    /// Swap-removes; the moved agent takes the index, and the index becomes -1.
    void UnregisterAgent(int& index);
    void RegisterObstacle(NavMeshObstacle& obstacle, int& outIndex);
    void UnregisterObstacle(int& index);
    void RegisterOffMeshLink(OffMeshLink& link, int& outIndex);
    void UnregisterOffMeshLink(int& index);

    /// Makes the carving manager when there is none. Makes the crowd for a usable mesh (loaded
    /// tiles, a first tile) and joins the components to it; any other mesh clears the manager.
    void SetNavMesh(const dtNavMesh* mesh, dtHeightQuery* heightQuery);
    /// Detaches the components and destroys the crowd.
    void ClearNavMesh();
    /// The crowd's main query; non-null while a mesh is loaded.
    const dtNavMeshQuery* HasNavMesh() const;
    const dtNavMesh* CurrentMesh() const;
    CrowdSimulation* GetCrowd() const { return m_Crowd; }
    /// Null until the first SetNavMesh.
    NavMeshCarving* GetCarving() const { return m_Carving; }
    CrowdProfiler& GetProfiler() { return m_Profiler; }

    /// The frame's step.
    virtual void Update();

    const dynamic_array<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    const dynamic_array<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }
    const dynamic_array<OffMeshLink*>& GetOffMeshLinks() const { return m_OffMeshLinks; }

private:
    struct AgentLinkRecord {
        int agentIndex;
        int tileIndex;
        int staticLinkIndex;  ///< -1: not a tile link
        uint32_t userId;
    };
    void CollectAgentsOnLinks();
    void RebindAgentsOnLinks();

    void CarveChangedTiles();

    dynamic_array<NavMeshAgent*> m_Agents;
    dynamic_array<NavMeshObstacle*> m_Obstacles;
    dynamic_array<OffMeshLink*> m_OffMeshLinks;
    NavMeshCarving* m_Carving = nullptr;
    CrowdSimulation* m_Crowd = nullptr;
    CrowdProfiler m_Profiler;
    dynamic_array<AgentLinkRecord> m_AgentLinks;
};

/// Null outside the manager's lifetime.
NavMeshManager* GetNavMeshManagerPtr();
NavMeshManager& GetNavMeshManager();
/// The manager's crowd; null outside the manager's lifetime and while no mesh is loaded.
CrowdSimulation* GetNavMeshCrowdPtr();
/// The NavMeshSettings class's start-up: makes the manager and puts its step into the player loop.
void InitializeNavMeshManager();
/// The class's clean-up: takes the step out and destroys the manager.
void CleanupNavMeshManager();

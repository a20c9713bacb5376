// The crowd: members that follow their own polygon corridors over one navigation mesh, keep
// apart, avoid one another, obstacles and walls, and cross off-mesh links; moving obstacles that
// are not members; destinations queued as move requests and searched through the path request
// queue during the update. Members and obstacles are named by handles (slot indices; -1: none).
// One crowd exists per process: its job context and job queries are process-wide.
// Every operation runs on the main thread; simulate runs its per-member steps as jobs of the
// engine's job scheduler and returns when they are done. Nothing here logs or throws.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/AvoidanceSampler.h"
#include "Runtime/Navigation/Core/CrowdMember.h"
#include "Runtime/Navigation/Core/NavContext.h"
#include "Runtime/Navigation/Core/NeighbourGrid.h"
#include "Runtime/Navigation/Core/OccupiedLinkSet.h"
#include "Runtime/Navigation/Core/PathRequestQueue.h"

class JobScheduler;

/// Nodes of the crowd's main query.
constexpr int kCrowdMainQueryNodes = 512;

class CrowdSimulation {
public:
    CrowdSimulation();
    ~CrowdSimulation();
    CrowdSimulation(const CrowdSimulation&) = delete;
    CrowdSimulation& operator=(const CrowdSimulation&) = delete;

    /// Releases every member's corridor, all arrays, the grid, the main query and the job
    /// queries; capacities and counts 0.
    void purge();
    /// Purges, then room for `capacity` members and obstacles, the default presets and the
    /// search budget per update. False when the memory cannot be had.
    bool init(int capacity, int iterationBudget);
    /// The path queue, the main query and the job queries over the mesh; query half-extents from
    /// the largest agent radius. False when one cannot be made.
    bool attachNavMesh(const dtNavMesh* mesh, float largestAgentRadius);
    /// Every query of the crowd takes its ground heights from the height query (null: detail
    /// triangles).
    void setHeightQuery(dtHeightQuery* heightQuery);
    /// Index 0-4; other indices are ignored (set) or read as 4.
    void setAvoidancePreset(int index, const AvoidancePreset& preset);
    const AvoidancePreset& avoidancePreset(int index) const;

    /// A member on the polygon nearest the point (within the half-extents); false, with its slot
    /// left free, when there is none.
    bool addMember(const float* point, const CrowdMemberSettings& settings, int& outHandle);
    void removeMember(int& handle);
    /// A new walkable mask marks the member's paths stale.
    void setMemberSettings(int handle, const CrowdMemberSettings& settings);
    /// Copies min(count, 32) area costs into the member's filter.
    void setMemberAreaCosts(int handle, const float* costs, int count);
    /// An idle member's corridor follows at once; others' at the end of the next update.
    void setMemberPosition(int handle, const float* point);
    /// Queues a path search to the point; false when the request array is full.
    bool setMemberDestination(int handle, NavPolyRef polygon, const float* point);
    /// Moves the destination a little without a new search; false when the request array is full.
    bool nudgeMemberDestination(int handle, NavPolyRef polygon, const float* point);
    void clearMemberDestination(int handle);
    /// Puts the member back on a mesh that changed under it; false when no polygon is near.
    bool relocateMember(int handle);
    void stopMember(int handle);
    void resumeMember(int handle);
    /// The path length left: cached, +infinity while on a link, or measured along the corners.
    float remainingDistance(int handle) const;

    /// Null for a handle outside the slots.
    const CrowdMember* memberAt(int handle) const;
    const dtQueryFilter* memberFilter(int handle) const;
    const LinkTraversal* memberTraversal(int handle) const;
    void setTraversalLink(int handle, NavPolyRef link);
    bool isLinkOccupied(NavPolyRef link) const;
    void markLinkOccupied(NavPolyRef link);
    /// Ends a crossing: the link is free again, the member walks on from the link's end.
    void finishTraversal(int handle);

    /// The lowest free slot, growing the obstacles when all are taken; false when that fails.
    bool addObstacle(int& outHandle);
    void removeObstacle(int& handle);
    void setObstaclePosition(int handle, const float* position);
    void setObstacleVelocity(int handle, const float* velocity);
    void setObstacleShape(int handle, float radius, float height);

    /// Advances every active member by dt seconds. The context (may be null) times the phases.
    void simulate(float dt, dtContext* context);

    /// The scheduler the update's jobs go to; until set, the engine's (GetJobScheduler).
    void setJobScheduler(JobScheduler* scheduler);
    /// Jobs per step of the last update.
    int lastJobCount() const { return m_LastJobCount; }

    int memberCapacity() const { return m_MemberCapacity; }
    int obstacleCapacity() const { return m_ObstacleCapacity; }
    int obstacleCount() const { return m_ObstacleCount; }
    const CrowdObstacle* obstacleAt(int handle) const;
    int moveRequestCount() const { return m_MoveRequestCount; }
    const MoveRequest* moveRequests() const { return m_MoveRequests; }
    const dtNavMeshQuery* mainQuery() const { return m_MainQuery; }
    const float* queryExtents() const { return m_QueryExtents; }
    const NeighbourGrid* neighbourGrid() const { return m_Grid; }
    const OccupiedLinkSet& occupiedLinks() const { return m_OccupiedLinks; }

private:
    bool growMembers(int capacity);
    bool growObstacles(int capacity);
    void reserveGrid();
    bool isMember(int handle) const { return handle >= 0 && handle < m_MemberCapacity; }
    bool isObstacle(int handle) const { return handle >= 0 && handle < m_ObstacleCapacity; }
    MoveRequest* findMoveRequest(int handle);
    /// The member's request, or a new one of the kind; null when the array is full.
    MoveRequest* findOrAppendMoveRequest(int handle, uint8_t newKind);
    void markPathsStale(int handle);

    // The update's bookkeeping (CrowdUpdate.cpp).
    void collectActive();
    void rebuildOccupiedLinks();
    void processMoveRequests();
    void prepareMoveRequest(MoveRequest& request);
    /// Pass 3 for a request whose search is running: its new kind.
    uint8_t collectSearchResult(MoveRequest& request);
    void giveSearchShortcut(float dt);
    void rebuildGrid();
    void fillJobContext(float dt);
    void takeSteeringPositions();

    // Off-mesh links (CrowdLinks.cpp).
    void triggerLinks();
    void crossLinks(float dt);

    int m_MemberCapacity;
    int m_FreeMemberHead;  ///< equal to the capacity when no slot is free
    int m_IterationBudget;
    CrowdMember* m_Members;
    LinkTraversal* m_Traversals;
    dtQueryFilter* m_Filters;
    PathRequestQueue m_PathQueue;
    AvoidancePreset m_Presets[kCrowdAvoidancePresetCount];
    NeighbourGrid* m_Grid;
    NavPolyRef* m_PathBuffer;  ///< kCrowdCorridorCapacity references
    OccupiedLinkSet m_OccupiedLinks;
    int* m_ActiveMembers;
    int m_ActiveMemberCount;
    int* m_ActiveObstacles;
    int m_ActiveObstacleCount;
    /// Positions by active index taken when steering begins (3 floats each, member capacity).
    float* m_SteeringPositions;
    int m_ObstacleCapacity;
    int m_ObstacleCount;
    uint8_t* m_ObstacleInUse;
    CrowdObstacle* m_Obstacles;
    float m_QueryExtents[3];
    MoveRequest* m_MoveRequests;  ///< member capacity
    int m_MoveRequestCount;
    dtNavMeshQuery* m_MainQuery;
    JobScheduler* m_Scheduler;
    bool m_HasScheduler;  ///< setJobScheduler was called
    int m_LastJobCount;
};

// The crowd's queue of path searches: up to 8 sliced searches run on one shared query object, a
// bounded number of search iterations per crowd update, and each finished path is held until the
// crowd collects it or, uncollected, dropped on the third update after it finished. A handle
// names a submitted search and is never 0. Used by the thread that runs the crowd's bookkeeping.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NavMeshQuery.h"

constexpr int kNavPathQueueSlots = 8;
/// Updates a finished, uncollected search is kept.
constexpr int kNavPathQueueKeepAlive = 2;
/// The crowd's queue: paths of 256 polygons, a query of 4096 nodes, 100 iterations per update.
constexpr int kNavCrowdQueuePathLength = 256;
constexpr int kNavCrowdQueueNodes = 4096;
constexpr int kNavCrowdQueueBudget = 100;

/// One submitted search.
struct PathRequest {
    uint32_t handle;  ///< 0: the slot is free
    float startPos[3];
    float endPos[3];
    NavPolyRef startRef;
    NavPolyRef endRef;
    NavPolyRef* path;  ///< room for the queue's maximum path length
    int pathCount;
    NavStatus status;   ///< 0: not begun; otherwise the search's last status
    int keepAlive;      ///< updates since the search finished
    uint32_t meshStamp;  ///< the mesh's change stamp when the search began; 0: stale
    dtQueryFilter filter;
};

class PathRequestQueue {
public:
    PathRequestQueue();
    ~PathRequestQueue();
    PathRequestQueue(const PathRequestQueue&) = delete;
    PathRequestQueue& operator=(const PathRequestQueue&) = delete;

    /// Releases what was held, makes the query (nodeCount nodes) over the mesh, frees every slot
    /// and gives it a path buffer of maxPath polygons. False when the memory cannot be had.
    bool reserve(int maxPath, int nodeCount, const dtNavMesh* mesh);
    /// Destroys the query and frees the slots' path buffers.
    void releaseAll();

    /// The handle of a new search, 0 when all slots are busy. The filter is copied.
    uint32_t submitPath(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                        const dtQueryFilter* filter);
    /// Runs the searches for at most `budget` iterations in all, starting where the last call
    /// stopped, and ages and drops finished searches nobody collected.
    void advanceSearches(int budget);
    /// The search's status; plain failure for a handle no slot holds.
    NavStatus requestStatus(uint32_t handle) const;
    /// A running search's result will carry stamp 0 (stale); a finished one keeps its stamp.
    void markRequestStale(uint32_t handle);
    /// Frees the slot and copies out at most maxPath polygons of its path, with the mesh stamp
    /// (outMeshStamp may be null). Failure for a handle no slot holds.
    NavStatus takePath(uint32_t handle, NavPolyRef* outPath, int* outCount, uint32_t* outMeshStamp, int maxPath);

    uint32_t nextHandle() const { return m_NextHandle; }
    /// The handle the next submission gets (0 counts as 1); for restoring a counter and for tests.
    void setNextHandle(uint32_t handle) { m_NextHandle = handle != 0 ? handle : 1u; }
    const dtNavMeshQuery* query() const { return m_Query; }
    /// The searches take their ground heights from the height query (null: detail triangles).
    void setHeightQuery(dtHeightQuery* heightQuery)
    {
        if (m_Query != nullptr)
            m_Query->heightQuery = heightQuery;
    }
    int maxPathLength() const { return m_MaxPath; }

private:
    PathRequest* findRequest(uint32_t handle);
    const PathRequest* findRequest(uint32_t handle) const;
    static void freeSlot(PathRequest& request);

    PathRequest m_Slots[kNavPathQueueSlots];
    uint32_t m_NextHandle;
    int m_MaxPath;
    uint32_t m_Cursor;  ///< only its value modulo the slot count is used
    dtNavMeshQuery* m_Query;
};

// The path request queue of the crowd.
#include "Runtime/Navigation/Core/PathRequestQueue.h"

#include <cstring>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavPathSearch.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

bool searchFinished(NavStatus status)
{
    // Status 0 (not begun) and a search in progress carry neither bit, so both count as
    // unfinished.
    return (status & (kNavSuccess | kNavFailure)) != 0;
}

}  // namespace

PathRequestQueue::PathRequestQueue() : m_NextHandle(1), m_MaxPath(0), m_Cursor(0), m_Query(nullptr)
{
    // Clears the path pointers and handles first, so that a later releaseAll, which frees each
    // path, never sees an uninitialised one.
    std::memset(static_cast<void*>(m_Slots), 0, sizeof(m_Slots));
    for (PathRequest& request : m_Slots) {
        for (float& cost : request.filter.areaCosts)
            cost = 1.0f;
        request.filter.includeMask = 0xFFFFFFFFu;
    }
}

PathRequestQueue::~PathRequestQueue()
{
    releaseAll();
}

void PathRequestQueue::freeSlot(PathRequest& request)
{
    request.handle = 0;
    request.status = 0;
}

bool PathRequestQueue::reserve(int maxPath, int nodeCount, const dtNavMesh* mesh)
{
    // Handles are not restarted by this: m_NextHandle runs on, so one issued earlier does not
    // match a search submitted after the reserve.
    releaseAll();
    if (maxPath < 1)
        return false;
    m_Query = createNavMeshQuery(mesh, nodeCount);
    if (m_Query == nullptr)
        return false;
    for (PathRequest& request : m_Slots) {
        freeSlot(request);
        request.pathCount = 0;
        request.path = static_cast<NavPolyRef*>(allocNavMemory(sizeof(NavPolyRef) * size_t(maxPath)));
        if (request.path == nullptr) {
            // Slots not reached yet still have the null path releaseAll gave them, so giving up
            // halfway frees just the buffers obtained so far.
            releaseAll();
            return false;
        }
    }
    m_MaxPath = maxPath;
    m_Cursor = 0;
    return true;
}

void PathRequestQueue::releaseAll()
{
    destroyNavMeshQuery(m_Query);
    // A null query marks the queue as unusable: submitPath then returns 0 and advanceSearches does
    // nothing.
    m_Query = nullptr;
    for (PathRequest& request : m_Slots) {
        freeNavMemory(request.path);
        request.path = nullptr;
        request.pathCount = 0;
        freeSlot(request);
    }
    m_MaxPath = 0;
}

PathRequest* PathRequestQueue::findRequest(uint32_t handle)
{
    if (handle == 0)
        return nullptr;  // free slots hold handle 0
    for (PathRequest& request : m_Slots)
        if (request.handle == handle)
            return &request;
    return nullptr;
}

// The cast only lets the lookup be shared; the other overload modifies nothing.
const PathRequest* PathRequestQueue::findRequest(uint32_t handle) const
{
    return const_cast<PathRequestQueue*>(this)->findRequest(handle);
}

uint32_t PathRequestQueue::submitPath(NavPolyRef startRef, NavPolyRef endRef, const float* startPos,
                                      const float* endPos, const dtQueryFilter* filter)
{
    if (m_Query == nullptr || filter == nullptr)
        return 0;
    for (PathRequest& request : m_Slots) {
        if (request.handle != 0)
            continue;
        request.handle = m_NextHandle;
        // After 0xFFFFFFFF the counter wraps to 0, which means a free slot, so it goes on at 1.
        if (++m_NextHandle == 0)
            m_NextHandle = 1;
        navCopy3(request.startPos, startPos);
        navCopy3(request.endPos, endPos);
        request.startRef = startRef;
        request.endRef = endRef;
        request.filter = *filter;
        // Status 0 makes advanceSearches begin the search when the cursor gets here. The slot
        // keeps its path buffer from one search to the next.
        request.status = 0;
        request.pathCount = 0;
        request.keepAlive = 0;
        return request.handle;
    }
    return 0;
}

void PathRequestQueue::advanceSearches(int budget)
{
    if (m_Query == nullptr)
        return;
    // At most one round over the slots, so a finished request ages by at most one per call even
    // with budget left.
    for (int visited = 0; visited < kNavPathQueueSlots; ++visited) {
        PathRequest& request = m_Slots[m_Cursor % kNavPathQueueSlots];
        if (request.handle == 0) {
            ++m_Cursor;
            continue;
        }
        if (searchFinished(request.status)) {
            // keepAlive reaches 1, 2 and 3 on successive visits, and 3 exceeds the limit of 2, so
            // the third visit frees the slot.
            if (++request.keepAlive > kNavPathQueueKeepAlive)
                freeSlot(request);
            ++m_Cursor;
            continue;
        }
        if (request.status == 0) {
            // The search state lives in the shared query; a search only begins once the one before
            // it has finished, since an unfinished one keeps the cursor.
            request.status = beginPathSearch(m_Query, request.startRef, request.endRef, request.startPos,
                                             request.endPos, &request.filter);
            // The stamp is taken at the beginning, not the end, so a mesh change during a search
            // of several updates shows up as a differing stamp.
            request.meshStamp = m_Query->mesh != nullptr ? m_Query->mesh->changeStamp : 0u;
        }
        if (navStatusInProgress(request.status)) {
            int done = 0;
            request.status = continuePathSearch(m_Query, budget, &done);
            // The budget is shared: with 100 iterations, a search that finishes after 60 leaves 40
            // for the next slot in this call.
            budget -= done;
        }
        // Tested right after the search step, so a path is ready in the same call in which its
        // search succeeds. A failed search keeps its status for requestStatus to report.
        if (navStatusSucceeded(request.status))
            request.status = endPathSearch(m_Query, request.path, &request.pathCount, m_MaxPath);
        // Returns before the cursor moves, so the next call resumes at this slot.
        if (budget <= 0)
            return;
        ++m_Cursor;
    }
}

NavStatus PathRequestQueue::requestStatus(uint32_t handle) const
{
    const PathRequest* request = findRequest(handle);
    return request != nullptr ? request->status : kNavFailure;
}

void PathRequestQueue::markRequestStale(uint32_t handle)
{
    if (handle == 0)
        return;
    // A request that has not begun is left alone, because it will take the mesh's current stamp
    // when it does.
    for (PathRequest& request : m_Slots)
        if (request.handle == handle && navStatusInProgress(request.status))
            request.meshStamp = 0;
}

NavStatus PathRequestQueue::takePath(uint32_t handle, NavPolyRef* outPath, int* outCount, uint32_t* outMeshStamp,
                                     int maxPath)
{
    *outCount = 0;
    PathRequest* request = findRequest(handle);
    if (request == nullptr)
        return kNavFailure;
    // Freeing resets only handle and status, so the path, its count and the stamp can still be
    // read below. A search that has not ended copies nothing, since submitPath set its count to 0.
    freeSlot(*request);
    int count = request->pathCount < maxPath ? request->pathCount : maxPath;
    if (count < 0)
        count = 0;
    if (count > 0)
        std::memcpy(outPath, request->path, sizeof(NavPolyRef) * size_t(count));
    *outCount = count;
    if (outMeshStamp != nullptr)
        *outMeshStamp = request->meshStamp;
    return kNavSuccess;
}

// Creating and releasing query objects and their node pools.
#include "Runtime/Navigation/Core/NavMeshQuery.h"

#include <cstring>

#include "Runtime/Navigation/Core/NavMemory.h"

namespace {

// Nulls the pointers after destroying, so a later release or a failed init does not meet a pool
// that is already gone.
void releasePools(dtNavMeshQuery* query)
{
    NavSearchNodePool::destroy(query->smallPool);
    NavSearchNodePool::destroy(query->nodePool);
    NavOpenList::destroy(query->openList);
    query->smallPool = nullptr;
    query->nodePool = nullptr;
    query->openList = nullptr;
}

}  // namespace

// The smallest power of two not below maxNodes / 4, and at least 1: 100 nodes give 25 and so 32
// buckets, 3 nodes give 0 and so 1.
int navNodePoolHashSize(int maxNodes)
{
    int quarter = maxNodes / 4;
    int size = 1;
    while (size < quarter)
        size <<= 1;
    return size;
}

dtNavMeshQuery* createNavMeshQuery(const dtNavMesh* mesh, int maxNodes)
{
    dtNavMeshQuery* query = static_cast<dtNavMeshQuery*>(allocNavMemory(sizeof(dtNavMeshQuery)));
    if (query == nullptr)
        return nullptr;
    // Init starts by releasing the old pools, so their pointers must be null here, not raw memory.
    std::memset(static_cast<void*>(query), 0, sizeof(dtNavMeshQuery));
    if (navStatusFailed(initNavMeshQuery(query, mesh, maxNodes))) {
        // Init can fail after creating some of the pools; this releases them together with the
        // query.
        destroyNavMeshQuery(query);
        return nullptr;
    }
    return query;
}

void destroyNavMeshQuery(dtNavMeshQuery* query)
{
    if (query == nullptr)
        return;
    releasePools(query);
    freeNavMemory(query);
}

NavStatus initNavMeshQuery(dtNavMeshQuery* query, const dtNavMesh* mesh, int maxNodes)
{
    // Node indices are 16 bits wide.
    if (maxNodes < 0 || maxNodes > kNavMaxSearchNodes)
        return kNavFailure | kNavInvalidParam;
    // Reached only with a valid maxNodes, so a rejected call leaves an already initialised query
    // as it was.
    releasePools(query);
    std::memset(&query->search, 0, sizeof(query->search));
    query->mesh = mesh;
    query->smallPool = NavSearchNodePool::create(kNavSmallPoolNodes, kNavSmallPoolBuckets);
    if (query->smallPool == nullptr)
        return kNavFailure | kNavOutOfMemory;
    // With no nodes the query has just the small pool; nodePool and openList stay null.
    if (maxNodes == 0)
        return kNavSuccess;
    query->nodePool = NavSearchNodePool::create(maxNodes, navNodePoolHashSize(maxNodes));
    if (query->nodePool == nullptr)
        return kNavFailure | kNavOutOfMemory;
    query->openList = NavOpenList::create(maxNodes);
    if (query->openList == nullptr)
        return kNavFailure | kNavOutOfMemory;
    return kNavSuccess;
}

// The sliced A* path search over polygons and off-mesh links.
#include "Runtime/Navigation/Core/NavPathSearch.h"

#include <cstring>

#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

constexpr NavStatus kDetailBits = 0x00FFFFFFu;
/// Scales the estimate to the goal a little below the true distance, so it never overestimates.
constexpr float kHeuristicScale = 0.999f;
/// A new node lies on the portal no closer than this fraction to either end.
constexpr float kPortalMargin = 0.05f;
constexpr float kShortPortalSq = 0.0001f;

void resetSearch(NavPathSearchState& state)
{
    std::memset(&state, 0, sizeof(state));
}

/// A search that was begun and has not failed.
bool searchUsable(const NavPathSearchState& state)
{
    return !navStatusFailed(state.status) && (state.status & (kNavSuccess | kNavInProgress)) != 0;
}

/// The estimate for a dynamic link: the distance from the goal to the nearer of the link's
/// ends as its caller passed them; 0 when the reference names no link.
float dynamicLinkHeuristic(const dtNavMesh* mesh, NavPolyRef ref, const float* endPos)
{
    const DynamicOffMeshLink* link = dynamicOffMeshLinkOf(mesh, ref);
    if (link == nullptr)
        return 0.0f;
    float toStart = navDistance3(endPos, link->start);
    float toEnd = navDistance3(endPos, link->end);
    return toStart < toEnd ? toStart : toEnd;
}

/// Places a new node on the portal from bestRef, at the point nearest the parent's position
/// but no closer than 5% to either end (at the left end of a very short portal).
bool placeOnPortal(const dtNavMeshQuery* query, NavPolyRef bestRef, const NavSearchNode* bestNode,
                   NavPolyRef neighbour, float* outPosition)
{
    float left[3], right[3];
    if (navStatusFailed(portalBetween(query, bestRef, neighbour, left, right, nullptr, nullptr)))
        return false;
    float along[3];
    navSubtract3(along, right, left);
    float lengthSq = navDot3(along, along);
    if (!(lengthSq > kShortPortalSq)) {
        navCopy3(outPosition, left);
        return true;
    }
    float fromLeft[3];
    navSubtract3(fromLeft, bestNode->position, left);
    float t = navDot3(fromLeft, along) / lengthSq;
    if (t < kPortalMargin)
        t = kPortalMargin;
    else if (t > 1.0f - kPortalMargin)
        t = 1.0f - kPortalMargin;
    navLerp3(outPosition, left, right, t);
    return true;
}

void expandSearchNeighbour(dtNavMeshQuery* query, const PolygonLink& entry, NavPolyRef parentRef, NavPolyRef bestRef,
                           NavSearchNode* bestNode)
{
    NavPathSearchState& state = query->search;
    const dtNavMesh* mesh = query->mesh;
    NavPolyRef neighbour = entry.target;
    if (neighbour == 0 || neighbour == parentRef)
        return;
    if (!passesFilter(query, neighbour, state.filter))
        return;
    NavSearchNode* node = query->nodePool->acquireNode(neighbour);
    if (node == nullptr) {
        state.status |= kNavOutOfNodes;
        return;
    }
    uint32_t visited = node->parentAndFlags & (kNavNodeOpen | kNavNodeClosed);
    if (visited == 0 && !placeOnPortal(query, bestRef, bestNode, neighbour, node->position))
        return;

    float cost = bestNode->cost +
                 navDistance3(node->position, bestNode->position) * traversalCost(mesh, state.filter, bestRef);
    float heuristic;
    if (neighbour == state.endRef) {
        cost += navDistance3(state.endPos, node->position) * traversalCost(mesh, state.filter, neighbour);
        heuristic = 0.0f;
    } else {
        float projected[3];
        if (!navStatusFailed(projectOntoPoly(query, neighbour, state.endPos, projected)))
            heuristic = navDistance3(state.endPos, projected) * kHeuristicScale;
        else
            heuristic = dynamicLinkHeuristic(mesh, neighbour, state.endPos);
    }
    if (heuristic < state.bestHeuristic) {
        state.bestHeuristic = heuristic;
        state.bestNode = node;
    }
    float total = cost + heuristic;
    if (visited != 0 && total >= node->total)
        return;

    query->nodePool->setParent(node, bestNode);
    node->parentAndFlags &= ~kNavNodeClosed;
    node->polygon = neighbour;
    node->cost = cost;
    node->total = total;
    if (visited & kNavNodeOpen) {
        query->openList->raise(node);
    } else {
        node->parentAndFlags |= kNavNodeOpen;
        query->openList->push(node);
    }
}

/// Expands the run-time link entries of the node's reference, then its polygon's tile links.
/// False when the node or its parent no longer resolves.
bool expandNode(dtNavMeshQuery* query, NavSearchNode* node)
{
    const dtNavMesh* mesh = query->mesh;
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (!resolvePolygonOrLink(mesh, node->polygon, &tile, &polygon))
        return false;
    NavPolyRef parentRef = 0;
    if (const NavSearchNode* parent = query->nodePool->parentOf(node)) {
        const dtMeshTile* parentTile;
        const NavMeshPolygon* parentPolygon;
        parentRef = parent->polygon;
        if (!resolvePolygonOrLink(mesh, parentRef, &parentTile, &parentPolygon))
            return false;
    }
    NavPolyRef ref = node->polygon;
    for (const PolygonLink* entry = firstRunTimeLinkOf(mesh, tile, ref); entry != nullptr;
         entry = nextRunTimeLinkOf(mesh, tile, entry))
        expandSearchNeighbour(query, *entry, parentRef, ref, node);
    if (polygon != nullptr)
        for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
            expandSearchNeighbour(query, tile->links[i], parentRef, ref, node);
    return true;
}

/// Writes the way from the start to `last` (the start alone when start and goal are one
/// polygon) and ends the search.
NavStatus finishSearch(dtNavMeshQuery* query, NavSearchNode* last, NavPolyRef* outPath, int* outCount, int maxPath)
{
    NavPathSearchState& state = query->search;
    int count = 0;
    bool filled = maxPath < 1;
    if (state.startRef == state.endRef) {
        if (!filled)
            outPath[count++] = state.startRef;
    } else {
        count = query->nodePool->writeReversedChain(last, outPath, maxPath, filled);
    }
    if (filled)
        state.status |= kNavBufferTooSmall;
    NavStatus details = state.status & kDetailBits;
    resetSearch(state);
    if (outCount != nullptr)
        *outCount = count;
    return details | kNavSuccess;
}

}  // namespace

NavStatus beginPathSearch(dtNavMeshQuery* query, NavPolyRef startRef, NavPolyRef endRef, const float* startPos,
                          const float* endPos, const dtQueryFilter* filter)
{
    NavPathSearchState& state = query->search;
    resetSearch(state);
    state.status = kNavFailure;
    state.startRef = startRef;
    state.endRef = endRef;
    navCopy3(state.startPos, startPos);
    navCopy3(state.endPos, endPos);
    state.filter = filter;

    const dtNavMesh* mesh = query->mesh;
    if (startRef == 0 || endRef == 0 || !checkPolyRef(mesh, startRef) || !checkPolyRef(mesh, endRef) ||
        filter == nullptr)
        return kNavInvalidParamFailure;
    const dtMeshTile* tile;
    const NavMeshPolygon* start;
    resolvePolyRefUnchecked(mesh, startRef, &tile, &start);
    if ((start->flags & filter->includeMask) == 0)
        return kNavFailure;
    if (startRef == endRef) {
        state.status = kNavSuccess;
        return kNavSuccess;
    }
    if (query->nodePool == nullptr)
        return kNavFailure;  // a query made without nodes cannot search

    query->nodePool->clear();
    query->openList->clear();
    float nearestToGoal[3];
    projectOntoPoly(query, startRef, endPos, nearestToGoal);
    NavSearchNode* node = query->nodePool->acquireNode(startRef);
    navCopy3(node->position, startPos);
    node->cost = 0.0f;
    node->total = navDistance3(endPos, nearestToGoal) * kHeuristicScale;
    node->parentAndFlags = kNavNodeOpen;
    query->openList->push(node);
    state.bestHeuristic = node->total;
    state.bestNode = node;
    state.status = kNavInProgress;
    return kNavInProgress;
}

NavStatus continuePathSearch(dtNavMeshQuery* query, int maxIterations, int* outIterationsDone)
{
    NavPathSearchState& state = query->search;
    int done = 0;
    if (navStatusInProgress(state.status)) {
        if (!checkPolyRef(query->mesh, state.startRef) || !checkPolyRef(query->mesh, state.endRef)) {
            state.status = kNavFailure;  // a tile was replaced under the search
        } else {
            NavOpenList* open = query->openList;
            while (done < maxIterations && !open->empty()) {
                NavSearchNode* best = open->pop();
                best->parentAndFlags = (best->parentAndFlags & ~kNavNodeOpen) | kNavNodeClosed;
                ++done;
                if (best->polygon == state.endRef) {
                    state.bestNode = best;
                    state.status = (state.status & kDetailBits) | kNavSuccess;
                    break;
                }
                if (!expandNode(query, best)) {
                    state.status = kNavFailure;
                    break;
                }
            }
            if (navStatusInProgress(state.status) && open->empty())
                state.status = (state.status & kDetailBits) | kNavSuccess;
        }
    }
    if (outIterationsDone != nullptr)
        *outIterationsDone = done;
    return state.status;
}

NavStatus endPathSearch(dtNavMeshQuery* query, NavPolyRef* outPath, int* outCount, int maxPath)
{
    NavPathSearchState& state = query->search;
    if (outCount != nullptr)
        *outCount = 0;
    if (!searchUsable(state)) {
        resetSearch(state);
        return kNavFailure;
    }
    if (state.startRef != state.endRef && state.bestNode->polygon != state.endRef)
        state.status |= kNavPartialResult;
    return finishSearch(query, state.bestNode, outPath, outCount, maxPath);
}

NavStatus endPathSearchToward(dtNavMeshQuery* query, const NavPolyRef* existingPath, int existingCount,
                              NavPolyRef* outPath, int* outCount, int maxPath)
{
    NavPathSearchState& state = query->search;
    if (outCount != nullptr)
        *outCount = 0;
    if (existingPath == nullptr || existingCount <= 0)
        return kNavFailure;
    if (!searchUsable(state)) {
        resetSearch(state);
        return kNavFailure;
    }
    // The last polygon of the existing path that the search reached; a node that was handed out
    // but never placed on a portal was not reached.
    NavSearchNode* reached = nullptr;
    if (state.startRef != state.endRef) {
        for (int i = existingCount - 1; i >= 0 && reached == nullptr; --i) {
            NavSearchNode* node = query->nodePool->lookupNode(existingPath[i]);
            if (node != nullptr && (node->parentAndFlags & (kNavNodeOpen | kNavNodeClosed)) != 0)
                reached = node;
        }
        if (reached == nullptr)
            return kNavFailure;
    }
    return finishSearch(query, reached, outPath, outCount, maxPath);
}

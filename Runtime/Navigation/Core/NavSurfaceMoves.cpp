// The surface slide (a breadth-first walk over the small node pool) and the surface cast.
#include "Runtime/Navigation/Core/NavSurfaceMoves.h"

#include <cmath>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Border neighbours taken per edge by the slide.
constexpr int kMaxEdgeNeighbours = 8;
// Added to half the distance from start to target. When the two coincide the radius is this margin
// instead of 0, so rounding does not shut out an edge that runs through the point.
constexpr float kSearchRadiusMargin = 0.001f;
/// Cross products within this of 0 count as on the line for the cast.
constexpr float kCastEpsilon = 0.0001f;
// An exit beyond this fraction of the line counts as reaching the end, so a target lying on an
// edge is not reported as a hit.
constexpr float kCastThrough = 0.9999f;

/// The start checks shared by the slide and the cast.
NavStatus checkStart(const dtNavMesh* mesh, NavPolyRef startRef, const dtQueryFilter* filter,
                     const NavMeshPolygon** outPolygon)
{
    const dtMeshTile* tile;
    // The zero reference and the null filter are refused before the reference is resolved; the
    // tile found here is not passed on.
    if (startRef == 0 || filter == nullptr || navStatusFailed(resolvePolyRef(mesh, startRef, &tile, outPolygon)))
        return kNavInvalidParamFailure;
    return kNavSuccess;
}

/// The neighbours the slide may step to across edge j of a polygon: the linked polygons of a
/// border edge (at most 8), the polygon of an internal edge, none for a solid edge.
int slideNeighbours(const dtNavMesh* mesh, const dtMeshTile* tile, const NavMeshPolygon* polygon, int edge,
                    const dtQueryFilter* filter, NavPolyRef* out)
{
    // The code has three forms: 0 is a solid edge, the border bit sends the search to the link
    // list, and any other value is a polygon index + 1 in the same tile.
    uint16_t code = polygon->neighbours[edge];
    int count = 0;
    if (code & kNavBorderEdge) {
        // The list holds the links of all the polygon's edges, so each one is compared with the
        // wanted edge. Only accepted neighbours count toward the limit.
        for (uint32_t i = polygon->firstLink; i != kNavNullLink && count < kMaxEdgeNeighbours;
             i = tile->links[i].next) {
            const PolygonLink& link = tile->links[i];
            const dtMeshTile* targetTile;
            const NavMeshPolygon* target;
            if (link.edge != edge || link.target == 0 ||
                navStatusFailed(resolvePolyRef(mesh, link.target, &targetTile, &target)))
                continue;
            if ((target->flags & filter->includeMask) != 0)
                out[count++] = link.target;
        }
    } else if (code != 0) {
        // Code 5 names polygon 4 of this tile; its reference is the tile's first polygon reference
        // with that index put into the low bits.
        if ((tile->polygons[code - 1].flags & filter->includeMask) != 0)
            out[count++] = firstPolyRefOf(mesh, tile) | uint32_t(code - 1);
    }
    return count;
}

/// The first tile link of a polygon across an edge, 0 for none.
NavPolyRef linkAcrossEdge(const dtMeshTile* tile, const NavMeshPolygon* polygon, int edge)
{
    // Neither the filter nor the target is checked here; castAlongSurface does both when it steps
    // into the returned polygon.
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
        if (tile->links[i].edge == edge)
            return tile->links[i].target;
    return 0;
}

}  // namespace

// Starting at the start polygon, the walk takes polygons from a ring queue, remembers the edge
// point nearest to the target, and queues neighbours across edges close enough to the path. It
// stops early in a polygon that holds the target. The parent links left in the pool then give the
// visited list. Heights come from the edge or the target as they are, without a surface query.
NavStatus slideAlongSurface(dtNavMeshQuery* query, NavPolyRef startRef, const float* startPos, const float* endPos,
                            const dtQueryFilter* filter, float* outResultPos, NavPolyRef* outVisited,
                            int* outVisitedCount, int maxVisited)
{
    *outVisitedCount = 0;
    const dtNavMesh* mesh = query->mesh;
    const NavMeshPolygon* start;
    NavStatus status = checkStart(mesh, startRef, filter, &start);
    if (navStatusFailed(status))
        return status;
    // Plain failure without the invalid parameter bit, which sets a start the filter refuses apart
    // from bad arguments.
    if ((start->flags & filter->includeMask) == 0)
        return kNavFailure;

    NavSearchNodePool* pool = query->smallPool;
    pool->clear();
    NavSearchNode* startNode = pool->acquireNode(startRef);
    startNode->cost = 0.0f;
    startNode->total = 0.0f;
    // Closed from the outset so that no neighbour can queue the start again; the empty parent bits
    // make it the beginning of every chain.
    startNode->parentAndFlags = kNavNodeClosed;

    NavSearchNode* queue[kNavSlideQueueSize];
    int head = 0, queued = 0;
    queue[queued++] = startNode;

    float bestPos[3];
    navCopy3(bestPos, startPos);
    float bestDistanceSq = kNavFloatMax;
    NavSearchNode* bestNode = nullptr;

    float center[3];
    navLerp3(center, startPos, endPos, 0.5f);
    // The search circle has the path as its diameter. From (0, 0, 0) to (10, 0, 0) the center is
    // (5, 0, 0) and the radius 5.001, and edges farther away than that are not crossed.
    float radius = navDistance3(startPos, endPos) * 0.5f + kSearchRadiusMargin;
    float radiusSq = radius * radius;

    float vertices[kNavMaxPolygonVertices * 3];
    while (queued > 0) {
        NavSearchNode* node = queue[head];
        head = (head + 1) % kNavSlideQueueSize;
        --queued;
        const dtMeshTile* tile;
        const NavMeshPolygon* polygon;
        if (navStatusFailed(resolvePolyRef(mesh, node->polygon, &tile, &polygon)))
            continue;
        int count = copyPolygonVertices(tile, polygon, vertices);
        // The target itself beats any edge point found so far, so the walk can end here.
        if (pointInConvexPolygon2D(endPos, vertices, count)) {
            bestNode = node;
            navCopy3(bestPos, endPos);
            break;
        }
        // j trails i by one, beginning with the closing edge from the last vertex to vertex 0.
        // Edge j runs from vertex j to vertex i, which is also how neighbours are numbered.
        for (int i = 0, j = count - 1; i < count; j = i++) {
            const float* vj = &vertices[j * 3];
            const float* vi = &vertices[i * 3];
            NavPolyRef neighbours[kMaxEdgeNeighbours];
            int neighbourCount = slideNeighbours(mesh, tile, polygon, j, filter, neighbours);

            float t;
            float distanceSq = pointSegmentDistanceSq2D(endPos, vj, vi, t);
            // Open edges are measured as well as walls, since the walk may not get past them. The
            // strict comparison keeps the earlier polygon when distances are equal.
            if (distanceSq < bestDistanceSq) {
                navLerp3(bestPos, vj, vi, t);
                bestDistanceSq = distanceSq;
                bestNode = node;
            }
            for (int k = 0; k < neighbourCount; ++k) {
                NavSearchNode* next = pool->acquireNode(neighbours[k]);
                // A full pool only drops this neighbour; polygons already queued are still
                // visited.
                if (next == nullptr || (next->parentAndFlags & kNavNodeClosed) != 0)
                    continue;
                float along;
                // A neighbour turned away here is not closed, so it can still be reached across
                // another edge or when the queue has room.
                if (pointSegmentDistanceSq2D(center, vj, vi, along) > radiusSq || queued >= kNavSlideQueueSize)
                    continue;
                pool->setParent(next, node);
                // Closing on entry to the queue, not on removal, lets a polygon in only once and
                // fixes its parent, which keeps the chain free of cycles.
                next->parentAndFlags |= kNavNodeClosed;
                // Wraps round the array: with head 46 and 3 queued, the new entry goes to slot 49
                // % 48 = 1.
                queue[(head + queued) % kNavSlideQueueSize] = next;
                ++queued;
            }
        }
    }

    status = kNavSuccess;
    // If no polygon supplied a point, the result is still the start position and the visited count
    // stays 0.
    if (bestNode != nullptr) {
        bool filled;
        *outVisitedCount = pool->writeReversedChain(bestNode, outVisited, maxVisited, filled);
        if (filled)
            status |= kNavBufferTooSmall;
    }
    navCopy3(outResultPos, bestPos);
    return status;
}

// Each step finds where the line leaves the current convex polygon, adds the cost of the stretch
// inside it, and follows the link across that edge. t is a fraction of the whole line, not of the
// current stretch. The node pools are not used.
NavStatus castAlongSurface(const dtNavMeshQuery* query, NavPolyRef startRef, const float* startPos,
                           const float* endPos, const dtQueryFilter* filter, float* outT, float* outHitNormal,
                           uint32_t* outLastFlags, float* outCost, float* outHitHeight)
{
    const dtNavMesh* mesh = query->mesh;
    const NavMeshPolygon* start;
    NavStatus status = checkStart(mesh, startRef, filter, &start);
    if (navStatusFailed(status))
        return status;

    float direction[3];
    navSubtract3(direction, endPos, startPos);
    // Length is taken on x/z only, so height differences add nothing to the cost. With no x/z
    // movement every cross product is 0, no edge counts as an exit, and the cast ends in the start
    // polygon with t = 1.
    float lengthSq = direction[0] * direction[0] + direction[2] * direction[2];
    float length = std::sqrt(lengthSq);
    float t = 0.0f, cost = 0.0f;
    bool hitEdge = false;
    float hitFrom[3] = {0.0f, 0.0f, 0.0f}, hitTo[3] = {0.0f, 0.0f, 0.0f};
    NavPolyRef current = startRef, previous = 0, heightRef = 0;
    uint32_t lastFlags = 0;
    float vertices[kNavMaxPolygonVertices * 3];
    // A straight line enters each convex polygon once, so a walk over more polygons than the
    // mesh holds follows links that contradict the geometry; it ends there like at a wall.
    const int64_t maxSteps = countMeshPolygons(mesh);
    for (int64_t step = 0;; ++step) {
        const dtMeshTile* tile;
        const NavMeshPolygon* polygon;
        if (step >= maxSteps || navStatusFailed(resolvePolyRef(mesh, current, &tile, &polygon))) {
            heightRef = previous;  // a link into nothing ends the walk like a wall
            break;
        }
        if ((polygon->flags & filter->includeMask) == 0) {
            // Replaces the cost gathered so far. t still marks the edge crossed into this polygon,
            // so the hit normal is that edge's and the height is asked of the polygon before it.
            cost = kNavFloatMax;
            lastFlags = polygon->flags;
            heightRef = previous;
            break;
        }
        int count = copyPolygonVertices(tile, polygon, vertices);
        // Moves the start to the origin, so the cross and dot products below need only the
        // direction and the vertex.
        for (int k = 0; k < count; ++k)
            navSubtract3(&vertices[k * 3], &vertices[k * 3], startPos);
        float tmax = 1.0f;
        NavPolyRef next = 0;
        // Used when no exit edge is found: the rest of the line, 6 for length 10 and t = 0.4.
        float segment = length * (1.0f - t);
        for (int i = 0, j = count - 1; i < count; j = i++) {
            const float* vj = &vertices[j * 3];
            const float* vi = &vertices[i * 3];
            float cj = direction[0] * vj[2] - direction[2] * vj[0];
            float ci = direction[0] * vi[2] - direction[2] * vi[0];
            // The line leaves where the cross product falls from positive to negative. One end may
            // be exactly 0, so a line through a vertex still finds an exit, but an edge lying
            // along the line does not count. It also keeps cj - ci above 0 for the division below.
            bool leaves = (cj > kCastEpsilon && ci <= 0.0f) || (cj >= 0.0f && ci < -kCastEpsilon);
            if (!leaves)
                continue;
            // With direction (10, 0, 0) and an edge from x 6, z 2 to x 6, z -2, cj is 20, ci is
            // -20 and both dots are 60, so s = 2400 / 4000 = 0.6.
            float s = (cj * navDot2D(direction, vi) - ci * navDot2D(direction, vj)) / ((cj - ci) * lengthSq);
            // The nearest exit wins. When two edges meet at the crossing point, a linked one
            // replaces an unlinked one, so the line passes a corner instead of stopping there.
            if (s < tmax || (s == tmax && next == 0)) {
                next = linkAcrossEdge(tile, polygon, j);
                segment = length * (s - t);
                navCopy3(hitFrom, vj);
                navCopy3(hitTo, vi);
                hitEdge = true;
                tmax = s;
            }
        }
        cost += segment * navAreaCost(filter, polygon->area());
        if (tmax > kCastThrough) {
            t = 1.0f;
            lastFlags = polygon->flags;
            heightRef = current;
            break;
        }
        // A start on or slightly outside an edge can give a negative fraction; the stop is then
        // the start itself.
        t = tmax > 0.0f ? tmax : 0.0f;
        if (next == 0) {
            lastFlags = 0;
            heightRef = current;
            break;
        }
        previous = current;
        current = next;
    }

    *outT = t;
    *outLastFlags = lastFlags;
    if (outHitNormal != nullptr) {
        navSet3(outHitNormal, 0.0f, 0.0f, 0.0f);
        // hitEdge is also set by edges the line passed through, so t < 1 is what shows that the
        // cast really stopped.
        if (t < 1.0f && hitEdge) {
            // The edge turned a quarter on x/z. For the edge from x 6, z 2 to x 6, z -2 this gives
            // (-4, 0), normalized to (-1, 0, 0), facing back against a line along +x. An edge
            // without length leaves the zero normal.
            float nx = hitTo[2] - hitFrom[2], nz = hitFrom[0] - hitTo[0];
            float normalLength = std::sqrt(nx * nx + nz * nz);
            if (normalLength > 0.0f)
                navSet3(outHitNormal, nx / normalLength, 0.0f, nz / normalLength);
        }
    }
    if (outCost != nullptr)
        *outCost = cost;
    if (outHitHeight != nullptr) {
        float stop[3];
        navLerp3(stop, startPos, endPos, t);
        float height;
        if (!navStatusFailed(surfaceHeightAt(query, heightRef, stop, &height)))
            *outHitHeight = height;
    }
    return kNavSuccess;
}

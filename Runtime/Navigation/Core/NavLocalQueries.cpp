// The local queries: the walk to the first wall, the gathering of nearby polygons and the edge
// segments of a polygon.
#include "Runtime/Navigation/Core/NavLocalQueries.h"

#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Portal bounds are bytes along the edge: 255 is its end.
constexpr float kPortalUnits = 255.0f;

// An empty include mask refuses every polygon, and so does a polygon with no flags set. One shared
// bit is enough to pass: flags 6 against mask 2 give 2.
bool passesIncludeMask(const NavMeshPolygon* polygon, const dtQueryFilter* filter)
{
    return (polygon->flags & filter->includeMask) != 0;
}

/// The ground polygon a link leads to when the filter lets it through; false otherwise.
bool resolveWalkableTarget(const dtNavMesh* mesh, NavPolyRef target, const dtQueryFilter* filter,
                           const dtMeshTile** outTile, const NavMeshPolygon** outPolygon)
{
    // Zero and stale references are turned away before the polygon is read. A polygon refused by
    // the line below has already been written to the out pointers, so callers must go by the
    // result and not by the pointers.
    if (target == 0 || navStatusFailed(resolvePolyRef(mesh, target, outTile, outPolygon)))
        return false;
    return (*outPolygon)->type() != kNavPolygonOffMeshLink && passesIncludeMask(*outPolygon, filter);
}

/// Whether the walk may cross a link on its exit edge p -> q at parameter tmax: links inside the
/// tile and whole-edge portals always, border portals along z (sides 0 and 4) or x (sides 2 and
/// 6) only when the crossing lies within the portal range.
bool crossesPortal(const PolygonLink& link, const float* p, const float* q, const float* startPos, const float* endPos,
                   float tmax)
{
    // A link inside the tile joins two polygons along their whole shared edge, so there is no
    // range to test.
    if (link.side == kNavSideInsideTile)
        return true;
    if (link.portalMin == 0 && link.portalMax == 255)
        return true;
    // The portal bytes run along the border line. A border on an x side has constant x, so
    // positions on it differ in z (axis 2); on a z side they differ in x (axis 0). Other side
    // codes are refused.
    int axis;
    if (link.side == kNavSidePlusX || link.side == kNavSideMinusX)
        axis = 2;
    else if (link.side == kNavSidePlusZ || link.side == kNavSideMinusZ)
        axis = 0;
    else
        return false;
    // The bytes are turned into a coordinate along the edge. With p at 0 and q at 10, a portal of
    // 51 to 102 spans 2 to 4.
    float lmin = p[axis] + (q[axis] - p[axis]) * (link.portalMin / kPortalUnits);
    float lmax = p[axis] + (q[axis] - p[axis]) * (link.portalMax / kPortalUnits);
    // An edge that runs toward lower coordinates gives the bounds in reverse order. Without the
    // swap the range test below would fail for every crossing of such a portal.
    if (lmin > lmax) {
        float swap = lmin;
        lmin = lmax;
        lmax = swap;
    }
    // tmax belongs to the whole walk from start to end, not to the part inside this polygon, so it
    // is applied to the full segment. Both ends of the range count as inside.
    float crossing = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
    return lmin <= crossing && crossing <= lmax;
}

/// The hit on the wall edge p -> q at parameter t of the walk: its normal, and the point whose
/// height is the edge's height at the hit's projection onto it.
void writeWallHit(const float* p, const float* q, const float* startPos, const float* endPos, float t,
                  float* outHitPoint, float* outHitNormal)
{
    // Length is measured on x/z, so the normal is level even for a sloping edge. An edge from (0,
    // 0) to (10, 0) on x/z gives the normal (0, 0, -1).
    float dx = q[0] - p[0], dz = q[2] - p[2];
    float length = std::sqrt(dx * dx + dz * dz);
    navSet3(outHitNormal, dz / length, 0.0f, -dx / length);
    outHitPoint[0] = startPos[0] + (endPos[0] - startPos[0]) * t;
    outHitPoint[2] = startPos[2] + (endPos[2] - startPos[2]) * t;
    // The hit's distance from p along the edge, by dot product with the edge's unit direction.
    // With p at height 1, q at height 3, length 10 and along 5, the height becomes 1 + 5 * 2 / 10
    // = 2. The heights of the walk's own ends play no part.
    float along = (dx / length) * (outHitPoint[0] - p[0]) + (dz / length) * (outHitPoint[2] - p[2]);
    outHitPoint[1] = p[1] + along * (q[1] - p[1]) / length;
}

/// True when `ref` is the target of one of the polygon's tile links.
bool linkedFrom(const dtMeshTile* tile, const NavMeshPolygon* polygon, NavPolyRef ref)
{
    // Links form a chain of indices into the tile's link array, ended by kNavNullLink. Just this
    // polygon's own chain is read, so a link held by `ref` back to it does not count.
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
        if (tile->links[i].target == ref)
            return true;
    return false;
}

/// Whether the polygon overlaps one of the results that `from` has no link to.
bool overlapsUnlinkedResult(const dtNavMesh* mesh, const dtMeshTile* fromTile, const NavMeshPolygon* from,
                            const float* vertices, int vertexCount, const NavPolyRef* results, int resultCount)
{
    float other[kNavMaxPolygonVertices * 3];
    for (int k = 0; k < resultCount; ++k) {
        // Linked neighbours are expected to meet the polygon at their common edge and are not
        // tested. The test for the others ignores height, so a polygon on a floor above or below
        // counts as an overlap.
        if (linkedFrom(fromTile, from, results[k]))
            continue;
        const dtMeshTile* tile;
        const NavMeshPolygon* polygon;
        if (navStatusFailed(resolvePolyRef(mesh, results[k], &tile, &polygon)))
            continue;
        int otherCount = copyPolygonVertices(tile, polygon, other);
        if (convexPolygonsOverlap2D(vertices, vertexCount, other, otherCount))
            return true;
    }
    return false;
}

/// The output of polygonEdgeSegments.
class SegmentWriter {
public:
    SegmentWriter(float* segments, NavPolyRef* refs, int maxSegments)
        : m_Segments(segments), m_Refs(refs), m_MaxSegments(maxSegments), m_Count(0), m_Status(kNavSuccess)
    {
    }

    // Null refs select the walls-only mode of polygonEdgeSegments.
    bool wantsRefs() const { return m_Refs != nullptr; }
    int count() const { return m_Count; }
    NavStatus status() const { return m_Status; }

    /// The part of the edge a -> b from parameter t0 to t1.
    void store(const float* a, const float* b, float t0, float t1, NavPolyRef ref)
    {
        // Once the array is full, further segments are dropped and the status records it, while
        // the count stays at the maximum. The segments already stored remain usable.
        if (m_Count >= m_MaxSegments) {
            m_Status |= kNavBufferTooSmall;
            return;
        }
        float* segment = &m_Segments[m_Count * 6];
        pointOnEdge(segment, a, b, t0);
        pointOnEdge(segment + 3, a, b, t1);
        if (m_Refs != nullptr)
            m_Refs[m_Count] = ref;
        ++m_Count;
    }

private:
    /// The ends themselves at 0 and 1, so that whole edges keep their vertices exactly.
    static void pointOnEdge(float* out, const float* a, const float* b, float t)
    {
        // Interpolating to 1 can miss b by a rounding error, which would leave a gap between
        // segments that should share a vertex.
        if (t == 1.0f)
            navCopy3(out, b);
        else
            navLerp3(out, a, b, t);
    }

    float* m_Segments;
    NavPolyRef* m_Refs;
    int m_MaxSegments;
    int m_Count;
    NavStatus m_Status;
};

/// A border edge: the portals of its links (with references only) and the walls between them.
void storeBorderEdge(const dtNavMesh* mesh, const dtMeshTile* tile, const NavMeshPolygon* polygon, int edge,
                     const float* vj, const float* vi, const dtQueryFilter* filter, SegmentWriter& writer)
{
    // The intervals are kept in order along the edge, whatever the order of the links, so that the
    // gaps between neighbours in the array are the walls.
    NavEdgeInterval intervals[kNavMaxEdgeIntervals];
    int count = 0;
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next) {
        const PolygonLink& link = tile->links[i];
        const dtMeshTile* targetTile;
        const NavMeshPolygon* target;
        // A link whose target is stale or refused by the filter adds no interval. Its stretch of
        // the edge then stays uncovered and comes out as a wall.
        if (link.edge != edge || link.target == 0 ||
            navStatusFailed(resolvePolyRef(mesh, link.target, &targetTile, &target)) ||
            !passesIncludeMask(target, filter))
            continue;
        insertEdgeInterval(intervals, count, link.portalMin, link.portalMax, link.target);
    }
    // The sentinels end at 0 and begin at 255, so the loop finds the walls before the first portal
    // and after the last without special cases. With no portal at all, the gap from 0 to 255
    // yields the whole edge as one wall.
    insertEdgeInterval(intervals, count, -1, 0, 0);
    insertEdgeInterval(intervals, count, 255, 256, 0);
    // Each step compares an interval with the one before it. A single portal of 51 to 102 gives
    // the portal 0.2 to 0.4, then the wall 0 to 0.2, and at the closing sentinel the wall 0.4 to
    // 1. A portal is therefore stored ahead of the wall that precedes it on the edge.
    for (int k = 1; k < count; ++k) {
        const NavEdgeInterval& previous = intervals[k - 1];
        const NavEdgeInterval& current = intervals[k];
        if (writer.wantsRefs() && current.target != 0)
            writer.store(vj, vi, current.min / kPortalUnits, current.max / kPortalUnits, current.target);
        // Intervals that meet exactly, such as 0 to 64 and 64 to 255, leave no wall between them.
        if (previous.max != current.min)
            writer.store(vj, vi, previous.max / kPortalUnits, current.min / kPortalUnits, 0);
    }
}

}  // namespace

void insertEdgeInterval(NavEdgeInterval* intervals, int& count, int min, int max, NavPolyRef target)
{
    // This check also guarantees the free element that the shift below moves into.
    if (count >= kNavMaxEdgeIntervals)
        return;
    int index = 0;
    // Comparing minimums with the new maximum places touching intervals correctly. With 0 to 64
    // and 128 to 255 held, inserting 64 to 128 stops at index 1, because 128 is not below 128.
    while (index < count && intervals[index].min < max)
        ++index;
    std::memmove(&intervals[index + 1], &intervals[index], sizeof(NavEdgeInterval) * size_t(count - index));
    intervals[index].target = target;
    // The bounds need a signed 16-bit type because the sentinels' -1 and 256 do not fit a byte.
    intervals[index].min = int16_t(min);
    intervals[index].max = int16_t(max);
    ++count;
}

NavStatus castToWall(const dtNavMeshQuery* query, NavPolyRef startRef, const float* startPos, const float* endPos,
                     const dtQueryFilter* filter, float* outT, float* outHitPoint, float* outHitNormal,
                     NavPolyRef* outPath, int* outPathCount, int maxPath)
{
    *outT = 0.0f;
    *outPathCount = 0;
    const dtNavMesh* mesh = query->mesh;
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (startRef == 0 || filter == nullptr || navStatusFailed(resolvePolyRef(mesh, startRef, &tile, &polygon)))
        return kNavInvalidParamFailure;
    // The normal stays zero unless a wall is hit. The hit point is not touched until then, so it
    // has no meaning when outT is kNavFloatMax.
    navSet3(outHitNormal, 0.0f, 0.0f, 0.0f);
    NavStatus status = kNavSuccess;
    float t = 0.0f;
    int count = 0;
    NavPolyRef current = startRef;
    float vertices[kNavMaxPolygonVertices * 3];
    // Counting goes over all tile slots, so it is done once per walk and not in the loop.
    const int64_t maxSteps = countMeshPolygons(mesh);
    for (int64_t step = 1;; ++step) {
        int vertexCount = copyPolygonVertices(tile, polygon, vertices);
        float tmin, tmax;
        int entryEdge, exitEdge;
        // The full segment is clipped against each polygon, not just the rest of it. All tmax
        // values are thus parameters of the same walk and can be compared from polygon to polygon.
        bool clipped = clipSegmentByConvexPolygon2D(startPos, endPos, vertices, vertexCount, tmin, tmax, entryEdge,
                                                    exitEdge);
        // The segment misses this polygon, so the walk ends with the t reached before, and the
        // polygon is not added to the path.
        if (exitEdge != -1 && !clipped)
            break;
        // t may only grow. Rounding can make the next polygon report a slightly smaller exit than
        // the one before, and the result must not move backwards.
        if (tmax > t)
            t = tmax;
        // A full path does not end the walk: outT and the hit are still found, and the status
        // tells that the path is cut short.
        if (count < maxPath)
            outPath[count++] = current;
        else
            status |= kNavBufferTooSmall;
        if (exitEdge == -1) {
            t = kNavFloatMax;
            break;
        }

        // Edge k runs from vertex k to k + 1, and the modulo closes the polygon: with 4 vertices,
        // edge 3 runs from vertex 3 to vertex 0.
        const float* p = &vertices[exitEdge * 3];
        const float* q = &vertices[((exitEdge + 1) % vertexCount) * 3];
        const dtMeshTile* nextTile = nullptr;
        const NavMeshPolygon* nextPolygon = nullptr;
        NavPolyRef next = 0;
        // Links that keep the walk going longer than the mesh has polygons contradict its
        // geometry; the walk stops there as at a wall.
        for (uint32_t i = polygon->firstLink; i != kNavNullLink && step < maxSteps; i = tile->links[i].next) {
            const PolygonLink& link = tile->links[i];
            // One exit edge can hold several links, for instance to different tiles along a
            // border, so the search goes on until a portal holds the crossing.
            if (link.edge != exitEdge || !resolveWalkableTarget(mesh, link.target, filter, &nextTile, &nextPolygon))
                continue;
            if (crossesPortal(link, p, q, startPos, endPos, tmax)) {
                // `next` marks a real crossing. nextTile and nextPolygon may also have been filled
                // by a link that was tried and rejected, so they are used only when `next` is set.
                next = link.target;
                break;
            }
        }
        if (next == 0) {
            writeWallHit(p, q, startPos, endPos, t, outHitPoint, outHitNormal);
            break;
        }
        current = next;
        tile = nextTile;
        polygon = nextPolygon;
    }
    *outT = t;
    *outPathCount = count;
    return status;
}

NavStatus collectLocalPolygons(dtNavMeshQuery* query, NavPolyRef startRef, const float* center, float radius,
                               const dtQueryFilter* filter, NavPolyRef* outPolygons, NavPolyRef* outParents,
                               int* outCount, int maxPolygons)
{
    *outCount = 0;
    const dtNavMesh* mesh = query->mesh;
    if (startRef == 0 || filter == nullptr || !checkPolyRef(mesh, startRef))
        return kNavInvalidParamFailure;
    // The pool is emptied first, so results of an earlier search in it are lost and every node
    // begins without its closed flag.
    NavSearchNodePool* pool = query->smallPool;
    pool->clear();
    NavSearchNode* startNode = pool->acquireNode(startRef);
    // Closing the start node at once keeps links that lead back to it from gathering it twice.
    startNode->parentAndFlags = kNavNodeClosed;
    NavSearchNode* workList[kNavLocalWorkListSize];
    int workCount = 0;
    workList[workCount++] = startNode;

    NavStatus status = kNavSuccess;
    int count = 0;
    // Without room for the start polygon the search still runs, and the status reports the missing
    // space.
    if (maxPolygons > 0) {
        outPolygons[count] = startRef;
        if (outParents != nullptr)
            outParents[count] = 0;
        ++count;
    } else {
        status |= kNavBufferTooSmall;
    }

    const float radiusSq = radius * radius;
    float vertices[kNavMaxPolygonVertices * 3];
    while (workCount > 0) {
        NavSearchNode* node = workList[0];
        // Taking from the front and adding at the back makes the search breadth first. The list is
        // short enough to be moved down by one each time.
        --workCount;
        std::memmove(&workList[0], &workList[1], sizeof(NavSearchNode*) * size_t(workCount));
        const NavPolyRef currentRef = node->polygon;
        const dtMeshTile* tile;
        const NavMeshPolygon* polygon;
        if (navStatusFailed(resolvePolyRef(mesh, currentRef, &tile, &polygon)))
            continue;
        for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next) {
            NavPolyRef target = tile->links[i].target;
            if (target == 0)
                continue;
            NavSearchNode* next = pool->acquireNode(target);
            // A null node means the pool has no more to give. That target is passed over, but
            // targets that already have a node can still be handled. Closed nodes were dealt with
            // earlier.
            if (next == nullptr || (next->parentAndFlags & kNavNodeClosed) != 0)
                continue;
            const dtMeshTile* targetTile;
            const NavMeshPolygon* targetPolygon;
            if (!resolveWalkableTarget(mesh, target, filter, &targetTile, &targetPolygon))
                continue;
            float left[3], right[3];
            if (navStatusFailed(portalPoints(query, currentRef, polygon, tile, target, targetPolygon, targetTile, left,
                                             right)))
                continue;
            float along;
            // Distance is taken to the portal, not to the polygon. A target that fails here is not
            // closed, so it can still be gathered through a nearer portal from another polygon.
            if (pointSegmentDistanceSq2D(center, left, right, along) > radiusSq)
                continue;
            // Closing comes before the overlap test, so a polygon dropped for overlapping is
            // neither expanded nor tried again from another neighbour.
            next->parentAndFlags |= kNavNodeClosed;
            pool->setParent(next, node);

            int vertexCount = copyPolygonVertices(targetTile, targetPolygon, vertices);
            if (overlapsUnlinkedResult(mesh, tile, polygon, vertices, vertexCount, outPolygons, count))
                continue;
            // When the output is full the search continues, but polygons found from here on are
            // not stored and so take no part in later overlap tests.
            if (count < maxPolygons) {
                outPolygons[count] = target;
                if (outParents != nullptr)
                    outParents[count] = currentRef;
                ++count;
            } else {
                status |= kNavBufferTooSmall;
            }
            // With a full work list the polygon stays in the results, but the search does not
            // spread from it.
            if (workCount < kNavLocalWorkListSize)
                workList[workCount++] = next;
        }
    }
    *outCount = count;
    return status;
}

NavStatus polygonEdgeSegments(const dtNavMeshQuery* query, NavPolyRef ref, const dtQueryFilter* filter,
                              float* outSegments, NavPolyRef* outSegmentRefs, int* outCount, int maxSegments)
{
    *outCount = 0;
    const dtNavMesh* mesh = query->mesh;
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (filter == nullptr || navStatusFailed(resolvePolyRef(mesh, ref, &tile, &polygon)))
        return kNavInvalidParamFailure;
    SegmentWriter writer(outSegments, outSegmentRefs, maxSegments);
    const int vertexCount = polygon->vertexCount;
    // j trails i by one, so edge j runs from vertex j to vertex i. With 4 vertices the edges come
    // in the order 3, 0, 1, 2.
    for (int i = 0, j = vertexCount - 1; i < vertexCount; j = i++) {
        const float* vj = &tile->vertices[polygon->vertices[j] * 3];
        const float* vi = &tile->vertices[polygon->vertices[i] * 3];
        uint16_t code = polygon->neighbours[j];
        // The border flag has to be tested first, because the value of a border edge is not a
        // polygon index.
        if (code & kNavBorderEdge) {
            storeBorderEdge(mesh, tile, polygon, j, vj, vi, filter, writer);
            continue;
        }
        NavPolyRef neighbour = 0;
        if (code != 0) {
            // Neighbours inside the tile are stored as index plus one, leaving 0 for a solid edge:
            // code 5 is polygon 4. The tile's first reference has zero polygon bits, so the index
            // can simply be combined with it.
            neighbour = firstPolyRefOf(mesh, tile) | uint32_t(code - 1);
            // The filter matters here only in walls-only mode. When references are wanted, an
            // inner neighbour is reported even if the filter refuses it.
            if (!writer.wantsRefs() && passesIncludeMask(&tile->polygons[code - 1], filter))
                continue;
        }
        writer.store(vj, vi, 0.0f, 1.0f, neighbour);
    }
    *outCount = writer.count();
    return writer.status();
}

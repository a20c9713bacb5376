// The polygon corridor and the splices of its path.
#include "Runtime/Navigation/Core/PolygonCorridor.h"

#include <cstring>
#include <limits>

#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavLocalQueries.h"
#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavPathSearch.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavSurfaceMoves.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Polygons collected by the slides of the corridor's ends.
constexpr int kMaxSlideVisited = 16;
/// Polygons collected by the straight walk of shortcutToPoint.
constexpr int kMaxShortcutVisited = 32;
/// How far the walk must get (of the way to the point) for its polygons to replace the head.
constexpr float kShortcutReach = 0.99f;
// Keeps shortcutBySearch a small local repair: few iterations, and a result short enough for the
// stack.
constexpr int kShortcutSearchIterations = 8;
constexpr int kMaxShortcutSearchPath = 8;
/// Corners this close to the position (squared, on x/z) are where the member already is.
constexpr float kCornerReachedDistanceSq = 0.0001f;

/// The lowest index of ref in the run, -1 when it is not there.
int lowestIndexIn(NavPolyRef ref, const NavPolyRef* run, int runCount)
{
    for (int j = 0; j < runCount; ++j)
        if (run[j] == ref)
            return j;
    return -1;
}

/// The furthest common polygon: the last path entry that appears in the run, and the lowest run
/// index it appears at. False when the two share none.
bool findFurthestCommon(const NavPolyRef* path, int count, const NavPolyRef* run, int runCount, int& outPathIndex,
                        int& outRunIndex)
{
    // Searching from the end of the path finds the join that replaces as much of the path's head
    // as possible.
    for (int i = count - 1; i >= 0; --i) {
        int j = lowestIndexIn(path[i], run, runCount);
        if (j >= 0) {
            outPathIndex = i;
            outRunIndex = j;
            return true;
        }
    }
    return false;
}

}  // namespace

// Replaces the head of the path after the position slid through visited, which runs from the old
// polygon to the new one. The part after the common polygon is reversed in front of the rest. Path
// A, B, C, D with visited A, B, E joins at B and becomes E, B, C, D; moving forward along A, B
// leaves B, C, D.
int spliceAfterMove(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount)
{
    int pathIndex, visitedIndex;
    if (!findFurthestCommon(path, count, visited, visitedCount, pathIndex, visitedIndex))
        return count;
    // A slide longer than the whole path keeps the newest polygons, the one under the position
    // first.
    int required = visitedCount - visitedIndex;
    if (required > capacity)
        required = capacity;
    int kept = pathIndex + 1 < count ? pathIndex + 1 : count;
    int size = count - kept > 0 ? count - kept : 0;
    // When the room runs out the far end of the path is cut, never the polygons around the
    // position.
    if (required + size > capacity)
        size = capacity - required;
    // The tail has to move before the head is written, or the new polygons would overwrite it. The
    // ranges can overlap, hence memmove.
    if (size > 0)
        std::memmove(path + required, path + kept, sizeof(NavPolyRef) * size_t(size));
    // Backwards, because the last visited polygon is the one the position is in now and must
    // become path[0].
    for (int k = 0; k < required; ++k)
        path[k] = visited[visitedCount - 1 - k];
    return required + size;
}

// Replaces the tail of the path after the target slid through visited, which starts at the old
// last polygon. The earliest path entry that was visited is the join, so a target moving back
// shortens the path: A, B, C, D with visited D, C, E joins at C and becomes A, B, C, E.
int spliceTargetMove(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount)
{
    for (int i = 0; i < count; ++i) {
        int j = lowestIndexIn(path[i], visited, visitedCount);
        if (j < 0)
            continue;
        int copied = visitedCount - j - 1;
        // Entries 0 to i stay, so capacity - i - 1 places are left; polygons beyond that are
        // dropped from the target's side.
        if (copied > capacity - i - 1)
            copied = capacity - i - 1;
        if (copied > 0)
            std::memcpy(path + i + 1, visited + j + 1, sizeof(NavPolyRef) * size_t(copied));
        return i + 1 + (copied > 0 ? copied : 0);
    }
    return count;
}

// Puts the run in front of the furthest polygon it shares with the path. Path A, B, C, D with run
// A, E, D joins at D and becomes A, E, D. A join at run index 0 has nothing to put in front, so
// the path stays as it is.
int spliceShortcut(NavPolyRef* path, int count, int capacity, const NavPolyRef* run, int runCount)
{
    int pathIndex, runIndex;
    if (!findFurthestCommon(path, count, run, runCount, pathIndex, runIndex) || runIndex == 0)
        return count;
    // The common polygon is not counted here: it comes from the path, whose kept part starts at
    // pathIndex.
    int required = runIndex < capacity ? runIndex : capacity;
    int size = count - pathIndex > 0 ? count - pathIndex : 0;
    if (required + size > capacity)
        size = capacity - required;
    if (size > 0)
        std::memmove(path + required, path + pathIndex, sizeof(NavPolyRef) * size_t(size));
    std::memcpy(path, run, sizeof(NavPolyRef) * size_t(required));
    return required + size;
}

bool PolygonCorridor::allocate(const dtNavMesh* mesh, int capacity)
{
    // The old buffer goes first, so after a failure the corridor is empty with capacity 0.
    release();
    if (capacity < 1)
        return false;
    m_Path = static_cast<NavPolyRef*>(allocNavMemory(sizeof(NavPolyRef) * size_t(capacity)));
    if (m_Path == nullptr)
        return false;
    m_Mesh = mesh;
    m_Capacity = capacity;
    m_PathCount = 0;
    m_Flags = kNavCorridorValid;
    m_MeshStamp = currentMeshStamp();
    return true;
}

void PolygonCorridor::release()
{
    freeNavMemory(m_Path);
    m_Path = nullptr;
    m_PathCount = 0;
    m_Capacity = 0;
}

// Drops the buffer pointer without freeing it, unlike release, so a held buffer has to be released
// first. Stamp 0 leaves the corridor stale.
void PolygonCorridor::clear()
{
    m_MeshStamp = 0;
    m_Path = nullptr;
    m_PathCount = 0;
    m_Capacity = 0;
    m_Flags = 0;
}

uint32_t PolygonCorridor::currentMeshStamp() const
{
    return m_Mesh != nullptr ? m_Mesh->changeStamp : 0u;
}

void PolygonCorridor::restartAt(NavPolyRef ref, const float* point)
{
    navCopy3(m_Position, point);
    navCopy3(m_Target, point);
    // The single polygon is stored only when there is room; a corridor without a buffer keeps an
    // empty path.
    m_PathCount = 0;
    if (m_Capacity >= 1)
        m_Path[m_PathCount++] = ref;
    m_Flags = kNavCorridorValid;
    m_MeshStamp = currentMeshStamp();
}

void PolygonCorridor::snapToTarget()
{
    navCopy3(m_Position, m_Target);
    if (m_PathCount > 0) {
        // The last polygon is the target's, so it alone matches the new position. An empty path
        // stays empty.
        m_Path[0] = m_Path[m_PathCount - 1];
        m_PathCount = 1;
    }
}

// Takes over a new path and target but leaves the position and the mesh stamp alone, so both must
// be right for the new path by other means, the stamp through markStale.
void PolygonCorridor::assignPath(const float* target, const NavPolyRef* polygons, int count, bool partial,
                                 const dtNavMeshQuery* query)
{
    navCopy3(m_Target, target);
    // A path longer than the buffer keeps its first polygons, those nearest the position. With
    // capacity 256, a path of 300 loses its last 44.
    int kept = count < m_Capacity ? count : m_Capacity;
    if (kept < 0)
        kept = 0;
    if (kept > 0)
        std::memcpy(m_Path, polygons, sizeof(NavPolyRef) * size_t(kept));
    m_PathCount = kept;
    // An empty path is not valid. Both flags are written afresh, so no earlier partial mark
    // survives.
    m_Flags = uint8_t((kept > 0 ? kNavCorridorValid : 0) | (partial ? kNavCorridorPartial : 0));
    float height;
    // Only the height is corrected to the surface; x and z stay as given, and a failed lookup
    // keeps the given height.
    if (kept > 0 && !navStatusFailed(surfaceHeightAt(query, m_Path[kept - 1], m_Target, &height)))
        m_Target[1] = height;
}

void PolygonCorridor::followPosition(const float* point, dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    // Compares on x/z, so a change of height alone does not start a slide.
    if (navDistanceSq2D(m_Position, point) == 0.0f)
        return;
    slideEnd(true, point, query, filter);
}

void PolygonCorridor::followTarget(const float* point, dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    slideEnd(false, point, query, filter);
}

// Slides one end over the surface towards the point, splices the polygons it crossed into the path
// and then moves the end. A failed slide leaves path and end untouched and only marks the corridor
// invalid.
void PolygonCorridor::slideEnd(bool head, const float* point, dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    float* end = head ? m_Position : m_Target;
    float result[3];
    NavPolyRef visited[kMaxSlideVisited];
    int visitedCount = 0;
    // The slide must start from the polygon this end is in, which is the first for the position
    // and the last for the target.
    if (navStatusFailed(slideAlongSurface(query, head ? firstPolygon() : lastPolygon(), end, point, filter, result,
                                          visited, &visitedCount, kMaxSlideVisited))) {
        markValid(false);
        return;
    }
    m_PathCount = head ? spliceAfterMove(m_Path, m_PathCount, m_Capacity, visited, visitedCount)
                       : spliceTargetMove(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
    // The end takes the surface height of its new polygon, or keeps its old height.
    float height;
    // Read again after the splice, because the end may now lie in another polygon than the one the
    // slide began in.
    NavPolyRef endPolygon = head ? firstPolygon() : lastPolygon();
    if (endPolygon != 0 && !navStatusFailed(surfaceHeightAt(query, endPolygon, result, &height)))
        result[1] = height;
    else
        result[1] = end[1];
    // Written last, since the old position or target was still needed as the start of the slide
    // and as the fallback height.
    navCopy3(end, result);
}

// Builds the corners from position to target, drops leading ones already reached and ends the list
// at the first off-mesh link. With four points, the first at the position and the third a link,
// one is dropped and the list then stops at the link, giving two.
NavStatus PolygonCorridor::cornerPoints(float* outPoints, uint8_t* outFlags, NavPolyRef* outPolygons, int* outCount,
                                        int maxCorners, const dtNavMeshQuery* query) const
{
    int count = 0;
    NavStatus built = buildCornerPath(query, m_Position, m_Target, m_Path, m_PathCount, outPoints, outFlags,
                                      outPolygons, &count, maxCorners);
    *outCount = 0;
    if (count <= 0)
        return kNavSuccess;
    // The first point is the position itself; it stays only when it starts a link.
    int reached = 0;
    // The squared limit 0.0001 is a distance of 0.01. A corner that starts a link is kept however
    // close, because the member still has to cross there.
    while (reached < count && (outFlags[reached] & kNavCornerOffMeshLink) == 0 &&
           navDistanceSq2D(&outPoints[reached * 3], m_Position) <= kCornerReachedDistanceSq)
        ++reached;
    count -= reached;
    if (reached > 0 && count > 0) {
        // Points, flags and polygons are parallel arrays and must shift by the same number of
        // entries, with three floats to a point.
        std::memmove(outPoints, outPoints + reached * 3, sizeof(float) * 3 * size_t(count));
        std::memmove(outFlags, outFlags + reached, size_t(count));
        std::memmove(outPolygons, outPolygons + reached, sizeof(NavPolyRef) * size_t(count));
    }
    for (int i = 0; i < count; ++i)
        if (outFlags[i] & kNavCornerOffMeshLink) {
            // The link's own corner stays as the last entry; what follows lies past the crossing.
            count = i + 1;
            break;
        }
    *outCount = count;
    return kNavSuccess | (built & kNavPartialResult);
}

void PolygonCorridor::shortcutToPoint(const float* point, const dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    float t, hitPoint[3], hitNormal[3];
    NavPolyRef visited[kMaxShortcutVisited];
    int visitedCount = 0;
    castToWall(query, firstPolygon(), m_Position, point, filter, &t, hitPoint, hitNormal, visited, &visitedCount,
               kMaxShortcutVisited);
    // One visited polygon means the walk never left the first, so there is nothing to replace. The
    // count is tested first, so t is not read when the walk reported no polygons.
    if (visitedCount > 1 && t > kShortcutReach)
        m_PathCount = spliceShortcut(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
}

bool PolygonCorridor::shortcutBySearch(dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    // With two polygons or fewer there is none in between to leave out.
    if (m_PathCount < 3)
        return false;
    // This starts a sliced search in the query's own state, so the query must not be holding
    // another unfinished one, such as the request queue's.
    NavStatus status = beginPathSearch(query, m_Path[0], m_Path[m_PathCount - 1], m_Position, m_Target, filter);
    if (!navStatusFailed(status))
        status = continuePathSearch(query, kShortcutSearchIterations, nullptr);
    if (!navStatusSucceeded(status))
        return false;
    NavPolyRef result[kMaxShortcutSearchPath];
    int resultCount = 0;
    status = endPathSearchToward(query, m_Path, m_PathCount, result, &resultCount, kMaxShortcutSearchPath);
    if (!navStatusSucceeded(status) || resultCount < 1)
        return false;
    // The result runs from the first polygon towards the path's end and is joined where it meets
    // the path furthest along. True does not promise a change: a result sharing only its first
    // polygon leaves the path as it was.
    m_PathCount = spliceShortcut(m_Path, m_PathCount, m_Capacity, result, resultCount);
    return true;
}

bool PolygonCorridor::enterLink(NavPolyRef link, float* outStart, float* outEnd, const dtNavMeshQuery* query)
{
    int index = -1;
    NavPolyRef previous = 0;
    if (m_PathCount == 0 || m_Path[0] == link) {
        index = 0;
    } else {
        // Starts at 1 so that the polygon before the link exists; it tells offMeshLinkEndpoints
        // from which side the link is entered.
        for (int i = 1; i < m_PathCount; ++i)
            if (m_Path[i] == link) {
                index = i;
                previous = m_Path[i - 1];
                break;
            }
    }
    if (index < 0)
        return false;
    if (index > 0) {
        // Removes the link and everything before it, so the path goes on behind the crossing: A,
        // B, L, C with link L at index 2 loses three entries and becomes C. The previous polygon
        // was read above because this overwrites it.
        int removed = index + 1;
        std::memmove(m_Path, m_Path + removed, sizeof(NavPolyRef) * size_t(m_PathCount - removed));
        m_PathCount -= removed;
    }
    if (navStatusFailed(offMeshLinkEndpoints(query->mesh, previous, link, outStart, outEnd)))
        return false;
    // The position jumps to the far end at once, to match a path that no longer contains the near
    // side.
    navCopy3(m_Position, outEnd);
    return true;
}

void PolygonCorridor::markStale(bool stale)
{
    // Stamp 0 is reserved for stale. Clearing the mark adopts the mesh's present stamp, so the
    // caller vouches that the path fits the mesh as it is now.
    m_MeshStamp = stale ? 0u : currentMeshStamp();
}

bool PolygonCorridor::isStale() const
{
    // Zero is tested on its own, so a corridor marked stale stays so whatever stamp the mesh has.
    // Without a mesh it is stale as well.
    return m_MeshStamp == 0 || m_Mesh == nullptr || m_MeshStamp != m_Mesh->changeStamp;
}

// The remaining distance along the corners, or infinity when the corners do not show the whole
// way, so a comparison with a finite limit never takes the member for nearly there.
float pathLengthToEnd(const float* position, int cornerCount, const uint8_t* cornerFlags, const float* cornerPoints,
                      const PolygonCorridor& corridor)
{
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    if (cornerCount > 0) {
        // Without the end flag the last corner is only a turn or a link, and the distance past it
        // is unknown.
        if ((cornerFlags[cornerCount - 1] & kNavCornerEnd) == 0)
            return kUnbounded;
        float length = 0.0f;
        const float* from = position;
        for (int i = 0; i < cornerCount; ++i) {
            // Adds the legs in 3D. From (0, 0, 0) over (3, 0, 4) to (3, 0, 10) the length is 5 + 6
            // = 11.
            length += navDistance3(from, &cornerPoints[i * 3]);
            from = &cornerPoints[i * 3];
        }
        return length;
    }
    // No corners can mean that all were already reached. Only with a single polygon left is the
    // straight line to the target taken as the way.
    if (corridor.pathCount() != 1)
        return kUnbounded;
    return navDistance3(position, corridor.target());
}

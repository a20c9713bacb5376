// The nearby-walls record of a crowd member.
#include "Runtime/Navigation/Core/NearbyWalls.h"

#include <cstring>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavLocalQueries.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// A segment without a neighbour, or whose neighbour the filter's include mask refuses.
bool isWall(const dtNavMesh* mesh, NavPolyRef neighbour, const dtQueryFilter* filter)
{
    // An edge with nothing behind it blocks. A neighbour reference that no longer resolves blocks
    // too, since there is no polygon to step onto.
    if (neighbour == 0)
        return true;
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (navStatusFailed(resolvePolyRef(mesh, neighbour, &tile, &polygon)))
        return true;
    return (polygon->flags & filter->includeMask) == 0;
}

}  // namespace

// The centre goes to the largest float so that its distance to any real position is huge, while
// count 0 alone marks the segments as unused.
void NearbyWalls::clear()
{
    navSet3(centre, kNavFloatMax, kNavFloatMax, kNavFloatMax);
    count = 0;
}

void NearbyWalls::addWall(float distanceSq, const float* segment)
{
    int index;
    if (count == 0) {
        index = 0;
    } else if (distanceSq >= segments[count - 1].distanceSq) {
        if (count >= kNavMaxNearbyWalls)
            return;
        index = count;
    } else {
        index = 0;
        // Needs no bound check: this branch runs only when the last held segment is farther than
        // the new one, so the loop stops there at the latest.
        while (segments[index].distanceSq < distanceSq)
            ++index;
        // Shifting by one must not write past the array. With 8 held and index 2, moved is 7 - 2 =
        // 5: entries 2 to 6 go to 3 to 7 and the farthest is overwritten. With 5 held it is 5 - 2
        // = 3 and nothing is lost.
        int moved = (count < kNavMaxNearbyWalls ? count : kNavMaxNearbyWalls - 1) - index;
        std::memmove(&segments[index + 1], &segments[index], sizeof(NearbyWallSegment) * size_t(moved));
    }
    navCopy3(segments[index].start, segment);
    navCopy3(segments[index].end, segment + 3);
    segments[index].distanceSq = distanceSq;
    if (count < kNavMaxNearbyWalls)
        ++count;
}

void NearbyWalls::rebuildWalls(NavPolyRef ref, const float* point, float range, dtNavMeshQuery* query,
                               const dtQueryFilter* filter)
{
    if (ref == 0) {
        clear();
        return;
    }
    navCopy3(centre, point);
    // Old walls go first, because their distances were measured from the previous centre and would
    // sort wrongly among the new ones.
    count = 0;
    NavPolyRef polygons[kNavWallSearchPolygons];
    int polygonCount = 0;
    collectLocalPolygons(query, ref, point, range, filter, polygons, nullptr, &polygonCount, kNavWallSearchPolygons);
    const float rangeSq = range * range;
    float segmentPoints[kNavWallSearchSegments * 6];
    NavPolyRef neighbours[kNavWallSearchSegments];
    for (int p = 0; p < polygonCount; ++p) {
        int segmentCount = 0;
        polygonEdgeSegments(query, polygons[p], filter, segmentPoints, neighbours, &segmentCount,
                            kNavWallSearchSegments);
        for (int k = 0; k < segmentCount; ++k) {
            if (!isWall(query->mesh, neighbours[k], filter))
                continue;
            const float* segment = &segmentPoints[k * 6];
            float along;
            float distanceSq = pointSegmentDistanceSq2D(point, segment, segment + 3, along);
            // Both sides are squared, which spares a root for each segment.
            if (distanceSq <= rangeSq)
                addWall(distanceSq, segment);
        }
    }
}

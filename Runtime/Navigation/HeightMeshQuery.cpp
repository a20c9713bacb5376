// Heights from the height mesh and the listed terrains.
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <cmath>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Objects/Object.h"

namespace {

/// Keeps the candidate nearest to the raised point's height.
void keepNearest(float candidate, float targetY, bool& found, float& best)
{
    if (!found || std::fabs(candidate - targetY) < std::fabs(best - targetY)) {
        best = candidate;
        found = true;
    }
}

/// Holds the object lock for its scope.
struct ObjectLockScope {
    ObjectLockScope() { LockObjectMap(); }
    ~ObjectLockScope() { UnlockObjectMap(); }
    ObjectLockScope(const ObjectLockScope&) = delete;
    ObjectLockScope& operator=(const ObjectLockScope&) = delete;
};

}  // namespace

NavStatus HeightMeshQuery::sampleHeight(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                                        float* outHeight)
{
    const float raised[3] = {position[0], position[1] + m_VerticalOffset, position[2]};

    bool detailFound = false;
    float detailHeight = 0.0f;
    const int index = int(polygon - tile->polygons);
    if (index >= 0 && index < tile->header->detailRangeCount) {
        const PolygonDetailRange& range = tile->detailRanges[index];
        for (int t = 0; t < range.triangleCount; ++t) {
            const float* corners[3];
            detailTriangleCorners(tile, polygon, range, tile->detailTriangles[range.triangleBase + t], corners);
            float height;
            if (heightOnTriangle(raised, corners[0], corners[1], corners[2], height))
                keepNearest(height, raised[1], detailFound, detailHeight);
        }
    }

    bool terrainFound = false;
    float terrainHeight = 0.0f;
    const NavigationHost& host = GetNavigationHost();
    if (host.terrainHeight != nullptr && m_Heightmaps != nullptr && !m_Heightmaps->empty()) {
        const Vector3f point(raised[0], raised[1], raised[2]);
        // The crowd's jobs ask too, while the main thread waits for them but the preload thread may
        // be destroying unused assets: deletion takes the object lock, so the terrain data is
        // looked up and read under it.
        ObjectLockScope lock;
        for (const HeightmapData& heightmap : *m_Heightmaps) {
            float height;
            if (host.terrainHeight(heightmap.terrainData.GetInstanceID(), heightmap.position, point, height))
                keepNearest(height, raised[1], terrainFound, terrainHeight);
        }
    }

    float result = position[1];
    NavStatus status = kNavSuccess;
    if (detailFound && terrainFound)
        result = std::fabs(detailHeight - raised[1]) < std::fabs(terrainHeight - raised[1]) ? detailHeight : terrainHeight;
    else if (detailFound)
        result = detailHeight;
    else if (terrainFound)
        result = terrainHeight;
    else
        status = kNavFailure;
    if (outHeight != nullptr)
        *outHeight = result;
    return status;
}

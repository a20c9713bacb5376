// Test support for carving: obstacle boxes as the carving manager hands them to CarveTile, a
// path search run to its end, and the ground polygons of a tile.
#pragma once

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Navigation/Core/NavPathSearch.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"
#include "Runtime/Navigation/TileCarving.h"

/// Boxes with their matrices, half-extents and world bounds side by side.
struct CarveBoxes {
    std::vector<Matrix4x4f> transforms;
    std::vector<Vector3f> halfExtents;
    std::vector<MinMaxAABB> bounds;

    /// A box at position with half-extents, turned by yaw degrees about y and scaled.
    CarveBoxes& add(const Vector3f& position, const Vector3f& extents, float yawDegrees = 0.0f,
                    const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
    {
        Matrix4x4f transform;
        transform.SetTRS(position, EulerToQuaternion(Vector3f(0.0f, yawDegrees * 3.14159265f / 180.0f, 0.0f)), scale);
        transforms.push_back(transform);
        halfExtents.push_back(extents);
        bounds.push_back(MinMaxAABB(TransformAABBSlow(AABB(Vector3f(0.0f, 0.0f, 0.0f), extents), transform)));
        return *this;
    }
    int count() const { return int(transforms.size()); }
};

/// CarveTile on the tile in a slot.
inline NavStatus carveSlot(dtNavMesh* mesh, int slot, const CarveBoxes& boxes)
{
    return CarveTile(tileAtIndex(mesh, slot), mesh, boxes.count(), boxes.transforms.data(), boxes.halfExtents.data(),
                     boxes.bounds.data());
}

struct CarvePathResult {
    NavStatus status = 0;
    std::vector<NavPolyRef> path;
    bool complete() const { return navStatusSucceeded(status) && !navStatusHasDetail(status, kNavPartialResult); }
};

/// A search from the polygon under start to the polygon under goal (failure when either has none).
inline CarvePathResult carvePath(dtNavMeshQuery* query, const Vector3f& start, const Vector3f& goal)
{
    CarvePathResult result;
    const dtQueryFilter filter = navUniformFilter();
    const float extents[3] = {0.3f, 1.0f, 0.3f};
    NavPolyRef startRef = 0, goalRef = 0;
    findNearestPoly(query, start.GetPtr(), extents, &filter, &startRef, nullptr);
    findNearestPoly(query, goal.GetPtr(), extents, &filter, &goalRef, nullptr);
    if (startRef == 0 || goalRef == 0) {
        result.status = kNavFailure;
        return result;
    }
    beginPathSearch(query, startRef, goalRef, start.GetPtr(), goal.GetPtr(), &filter);
    while (navStatusInProgress(continuePathSearch(query, 10000, nullptr))) {
    }
    result.path.resize(512);
    int count = 0;
    result.status = endPathSearch(query, result.path.data(), &count, 512);
    result.path.resize(size_t(count));
    return result;
}

/// Whether any ground polygon of the tile in a slot has a corner strictly inside the x/z box.
inline bool tileHasCornerInside(const dtNavMesh* mesh, int slot, float x0, float z0, float x1, float z1)
{
    const dtMeshTile* tile = tileAtIndex(mesh, slot);
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        const NavMeshPolygon& polygon = tile->polygons[i];
        if (polygon.type() != kNavPolygonGround)
            continue;
        for (int k = 0; k < polygon.vertexCount; ++k) {
            const float* v = &tile->vertices[polygon.vertices[k] * 3];
            if (v[0] > x0 && v[0] < x1 && v[2] > z0 && v[2] < z1)
                return true;
        }
    }
    return false;
}

/// The x/z area of the tile's ground polygons.
inline float tileGroundArea(const dtNavMesh* mesh, int slot)
{
    const dtMeshTile* tile = tileAtIndex(mesh, slot);
    float area = 0.0f;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        const NavMeshPolygon& polygon = tile->polygons[i];
        if (polygon.type() != kNavPolygonGround)
            continue;
        const float* a = &tile->vertices[polygon.vertices[0] * 3];
        for (int k = 1; k + 1 < polygon.vertexCount; ++k) {
            const float* b = &tile->vertices[polygon.vertices[k] * 3];
            const float* c = &tile->vertices[polygon.vertices[k + 1] * 3];
            area += 0.5f * std::fabs((b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]));
        }
    }
    return area;
}

// Nearest polygons, projections onto polygons and surface heights.
#include "Runtime/Navigation/Core/NavQueryPositions.h"

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Keeps the polygon passing the filter whose projected point is nearest to the center.
class NearestFilteredPolygonQuery : public dtQueryCallback {
public:
    // The center is kept as a pointer, so the caller's array must outlive this object. Reference 0
    // and a zero position are what findNearestPoly reports when no polygon passes the filter.
    NearestFilteredPolygonQuery(const dtNavMeshQuery* query, const dtQueryFilter* filter, const float* center)
        : m_Query(query), m_Filter(filter), m_BestRef(0), m_BestDistanceSq(kNavFloatMax), m_Center(center)
    {
        navSet3(m_Nearest, 0.0f, 0.0f, 0.0f);
    }

    // The best result is carried over from call to call, so the polygons may arrive in any number
    // of batches. references[i] must name polygons[i], because the height lookup resolves the
    // reference again.
    void visitPolygons(const dtMeshTile* tile, const NavPolyRef* references, const NavMeshPolygon* const* polygons,
                       int count) override
    {
        for (int i = 0; i < count; ++i) {
            if ((polygons[i]->flags & m_Filter->includeMask) == 0)
                continue;
            float closest[3];
            projectOntoGroundPoly(m_Query, tile, polygons[i], references[i], m_Center, closest);
            float d = navDistanceSq3(closest, m_Center);
            // The distance is measured in three dimensions, so height counts: a polygon 3 straight
            // below the center (9) loses to one 2 to the side (4). Of equally near polygons the
            // first visited stays.
            if (d < m_BestDistanceSq) {
                m_BestDistanceSq = d;
                m_BestRef = references[i];
                navCopy3(m_Nearest, closest);
            }
        }
    }

    NavPolyRef bestRef() const { return m_BestRef; }
    const float* nearest() const { return m_Nearest; }

private:
    const dtNavMeshQuery* m_Query;
    const dtQueryFilter* m_Filter;
    NavPolyRef m_BestRef;
    float m_BestDistanceSq;
    const float* m_Center;
    float m_Nearest[3];
};

/// Steps 1-3 of a ground projection: the position inside the polygon on x/z, otherwise the
/// nearest point of its boundary (the first of equally near edges).
void projectOntoBoundary(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                         float* outClosest)
{
    float vertices[kNavMaxPolygonVertices * 3];
    int count = copyPolygonVertices(tile, polygon, vertices);
    // For each edge, its distance from the position and the fraction along it where the nearest
    // point lies.
    float distances[kNavMaxPolygonVertices], parameters[kNavMaxPolygonVertices];
    // A polygon without vertices has no boundary to land on.
    if (count == 0 || edgeDistancesToPolygon2D(position, vertices, count, distances, parameters)) {
        // The position is kept whole, including its y; projectOntoGroundPoly corrects the height
        // afterwards.
        navCopy3(outClosest, position);
        return;
    }
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (distances[i] < distances[nearest])
            nearest = i;
    const float* from = &vertices[nearest * 3];
    // Edge i runs from vertex i to the next, wrapping at the end: edge 3 of a quad ends at vertex
    // 0.
    const float* to = &vertices[((nearest + 1) % count) * 3];
    navLerp3(outClosest, from, to, parameters[nearest]);
}

}  // namespace

NavStatus findNearestPoly(const dtNavMeshQuery* query, const float* center, const float* extents,
                          const dtQueryFilter* filter, NavPolyRef* outRef, float* outNearest)
{
    // Checked up front because the visitor dereferences the filter for every polygon it is given.
    if (filter == nullptr)
        return kNavInvalidParamFailure;
    NearestFilteredPolygonQuery nearest(query, filter, center);
    NavStatus status = visitPolysInBox(query->mesh, center, extents, nearest);
    // The returned status is that of the box visit and does not tell whether a polygon passed the
    // filter. Callers need to test the reference for 0, in which case outNearest is the origin and
    // not a point on the mesh.
    if (outRef != nullptr)
        *outRef = nearest.bestRef();
    if (outNearest != nullptr)
        navCopy3(outNearest, nearest.nearest());
    return status;
}

NavStatus projectOntoPoly(const dtNavMeshQuery* query, NavPolyRef ref, const float* position, float* outClosest)
{
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    // A dynamic link has no polygon and fails here, which is why expandSearchNeighbour falls back
    // to dynamicLinkHeuristic.
    if (navStatusFailed(resolvePolyRef(query->mesh, ref, &tile, &polygon)))
        return kNavInvalidParamFailure;
    // An off-mesh link is projected to one of its two ends, never to a point between them; at
    // equal distances the end vertex is chosen.
    if (polygon->type() == kNavPolygonOffMeshLink) {
        const float* start = navPolygonVertex(tile, polygon, 0);
        const float* end = navPolygonVertex(tile, polygon, 1);
        navCopy3(outClosest, navDistanceSq3(position, start) < navDistanceSq3(position, end) ? start : end);
        return kNavSuccess;
    }
    projectOntoGroundPoly(query, tile, polygon, ref, position, outClosest);
    return kNavSuccess;
}

void projectOntoGroundPoly(const dtNavMeshQuery* query, const dtMeshTile* tile, const NavMeshPolygon* polygon,
                           NavPolyRef ref, const float* position, float* outClosest)
{
    // x and z must be settled first, because the height is then looked up at the projected point
    // and written into that same point's y.
    projectOntoBoundary(tile, polygon, position, outClosest);
    // detailHeightOnPoly refuses tiles flagged kNavTileHeightMesh, so for those the polygon's own
    // vertices supply a height when the lookup gives none. On other tiles, without a heightQuery,
    // a failed lookup leaves the y from projectOntoBoundary.
    if (surfaceHeightAt(query, ref, outClosest, &outClosest[1]) != kNavSuccess &&
        (tile->header->flags & kNavTileHeightMesh) != 0)
        fanHeightOnPoly(tile, polygon, outClosest, &outClosest[1]);
}

// Like projectOntoPoly but without any height lookup: a position inside the polygon on x/z comes
// back unchanged, and one outside gets its y from the nearest edge. Off-mesh links get no special
// treatment.
NavStatus projectOntoPolyBoundary(const dtNavMeshQuery* query, NavPolyRef ref, const float* position,
                                  float* outClosest)
{
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (navStatusFailed(resolvePolyRef(query->mesh, ref, &tile, &polygon)))
        return kNavInvalidParamFailure;
    projectOntoBoundary(tile, polygon, position, outClosest);
    return kNavSuccess;
}

NavStatus surfaceHeightAt(const dtNavMeshQuery* query, NavPolyRef ref, const float* position, float* outHeight)
{
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (navStatusFailed(resolvePolyRef(query->mesh, ref, &tile, &polygon)))
        return kNavInvalidParamFailure;
    return surfaceHeightOnPoly(query, tile, polygon, position, outHeight);
}

NavStatus surfaceHeightOnPoly(const dtNavMeshQuery* query, const dtMeshTile* tile, const NavMeshPolygon* polygon,
                              const float* position, float* outHeight)
{
    // A heightQuery on the query object takes precedence over the tile's detail triangles, and its
    // result is returned as it is, with no fallback here.
    if (polygon->type() != kNavPolygonOffMeshLink) {
        if (query->heightQuery != nullptr)
            return query->heightQuery->sampleHeight(tile, polygon, position, outHeight);
        return detailHeightOnPoly(tile, polygon, position, outHeight);
    }
    if (outHeight == nullptr)
        return kNavSuccess;
    const float* start = navPolygonVertex(tile, polygon, 0);
    const float* end = navPolygonVertex(tile, polygon, 1);
    // The height is blended by the share of the distance to the start: with ends at heights 2 and
    // 6 and distances 1 and 3, it is 2 + 4 * 0.25 = 3. The distances include y, so the y passed in
    // affects the result.
    float toStart = navDistance3(position, start);
    float toEnd = navDistance3(position, end);
    // Both ends at the position (a link of length 0): no blend to make.
    float sum = toStart + toEnd;
    *outHeight = sum > 0.0f ? start[1] + (end[1] - start[1]) * (toStart / sum) : start[1];
    return kNavSuccess;
}

// The height from the polygon's detail triangles, taking the first one that covers the position.
// outHeight may be null, and then the status alone tells whether one does; on failure it is left
// unwritten.
NavStatus detailHeightOnPoly(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                             float* outHeight)
{
    if ((tile->header->flags & kNavTileHeightMesh) != 0)
        return kNavFailure;
    // The pointer difference is an index only if polygon lies in this tile's own polygons array;
    // detailRanges runs parallel to that array.
    int index = int(polygon - tile->polygons);
    if (index >= tile->header->detailRangeCount)
        return kNavInvalidParamFailure;  // an off-mesh link polygon has no detail range
    const PolygonDetailRange& range = tile->detailRanges[index];
    // A polygon's detail triangles lie in one run: base 40 and count 3 test triangles 40, 41 and
    // 42.
    for (int t = 0; t < range.triangleCount; ++t) {
        const float* corners[3];
        detailTriangleCorners(tile, polygon, range, tile->detailTriangles[range.triangleBase + t], corners);
        float height;
        if (heightOnTriangle(position, corners[0], corners[1], corners[2], height)) {
            if (outHeight != nullptr)
                *outHeight = height;
            return kNavSuccess;
        }
    }
    return kNavInvalidParamFailure;
}

// Splits the polygon into triangles that share vertex 0: five vertices give (0,1,2), (0,2,3) and
// (0,3,4). Fewer than three vertices give none, and the result is a failure.
NavStatus fanHeightOnPoly(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                          float* outHeight)
{
    // Unlike in detailHeightOnPoly, null is refused, because heightOnTriangle is handed *outHeight
    // directly.
    if (outHeight == nullptr)
        return kNavInvalidParamFailure;
    for (int i = 2; i < polygon->vertexCount; ++i) {
        if (heightOnTriangle(position, navPolygonVertex(tile, polygon, 0), navPolygonVertex(tile, polygon, i - 1),
                             navPolygonVertex(tile, polygon, i), *outHeight))
            return kNavSuccess;
    }
    return kNavFailure;
}

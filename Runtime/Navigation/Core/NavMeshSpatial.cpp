// Spatial lookups of the navigation mesh: polygons of a tile or of a box, the nearest polygon of
// a tile, and the closest point of a polygon's surface.
#include "Runtime/Navigation/Core/NavMeshSpatial.h"

#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

// Finds polygons near a point or box and measures how close their surfaces come to a point. A box
// query turns its corners into a range of grid cells, gathers the tiles of those cells and scans
// them in turn, through the bounds tree when the tile has one and over the polygon array
// otherwise. Both scans feed a stack batch that calls the visitor when it overflows and once more
// when it goes out of scope. The nearest-polygon search is one such visitor, projecting its centre
// onto the polygons it is handed. No state outlives a call.
constexpr int kVisitBatchSize = 32;

/// Collects polygons into batches of 32 held on the stack.
class PolygonBatch {
public:
    // A batch belongs to one tile, so references of two tiles cannot share a callback call. The
    // callback is held by reference and must outlive the batch.
    PolygonBatch(const dtMeshTile* tile, dtQueryCallback& callback) : m_Tile(tile), m_Callback(callback), m_Count(0) {}
    // Hands over the last, partly filled batch: of 70 polygons the callback gets 32 and 32 through
    // add and the final 6 here. A visitor's result is therefore complete only once the batch is
    // destroyed.
    ~PolygonBatch() { flush(); }

    void add(NavPolyRef ref, const NavMeshPolygon* polygon)
    {
        // Flushing before the store keeps the index below 32; a batch that has just become full
        // waits for the next add or for the destructor.
        if (m_Count == kVisitBatchSize)
            flush();
        m_References[m_Count] = ref;
        m_Polygons[m_Count] = polygon;
        ++m_Count;
    }

private:
    void flush()
    {
        if (m_Count > 0)
            m_Callback.visitPolygons(m_Tile, m_References, m_Polygons, m_Count);
        m_Count = 0;
    }

    const dtMeshTile* m_Tile;
    dtQueryCallback& m_Callback;
    int m_Count;
    NavPolyRef m_References[kVisitBatchSize];
    const NavMeshPolygon* m_Polygons[kVisitBatchSize];
};

/// A quantised coordinate; values outside 0..65535 (and values that are not numbers) are clamped.
uint16_t quantise(float value)
{
    // The negated test also catches a value that is not a number, since every ordered comparison
    // with it is false; converting such a value to an integer would be undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= 65535.0f)
        return 65535;
    return uint16_t(value);
}

// A value that is not a number fails both comparisons and comes back unchanged; quantise later
// turns it into 0.
float clampTo(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Walks the tree as a flat array, front to back and without a stack: a node's subtree follows it
// directly, and a negative index holds the distance to the first node behind that subtree.
void visitWithBoundsTree(const dtNavMesh* mesh, const dtMeshTile* tile, const float* queryMin, const float* queryMax,
                         PolygonBatch& batch)
{
    const NavMeshTileHeader* header = tile->header;
    const float* tileMin = header->boundsMin;
    const float* tileMax = header->boundsMax;
    float factor = header->boundsQuantFactor;
    uint16_t boxMin[3], boxMax[3];
    for (int axis = 0; axis < 3; ++axis) {
        float low = clampTo(queryMin[axis], tileMin[axis], tileMax[axis]) - tileMin[axis];
        float high = clampTo(queryMax[axis], tileMin[axis], tileMax[axis]) - tileMin[axis];
        // The box is rounded outwards so that quantising cannot lose a polygon at its rim: the low
        // end goes down to an even number, the high end up to an odd one. A scaled range of 7.9 to
        // 11.2 becomes 6 to 13.
        boxMin[axis] = uint16_t(quantise(low * factor) & 0xFFFE);
        boxMax[axis] = uint16_t(quantise(high * factor + 1.0f) | 1);
    }
    NavPolyRef base = firstPolyRefOf(mesh, tile);
    int32_t nodeCount = header->boundsNodeCount;
    int32_t i = 0;
    while (i < nodeCount) {
        const BoundsTreeNode& node = tile->boundsTree[i];
        bool overlap = node.min[0] <= boxMax[0] && node.max[0] >= boxMin[0] && node.min[1] <= boxMax[1] &&
                       node.max[1] >= boxMin[1] && node.min[2] <= boxMax[2] && node.max[2] >= boxMin[2];
        bool leaf = node.index >= 0;
        if (leaf && overlap)
            batch.add(base | uint32_t(node.index), &tile->polygons[node.index]);
        // An overlapping inner node is entered by stepping to the next entry, and a leaf has
        // nothing to skip. An inner node at 4 with index -7 that misses the box continues at 11.
        if (overlap || leaf)
            ++i;
        else
            i += -node.index;
    }
}

void visitWithoutBoundsTree(const dtNavMesh* mesh, const dtMeshTile* tile, const float* queryMin,
                            const float* queryMax, PolygonBatch& batch)
{
    NavPolyRef base = firstPolyRefOf(mesh, tile);
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        const NavMeshPolygon& polygon = tile->polygons[i];
        // Off-mesh links are left out of this scan, and a polygon without vertices has no first
        // vertex to start the bounds from.
        if (polygon.type() == kNavPolygonOffMeshLink || polygon.vertexCount == 0)
            continue;
        float low[3], high[3];
        const float* first = &tile->vertices[polygon.vertices[0] * 3];
        std::memcpy(low, first, sizeof(low));
        std::memcpy(high, first, sizeof(high));
        for (int v = 1; v < polygon.vertexCount; ++v) {
            const float* vertex = &tile->vertices[polygon.vertices[v] * 3];
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::fmin(low[axis], vertex[axis]);
                high[axis] = std::fmax(high[axis], vertex[axis]);
            }
        }
        // The comparisons include equality, so a polygon that merely touches the box is visited.
        bool overlap = true;
        for (int axis = 0; axis < 3; ++axis)
            overlap = overlap && low[axis] <= queryMax[axis] && high[axis] >= queryMin[axis];
        if (overlap)
            batch.add(base | uint32_t(i), &polygon);
    }
}

/// Keeps the polygon nearest to a point; the first of equals wins.
class NearestTilePolygonQuery : public dtQueryCallback {
public:
    // Keeps the pointer, not a copy, so the centre must stay valid while the query is used. A best
    // reference of 0 means that nothing has been found yet.
    explicit NearestTilePolygonQuery(const float* center)
        : m_BestRef(0), m_BestDistanceSq(kNavFloatMax), m_Center(center)
    {
        m_Nearest[0] = m_Nearest[1] = m_Nearest[2] = 0.0f;
    }

    void visitPolygons(const dtMeshTile* tile, const NavPolyRef* references, const NavMeshPolygon* const* polygons,
                       int count) override
    {
        for (int i = 0; i < count; ++i) {
            // projectOntoTilePoly can return without writing, for instance for an off-mesh link,
            // so the point needs a defined starting value before its distance is taken.
            float closest[3] = {kNavFloatMax, kNavFloatMax, kNavFloatMax};
            projectOntoTilePoly(tile, polygons[i], m_Center, closest);
            float d = navDistanceSq3(closest, m_Center);
            if (d < m_BestDistanceSq) {
                m_BestDistanceSq = d;
                m_BestRef = references[i];
                std::memcpy(m_Nearest, closest, sizeof(m_Nearest));
            }
        }
    }

    NavPolyRef bestRef() const { return m_BestRef; }
    const float* nearest() const { return m_Nearest; }

private:
    NavPolyRef m_BestRef;
    float m_BestDistanceSq;
    const float* m_Center;
    float m_Nearest[3];
};

/// Takes the triangle's closest point into out when it is strictly closer than the best so far.
void keepCloser(const float* point, const float* a, const float* b, const float* c, float* out, float& bestSq)
{
    float closest[3];
    nearestPointOnTriangle(point, a, b, c, closest);
    float d = navDistanceSq3(closest, point);
    if (d < bestSq) {
        bestSq = d;
        std::memcpy(out, closest, sizeof(closest));
    }
}

/// The first cell after (afterX, afterY) in row-major order inside the range that holds a tile.
bool nextOccupiedCell(const dtNavMesh* mesh, int minX, int maxX, int minY, int maxY, int64_t afterY, int64_t afterX,
                      int& outX, int& outY)
{
    bool found = false;
    for (int32_t i = 0; i < mesh->slotCount; ++i) {
        const NavMeshTileHeader* header = mesh->slots[i].header;
        if (header == nullptr || header->x < minX || header->x > maxX || header->y < minY || header->y > maxY)
            continue;
        // Skips cells up to and including the last one visited. After column 3 of row 2, column 4
        // of row 2 and column 1 of row 3 both qualify, and the lower row wins below. Several
        // layers in one cell yield that cell once.
        if (header->y < afterY || (header->y == afterY && header->x <= afterX))
            continue;
        if (!found || header->y < outY || (header->y == outY && header->x < outX)) {
            outX = header->x;
            outY = header->y;
            found = true;
        }
    }
    return found;
}

}  // namespace

// Rounds down rather than towards zero, so with origin 0 and size 10 the position -0.5 lies in
// cell -1, not in cell 0.
int navTileCoordinate(float position, float origin, float tileSize)
{
    float cell = std::floor((position - origin) / tileSize);
    if (cell != cell)
        return 0;
    if (cell <= -2147483648.0f)
        return int(0x80000000u);
    // The constant rounds to 2147483648 as a float, so every float that passes this test fits an
    // int.
    if (cell >= 2147483647.0f)
        return 0x7FFFFFFF;
    return int(cell);
}

void visitPolysInTile(const dtNavMesh* mesh, const dtMeshTile* tile, const float* center, const float* extents,
                      dtQueryCallback& callback)
{
    const float queryMin[3] = {center[0] - extents[0], center[1] - extents[1], center[2] - extents[2]};
    const float queryMax[3] = {center[0] + extents[0], center[1] + extents[1], center[2] + extents[2]};
    // The batch must be local to this call: its destructor delivers the remaining polygons before
    // the caller looks at the visitor.
    PolygonBatch batch(tile, callback);
    if (tile->boundsTree != nullptr)
        visitWithBoundsTree(mesh, tile, queryMin, queryMax, batch);
    else
        visitWithoutBoundsTree(mesh, tile, queryMin, queryMax, batch);
}

NavStatus visitPolysInBox(const dtNavMesh* mesh, const float* center, const float* extents,
                          dtQueryCallback& callback)
{
    int minX = navTileCoordinate(center[0] - extents[0], mesh->origin[0], mesh->tileWidth);
    int maxX = navTileCoordinate(center[0] + extents[0], mesh->origin[0], mesh->tileWidth);
    int minY = navTileCoordinate(center[2] - extents[2], mesh->origin[2], mesh->tileHeight);
    int maxY = navTileCoordinate(center[2] + extents[2], mesh->origin[2], mesh->tileHeight);
    if (mesh->activeTileCount == 0)
        return kNavSuccess;
    const dtMeshTile* tiles[kNavMaxTilesPerCell];
    int64_t columns = int64_t(maxX) - minX + 1;
    int64_t rows = int64_t(maxY) - minY + 1;
    // The single counts are tested first, which keeps the product of the two within 64 bits even
    // when the box spans the whole int range.
    if (columns > mesh->slotCount || rows > mesh->slotCount || columns * rows > mesh->slotCount) {
        // A box over more cells than the mesh has slots: visit only the cells that hold tiles,
        // in the same row-major order.
        int64_t afterY = minY, afterX = int64_t(minX) - 1;
        int x = 0, y = 0;
        while (nextOccupiedCell(mesh, minX, maxX, minY, maxY, afterY, afterX, x, y)) {
            int count = collectTilesAtCell(mesh, x, y, tiles, kNavMaxTilesPerCell);
            for (int i = 0; i < count; ++i)
                visitPolysInTile(mesh, tiles[i], center, extents, callback);
            afterY = y;
            afterX = x;
        }
        return kNavSuccess;
    }
    // The 64-bit counters can step past a maxX or maxY equal to the highest int, where an int
    // would overflow and the loop would not end.
    for (int64_t y = minY; y <= maxY; ++y) {
        for (int64_t x = minX; x <= maxX; ++x) {
            int count = collectTilesAtCell(mesh, int(x), int(y), tiles, kNavMaxTilesPerCell);
            for (int i = 0; i < count; ++i)
                visitPolysInTile(mesh, tiles[i], center, extents, callback);
        }
    }
    return kNavSuccess;
}

NavPolyRef findNearestPolyInTile(const dtNavMesh* mesh, const dtMeshTile* tile, const float* center,
                                 const float* extents, float* outNearest)
{
    NearestTilePolygonQuery query(center);
    visitPolysInTile(mesh, tile, center, extents, query);
    if (outNearest != nullptr)
        std::memcpy(outNearest, query.nearest(), 3 * sizeof(float));
    return query.bestRef();
}

void projectOntoTilePoly(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* point, float* out)
{
    float bestSq = kNavFloatMax;
    if (tile->header->flags & kNavTileHeightMesh) {
        out[0] = out[1] = out[2] = kNavFloatMax;
        // A fan around vertex 0: five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4. Fewer
        // than three give none.
        for (int i = 1; i + 1 < polygon->vertexCount; ++i)
            keepCloser(point, navPolygonVertex(tile, polygon, 0), navPolygonVertex(tile, polygon, i),
                       navPolygonVertex(tile, polygon, i + 1), out, bestSq);
        return;
    }
    if (polygon->type() == kNavPolygonOffMeshLink)
        return;  // off-mesh link polygons have no detail triangles
    // The detail ranges run parallel to the polygon array, so the polygon must point into this
    // tile's own array; a copy would give a meaningless index.
    int index = int(polygon - tile->polygons);
    const PolygonDetailRange& range = tile->detailRanges[index];
    for (int t = 0; t < range.triangleCount; ++t) {
        const float* corners[3];
        detailTriangleCorners(tile, polygon, range, tile->detailTriangles[range.triangleBase + t], corners);
        keepCloser(point, corners[0], corners[1], corners[2], out, bestSq);
    }
}

int copyPolygonVertices(const dtMeshTile* tile, const NavMeshPolygon* polygon, float* out)
{
    // The caller provides room for three floats per vertex, 18 for a polygon of 6.
    int count = polygon->vertexCount;
    for (int i = 0; i < count; ++i)
        navCopy3(&out[i * 3], navPolygonVertex(tile, polygon, i));
    return count;
}

void detailTriangleCorners(const dtMeshTile* tile, const NavMeshPolygon* polygon, const PolygonDetailRange& range,
                           const DetailTriangle& triangle, const float** outCorners)
{
    for (int k = 0; k < 3; ++k) {
        // Indices below the vertex count name the polygon's own vertices, the rest count on into
        // its detail range. With 4 vertices and a vertexBase of 10, index 5 is detail vertex 11.
        uint16_t vertex = triangle.vertices[k];
        outCorners[k] = vertex < polygon->vertexCount
                            ? navPolygonVertex(tile, polygon, vertex)
                            : &tile->detailVertices[(range.vertexBase + vertex - polygon->vertexCount) * 3];
    }
}

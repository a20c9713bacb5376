// Checks of a stored tile blob before insertion.
#include "Runtime/Navigation/Core/NavTileValidation.h"

#include <cmath>

#include "Runtime/Navigation/Core/NavMeshFormat.h"

namespace {

// A border code may carry only 0 to 7 beside its border bit. Other codes are 0 for a solid edge or
// a polygon index + 1: with 10 polygons, 10 names the last one and 11 is refused. slideNeighbours
// indexes the tile's polygons with code - 1 and makes no range check of its own.
bool neighbourCodeValid(uint16_t code, int32_t polyCount)
{
    if (code & kNavBorderEdge)
        return (code & ~kNavBorderEdge) <= 7;
    return code <= uint32_t(polyCount);
}

bool polygonsValid(const NavMeshTileHeader& header, const NavMeshPolygon* polygons)
{
    for (int32_t i = 0; i < header.polyCount; ++i) {
        const NavMeshPolygon& polygon = polygons[i];
        // Checked before the loop below uses the count as its bound. The slide and the cast also
        // copy a polygon's vertices into arrays of exactly this maximum size.
        if (polygon.vertexCount > kNavMaxPolygonVertices)
            return false;
        // An off-mesh link polygon's two ends are its vertices 0 and 1.
        if (polygon.type() == kNavPolygonOffMeshLink && polygon.vertexCount < 2)
            return false;
        for (int v = 0; v < polygon.vertexCount; ++v) {
            if (polygon.vertices[v] >= header.vertCount)
                return false;
            if (!neighbourCodeValid(polygon.neighbours[v], header.polyCount))
                return false;
        }
    }
    return true;
}

// Detail ranges run parallel to the polygons, range i belonging to polygon i. Each must lie within
// the tile's detail tables, and so must every vertex its triangles name.
bool detailValid(const NavMeshTileHeader& header, const NavMeshPolygon* polygons, const PolygonDetailRange* ranges,
                 const DetailTriangle* triangles)
{
    bool heightMesh = (header.flags & kNavTileHeightMesh) != 0;
    for (int32_t i = 0; i < header.polyCount; ++i) {
        const NavMeshPolygon& polygon = polygons[i];
        if (polygon.type() == kNavPolygonOffMeshLink)
            continue;  // detail ranges are read for ground polygons only
        if (i >= header.detailRangeCount) {
            if (heightMesh)
                continue;  // closest points come from the polygon's fan
            return false;
        }
        const PolygonDetailRange& range = ranges[i];
        // Added in 64 bits so that a large base cannot wrap round to a small, acceptable end.
        if (uint64_t(range.vertexBase) + range.vertexCount > uint64_t(header.detailVertCount))
            return false;
        if (uint64_t(range.triangleBase) + range.triangleCount > uint64_t(header.detailTriCount))
            return false;
        for (int t = 0; t < range.triangleCount; ++t) {
            const DetailTriangle& triangle = triangles[range.triangleBase + t];
            for (uint16_t index : triangle.vertices) {
                // Indices below the polygon's vertex count mean its own corners; the rest count on
                // from vertexBase. With 6 corners and base 20, index 8 is detail vertex 22, which
                // must lie inside the tile's table.
                if (index < polygon.vertexCount)
                    continue;
                if (uint64_t(range.vertexBase) + (index - polygon.vertexCount) >= uint64_t(header.detailVertCount))
                    return false;
            }
        }
    }
    return true;
}

/// Every coordinate a finite number: points that are not let the searches and walks over the
/// tile build loops that only their step caps end.
bool coordinatesFinite(const float* coordinates, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        if (!std::isfinite(coordinates[i]))
            return false;
    return true;
}

// An index of 0 or more names a polygon; a negative one is a jump forward by that many nodes. In a
// tree of 10 nodes, node 7 may hold -3, which lands just past the end, but not -4. Negating in 64
// bits keeps the smallest 32-bit value from overflowing.
bool boundsTreeValid(const NavMeshTileHeader& header, const BoundsTreeNode* nodes)
{
    for (int32_t i = 0; i < header.boundsNodeCount; ++i) {
        int32_t index = nodes[i].index;
        if (index >= 0) {
            if (index >= header.polyCount)
                return false;
        } else if (int64_t(-int64_t(index)) > int64_t(header.boundsNodeCount) - i) {
            return false;  // the escape leaves the tree
        }
    }
    return true;
}

bool offMeshLinksValid(const NavMeshTileHeader& header, const NavMeshPolygon* polygons, const TileOffMeshLink* links)
{
    // Without links the base is not looked at, so it may hold any value.
    if (header.offMeshLinkCount == 0)
        return true;
    if (header.offMeshBase < 0 || int64_t(header.offMeshBase) + header.offMeshLinkCount > header.polyCount)
        return false;
    for (int32_t i = 0; i < header.offMeshLinkCount; ++i) {
        // Each link must point back to a polygon of the off-mesh type; polygonsValid has already
        // made sure that such a polygon has both end vertices.
        uint16_t polygon = links[i].polygon;
        if (polygon >= header.polyCount || polygons[polygon].type() != kNavPolygonOffMeshLink)
            return false;
    }
    return true;
}

}  // namespace

// The checks build on each other: size before the header is read, header before the layout, layout
// before any table, and polygons before the tables that refer to them. The first failure ends the
// validation, and only a wrong magic or version has a detail bit of its own.
NavStatus validateNavTileBlob(const uint8_t* blob, int32_t size, uint64_t maxPolygons)
{
    // The header size is cast to a signed type so that a negative size compares as too small;
    // compared as unsigned it would look huge.
    if (blob == nullptr || size < int32_t(sizeof(NavMeshTileHeader)))
        return kNavInvalidParamFailure;
    const NavMeshTileHeader& header = *reinterpret_cast<const NavMeshTileHeader*>(blob);
    if (header.magic != kNavTileMagic)
        return kNavFailure | kNavWrongMagic;
    if (header.version != kNavTileVersion)
        return kNavFailure | kNavWrongVersion;
    NavTileLayout layout;
    // Every table pointer below comes from these offsets, so the layout has to fit into the blob
    // first. A blob longer than its layout is accepted.
    if (!computeNavTileLayout(header, layout) || layout.totalSize > size_t(size))
        return kNavInvalidParamFailure;
    if (uint64_t(header.polyCount) > maxPolygons)
        return kNavInvalidParamFailure;

    // The counts are widened before the multiplication by 3 so that the product cannot overflow 32
    // bits.
    if (!coordinatesFinite(reinterpret_cast<const float*>(blob + layout.vertices), int64_t(header.vertCount) * 3) ||
        !coordinatesFinite(reinterpret_cast<const float*>(blob + layout.detailVertices),
                           int64_t(header.detailVertCount) * 3))
        return kNavInvalidParamFailure;
    const NavMeshPolygon* polygons = reinterpret_cast<const NavMeshPolygon*>(blob + layout.polygons);
    if (!polygonsValid(header, polygons))
        return kNavInvalidParamFailure;
    if (!detailValid(header, polygons, reinterpret_cast<const PolygonDetailRange*>(blob + layout.detailRanges),
                     reinterpret_cast<const DetailTriangle*>(blob + layout.detailTriangles)))
        return kNavInvalidParamFailure;
    if (!boundsTreeValid(header, reinterpret_cast<const BoundsTreeNode*>(blob + layout.boundsNodes)))
        return kNavInvalidParamFailure;
    if (!offMeshLinksValid(header, polygons, reinterpret_cast<const TileOffMeshLink*>(blob + layout.offMeshLinks)))
        return kNavInvalidParamFailure;
    return kNavSuccess;
}

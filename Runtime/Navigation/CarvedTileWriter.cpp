// The writer of carved tiles: a "DNAV" blob from the carved polygons and the source tile's detail
// meshes and off-mesh links, in the section layout of the stored format.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/TileCarving.h"

namespace {

// Compares one coordinate at a time, so the tolerance is a distance along a single axis. A
// difference of exactly kCarveBorderTolerance still counts as near.
bool nearValue(float a, float b)
{
    return std::fabs(a - b) <= kCarveBorderTolerance;
}

/// The border code of an edge without neighbour, or 0 when it does not lie on a tile side.
uint16_t borderCode(const float* a, const float* b, const NavMeshTileHeader& header)
{
    // Both end points must lie on the same side; an edge with one end there merely touches it.
    // Only x and z are compared, so height plays no part. The first match wins, which settles a
    // short edge at a corner that is near two sides.
    if (nearValue(a[0], header.boundsMax[0]) && nearValue(b[0], header.boundsMax[0]))
        return uint16_t(kNavBorderEdge | kNavSidePlusX);
    if (nearValue(a[2], header.boundsMax[2]) && nearValue(b[2], header.boundsMax[2]))
        return uint16_t(kNavBorderEdge | kNavSidePlusZ);
    if (nearValue(a[0], header.boundsMin[0]) && nearValue(b[0], header.boundsMin[0]))
        return uint16_t(kNavBorderEdge | kNavSideMinusX);
    if (nearValue(a[2], header.boundsMin[2]) && nearValue(b[2], header.boundsMin[2]))
        return uint16_t(kNavBorderEdge | kNavSideMinusZ);
    return 0;
}

/// The source polygon's detail range; none for a polygon past the ranges (a height-mesh tile
/// may leave them out).
PolygonDetailRange sourceRange(const dtMeshTile& source, int polygon)
{
    if (polygon < source.header->detailRangeCount)
        return source.detailRanges[polygon];
    // The empty range adds nothing to the counts and makes the copy loops run zero times, so the
    // callers need no special case.
    return PolygonDetailRange{0, 0, 0, 0};
}

}  // namespace

// Works in two passes: the first counts edges, detail vertices and triangles to size the blob, the
// second fills it. Both must take the same branch for each polygon, or the writes would not match
// the layout. The blob comes from allocNavMemory and passes to the caller.
uint8_t* WriteCarvedTile(const CarveMesh& mesh, const dtMeshTile& source, int32_t& outSize)
{
    // Set before the early returns, so that a null result goes with a size of 0.
    outSize = 0;
    const NavMeshTileHeader& sourceHeader = *source.header;
    const bool heightMesh = (sourceHeader.flags & kNavTileHeightMesh) != 0;
    const int32_t polygonCount = int32_t(mesh.polygons.size());
    const int32_t vertexCount = int32_t(mesh.vertices.size());
    const int32_t linkCount = sourceHeader.offMeshLinkCount;
    // The link end points are the source's last 2 x links vertices.
    if (sourceHeader.vertCount < 2 * linkCount)
        return nullptr;
    int32_t edgeCount = 0;
    int32_t detailVertexCount = 0;
    int32_t detailTriangleCount = 0;
    for (int32_t i = 0; i < polygonCount; ++i) {
        const CarvePolygon& polygon = mesh.polygons[size_t(i)];
        // mesh.source runs parallel to mesh.polygons and gives the index of the source polygon.
        // Pieces that share a source polygon each count its detail data again, as each gets its
        // own copy.
        const PolygonDetailRange range = sourceRange(source, mesh.source[size_t(i)]);
        edgeCount += polygon.vertexCount;
        if (heightMesh || polygon.carved == 0) {
            detailVertexCount += range.vertexCount;
            detailTriangleCount += range.triangleCount;
        } else {
            // A carved polygon of n vertices becomes a fan of n - 2 triangles over its own
            // vertices: a pentagon adds 3 triangles and no detail vertices.
            detailTriangleCount += polygon.vertexCount - 2;
        }
    }

    // Fields not set below, such as the bounds and the flags, carry over from the source.
    NavMeshTileHeader header = sourceHeader;
    header.polyCount = polygonCount + linkCount;
    header.vertCount = vertexCount + 2 * linkCount;
    // One link per polygon edge and four per off-mesh link: 10 edges and 2 off-mesh links give 18.
    header.linkCapacity = edgeCount + 4 * linkCount;
    header.detailRangeCount = polygonCount;
    header.detailVertCount = detailVertexCount;
    header.detailTriCount = detailTriangleCount;
    // No bounds nodes are written below, so the source's count must not carry over.
    header.boundsNodeCount = 0;
    header.offMeshLinkCount = linkCount;
    header.offMeshBase = polygonCount;
    NavTileLayout layout;
    if (!computeNavTileLayout(header, layout) || layout.totalSize > size_t(INT32_MAX))
        return nullptr;
    uint8_t* blob = static_cast<uint8_t*>(allocNavMemory(layout.totalSize));
    if (blob == nullptr)
        return nullptr;
    std::memset(blob, 0, layout.totalSize);
    std::memcpy(blob, &header, sizeof(header));

    // Carved vertices are relative to the centre of the source bounds. Adding it brings them into
    // the space of those bounds, which borderCode compares with.
    const Vector3f centre((sourceHeader.boundsMin[0] + sourceHeader.boundsMax[0]) * 0.5f,
                          (sourceHeader.boundsMin[1] + sourceHeader.boundsMax[1]) * 0.5f,
                          (sourceHeader.boundsMin[2] + sourceHeader.boundsMax[2]) * 0.5f);
    float* vertices = reinterpret_cast<float*>(blob + layout.vertices);
    for (int32_t i = 0; i < vertexCount; ++i) {
        const Vector3f world = centre + mesh.vertices[size_t(i)];
        vertices[i * 3 + 0] = world.x;
        vertices[i * 3 + 1] = world.y;
        vertices[i * 3 + 2] = world.z;
    }

    NavMeshPolygon* polygons = reinterpret_cast<NavMeshPolygon*>(blob + layout.polygons);
    for (int32_t i = 0; i < polygonCount; ++i) {
        const CarvePolygon& carved = mesh.polygons[size_t(i)];
        NavMeshPolygon& polygon = polygons[i];
        const uint8_t area = source.polygons[mesh.source[size_t(i)]].area();
        polygon.firstLink = kNavNullLink;
        polygon.vertexCount = uint8_t(carved.vertexCount);
        polygon.areaAndType = area;
        // One bit per area: area 3 gives 8. An area of kNavAreaCount or more gets no flag.
        polygon.flags = area < kNavAreaCount ? 1u << area : 0u;
        for (int k = 0; k < carved.vertexCount; ++k) {
            polygon.vertices[k] = carved.vertices[k];
            polygon.neighbours[k] = carved.neighbours[k];
            if (polygon.neighbours[k] != 0)
                continue;
            // Reads the positions written above, so that loop must run first. The modulo closes
            // the outline: edge 3 of a quad runs from vertex 3 to vertex 0. An edge inside the
            // tile keeps 0.
            const float* a = &vertices[carved.vertices[k] * 3];
            const float* b = &vertices[carved.vertices[(k + 1) % carved.vertexCount] * 3];
            polygon.neighbours[k] = borderCode(a, b, sourceHeader);
        }
    }

    PolygonDetailRange* ranges = reinterpret_cast<PolygonDetailRange*>(blob + layout.detailRanges);
    float* detailVertices = reinterpret_cast<float*>(blob + layout.detailVertices);
    DetailTriangle* detailTriangles = reinterpret_cast<DetailTriangle*>(blob + layout.detailTriangles);
    uint32_t vertexBase = 0, triangleBase = 0;
    for (int32_t i = 0; i < polygonCount; ++i) {
        const CarvePolygon& carved = mesh.polygons[size_t(i)];
        const int sourceIndex = mesh.source[size_t(i)];
        const PolygonDetailRange copied = sourceRange(source, sourceIndex);
        PolygonDetailRange& range = ranges[i];
        range.vertexBase = vertexBase;
        range.triangleBase = triangleBase;
        if (!heightMesh && carved.carved != 0) {
            const int n = carved.vertexCount;
            range.vertexCount = 0;
            range.triangleCount = uint16_t(n - 2);
            for (int j = 0; j + 2 < n; ++j) {
                DetailTriangle& triangle = detailTriangles[triangleBase + uint32_t(j)];
                triangle.vertices[0] = 0;
                triangle.vertices[1] = uint16_t(j + 1);
                triangle.vertices[2] = uint16_t(j + 2);
                // Each triangle edge has two bits, and the lower one marks an edge on the
                // polygon's outline. The middle edge always is one (4), the first only in the
                // first triangle (1), the last only in the last (16). A pentagon gets 5, 4 and 20;
                // a lone triangle gets 21.
                triangle.edgeFlags = uint16_t(4 | (j == 0 ? 1 : 0) | (j == n - 3 ? 16 : 0));
            }
            // vertexBase stays as it is, since a fan has no detail vertices.
            triangleBase += uint32_t(n - 2);
            continue;
        }
        range.vertexCount = copied.vertexCount;
        range.triangleCount = copied.triangleCount;
        std::memcpy(detailVertices + size_t(vertexBase) * 3, source.detailVertices + size_t(copied.vertexBase) * 3,
                    size_t(copied.vertexCount) * 3 * sizeof(float));
        const int sourceVertices = source.polygons[sourceIndex].vertexCount;
        // For a source of 6 vertices and a piece of 4 the shift is -2: index 7, the second detail
        // vertex, becomes 5, while index 5, a source corner, is clamped to 3.
        const int shift = carved.vertexCount - sourceVertices;
        for (uint32_t t = 0; t < copied.triangleCount; ++t) {
            DetailTriangle triangle = source.detailTriangles[copied.triangleBase + t];
            if (heightMesh) {
                // Detail-vertex indices follow the polygon's own vertices, so they move with its
                // vertex count. Indices of the source's own vertices are kept (clamped to the
                // piece's vertices): shifting them as well would name vertices that do not exist.
                for (uint16_t& index : triangle.vertices) {
                    if (index >= sourceVertices)
                        index = uint16_t(index + shift);
                    else if (index >= carved.vertexCount)
                        index = uint16_t(carved.vertexCount - 1);
                }
                triangle.edgeFlags = 0;
            }
            detailTriangles[triangleBase + t] = triangle;
        }
        vertexBase += copied.vertexCount;
        triangleBase += copied.triangleCount;
    }

    if (linkCount > 0) {
        const int32_t sourceVertexCount = sourceHeader.vertCount;
        // The end points keep their order behind the carved vertices, two per link, which the
        // renumbering below counts on.
        std::memcpy(vertices + size_t(vertexCount) * 3, source.vertices + size_t(sourceVertexCount - 2 * linkCount) * 3,
                    size_t(2 * linkCount) * 3 * sizeof(float));
        TileOffMeshLink* links = reinterpret_cast<TileOffMeshLink*>(blob + layout.offMeshLinks);
        for (int32_t i = 0; i < linkCount; ++i) {
            NavMeshPolygon& polygon = polygons[polygonCount + i];
            polygon = source.polygons[sourceHeader.offMeshBase + i];
            polygon.firstLink = kNavNullLink;
            // With 100 carved vertices, link 2 gets vertices 104 and 105.
            polygon.vertices[0] = uint16_t(vertexCount + 2 * i);
            polygon.vertices[1] = uint16_t(vertexCount + 2 * i + 1);
            links[i] = source.offMeshLinks[i];
            // The copied index still counts the source's polygons, so it is set to the link's new
            // place behind the carved ones.
            links[i].polygon = uint16_t(polygonCount + i);
        }
    }
    outSize = int32_t(layout.totalSize);
    return blob;
}

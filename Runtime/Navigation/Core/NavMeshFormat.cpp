// Section layout of a stored tile blob.
#include "Runtime/Navigation/Core/NavMeshFormat.h"

// Walks a running offset through the eight sections in their stored order, so each starts where
// the previous one ends. On false the layout is left unwritten. With 4 vertices and 2 polygons,
// the vertices start at 104, the polygons at 104 + 48 = 152 and the links at 152 + 72 = 224.
bool computeNavTileLayout(const NavMeshTileHeader& header, NavTileLayout& layout)
{
    const int32_t counts[] = {header.vertCount,       header.polyCount,       header.linkCapacity,
                              header.detailRangeCount, header.detailVertCount, header.detailTriCount,
                              header.boundsNodeCount, header.offMeshLinkCount};
    for (int32_t count : counts)
        if (count < 0)
            return false;
    // Counts are below 2^31, so no sum below can overflow a 64-bit size.
    size_t offset = sizeof(NavMeshTileHeader);
    layout.vertices = offset;
    offset += size_t(header.vertCount) * 3 * sizeof(float);
    layout.polygons = offset;
    offset += size_t(header.polyCount) * sizeof(NavMeshPolygon);
    // Sized by capacity, not by links in use, because the tile's free link records live in this
    // section too.
    layout.links = offset;
    offset += size_t(header.linkCapacity) * sizeof(PolygonLink);
    layout.detailRanges = offset;
    offset += size_t(header.detailRangeCount) * sizeof(PolygonDetailRange);
    layout.detailVertices = offset;
    offset += size_t(header.detailVertCount) * 3 * sizeof(float);
    layout.detailTriangles = offset;
    offset += size_t(header.detailTriCount) * sizeof(DetailTriangle);
    layout.boundsNodes = offset;
    offset += size_t(header.boundsNodeCount) * sizeof(BoundsTreeNode);
    layout.offMeshLinks = offset;
    offset += size_t(header.offMeshLinkCount) * sizeof(TileOffMeshLink);
    layout.totalSize = offset;
    return true;
}

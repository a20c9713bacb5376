// Link building of the navigation mesh: internal edges, border edges between tiles and layers,
// baked off-mesh link ends, and the removal of links into a tile that goes.
#include "Runtime/Navigation/Core/NavMeshLinks.h"

#include <cmath>

#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

constexpr int kMaxBorderPartners = 4;
/// Horizontal tolerance of border edges: how far apart two facing edges may lie, and how much of
/// each span's ends is left out of the overlap test.
constexpr float kBorderTolerance = 0.01f;

struct SpanPoint {
    float u;
    float y;
};

/// The two ends of an edge as (along-border coordinate, height), ordered by the coordinate:
/// x for the +z/-z sides, z for the +x/-x sides; (0, 0) for the diagonal sides.
void borderSpan(const float* va, const float* vb, int side, SpanPoint& outMin, SpanPoint& outMax)
{
    int axis;
    if (side == kNavSidePlusZ || side == kNavSideMinusZ)
        axis = 0;
    else if (side == kNavSidePlusX || side == kNavSideMinusX)
        axis = 2;
    else {
        outMin = outMax = SpanPoint{0.0f, 0.0f};
        return;
    }
    if (va[axis] < vb[axis]) {
        outMin = SpanPoint{va[axis], va[1]};
        outMax = SpanPoint{vb[axis], vb[1]};
    } else {
        outMin = SpanPoint{vb[axis], vb[1]};
        outMax = SpanPoint{va[axis], va[1]};
    }
}

/// Position of the border line an edge lies on: x for the +x/-x sides, z for +z/-z, 0 otherwise.
float borderPosition(const float* v, int side)
{
    if (side == kNavSidePlusX || side == kNavSideMinusX)
        return v[0];
    if (side == kNavSidePlusZ || side == kNavSideMinusZ)
        return v[2];
    return 0.0f;
}

/// Whether two spans on one border line share a stretch whose heights lie within twice the
/// climb height of each other (or cross).
bool spansOverlap(const SpanPoint& amin, const SpanPoint& amax, const SpanPoint& bmin, const SpanPoint& bmax,
                  float climb)
{
    const float px = kBorderTolerance;
    float minx = std::fmax(amin.u + px, bmin.u + px);
    float maxx = std::fmin(amax.u - px, bmax.u - px);
    if (minx > maxx)
        return false;
    float ad = (amax.y - amin.y) / (amax.u - amin.u);
    float ak = amin.y - ad * amin.u;
    float bd = (bmax.y - bmin.y) / (bmax.u - bmin.u);
    float bk = bmin.y - bd * bmin.u;
    float dmin = (bd * minx + bk) - (ad * minx + ak);
    float dmax = (bd * maxx + bk) - (ad * maxx + ak);
    float limit = (2.0f * climb) * (2.0f * climb);
    return dmin * dmax < 0.0f || dmin * dmin <= limit || dmax * dmax <= limit;
}

/// A portal parameter as a byte: 0 below the edge start, 255 beyond its end.
uint8_t portalByte(float t)
{
    if (!(t >= 0.0f))
        return 0;  // negative, or not a number
    if (t > 1.0f)
        return 255;
    return uint8_t(t * 255.0f);
}

void moveVertex(dtMeshTile* tile, const NavMeshPolygon& polygon, int index, const float* to)
{
    float* vertex = &tile->vertices[polygon.vertices[index] * 3];
    vertex[0] = to[0];
    vertex[1] = to[1];
    vertex[2] = to[2];
}

}  // namespace

uint32_t allocTileLink(dtMeshTile* tile)
{
    uint32_t link = tile->linkFreeList;
    if (link != kNavNullLink)
        tile->linkFreeList = tile->links[link].next;
    return link;
}

void freeTileLink(dtMeshTile* tile, uint32_t link)
{
    tile->links[link].next = tile->linkFreeList;
    tile->linkFreeList = link;
}

bool addTileLink(dtMeshTile* tile, NavMeshPolygon& polygon, NavPolyRef target, uint8_t edge, uint8_t side,
                 uint8_t portalMin, uint8_t portalMax)
{
    uint32_t index = allocTileLink(tile);
    if (index == kNavNullLink)
        return false;
    PolygonLink& link = tile->links[index];
    link.target = target;
    link.edge = edge;
    link.side = side;
    link.portalMin = portalMin;
    link.portalMax = portalMax;
    link.next = polygon.firstLink;
    polygon.firstLink = index;
    return true;
}

void linkInternalEdges(const dtNavMesh* mesh, dtMeshTile* tile)
{
    NavPolyRef base = firstPolyRefOf(mesh, tile);
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        NavMeshPolygon& polygon = tile->polygons[i];
        polygon.firstLink = kNavNullLink;
        if (polygon.type() == kNavPolygonOffMeshLink)
            continue;
        // Pushed at the head from the last edge down, the list ends up in ascending edge order.
        for (int j = polygon.vertexCount - 1; j >= 0; --j) {
            uint16_t code = polygon.neighbours[j];
            if (code == 0 || (code & kNavBorderEdge))
                continue;
            addTileLink(tile, polygon, base | uint32_t(code - 1), uint8_t(j), kNavSideInsideTile, 0, 0);
        }
    }
}

int findBorderPartners(const dtNavMesh* mesh, const float* va, const float* vb, const dtMeshTile* target, int side,
                       NavPolyRef* outRefs, float* outRanges, int max)
{
    if (target == nullptr)
        return 0;
    SpanPoint amin, amax;
    borderSpan(va, vb, side, amin, amax);
    float apos = borderPosition(va, side);
    uint16_t code = uint16_t(kNavBorderEdge | side);
    NavPolyRef base = firstPolyRefOf(mesh, target);
    float climb = target->header->climbHeight;
    int count = 0;
    for (int32_t i = 0; i < target->header->polyCount; ++i) {
        const NavMeshPolygon& polygon = target->polygons[i];
        int vertexCount = polygon.vertexCount;
        for (int j = 0; j < vertexCount; ++j) {
            if (polygon.neighbours[j] != code)
                continue;
            const float* vc = navPolygonVertex(target, &polygon, j);
            const float* vd = navPolygonVertex(target, &polygon, (j + 1) % vertexCount);
            if (std::fabs(apos - borderPosition(vc, side)) > kBorderTolerance)
                continue;
            SpanPoint bmin, bmax;
            borderSpan(vc, vd, side, bmin, bmax);
            if (!spansOverlap(amin, amax, bmin, bmax, climb))
                continue;
            if (count < max) {
                outRanges[count * 2] = std::fmax(amin.u, bmin.u);
                outRanges[count * 2 + 1] = std::fmin(amax.u, bmax.u);
                outRefs[count] = base | uint32_t(i);
                ++count;
            }
            break;  // one partner per polygon
        }
    }
    return count;
}

void linkBorderEdges(const dtNavMesh* mesh, dtMeshTile* tile, const dtMeshTile* target, int side)
{
    if (tile == nullptr || target == nullptr)
        return;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        NavMeshPolygon& polygon = tile->polygons[i];
        int vertexCount = polygon.vertexCount;
        for (int j = 0; j < vertexCount; ++j) {
            uint16_t code = polygon.neighbours[j];
            if ((code & kNavBorderEdge) == 0)
                continue;
            int direction = code & 0xFF;
            if (side != -1 && direction != side)
                continue;
            const float* va = navPolygonVertex(tile, &polygon, j);
            const float* vb = navPolygonVertex(tile, &polygon, (j + 1) % vertexCount);
            NavPolyRef partners[kMaxBorderPartners];
            float ranges[kMaxBorderPartners * 2];
            int count = findBorderPartners(mesh, va, vb, target, navOppositeSide(direction), partners, ranges,
                                           kMaxBorderPartners);
            for (int k = 0; k < count; ++k) {
                uint32_t index = allocTileLink(tile);
                if (index == kNavNullLink)
                    break;
                PolygonLink& link = tile->links[index];
                link.target = partners[k];
                link.edge = uint8_t(j);
                link.side = uint8_t(direction);
                link.next = polygon.firstLink;
                polygon.firstLink = index;
                int axis = -1;
                if (direction == kNavSidePlusX || direction == kNavSideMinusX)
                    axis = 2;
                else if (direction == kNavSidePlusZ || direction == kNavSideMinusZ)
                    axis = 0;
                if (axis < 0)
                    continue;  // diagonal sides keep the portal bytes the record had
                float length = vb[axis] - va[axis];
                float tmin = (ranges[k * 2] - va[axis]) / length;
                float tmax = (ranges[k * 2 + 1] - va[axis]) / length;
                if (tmin > tmax) {
                    float swap = tmin;
                    tmin = tmax;
                    tmax = swap;
                }
                link.portalMin = portalByte(tmin);
                link.portalMax = portalByte(tmax);
            }
        }
    }
}

void linkTileOffMeshEnds(const dtNavMesh* mesh, dtMeshTile* tile)
{
    NavPolyRef base = firstPolyRefOf(mesh, tile);
    uint32_t polygonMask = polyIndexMask(mesh);
    float climb = tile->header->climbHeight;
    for (int32_t i = 0; i < tile->header->offMeshLinkCount; ++i) {
        const TileOffMeshLink& link = tile->offMeshLinks[i];
        NavMeshPolygon& linkPolygon = tile->polygons[link.polygon];
        const float extents[3] = {link.radius, climb, link.radius};
        for (int end = 0; end < 2; ++end) {
            if (end == 1 && link.side != kNavSideInsideTile)
                break;
            const float* point = end == 0 ? link.start : link.end;
            float nearest[3];
            NavPolyRef landing = findNearestPolyInTile(mesh, tile, point, extents, nearest);
            if (landing == 0)
                continue;
            if (navDistanceSq2D(nearest, point) > link.radius * link.radius)
                continue;
            moveVertex(tile, linkPolygon, end, nearest);
            addTileLink(tile, linkPolygon, landing, uint8_t(end), kNavSideInsideTile, 0, 0);
            if (end == 0 || (link.flags & kNavOffMeshBidirectional)) {
                NavMeshPolygon& landingPolygon = tile->polygons[landing & polygonMask];
                addTileLink(tile, landingPolygon, base | link.polygon, kNavEdgeToOffMeshLink, kNavSideInsideTile, 0,
                            0);
            }
        }
    }
}

void linkNeighbourOffMeshEnds(const dtNavMesh* mesh, dtMeshTile* tile, dtMeshTile* target, int side)
{
    if (tile == nullptr || target == nullptr || target->header->offMeshLinkCount == 0)
        return;
    // The same-cell pass (side -1) takes the other layer's links whose end lies inside the cell,
    // which carry the inside-tile side: the opposite of side -1 would be side 3, whose links end
    // in another cell and are linked when that cell's tiles come, and the links between two
    // layers of one cell would never be linked at their end.
    uint8_t compared = side == -1 ? kNavSideInsideTile : uint8_t(navOppositeSide(side));
    uint8_t backSide = side == -1 ? kNavSideInsideTile : uint8_t(side);
    uint32_t polygonMask = polyIndexMask(mesh);
    NavPolyRef targetBase = firstPolyRefOf(mesh, target);
    float climb = target->header->climbHeight;
    for (int32_t i = 0; i < target->header->offMeshLinkCount; ++i) {
        const TileOffMeshLink& link = target->offMeshLinks[i];
        if (link.side != compared)
            continue;
        const float extents[3] = {link.radius, climb, link.radius};
        float nearest[3];
        NavPolyRef landing = findNearestPolyInTile(mesh, tile, link.end, extents, nearest);
        if (landing == 0 || navDistanceSq2D(nearest, link.end) > link.radius * link.radius)
            continue;
        NavMeshPolygon& linkPolygon = target->polygons[link.polygon];
        moveVertex(target, linkPolygon, 1, nearest);
        addTileLink(target, linkPolygon, landing, 1, compared, 0, 0);
        if (link.flags & kNavOffMeshBidirectional) {
            NavMeshPolygon& landingPolygon = tile->polygons[landing & polygonMask];
            addTileLink(tile, landingPolygon, targetBase | link.polygon, kNavEdgeToOffMeshLink, backSide, 0, 0);
        }
    }
}

void unlinkBorderEdges(const dtNavMesh* mesh, dtMeshTile* tile, const dtMeshTile* target)
{
    if (tile == nullptr || target == nullptr)
        return;
    uint32_t targetSlot = uint32_t(slotIndexOf(mesh, target));
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        NavMeshPolygon& polygon = tile->polygons[i];
        uint32_t previous = kNavNullLink;
        uint32_t index = polygon.firstLink;
        while (index != kNavNullLink) {
            PolygonLink& link = tile->links[index];
            uint32_t next = link.next;
            // Links leading into the target: across borders, and (inside-tile side) to the
            // off-mesh links of another layer of the cell; kept, those would name a tile that is
            // gone and hold the tile's link records for good.
            if (decodePolyRefSlot(mesh, link.target) == targetSlot) {
                if (previous == kNavNullLink)
                    polygon.firstLink = next;
                else
                    tile->links[previous].next = next;
                freeTileLink(tile, index);
            } else {
                previous = index;
            }
            index = next;
        }
    }
}

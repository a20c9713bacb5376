// The stored form of a navigation mesh: a tile set ("MSET" header and the mesh parameters)
// followed by tile records, each holding one self-contained tile blob ("DNAV" header and eight
// sections). Every record is declared here once, little-endian and without padding; the static
// checks hold the sizes and offsets the stored data has.
#pragma once

#include <cstddef>
#include <cstdint>

/// The 32-bit reference of a polygon: salt, tile slot and polygon index; 0 names nothing.
typedef uint32_t NavPolyRef;
/// The reference of a tile: the reference of its polygon 0.
typedef uint32_t NavTileRef;

constexpr int32_t kNavTileSetMagic = 0x4D534554;  // "MSET"
constexpr int32_t kNavTileSetVersion = 1;
constexpr int32_t kNavTileMagic = 0x444E4156;  // "DNAV"
constexpr int32_t kNavTileVersion = 13;

constexpr int kNavMaxPolygonVertices = 6;
/// Polygon areas index 32 area costs; larger areas cannot pass any filter.
constexpr int kNavAreaCount = 32;
constexpr uint32_t kNavNullLink = 0xFFFFFFFFu;

/// Neighbour codes of polygon edges: 0 solid, 1..0x7FFF polygon index + 1 inside the tile,
/// kNavBorderEdge | side for an edge on the tile border facing that side.
constexpr uint16_t kNavBorderEdge = 0x8000;
/// Side byte of links and off-mesh links that stay inside one tile.
constexpr uint8_t kNavSideInsideTile = 0xFF;
/// Edge byte of the link from a landing polygon back to an off-mesh link.
constexpr uint8_t kNavEdgeToOffMeshLink = 0xFF;

/// Polygon types (bits 6-7 of the area byte).
constexpr uint8_t kNavPolygonGround = 0;
constexpr uint8_t kNavPolygonOffMeshLink = 1;

/// Tile flag: the detail sections hold a height mesh; closest points come from polygon fans.
constexpr uint32_t kNavTileHeightMesh = 1u;
/// Off-mesh link flag: the link may be crossed from its end too.
constexpr uint8_t kNavOffMeshBidirectional = 1u;

/// Side codes of the tile grid on x/z: 0 = +x, then counter-clockwise in steps of 45 degrees.
enum NavSide : uint8_t {
    kNavSidePlusX = 0,
    kNavSidePlusXPlusZ = 1,
    kNavSidePlusZ = 2,
    kNavSideMinusXPlusZ = 3,
    kNavSideMinusX = 4,
    kNavSideMinusXMinusZ = 5,
    kNavSideMinusZ = 6,
    kNavSidePlusXMinusZ = 7,
};

inline int navOppositeSide(int side)
{
    return (side + 4) & 7;
}

/// The cell of the tile grid next to (x, y) on a side 0-7; coordinates wrap instead of overflowing.
inline void navNeighbourCell(int x, int y, int side, int& outX, int& outY)
{
    static const int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    outX = int(uint32_t(x) + uint32_t(kStepX[side & 7]));
    outY = int(uint32_t(y) + uint32_t(kStepY[side & 7]));
}

/// The mesh parameters of a tile set.
struct NavMeshParams {
    float origin[3];
    float tileWidth;   ///< along x
    float tileHeight;  ///< along z
    int32_t maxTiles;  ///< sets the tile-index width of references
    int32_t maxPolys;  ///< per tile; sets the polygon-index width of references
};

/// The start of a stored navigation mesh.
struct NavMeshTileSetHeader {
    int32_t magic;
    int32_t version;
    int32_t tileCount;
    NavMeshParams params;
};

/// Precedes each tile blob in a tile set.
struct NavMeshTileRecordHeader {
    NavTileRef tileRef;  ///< the slot and salt the tile is loaded into
    int32_t dataSize;
};

struct NavMeshTileHeader {
    int32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t linkCapacity;
    int32_t detailRangeCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t boundsNodeCount;
    int32_t offMeshLinkCount;
    int32_t offMeshBase;  ///< polygon index of off-mesh link 0
    uint32_t flags;
    float agentHeight;
    float agentRadius;
    float climbHeight;
    float boundsMin[3];
    float boundsMax[3];
    float boundsQuantFactor;
};

struct NavMeshPolygon {
    uint32_t firstLink;  ///< written at insertion; kNavNullLink: none
    uint16_t vertices[kNavMaxPolygonVertices];
    uint16_t neighbours[kNavMaxPolygonVertices];  ///< edge i runs from vertex i to vertex i + 1
    uint32_t flags;
    uint8_t vertexCount;
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t area() const { return areaAndType & 0x3F; }
    uint8_t type() const { return uint8_t(areaAndType >> 6); }
    void setArea(uint8_t area) { areaAndType = uint8_t((areaAndType & 0xC0) | (area & 0x3F)); }
    void setType(uint8_t type) { areaAndType = uint8_t((areaAndType & 0x3F) | (type << 6)); }
};

/// A link from a polygon to another; also the entries of the run-time link stores.
struct PolygonLink {
    NavPolyRef target;
    uint32_t next;  ///< next in the owner's list, or next free; kNavNullLink ends
    uint8_t edge;
    uint8_t side;
    uint8_t portalMin;  ///< 0..255 along the edge
    uint8_t portalMax;
};

struct PolygonDetailRange {
    uint32_t vertexBase;
    uint32_t triangleBase;
    uint16_t vertexCount;
    uint16_t triangleCount;
};

/// Indices below the polygon's vertex count name its own vertices, larger ones detail vertices.
struct DetailTriangle {
    uint16_t vertices[3];
    uint16_t edgeFlags;
};

/// Quantised bounds; index >= 0 is a leaf holding that polygon, < 0 an inner node whose subtree
/// has -index nodes.
struct BoundsTreeNode {
    uint16_t min[3];
    uint16_t max[3];
    int32_t index;
};

struct TileOffMeshLink {
    float start[3];
    float end[3];
    float radius;
    float costOverride;  ///< -1: none
    uint16_t polygon;
    uint8_t flags;
    uint8_t side;  ///< side of the end, kNavSideInsideTile inside this tile
    uint32_t userId;
};

static_assert(sizeof(NavMeshParams) == 28, "stored mesh parameters are 28 bytes");
static_assert(sizeof(NavMeshTileSetHeader) == 40, "stored tile-set header is 40 bytes");
static_assert(offsetof(NavMeshTileSetHeader, params) == 12, "mesh parameters follow the tile count");
static_assert(sizeof(NavMeshTileRecordHeader) == 8, "tile record header is 8 bytes");
static_assert(sizeof(NavMeshTileHeader) == 104, "stored tile header is 104 bytes");
static_assert(offsetof(NavMeshTileHeader, flags) == 60, "tile flags at 60");
static_assert(offsetof(NavMeshTileHeader, boundsMin) == 76, "tile bounds at 76");
static_assert(offsetof(NavMeshTileHeader, boundsQuantFactor) == 100, "quantisation factor at 100");
static_assert(sizeof(NavMeshPolygon) == 36, "stored polygon is 36 bytes");
static_assert(offsetof(NavMeshPolygon, flags) == 28 && offsetof(NavMeshPolygon, vertexCount) == 32,
              "polygon flags at 28, vertex count at 32");
static_assert(sizeof(PolygonLink) == 12, "stored link is 12 bytes");
static_assert(sizeof(PolygonDetailRange) == 12, "stored detail range is 12 bytes");
static_assert(sizeof(DetailTriangle) == 8, "stored detail triangle is 8 bytes");
static_assert(sizeof(BoundsTreeNode) == 16, "stored bounds-tree node is 16 bytes");
static_assert(sizeof(TileOffMeshLink) == 40, "stored off-mesh link is 40 bytes");
static_assert(offsetof(TileOffMeshLink, polygon) == 32 && offsetof(TileOffMeshLink, userId) == 36,
              "off-mesh link polygon at 32, user id at 36");

/// Byte offsets of a tile blob's sections, from the counts of its header.
struct NavTileLayout {
    size_t vertices;
    size_t polygons;
    size_t links;
    size_t detailRanges;
    size_t detailVertices;
    size_t detailTriangles;
    size_t boundsNodes;
    size_t offMeshLinks;
    size_t totalSize;
};

/// False when a count is negative; the sizes are computed without overflow.
bool computeNavTileLayout(const NavMeshTileHeader& header, NavTileLayout& layout);

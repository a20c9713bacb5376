// Test support: stored navigation tile sets from polygon layouts.
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavMesh.h"

namespace {

// A ground polygon's index with its box in quantised steps from the tile's lower bound. These are
// the items that buildBoundsTree sorts and turns into leaves.
struct BoundsItem {
    int polygon;
    uint16_t min[3];
    uint16_t max[3];
};

// Rounds a box's lower corner down, so that quantising can widen a box but not cut into its
// polygon: 150.7 becomes 150. The clamp comes before the cast because converting a float outside
// the range of uint16_t is undefined.
uint16_t quantiseDown(float value)
{
    float q = std::floor(value);
    return uint16_t(q < 0.0f ? 0.0f : (q > 65535.0f ? 65535.0f : q));
}

// The counterpart for upper corners: 150.2 becomes 151. A flat polygon on a whole step keeps equal
// lower and upper values.
uint16_t quantiseUp(float value)
{
    float q = std::ceil(value);
    return uint16_t(q < 0.0f ? 0.0f : (q > 65535.0f ? 65535.0f : q));
}

/// Depth-first nodes over items[begin, end): a leaf for one item, otherwise an inner node whose
/// index is minus its subtree's node count, then the two halves split on the longest axis.
void buildBoundsTree(std::vector<BoundsItem>& items, int begin, int end, std::vector<BoundsTreeNode>& nodes)
{
    // The node's place is taken before the recursion so that a parent precedes its subtree. It is
    // remembered as an index, because the recursive calls grow the vector and may move its
    // storage.
    size_t nodeIndex = nodes.size();
    nodes.push_back(BoundsTreeNode());
    BoundsTreeNode node;
    for (int axis = 0; axis < 3; ++axis) {
        node.min[axis] = items[begin].min[axis];
        node.max[axis] = items[begin].max[axis];
        for (int i = begin + 1; i < end; ++i) {
            node.min[axis] = std::min(node.min[axis], items[i].min[axis]);
            node.max[axis] = std::max(node.max[axis], items[i].max[axis]);
        }
    }
    // A leaf stores the polygon's index, which is zero or more, so the sign alone tells leaves
    // from inner nodes.
    if (end - begin == 1) {
        node.index = items[begin].polygon;
        nodes[nodeIndex] = node;
        return;
    }
    // On a tie the earlier axis stays chosen, since only a strictly longer one replaces it.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (node.max[a] - node.min[a] > node.max[axis] - node.min[axis])
            axis = a;
    // Orders by min + max, which is twice the box centre and avoids a division. The stable sort
    // keeps items with equal centres in their earlier order, so the same layout gives the same
    // tree.
    std::stable_sort(items.begin() + begin, items.begin() + end, [axis](const BoundsItem& a, const BoundsItem& b) {
        return int(a.min[axis]) + a.max[axis] < int(b.min[axis]) + b.max[axis];
    });
    // With two or more items both halves are non-empty, so the recursion ends: three items split
    // into one and two. N items give 2N - 1 nodes.
    int middle = begin + (end - begin) / 2;
    buildBoundsTree(items, begin, middle, nodes);
    buildBoundsTree(items, middle, end, nodes);
    // Works because the subtree's nodes are the ones added since nodeIndex. Two items make three
    // nodes and a root index of -3, so a reader that misses the root's box can step 3 nodes ahead
    // and be past the subtree.
    node.index = -int32_t(nodes.size() - nodeIndex);
    nodes[nodeIndex] = node;
}

// Appends the objects' raw bytes, so T must be trivially copyable. No padding is put between
// sections, and a count of 0 adds nothing.
template <class T>
void append(std::vector<uint8_t>& out, const T* items, size_t count)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(items);
    out.insert(out.end(), bytes, bytes + sizeof(T) * count);
}

// The tolerance is absolute. From 128 upward neighbouring floats are more than 1e-5 apart, so
// there the test amounts to equality.
bool onLine(float value, float line)
{
    return std::fabs(value - line) < 1e-5f;
}

}  // namespace

// Two defaults mean "work it out in build": a link capacity of -1 and m_HasBounds being false. The
// bounds tree is on and the height mesh flag off unless set otherwise.
NavTileBuilder::NavTileBuilder(int x, int y, int layer)
    : m_X(x), m_Y(y), m_Layer(layer), m_UserId(0), m_HeightMesh(false), m_BoundsTree(true), m_AgentHeight(2.0f),
      m_AgentRadius(0.5f), m_ClimbHeight(0.4f), m_LinkCapacity(-1), m_HasBounds(false), m_BoundsMin(), m_BoundsMax()
{
}

// Returns the index of an identical vertex if there is one. Sharing indices is what lets build
// recognise neighbours, as it compares edges by index and not by position. The comparison is
// exact, so points that differ by a rounding error stay separate and leave a wall between their
// polygons. Indices have 16 bits, which limits a tile to 65536 vertices.
uint16_t NavTileBuilder::addVertex(float x, float y, float z)
{
    for (size_t i = 0; i < m_Vertices.size(); i += 3)
        if (m_Vertices[i] == x && m_Vertices[i + 1] == y && m_Vertices[i + 2] == z)
            return uint16_t(i / 3);
    m_Vertices.push_back(x);
    m_Vertices.push_back(y);
    m_Vertices.push_back(z);
    return uint16_t(m_Vertices.size() / 3 - 1);
}

// Returns the polygon's index in the tile. Polygons must be wound the same way round, because
// build takes two edges as shared only when they run in opposite directions. The vertex indices
// must come from addVertex, and there may be at most kNavMaxPolygonVertices of them.
int NavTileBuilder::addPolygon(const std::vector<uint16_t>& vertices, uint8_t area, uint32_t flags)
{
    m_Polygons.push_back(Polygon{vertices, area, flags});
    return int(m_Polygons.size()) - 1;
}

// The corner order fixes the edge numbers: edge 0 lies at x0, edge 1 at z1, edge 2 at x1 and edge
// 3 at z0. Rectangles with x0 < x1 and z0 < z1 thus share one winding, and their common edges run
// in opposite directions.
int NavTileBuilder::addRectangle(float x0, float z0, float x1, float z1, float y, uint8_t area, uint32_t flags)
{
    return addPolygon({addVertex(x0, y, z0), addVertex(x0, y, z1), addVertex(x1, y, z1), addVertex(x1, y, z0)}, area,
                      flags);
}

void NavTileBuilder::addGrid(int columns, int rows, float size, float x0, float z0, float y,
                             const std::function<bool(int column, int row)>& keepCell)
{
    // Polygons are numbered row by row, and a skipped cell uses up no number, so indices after a
    // gap shift down. One cell's far corner and the next cell's near corner come from the same
    // expression, which gives equal floats that addVertex can merge.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (!keepCell || keepCell(column, row))
                addRectangle(x0 + column * size, z0 + row * size, x0 + (column + 1) * size, z0 + (row + 1) * size, y);
}

// Copies three floats from each end point. The ends are kept apart from the ground vertices, so
// they neither merge with them nor widen the computed bounds.
void NavTileBuilder::addOffMeshLink(const float* start, const float* end, float radius, bool bidirectional,
                                    uint8_t area, uint32_t userId, uint32_t flags)
{
    OffMeshLink link;
    std::memcpy(link.start, start, sizeof(link.start));
    std::memcpy(link.end, end, sizeof(link.end));
    link.radius = radius;
    link.bidirectional = bidirectional;
    link.area = area;
    link.userId = userId;
    link.flags = flags;
    m_OffMeshLinks.push_back(link);
}

void NavTileBuilder::setAgent(float height, float radius, float climb)
{
    m_AgentHeight = height;
    m_AgentRadius = radius;
    m_ClimbHeight = climb;
}

// Fixed bounds replace the computed ones everywhere in build: for the border edges, the side of
// off-mesh links and the quantised boxes. Ground edges that do not lie on these bounds are then
// not marked as borders.
void NavTileBuilder::setBounds(const float* boundsMin, const float* boundsMax)
{
    std::memcpy(m_BoundsMin, boundsMin, sizeof(m_BoundsMin));
    std::memcpy(m_BoundsMax, boundsMax, sizeof(m_BoundsMax));
    m_HasBounds = true;
}

void NavTileBuilder::computeBounds(float* boundsMin, float* boundsMax) const
{
    if (m_HasBounds) {
        std::memcpy(boundsMin, m_BoundsMin, sizeof(m_BoundsMin));
        std::memcpy(boundsMax, m_BoundsMax, sizeof(m_BoundsMax));
        return;
    }
    // Starts from the first vertex, so that a tile lying far from the origin does not get bounds
    // stretched to 0. A tile without vertices gets bounds of zero size at the origin.
    for (int axis = 0; axis < 3; ++axis) {
        boundsMin[axis] = m_Vertices.empty() ? 0.0f : m_Vertices[axis];
        boundsMax[axis] = boundsMin[axis];
    }
    for (size_t i = 0; i < m_Vertices.size(); i += 3)
        for (int axis = 0; axis < 3; ++axis) {
            boundsMin[axis] = std::min(boundsMin[axis], m_Vertices[i + axis]);
            boundsMax[axis] = std::max(boundsMax[axis], m_Vertices[i + axis]);
        }
}

// Leaves the builder unchanged, so it can be called again after more is added. The header is
// filled in along the way, as its link capacity and its counts of triangles and tree nodes are
// known only once those parts exist, and it is written at the end.
std::vector<uint8_t> NavTileBuilder::build() const
{
    const int groundCount = int(m_Polygons.size());
    const int linkCount = int(m_OffMeshLinks.size());
    const int groundVertexCount = int(m_Vertices.size() / 3);

    NavMeshTileHeader header;
    std::memset(&header, 0, sizeof(header));
    header.magic = kNavTileMagic;
    header.version = kNavTileVersion;
    header.x = m_X;
    header.y = m_Y;
    header.layer = m_Layer;
    header.userId = m_UserId;
    // Off-mesh links count as polygons too, with two vertices apiece. The ground polygons come
    // first, so offMeshBase is both their count and the index of the first link polygon.
    header.polyCount = groundCount + linkCount;
    header.vertCount = groundVertexCount + 2 * linkCount;
    header.offMeshLinkCount = linkCount;
    header.offMeshBase = groundCount;
    header.flags = m_HeightMesh ? kNavTileHeightMesh : 0u;
    header.agentHeight = m_AgentHeight;
    header.agentRadius = m_AgentRadius;
    header.climbHeight = m_ClimbHeight;
    computeBounds(header.boundsMin, header.boundsMax);
    float extent = std::max({header.boundsMax[0] - header.boundsMin[0], header.boundsMax[1] - header.boundsMin[1],
                             header.boundsMax[2] - header.boundsMin[2]});
    // Uses 100 steps per unit while the tile's longest side fits in 16 bits, and fewer beyond
    // that: a side of 10 spans 1000 steps, and one of 1300 gets a factor of 50 and spans 65000. A
    // side of 0 takes the first branch, so there is no division by zero.
    header.boundsQuantFactor = extent * 100.0f < 65000.0f ? 100.0f : 65000.0f / extent;

    // Polygons, with neighbour codes from shared edges and from edges on the tile bounds.
    std::vector<NavMeshPolygon> polygons(size_t(header.polyCount));
    // A base amount plus four for each off-mesh link. The loop below adds one for an edge shared
    // inside the tile and four for a border edge, which may face several polygons. A single
    // rectangle with four border edges comes to 32 + 16 = 48.
    int defaultLinks = 32 + 4 * linkCount;
    for (int i = 0; i < groundCount; ++i) {
        const Polygon& source = m_Polygons[i];
        NavMeshPolygon& polygon = polygons[i];
        std::memset(&polygon, 0, sizeof(polygon));
        polygon.firstLink = kNavNullLink;
        polygon.flags = source.flags;
        polygon.vertexCount = uint8_t(source.vertices.size());
        polygon.setArea(source.area);
        polygon.setType(kNavPolygonGround);
        int n = int(source.vertices.size());
        for (int j = 0; j < n && j < kNavMaxPolygonVertices; ++j) {
            polygon.vertices[j] = source.vertices[j];
            // Edge j runs from vertex j to the next one, and the modulo closes the outline from
            // the last vertex back to the first.
            uint16_t a = source.vertices[j], b = source.vertices[(j + 1) % n];
            uint16_t code = 0;
            // Looks for a polygon that has the same edge reversed, and the lowest such index wins.
            // The code is the index plus one because 0 stands for no neighbour: in the walled grid
            // the edge of cell 11 toward cell 12 gets 13.
            for (int k = 0; k < groundCount && code == 0; ++k) {
                if (k == i)
                    continue;
                const std::vector<uint16_t>& other = m_Polygons[k].vertices;
                for (size_t e = 0; e < other.size(); ++e)
                    if (other[e] == b && other[(e + 1) % other.size()] == a)
                        code = uint16_t(k + 1);
            }
            const float* va = &m_Vertices[a * 3];
            const float* vb = &m_Vertices[b * 3];
            // Only an edge without a neighbour in the tile can become a border. With computed
            // bounds these are the outermost edges of the geometry. The walled grid's edges at z =
            // 5 lie inside its bounds, match no test and keep code 0, which makes them walls.
            if (code == 0) {
                if (onLine(va[0], header.boundsMax[0]) && onLine(vb[0], header.boundsMax[0]))
                    code = kNavBorderEdge | kNavSidePlusX;
                else if (onLine(va[0], header.boundsMin[0]) && onLine(vb[0], header.boundsMin[0]))
                    code = kNavBorderEdge | kNavSideMinusX;
                else if (onLine(va[2], header.boundsMax[2]) && onLine(vb[2], header.boundsMax[2]))
                    code = kNavBorderEdge | kNavSidePlusZ;
                else if (onLine(va[2], header.boundsMin[2]) && onLine(vb[2], header.boundsMin[2]))
                    code = kNavBorderEdge | kNavSideMinusZ;
            }
            polygon.neighbours[j] = code;
            defaultLinks += code == 0 ? 0 : ((code & kNavBorderEdge) ? 4 : 1);
        }
    }
    // A capacity of 0 set by the caller is kept, since only negative values select the default.
    header.linkCapacity = m_LinkCapacity >= 0 ? m_LinkCapacity : defaultLinks;

    // Off-mesh link polygons follow the ground polygons; their vertices come last.
    std::vector<float> vertices = m_Vertices;
    std::vector<TileOffMeshLink> links(static_cast<size_t>(linkCount));
    for (int i = 0; i < linkCount; ++i) {
        const OffMeshLink& source = m_OffMeshLinks[i];
        NavMeshPolygon& polygon = polygons[size_t(groundCount + i)];
        std::memset(&polygon, 0, sizeof(polygon));
        polygon.firstLink = kNavNullLink;
        polygon.vertexCount = 2;
        // Link i owns two vertices after the ground ones. In navOffMeshLinkTileSet there are 25
        // ground vertices and 12 ground polygons, so the first link is polygon 12 with vertices 25
        // and 26, and the second is polygon 13 with 27 and 28.
        polygon.vertices[0] = uint16_t(groundVertexCount + 2 * i);
        polygon.vertices[1] = uint16_t(groundVertexCount + 2 * i + 1);
        polygon.flags = source.flags;
        polygon.setArea(source.area);
        polygon.setType(kNavPolygonOffMeshLink);
        vertices.insert(vertices.end(), source.start, source.start + 3);
        vertices.insert(vertices.end(), source.end, source.end + 3);

        TileOffMeshLink& link = links[size_t(i)];
        std::memcpy(link.start, source.start, sizeof(link.start));
        std::memcpy(link.end, source.end, sizeof(link.end));
        link.radius = source.radius;
        link.costOverride = -1.0f;
        link.polygon = uint16_t(groundCount + i);
        link.flags = source.bidirectional ? kNavOffMeshBidirectional : 0;
        // The side depends on where the end point lies relative to the tile bounds; the start has
        // no part in it.
        link.side = classifyPointAgainstBounds(source.end, header.boundsMin, header.boundsMax);
        link.userId = source.userId;
    }

    // Detail fans of the ground polygons, over their own vertices.
    std::vector<PolygonDetailRange> ranges(static_cast<size_t>(groundCount));
    std::vector<DetailTriangle> triangles;
    // A polygon with n corners becomes n - 2 triangles around its corner 0: a quad gives (0, 1, 2)
    // and (0, 2, 3). The numbers count the polygon's own corners, not the tile's vertices. The
    // range is recorded before the triangles are added, so it holds the position of the first one.
    for (int i = 0; i < groundCount; ++i) {
        int n = polygons[i].vertexCount;
        ranges[i] = PolygonDetailRange{0, uint32_t(triangles.size()), 0, uint16_t(n > 2 ? n - 2 : 0)};
        for (int t = 1; t + 1 < n; ++t)
            triangles.push_back(DetailTriangle{{0, uint16_t(t), uint16_t(t + 1)}, 0});
    }
    header.detailRangeCount = groundCount;
    header.detailTriCount = int32_t(triangles.size());

    std::vector<BoundsTreeNode> nodes;
    // Only ground polygons enter the tree. With the tree switched off, or without ground, the node
    // list stays empty and the header says 0.
    if (m_BoundsTree && groundCount > 0) {
        std::vector<BoundsItem> items;
        for (int i = 0; i < groundCount; ++i) {
            BoundsItem item;
            item.polygon = i;
            for (int axis = 0; axis < 3; ++axis) {
                float low = 3.4e38f, high = -3.4e38f;
                for (int v = 0; v < polygons[i].vertexCount; ++v) {
                    float value = m_Vertices[polygons[i].vertices[v] * 3 + axis];
                    low = std::min(low, value);
                    high = std::max(high, value);
                }
                // Boxes are stored relative to the tile's lower bound. At 100 steps per unit, a
                // cell from 1 to 2 in a tile that starts at 0 gets 100 and 200. Polygons reaching
                // outside fixed bounds are clamped by the quantising functions.
                item.min[axis] = quantiseDown((low - header.boundsMin[axis]) * header.boundsQuantFactor);
                item.max[axis] = quantiseUp((high - header.boundsMin[axis]) * header.boundsQuantFactor);
            }
            items.push_back(item);
        }
        buildBoundsTree(items, 0, int(items.size()), nodes);
    }
    header.boundsNodeCount = int32_t(nodes.size());

    // Reserves zeroed room for linkCapacity links, while the polygons' firstLink says that none
    // are in use yet.
    std::vector<PolygonLink> linkRecords(size_t(header.linkCapacity));
    std::memset(static_cast<void*>(linkRecords.data()), 0, sizeof(PolygonLink) * linkRecords.size());

    std::vector<uint8_t> blob;
    // The sections carry no offsets of their own; their places follow from the header's counts and
    // this order. Changing the order here has to go together with computeNavTileLayout, which
    // NavTileBlobView uses to find them.
    append(blob, &header, 1);
    append(blob, vertices.data(), vertices.size());
    append(blob, polygons.data(), polygons.size());
    append(blob, linkRecords.data(), linkRecords.size());
    append(blob, ranges.data(), ranges.size());
    append(blob, triangles.data(), triangles.size());
    append(blob, nodes.data(), nodes.size());
    append(blob, links.data(), links.size());
    return blob;
}

NavTileSetBuilder::NavTileSetBuilder(const NavMeshParams& params) : m_Params(params) {}

// Packs the salt above the slot and the slot above the polygon bits, which stay 0. With 10 polygon
// bits and 6 tile bits, slot 3 and salt 1 would give 65536 + 3072 = 68608. The checks are there
// because shifting a 32-bit value by 32 or more is undefined. The slot is not masked, so it must
// fit its bits.
NavTileRef NavTileSetBuilder::tileRefFor(uint32_t slot, uint32_t salt) const
{
    NavReferenceBits bits;
    computeNavReferenceBits(m_Params.maxTiles, m_Params.maxPolys, bits);
    uint32_t saltShift = bits.polyBits + bits.tileBits;
    return (saltShift >= 32 ? 0u : salt << saltShift) | (bits.polyBits >= 32 ? 0u : slot << bits.polyBits);
}

// A tileRef of 0 asks for an automatic one, whose slot is the number of records already added. The
// third record thus gets slot 2, and raw records count as well.
void NavTileSetBuilder::addTile(const std::vector<uint8_t>& blob, NavTileRef tileRef)
{
    m_Records.emplace_back(tileRef != 0 ? tileRef : tileRefFor(uint32_t(m_Records.size())), blob);
}

// Stores the reference and bytes exactly as given, even a reference of 0, so that tests can write
// records which addTile would not produce.
void NavTileSetBuilder::addRawRecord(NavTileRef tileRef, const std::vector<uint8_t>& data)
{
    m_Records.emplace_back(tileRef, data);
}

std::vector<uint8_t> NavTileSetBuilder::build() const
{
    NavMeshTileSetHeader header;
    header.magic = kNavTileSetMagic;
    header.version = kNavTileSetVersion;
    header.tileCount = int32_t(m_Records.size());
    header.params = m_Params;
    std::vector<uint8_t> bytes;
    append(bytes, &header, 1);
    // Records follow one another without padding, in the order they were added, and the size in
    // front of each is the only way to find the next.
    for (const auto& record : m_Records) {
        NavMeshTileRecordHeader recordHeader{record.first, int32_t(record.second.size())};
        append(bytes, &recordHeader, 1);
        bytes.insert(bytes.end(), record.second.begin(), record.second.end());
    }
    return bytes;
}

// Returns true only if both the writing and the closing succeed. A failed write can leave a
// partial file behind.
bool writeNavTileSetFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the expression so that the file is closed even after a short write.
    // Its result matters because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// The origin is 0, so tile (x, y) begins at (x * tileWidth, y * tileHeight). The layouts below
// must keep to 64 tiles and 1024 polygons per tile.
NavMeshParams navLayoutParams(float tileWidth, float tileHeight)
{
    NavMeshParams params;
    params.origin[0] = params.origin[1] = params.origin[2] = 0.0f;
    params.tileWidth = tileWidth;
    params.tileHeight = tileHeight;
    params.maxTiles = 64;
    params.maxPolys = 1024;
    return params;
}

namespace {

void applyOptions(NavTileBuilder& tile, const NavLayoutOptions& options)
{
    tile.setBoundsTree(options.boundsTree);
    tile.setHeightMesh(options.heightMesh);
}

std::vector<uint8_t> singleTileSet(const NavTileBuilder& tile, float tileWidth, float tileHeight)
{
    NavTileSetBuilder set(navLayoutParams(tileWidth, tileHeight));
    set.addTile(tile.build());
    return set.build();
}

}  // namespace

// Row 5 is left out except for gapColumn, so cells (c, r) below the wall have index r * 10 + c. A
// gapColumn from 0 to 9 opens one cell and gives 91 polygons; a value outside that range closes
// the wall completely and gives 90.
std::vector<uint8_t> navWalledGridTileSet(const NavLayoutOptions& options, int gapColumn)
{
    NavTileBuilder tile(0, 0);
    applyOptions(tile, options);
    tile.addGrid(10, 10, 1.0f, 0.0f, 0.0f, 0.0f,
                 [gapColumn](int column, int row) { return row != 5 || column == gapColumn; });
    return singleTileSet(tile, 10.0f, 10.0f);
}

// Keeps row 0 and column 4, nine cells in all: 0 to 4 along the row, then 5 to 8 up the column.
std::vector<uint8_t> navLCorridorTileSet(const NavLayoutOptions& options)
{
    NavTileBuilder tile(0, 0);
    applyOptions(tile, options);
    tile.addGrid(5, 5, 1.0f, 0.0f, 0.0f, 0.0f, [](int column, int row) { return row == 0 || column == 4; });
    return singleTileSet(tile, 5.0f, 5.0f);
}

std::vector<uint8_t> nav2x2TileSet(const NavLayoutOptions& options)
{
    return navTileGridSet(2, 4, options);
}

std::vector<uint8_t> navTileGridSet(int tiles, int cells, const NavLayoutOptions& options)
{
    const float width = float(cells);
    NavTileSetBuilder set(navLayoutParams(width, width));
    // Tiles are added row by row, so tile (x, y) gets slot y * tiles + x; in a 2 by 2 set, tile
    // (1, 1) has slot 3. Each grid is shifted by whole tile widths so that the outer edges of
    // adjoining tiles coincide.
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles; ++x) {
            NavTileBuilder tile(x, y);
            applyOptions(tile, options);
            tile.addGrid(cells, cells, 1.0f, width * x, width * y, 0.0f);
            set.addTile(tile.build());
        }
    return set.build();
}

// Both tiles share position (0, 0) and differ in layer, with the second one 3 units higher.
std::vector<uint8_t> navTwoLayerCellTileSet(const NavLayoutOptions& options)
{
    NavTileSetBuilder set(navLayoutParams(4.0f, 4.0f));
    for (int layer = 0; layer < 2; ++layer) {
        NavTileBuilder tile(0, 0, layer);
        applyOptions(tile, options);
        tile.addGrid(4, 4, 1.0f, 0.0f, 0.0f, 3.0f * layer);
        set.addTile(tile.build());
    }
    return set.build();
}

// The facing edges overlap only from z = 1 to 2, since the right rectangle is shifted by 1 along
// z. Bounds are computed for each tile, so the right one's near edge counts as a border whatever
// the gap is. The gap must stay below 2, or the rectangle has no width left.
std::vector<uint8_t> navTwoTilesApartTileSet(float gap, const NavLayoutOptions& options)
{
    NavTileSetBuilder set(navLayoutParams(2.0f, 2.0f));
    NavTileBuilder left(0, 0);
    applyOptions(left, options);
    left.addRectangle(0.0f, 0.0f, 2.0f, 2.0f, 0.0f);
    set.addTile(left.build());
    NavTileBuilder right(1, 0);
    applyOptions(right, options);
    right.addRectangle(2.0f + gap, 1.0f, 4.0f, 3.0f, 0.0f);
    set.addTile(right.build());
    return set.build();
}

// Leaving out column 2 makes a strip from x = 2 to 3 that no ground edge crosses, so the two sides
// are joined by the links alone. The one at z = 0.5 works both ways and has user id 1; the one at
// z = 3.5 runs from left to right and has user id 2.
std::vector<uint8_t> navOffMeshLinkTileSet(const NavLayoutOptions& options)
{
    NavTileBuilder tile(0, 0);
    applyOptions(tile, options);
    tile.addGrid(4, 4, 1.0f, 0.0f, 0.0f, 0.0f, [](int column, int) { return column != 2; });
    const float bothStart[3] = {0.5f, 0.0f, 0.5f}, bothEnd[3] = {3.5f, 0.0f, 0.5f};
    const float oneWayStart[3] = {0.5f, 0.0f, 3.5f}, oneWayEnd[3] = {3.5f, 0.0f, 3.5f};
    tile.addOffMeshLink(bothStart, bothEnd, 0.5f, true, 0, 1);
    tile.addOffMeshLink(oneWayStart, oneWayEnd, 0.5f, false, 0, 2);
    return singleTileSet(tile, 4.0f, 4.0f);
}

// Keeps a pointer into the caller's vector, so edits made through the view change that blob. The
// vector must outlive the view and must not be resized meanwhile. The layout is computed once, so
// later changes to the header's counts do not move the sections.
NavTileBlobView::NavTileBlobView(std::vector<uint8_t>& blob) : m_Bytes(blob.data())
{
    computeNavTileLayout(header(), m_Layout);
}

// Returns a copy of one record's tile data by walking the records from the front. Nothing ends the
// walk but reaching the index, so it must be below the set's tile count.
std::vector<uint8_t> navTileSetRecordBlob(const std::vector<uint8_t>& set, int index)
{
    size_t offset = sizeof(NavMeshTileSetHeader);
    for (int i = 0;; ++i) {
        NavMeshTileRecordHeader record;
        // Copied out rather than read in place, because a record header follows data of any length
        // and may not be aligned.
        std::memcpy(&record, set.data() + offset, sizeof(record));
        offset += sizeof(record);
        if (i == index)
            return std::vector<uint8_t>(set.begin() + long(offset), set.begin() + long(offset) + record.dataSize);
        offset += size_t(record.dataSize);
    }
}

// Returns the mesh even when loading fails, so a test that expects failure should pass outStatus
// and check it. The bytes in set are handed over by pointer, without a copy made here.
NavMeshPointer loadNavTileSet(const std::vector<uint8_t>& set, NavStatus* outStatus)
{
    NavMeshPointer mesh(createNavMesh());
    NavStatus status = loadTileSet(mesh.get(), set.data(), set.size());
    if (outStatus != nullptr)
        *outStatus = status;
    return mesh;
}

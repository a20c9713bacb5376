// Test support: writes stored navigation tile sets ("MSET" sets of "DNAV" tiles) from polygon
// layouts, to memory or to a file (for the data builder's bytes()). Neighbour codes, border
// sides, detail fans, the quantised bounds tree and the off-mesh link polygons are derived from
// the layout as a baker would write them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshFormat.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"

/// One tile's layout: ground polygons over shared vertices, then off-mesh links.
class NavTileBuilder {
public:
    NavTileBuilder(int x, int y, int layer = 0);

    /// The index of the vertex at exactly this position (added when new).
    uint16_t addVertex(float x, float y, float z);
    /// A convex ground polygon over vertex indices, wound clockwise seen from above; its index.
    int addPolygon(const std::vector<uint16_t>& vertices, uint8_t area = 0, uint32_t flags = 1);
    /// The rectangle x0..x1 by z0..z1 at height y as one polygon.
    int addRectangle(float x0, float z0, float x1, float z1, float y, uint8_t area = 0, uint32_t flags = 1);
    /// columns x rows square cells of `size` from (x0, z0); cells the filter refuses are left out.
    void addGrid(int columns, int rows, float size, float x0, float z0, float y,
                 const std::function<bool(int column, int row)>& keepCell = nullptr);
    /// A baked off-mesh link; its side is classified against the tile bounds.
    void addOffMeshLink(const float* start, const float* end, float radius, bool bidirectional, uint8_t area = 0,
                        uint32_t userId = 0, uint32_t flags = 1);

    void setHeightMesh(bool heightMesh) { m_HeightMesh = heightMesh; }
    void setBoundsTree(bool boundsTree) { m_BoundsTree = boundsTree; }
    void setAgent(float height, float radius, float climb);
    /// Link records beyond the default room (internal edges, 4 per border edge and off-mesh link,
    /// 32 spare) or, with a value >= 0, exactly this many.
    void setLinkCapacity(int capacity) { m_LinkCapacity = capacity; }
    /// Bounds other than the ground vertices' box (border edges are found on these bounds).
    void setBounds(const float* boundsMin, const float* boundsMax);
    void setUserId(int32_t userId) { m_UserId = userId; }

    int polygonCount() const { return int(m_Polygons.size()); }
    /// The stored blob.
    std::vector<uint8_t> build() const;

private:
    struct Polygon {
        std::vector<uint16_t> vertices;
        uint8_t area;
        uint32_t flags;
    };
    struct OffMeshLink {
        float start[3];
        float end[3];
        float radius;
        bool bidirectional;
        uint8_t area;
        uint32_t userId;
        uint32_t flags;
    };

    void computeBounds(float* boundsMin, float* boundsMax) const;

    int m_X, m_Y, m_Layer;
    int32_t m_UserId;
    std::vector<float> m_Vertices;
    std::vector<Polygon> m_Polygons;
    std::vector<OffMeshLink> m_OffMeshLinks;
    bool m_HeightMesh;
    bool m_BoundsTree;
    float m_AgentHeight, m_AgentRadius, m_ClimbHeight;
    int m_LinkCapacity;
    bool m_HasBounds;
    float m_BoundsMin[3], m_BoundsMax[3];
};

/// A tile set: mesh parameters and tile records.
class NavTileSetBuilder {
public:
    explicit NavTileSetBuilder(const NavMeshParams& params);

    /// Adds a tile record; tileRef 0 gives the reference of slot (record index), salt 1.
    void addTile(const std::vector<uint8_t>& blob, NavTileRef tileRef = 0);
    /// Adds a record exactly as given (a reference or size of 0 makes a record the loader skips).
    void addRawRecord(NavTileRef tileRef, const std::vector<uint8_t>& data);
    std::vector<uint8_t> build() const;

    /// The reference of slot `slot` with salt `salt` under these parameters.
    NavTileRef tileRefFor(uint32_t slot, uint32_t salt = 1) const;

private:
    NavMeshParams m_Params;
    std::vector<std::pair<NavTileRef, std::vector<uint8_t>>> m_Records;
};

/// False when the file cannot be written.
bool writeNavTileSetFile(const std::string& path, const std::vector<uint8_t>& bytes);

/// Choices shared by the layouts below.
struct NavLayoutOptions {
    bool boundsTree = true;
    bool heightMesh = false;
};

/// Mesh parameters for tiles of the given size from the origin (64 tiles, 1024 polygons).
NavMeshParams navLayoutParams(float tileWidth, float tileHeight);

/// One 10 x 10 tile of unit cells with a wall across row 5 that has one gap, at column gapColumn.
std::vector<uint8_t> navWalledGridTileSet(const NavLayoutOptions& options = NavLayoutOptions(), int gapColumn = 8);
/// One tile holding an L-shaped corridor of unit cells: along x from (0, 0) to (4, 0), then
/// along z from (4, 0) to (4, 4).
std::vector<uint8_t> navLCorridorTileSet(const NavLayoutOptions& options = NavLayoutOptions());
/// 2 x 2 tiles of 4 x 4 unit cells each (tile width 4), bordering one another.
std::vector<uint8_t> nav2x2TileSet(const NavLayoutOptions& options = NavLayoutOptions());
/// tiles x tiles tiles of cells x cells unit cells each (tile width `cells`) from the origin.
std::vector<uint8_t> navTileGridSet(int tiles, int cells, const NavLayoutOptions& options = NavLayoutOptions());
/// Two tiles in cell (0, 0): layer 0 at height 0 and layer 1 at height 3, 4 x 4 unit cells each.
std::vector<uint8_t> navTwoLayerCellTileSet(const NavLayoutOptions& options = NavLayoutOptions());
/// Tile (0, 0) is the square 0..2 by 0..2; tile (1, 0) is the square 2 + gap..4 by 1..3, so their
/// facing border edges lie `gap` apart and overlap on z 1..2 (tile width 2).
std::vector<uint8_t> navTwoTilesApartTileSet(float gap, const NavLayoutOptions& options = NavLayoutOptions());
/// One 4 x 4 tile of unit cells over x/z 0..4 split by a gap: two off-mesh links cross it, a
/// bidirectional one from (0.5, 0, 0.5) to (3.5, 0, 0.5) and a one-way one from (0.5, 0, 3.5) to
/// (3.5, 0, 3.5), both with radius 0.5.
std::vector<uint8_t> navOffMeshLinkTileSet(const NavLayoutOptions& options = NavLayoutOptions());

/// The sections of a stored tile blob, for tests that look into or damage one.
struct NavTileBlobView {
    explicit NavTileBlobView(std::vector<uint8_t>& blob);

    NavMeshTileHeader& header() const { return *reinterpret_cast<NavMeshTileHeader*>(m_Bytes); }
    float* vertices() const { return reinterpret_cast<float*>(m_Bytes + m_Layout.vertices); }
    NavMeshPolygon* polygons() const { return reinterpret_cast<NavMeshPolygon*>(m_Bytes + m_Layout.polygons); }
    PolygonDetailRange* detailRanges() const
    {
        return reinterpret_cast<PolygonDetailRange*>(m_Bytes + m_Layout.detailRanges);
    }
    DetailTriangle* detailTriangles() const
    {
        return reinterpret_cast<DetailTriangle*>(m_Bytes + m_Layout.detailTriangles);
    }
    BoundsTreeNode* boundsNodes() const { return reinterpret_cast<BoundsTreeNode*>(m_Bytes + m_Layout.boundsNodes); }
    TileOffMeshLink* offMeshLinks() const
    {
        return reinterpret_cast<TileOffMeshLink*>(m_Bytes + m_Layout.offMeshLinks);
    }

private:
    uint8_t* m_Bytes;
    NavTileLayout m_Layout;
};

/// Makes the navigation allocator fail after `count` more allocations while it lives.
struct NavMemoryFailureGuard {
    explicit NavMemoryFailureGuard(int count) { setNavMemoryFailureAfter(count); }
    ~NavMemoryFailureGuard() { setNavMemoryFailureAfter(-1); }
};

/// The blob of record `index` of a tile set built by NavTileSetBuilder.
std::vector<uint8_t> navTileSetRecordBlob(const std::vector<uint8_t>& set, int index);

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { destroyNavMesh(mesh); }
};
typedef std::unique_ptr<dtNavMesh, NavMeshDeleter> NavMeshPointer;

/// A new mesh with the tile set loaded; the load status in outStatus when given.
NavMeshPointer loadNavTileSet(const std::vector<uint8_t>& set, NavStatus* outStatus = nullptr);

// Damaged tile blobs: every count and index the mesh follows is checked before the tile goes
// in; a refused blob leaves the mesh as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/NavTileValidation.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

namespace {

/// Tile (1, 0): 2 x 2 cells beside tile (0, 0), with a bounds tree and one off-mesh link.
std::vector<uint8_t> neighbourBlob()
{
    // The tile width is 2, so cell (1, 0) covers x 2 to 4 and the grid starts at x = 2 to touch
    // tile (0, 0). Four ground polygons (0 to 3) are followed by the link's polygon 4; the damage
    // cases below count on these numbers.
    NavTileBuilder tile(1, 0);
    tile.addGrid(2, 2, 1, 2, 0, 0);
    const float start[3] = {2.5f, 0, 0.5f}, end[3] = {3.5f, 0, 1.5f};
    tile.addOffMeshLink(start, end, 0.5f, true);
    return tile.build();
}

/// Tile (0, 0) alone in a mesh with a second, free slot.
NavMeshPointer meshWithOneTile()
{
    NavTileSetBuilder set(navLayoutParams(2, 2));
    NavTileBuilder tile(0, 0);
    tile.addGrid(2, 2, 1, 0, 0, 0);
    set.addTile(tile.build());
    // The skipped record only adds an empty slot. Without it even a sound blob would find no room.
    set.addRawRecord(0, {});
    return loadNavTileSet(set.build());
}

// Everything a new neighbour could change in this tile's connections: the whole link store, then
// the firstLink of each polygon. The heads are needed as well, since they lie in the polygons and
// not in the link store.
std::vector<uint8_t> linkBytes(const dtMeshTile* tile)
{
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(tile->links);
    std::vector<uint8_t> bytes(begin, begin + sizeof(PolygonLink) * size_t(tile->header->linkCapacity));
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        const uint8_t* first = reinterpret_cast<const uint8_t*>(&tile->polygons[i].firstLink);
        bytes.insert(bytes.end(), first, first + sizeof(uint32_t));
    }
    return bytes;
}

/// Adds one detail vertex (referenced by no triangle) at the given height; the sections after it
/// move up.
void addDetailVertex(std::vector<uint8_t>& blob, float height)
{
    NavTileLayout layout;
    // The offset is computed while the header still has the old count. The new vertex goes in at
    // the front of its section, and its 12 bytes keep the later sections aligned to 4.
    computeNavTileLayout(NavTileBlobView(blob).header(), layout);
    const float vertex[3] = {0.5f, height, 0.5f};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(vertex);
    blob.insert(blob.begin() + long(layout.detailVertices), bytes, bytes + sizeof(vertex));
    // Inserting may have moved the vector's storage, so a new view is made instead of keeping one
    // from before.
    NavTileBlobView(blob).header().detailVertCount += 1;
}

}  // namespace

// Each case damages one thing in a blob that would otherwise go in. Many values are the first one
// out of range: each of the four quads has 2 detail triangles, 8 in all, so a range starting at 7
// would end at 9. Detail index 4 follows a quad's corners 0 to 3 and names a detail vertex the
// tile does not have.
TEST(NavTileValidation, DamagedBlobsAreRefusedAndLeaveTheMeshAsItWas)
{
    typedef std::function<void(std::vector<uint8_t>&)> Damage;
    struct Case {
        const char* name;
        Damage damage;
    } cases[] = {
        {"shorter than its sections", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"shorter than the header", [](std::vector<uint8_t>& b) { b.resize(100); }},
        {"negative vertex count", [](std::vector<uint8_t>& b) { NavTileBlobView(b).header().vertCount = -1; }},
        {"vertex index beyond the vertices",
         [](std::vector<uint8_t>& b) {
             NavTileBlobView view(b);
             // Valid indices end at vertCount - 1, so the count itself is the first bad one.
             view.polygons()[1].vertices[2] = uint16_t(view.header().vertCount);
         }},
        {"seven vertices", [](std::vector<uint8_t>& b) { NavTileBlobView(b).polygons()[0].vertexCount = 7; }},
        {"neighbour beyond the polygons",
         [](std::vector<uint8_t>& b) {
             NavTileBlobView view(b);
             // Neighbours are stored as polygon index + 1, so polyCount still names the last
             // polygon and polyCount + 1 is the first value beyond.
             view.polygons()[0].neighbours[0] = uint16_t(view.header().polyCount + 1);
         }},
        {"border toward side 8", [](std::vector<uint8_t>& b) { NavTileBlobView(b).polygons()[0].neighbours[0] = 0x8008; }},
        {"tree leaf beyond the polygons",
         [](std::vector<uint8_t>& b) {
             NavTileBlobView view(b);
             // A node with index >= 0 is a leaf naming a polygon; a negative index is an escape,
             // the distance to skip ahead. The lowest int has a case of its own below because its
             // negation does not fit in 32 bits.
             for (int i = 0; i < view.header().boundsNodeCount; ++i)
                 if (view.boundsNodes()[i].index >= 0) {
                     view.boundsNodes()[i].index = view.header().polyCount;
                     break;
                 }
         }},
        {"tree escape out of the tree", [](std::vector<uint8_t>& b) { NavTileBlobView(b).boundsNodes()[0].index = -1000; }},
        {"tree escape of the lowest int",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).boundsNodes()[0].index = int32_t(0x80000000u); }},
        {"detail triangles beyond the section",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).detailRanges()[3].triangleBase = 7; }},
        {"detail vertex beyond the section",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).detailTriangles()[0].vertices[2] = 4; }},
        {"off-mesh links beyond the polygons",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).header().offMeshBase = 5; }},
        {"off-mesh link naming a ground polygon",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).offMeshLinks()[0].polygon = 0; }},
        {"off-mesh link naming no polygon",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).offMeshLinks()[0].polygon = 200; }},
        {"vertex x not a number",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).vertices()[3] = std::numeric_limits<float>::quiet_NaN(); }},
        {"vertex z infinite",
         [](std::vector<uint8_t>& b) { NavTileBlobView(b).vertices()[5] = std::numeric_limits<float>::infinity(); }},
        {"detail vertex height infinite",
         [](std::vector<uint8_t>& b) { addDetailVertex(b, -std::numeric_limits<float>::infinity()); }},
        {"off-mesh polygon with one vertex",
         [](std::vector<uint8_t>& b) {
             NavTileBlobView view(b);
             // The polygon at offMeshBase belongs to the first off-mesh link and needs both end
             // points, so one vertex is too few.
             view.polygons()[view.header().offMeshBase].vertexCount = 1;
         }},
    };
    for (const Case& test : cases) {
        // A new mesh for each case, so a blob wrongly let in by one case cannot disturb the next.
        NavMeshPointer mesh = meshWithOneTile();
        const dtMeshTile* existing = tileAtIndex(mesh.get(), 0);
        std::vector<uint8_t> linksBefore = linkBytes(existing);
        const dtMeshTile* freeBefore = mesh->freeSlots;

        std::vector<uint8_t> blob = neighbourBlob();
        test.damage(blob);
        // Copied after the damage: the insert must not write to the caller's bytes before it
        // refuses them.
        std::vector<uint8_t> untouched = blob;
        NavTileRef ref = 0;
        EXPECT_EQ(kNavFailure | kNavInvalidParam,
                  insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, 0, &ref))
            << test.name;
        EXPECT_EQ(0u, ref) << test.name;
        EXPECT_EQ(1, mesh->activeTileCount) << test.name;
        // The free list must still have the same head, so no slot was taken and then lost or put
        // back in another order.
        EXPECT_EQ(freeBefore, mesh->freeSlots) << test.name;
        EXPECT_EQ(nullptr, findTileAtCell(mesh.get(), 1, 0, 0)) << test.name;
        EXPECT_EQ(linksBefore, linkBytes(existing)) << test.name;
        EXPECT_EQ(untouched, blob) << test.name;
    }

    // The counterpart to the cases above: the same blob with an extra detail vertex at a finite
    // height goes in. The infinite height is therefore what is refused there, not the added vertex
    // or the moved sections.
    NavMeshPointer mesh = meshWithOneTile();
    std::vector<uint8_t> sound = neighbourBlob();
    addDetailVertex(sound, 0.25f);
    EXPECT_EQ(kNavSuccess, insertTile(mesh.get(), sound.data(), int32_t(sound.size()), 0, 0, nullptr));
}

// The last argument is the largest polygon count allowed, and the limit is inclusive: five
// polygons pass with 5 and fail with 4. A null blob of size 0 gives a status and is not read.
TEST(NavTileValidation, PolygonsBeyondTheReferenceWidthAreRefused)
{
    NavTileBuilder tile(0, 0);
    tile.addGrid(5, 1, 1, 0, 0, 0);
    std::vector<uint8_t> blob = tile.build();
    EXPECT_EQ(kNavSuccess, validateNavTileBlob(blob.data(), int32_t(blob.size()), 5));
    EXPECT_EQ(kNavFailure | kNavInvalidParam, validateNavTileBlob(blob.data(), int32_t(blob.size()), 4));
    EXPECT_EQ(kNavFailure | kNavInvalidParam, validateNavTileBlob(nullptr, 0, 5));
}

TEST(NavTileValidation, OnlyHeightMeshTilesMayLackDetailRanges)
{
    for (bool heightMesh : {false, true}) {
        NavTileBuilder tile(0, 0);
        tile.setHeightMesh(heightMesh);
        // Lowering the range count below moves the offsets at which later sections are read. A
        // bounds tree would then be read from the wrong bytes and could be refused for a different
        // reason.
        tile.setBoundsTree(false);
        tile.addGrid(2, 1, 1, 0, 0, 0);
        std::vector<uint8_t> blob = tile.build();
        // One range for two ground polygons (the sections after it move up; the blob keeps its size).
        NavTileBlobView(blob).header().detailRangeCount = 1;
        // The | binds tighter than the conditional, so both failure bits belong to the tile
        // without a height mesh.
        EXPECT_EQ(heightMesh ? kNavSuccess : kNavFailure | kNavInvalidParam,
                  validateNavTileBlob(blob.data(), int32_t(blob.size()), 16))
            << heightMesh;
    }
}

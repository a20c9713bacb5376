// Loading tile sets and inserting single tiles: statuses of the headers, skipped records,
// truncated sets, duplicates, requested slots, and reloading one record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

namespace {

// Overwrites four bytes in host byte order. memcpy lets the offset be unaligned; nothing checks
// the range, so offset + 4 must not pass the end of bytes.
void setInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

/// The first record's blob starts after the set header and the record header.
constexpr size_t kFirstBlob = sizeof(NavMeshTileSetHeader) + sizeof(NavMeshTileRecordHeader);

}  // namespace

// The set has four records, so the mesh gets exactly four slots, although the layout parameters
// allow 64 tiles. Each tile holds 4 x 4 = 16 cells, and a first load into a slot gives salt 1, the
// salt the builder writes into the references.
TEST(NavTileSetLoading, TwoByTwoSetLoadsEveryTile)
{
    NavStatus status;
    // The set is a temporary that is gone after this statement, so the checks below rely on the
    // mesh holding its own copies of the tile blobs.
    NavMeshPointer mesh = loadNavTileSet(nav2x2TileSet(), &status);
    EXPECT_EQ(kNavSuccess, status);
    EXPECT_EQ(4, mesh->activeTileCount);
    EXPECT_EQ(4, mesh->slotCount);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const dtMeshTile* tile = findTileAtCell(mesh.get(), x, y, 0);
            ASSERT_NE(nullptr, tile);
            EXPECT_EQ(16, tile->header->polyCount);
            EXPECT_EQ(1u, tile->salt);
        }
    // Only layer 0 was built, so the same cell asked for layer 1 finds nothing: the layer is part
    // of the lookup.
    EXPECT_EQ(nullptr, findTileAtCell(mesh.get(), 0, 0, 1));
}

// Each case overwrites one 32-bit field of an otherwise good set. Offsets 0, 4 and 8 are the set's
// magic, version and tile count; kFirstBlob and kFirstBlob + 4 are the magic and version of the
// first tile.
TEST(NavTileSetLoading, HeaderChecksGiveTheirStatuses)
{
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
        NavStatus status;
    } cases[] = {
        {"set magic", 0, 0x4D534555, kNavFailure | kNavWrongMagic},
        {"set version 2", 4, 2, kNavFailure | kNavWrongVersion},
        {"set version 0", 4, 0, kNavFailure | kNavWrongVersion},
        {"tile magic", kFirstBlob, 0x444E4157, kNavFailure | kNavWrongMagic},
        {"tile version 12", kFirstBlob + 4, 12, kNavFailure | kNavWrongVersion},
        {"negative tile count", 8, -1, kNavFailure | kNavInvalidParam},
    };
    for (const Case& test : cases) {
        // Built anew for each case, so one case's damage does not carry over and hide the status
        // of the next.
        std::vector<uint8_t> set = nav2x2TileSet();
        setInt(set, test.offset, test.value);
        NavStatus status;
        NavMeshPointer mesh = loadNavTileSet(set, &status);
        EXPECT_EQ(test.status, status) << test.name;
        // A mesh comes back even when loading fails. It must be empty also in the tile cases,
        // where only the first of four blobs is bad and the other three could have been loaded.
        EXPECT_EQ(0, mesh->activeTileCount) << test.name;
    }
}

// A set without records is valid: the load succeeds, and lookups and box queries work on a mesh
// without tiles instead of failing.
TEST(NavTileSetLoading, TileCountZeroIsAnEmptyMesh)
{
    NavTileSetBuilder builder(navLayoutParams(4, 4));
    NavStatus status;
    NavMeshPointer mesh = loadNavTileSet(builder.build(), &status);
    EXPECT_EQ(kNavSuccess, status);
    EXPECT_EQ(0, mesh->activeTileCount);
    EXPECT_EQ(nullptr, findTileAtCell(mesh.get(), 0, 0, 0));
    const float center[3] = {0, 0, 0}, extents[3] = {100, 100, 100};
    // Adds up the counts of all calls, so the result does not depend on how the query splits its
    // polygons into calls.
    struct Counter : dtQueryCallback {
        int seen = 0;
        void visitPolygons(const dtMeshTile*, const NavPolyRef*, const NavMeshPolygon* const*, int count) override
        {
            seen += count;
        }
    } counter;
    EXPECT_EQ(kNavSuccess, visitPolysInBox(mesh.get(), center, extents, counter));
    EXPECT_EQ(0, counter.seen);
}

TEST(NavTileSetLoading, RecordsWithoutReferenceOrDataAreSkipped)
{
    // Three records give three slots: record 0 has data but no reference, record 1 a reference but
    // no data, and record 2 holds the only tile. If the 20 bytes of record 0 were not stepped
    // over, the headers of the later records would be read from the wrong place.
    NavTileSetBuilder builder(navLayoutParams(4, 4));
    // A skipped record's data is stepped over: the next record starts at start + 8 + size.
    builder.addRawRecord(0, std::vector<uint8_t>(20, 0xAB));
    builder.addRawRecord(builder.tileRefFor(1), {});
    NavTileBuilder tile(0, 0);
    tile.addGrid(2, 2, 1, 0, 0, 0);
    builder.addTile(tile.build(), builder.tileRefFor(2));
    NavStatus status;
    NavMeshPointer mesh = loadNavTileSet(builder.build(), &status);
    EXPECT_EQ(kNavSuccess, status);
    EXPECT_EQ(1, mesh->activeTileCount);
    // Skipped records still count towards the slots. The tile sits in slot 2 because its reference
    // names that slot, not because it is the first one loaded.
    EXPECT_EQ(3, mesh->slotCount);
    EXPECT_EQ(tileAtIndex(mesh.get(), 2), findTileAtCell(mesh.get(), 0, 0, 0));
    EXPECT_EQ(nullptr, tileAtIndex(mesh.get(), 0)->header);
}

// Loads into a mesh that already holds tiles, so a set must be checked to its end before the old
// tiles are given up. The cut one byte short of the end shows this best: only the last record is
// incomplete, yet nothing may change.
TEST(NavTileSetLoading, TruncatedSetsAreRefusedAndChangeNothing)
{
    const std::vector<uint8_t> full = nav2x2TileSet();
    NavMeshPointer mesh = loadNavTileSet(full);
    ASSERT_EQ(4, mesh->activeTileCount);
    const dtMeshTile* before = findTileAtCell(mesh.get(), 1, 1, 0);
    // The cuts run from an empty buffer, whose data() may be null, to one missing byte. The status
    // is the same for all of them; with 3 bytes not even the magic is complete, so the size has to
    // be checked before the magic is compared.
    const size_t cuts[] = {0, 3, 39, 40, 44, kFirstBlob + 50, full.size() / 2, full.size() - 1};
    for (size_t cut : cuts) {
        std::vector<uint8_t> truncated(full.begin(), full.begin() + long(cut));
        NavStatus status = loadTileSet(mesh.get(), truncated.data(), truncated.size());
        EXPECT_EQ(kNavFailure | kNavInvalidParam, status) << cut;
        EXPECT_EQ(4, mesh->activeTileCount) << cut;
        EXPECT_EQ(before, findTileAtCell(mesh.get(), 1, 1, 0)) << cut;
    }
    std::vector<uint8_t> oversized = full;
    // The size follows the 4-byte reference in the record header. The length of the whole set is
    // more than what remains after the two headers, so the record claims bytes past the end.
    setInt(oversized, sizeof(NavMeshTileSetHeader) + 4, int32_t(full.size()));  // first record's size
    EXPECT_EQ(kNavFailure | kNavInvalidParam, loadTileSet(mesh.get(), oversized.data(), oversized.size()));
    EXPECT_EQ(4, mesh->activeTileCount);
}

TEST(NavTileSetLoading, ASecondTileInOneCellIsRefusedAndChangesNothing)
{
    std::vector<uint8_t> set = nav2x2TileSet();
    NavMeshPointer mesh = loadNavTileSet(set);
    // Frees a slot first. With all four taken, the insert below would fail for lack of a slot
    // (kNavOutOfMemory) and never show the refusal of an occupied cell, which is plain
    // kNavFailure.
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), findTileAtCell(mesh.get(), 1, 1, 0)), nullptr,
                                     nullptr));
    // Tile (1, 0) borders (0, 0), so a refused copy of (0, 0) that had already been connected
    // would show in its links. The snapshot takes the whole link store up to linkCapacity, not
    // just the records in use.
    const dtMeshTile* neighbour = findTileAtCell(mesh.get(), 1, 0, 0);
    std::vector<uint8_t> linksBefore(reinterpret_cast<const uint8_t*>(neighbour->links),
                                     reinterpret_cast<const uint8_t*>(neighbour->links + neighbour->header->linkCapacity));

    std::vector<uint8_t> again = navTileSetRecordBlob(set, 0);  // the blob of tile (0, 0)
    EXPECT_EQ(kNavFailure, insertTile(mesh.get(), again.data(), int32_t(again.size()), 0, 0, nullptr));
    EXPECT_EQ(3, mesh->activeTileCount);
    EXPECT_EQ(0, std::memcmp(linksBefore.data(), neighbour->links, linksBefore.size()));
    EXPECT_NE(nullptr, mesh->freeSlots);
}

// Tries the slot requests one by one with a tile whose own cell is empty, so each refusal comes
// from the slot or the salt. A reference of 0 asks for any free slot; another value asks for
// exactly the slot it names.
TEST(NavTileSetLoading, RequestedSlotsMustExistAndBeFree)
{
    std::vector<uint8_t> set = nav2x2TileSet();
    NavMeshPointer mesh = loadNavTileSet(set);
    // With a tile width of 4, cell (5, 5) starts at x = z = 20, which is where the grid is placed.
    NavTileBuilder extra(5, 5);
    extra.addGrid(1, 1, 1, 20, 20, 0);
    std::vector<uint8_t> blob = extra.build();
    // Every slot is taken.
    EXPECT_EQ(kNavFailure | kNavOutOfMemory, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, 0, nullptr));

    NavTileRef lastTile = tileRefOf(mesh.get(), tileAtIndex(mesh.get(), 3));
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), lastTile, nullptr, nullptr));
    // Slot 3 is free by now, but a request for the occupied slot 0 must not fall back to it.
    NavTileRef occupied = tileRefOf(mesh.get(), tileAtIndex(mesh.get(), 0));
    EXPECT_EQ(kNavFailure | kNavOutOfMemory,
              insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, occupied, nullptr));
    // Salt 1, slot 9: the mesh has only slots 0 to 3.
    NavTileRef beyond = encodePolyRef(mesh.get(), 1, 9, 0);
    EXPECT_EQ(kNavFailure | kNavOutOfMemory,
              insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, beyond, nullptr));

    // Slot 3 is free, so only the salt is wrong. The reference is not 0, because it names slot 3,
    // and so it is not taken for a request for any slot.
    NavTileRef saltZero = encodePolyRef(mesh.get(), 0, 3, 0);
    EXPECT_EQ(kNavFailure | kNavInvalidParam,
              insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, saltZero, nullptr));

    // The requested salt replaces the one the slot has reached, so the tile gets exactly the
    // reference asked for.
    NavTileRef requested = encodePolyRef(mesh.get(), 77, 3, 0);
    NavTileRef given = 0;
    EXPECT_EQ(kNavSuccess, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, requested, &given));
    EXPECT_EQ(requested, given);
    EXPECT_EQ(77u, tileAtIndex(mesh.get(), 3)->salt);
    uint8_t* returned = nullptr;
    int32_t returnedSize = 0;
    EXPECT_EQ(kNavSuccess, eraseTile(mesh.get(), given, &returned, &returnedSize));
    EXPECT_EQ(blob.data(), returned);  // not owned: handed back
    EXPECT_EQ(int32_t(blob.size()), returnedSize);
}

// Replacing a tile raises the salt of its slot from 1 to 2. References made before the reload
// therefore fail checkPolyRef, even though the same polygons are back in the same slot.
TEST(NavTileSetLoading, ReloadingARecordPutsItBackIntoItsSlot)
{
    std::vector<uint8_t> set = nav2x2TileSet();
    NavMeshPointer mesh = loadNavTileSet(set);
    const dtMeshTile* right = tileAtIndex(mesh.get(), 1);
    NavPolyRef oldRef = firstPolyRefOf(mesh.get(), right);
    ASSERT_EQ(kNavSuccess, loadTileFromSet(mesh.get(), set.data(), set.size(), 1));
    EXPECT_EQ(4, mesh->activeTileCount);
    EXPECT_NE(nullptr, right->header);
    EXPECT_EQ(2u, right->salt);
    EXPECT_FALSE(checkPolyRef(mesh.get(), oldRef));
    EXPECT_TRUE(checkPolyRef(mesh.get(), firstPolyRefOf(mesh.get(), right)));

    // The set has records 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(kNavFailure, loadTileFromSet(mesh.get(), set.data(), set.size(), 4));
    EXPECT_EQ(kNavFailure, loadTileFromSet(mesh.get(), set.data(), set.size(), -1));
}

// A reload must follow the reference stored in the record. Slot 0 is erased before slot 2, which
// puts slot 2 at the head of the free list; taking the head would put tile (0, 0) into the wrong
// slot.
TEST(NavTileSetLoading, ReloadingIntoAnEmptySlotUsesThatSlot)
{
    std::vector<uint8_t> set = nav2x2TileSet();
    NavMeshPointer mesh = loadNavTileSet(set);
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), tileAtIndex(mesh.get(), 0)), nullptr, nullptr));
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), tileAtIndex(mesh.get(), 2)), nullptr, nullptr));
    ASSERT_EQ(tileAtIndex(mesh.get(), 2), mesh->freeSlots);  // another slot heads the free list

    ASSERT_EQ(kNavSuccess, loadTileFromSet(mesh.get(), set.data(), set.size(), 0));
    EXPECT_EQ(tileAtIndex(mesh.get(), 0), findTileAtCell(mesh.get(), 0, 0, 0));
    EXPECT_EQ(nullptr, tileAtIndex(mesh.get(), 2)->header);
}

// Record 1 has 8 bytes of data but reference 0. It names no slot, so it can be reloaded no more
// than it could be loaded, and the tile of record 0 stays.
TEST(NavTileSetLoading, ReloadingASkippedRecordFails)
{
    NavTileSetBuilder builder(navLayoutParams(4, 4));
    NavTileBuilder tile(0, 0);
    tile.addGrid(1, 1, 1, 0, 0, 0);
    builder.addTile(tile.build());
    builder.addRawRecord(0, std::vector<uint8_t>(8, 0));
    std::vector<uint8_t> set = builder.build();
    NavMeshPointer mesh = loadNavTileSet(set);
    EXPECT_EQ(kNavFailure, loadTileFromSet(mesh.get(), set.data(), set.size(), 1));
    EXPECT_EQ(1, mesh->activeTileCount);
}

TEST(NavTileSetLoading, ASlotIsReloadedFromTheRecordThatNamesIt)
{
    // Record 0 is tile (0, 0) for slot 2, record 1 is skipped, record 2 is tile (1, 0) for slot 0.
    NavTileSetBuilder builder(navLayoutParams(4, 4));
    // The tiles differ in cell and polygon count (1 and 2), so the checks below can tell which
    // record a slot was filled from.
    NavTileBuilder first(0, 0), second(1, 0);
    first.addGrid(1, 1, 1, 0, 0, 0);
    second.addGrid(2, 1, 1, 4, 0, 0);
    builder.addTile(first.build(), builder.tileRefFor(2));
    builder.addRawRecord(0, {});
    builder.addTile(second.build(), builder.tileRefFor(0));
    std::vector<uint8_t> set = builder.build();
    NavMeshPointer mesh = loadNavTileSet(set);
    ASSERT_EQ(2, mesh->activeTileCount);
    const dtMeshTile* slot2 = tileAtIndex(mesh.get(), 2);
    const NavPolyRef oldRef = firstPolyRefOf(mesh.get(), slot2);

    // The argument is a slot, not a record index. Slot 2 is named by record 0, so the tile with x
    // = 0 and one polygon must return; record 2 would bring x = 1.
    ASSERT_EQ(kNavSuccess, loadTileForSlotFromSet(mesh.get(), set.data(), set.size(), 2));
    ASSERT_NE(nullptr, slot2->header);
    EXPECT_EQ(0, slot2->header->x);
    EXPECT_EQ(1, slot2->header->polyCount);
    EXPECT_FALSE(checkPolyRef(mesh.get(), oldRef));
    ASSERT_EQ(kNavSuccess, loadTileForSlotFromSet(mesh.get(), set.data(), set.size(), 0));
    EXPECT_EQ(1, tileAtIndex(mesh.get(), 0)->header->x);
    EXPECT_EQ(2, mesh->activeTileCount);

    // No record names slot 1; slots past the mesh are refused.
    EXPECT_EQ(kNavFailure, loadTileForSlotFromSet(mesh.get(), set.data(), set.size(), 1));
    EXPECT_EQ(nullptr, tileAtIndex(mesh.get(), 1)->header);
    // Three records give slots 0 to 2, so 3 is the first one past the mesh. Only the failure is
    // checked here, not its detail bits.
    EXPECT_TRUE(navStatusFailed(loadTileForSlotFromSet(mesh.get(), set.data(), set.size(), 3)));
    EXPECT_TRUE(navStatusFailed(loadTileForSlotFromSet(mesh.get(), set.data(), set.size(), -1)));
    EXPECT_EQ(2, mesh->activeTileCount);
}

// Covers two points of failure: inserting one tile into a mesh in use, and loading a whole set
// into a new mesh.
TEST(NavTileSetLoading, WithoutMemoryTheTileStaysOutAndTheMeshUnchanged)
{
    std::vector<uint8_t> set = nav2x2TileSet();
    NavMeshPointer mesh = loadNavTileSet(set);
    const dtMeshTile* right = findTileAtCell(mesh.get(), 1, 0, 0);
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRefOf(mesh.get(), right), nullptr, nullptr));
    std::vector<uint8_t> blob = navTileSetRecordBlob(set, 1);
    const dtMeshTile* origin = findTileAtCell(mesh.get(), 0, 0, 0);
    // The head of one polygon's link chain in the neighbouring tile. It must be the same after the
    // failed insert.
    uint32_t firstLinkBefore = origin->polygons[3].firstLink;

    setNavMemoryFailureAfter(0);  // the run-time link store of the slot cannot be set up
    NavStatus status = insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, 0, nullptr);
    // The failure count belongs to the allocator, not to the mesh, so it is lifted before anything
    // else allocates.
    setNavMemoryFailureAfter(-1);
    EXPECT_EQ(kNavFailure | kNavOutOfMemory, status);
    EXPECT_EQ(3, mesh->activeTileCount);
    EXPECT_EQ(nullptr, findTileAtCell(mesh.get(), 1, 0, 0));
    EXPECT_EQ(firstLinkBefore, origin->polygons[3].firstLink);
    // The same insert works once memory is back, so the failed attempt used up neither the slot
    // nor the cell.
    EXPECT_EQ(kNavSuccess, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, 0, nullptr));

    // Created before the limit is set, so its own allocation does not use up one of the three
    // allowed.
    NavMeshPointer fresh(createNavMesh());
    setNavMemoryFailureAfter(3);  // storage, but no copy of the first blob
    status = loadTileSet(fresh.get(), set.data(), set.size());
    setNavMemoryFailureAfter(-1);
    EXPECT_EQ(kNavFailure | kNavOutOfMemory, status);
    EXPECT_EQ(0, fresh->activeTileCount);
}

TEST(NavTileSetLoading, TheBuilderWritesSetsToFilesForTheDataBuilder)
{
    std::vector<uint8_t> set = navWalledGridTileSet();
    std::string path = testing::TempDir() + "/walled-grid.navmesh";
    ASSERT_TRUE(writeNavTileSetFile(path, set));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    // One byte more than expected: a file that is too long gives a count of set.size() + 1 and
    // fails the comparison instead of being cut to a match.
    std::vector<uint8_t> read(set.size() + 1);
    size_t count = std::fread(read.data(), 1, read.size(), file);
    std::fclose(file);
    std::remove(path.c_str());
    read.resize(count);
    EXPECT_EQ(set, read);
    NavStatus status;
    NavMeshPointer mesh = loadNavTileSet(read, &status);
    EXPECT_EQ(kNavSuccess, status);
    EXPECT_EQ(91, tileAtIndex(mesh.get(), 0)->header->polyCount);  // 100 cells less 9 of the wall
    // The folder does not exist and writing does not create it, so the result is false.
    EXPECT_FALSE(writeNavTileSetFile(testing::TempDir() + "/no-such-folder/set", set));
}

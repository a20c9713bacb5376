// Polygon and tile references: field widths, encoding, salts that move on when a tile leaves
// its slot, the hash size, and the checks of resolving a reference.
#include <gtest/gtest.h>

#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

namespace {

NavMeshParams paramsFor(int32_t maxTiles, int32_t maxPolys)
{
    // Only the two maxima vary between the tests. They decide the bit widths, while the tile
    // layout stays the same.
    NavMeshParams params = navLayoutParams(4, 4);
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    return params;
}

std::vector<uint8_t> smallTile(int x, int y, int cells = 3)
{
    NavTileBuilder tile(x, y);
    // The grid has cells * cells polygons, 9 by default, so the valid polygon numbers are 0 to 8.
    // Its corner moves by 4 units per tile step, which is the tile size set in paramsFor.
    tile.addGrid(cells, cells, 1, 4.0f * x, 4.0f * y, 0);
    return tile.build();
}

}  // namespace

TEST(NavReferences, FieldWidthsFollowTheMaxima)
{
    // The widths share 32 bits. A maximum of 256 tiles needs 8 bits and 2048 polygons need 11,
    // leaving 13 for the salt; 255 and 2000 round up to the same widths. With 1 and 0 nothing is
    // needed, and the salt stops at 31 instead of 32. Ten salt bits are accepted and nine are
    // refused.
    struct Case {
        int32_t maxTiles, maxPolys;
        uint32_t tileBits, polyBits, saltBits;
        NavStatus status;
    } cases[] = {
        {256, 2048, 8, 11, 13, kNavSuccess},
        {255, 2000, 8, 11, 13, kNavSuccess},
        {1, 0, 0, 0, 31, kNavSuccess},
        {3, 5, 2, 3, 27, kNavSuccess},
        {4096, 65536, 12, 16, 4, kNavFailure | kNavInvalidParam},
        {1024, 4096, 10, 12, 10, kNavSuccess},
        {2048, 4096, 11, 12, 9, kNavFailure | kNavInvalidParam},
    };
    for (const Case& test : cases) {
        NavReferenceBits bits;
        EXPECT_EQ(test.status, computeNavReferenceBits(test.maxTiles, test.maxPolys, bits)) << test.maxTiles;
        // The widths are compared for the refused cases too, so they are filled in even when the
        // status is a failure.
        EXPECT_EQ(test.tileBits, bits.tileBits) << test.maxTiles;
        EXPECT_EQ(test.polyBits, bits.polyBits) << test.maxTiles;
        EXPECT_EQ(test.saltBits, bits.saltBits) << test.maxTiles;
    }
    NavMeshPointer mesh(createNavMesh());
    // A refused setup must not leave storage half made, hence the check for zero slots.
    EXPECT_EQ(kNavFailure | kNavInvalidParam, initTileStorage(mesh.get(), paramsFor(4096, 65536), 4));
    EXPECT_EQ(0, mesh->slotCount);
}

TEST(NavReferences, PolygonFiveOfSlotThreeAtSaltOne)
{
    NavMeshPointer mesh(createNavMesh());
    ASSERT_EQ(kNavSuccess, initTileStorage(mesh.get(), paramsFor(256, 2048), 4));
    EXPECT_EQ(8u, mesh->tileBits);
    EXPECT_EQ(11u, mesh->polyBits);
    EXPECT_EQ(13u, mesh->saltBits);
    std::vector<uint8_t> blob = smallTile(0, 0);
    NavTileRef tileRef = 0;
    // The salt sits above 11 polygon bits and 8 tile bits, so salt 1 starts at bit 19 and slot 3
    // at bit 11: 524288 + 6144 = 530432. Passing this to insertTile asks for that slot and salt
    // instead of whichever slot is free next.
    const NavTileRef slotThree = (1u << 19) | (3u << 11);
    ASSERT_EQ(kNavSuccess, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, slotThree, &tileRef));
    EXPECT_EQ(slotThree, tileRef);
    const dtMeshTile* tile = tileAtIndex(mesh.get(), 3);
    EXPECT_EQ(slotThree, tileRefOf(mesh.get(), tile));
    // Polygon 0 adds nothing to the low bits, so a tile's reference and that of its first polygon
    // are the same number. Other polygons follow by adding their index.
    EXPECT_EQ(slotThree, firstPolyRefOf(mesh.get(), tile));
    const NavPolyRef polygonFive = (1u << 19) | (3u << 11) | 5u;
    EXPECT_EQ(polygonFive, encodePolyRef(mesh.get(), 1, 3, 5));
    const dtMeshTile* resolvedTile = nullptr;
    const NavMeshPolygon* polygon = nullptr;
    ASSERT_EQ(kNavSuccess, resolvePolyRef(mesh.get(), polygonFive, &resolvedTile, &polygon));
    EXPECT_EQ(tile, resolvedTile);
    EXPECT_EQ(&tile->polygons[5], polygon);
    EXPECT_EQ(1u, decodePolyRefSalt(mesh.get(), polygonFive));
    EXPECT_EQ(3u, decodePolyRefSlot(mesh.get(), polygonFive));
    EXPECT_EQ(5u, decodePolyRefPolygon(mesh.get(), polygonFive));
    // The polygon bits are ignored when only the tile is wanted, so a polygon's reference also
    // leads to its tile.
    EXPECT_EQ(tile, resolveTileRef(mesh.get(), polygonFive));
}

TEST(NavReferences, ResolvingChecksSlotSaltTileAndPolygon)
{
    NavMeshPointer mesh(createNavMesh());
    ASSERT_EQ(kNavSuccess, initTileStorage(mesh.get(), paramsFor(256, 2048), 4));
    std::vector<uint8_t> blob = smallTile(0, 0);  // 9 polygons in slot 0
    ASSERT_EQ(kNavSuccess, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, 0, nullptr));
    struct Case {
        NavPolyRef ref;
        NavStatus status;
    } cases[] = {
        {0, kNavFailure},
        {encodePolyRef(mesh.get(), 1, 0, 8), kNavSuccess},
        {encodePolyRef(mesh.get(), 1, 0, 9), kNavFailure | kNavInvalidParam},   // beyond the polygons
        {encodePolyRef(mesh.get(), 2, 0, 0), kNavFailure | kNavInvalidParam},   // stale salt
        {encodePolyRef(mesh.get(), 1, 1, 0), kNavFailure | kNavInvalidParam},   // empty slot
        {encodePolyRef(mesh.get(), 1, 200, 0), kNavFailure | kNavInvalidParam}, // no such slot
    };
    for (const Case& test : cases) {
        const dtMeshTile* tile = nullptr;
        const NavMeshPolygon* polygon = nullptr;
        EXPECT_EQ(test.status, resolvePolyRef(mesh.get(), test.ref, &tile, &polygon)) << std::hex << test.ref;
        EXPECT_EQ(test.status == kNavSuccess, checkPolyRef(mesh.get(), test.ref)) << std::hex << test.ref;
    }
    EXPECT_EQ(nullptr, resolveTileRef(mesh.get(), 0));
    EXPECT_EQ(nullptr, resolveTileRef(mesh.get(), encodePolyRef(mesh.get(), 1, 200, 0)));
    // The slot is occupied but its salt is 1, so a reference carrying salt 5 does not name this
    // tile.
    EXPECT_EQ(nullptr, resolveTileRef(mesh.get(), encodePolyRef(mesh.get(), 5, 0, 0)));
}

TEST(NavReferences, ErasingMovesTheSaltOnSoTheOldReferenceFails)
{
    NavMeshPointer mesh(createNavMesh());
    ASSERT_EQ(kNavSuccess, initTileStorage(mesh.get(), paramsFor(256, 2048), 2));
    std::vector<uint8_t> blob = smallTile(0, 0);
    NavTileRef tileRef = 0;
    ASSERT_EQ(kNavSuccess, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, 0, &tileRef));
    // Erasing raises the slot's salt from 1 to 2. The second erase with the same reference then
    // fails on the salt, and the count of active tiles drops only once.
    EXPECT_EQ(kNavSuccess, eraseTile(mesh.get(), tileRef, nullptr, nullptr));
    EXPECT_EQ(kNavFailure | kNavInvalidParam, eraseTile(mesh.get(), tileRef, nullptr, nullptr));
    EXPECT_EQ(0, mesh->activeTileCount);
    EXPECT_EQ(2u, tileAtIndex(mesh.get(), 0)->salt);
    EXPECT_EQ(kNavFailure | kNavInvalidParam, eraseTile(mesh.get(), 0, nullptr, nullptr));
    // An empty slot whose salt happens to match is not erased (it would join the free list twice).
    EXPECT_EQ(kNavFailure | kNavInvalidParam,
              eraseTile(mesh.get(), encodePolyRef(mesh.get(), 1, 1, 0), nullptr, nullptr));

    // The freed slot heads the free list and comes back with its new salt.
    NavTileRef again = 0;
    // A requested reference of 0 leaves the choice of slot to the mesh. The new reference differs
    // from the first only in its salt, which keeps the old one from naming the new tile.
    ASSERT_EQ(kNavSuccess, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, 0, &again));
    EXPECT_EQ(encodePolyRef(mesh.get(), 2, 0, 0), again);
    EXPECT_FALSE(checkPolyRef(mesh.get(), tileRef));
}

TEST(NavReferences, ASaltThatWouldWrapToZeroBecomesOne)
{
    NavMeshPointer mesh(createNavMesh());
    ASSERT_EQ(kNavSuccess, initTileStorage(mesh.get(), paramsFor(256, 2048), 1));
    std::vector<uint8_t> blob = smallTile(0, 0);
    // 8191 is 2^13 - 1, the highest salt that fits. One more would wrap to 0, and slot 0, polygon
    // 0 with salt 0 would encode to 0, the reference that means none. The salt therefore restarts
    // at 1.
    NavTileRef highest = encodePolyRef(mesh.get(), 8191, 0, 0);  // 13 salt bits
    ASSERT_EQ(kNavSuccess, insertTile(mesh.get(), blob.data(), int32_t(blob.size()), 0, highest, nullptr));
    ASSERT_EQ(kNavSuccess, eraseTile(mesh.get(), highest, nullptr, nullptr));
    EXPECT_EQ(1u, tileAtIndex(mesh.get(), 0)->salt);
}

TEST(NavReferences, HashSizeIsAQuarterOfTheSlotsAsAPowerOfTwo)
{
    // The division drops the remainder before rounding up to a power of two, with 1 as the least:
    // 3 / 4 = 0 gives 1, 9 / 4 = 2 stays 2, and 65 / 4 = 16 stays 16.
    struct Case {
        int slots, hashSize;
    } cases[] = {{3, 1}, {4, 1}, {5, 1}, {9, 2}, {17, 4}, {32, 8}, {64, 16}, {65, 16}};
    for (const Case& test : cases) {
        NavMeshPointer mesh(createNavMesh());
        ASSERT_EQ(kNavSuccess, initTileStorage(mesh.get(), paramsFor(256, 2048), test.slots));
        EXPECT_EQ(test.hashSize, mesh->hashSize) << test.slots;
        // A mask of size - 1 selects a bucket with a bitwise and, which reaches every bucket only
        // when the size is a power of two.
        EXPECT_EQ(test.hashSize - 1, mesh->hashMask) << test.slots;
    }
}

TEST(NavReferences, StorageRefusesParametersThatWouldAlias)
{
    NavMeshPointer mesh(createNavMesh());
    NavMeshParams zeroWidth = paramsFor(256, 2048);
    zeroWidth.tileWidth = 0;
    EXPECT_EQ(kNavFailure | kNavInvalidParam, initTileStorage(mesh.get(), zeroWidth, 4));
    NavMeshParams notANumber = paramsFor(256, 2048);
    // A NaN makes every ordered comparison false, so it needs a check of its own to be refused.
    notANumber.origin[0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(kNavFailure | kNavInvalidParam, initTileStorage(mesh.get(), notANumber, 4));
    // More slots than the tile bits can name.
    EXPECT_EQ(kNavFailure | kNavInvalidParam, initTileStorage(mesh.get(), paramsFor(4, 2048), 5));
    EXPECT_EQ(kNavSuccess, initTileStorage(mesh.get(), paramsFor(4, 2048), 4));
}

// The navigation mesh's references and lookups: the fields of a polygon reference, the tile
// hash, and finding tiles by cell and polygons by reference.
#include "Runtime/Navigation/Core/NavMesh.h"

namespace {

/// References need this many salt bits at least.
constexpr int kMinSaltBits = 10;

// C++ leaves a shift of a 32-bit value by 32 or more undefined. Field widths can add up to that,
// so such shifts are given the result 0.
inline uint32_t shiftLeft(uint32_t value, uint32_t bits)
{
    return bits >= 32 ? 0u : value << bits;
}

inline uint32_t shiftRight(uint32_t value, uint32_t bits)
{
    return bits >= 32 ? 0u : value >> bits;
}

/// log2 of the next power of two; 0 for values of 0 or 1.
uint32_t bitsFor(int32_t maximum)
{
    // Rounds up, so that every index below `maximum` fits: 5 gives 3 bits, 8 also gives 3, and 9
    // gives 4.
    uint32_t bits = 0;
    while (bits < 31 && (int64_t(1) << bits) < int64_t(maximum))
        ++bits;
    return bits;
}

}  // namespace

NavStatus computeNavReferenceBits(int32_t maxTiles, int32_t maxPolys, NavReferenceBits& outBits)
{
    uint32_t tileBits = bitsFor(maxTiles);
    uint32_t polyBits = bitsFor(maxPolys);
    // The salt gets whatever the two indices leave. 1024 tiles and 4096 polygons take 10 and 12
    // bits and leave 10, just enough; 2048 tiles would leave 9 and fail.
    int saltBits = 32 - int(tileBits) - int(polyBits);
    // Reached when both maximums need no bits, which would otherwise give a salt of 32 bits.
    if (saltBits > 31)
        saltBits = 31;
    // The widths are written on failure too, so the caller has to check the status before using
    // them.
    outBits.tileBits = tileBits;
    outBits.polyBits = polyBits;
    outBits.saltBits = saltBits > 0 ? uint32_t(saltBits) : 0u;
    if (tileBits + polyBits > 32 || saltBits < kMinSaltBits)
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

NavPolyRef encodePolyRef(const dtNavMesh* mesh, uint32_t salt, uint32_t slot, uint32_t polygon)
{
    // Salt lies in the high bits, slot in the middle and polygon in the low ones. With 12 polygon
    // and 10 tile bits, salt 1, slot 2 and polygon 3 make 0x402003. The polygon index is not
    // masked, so one too large would spill into the slot.
    return shiftLeft(salt, mesh->polyBits + mesh->tileBits) | shiftLeft(slot, mesh->polyBits) | polygon;
}

uint32_t decodePolyRefSalt(const dtNavMesh* mesh, NavPolyRef ref)
{
    return shiftRight(ref, mesh->polyBits + mesh->tileBits) & navBitMask(mesh->saltBits);
}

uint32_t decodePolyRefSlot(const dtNavMesh* mesh, NavPolyRef ref)
{
    return shiftRight(ref, mesh->polyBits) & navBitMask(mesh->tileBits);
}

uint32_t decodePolyRefPolygon(const dtNavMesh* mesh, NavPolyRef ref)
{
    return ref & navBitMask(mesh->polyBits);
}

uint32_t polyIndexMask(const dtNavMesh* mesh)
{
    return navBitMask(mesh->polyBits);
}

int slotIndexOf(const dtNavMesh* mesh, const dtMeshTile* tile)
{
    // Pointer subtraction gives the index, so the tile must be an element of this mesh's slot
    // array.
    return int(tile - mesh->slots);
}

NavPolyRef firstPolyRefOf(const dtNavMesh* mesh, const dtMeshTile* tile)
{
    if (tile == nullptr)
        return 0;
    // Polygon bits are left at 0, so a caller can add an index with a plain OR, as
    // polygonEdgeSegments does.
    return encodePolyRef(mesh, tile->salt, uint32_t(slotIndexOf(mesh, tile)), 0);
}

NavTileRef tileRefOf(const dtNavMesh* mesh, const dtMeshTile* tile)
{
    return firstPolyRefOf(mesh, tile);
}

uint32_t navTileHashBucket(const dtNavMesh* mesh, int x, int y)
{
    // Unsigned arithmetic lets negative cells and overflowing products wrap in a defined way.
    // Different cells can share a bucket, so lookups must still compare the coordinates.
    return (uint32_t(x) * 0x8DA6B343u + uint32_t(y) * 0xD8163841u) & uint32_t(mesh->hashMask);
}

const dtMeshTile* tileAtIndex(const dtNavMesh* mesh, int index)
{
    return &mesh->slots[index];
}

const dtMeshTile* findTileAtCell(const dtNavMesh* mesh, int x, int y, int layer)
{
    if (mesh->hash == nullptr)
        return nullptr;
    for (const dtMeshTile* tile = mesh->hash[navTileHashBucket(mesh, x, y)]; tile != nullptr; tile = tile->next) {
        const NavMeshTileHeader* header = tile->header;
        // Tiles of one cell differ by layer, and the bucket may hold other cells as well, so all
        // three values have to match.
        if (header->x == x && header->y == y && header->layer == layer)
            return tile;
    }
    return nullptr;
}

int collectTilesAtCell(const dtNavMesh* mesh, int x, int y, const dtMeshTile** out, int max)
{
    if (mesh->hash == nullptr)
        return 0;
    int count = 0;
    // Stops silently at `max`; a result equal to `max` may mean that more tiles exist.
    for (const dtMeshTile* tile = mesh->hash[navTileHashBucket(mesh, x, y)]; tile != nullptr && count < max;
         tile = tile->next) {
        if (tile->header->x == x && tile->header->y == y)
            out[count++] = tile;
    }
    return count;
}

int collectNeighbourTiles(const dtNavMesh* mesh, int x, int y, int side, const dtMeshTile** out, int max)
{
    int nx, ny;
    navNeighbourCell(x, y, side, nx, ny);
    return collectTilesAtCell(mesh, nx, ny, out, max);
}

const dtMeshTile* resolveTileRef(const dtNavMesh* mesh, NavTileRef ref)
{
    if (ref == 0)
        return nullptr;
    uint32_t slot = decodePolyRefSlot(mesh, ref);
    if (slot >= uint32_t(mesh->slotCount))
        return nullptr;
    const dtMeshTile* tile = &mesh->slots[slot];
    // A salt that no longer matches marks a reference made for an earlier state of the slot.
    if (tile->salt != decodePolyRefSalt(mesh, ref))
        return nullptr;
    return tile;
}

NavStatus resolvePolyRef(const dtNavMesh* mesh, NavPolyRef ref, const dtMeshTile** outTile,
                         const NavMeshPolygon** outPolygon)
{
    // A null reference fails without the invalid-parameter flag, which sets it apart from a stale
    // or malformed one.
    if (ref == 0)
        return kNavFailure;
    uint32_t slot = decodePolyRefSlot(mesh, ref);
    // The slot field can hold more values than there are slots: 5 slots need 3 bits, which can
    // also say 5 to 7. The range is checked before the slot is read.
    if (slot >= uint32_t(mesh->slotCount))
        return kNavFailure | kNavInvalidParam;
    const dtMeshTile* tile = &mesh->slots[slot];
    uint32_t polygon = decodePolyRefPolygon(mesh, ref);
    // The order matters: the header must be known to exist before its polygon count is read. The
    // out pointers are not written on failure.
    if (tile->salt != decodePolyRefSalt(mesh, ref) || tile->header == nullptr ||
        polygon >= uint32_t(tile->header->polyCount))
        return kNavFailure | kNavInvalidParam;
    // Either output may be null, which checkPolyRef uses to validate a reference without fetching
    // anything.
    if (outTile != nullptr)
        *outTile = tile;
    if (outPolygon != nullptr)
        *outPolygon = &tile->polygons[polygon];
    return kNavSuccess;
}

void resolvePolyRefUnchecked(const dtNavMesh* mesh, NavPolyRef ref, const dtMeshTile** outTile,
                             const NavMeshPolygon** outPolygon)
{
    // No field is checked, so the reference must already be known to be valid for this mesh.
    const dtMeshTile* tile = &mesh->slots[decodePolyRefSlot(mesh, ref)];
    *outTile = tile;
    *outPolygon = &tile->polygons[decodePolyRefPolygon(mesh, ref)];
}

bool checkPolyRef(const dtNavMesh* mesh, NavPolyRef ref)
{
    return !navStatusFailed(resolvePolyRef(mesh, ref, nullptr, nullptr));
}

NavPolyRef offMeshLinkRefInSlot(const dtNavMesh* mesh, int slot, int index)
{
    if (slot < 0 || slot >= mesh->slotCount)
        return 0;
    const dtMeshTile* tile = &mesh->slots[slot];
    if (tile->header == nullptr)
        return 0;
    // Off-mesh link polygons start at offMeshBase within the tile, so base 40 and index 2 give
    // polygon 42. The index itself is not checked against the tile.
    return encodePolyRef(mesh, tile->salt, uint32_t(slot), uint32_t(tile->header->offMeshBase + index));
}

int64_t countMeshPolygons(const dtNavMesh* mesh)
{
    // The sum is 64-bit because many tiles together could exceed the 32-bit count of a single one.
    // Slots without a header hold no tile and add nothing.
    int64_t count = 0;
    for (int32_t slot = 0; slot < mesh->slotCount; ++slot)
        if (const NavMeshTileHeader* header = mesh->slots[slot].header)
            count += header->polyCount;
    return count;
}

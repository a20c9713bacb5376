// Tile storage of the navigation mesh: setting up the slots, loading tile sets, inserting and
// erasing tiles.
#include "Runtime/Navigation/Core/NavMeshTiles.h"

#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavMeshLinks.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavTileValidation.h"

namespace {

// Builds and takes down the tile storage of a mesh and moves tiles in and out of it. Loading
// checks the whole tile set first, then copies the stored blobs and passes them to insertion,
// which validates a blob, takes a free slot, points the slot into the blob and links it with its
// neighbours. Erasing undoes this in reverse and raises the slot's salt so that old references
// stop matching. A slot's next pointer serves both the free list and the hash chains, so a slot
// may be on just one of them at a time. Storage must be set up before tiles are inserted.
int nextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// The lookups hand out const tiles, but the slots belong to the mesh that the callers here may
// change, so dropping the const is allowed.
dtMeshTile* mutableTile(const dtMeshTile* tile)
{
    return const_cast<dtMeshTile*>(tile);
}

// Positions are turned into cells by subtracting the origin and dividing by the tile size, so a
// zero, negative or non-finite value would give useless cells.
bool paramsUsable(const NavMeshParams& params)
{
    for (float value : params.origin)
        if (!std::isfinite(value))
            return false;
    return std::isfinite(params.tileWidth) && params.tileWidth > 0.0f && std::isfinite(params.tileHeight) &&
           params.tileHeight > 0.0f;
}

/// Walks the records of a tile set without reading past it; false when one does not fit.
bool tileSetRecordsFit(const uint8_t* bytes, size_t size, int32_t tileCount)
{
    // The caller has already checked that the header fits, and offset stays at or below size from
    // here on. The subtractions of unsigned values below therefore cannot wrap.
    size_t offset = sizeof(NavMeshTileSetHeader);
    for (int32_t i = 0; i < tileCount; ++i) {
        if (size - offset < sizeof(NavMeshTileRecordHeader))
            return false;
        NavMeshTileRecordHeader record;
        // Records follow blobs of arbitrary length and may be unaligned, so they are copied out
        // instead of being read in place.
        std::memcpy(&record, bytes + offset, sizeof(record));
        offset += sizeof(record);
        // The sign is tested before the cast, as a negative size would turn into a huge unsigned
        // one. With 20 bytes left, a record claiming 24 is refused.
        if (record.dataSize < 0 || size_t(record.dataSize) > size - offset)
            return false;
        offset += size_t(record.dataSize);
    }
    return true;
}

/// The header of a tile set that passed its magic and version check and holds its records.
NavStatus readTileSetHeader(const uint8_t* bytes, size_t size, NavMeshTileSetHeader& header)
{
    // Four bytes are enough to judge the magic, so a short buffer of some other format is reported
    // as wrong magic and not as an invalid parameter.
    if (bytes == nullptr || size < sizeof(int32_t))
        return kNavFailure | kNavInvalidParam;
    int32_t magic;
    std::memcpy(&magic, bytes, sizeof(magic));
    if (magic != kNavTileSetMagic)
        return kNavFailure | kNavWrongMagic;
    if (size < sizeof(NavMeshTileSetHeader))
        return kNavFailure | kNavInvalidParam;
    std::memcpy(&header, bytes, sizeof(header));
    if (header.version != kNavTileSetVersion)
        return kNavFailure | kNavWrongVersion;
    // Once this passes, the loaders can step through all tileCount records without further bounds
    // checks.
    if (header.tileCount < 0 || !tileSetRecordsFit(bytes, size, header.tileCount))
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

/// Inserts a copy of a stored blob, owned by the mesh; the copy is freed when insertion fails.
NavStatus insertBlobCopy(dtNavMesh* mesh, const uint8_t* data, int32_t size, NavTileRef lastRef)
{
    // The mesh needs its own writable copy: insertion writes links and flags into the blob and
    // keeps pointing into it, while the caller's bytes stay const.
    uint8_t* copy = static_cast<uint8_t*>(allocNavMemory(size_t(size)));
    if (copy == nullptr)
        return kNavFailure | kNavOutOfMemory;
    std::memcpy(copy, data, size_t(size));
    NavStatus status = insertTile(mesh, copy, size, kNavTileOwnsBlob, lastRef, nullptr);
    // A failing insertTile returns before it stores the blob in a slot, so the copy still belongs
    // to this function.
    if (navStatusFailed(status))
        freeNavMemory(copy);
    return status;
}

/// Takes the slot a new tile goes into out of the free list.
NavStatus takeFreeSlot(dtNavMesh* mesh, NavTileRef lastRef, dtMeshTile*& outSlot, bool dryRun)
{
    // Without an earlier reference the head of the free list is taken and keeps its current salt.
    // With one, exactly the slot it names is wanted, and a slot in use is refused. A dry run makes
    // the same checks but changes nothing.
    if (lastRef == 0) {
        if (mesh->freeSlots == nullptr)
            return kNavFailure | kNavOutOfMemory;
        outSlot = mesh->freeSlots;
        if (!dryRun) {
            mesh->freeSlots = outSlot->next;
            outSlot->next = nullptr;
        }
        return kNavSuccess;
    }
    // A salt is never 0: the tile's polygon 0 in slot 0 would get the reference that names none.
    if (decodePolyRefSalt(mesh, lastRef) == 0)
        return kNavFailure | kNavInvalidParam;
    uint32_t slot = decodePolyRefSlot(mesh, lastRef);
    if (slot >= uint32_t(mesh->slotCount))
        return kNavFailure | kNavOutOfMemory;
    dtMeshTile* target = &mesh->slots[slot];
    dtMeshTile* previous = nullptr;
    dtMeshTile* walk = mesh->freeSlots;
    // The list is singly linked, so the predecessor has to be found in order to cut the slot out.
    // Reaching the end means that the slot is not free.
    while (walk != nullptr && walk != target) {
        previous = walk;
        walk = walk->next;
    }
    if (walk == nullptr)
        return kNavFailure | kNavOutOfMemory;
    outSlot = target;
    if (!dryRun) {
        if (previous != nullptr)
            previous->next = target->next;
        else
            mesh->freeSlots = target->next;
        target->next = nullptr;
        // Taking over the salt of the earlier reference makes that reference, and polygon
        // references saved with it, name the new tile.
        target->salt = decodePolyRefSalt(mesh, lastRef);
    }
    return kNavSuccess;
}

void setSectionPointers(dtMeshTile* tile, uint8_t* blob)
{
    // The sections are used in place and not copied, so the blob must stay at its address while
    // the tile is in the mesh. The layout is computed from the header's counts, which is why the
    // blob has to be validated beforehand.
    NavMeshTileHeader* header = reinterpret_cast<NavMeshTileHeader*>(blob);
    NavTileLayout layout;
    computeNavTileLayout(*header, layout);
    tile->header = header;
    tile->vertices = reinterpret_cast<float*>(blob + layout.vertices);
    tile->polygons = reinterpret_cast<NavMeshPolygon*>(blob + layout.polygons);
    tile->links = reinterpret_cast<PolygonLink*>(blob + layout.links);
    tile->detailRanges = reinterpret_cast<PolygonDetailRange*>(blob + layout.detailRanges);
    tile->detailVertices = reinterpret_cast<float*>(blob + layout.detailVertices);
    tile->detailTriangles = reinterpret_cast<DetailTriangle*>(blob + layout.detailTriangles);
    // A null tree makes visitPolysInTile fall back to scanning the polygon array.
    tile->boundsTree = header->boundsNodeCount > 0 ? reinterpret_cast<BoundsTreeNode*>(blob + layout.boundsNodes)
                                                   : nullptr;
    tile->offMeshLinks = reinterpret_cast<TileOffMeshLink*>(blob + layout.offMeshLinks);
}

void buildLinkFreeList(dtMeshTile* tile)
{
    int32_t capacity = tile->header->linkCapacity;
    // Chains all links in index order, overwriting what the blob stored: a capacity of 3 gives 0,
    // 1, 2, then the null link. It must run before any link is made, or the links in use would be
    // put back on the free list.
    for (int32_t i = 0; i < capacity; ++i)
        tile->links[i].next = i + 1 < capacity ? uint32_t(i + 1) : kNavNullLink;
    tile->linkFreeList = capacity > 0 ? 0 : kNavNullLink;
}

/// Areas of 32 and above have no filter bit: such polygons pass no filter.
void closeUnfilterableAreas(dtMeshTile* tile)
{
    for (int32_t i = 0; i < tile->header->polyCount; ++i)
        if (tile->polygons[i].area() >= kNavAreaCount)
            tile->polygons[i].flags = 0;
}

// Links the new tile both ways with the other layers of its own cell, marked by side -1, and with
// the tiles on its eight sides. The tile must already be in the hash with its header set.
void connectToNeighbours(dtNavMesh* mesh, dtMeshTile* tile)
{
    const NavMeshTileHeader* header = tile->header;
    const dtMeshTile* others[kNavMaxTilesPerCell];
    int count = collectTilesAtCell(mesh, header->x, header->y, others, kNavMaxTilesPerCell);
    for (int i = 0; i < count; ++i) {
        dtMeshTile* other = mutableTile(others[i]);
        // The lookup at the tile's own cell can return the tile itself, whose internal links are
        // made separately.
        if (other == tile)
            continue;
        linkBorderEdges(mesh, tile, other, -1);
        linkBorderEdges(mesh, other, tile, -1);
        linkNeighbourOffMeshEnds(mesh, tile, other, -1);
        linkNeighbourOffMeshEnds(mesh, other, tile, -1);
    }
    for (int side = 0; side < 8; ++side) {
        count = collectNeighbourTiles(mesh, header->x, header->y, side, others, kNavMaxTilesPerCell);
        for (int i = 0; i < count; ++i) {
            dtMeshTile* neighbour = mutableTile(others[i]);
            linkBorderEdges(mesh, tile, neighbour, side);
            // Links are kept in the tile they start from, so the return direction needs its own
            // call, seen from the opposite side.
            linkBorderEdges(mesh, neighbour, tile, navOppositeSide(side));
            linkNeighbourOffMeshEnds(mesh, tile, neighbour, side);
            linkNeighbourOffMeshEnds(mesh, neighbour, tile, navOppositeSide(side));
        }
    }
}

// Removes the links that other tiles hold to this one; its own links vanish with its blob. It
// reads the cell from the header and so must run before the header is cleared.
void disconnectFromNeighbours(dtNavMesh* mesh, const dtMeshTile* tile)
{
    const NavMeshTileHeader* header = tile->header;
    const dtMeshTile* others[kNavMaxTilesPerCell];
    int count = collectTilesAtCell(mesh, header->x, header->y, others, kNavMaxTilesPerCell);
    for (int i = 0; i < count; ++i)
        if (others[i] != tile)
            unlinkBorderEdges(mesh, mutableTile(others[i]), tile);
    for (int side = 0; side < 8; ++side) {
        count = collectNeighbourTiles(mesh, header->x, header->y, side, others, kNavMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
            unlinkBorderEdges(mesh, mutableTile(others[i]), tile);
    }
}

void unlinkFromHash(dtNavMesh* mesh, dtMeshTile* tile)
{
    // The bucket is derived from the header's cell, so the header must still be in place.
    uint32_t bucket = navTileHashBucket(mesh, tile->header->x, tile->header->y);
    dtMeshTile* previous = nullptr;
    dtMeshTile* walk = mesh->hash[bucket];
    while (walk != nullptr) {
        if (walk == tile) {
            if (previous != nullptr)
                previous->next = walk->next;
            else
                mesh->hash[bucket] = walk->next;
            break;
        }
        previous = walk;
        walk = walk->next;
    }
    // Leaves the slot on no list, ready to be pushed onto the free list.
    tile->next = nullptr;
}

}  // namespace

dtNavMesh* createNavMesh()
{
    dtNavMesh* mesh = static_cast<dtNavMesh*>(allocNavMemory(sizeof(dtNavMesh)));
    if (mesh == nullptr)
        return nullptr;
    // All zero is the valid state of a mesh without storage: no slots, no hash and no active
    // tiles, which releaseNavMesh and visitPolysInBox both accept.
    std::memset(mesh, 0, sizeof(*mesh));
    mesh->changeStamp = 1;
    return mesh;
}

void destroyNavMesh(dtNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    releaseNavMesh(mesh);
    freeNavMemory(mesh);
}

void releaseNavMesh(dtNavMesh* mesh)
{
    // The stores go first because their number is known only from slotCount, which is reset at the
    // end.
    if (mesh->dynamicLinkStores != nullptr) {
        for (int32_t i = 0; i < mesh->slotCount; ++i)
            destroyTileDynamicLinkStore(mesh->dynamicLinkStores[i]);
        freeNavMemory(mesh->dynamicLinkStores);
        mesh->dynamicLinkStores = nullptr;
    }
    if (mesh->slots != nullptr) {
        for (int32_t i = 0; i < mesh->slotCount; ++i) {
            dtMeshTile& tile = mesh->slots[i];
            // Blobs inserted without the ownership flag are left alone; they remain the business
            // of whoever supplied them.
            if ((tile.flags & kNavTileOwnsBlob) && tile.blob != nullptr)
                freeNavMemory(tile.blob);
            tile.blob = nullptr;
            tile.blobSize = 0;
        }
    }
    freeNavMemory(mesh->hash);
    freeNavMemory(mesh->slots);
    mesh->hash = nullptr;
    mesh->slots = nullptr;
    mesh->freeSlots = nullptr;
    // The counts are reset along with the pointers, so a second release finds nothing to free and
    // slot checks fail for every index. The grid parameters and bit widths keep their old values
    // until the next initTileStorage.
    mesh->slotCount = 0;
    mesh->hashSize = 0;
    mesh->hashMask = 0;
    mesh->activeTileCount = 0;
}

NavStatus initTileStorage(dtNavMesh* mesh, const NavMeshParams& params, int slotCount)
{
    NavReferenceBits bits;
    NavStatus bitsStatus = computeNavReferenceBits(params.maxTiles, params.maxPolys, bits);
    if (navStatusFailed(bitsStatus))
        return bitsStatus;
    // Slots beyond the tile bits, or unusable grid parameters, would give references or cells
    // that alias one another.
    if (slotCount < 0 || uint64_t(slotCount) > (uint64_t(1) << bits.tileBits) || !paramsUsable(params))
        return kNavFailure | kNavInvalidParam;

    // Everything before this line leaves the mesh untouched. From here the old tiles are gone, so
    // a failed allocation below leaves an empty mesh.
    releaseNavMesh(mesh);
    // A power of two lets hashMask select a bucket: 100 slots give 25, rounded up to 32 buckets
    // with mask 31, and 3 slots give a single bucket with mask 0.
    int hashSize = nextPowerOfTwo(slotCount / 4);
    size_t storeBytes = sizeof(TileDynamicLinkStore) * size_t(slotCount);
    size_t slotBytes = sizeof(dtMeshTile) * size_t(slotCount);
    TileDynamicLinkStore* stores =
        static_cast<TileDynamicLinkStore*>(allocNavMemory(storeBytes > 0 ? storeBytes : 1));
    dtMeshTile* slots = static_cast<dtMeshTile*>(allocNavMemory(slotBytes > 0 ? slotBytes : 1));
    dtMeshTile** hash = static_cast<dtMeshTile**>(allocNavMemory(sizeof(dtMeshTile*) * size_t(hashSize)));
    if (stores == nullptr || slots == nullptr || hash == nullptr) {
        freeNavMemory(stores);
        freeNavMemory(slots);
        freeNavMemory(hash);
        return kNavFailure | kNavOutOfMemory;
    }
    for (int i = 0; i < slotCount; ++i)
        initEmptyTileDynamicLinkStore(stores[i]);
    // A zeroed slot has a null header, which is what marks it as empty.
    std::memset(slots, 0, slotBytes);
    std::memset(hash, 0, sizeof(dtMeshTile*) * size_t(hashSize));

    std::memcpy(mesh->origin, params.origin, sizeof(mesh->origin));
    mesh->tileWidth = params.tileWidth;
    mesh->tileHeight = params.tileHeight;
    mesh->slotCount = slotCount;
    mesh->hashSize = hashSize;
    mesh->hashMask = hashSize - 1;
    mesh->activeTileCount = 0;
    mesh->dynamicLinkStores = stores;
    mesh->slots = slots;
    mesh->hash = hash;
    mesh->freeSlots = nullptr;
    // Pushing from the last slot to the first leaves slot 0 at the head, so a fresh mesh fills its
    // slots in ascending order. Salts start at 1 because 0 is reserved.
    for (int i = slotCount - 1; i >= 0; --i) {
        slots[i].salt = 1;
        slots[i].linkFreeList = kNavNullLink;
        slots[i].next = mesh->freeSlots;
        mesh->freeSlots = &slots[i];
    }
    mesh->saltBits = bits.saltBits;
    mesh->tileBits = bits.tileBits;
    mesh->polyBits = bits.polyBits;
    return kNavSuccess;
}

NavStatus loadTileSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size)
{
    NavMeshTileSetHeader header;
    NavStatus status = readTileSetHeader(bytes, size, header);
    if (navStatusFailed(status))
        return status;
    // An empty set is a success that leaves the mesh without storage.
    if (header.tileCount == 0) {
        releaseNavMesh(mesh);
        return kNavSuccess;
    }
    // The slot count is the number of records, while the reference bits come from the stored
    // parameters. They must be set before the loop, as the stored references are decoded with
    // them.
    status = initTileStorage(mesh, header.params, header.tileCount);
    if (navStatusFailed(status))
        return status;

    size_t offset = sizeof(NavMeshTileSetHeader);
    for (int32_t i = 0; i < header.tileCount; ++i) {
        NavMeshTileRecordHeader record;
        std::memcpy(&record, bytes + offset, sizeof(record));
        offset += sizeof(record);
        // Records without a reference or data are placeholders and are stepped over. The stored
        // reference puts the tile back into its old slot with its old salt, so references saved
        // with the set match again.
        if (record.tileRef != 0 && record.dataSize != 0) {
            status = insertBlobCopy(mesh, bytes + offset, record.dataSize, record.tileRef);
            // Tiles inserted before the failing record stay in the mesh.
            if (navStatusFailed(status))
                return status;
        }
        offset += size_t(record.dataSize);
    }
    return kNavSuccess;
}

NavStatus loadTileFromSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size, int index)
{
    NavMeshTileSetHeader header;
    NavStatus status = readTileSetHeader(bytes, size, header);
    if (navStatusFailed(status))
        return status;
    // The index counts records and names the slot as well, so it has to be valid for both.
    if (index < 0 || index >= header.tileCount || index >= mesh->slotCount)
        return kNavFailure;
    const dtMeshTile* current = &mesh->slots[index];
    if (current->header != nullptr)
        eraseTile(mesh, tileRefOf(mesh, current), nullptr, nullptr);

    size_t offset = sizeof(NavMeshTileSetHeader);
    NavMeshTileRecordHeader record;
    // Earlier records are skipped by their sizes; the loop ends with offset at the data of the
    // wanted record. It needs no end test because index is below tileCount.
    for (int i = 0;; ++i) {
        std::memcpy(&record, bytes + offset, sizeof(record));
        offset += sizeof(record);
        if (i == index)
            break;
        offset += size_t(record.dataSize);
    }
    if (record.tileRef == 0 || record.dataSize == 0)
        return kNavFailure;
    // The tile goes back into slot `index` with the slot's new salt, also when the slot was
    // already empty and another free slot heads the free list.
    NavTileRef slotRef = encodePolyRef(mesh, mesh->slots[index].salt, uint32_t(index), 0);
    return insertBlobCopy(mesh, bytes + offset, record.dataSize, slotRef);
}

NavStatus loadTileForSlotFromSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size, int slot)
{
    NavMeshTileSetHeader header;
    NavStatus status = readTileSetHeader(bytes, size, header);
    if (navStatusFailed(status))
        return status;
    if (slot < 0 || slot >= mesh->slotCount)
        return kNavFailure | kNavInvalidParam;
    size_t offset = sizeof(NavMeshTileSetHeader);
    NavMeshTileRecordHeader record;
    bool found = false;
    for (int32_t i = 0; i < header.tileCount && !found; ++i) {
        std::memcpy(&record, bytes + offset, sizeof(record));
        offset += sizeof(record);
        // The slot is read from the stored reference with this mesh's bit widths, so the match has
        // meaning only for a set whose references use the same layout. On a match offset stays at
        // the record's data.
        found = record.tileRef != 0 && record.dataSize != 0 &&
                decodePolyRefSlot(mesh, record.tileRef) == uint32_t(slot);
        if (!found)
            offset += size_t(record.dataSize);
    }
    // The search comes before the erase, so a set without a tile for this slot leaves the present
    // tile in place.
    if (!found)
        return kNavFailure;
    const dtMeshTile* current = &mesh->slots[slot];
    if (current->header != nullptr)
        eraseTile(mesh, tileRefOf(mesh, current), nullptr, nullptr);
    // The salt is read after the erase, which has just changed it; a reference built earlier would
    // bring back the old salt and let stale references match the new tile.
    NavTileRef slotRef = encodePolyRef(mesh, mesh->slots[slot].salt, uint32_t(slot), 0);
    return insertBlobCopy(mesh, bytes + offset, record.dataSize, slotRef);
}

NavStatus insertTile(dtNavMesh* mesh, uint8_t* blob, int32_t size, int32_t flags, NavTileRef lastRef,
                     NavTileRef* outRef)
{
    // The limit is the number of polygons a reference can tell apart: an index mask of 4095 allows
    // 4096.
    NavStatus status = validateNavTileBlob(blob, size, uint64_t(polyIndexMask(mesh)) + 1);
    if (navStatusFailed(status))
        return status;
    const NavMeshTileHeader* header = reinterpret_cast<const NavMeshTileHeader*>(blob);
    // A cell holds one tile per layer, so the old tile has to be erased before its replacement is
    // inserted.
    if (findTileAtCell(mesh, header->x, header->y, header->layer) != nullptr)
        return kNavFailure;
    dtMeshTile* tile = nullptr;
    // The dry run finds out whether a slot is available while the mesh can still be left unchanged
    // on failure.
    status = takeFreeSlot(mesh, lastRef, tile, true);
    if (navStatusFailed(status))
        return status;
    // The run-time link store's heads are taken before anything changes, so that a failure
    // leaves the mesh as it was.
    int32_t* heads = allocTileDynamicLinkHeads(header->polyCount);
    // Null is a failure only when there are polygons to hold heads for.
    if (heads == nullptr && header->polyCount > 0)
        return kNavFailure | kNavOutOfMemory;
    // The result can be ignored: nothing since the dry run has touched the free list, so the same
    // slot is found again. It must leave that list before next is reused for the hash chain.
    takeFreeSlot(mesh, lastRef, tile, false);

    uint32_t bucket = navTileHashBucket(mesh, header->x, header->y);
    tile->next = mesh->hash[bucket];
    mesh->hash[bucket] = tile;

    // The header and the link free list have to be ready before the linking calls below, which
    // work on the tile's sections and look it up by cell.
    setSectionPointers(tile, blob);
    buildLinkFreeList(tile);
    tile->blob = blob;
    tile->blobSize = size;
    tile->flags = flags;
    closeUnfilterableAreas(tile);

    linkInternalEdges(mesh, tile);
    linkTileOffMeshEnds(mesh, tile);
    connectToNeighbours(mesh, tile);

    if (outRef != nullptr)
        *outRef = tileRefOf(mesh, tile);
    setUpTileDynamicLinkStore(mesh->dynamicLinkStores[slotIndexOf(mesh, tile)], header->polyCount, heads);
    // From here visitPolysInBox no longer takes its early exit for an empty mesh.
    ++mesh->activeTileCount;
    return kNavSuccess;
}

NavStatus eraseTile(dtNavMesh* mesh, NavTileRef ref, uint8_t** outBlob, int32_t* outSize)
{
    if (ref == 0)
        return kNavFailure | kNavInvalidParam;
    uint32_t slot = decodePolyRefSlot(mesh, ref);
    if (slot >= uint32_t(mesh->slotCount))
        return kNavFailure | kNavInvalidParam;
    dtMeshTile* tile = &mesh->slots[slot];
    // An empty slot is refused too: erasing it would put it on the free list twice.
    if (tile->salt != decodePolyRefSalt(mesh, ref) || tile->header == nullptr)
        return kNavFailure | kNavInvalidParam;

    // These three steps need the tile intact, with its header, links and old salt, so they come
    // before the blob is freed and the slot is cleared.
    releaseTileDynamicLinks(mesh, int(slot));
    unlinkFromHash(mesh, tile);
    disconnectFromNeighbours(mesh, tile);

    // An owned blob is freed here and the outputs are emptied; otherwise the blob goes back to the
    // caller, who is responsible for it again. The header lies inside the blob and must not be
    // read after this.
    if (tile->flags & kNavTileOwnsBlob) {
        freeNavMemory(tile->blob);
        if (outBlob != nullptr)
            *outBlob = nullptr;
        if (outSize != nullptr)
            *outSize = 0;
    } else {
        if (outBlob != nullptr)
            *outBlob = tile->blob;
        if (outSize != nullptr)
            *outSize = tile->blobSize;
    }
    tile->blob = nullptr;
    tile->blobSize = 0;
    tile->flags = 0;
    tile->linkFreeList = kNavNullLink;
    tile->header = nullptr;
    tile->polygons = nullptr;
    tile->vertices = nullptr;
    tile->links = nullptr;
    tile->detailRanges = nullptr;
    tile->detailVertices = nullptr;
    tile->detailTriangles = nullptr;
    tile->boundsTree = nullptr;
    tile->offMeshLinks = nullptr;

    // The salt wraps within its bits and skips 0: with 4 bits, 14 becomes 15 and 15 becomes 1.
    tile->salt = (tile->salt + 1) & navBitMask(mesh->saltBits);
    if (tile->salt == 0)
        tile->salt = 1;
    // The slot goes to the head of the free list, so the next insertion without an earlier
    // reference reuses it first.
    tile->next = mesh->freeSlots;
    mesh->freeSlots = tile;
    --mesh->activeTileCount;
    return kNavSuccess;
}

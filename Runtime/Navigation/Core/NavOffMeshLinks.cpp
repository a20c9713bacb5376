// Run-time off-mesh links: the per-slot stores of run-time link entries and dynamic links, and
// the operations on either kind of off-mesh link.
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"

#include <cstring>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavMemory.h"

namespace {

// Keeps links between navigation polygons that can be added and dropped while tiles stay loaded,
// and gives callers one way to query both these and the links baked into tiles. Each tile slot has
// two index-based pools: link records, and list entries that hang either on a tile polygon or on a
// link record. Adding a link snaps both ends, allocates everything, and only then wires the lists,
// so a refusal leaves them unchanged. Lookups go through splitDynamicRef, which rejects references
// to replaced tiles or freed records. Removal and tile release walk the same lists backwards to
// the polygons that point at a link.
constexpr int32_t kNoIndex = -1;
constexpr int kFirstPoolCapacity = 4;

// These overloads let the pool templates thread a free list through either element type. An entry
// stores its next index unsigned, so -1 is written as 0xFFFFFFFF and this cast turns it back into
// -1.
inline int32_t nextOf(const PolygonLink& entry)
{
    return int32_t(entry.next);
}

inline void setNext(PolygonLink& entry, int32_t next)
{
    entry.next = uint32_t(next);
}

inline int32_t nextOf(const DynamicOffMeshLink& record)
{
    return record.next;
}

inline void setNext(DynamicOffMeshLink& record, int32_t next)
{
    record.next = next;
}

// Enlarges the array and makes the added elements the new free list. Growing from 4 to 8 links 4,
// 5, 6, 7 and then -1, with freeHead 4. allocFromPool gets here only when the free list is empty,
// so replacing freeHead drops nothing there.
template <class Element>
void growPool(int32_t& freeHead, int32_t& capacity, Element*& elements, int n)
{
    if (capacity >= n)
        return;
    // The array may move, so pointers and references to elements must not be held across an
    // allocation; indices stay valid.
    Element* grown = static_cast<Element*>(reallocNavMemory(elements, sizeof(Element) * size_t(n)));
    if (grown == nullptr)
        return;
    // Zeroed records have inUse 0, so a reference that happens to name a fresh record is not taken
    // for a live link.
    std::memset(static_cast<void*>(grown + capacity), 0, sizeof(Element) * size_t(n - capacity));
    for (int i = capacity; i < n; ++i)
        setNext(grown[i], i + 1 < n ? i + 1 : kNoIndex);
    // The pool's fields change only after the allocation has succeeded, which is why a failure is
    // visible to allocFromPool as a free list that is still empty.
    elements = grown;
    freeHead = capacity;
    capacity = n;
}

// Pops the head of the free list, growing the pool first when the list is empty. The element comes
// back with its old contents, apart from next, so the caller must fill in every field it relies
// on.
template <class Element>
int allocFromPool(int32_t& freeHead, int32_t& capacity, Element*& elements)
{
    if (freeHead == kNoIndex) {
        // Doubling a capacity above 1073741823 would overflow a 32-bit signed integer.
        if (capacity > (0x7FFFFFFF / 2))
            return kNoIndex;
        growPool(freeHead, capacity, elements, capacity == 0 ? kFirstPoolCapacity : capacity * 2);
    }
    if (freeHead == kNoIndex)
        return kNoIndex;
    int index = freeHead;
    freeHead = nextOf(elements[index]);
    // Next becomes 0, which is a real index and not a list end. The caller has to set next before
    // the element is walked as part of a list.
    setNext(elements[index], 0);
    return index;
}

// Chains all elements in index order without giving memory back. A pool with no capacity is left
// alone, since freeHead 0 would name an element that does not exist.
template <class Element>
void resetPool(int32_t& freeHead, int32_t capacity, Element* elements)
{
    if (capacity == 0)
        return;
    for (int i = 0; i < capacity; ++i)
        setNext(elements[i], i + 1 < capacity ? i + 1 : kNoIndex);
    freeHead = 0;
}

// The entry must already be out of its list: its next field is reused for the free list, so a list
// still leading through it would run on into free entries.
void freeEntry(RunTimeLinkPool& pool, int32_t index)
{
    setNext(pool.entries[index], pool.freeHead);
    pool.freeHead = index;
}

// Clearing inUse makes splitDynamicRef refuse references to this record from now on. As with
// entries, the record has to leave the active list first, because next is overwritten.
void freeRecord(DynamicLinkPool& pool, int32_t index)
{
    pool.records[index].inUse = 0;
    pool.records[index].next = pool.freeHead;
    pool.freeHead = index;
}

// Fills an allocated entry and puts it in front of the list, so the entry pushed last is found
// first. The index must come from the same pool as the list behind head.
void pushEntry(RunTimeLinkPool& pool, int32_t& head, int32_t index, NavPolyRef target, uint8_t edge, uint8_t side)
{
    PolygonLink& entry = pool.entries[index];
    entry.target = target;
    entry.edge = edge;
    entry.side = side;
    entry.portalMin = 0;
    entry.portalMax = 0;
    setNext(entry, head);
    head = index;
}

/// Removes the entries `pick` chooses from a list and gives them back to the pool.
template <class Predicate>
void dropEntries(RunTimeLinkPool& pool, int32_t& head, Predicate pick)
{
    int32_t previous = kNoIndex;
    int32_t index = head;
    while (index != kNoIndex) {
        // Read before the entry can be freed, because freeEntry points next at the free list.
        int32_t next = nextOf(pool.entries[index]);
        if (pick(pool.entries[index])) {
            if (previous == kNoIndex)
                head = next;
            else
                setNext(pool.entries[previous], next);
            freeEntry(pool, index);
        } else {
            // Advances only past entries that stay, so after several removals in a row the last
            // kept entry is still the one to be relinked.
            previous = index;
        }
        index = next;
    }
}

TileDynamicLinkStore& storeOf(const dtNavMesh* mesh, int slot)
{
    return const_cast<dtNavMesh*>(mesh)->dynamicLinkStores[slot];
}

// Dynamic links start and end only in layer 0 tiles. Every tile passed in must have a header.
const dtMeshTile* firstLayerZeroTile(const dtMeshTile* const* tiles, int count)
{
    for (int i = 0; i < count; ++i)
        if (tiles[i]->header->layer == 0)
            return tiles[i];
    return nullptr;
}

/// Whether a point snapped onto the mesh stays within the radius on x/z and the climb height.
bool snapsWithin(const float* point, const float* snapped, float radius, float climb)
{
    float dx = snapped[0] - point[0];
    float dz = snapped[2] - point[2];
    float dy = snapped[1] - point[1];
    return !(dx * dx + dz * dz > radius * radius) && !(dy > climb || -dy > climb);
}

DynamicOffMeshLink* mutableDynamicLink(const dtNavMesh* mesh, NavPolyRef ref)
{
    return const_cast<DynamicOffMeshLink*>(dynamicOffMeshLinkOf(mesh, ref));
}

}  // namespace

int allocRunTimeLinkEntry(RunTimeLinkPool& pool)
{
    return allocFromPool(pool.freeHead, pool.capacity, pool.entries);
}

int allocDynamicLinkRecord(DynamicLinkPool& pool)
{
    return allocFromPool(pool.freeHead, pool.capacity, pool.records);
}

void growRunTimeLinkPool(RunTimeLinkPool& pool, int n)
{
    growPool(pool.freeHead, pool.capacity, pool.entries, n);
}

void growDynamicLinkPool(DynamicLinkPool& pool, int n)
{
    growPool(pool.freeHead, pool.capacity, pool.records, n);
}

void resetRunTimeLinkPool(RunTimeLinkPool& pool)
{
    resetPool(pool.freeHead, pool.capacity, pool.entries);
}

void resetDynamicLinkPool(DynamicLinkPool& pool)
{
    resetPool(pool.freeHead, pool.capacity, pool.records);
    // Resetting the free list alone would leave old records marked as live, and splitDynamicRef
    // would still accept references to them.
    for (int i = 0; i < pool.capacity; ++i)
        pool.records[i].inUse = 0;
}

// Overwrites the pointers without freeing them, so it suits a store that owns nothing yet or whose
// memory has just been freed.
void initEmptyTileDynamicLinkStore(TileDynamicLinkStore& store)
{
    store.polygonCount = 0;
    store.polygonHeads = nullptr;
    store.entries = RunTimeLinkPool{kNoIndex, 0, nullptr};
    store.links = DynamicLinkPool{kNoIndex, 0, nullptr};
    store.activeHead = kNoIndex;
}

// The heads start at -1 because 0 would name the first pool entry. A count of zero or less returns
// null without allocating.
int32_t* allocTileDynamicLinkHeads(int polygonCount)
{
    if (polygonCount <= 0)
        return nullptr;
    int32_t* heads = static_cast<int32_t*>(allocNavMemory(sizeof(int32_t) * size_t(polygonCount)));
    if (heads != nullptr)
        for (int i = 0; i < polygonCount; ++i)
            heads[i] = kNoIndex;
    return heads;
}

// Takes ownership of heads and frees the previous array. With null heads the polygon count becomes
// 0, which keeps the bounds checks elsewhere from indexing a missing array. The pool arrays are
// kept for reuse by the next tile in the slot.
void setUpTileDynamicLinkStore(TileDynamicLinkStore& store, int polygonCount, int32_t* heads)
{
    freeNavMemory(store.polygonHeads);
    store.polygonHeads = heads;
    store.polygonCount = heads != nullptr ? polygonCount : 0;
    resetRunTimeLinkPool(store.entries);
    resetDynamicLinkPool(store.links);
    store.activeHead = kNoIndex;
}

// Ending with the empty state leaves no dangling pointers, so destroying the same store twice
// frees nothing twice.
void destroyTileDynamicLinkStore(TileDynamicLinkStore& store)
{
    freeNavMemory(store.polygonHeads);
    freeNavMemory(store.entries.entries);
    freeNavMemory(store.links.records);
    initEmptyTileDynamicLinkStore(store);
}

// Drops the links of all slots at once without unlinking them one by one, which works because
// every list that could refer to them is cleared in the same pass.
void resetDynamicLinkStores(dtNavMesh* mesh)
{
    if (mesh->dynamicLinkStores == nullptr)
        return;
    for (int32_t slot = 0; slot < mesh->slotCount; ++slot) {
        TileDynamicLinkStore& store = mesh->dynamicLinkStores[slot];
        resetRunTimeLinkPool(store.entries);
        resetDynamicLinkPool(store.links);
        store.activeHead = kNoIndex;
        for (int i = 0; i < store.polygonCount; ++i)
            store.polygonHeads[i] = kNoIndex;
    }
}

// Must run while the slot still has its header, whose coordinates lead to the neighbours. The
// pools are not touched here; setUpTileDynamicLinkStore resets them for the next tile.
void releaseTileDynamicLinks(dtNavMesh* mesh, int slot)
{
    TileDynamicLinkStore& store = mesh->dynamicLinkStores[slot];
    const dtMeshTile* tile = &mesh->slots[slot];
    // Neighbours hold entries toward this slot's dynamic links only: without links in use
    // (every tile but a cell's layer 0, which alone starts links) their entries lead elsewhere.
    if (tile->header != nullptr && store.activeHead != kNoIndex) {
        const dtMeshTile* neighbours[kNavMaxTilesPerCell];
        for (int side = 0; side < 8; ++side) {
            int count = collectNeighbourTiles(mesh, tile->header->x, tile->header->y, side, neighbours,
                                              kNavMaxTilesPerCell);
            // A neighbour stored its entries under the side on which it sees this tile, the
            // opposite of the side walked here.
            for (int i = 0; i < count; ++i)
                dropRunTimeLinksOnSide(mesh, slotIndexOf(mesh, neighbours[i]), navOppositeSide(side));
        }
    }
    store.polygonCount = 0;
    freeNavMemory(store.polygonHeads);
    store.polygonHeads = nullptr;
    store.activeHead = kNoIndex;
}

// Walks only the lists of tile polygons. The entries a dynamic link owns hang on its record and
// are not affected.
void dropRunTimeLinksOnSide(dtNavMesh* mesh, int slot, int side)
{
    TileDynamicLinkStore& store = mesh->dynamicLinkStores[slot];
    for (int i = 0; i < store.polygonCount; ++i)
        dropEntries(store.entries, store.polygonHeads[i],
                    [side](const PolygonLink& entry) { return entry.side == side; });
}

// Drops a polygon's entries toward one link. The polygon may lie in another slot than the link, so
// the store is looked up from polyRef.
void dropRunTimeLinksTo(dtNavMesh* mesh, NavPolyRef polyRef, NavPolyRef target)
{
    const dtMeshTile* tile = resolveTileRef(mesh, polyRef);
    if (tile == nullptr)
        return;  // the tile has left its slot since
    TileDynamicLinkStore& store = storeOf(mesh, slotIndexOf(mesh, tile));
    uint32_t polygon = decodePolyRefPolygon(mesh, polyRef);
    // Guards the heads array; a store without heads has count 0 and returns here.
    if (polygon >= uint32_t(store.polygonCount))
        return;
    dropEntries(store.entries, store.polygonHeads[polygon],
                [target](const PolygonLink& entry) { return entry.target == target; });
}

// Works in three stages: find the tiles and snap both ends, allocate the record and all entries,
// then fill and link them. Refusals happen only in the first two stages, so no list ever holds
// half a link.
NavPolyRef addDynamicOffMeshLink(dtNavMesh* mesh, const float* start, const float* end, uint32_t userId,
                                 bool bidirectional, uint8_t area)
{
    // Areas of 32 and above have no filter bit: such a link could never pass a filter.
    if (area >= kNavAreaCount || mesh->activeTileCount == 0)
        return 0;
    int column = navTileCoordinate(start[0], mesh->origin[0], mesh->tileWidth);
    int row = navTileCoordinate(start[2], mesh->origin[2], mesh->tileHeight);
    const dtMeshTile* startTile = findTileAtCell(mesh, column, row, 0);
    if (startTile == nullptr)
        return 0;
    const NavMeshTileHeader* header = startTile->header;
    // The end may lie in the start tile or in the direction of one of its eight neighbours; side
    // records which, and is needed later to choose the side of the return entry.
    uint8_t side = classifyPointAgainstBounds(end, header->boundsMin, header->boundsMax);
    const dtMeshTile* endTile = startTile;
    if (side != kNavSideInsideTile) {
        const dtMeshTile* neighbours[kNavMaxTilesPerCell];
        int count = collectNeighbourTiles(mesh, header->x, header->y, side, neighbours, kNavMaxTilesPerCell);
        endTile = firstLayerZeroTile(neighbours, count);
        if (endTile == nullptr)
            return 0;
    }
    // The start tile's agent size is used for both ends, even when the end lies in another tile.
    float radius = header->agentRadius;
    float climb = header->climbHeight;
    const float extents[3] = {radius, climb, radius};
    float snappedStart[3], snappedEnd[3];
    NavPolyRef startRef = findNearestPolyInTile(mesh, startTile, start, extents, snappedStart);
    NavPolyRef endRef = findNearestPolyInTile(mesh, endTile, end, extents, snappedEnd);
    if (startRef == 0 || endRef == 0)
        return 0;
    if (!snapsWithin(start, snappedStart, radius, climb) || !snapsWithin(end, snappedEnd, radius, climb))
        return 0;

    // Both references name the same store when the link stays inside one tile, so the allocations
    // below may draw on a single pool.
    TileDynamicLinkStore& store = storeOf(mesh, slotIndexOf(mesh, startTile));
    TileDynamicLinkStore& endStore = storeOf(mesh, slotIndexOf(mesh, endTile));
    int record = allocDynamicLinkRecord(store.links);
    if (record == kNoIndex)
        return 0;
    // The link's polygon index must stay inside the polygon bits of a reference.
    if (uint64_t(header->polyCount) + uint64_t(record) > polyIndexMask(mesh)) {
        freeRecord(store.links, record);
        return 0;
    }
    // Each allocation runs only if the one before it succeeded, so a failure shows up as -1 in all
    // that follow. The link owns two entries, the start polygon gets one, and the end polygon gets
    // one only for a two-way link.
    int ownStart = allocRunTimeLinkEntry(store.entries);
    int ownEnd = ownStart != kNoIndex ? allocRunTimeLinkEntry(store.entries) : kNoIndex;
    int startEntry = ownEnd != kNoIndex ? allocRunTimeLinkEntry(store.entries) : kNoIndex;
    int endEntry = startEntry != kNoIndex && bidirectional ? allocRunTimeLinkEntry(endStore.entries) : kNoIndex;
    if (startEntry == kNoIndex || (bidirectional && endEntry == kNoIndex)) {
        // Nothing of the link stays behind.
        if (startEntry != kNoIndex)
            freeEntry(store.entries, startEntry);
        if (ownEnd != kNoIndex)
            freeEntry(store.entries, ownEnd);
        if (ownStart != kNoIndex)
            freeEntry(store.entries, ownStart);
        freeRecord(store.links, record);
        return 0;
    }

    // Taken only after the last allocation from this pool, as growth could have moved the records.
    DynamicOffMeshLink& link = store.links.records[record];
    std::memcpy(link.start, start, sizeof(link.start));
    std::memcpy(link.end, end, sizeof(link.end));
    link.radius = radius;
    link.costOverride = -1.0f;
    link.polygon = 0;
    link.bidirectional = bidirectional ? 1 : 0;
    link.side = side;
    link.userId = userId;
    // Has to be -1 before the first pushEntry, which chains the new entry to whatever head holds.
    link.firstLink = kNoIndex;
    std::memcpy(link.snappedStart, snappedStart, sizeof(link.snappedStart));
    std::memcpy(link.snappedEnd, snappedEnd, sizeof(link.snappedEnd));
    link.area = area;
    link.inUse = 1;
    link.next = store.activeHead;
    store.activeHead = record;

    uint32_t polygonMask = polyIndexMask(mesh);
    // With 120 tile polygons, record 3 becomes polygon index 123, and splitDynamicRef subtracts
    // 120 to get back to 3. The reference depends on the tile's polygon count and salt, so it does
    // not outlive the tile.
    NavPolyRef ref = firstPolyRefOf(mesh, startTile) | uint32_t(header->polyCount + record);
    pushEntry(store.entries, link.firstLink, ownStart, startRef, 0, kNavSideInsideTile);
    pushEntry(store.entries, link.firstLink, ownEnd, endRef, 1, kNavSideInsideTile);
    // The link lives in the same slot as this polygon, so the entry counts as inside the tile even
    // when the far end is in a neighbour.
    pushEntry(store.entries, store.polygonHeads[startRef & polygonMask], startEntry, ref, 0, kNavSideInsideTile);
    if (bidirectional) {
        // Seen from the end tile the start lies on the opposite side; inside one tile the entry
        // keeps the inside-tile side, so no neighbour's erasure removes it.
        uint8_t endSide = side == kNavSideInsideTile ? kNavSideInsideTile : uint8_t(navOppositeSide(side));
        pushEntry(endStore.entries, endStore.polygonHeads[endRef & polygonMask], endEntry, ref, 1, endSide);
    }
    bumpNavMeshChangeStamp(mesh);
    return ref;
}

// First removes the polygons' entries toward the link, then the link's own entries, then the
// record. The own entries must go second, since their targets tell which polygons to visit. An
// unknown or outdated reference changes nothing.
void removeDynamicOffMeshLink(dtNavMesh* mesh, NavPolyRef ref)
{
    int slot, index;
    if (!splitDynamicRef(mesh, ref, &slot, &index))
        return;
    TileDynamicLinkStore& store = mesh->dynamicLinkStores[slot];
    DynamicOffMeshLink& link = store.links.records[index];
    // The calls free entries from polygon lists only, so the list being walked stays intact. For a
    // one-way link the end polygon has no entry and its call finds nothing.
    for (int32_t e = link.firstLink; e != kNoIndex; e = nextOf(store.entries.entries[e]))
        dropRunTimeLinksTo(mesh, store.entries.entries[e].target, ref);
    int32_t e = link.firstLink;
    while (e != kNoIndex) {
        // freeEntry overwrites next, so the successor is saved first.
        int32_t next = nextOf(store.entries.entries[e]);
        freeEntry(store.entries, e);
        e = next;
    }
    link.firstLink = kNoIndex;

    int32_t previous = kNoIndex;
    // The active list is singly linked, so the predecessor is found by walking from the head. This
    // has to come before freeRecord, which reuses link.next for the free list.
    for (int32_t walk = store.activeHead; walk != kNoIndex; walk = store.links.records[walk].next) {
        if (walk == index) {
            if (previous == kNoIndex)
                store.activeHead = link.next;
            else
                store.links.records[previous].next = link.next;
            break;
        }
        previous = walk;
    }
    freeRecord(store.links, index);
    bumpNavMeshChangeStamp(mesh);
}

// The gate for all dynamic references. Indices below the tile's polygon count are tile polygons
// and give false, the rest are taken as record numbers. Both outputs may be null when only the
// answer matters, and they are written only on success.
bool splitDynamicRef(const dtNavMesh* mesh, NavPolyRef ref, int* outSlot, int* outIndex)
{
    if (ref == 0 || mesh->dynamicLinkStores == nullptr)
        return false;
    uint32_t slot = decodePolyRefSlot(mesh, ref);
    if (slot >= uint32_t(mesh->slotCount))
        return false;
    const dtMeshTile* tile = &mesh->slots[slot];
    // A reference from before the tile was replaced carries another salt.
    if (tile->header == nullptr || tile->salt != decodePolyRefSalt(mesh, ref))
        return false;
    uint32_t polygon = decodePolyRefPolygon(mesh, ref);
    if (polygon < uint32_t(tile->header->polyCount))
        return false;
    uint32_t index = polygon - uint32_t(tile->header->polyCount);
    const DynamicLinkPool& pool = mesh->dynamicLinkStores[slot].links;
    // The capacity test comes first, because the index taken from the reference can lie beyond the
    // records array.
    if (index >= uint32_t(pool.capacity) || !pool.records[index].inUse)
        return false;
    if (outSlot != nullptr)
        *outSlot = int(slot);
    if (outIndex != nullptr)
        *outIndex = int(index);
    return true;
}

const DynamicOffMeshLink* dynamicOffMeshLinkOf(const dtNavMesh* mesh, NavPolyRef ref)
{
    int slot, index;
    if (!splitDynamicRef(mesh, ref, &slot, &index))
        return nullptr;
    return &mesh->dynamicLinkStores[slot].links.records[index];
}

// Uses only the polygon part of ref and does not compare the salt, so tile must be the tile ref
// belongs to. The returned pointer is good until the slot's entry pool grows.
const PolygonLink* firstRunTimeLinkOf(const dtNavMesh* mesh, const dtMeshTile* tile, NavPolyRef ref)
{
    if (mesh->dynamicLinkStores == nullptr || tile == nullptr || tile->header == nullptr)
        return nullptr;
    const TileDynamicLinkStore& store = mesh->dynamicLinkStores[slotIndexOf(mesh, tile)];
    uint32_t polygon = decodePolyRefPolygon(mesh, ref);
    int32_t head;
    if (polygon < uint32_t(tile->header->polyCount)) {
        if (polygon >= uint32_t(store.polygonCount))
            return nullptr;
        head = store.polygonHeads[polygon];
    } else {
        uint32_t index = polygon - uint32_t(tile->header->polyCount);
        if (index >= uint32_t(store.links.capacity) || !store.links.records[index].inUse)
            return nullptr;
        head = store.links.records[index].firstLink;
    }
    return head == kNoIndex ? nullptr : &store.entries.entries[head];
}

// The next index counts within one slot's pool, so tile must be the one the entry was obtained
// from.
const PolygonLink* nextRunTimeLinkOf(const dtNavMesh* mesh, const dtMeshTile* tile, const PolygonLink* entry)
{
    int32_t next = nextOf(*entry);
    if (next == kNoIndex)
        return nullptr;
    return &mesh->dynamicLinkStores[slotIndexOf(mesh, tile)].entries.entries[next];
}

// Tells whether a one-way link may be entered from here: its end polygon holds no entry toward it,
// so coming from there gives false. The check applies only between a tile polygon and a dynamic
// link; other pairs give true.
bool isReachedFromPrevious(const dtNavMesh* mesh, NavPolyRef prevRef, NavPolyRef linkRef)
{
    if (!splitDynamicRef(mesh, linkRef, nullptr, nullptr) || splitDynamicRef(mesh, prevRef, nullptr, nullptr))
        return true;
    const dtMeshTile* tile = resolveTileRef(mesh, prevRef);
    for (const PolygonLink* entry = firstRunTimeLinkOf(mesh, tile, prevRef); entry != nullptr;
         entry = nextRunTimeLinkOf(mesh, tile, entry))
        if (entry->target == linkRef)
            return true;
    return false;
}

// Finds the link's own entry that leads back to prevRef. Edge 0 means the link is entered at its
// start, edge 1 at its end, which swaps the two points. A prevRef on neither end fails and leaves
// the outputs unwritten.
NavStatus dynamicLinkEndpoints(const dtNavMesh* mesh, NavPolyRef prevRef, NavPolyRef linkRef, float* outStart,
                               float* outEnd)
{
    int slot, index;
    if (!splitDynamicRef(mesh, linkRef, &slot, &index))
        return kNavFailure;
    const TileDynamicLinkStore& store = mesh->dynamicLinkStores[slot];
    const DynamicOffMeshLink& link = store.links.records[index];
    for (int32_t e = link.firstLink; e != kNoIndex; e = nextOf(store.entries.entries[e])) {
        const PolygonLink& entry = store.entries.entries[e];
        if (entry.target != prevRef)
            continue;
        if (entry.edge == 0) {
            std::memcpy(outStart, link.snappedStart, sizeof(link.snappedStart));
            std::memcpy(outEnd, link.snappedEnd, sizeof(link.snappedEnd));
            return kNavSuccess;
        }
        if (entry.edge == 1) {
            std::memcpy(outStart, link.snappedEnd, sizeof(link.snappedEnd));
            std::memcpy(outEnd, link.snappedStart, sizeof(link.snappedStart));
            return kNavSuccess;
        }
        return kNavFailure;
    }
    return kNavFailure;
}

// Dynamic links are handled first because they own no polygon in the tile. For a baked link, any
// prevRef other than the target of the edge 0 link counts as coming from the end.
NavStatus offMeshLinkEndpoints(const dtNavMesh* mesh, NavPolyRef prevRef, NavPolyRef linkRef, float* outStart,
                               float* outEnd)
{
    if (splitDynamicRef(mesh, linkRef, nullptr, nullptr))
        return dynamicLinkEndpoints(mesh, prevRef, linkRef, outStart, outEnd);
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (navStatusFailed(resolvePolyRef(mesh, linkRef, &tile, &polygon)) ||
        polygon->type() != kNavPolygonOffMeshLink)
        return kNavFailure;
    // The link toward the start end decides the direction.
    int startVertex = 0;
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next) {
        if (tile->links[i].edge == 0) {
            if (tile->links[i].target != prevRef)
                startVertex = 1;
            break;
        }
    }
    // Vertices are packed as three floats each. With startVertex 1 the second vertex is written to
    // outStart and the first, index 1 - 1 = 0, to outEnd.
    std::memcpy(outStart, &tile->vertices[polygon->vertices[startVertex] * 3], 3 * sizeof(float));
    std::memcpy(outEnd, &tile->vertices[polygon->vertices[1 - startVertex] * 3], 3 * sizeof(float));
    return kNavSuccess;
}

bool tileOffMeshLinkOf(const dtNavMesh* mesh, NavPolyRef ref, const TileOffMeshLink** outLink,
                       const NavMeshPolygon** outPolygon)
{
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (navStatusFailed(resolvePolyRef(mesh, ref, &tile, &polygon)) || polygon->type() != kNavPolygonOffMeshLink)
        return false;
    // Signed arithmetic lets a polygon below the base show up as negative. With base 40 and 3
    // links, polygon 42 gives record 2, while 39 gives -1 and is refused.
    int64_t index = int64_t(decodePolyRefPolygon(mesh, ref)) - tile->header->offMeshBase;
    if (index < 0 || index >= tile->header->offMeshLinkCount)
        return false;
    if (outLink != nullptr)
        *outLink = &tile->offMeshLinks[index];
    if (outPolygon != nullptr)
        *outPolygon = polygon;
    return true;
}

// Writes into the baked link's record in the tile. Unlike the active and cost setters, it does not
// advance the change stamp.
NavStatus setOffMeshLinkUserId(dtNavMesh* mesh, NavPolyRef ref, uint32_t userId)
{
    const TileOffMeshLink* link;
    if (!tileOffMeshLinkOf(mesh, ref, &link, nullptr))
        return kNavFailure;
    const_cast<TileOffMeshLink*>(link)->userId = userId;
    return kNavSuccess;
}

NavStatus offMeshLinkUserId(const dtNavMesh* mesh, NavPolyRef ref, uint32_t* outUserId)
{
    // The dynamic case is tried first; only a reference that names no live dynamic link is looked
    // up among the baked ones.
    if (const DynamicOffMeshLink* dynamicLink = dynamicOffMeshLinkOf(mesh, ref)) {
        *outUserId = dynamicLink->userId;
        return kNavSuccess;
    }
    const TileOffMeshLink* link;
    if (!tileOffMeshLinkOf(mesh, ref, &link, nullptr))
        return kNavFailure;
    *outUserId = link->userId;
    return kNavSuccess;
}

NavStatus setOffMeshLinkActive(dtNavMesh* mesh, NavPolyRef ref, int active)
{
    const NavMeshPolygon* found;
    if (!tileOffMeshLinkOf(mesh, ref, nullptr, &found))
        return kNavFailure;
    NavMeshPolygon* polygon = const_cast<NavMeshPolygon*>(found);
    if (active == 1)
        polygon->flags = polygon->area() < kNavAreaCount ? 1u << polygon->area() : 0u;
    else if (polygon->flags != 0)
        polygon->flags = 0;
    bumpNavMeshChangeStamp(mesh);
    return kNavSuccess;
}

NavStatus setOffMeshLinkCostOverride(dtNavMesh* mesh, NavPolyRef ref, float cost)
{
    // 0 is kept as a real override, so a link can be made free. -3 is stored as -1, and so is a
    // NaN, because it fails the comparison.
    float stored = cost >= 0.0f ? cost : -1.0f;
    if (DynamicOffMeshLink* dynamicLink = mutableDynamicLink(mesh, ref)) {
        dynamicLink->costOverride = stored;
    } else {
        const TileOffMeshLink* link;
        if (!tileOffMeshLinkOf(mesh, ref, &link, nullptr))
            return kNavFailure;
        const_cast<TileOffMeshLink*>(link)->costOverride = stored;
    }
    // Reached only when one of the two kinds of link was found and changed; a failed lookup
    // returns without touching the stamp.
    bumpNavMeshChangeStamp(mesh);
    return kNavSuccess;
}

int offMeshLinkIndex(const dtNavMesh* mesh, NavPolyRef ref)
{
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (!tileOffMeshLinkOf(mesh, ref, nullptr, nullptr))
        return -1;
    // The unchecked lookup is enough here, since tileOffMeshLinkOf has just validated the same
    // reference.
    resolvePolyRefUnchecked(mesh, ref, &tile, &polygon);
    return int(decodePolyRefPolygon(mesh, ref) - uint32_t(tile->header->offMeshBase));
}

void bumpNavMeshChangeStamp(dtNavMesh* mesh)
{
    // Skipping 0 keeps it free from ever being a current stamp after a change.
    if (++mesh->changeStamp == 0)
        mesh->changeStamp = 1;
}

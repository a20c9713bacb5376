// Tile storage of the navigation mesh: creating and releasing it, setting up its slots, loading
// tile sets and inserting and erasing single tiles (the carving of obstacles replaces tiles at
// run time). Insertion links the tile to its neighbours; erasure unlinks it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Navigation/Core/NavMesh.h"

/// An empty mesh (change stamp 1), or null when the memory cannot be had.
dtNavMesh* createNavMesh();
/// Null is ignored.
void destroyNavMesh(dtNavMesh* mesh);
/// Frees the run-time link stores, every owned blob, the hash and the slots.
void releaseNavMesh(dtNavMesh* mesh);

/// Sets up slotCount empty slots for the parameters (any previous storage is released first).
NavStatus initTileStorage(dtNavMesh* mesh, const NavMeshParams& params, int slotCount);
/// Loads a whole tile set. A set that does not hold its records is refused before anything
/// changes.
NavStatus loadTileSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size);
/// Reloads record `index` of a tile set into slot `index`.
NavStatus loadTileFromSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size, int index);
/// Reloads slot `slot` from the record whose stored tile reference names that slot (records the
/// loader skips are passed over), with the slot's next salt. Failure, with the slot unchanged,
/// when no record names it.
NavStatus loadTileForSlotFromSet(dtNavMesh* mesh, const uint8_t* bytes, size_t size, int slot);
/// Inserts a tile blob after checking every count and index in it. lastRef 0 takes any free
/// slot, otherwise the slot and salt of lastRef. On failure the mesh is unchanged and the blob
/// stays with the caller.
NavStatus insertTile(dtNavMesh* mesh, uint8_t* blob, int32_t size, int32_t flags, NavTileRef lastRef,
                     NavTileRef* outRef);
/// Erases a tile; outBlob/outSize (may be null) receive a blob the mesh did not own.
NavStatus eraseTile(dtNavMesh* mesh, NavTileRef ref, uint8_t** outBlob, int32_t* outSize);

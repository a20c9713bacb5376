// libFuzzer target of the navigation tile-set loader. Every input is loaded as a tile set; the
// mesh that results is then worked as the engine would: spatial visits and nearest polygons
// over each tile, baked off-mesh link ends, a dynamic link added and removed, one record
// reloaded, and every tile erased. Link lists must stay finite and inside their tiles.
#include <cstdint>
#include <cstdlib>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavMeshSpatial.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct CountingVisitor : dtQueryCallback {
    int polygons = 0;
    void visitPolygons(const dtMeshTile* tile, const NavPolyRef* references, const NavMeshPolygon* const* found,
                       int count) override
    {
        Require(count > 0 && count <= 32);
        for (int i = 0; i < count; ++i)
            Require(found[i] >= tile->polygons && found[i] < tile->polygons + tile->header->polyCount);
        polygons += count;
    }
};

/// Every polygon's link list ends within the tile's link capacity.
void RequireFiniteLinkLists(const dtMeshTile* tile)
{
    int32_t capacity = tile->header->linkCapacity;
    for (int32_t p = 0; p < tile->header->polyCount; ++p) {
        int32_t steps = 0;
        for (uint32_t i = tile->polygons[p].firstLink; i != kNavNullLink; i = tile->links[i].next) {
            Require(i < uint32_t(capacity));
            Require(++steps <= capacity);
        }
    }
}

void WorkTile(dtNavMesh* mesh, const dtMeshTile* tile)
{
    RequireFiniteLinkLists(tile);
    const NavMeshTileHeader* header = tile->header;
    float center[3], extents[3];
    for (int axis = 0; axis < 3; ++axis) {
        center[axis] = (header->boundsMin[axis] + header->boundsMax[axis]) * 0.5f;
        extents[axis] = (header->boundsMax[axis] - header->boundsMin[axis]) * 0.5f + 0.5f;
    }
    CountingVisitor visitor;
    visitPolysInTile(mesh, tile, center, extents, visitor);
    visitPolysInBox(mesh, center, extents, visitor);
    float nearest[3];
    NavPolyRef ref = findNearestPolyInTile(mesh, tile, center, extents, nearest);
    if (ref != 0)
        Require(checkPolyRef(mesh, ref));

    for (int32_t i = 0; i < header->offMeshLinkCount && i < 8; ++i) {
        NavPolyRef link = offMeshLinkRefInSlot(mesh, slotIndexOf(mesh, tile), i);
        float start[3], end[3];
        offMeshLinkEndpoints(mesh, ref, link, start, end);
        setOffMeshLinkActive(mesh, link, 1);
        setOffMeshLinkCostOverride(mesh, link, 2.0f);
        offMeshLinkIndex(mesh, link);
    }

    NavPolyRef dynamicLink = addDynamicOffMeshLink(mesh, nearest, header->boundsMax, 1, true, 0);
    if (dynamicLink != 0) {
        Require(dynamicOffMeshLinkOf(mesh, dynamicLink) != nullptr);
        float start[3], end[3];
        offMeshLinkEndpoints(mesh, ref, dynamicLink, start, end);
        isReachedFromPrevious(mesh, ref, dynamicLink);
        removeDynamicOffMeshLink(mesh, dynamicLink);
        Require(dynamicOffMeshLinkOf(mesh, dynamicLink) == nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemoryManager();
    RunRuntimeInitializers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dtNavMesh* mesh = createNavMesh();
    Require(mesh != nullptr);
    NavStatus status = loadTileSet(mesh, data, size);
    Require(navStatusFailed(status) != navStatusSucceeded(status));
    for (int32_t slot = 0; slot < mesh->slotCount; ++slot)
        if (tileAtIndex(mesh, slot)->header != nullptr)
            WorkTile(mesh, tileAtIndex(mesh, slot));

    if (navStatusSucceeded(status) && mesh->slotCount > 0)
        loadTileFromSet(mesh, data, size, 0);
    for (int32_t slot = 0; slot < mesh->slotCount; ++slot) {
        const dtMeshTile* tile = tileAtIndex(mesh, slot);
        if (tile->header != nullptr) {
            RequireFiniteLinkLists(tile);
            Require(!navStatusFailed(eraseTile(mesh, tileRefOf(mesh, tile), nullptr, nullptr)));
        }
    }
    Require(mesh->activeTileCount == 0);
    destroyNavMesh(mesh);
    return 0;
}

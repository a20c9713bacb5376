// The carving manager: records of carving obstacles, dirty boxes and the frame's tile rebuild.
#include "Runtime/Navigation/NavMeshCarving.h"

#include <algorithm>

#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/TileCarving.h"

namespace {

AABB toCentreExtent(const MinMaxAABB& box)
{
    return AABB(box.GetCenter(), box.GetExtent());
}

/// The tile's bounds widened by its agent radius on x/z and upward, as the cuts reach.
AABB widenedTileBox(const NavMeshTileHeader& header)
{
    // With radius 0.5, a tile from 0 to 10 on x and 0 to 3 on y is tested as -0.5 to 10.5 and 0 to
    // 3.5.
    const float r = header.agentRadius;
    const Vector3f lo(header.boundsMin[0] - r, header.boundsMin[1], header.boundsMin[2] - r);
    const Vector3f hi(header.boundsMax[0] + r, header.boundsMax[1] + r, header.boundsMax[2] + r);
    return toCentreExtent(MinMaxAABB(lo, hi));
}

bool cutsBefore(const CarveRecord* a, const CarveRecord* b)
{
    return CarveRecordCutsBefore(*a, *b);
}

}  // namespace

// Orders by position and then size, so the cutting order does not hang on record indices, which
// RemoveRecord changes. Exact comparisons keep the ordering consistent for the sort; a tolerance
// could break it.
bool CarveRecordCutsBefore(const CarveRecord& a, const CarveRecord& b)
{
    const Vector3f pa = a.transform.GetPosition(), pb = b.transform.GetPosition();
    if (pa.x != pb.x)
        return pa.x < pb.x;
    if (pa.z != pb.z)
        return pa.z < pb.z;
    if (pa.y != pb.y)
        return pa.y < pb.y;
    // At the same position the larger obstacle cuts first; squared lengths are enough to compare.
    return SqrMagnitude(a.halfExtents) > SqrMagnitude(b.halfExtents);
}

NavMeshCarving::NavMeshCarving() : m_Records(kMemDynamicArray), m_DirtyBounds(kMemDynamicArray)
{
}

// The shape is a placeholder until Update finds that the obstacle needs carving and fills it in.
// The record keeps a plain pointer, so the obstacle must remove its record before it goes away.
void NavMeshCarving::AddRecord(NavMeshObstacle& obstacle, int& outIndex)
{
    outIndex = int(m_Records.size());
    CarveRecord record;
    record.transform = Matrix4x4f();
    record.halfExtents = Vector3f(0.0f, 0.0f, 0.0f);
    record.bounds = MinMaxAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    record.obstacle = &obstacle;
    m_Records.push_back(record);
}

// Fills the gap with the last record: removing 1 of 5 moves record 4 to index 1 and tells its
// obstacle. The caller's index becomes -1, so a second call does nothing.
void NavMeshCarving::RemoveRecord(int& index)
{
    if (index < 0 || index >= int(m_Records.size()))
        return;
    // Queued before the record is overwritten, so the next rebuild can close the hole it left.
    m_DirtyBounds.push_back(m_Records[size_t(index)].bounds);
    m_Records[size_t(index)] = m_Records.back();
    m_Records.pop_back();
    if (index < int(m_Records.size()))
        m_Records[size_t(index)].obstacle->SetCarveRecordIndex(index);
    index = -1;
}

// Refreshes the changed records, then rebuilds the tiles they touch; true means at least one tile
// was reloaded. Without a run-time mesh it returns early and leaves the dirty boxes queued.
bool NavMeshCarving::Update()
{
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    NavMesh* asset = settings != nullptr ? settings->GetNavMesh() : nullptr;
    dtNavMesh* mesh = asset != nullptr ? asset->GetRuntimeMesh() : nullptr;
    if (mesh == nullptr)
        return false;

    bool refreshed = false;
    for (size_t i = 0; i < m_Records.size(); ++i) {
        CarveRecord& record = m_Records[i];
        if (!record.obstacle->NeedsCarveUpdate())
            continue;
        // The old box has to be saved before it is replaced: an obstacle that moves from x = 0 to
        // x = 20 must also give back the tile it left.
        m_DirtyBounds.push_back(record.bounds);
        record.obstacle->MakeCarveShape(record);
        const AABB local(Vector3f(0.0f, 0.0f, 0.0f), record.halfExtents);
        record.bounds = MinMaxAABB(TransformAABBSlow(local, record.transform));
        refreshed = true;
    }
    if (!refreshed && m_DirtyBounds.empty())
        return false;

    const dynamic_array<uint8_t>& tileSet = asset->GetMeshData();
    const int restored = RebuildTiles(mesh, tileSet.data(), tileSet.size());
    m_DirtyBounds.clear();
    return restored > 0;
}

// A tile under obstacles is reloaded and cut, one touched only by a dirty box is reloaded whole,
// and the rest are skipped. The obstacle test ignores the dirty boxes, so one change also recuts
// tiles whose own obstacles stood still.
int NavMeshCarving::RebuildTiles(dtNavMesh* mesh, const uint8_t* tileSet, size_t tileSetSize)
{
    dynamic_array<const CarveRecord*> overlapping(kMemTempAlloc);
    dynamic_array<Matrix4x4f> transforms(kMemTempAlloc);
    dynamic_array<Vector3f> halfExtents(kMemTempAlloc);
    dynamic_array<MinMaxAABB> bounds(kMemTempAlloc);
    int restored = 0;
    // Every slot that holds a tile, each restored from the record that names its slot: the
    // slots in use need not be the lowest ones, nor record i the tile of slot i.
    for (int slot = 0; slot < mesh->slotCount; ++slot) {
        const NavMeshTileHeader* header = mesh->slots[slot].header;
        if (header == nullptr)
            continue;
        const AABB tileBox = widenedTileBox(*header);
        overlapping.clear();
        for (size_t i = 0; i < m_Records.size(); ++i)
            if (IntersectAABBAABB(toCentreExtent(m_Records[i].bounds), tileBox))
                overlapping.push_back(&m_Records[i]);
        if (overlapping.empty()) {
            bool dirty = false;
            for (size_t i = 0; i < m_DirtyBounds.size() && !dirty; ++i)
                dirty = IntersectAABBAABB(toCentreExtent(m_DirtyBounds[i]), tileBox);
            if (!dirty)
                continue;
            loadTileForSlotFromSet(mesh, tileSet, tileSetSize, slot);
            ++restored;
            continue;
        }
        std::stable_sort(overlapping.begin(), overlapping.end(), cutsBefore);
        // The three arrays run in parallel, entry i of each describing the same obstacle, and are
        // emptied for each tile.
        transforms.clear();
        halfExtents.clear();
        bounds.clear();
        for (const CarveRecord* record : overlapping) {
            transforms.push_back(record->transform);
            halfExtents.push_back(record->halfExtents);
            bounds.push_back(record->bounds);
        }
        // Cutting starts from the baked tile; without the reload, holes from earlier obstacle
        // positions would remain.
        loadTileForSlotFromSet(mesh, tileSet, tileSetSize, slot);
        CarveTile(&mesh->slots[slot], mesh, int(overlapping.size()), transforms.data(), halfExtents.data(),
                  bounds.data());
        ++restored;
    }
    return restored;
}

// The carving manager, owned by the navigation manager: one record per carving obstacle with the
// box it last cut, and the boxes that must be restored because a cut left them. Its update
// notices obstacles that moved past their threshold, restores every tile a refreshed, present or
// dirty box reaches from the baked tile set and has the present boxes cut out of it again.
// Main thread only, before the crowd's jobs start.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

class NavMeshObstacle;
struct dtNavMesh;

struct CarveRecord {
    Matrix4x4f transform;  ///< the obstacle's local-to-world matrix when last refreshed
    Vector3f halfExtents;  ///< local half-size of the carving box
    MinMaxAABB bounds;     ///< the box in world space
    NavMeshObstacle* obstacle;
};

/// The order boxes are cut in: smaller x, then z, then y of the box's position, then the larger
/// box first.
bool CarveRecordCutsBefore(const CarveRecord& a, const CarveRecord& b);

class NavMeshCarving {
public:
    NavMeshCarving();

    /// Appends a zeroed record; the index becomes the old count.
    void AddRecord(NavMeshObstacle& obstacle, int& outIndex);
    /// Marks the record's bounds for restoring, swap-removes it and sets the index to -1.
    void RemoveRecord(int& index);
    /// The frame's carving; true when tiles were restored (their polygon references changed).
    bool Update();

    const dynamic_array<CarveRecord>& GetRecords() const { return m_Records; }
    const dynamic_array<MinMaxAABB>& GetDirtyBounds() const { return m_DirtyBounds; }

private:
    /// Restores and re-cuts the tiles of the mesh that the boxes reach; their count.
    int RebuildTiles(dtNavMesh* mesh, const uint8_t* tileSet, size_t tileSetSize);

    dynamic_array<CarveRecord> m_Records;
    dynamic_array<MinMaxAABB> m_DirtyBounds;
};

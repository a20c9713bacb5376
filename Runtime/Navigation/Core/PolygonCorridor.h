// A crowd member's polygon corridor: its position, its target and the run of adjacent polygons
// from the polygon under the position to the polygon under the target. The corridor is not
// re-planned as the member moves: its ends slide along the surface and the polygons crossed
// are spliced in, its head is shortcut, and it steps over off-mesh links. It remembers whether
// its path is whole and which version of the mesh it was made for.
// A corridor is used by one thread at a time; its operations allocate nothing but in allocate.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NavMeshQuery.h"

/// Flags of a corridor.
constexpr uint8_t kNavCorridorValid = 1;
constexpr uint8_t kNavCorridorPartial = 2;  ///< the path does not reach the requested destination

/// The three splices of a corridor's path with another run of polygons; each returns the new
/// count and writes nothing at or past `capacity`.
/// After a move of the path's head: `visited` runs from the old first polygon to the new one.
int spliceAfterMove(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount);
/// After a move of the path's tail: `visited` runs from the old last polygon to the new one.
int spliceTargetMove(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount);
/// A shorter way from the path's first polygon (`run[0]`) to one of its later polygons.
int spliceShortcut(NavPolyRef* path, int count, int capacity, const NavPolyRef* run, int runCount);

/// A new corridor is cleared: no path, no mesh. It owns no memory until allocate and keeps it
/// until release (it has no destructor, so the crowd may move its slots bytewise).
class PolygonCorridor {
public:
    /// Path room for `capacity` polygons; count 0, valid, the mesh's stamp. False when the
    /// memory cannot be had (any earlier path is freed first).
    bool allocate(const dtNavMesh* mesh, int capacity);
    /// Frees the path; count and capacity 0.
    void release();
    /// Forgets the path without freeing it: stamp, path, count, capacity and flags 0.
    void clear();

    /// Position and target at the point, the path that one polygon; valid, fresh stamp.
    void restartAt(NavPolyRef ref, const float* point);
    /// The position moves to the target; the last polygon becomes the only one.
    void snapToTarget();
    /// Copies a new target and path (at most the capacity); valid when count > 0, partial when
    /// asked. The target then takes the surface height of the last polygon under it.
    void assignPath(const float* target, const NavPolyRef* polygons, int count, bool partial,
                    const dtNavMeshQuery* query);

    /// Slides the position toward the point along the surface and splices the polygons crossed
    /// in front; a failed slide clears the valid flag and changes nothing else.
    void followPosition(const float* point, dtNavMeshQuery* query, const dtQueryFilter* filter);
    /// The same for the target and the path's tail.
    void followTarget(const float* point, dtNavMeshQuery* query, const dtQueryFilter* filter);

    /// The corner points ahead (at most maxCorners, three floats each), up to and including the
    /// first off-mesh link; points at the position are dropped unless they start a link.
    /// outFlags and outPolygons get maxCorners entries too. Success, partial when the path
    /// breaks part-way.
    NavStatus cornerPoints(float* outPoints, uint8_t* outFlags, NavPolyRef* outPolygons, int* outCount, int maxCorners,
                           const dtNavMeshQuery* query) const;

    /// Shortcuts the head when a straight walk from the position reaches the point.
    void shortcutToPoint(const float* point, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    /// Shortcuts the head when an 8-iteration search from the first to the last polygon finds a
    /// way back into the path; true when it did. Uses the query's path search.
    bool shortcutBySearch(dtNavMeshQuery* query, const dtQueryFilter* filter);
    /// Steps over an off-mesh link of the path: the polygons up to it are dropped and the position
    /// moves to the link's far end; outStart and outEnd get its ends. False when the link is not
    /// in the path or its ends cannot be found.
    bool enterLink(NavPolyRef link, float* outStart, float* outEnd, const dtNavMeshQuery* query);

    void markValid(bool valid) { setFlag(kNavCorridorValid, valid); }
    void markPartial(bool partial) { setFlag(kNavCorridorPartial, partial); }
    /// true: the path counts as stale; false: it is fresh for the mesh as it is now.
    void markStale(bool stale);
    /// True when the stamp is 0 or differs from the mesh's change stamp.
    bool isStale() const;

    const float* position() const { return m_Position; }
    const float* target() const { return m_Target; }
    const dtNavMesh* mesh() const { return m_Mesh; }
    const NavPolyRef* path() const { return m_Path; }
    int pathCount() const { return m_PathCount; }
    int capacity() const { return m_Capacity; }
    NavPolyRef firstPolygon() const { return m_PathCount > 0 ? m_Path[0] : 0; }
    NavPolyRef lastPolygon() const { return m_PathCount > 0 ? m_Path[m_PathCount - 1] : 0; }
    uint8_t flags() const { return m_Flags; }
    bool valid() const { return (m_Flags & kNavCorridorValid) != 0; }
    bool partial() const { return (m_Flags & kNavCorridorPartial) != 0; }
    uint32_t meshStamp() const { return m_MeshStamp; }
    void setMeshStamp(uint32_t stamp) { m_MeshStamp = stamp; }

private:
    /// Slides the position (head) or the target toward the point and splices the polygons crossed.
    void slideEnd(bool head, const float* point, dtNavMeshQuery* query, const dtQueryFilter* filter);
    void setFlag(uint8_t flag, bool on) { m_Flags = on ? uint8_t(m_Flags | flag) : uint8_t(m_Flags & ~flag); }
    uint32_t currentMeshStamp() const;

    float m_Position[3] = {};
    float m_Target[3] = {};
    const dtNavMesh* m_Mesh = nullptr;
    NavPolyRef* m_Path = nullptr;
    int m_PathCount = 0;
    int m_Capacity = 0;
    uint8_t m_Flags = 0;
    uint32_t m_MeshStamp = 0;
};

/// The way left along the corners: the sum of the 3D legs from the position through every corner
/// when the last carries the end flag, +infinity otherwise; without corners, the distance to the
/// target when the path holds one polygon, +infinity otherwise.
float pathLengthToEnd(const float* position, int cornerCount, const uint8_t* cornerFlags, const float* cornerPoints,
                      const PolygonCorridor& corridor);

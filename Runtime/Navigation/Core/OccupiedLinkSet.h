// The off-mesh links members are crossing: at most one member crosses a link at a time, so a
// member at a link in this set waits. A plain array searched linearly; it is rebuilt at every
// crowd update and holds at most one entry per active member.
#pragma once

#include "Runtime/Navigation/Core/NavMeshFormat.h"

class OccupiedLinkSet {
public:
    OccupiedLinkSet() = default;
    ~OccupiedLinkSet() { release(); }
    OccupiedLinkSet(const OccupiedLinkSet&) = delete;
    OccupiedLinkSet& operator=(const OccupiedLinkSet&) = delete;

    /// Room for at least `capacity` links; false, with the old room kept, when it cannot be had.
    bool reserve(int capacity);
    void release();
    void clear() { m_Count = 0; }

    bool contains(NavPolyRef link) const;
    /// Adds a link once; nothing happens when the set is full.
    void add(NavPolyRef link);
    /// The last entry moves into the removed one's place.
    void remove(NavPolyRef link);

    int count() const { return m_Count; }
    int capacity() const { return m_Capacity; }

private:
    NavPolyRef* m_Links = nullptr;
    int m_Capacity = 0;
    int m_Count = 0;
};

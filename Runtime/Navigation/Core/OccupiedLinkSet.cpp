// The set of off-mesh links being crossed.
#include "Runtime/Navigation/Core/OccupiedLinkSet.h"

#include "Runtime/Navigation/Core/NavMemory.h"

bool OccupiedLinkSet::reserve(int capacity)
{
    if (capacity <= m_Capacity)
        return true;
    // The result goes to a separate pointer, so that m_Links still names the old block if growing
    // fails.
    void* grown = reallocNavMemory(m_Links, sizeof(NavPolyRef) * size_t(capacity));
    if (grown == nullptr)
        return false;
    m_Links = static_cast<NavPolyRef*>(grown);
    m_Capacity = capacity;
    return true;
}

void OccupiedLinkSet::release()
{
    // Pointer and counts are reset too, so a second release, such as the destructor's, finds no
    // old block and reserve can start afresh.
    freeNavMemory(m_Links);
    m_Links = nullptr;
    m_Capacity = 0;
    m_Count = 0;
}

bool OccupiedLinkSet::contains(NavPolyRef link) const
{
    for (int i = 0; i < m_Count; ++i)
        if (m_Links[i] == link)
            return true;
    return false;
}

void OccupiedLinkSet::add(NavPolyRef link)
{
    if (m_Count < m_Capacity && !contains(link))
        m_Links[m_Count++] = link;
}

void OccupiedLinkSet::remove(NavPolyRef link)
{
    for (int i = 0; i < m_Count; ++i)
        if (m_Links[i] == link) {
            // Order carries no meaning here. Removing A from A, B, C leaves C, B. One match is
            // enough, because add keeps entries unique.
            m_Links[i] = m_Links[--m_Count];
            return;
        }
}

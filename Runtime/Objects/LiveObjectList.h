// The registered objects of one class in ascending instance ID, found by one search of the
// instance-ID map and walked by several passes, as the quit takes the scene's game objects:
// first for its message, then step by step for its clean-up. A search per pass walked the whole
// table and read every object's class each time.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"

/// Main thread only, under the same rules as lookups in the instance-ID map. A pass is never
/// started from inside another pass of the same list.
class LiveObjectList {
public:
    explicit LiveObjectList(int classID, MemoryLabel label = kMemTempAlloc);

    /// Calls visit(object) for every registered object of the class, in ascending instance ID:
    /// what a sorted search made at the pass's start would list, each looked up again at its
    /// turn. An object destroyed before its turn is skipped; objects registered during the pass
    /// wait for the next one, as they would for that search.
    template <class Visit>
    void ForEach(Visit visit);

private:
    /// Searches the map again when objects were registered since the last search.
    void Update();

    int m_ClassID;
    dynamic_array<int32_t> m_InstanceIDs;
    uint64_t m_Registrations;
    bool m_Searched;
};

template <class Visit>
void LiveObjectList::ForEach(Visit visit)
{
    Update();
    // Entries of objects found gone are dropped on the way, so later passes look up fewer.
    size_t kept = 0;
    const size_t count = m_InstanceIDs.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Read entries are never written again: the one asked ahead is still its ID.
        if (i + InstanceIDMap::kLookAhead < count)
            InstanceIDMap::Prefetch(m_InstanceIDs[i + InstanceIDMap::kLookAhead]);
        const int32_t instanceID = m_InstanceIDs[i];
        Object* object = InstanceIDMap::Lookup(instanceID);
        if (object == nullptr)
            continue;
        m_InstanceIDs[kept++] = instanceID;
        // An ID given back and taken again during the pass may name an object of another class.
        if (object->IsDerivedFrom(m_ClassID))
            visit(object);
    }
    m_InstanceIDs.resize_uninitialized(kept);
}

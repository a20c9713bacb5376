// The identity of file objects: the two-way mapping between (file index, local path ID) and the
// positive even instance ID by which the engine knows the object, and the arithmetic range of a
// file being loaded whole. Guarded by the persistent manager's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "Runtime/Serialization/NodePoolAllocator.h"

class Remapper {
public:
    typedef std::pair<int, int32_t> FileAndPathID;

    Remapper();

    /// The pair's instance ID, allocating highestInstanceID + 2 for a new pair. 0 for file index -1,
    /// for a negative path ID, for a path ID beyond the preallocated range of its file, and when
    /// the positive instance IDs are used up.
    int32_t GetOrAllocate(int fileIndex, int32_t pathID);
    /// (file index, path ID) of an instance ID; false with (-1, 0) when it is not known.
    bool Lookup(int32_t instanceID, int* fileIndex, int32_t* pathID) const;
    /// Forgets the instance ID's pair.
    void Remove(int32_t instanceID);

    /// Hands out [highestInstanceID + 2, + 2 x highestPathID] to the file; false (nothing changed)
    /// for a negative highest path ID or a range past the largest instance ID.
    bool BeginPreallocatedRange(int fileIndex, int32_t highestPathID);
    void EndPreallocatedRange();
    bool IsPreallocating() const { return m_PreallocatedFile != -1; }
    bool IsInPreallocatedRange(int32_t instanceID) const;

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    /// Raises the highest instance ID to at least the value.
    void RaiseHighestInstanceID(int32_t atLeast);
    int32_t GetPreallocatedStart() const { return m_PreallocatedStart; }
    int32_t GetPreallocatedEnd() const { return m_PreallocatedEnd; }
    size_t GetMappedCount() const { return m_InstanceToObject.size(); }

private:
    typedef std::map<FileAndPathID, int32_t, std::less<FileAndPathID>,
                     NodePoolAllocator<std::pair<const FileAndPathID, int32_t>>>
        ObjectToInstance;
    typedef std::map<int32_t, FileAndPathID, std::less<int32_t>,
                     NodePoolAllocator<std::pair<const int32_t, FileAndPathID>>>
        InstanceToObject;

    // Declared before the maps, which return their nodes to it.
    NodePool m_Pool;
    ObjectToInstance m_ObjectToInstance;
    InstanceToObject m_InstanceToObject;
    int32_t m_HighestInstanceID = 0;
    int32_t m_PreallocatedStart = 0;
    int32_t m_PreallocatedEnd = 0;
    int m_PreallocatedFile = -1;
};

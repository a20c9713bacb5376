// How the transfer kinds turn an object's instance ID into a reference relative to the file being
// read or written, and back. The transfer layer knows objects only by instance ID; the owner of
// serialized files (the persistent manager) implements this mapping and installs it. Until one is
// installed every reference is written and read as null.
#pragma once

#include <cstdint>

class InstanceIDFileMapping {
public:
    virtual ~InstanceIDFileMapping() {}

    /// (0, 0) for 0 or an unknown ID.
    virtual void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID) = 0;
    /// Relative to the file being read or written.
    virtual int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) = 0;
};

/// The installed mapping, or null.
InstanceIDFileMapping* GetInstanceIDFileMapping();
/// Installs (or, with null, removes) the mapping the transfer kinds use.
void SetInstanceIDFileMapping(InstanceIDFileMapping* mapping);

/// (0, 0) for ID 0 or an ID the installed mapping does not know.
void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID);
/// 0 when no mapping is installed.
int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID);

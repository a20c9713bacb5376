// The installed instance ID to file reference mapping.
#include "Runtime/Transfer/InstanceIDFileMapping.h"

namespace {
// Keeps one process-wide mapping pointer, not owned here, and forwards both conversions to it,
// falling back to null references while none is installed.
InstanceIDFileMapping* s_Mapping;
}

InstanceIDFileMapping* GetInstanceIDFileMapping()
{
    return s_Mapping;
}

void SetInstanceIDFileMapping(InstanceIDFileMapping* mapping)
{
    s_Mapping = mapping;
}

void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID)
{
    *fileID = 0;
    *pathID = 0;
    InstanceIDFileMapping* mapping = GetInstanceIDFileMapping();
    // ID 0 stops here and keeps the zeros set above.
    if (instanceID != 0 && mapping != nullptr)
        mapping->InstanceIDToFileIDAndPathID(instanceID, fileID, pathID);
}

int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID)
{
    InstanceIDFileMapping* mapping = GetInstanceIDFileMapping();
    // The pair (0, 0) gets no such shortcut; the mapping answers for it.
    return mapping != nullptr ? mapping->FileIDAndPathIDToInstanceID(fileID, pathID) : 0;
}

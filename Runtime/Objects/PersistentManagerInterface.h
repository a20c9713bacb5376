// What the object model needs of the persistent manager (the owner of serialized files and of
// the identity of loaded objects). The serialization subsystem derives its manager from this
// interface and installs it; until one is installed every query answers "not known".
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Transfer/InstanceIDFileMapping.h"

class Object;

/// One object of an open serialized file: its local path ID and its class ID as stored.
struct SerializedObjectEntry {
    int32_t pathID;
    int classID;
};

/// Installing it also installs its instance ID to file reference mapping for the transfer kinds.
class PersistentManagerInterface : public InstanceIDFileMapping {
public:
    virtual ~PersistentManagerInterface() {}

    /// Main-thread load under the manager's lock: the object when already held, else read from
    /// its file and awoken (AwakeAfterLoad); null for an unknown ID or a file that is not open.
    virtual Object* ReadObject(int32_t instanceID) = 0;
    /// The same for other threads: reads on the calling thread and calls AwakeAfterLoadThreaded.
    virtual Object* LoadObjectOnLoadingThread(int32_t instanceID) = 0;
    /// Whether the ID names an object it holds, or one of an open file whose class is
    /// registered and not abstract; false for 0.
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    /// Unties the object from its file (DestroySingleObject passes mode 1).
    virtual void MakeObjectUnpersistent(int32_t instanceID, int mode) = 0;

    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    /// The objects of the open file at the path that are not marked destroyed and whose class
    /// is registered (SerializedFile::GetAllObjectIDs with their class IDs); false when the file
    /// is not open. The caller holds the lock.
    virtual bool GetObjectsOfFile(const EngineString& path, dynamic_array<SerializedObjectEntry>& out) = 0;
    /// The instance ID of (path, path ID), allocating the next positive even one for a new pair.
    virtual int32_t InstanceIDForPathAndLocalID(const EngineString& path, int32_t pathID) = 0;
    /// The path of the file the instance ID's object belongs to, as first given; empty for an
    /// object of no file (a manager without files of its own knows none).
    virtual EngineString PathOfInstanceID(int32_t instanceID)
    {
        (void)instanceID;
        return EngineString();
    }
    /// Called once the global managers are in: positive IDs continue from at least 10000, then
    /// AdvanceRunTimeInstanceIDCounter.
    virtual void ReserveInstanceIDRanges() = 0;
    /// Reads the object's fields again from its file and awakes it; false (with the reason
    /// logged) for an object of no file. A manager without files of its own reloads nothing.
    virtual bool ReloadFromDisk(Object* object)
    {
        (void)object;
        return false;
    }
    /// The last step of unused-asset collection: closes every open file not loaded from memory (or
    /// kept open). A manager without files of its own does nothing.
    virtual void UnloadUnusedFiles() {}
};

/// The installed manager, or null.
PersistentManagerInterface* GetPersistentManagerInterface();
/// Installs (or, with null, removes) the manager the object model talks to.
void SetPersistentManagerInterface(PersistentManagerInterface* manager);

// The installed persistent manager.
#include "Runtime/Objects/PersistentManagerInterface.h"

namespace {
// Null at start and after removal, so callers of the getter must test it.
PersistentManagerInterface* s_PersistentManager;
}

PersistentManagerInterface* GetPersistentManagerInterface()
{
    return s_PersistentManager;
}

void SetPersistentManagerInterface(PersistentManagerInterface* manager)
{
    s_PersistentManager = manager;
    // The manager is itself the file mapping, so null withdraws both.
    SetInstanceIDFileMapping(manager);
}

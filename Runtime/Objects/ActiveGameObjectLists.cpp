// The process-wide active game-object lists.
#include "Runtime/Objects/ActiveGameObjectLists.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
ActiveGameObjectLists* s_ActiveGameObjectLists;
}

void CreateActiveGameObjectLists()
{
    if (s_ActiveGameObjectLists == nullptr)
        s_ActiveGameObjectLists = ORVEL_NEW(ActiveGameObjectLists, kMemBaseObject)();
}

void DestroyActiveGameObjectLists()
{
    if (s_ActiveGameObjectLists == nullptr)
        return;
    s_ActiveGameObjectLists->tagged.Clear();
    s_ActiveGameObjectLists->untagged.Clear();
    ORVEL_DELETE(s_ActiveGameObjectLists, kMemBaseObject);
    s_ActiveGameObjectLists = nullptr;
}

ActiveGameObjectLists* GetActiveGameObjectLists()
{
    return s_ActiveGameObjectLists;
}

// Don't-save marks that last for a scope.
#include "Runtime/Objects/DontSaveMarks.h"

#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"

// Flags a live object and records its ID for the destructor to undo. An object already flagged
// isn't recorded, so it keeps its flag afterwards.
void DontSaveMarks::Mark(int32_t instanceID)
{
    Object* object = InstanceIDMap::Lookup(instanceID);
    if (object != nullptr && (object->GetHideFlags() & kDontSaveHideFlag) == 0) {
        object->SetHideFlags(object->GetHideFlags() | kDontSaveHideFlag);
        m_Marked.push_back(instanceID);
    }
}

DontSaveMarks::~DontSaveMarks()
{
    // IDs are looked up again because objects may have been destroyed meanwhile.
    for (int32_t id : m_Marked)
        if (Object* object = InstanceIDMap::Lookup(id))
            object->SetHideFlags(object->GetHideFlags() & ~kDontSaveHideFlag);
}

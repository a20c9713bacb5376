// The cursor record, created on first use and freed at shut-down.
#include "Runtime/Objects/DefaultCursor.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/Object.h"

namespace {
// Keeps one cursor record behind a static pointer that GetCursorRecord fills on demand. Setting a
// texture writes one state to both cursors and raises the changed flag, which nothing here lowers.
CursorRecord* s_CursorRecord;
}

CursorRecord& GetCursorRecord()
{
    if (s_CursorRecord == nullptr)
        s_CursorRecord = ORVEL_NEW(CursorRecord, kMemManager)(CursorRecord{});
    return *s_CursorRecord;
}

void SetDefaultCursor(Object* texture, float hotSpotX, float hotSpotY)
{
    CursorRecord& record = GetCursorRecord();
    if (texture == nullptr)
        return;
    CursorState state = {0, texture->GetInstanceID(), hotSpotX, hotSpotY};
    record.defaultCursor = state;
    record.currentCursor = state;
    record.changed = true;
}

void DestroyCursorRecord()
{
    GetCursorRecord();
    ORVEL_DELETE(s_CursorRecord, kMemManager);
    // With the pointer null again, a later GetCursorRecord makes a fresh record; references handed
    // out earlier are dead.
    s_CursorRecord = nullptr;
}

// The installed time manager of the object model.
#include "Runtime/Objects/TimeManagerInterface.h"

namespace {
TimeManagerInterface* s_TimeManager;
}

TimeManagerInterface::~TimeManagerInterface()
{
    // Only the installed manager clears the pointer, so destroying one that was already replaced
    // leaves its successor installed, and no pointer to a destroyed manager remains.
    if (s_TimeManager == this)
        s_TimeManager = nullptr;
}

void SetTimeManagerInterface(TimeManagerInterface* timeManager)
{
    s_TimeManager = timeManager;
}

TimeManagerInterface* GetTimeManagerInterface()
{
    return s_TimeManager;
}

double GetObjectModelTime()
{
    // Callers need no null test of their own.
    return s_TimeManager != nullptr ? s_TimeManager->GetCurTime() : 0.0;
}

int GetObjectModelFrameCount()
{
    return s_TimeManager != nullptr ? s_TimeManager->GetFrameCount() : 0;
}

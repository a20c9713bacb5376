// One process-wide string, empty at start.
#include "Runtime/Core/Startup/CopyBuffer.h"

namespace {
EngineString s_CopyBuffer;
}

EngineString GetSystemCopyBuffer()
{
    return s_CopyBuffer;
}

void SetSystemCopyBuffer(const EngineString& text)
{
    s_CopyBuffer = text;
}

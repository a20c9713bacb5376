// One process-wide string, empty at start. It is never destroyed: text may still be held
// when the memory manager shuts down, and freeing it after that must not happen.
#include "Runtime/Core/Startup/CopyBuffer.h"

namespace {
EngineString& CopyBuffer()
{
    static EngineString* buffer = new EngineString();
    return *buffer;
}
}

EngineString GetSystemCopyBuffer()
{
    return CopyBuffer();
}

void SetSystemCopyBuffer(const EngineString& text)
{
    CopyBuffer() = text;
}

// Kit allocations with 16-byte alignment under the Physics label; kit reports into the log.
#include "Runtime/Physics/PhysicsKitCallbacks.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
const int kKitAlignment = 16;
}  // namespace

// The file, line, class and type given by the kit are dropped; the block is the same as one from
// malloc.
void* NovodexAllocator::mallocDebug(size_t size, const char*, int, const char*, int)
{
    return ORVEL_MALLOC_ALIGNED(kMemPhysics, size, kKitAlignment);
}

void* NovodexAllocator::malloc(size_t size)
{
    return ORVEL_MALLOC_ALIGNED(kMemPhysics, size, kKitAlignment);
}

// Label and alignment have to match those of malloc, since the kit resizes and frees blocks
// obtained there.
void* NovodexAllocator::realloc(void* memory, size_t size)
{
    return ORVEL_REALLOC_ALIGNED(kMemPhysics, memory, size, kKitAlignment);
}

void NovodexAllocator::free(void* memory)
{
    ORVEL_FREE(kMemPhysics, memory);
}

void ErrorStream::reportError(NxErrorCode code, const char* message, const char* file, int line)
{
    if (code == NXE_DB_WARNING)
        return;
    // A null file name is replaced by an empty string before it reaches the log.
    ReportLogMessage(message, 0, file != nullptr ? file : "", line, kLogModeError);
}

NxAssertResponse ErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    ReportLogMessage(message, 0, file != nullptr ? file : "", line, kLogModeAssert);
    // The kit carries on after a failed assertion; the log entry is the only trace.
    return NX_AR_CONTINUE;
}

void ErrorStream::print(const char* message)
{
    ReportLogMessage(message, 0, "", 0, kLogModeLog);
}

// The kit's allocator and error stream in effect, and its default allocator over the engine heap.
#include "Platform/PhysX/NxKitServices.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace nxkit {
namespace {

// Routes the kit's allocations and messages to whichever callbacks are registered. Two pairs of
// globals, one set by the SDK and one by cooking, are consulted anew on each call, so setting or
// clearing a pair takes effect at once. Allocator and stream fall back separately, and memory must
// be freed through the allocator that supplied it, even if another has since taken effect.
class DefaultAllocator : public NxUserAllocator {
public:
    // Inside the class, malloc names the member below, so labelled requests also land in
    // kMemPhysics; the label itself is dropped.
    void* mallocDebug(size_t size, const char*, int, const char*, int) override { return malloc(size); }
    void* malloc(size_t size) override { return ORVEL_MALLOC(kMemPhysics, size); }
    void* realloc(void* memory, size_t size) override { return ORVEL_REALLOC(kMemPhysics, memory, size); }
    void free(void* memory) override { ORVEL_FREE(kMemPhysics, memory); }
};

DefaultAllocator gDefaultAllocator;
NxUserAllocator* gSdkAllocator = nullptr;
NxUserOutputStream* gSdkOutput = nullptr;
NxUserAllocator* gCookingAllocator = nullptr;
NxUserOutputStream* gCookingOutput = nullptr;

NxUserOutputStream* CurrentOutput() { return gSdkOutput != nullptr ? gSdkOutput : gCookingOutput; }

}  // namespace

NxUserAllocator& CurrentAllocator()
{
    if (gSdkAllocator != nullptr)
        return *gSdkAllocator;
    if (gCookingAllocator != nullptr)
        return *gCookingAllocator;
    return gDefaultAllocator;
}

void SetSdkCallbacks(NxUserAllocator* allocator, NxUserOutputStream* output)
{
    gSdkAllocator = allocator;
    gSdkOutput = output;
}

void SetCookingCallbacks(NxUserAllocator* allocator, NxUserOutputStream* output)
{
    gCookingAllocator = allocator;
    gCookingOutput = output;
}

void ReportError(NxErrorCode code, const char* message, const char* file, int line)
{
    if (NxUserOutputStream* output = CurrentOutput())
        output->reportError(code, message, file, line);
}

void Print(const char* message)
{
    if (NxUserOutputStream* output = CurrentOutput())
        output->print(message);
}

const char* ShortFileName(const char* path)
{
    // Only '/' separates folders: "a/b.cpp" gives "b.cpp". The result points into path, so it
    // lives no longer than path does.
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace nxkit

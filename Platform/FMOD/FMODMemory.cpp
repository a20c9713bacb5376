// The installed memory hooks, read by every allocation of the sound system.
#include "Platform/FMOD/FMODMemory.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<FMOD_MEMORY_ALLOCCALLBACK> s_Alloc{nullptr};
std::atomic<FMOD_MEMORY_FREECALLBACK> s_Free{nullptr};
std::atomic<FMOD_MEMORY_TYPE> s_TypeMask{0};
std::atomic<int> s_Systems{0};

bool Hooked(FMOD_MEMORY_TYPE type)
{
    // Normal memory is type 0; it is hooked whenever any hook is installed for all types.
    const FMOD_MEMORY_TYPE mask = s_TypeMask.load();
    return s_Alloc.load() != nullptr && (type == FMOD_MEMORY_NORMAL ? mask == FMOD_MEMORY_ALL : (mask & type) != 0);
}
}  // namespace

namespace FMOD {
FMOD_RESULT Memory_Initialize(void* pool, int poollen, FMOD_MEMORY_ALLOCCALLBACK useralloc,
                              FMOD_MEMORY_REALLOCCALLBACK userrealloc, FMOD_MEMORY_FREECALLBACK userfree,
                              FMOD_MEMORY_TYPE memtypeflags)
{
    if (s_Systems.load() != 0)
        return FMOD_ERR_INITIALIZED;
    if (pool != nullptr || poollen != 0)
        return FMOD_ERR_UNSUPPORTED;
    if ((useralloc == nullptr) != (userfree == nullptr))
        return FMOD_ERR_INVALID_PARAM;
    (void)userrealloc;  // blocks never grow in place here; Buffer allocates anew
    s_Alloc = useralloc;
    s_Free = userfree;
    s_TypeMask = memtypeflags;
    return FMOD_OK;
}

namespace Memory {
void* Allocate(size_t size, FMOD_MEMORY_TYPE type)
{
    if (size == 0)
        size = 1;
    if (Hooked(type))
    {
        if (size > 0xFFFFFFFFu)
            return nullptr;
        return s_Alloc.load()(static_cast<unsigned int>(size), type, "");
    }
    return std::malloc(size);
}

void Free(void* pointer, FMOD_MEMORY_TYPE type)
{
    if (pointer == nullptr)
        return;
    if (Hooked(type))
        s_Free.load()(pointer, type, "");
    else
        std::free(pointer);
}

void AddSystemReference(int delta)
{
    s_Systems += delta;
}
}  // namespace Memory
}  // namespace FMOD

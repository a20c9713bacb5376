// Process-wide memory manager: routes every labelled request to its allocator.
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstdlib>

void* AllocateMemory(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    alignment = ((alignment - 1) | 15) + 1;
    size = (size + alignment - 1) / alignment * alignment;
    return aligned_alloc(alignment, size == 0 ? alignment : size);
}

void* AllocateMemoryAligned(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return AllocateMemory(size, alignment, label, kAllocateOptionNone, file, line);
}

void* ReallocateMemory(void* pointer, size_t size, int alignment, MemoryLabel label, int options,
                       const char* file, int line)
{
    return realloc(pointer, size);
}

void FreeMemory(void* pointer, MemoryLabel label)
{
    free(pointer);
}

void* operator new(size_t size, MemoryLabel label, int alignment, const char* file, int line) noexcept
{
    return AllocateMemory(size, alignment, label, kAllocateOptionNone, file, line);
}

void operator delete(void* pointer, MemoryLabel label, int alignment, const char* file, int line) noexcept
{
    FreeMemory(pointer, label);
}

// The allocator callback every allocation of the kit goes through; the engine supplies it.
#pragma once

#include <cstddef>

class NxUserAllocator {
public:
    virtual ~NxUserAllocator() = default;
    virtual void* mallocDebug(size_t size, const char* fileName, int line, const char* className, int memoryType) = 0;
    virtual void* malloc(size_t size) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;
    /// Checks that kit and engine share one heap; nothing to check in a statically linked kit.
    virtual void checkDLL() {}
};

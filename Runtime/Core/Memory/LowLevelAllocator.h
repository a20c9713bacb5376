// The system heap behind the engine's own allocators: each block carries its requested size
// in a 16-byte prefix, so the returned address keeps the system heap's 16-byte alignment.
#pragma once

#include <cstddef>

class LowLevelAllocator {
public:
    enum { kPrefixSize = 16 };

    /// Null when the system refuses (or the size overflows with the prefix).
    static void* Malloc(size_t size);
    /// Zeroed count * size bytes; null on overflow or refusal.
    static void* Calloc(size_t count, size_t size);
    /// Null allocates; on refusal null is returned and the old block stays valid.
    static void* Realloc(void* pointer, size_t size);
    static void Free(void* pointer);
    /// The size the block was requested with.
    static size_t GetSize(const void* pointer);
    /// A block at a multiple of `alignment` (a power of two), without size prefix; null when the
    /// system refuses. Freed with AlignedFree only.
    static void* AlignedMalloc(size_t size, size_t alignment);
    static void AlignedFree(void* pointer);
};

// System heap access with a size prefix.
#include "Runtime/Core/Memory/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Puts a 16-byte prefix holding the requested size in front of each malloc, calloc and realloc
// block and hands out the address just past it. StoreSize steps over the prefix and PrefixOf steps
// back, so the two must stay matched. Blocks of the aligned pair have no prefix and must not reach
// Free, Realloc or GetSize.
void* StoreSize(void* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    *static_cast<size_t*>(block) = size;
    return static_cast<char*>(block) + LowLevelAllocator::kPrefixSize;
}

void* PrefixOf(const void* pointer)
{
    return const_cast<char*>(static_cast<const char*>(pointer)) - LowLevelAllocator::kPrefixSize;
}

}  // namespace

void* LowLevelAllocator::Malloc(size_t size)
{
    if (size > size_t(PTRDIFF_MAX) - kPrefixSize)
        return nullptr;
    return StoreSize(malloc(size + kPrefixSize), size);
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    size_t total;
    // Calloc(3, 20) asks for 76 zeroed bytes and records 60.
    if (__builtin_mul_overflow(count, size, &total) || total > size_t(PTRDIFF_MAX) - kPrefixSize)
        return nullptr;
    return StoreSize(calloc(1, total + kPrefixSize), total);
}

void* LowLevelAllocator::Realloc(void* pointer, size_t size)
{
    if (pointer == nullptr)
        return Malloc(size);
    if (size > size_t(PTRDIFF_MAX) - kPrefixSize)
        return nullptr;
    // The prefix is rewritten only on success, so after a refusal the old block still reports its
    // old size.
    return StoreSize(realloc(PrefixOf(pointer), size + kPrefixSize), size);
}

void LowLevelAllocator::Free(void* pointer)
{
    if (pointer)
        free(PrefixOf(pointer));
}

size_t LowLevelAllocator::GetSize(const void* pointer)
{
    return *static_cast<const size_t*>(PrefixOf(pointer));
}

void* LowLevelAllocator::AlignedMalloc(size_t size, size_t alignment)
{
    void* block = nullptr;
    // posix_memalign rejects alignments smaller than a pointer.
    if (posix_memalign(&block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) != 0)
        return nullptr;
    return block;
}

void LowLevelAllocator::AlignedFree(void* pointer)
{
    free(pointer);
}

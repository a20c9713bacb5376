// System heap wrapper with exact ownership.
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

// Serves blocks straight from the system heap and marks each live address in m_LiveBlocks, so
// ownership can be answered from the table alone. An address is marked after the heap hands it out
// and unmarked before it goes back, so a thread that receives the same address next keeps its own
// mark. m_Mutex guards the table.
void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment)
{
    if (size > size_t(PTRDIFF_MAX))  // no object can be this large; the system is not asked
        return nullptr;
    void* block;
    if (alignment <= 16)
        block = malloc(size);
    else if (size > SIZE_MAX - 2 * size_t(alignment))
        return nullptr;
    else {
        // Alignment 48 gives 47, whose highest set bit is bit 5, so the boundary is 64; a size of
        // 100 is then rounded up to 128, a multiple of it.
        size_t boundary = size_t(1) << (64 - __builtin_clzll(size_t(alignment) - 1));  // a power of two
        block = aligned_alloc(boundary, (size + boundary - 1) & ~(boundary - 1));
    }
    if (block == nullptr)
        return nullptr;
    bool registered;
    {
        MutexLocker lock(m_Mutex);
        registered = m_LiveBlocks.Insert(block);
    }
    // Contains and TryDeallocate could not recognise an unmarked block, so a failed mark counts as
    // a failed allocation.
    if (!registered) {
        free(block);
        return nullptr;
    }
    return block;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size > size_t(PTRDIFF_MAX))
        return nullptr;
    // realloc keeps only malloc's alignment, so larger ones move by hand; on failure the old block
    // stays valid and marked.
    if (alignment > 16) {
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        size_t oldSize = GetSystemBlockSize(pointer);
        memcpy(moved, pointer, oldSize < size ? oldSize : size);
        Deallocate(pointer);
        return moved;
    }
    // Unmarked before the system call: once realloc has run, the old address may be handed to
    // another thread, whose mark must survive.
    {
        MutexLocker lock(m_Mutex);
        m_LiveBlocks.Erase(pointer);
    }
    void* block = realloc(pointer, size);
    MutexLocker lock(m_Mutex);
    if (block == nullptr) {
        m_LiveBlocks.Insert(pointer);
        return nullptr;
    }
    if (!m_LiveBlocks.Insert(block)) {
        free(block);
        return nullptr;
    }
    return block;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    {
        MutexLocker lock(m_Mutex);
        m_LiveBlocks.Erase(pointer);
    }
    free(pointer);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* pointer)
{
    {
        MutexLocker lock(m_Mutex);
        // Erase doubles as the ownership test: a pointer without a mark never reaches free.
        if (!m_LiveBlocks.Erase(pointer))
            return false;
    }
    free(pointer);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* pointer)
{
    MutexLocker lock(m_Mutex);
    return m_LiveBlocks.Contains(pointer);
}

size_t IphoneNewLabelAllocator::GetSystemBlockSize(const void* pointer)
{
    return malloc_usable_size(const_cast<void*>(pointer));
}

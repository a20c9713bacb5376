// Bubble-backed block pool and the registry of process-lifetime pools.
#include "Runtime/Core/Memory/MemoryPool.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/AddressSanitizer.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Strings/FormatString.h"

namespace {

// Blocks need not be pointer-aligned (12-byte blocks), so links are copied bytewise.
inline void* ReadLink(const void* block)
{
    void* next;
    memcpy(&next, block, sizeof(next));
    return next;
}

inline void WriteLink(void* block, void* next)
{
    memcpy(block, &next, sizeof(next));
}

// Null until the start-up callback or the first registration, whichever comes first, and null
// again after clean-up.
dynamic_array<MemoryPool*>* s_MemoryPoolRegistry = nullptr;

}  // namespace

// The block count is derived from the raised block size, not the argument, and any remainder stays
// unused: 12-byte blocks in a 4096-byte bubble give 341 blocks and 4 spare bytes.
MemoryPool::MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < int(sizeof(void*)) ? int(sizeof(void*)) : blockSize)
    , m_BubbleSize(bubbleSize)
    , m_BlocksPerBubble(bubbleSize / m_BlockSize)
    , m_Bubbles(label)
    , m_HeadOfFreeList(nullptr)
    , m_AllowGrowth(true)
    , m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > size_t(m_BlockSize)) {
        ErrorString(FormatString("requested larger amount than block size! requested: %d, blocksize: %d", int(size),
                                 m_BlockSize)
                        .c_str());
        return nullptr;
    }
    if (m_HeadOfFreeList == nullptr)
        AllocateBubble();
    // AllocateBubble returns no status; a list that is still empty is how its failure shows.
    if (m_HeadOfFreeList == nullptr)
        return nullptr;
    void* block = m_HeadOfFreeList;
    m_HeadOfFreeList = ReadLink(block);
    return block;
}

void MemoryPool::AllocateBubble()
{
    // A bubble smaller than one block holds none, and the last link below would then be written in
    // front of it.
    if (!m_AllowGrowth || m_BlocksPerBubble <= 0)
        return;
    char* bubble = static_cast<char*>(
        AllocateMemory(size_t(m_BubbleSize), 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (bubble == nullptr) {
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles.push_back(bubble);
    // Links run in address order, so three 16-byte blocks chain 0 to 16 to 32, and the last takes
    // the old head.
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i)
        WriteLink(bubble + size_t(i) * m_BlockSize, bubble + size_t(i + 1) * m_BlockSize);
    WriteLink(bubble + size_t(m_BlocksPerBubble - 1) * m_BlockSize, m_HeadOfFreeList);
    m_HeadOfFreeList = bubble;
}

// The block must come from this pool and be freed once; freeing it twice in a row would link it to
// itself.
void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    ScrubFreedBlock(block, size_t(m_BlockSize));
    // Written after the scrub, so the scrub cannot destroy the link.
    WriteLink(block, m_HeadOfFreeList);
    m_HeadOfFreeList = block;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        FreeMemory(bubble, m_Label);
    m_Bubbles.clear();
    // The free list lived inside the bubbles, so its head must go with them; the next Allocate
    // starts a new bubble.
    m_HeadOfFreeList = nullptr;
}

void RegisterMemoryPool(MemoryPool* pool)
{
    // Lets a pool register before the start-up callback has run; that callback then keeps the
    // existing registry.
    if (s_MemoryPoolRegistry == nullptr)
        CreateMemoryPoolRegistry();
    s_MemoryPoolRegistry->push_back(pool);
}

void CreateMemoryPoolRegistry()
{
    if (s_MemoryPoolRegistry == nullptr)
        s_MemoryPoolRegistry = ORVEL_NEW(dynamic_array<MemoryPool*>, kMemPoolAlloc)(kMemPoolAlloc);
}

void DestroyMemoryPoolRegistry()
{
    if (s_MemoryPoolRegistry == nullptr)
        return;
    for (MemoryPool* pool : *s_MemoryPoolRegistry)
        ORVEL_DELETE(pool, kMemPoolAlloc);  // frees its bubbles and their array
    ORVEL_DELETE(s_MemoryPoolRegistry, kMemPoolAlloc);
    s_MemoryPoolRegistry = nullptr;
}

size_t GetRegisteredMemoryPoolCount()
{
    return s_MemoryPoolRegistry ? s_MemoryPoolRegistry->size() : 0;
}

ORVEL_RUNTIME_CALLBACKS(MemoryPoolRegistry, CreateMemoryPoolRegistry, DestroyMemoryPoolRegistry, 0);

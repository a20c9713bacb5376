#include "Runtime/AnimatorCore/PlenwickAllocators.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <new>

namespace plenwick {
namespace memory {

namespace {
const uintptr_t kBlockDataAlignment = 16;

uintptr_t AlignUp(uintptr_t address, uintptr_t alignment)
{
    return (address + alignment - 1) & ~(alignment - 1);
}
}

void* PlenwickAllocator::Allocate(uint32_t size, uint32_t alignment)
{
    return AllocateMemory(size, int(alignment), m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void PlenwickAllocator::Deallocate(void* pointer)
{
    FreeMemory(pointer, m_Label);
}

ChainedAllocator::ChainedAllocator(uint32_t blockSize, Allocator* blockSource)
    : m_BlockSize(blockSize), m_BlockSource(blockSource)
{
}

ChainedAllocator::Block* ChainedAllocator::NewBlock(uint32_t capacity)
{
    // The header, the worst-case gap to the aligned data, then the data.
    const size_t bytes = sizeof(Block) + kBlockDataAlignment - 1 + capacity;
    void* memory = m_BlockSource
                       ? m_BlockSource->Allocate(uint32_t(bytes), kBlockDataAlignment)
                       : AllocateMemory(bytes, int(kBlockDataAlignment), kMemAnimation, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = new (memory) Block;
    block->next = nullptr;
    block->data = reinterpret_cast<uint8_t*>(AlignUp(reinterpret_cast<uintptr_t>(memory) + sizeof(Block), kBlockDataAlignment));
    block->capacity = capacity;
    return block;
}

void ChainedAllocator::FreeBlock(Block* block)
{
    if (m_BlockSource)
        m_BlockSource->Deallocate(block);
    else
        FreeMemory(block, kMemAnimation);
}

void* ChainedAllocator::Allocate(uint32_t size, uint32_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (m_FirstBlock == nullptr)
    {
        m_FirstBlock = m_CurrentBlock = NewBlock(m_BlockSize);
        if (m_FirstBlock == nullptr)
            return nullptr;
        m_Next = m_FirstBlock->data;
    }
    // The allocation must end inside the block once aligned; a fresh block's data is 16-aligned,
    // so larger alignments need their gap in its capacity.
    uintptr_t result = AlignUp(reinterpret_cast<uintptr_t>(m_Next), alignment);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_CurrentBlock->data) + m_CurrentBlock->capacity;
    if (result + size > end)
    {
        const uint32_t gap = alignment > kBlockDataAlignment ? alignment - 1 : 0;
        Block* block = NewBlock(std::max(m_BlockSize, size + gap));
        if (block == nullptr)
            return nullptr;
        block->next = m_CurrentBlock->next;
        m_CurrentBlock->next = block;
        m_CurrentBlock = block;
        result = AlignUp(reinterpret_cast<uintptr_t>(block->data), alignment);
    }
    m_Next = reinterpret_cast<uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}

void ChainedAllocator::Reserve(uint32_t size)
{
    if (size == 0)
        return;
    if (m_FirstBlock == nullptr)
    {
        m_FirstBlock = m_CurrentBlock = NewBlock(size);
        if (m_FirstBlock == nullptr)
            return;
    }
    else
    {
        Block* block = NewBlock(std::max(m_BlockSize, size));
        if (block == nullptr)
            return;
        block->next = m_CurrentBlock->next;
        m_CurrentBlock->next = block;
        m_CurrentBlock = block;
    }
    m_Next = m_CurrentBlock->data;
}

void* InPlaceAllocator::Allocate(uint32_t size, uint32_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    const uintptr_t result = AlignUp(reinterpret_cast<uintptr_t>(m_Next), alignment);
    if (result < reinterpret_cast<uintptr_t>(m_Next) || result > reinterpret_cast<uintptr_t>(m_End) ||
        size > reinterpret_cast<uintptr_t>(m_End) - result)
        return nullptr;
    m_Next = reinterpret_cast<uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}

void ChainedAllocator::Release()
{
    Block* block = m_FirstBlock;
    while (block != nullptr)
    {
        Block* next = block->next;
        FreeBlock(block);
        block = next;
    }
    m_FirstBlock = m_CurrentBlock = nullptr;
    m_Next = nullptr;
}

} // namespace memory
} // namespace plenwick

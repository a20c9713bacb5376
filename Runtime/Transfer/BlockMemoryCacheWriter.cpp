// Block list management of the instantiation sink.
#include "Runtime/Transfer/BlockMemoryCacheWriter.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

// Stores written data in separately allocated 256-byte blocks, reached through a list of
// addresses. LockBlock extends the list on demand, and FinishWriting trims it to the final length.
// Both go through ResizeBlocks, as does the destructor, so growing the list moves only the
// addresses and never a block already handed out.
BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label), m_Blocks(label)
{
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    // Surplus blocks must be freed while the list still holds their addresses.
    for (size_t i = count; i < m_Blocks.size(); ++i)
        ORVEL_FREE(m_Label, m_Blocks[i]);
    const size_t existing = m_Blocks.size() < count ? m_Blocks.size() : count;
    if (count > m_Blocks.capacity())
        m_Blocks.reserve(m_Blocks.capacity() * 2 >= count ? m_Blocks.capacity() * 2 : count);
    m_Blocks.resize_uninitialized(count);
    for (size_t i = existing; i < count; ++i)
        m_Blocks[i] = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(m_Label, kBlockSize, 16));
}

bool BlockMemoryCacheWriter::FinishWriting(size_t size)
{
    m_Length = int32_t(size);
    // There is always at least one block: length 0 keeps 1, 256 keeps 2 and 600 keeps 3.
    ResizeBlocks(size / kBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    if (block + 1 > m_Blocks.size())
        ResizeBlocks(block + 1);
    *begin = m_Blocks[block];
    *end = *begin != nullptr ? *begin + kBlockSize : nullptr;
    ++m_LockCount;
}

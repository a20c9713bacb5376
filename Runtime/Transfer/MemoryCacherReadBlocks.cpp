// Block source over caller-owned memory blocks.
#include "Runtime/Transfer/MemoryCacherReadBlocks.h"

#include <algorithm>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize)
    : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize)
{
}

void MemoryCacherReadBlocks::ReadRange(void* destination, size_t position, size_t size)
{
    ReadRangeByBlocks(*this, destination, position, size);
}

void MemoryCacherReadBlocks::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    // A block index past the end (a stream positioned exactly at the end) has no memory.
    const size_t blockStart = block * m_BlockSize;
    if (m_Blocks == nullptr || blockStart >= m_Length)
    {
        *begin = nullptr;
        *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(m_BlockSize, m_Length - blockStart);
}

const uint8_t* MemoryCacherReadBlocks::GetAddressOfMemory()
{
    return m_Blocks && m_Length > 0 ? m_Blocks[0] : nullptr;
}

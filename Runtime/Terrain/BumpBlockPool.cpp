/*
 * Serves each request from the last block by moving its fill pointer past an alignment gap and the
 * bytes asked for, and appends a block when the rest is too short. Earlier blocks are not searched
 * again, so their unused tails stay idle until Reset.
 */
#include "Runtime/Terrain/BumpBlockPool.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
const size_t kBlockAlignment = 16;

// With fill at 0x1008 and alignment 16 the gap is (16 - 8) & 15 = 8; at 0x1010 the outer mask
// turns 16 into 0.
size_t AlignmentGap(const uint8_t* fill, size_t alignment)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(fill);
    return size_t((alignment - (address & (alignment - 1))) & (alignment - 1));
}
}  // namespace

void BumpBlockPool::AddBlock(size_t request)
{
    Block block;
    block.size = std::max(m_BlockSize, request);
    block.label = m_Label;
    block.data = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(m_Label, block.size, kBlockAlignment));
    block.fill = block.data;
    m_Blocks.push_back(block);
}

void* BumpBlockPool::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    // Block data is 16-aligned: only a larger alignment needs room for its gap.
    const size_t request = size + (alignment > kBlockAlignment ? alignment : 0);
    if (m_Blocks.empty())
        AddBlock(request);
    Block* block = &m_Blocks.back();
    size_t gap = AlignmentGap(block->fill, alignment);
    if (gap + size > block->size - size_t(block->fill - block->data))
    {
        AddBlock(request);
        block = &m_Blocks.back();
        gap = AlignmentGap(block->fill, alignment);
    }
    uint8_t* result = block->fill + gap;
    block->fill = result + size;
    return result;
}

void BumpBlockPool::Reset(bool freeAll)
{
    // Without this return, resize(1) below would create a block that has no memory.
    if (m_Blocks.empty())
        return;
    const size_t keep = freeAll ? 0 : 1;
    for (size_t i = keep; i < m_Blocks.size(); ++i)
        ORVEL_FREE(m_Blocks[i].label, m_Blocks[i].data);
    m_Blocks.resize(keep);
    if (keep == 1)
        m_Blocks[0].fill = m_Blocks[0].data;
}

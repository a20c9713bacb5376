// Memory handed out by bumping a fill pointer through fixed-size blocks and given back only in
// bulk: the tree renderer keeps every one of its mesh-tree renderers in one. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabel.h"

class BumpBlockPool {
public:
    BumpBlockPool(size_t blockSize, MemoryLabel label) : m_BlockSize(blockSize), m_Label(label) {}
    /// Frees every block.
    ~BumpBlockPool() { Reset(true); }
    BumpBlockPool(const BumpBlockPool&) = delete;
    BumpBlockPool& operator=(const BumpBlockPool&) = delete;

    /// `size` bytes aligned to `alignment` (a power of two), in the last block or a new one (a
    /// request larger than a block gets a block of its own size).
    void* Allocate(size_t size, size_t alignment);
    /// Frees every block; with freeAll false the first stays, empty.
    void Reset(bool freeAll);
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    struct Block {
        uint8_t* data;
        uint8_t* fill;
        size_t size;
        MemoryLabel label;
    };
    void AddBlock(size_t request);

    std::vector<Block> m_Blocks;
    size_t m_BlockSize;
    MemoryLabel m_Label;
};

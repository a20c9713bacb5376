// The allocators of the animator core's records (the interface lives with the transfers that carry
// it): one on the memory manager, one that carves allocations out of a chain of large blocks and
// frees them all at once, and one that bumps through a single buffer it is given. An allocator is
// used by one thread at a time.
#pragma once

#include "Runtime/Core/Memory/MemoryLabel.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstddef>
#include <cstdint>

namespace plenwick {
namespace memory {

/// Every block from the memory manager under one label; running out of memory ends in the
/// memory manager's report.
class PlenwickAllocator : public Allocator {
public:
    explicit PlenwickAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(uint32_t size, uint32_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    MemoryLabel m_Label;
};

/// Pointer-bump allocation in a chain of blocks; memory comes back only with Release.
class ChainedAllocator : public Allocator {
public:
    /// A block of the chain: its header, then `capacity` bytes from `data` (16-byte aligned).
    struct Block {
        Block* next;
        uint8_t* data;
        uint32_t capacity;
    };

    /// Blocks come from `blockSource` when one is given (tests place them), else from the memory
    /// manager under the animation label.
    explicit ChainedAllocator(uint32_t blockSize, Allocator* blockSource = nullptr);
    ~ChainedAllocator() { Release(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(uint32_t size, uint32_t alignment) override;
    /// Does nothing.
    void Deallocate(void*) override {}
    /// Starts a block of at least `size` bytes (exactly `size` for the first block) so that a blob
    /// of known size lands in one block; nothing for 0.
    void Reserve(uint32_t size);
    /// Frees every block; the allocator can be used again.
    void Release();

    uint32_t GetBlockSize() const { return m_BlockSize; }
    const Block* GetFirstBlock() const { return m_FirstBlock; }

private:
    Block* NewBlock(uint32_t capacity);
    void FreeBlock(Block* block);

    Block* m_FirstBlock = nullptr;
    Block* m_CurrentBlock = nullptr;
    uint8_t* m_Next = nullptr;
    uint32_t m_BlockSize;
    Allocator* m_BlockSource;
};

/// Pointer-bump allocation inside one caller-owned buffer; null once a block would pass its end.
class InPlaceAllocator : public Allocator {
public:
    InPlaceAllocator(void* buffer, size_t size)
        : m_Begin(static_cast<uint8_t*>(buffer)), m_Next(m_Begin), m_End(m_Begin + size)
    {
    }

    void* Allocate(uint32_t size, uint32_t alignment) override;
    /// Does nothing.
    void Deallocate(void*) override {}

    size_t GetUsedSize() const { return size_t(m_Next - m_Begin); }

private:
    uint8_t* m_Begin;
    uint8_t* m_Next;
    uint8_t* m_End;
};

} // namespace memory
} // namespace plenwick

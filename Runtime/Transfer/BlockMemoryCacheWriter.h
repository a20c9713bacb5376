// In-memory block sink of instantiation: 256-byte blocks reused from object to object, so a copy
// of a whole hierarchy holds only the blocks of its largest object.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Transfer/CacheWriterBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    enum { kBlockSize = 256 };

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;

    /// Records the length and keeps exactly length / 256 + 1 blocks.
    bool FinishWriting(size_t size) override;
    /// Makes sure the block exists; counts the lock.
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    std::string GetSourcePath() const override { return "MemoryStream"; }
    size_t GetLength() const override { return size_t(m_Length); }

    /// Room for this many block addresses.
    void ReserveBlocks(size_t count) { m_Blocks.reserve(count); }
    uint8_t** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int GetLockCount() const { return m_LockCount; }

private:
    /// Frees the blocks from index `count` on and allocates the missing ones below it.
    void ResizeBlocks(size_t count);

    int32_t m_Length = 0;
    int32_t m_LockCount = 0;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};

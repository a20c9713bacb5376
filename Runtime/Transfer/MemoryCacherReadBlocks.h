// Block source over blocks already in memory (memory-loaded serialized files); copies nothing.
#pragma once

#include "Runtime/Transfer/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    /// `blocks` (not owned) holds one pointer per block of `blockSize` bytes covering `length` bytes;
    /// it may be null when `length` is 0.
    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize);

    void ReadRange(void* destination, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    std::string GetSourcePath() const override { return "none"; }
    size_t GetSourceLength() const override { return m_Length; }
    const uint8_t* GetAddressOfMemory() override;

private:
    uint8_t** m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};

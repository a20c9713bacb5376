// Test helpers: block sources and sinks over byte vectors that record what the cursors ask of them.
#pragma once

#include "Runtime/Transfer/CacheWriterBase.h"
#include "Runtime/Transfer/MemoryCacherReadBlocks.h"

#include <utility>
#include <vector>

// The block pointers of a byte vector, built before the source that refers to them.
struct BlockPointers
{
    BlockPointers(std::vector<uint8_t>& bytes, size_t blockSize)
    {
        for (size_t start = 0; start < bytes.size(); start += blockSize)
            pointers.push_back(bytes.data() + start);
    }
    uint8_t** Data() { return pointers.empty() ? nullptr : pointers.data(); }
    std::vector<uint8_t*> pointers;
};

// A memory source over a byte vector that counts what the stream asks of it.
class CountingSource : private BlockPointers, public MemoryCacherReadBlocks
{
public:
    CountingSource(std::vector<uint8_t>& bytes, size_t blockSize)
        : BlockPointers(bytes, blockSize), MemoryCacherReadBlocks(Data(), bytes.size(), blockSize)
    {
    }
    void ReadRange(void* destination, size_t position, size_t size) override
    {
        rangeReads.push_back({position, size});
        MemoryCacherReadBlocks::ReadRange(destination, position, size);
    }
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override
    {
        locks.push_back(block);
        MemoryCacherReadBlocks::LockBlock(block, begin, end);
    }

    std::vector<std::pair<size_t, size_t>> rangeReads;
    std::vector<size_t> locks;
};

// A sink over a byte vector with fixed-size blocks.
class VectorSink : public CacheWriterBase
{
public:
    explicit VectorSink(size_t blockSize) : m_BlockSize(blockSize) {}
    bool FinishWriting(size_t size) override
    {
        bytes.resize(size);
        finishedSize = size;
        return true;
    }
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override
    {
        locks.push_back(block);
        if (bytes.size() < (block + 1) * m_BlockSize)
            bytes.resize((block + 1) * m_BlockSize);
        *begin = bytes.data() + block * m_BlockSize;
        *end = *begin + m_BlockSize;
    }
    void UnlockBlock(size_t) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    std::string GetSourcePath() const override { return "MemoryStream"; }
    size_t GetLength() const override { return bytes.size(); }

    std::vector<uint8_t> bytes;
    std::vector<size_t> locks;
    size_t finishedSize = 0;

private:
    size_t m_BlockSize;
};


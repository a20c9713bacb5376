// Block sink over a caller-owned byte vector, for object copies through memory: 256-byte blocks,
// the vector growing as blocks are locked and trimmed to the exact size when writing ends.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Transfer/CacheWriterBase.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    enum { kBlockSize = 256 };

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}

    /// Sets the size to the total and shrinks the capacity to it (when the vector owns its storage).
    bool FinishWriting(size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    std::string GetSourcePath() const override { return "MemoryStream"; }
    size_t GetLength() const override { return m_Bytes.size(); }

    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<uint8_t>& m_Bytes;
    int m_LockCount = 0;
};

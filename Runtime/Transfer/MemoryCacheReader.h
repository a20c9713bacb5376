// Block source over a caller-owned byte vector, for object copies through memory: 256-byte blocks
// handed out in place.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Transfer/CacheReaderBase.h"

// Lends out pointers straight into the caller's vector and counts the locks outstanding.
class MemoryCacheReader : public CacheReaderBase
{
public:
    enum { kBlockSize = 256 };

    explicit MemoryCacheReader(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}

    void ReadRange(void* destination, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    // LockBlock counts even a block past the end that yields null, so such a lock needs its unlock
    // too.
    void UnlockBlock(size_t block) override { --m_LockCount; }
    size_t GetBlockSize() const override { return kBlockSize; }
    std::string GetSourcePath() const override { return "MemoryStream"; }
    size_t GetSourceLength() const override { return m_Bytes.size(); }
    const uint8_t* GetAddressOfMemory() override { return m_Bytes.data(); }

    int GetLockCount() const { return m_LockCount; }

private:
    // The vector must outlive the reader and must not be reallocated while a block is in use.
    dynamic_array<uint8_t>& m_Bytes;
    int m_LockCount = 0;
};

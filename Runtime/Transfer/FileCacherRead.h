// Block source over a file on disk with a small least-recently-used block cache. It belongs to
// one serialized file and is used under the persistent manager's lock.
#pragma once

#include "Runtime/Core/Files/File.h"
#include "Runtime/Transfer/CacheReaderBase.h"

#include <map>

class FileCacherRead : public CacheReaderBase
{
public:
    /// Opens the file for reading; on failure logs an error and stays usable with length 0.
    FileCacherRead(const std::string& path, size_t blockSize, size_t maxCachedBlocks);
    ~FileCacherRead() override;

    /// Reads straight from the file, bypassing the cache; bytes past the end read as zeros.
    void ReadRange(void* destination, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    std::string GetSourcePath() const override { return m_Path; }
    size_t GetSourceLength() const override { return m_FileSize; }

    /// Blocks currently held (tests and statistics).
    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(size_t block) const { return m_Blocks.count(block) != 0; }

private:
    struct CachedBlock
    {
        uint8_t* data = nullptr;
        int lockCount = 0;
        uint32_t lastUse = 0;
    };

    /// Frees the unlocked block used longest ago; nothing when every block is locked.
    void EvictLeastRecentlyUsed();
    size_t ValidBytesInBlock(size_t block) const;

    std::map<size_t, CachedBlock> m_Blocks;
    size_t m_BlockSize;
    size_t m_MaxCachedBlocks;
    size_t m_FileSize = 0;
    uint32_t m_UseCounter = 0;
    std::string m_Path;
    File m_File;
};

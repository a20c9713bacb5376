// File block source with its least-recently-used cache.
#include "Runtime/Transfer/FileCacherRead.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <algorithm>
#include <cstring>

// Serves a file as fixed-size blocks, keeping recently used ones in a map keyed by block index.
// LockBlock loads a missing block and pins it with a count; UnlockBlock lowers the count, and
// blocks at zero may be evicted. ReadRange goes straight to the file and leaves the cache alone.
FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, size_t maxCachedBlocks)
    : m_BlockSize(blockSize), m_MaxCachedBlocks(maxCachedBlocks), m_Path(MakeAbsolutePath(path))
{
    const int64_t length = GetFileLength(m_Path);
    if (!m_File.Open(m_Path, kReadPermission, kFileOpenSilent))
    {
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()).c_str());
        return;
    }
    // Sizes are 32-bit in serialized files; a longer file is not one of ours.
    m_FileSize = length > 0 && length <= int64_t(UINT32_MAX) ? size_t(length) : 0;
}

FileCacherRead::~FileCacherRead()
{
    // Buffers are freed whatever their lock count, so pointers from LockBlock must not be used
    // after this.
    for (auto& entry : m_Blocks)
        ORVEL_FREE(kMemFile, entry.second.data);
    m_Blocks.clear();
    if (m_File.IsOpen())
        m_File.Close();
}

size_t FileCacherRead::ValidBytesInBlock(size_t block) const
{
    const size_t start = block * m_BlockSize;
    // For a 1000-byte file in 256-byte blocks, block 3 starts at 768 and has 232 valid bytes;
    // block 4 has none.
    return start < m_FileSize ? std::min(m_BlockSize, m_FileSize - start) : 0;
}

void FileCacherRead::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
    {
        // When all blocks are locked nothing is evicted, and the map grows past its limit until
        // UnlockBlock brings it back.
        if (m_Blocks.size() >= m_MaxCachedBlocks)
            EvictLeastRecentlyUsed();
        uint8_t* data = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemFile, m_BlockSize, 16));
        if (data == nullptr)
        {
            *begin = nullptr;
            *end = nullptr;
            return;
        }
        const size_t valid = ValidBytesInBlock(block);
        size_t read = 0;
        if (valid > 0 && m_File.IsOpen())
            read = m_File.Read(int64_t(block) * int64_t(m_BlockSize), data, valid);
        // A file that shrank since it was opened reads as zeros rather than stale heap bytes.
        std::memset(data + read, 0, m_BlockSize - read);
        found = m_Blocks.emplace(block, CachedBlock()).first;
        found->second.data = data;
    }
    CachedBlock& cached = found->second;
    m_UseCounter += 1;
    cached.lastUse = m_UseCounter;
    // Locks nest: a block locked twice stays pinned until it is unlocked twice.
    cached.lockCount += 1;
    *begin = cached.data;
    *end = cached.data + ValidBytesInBlock(block);
}

void FileCacherRead::UnlockBlock(size_t block)
{
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
        return;
    found->second.lockCount -= 1;
    // With a limit of 2 and blocks 0, 1 and 2 locked, releasing block 0 evicts it at once; within
    // the limit, released blocks stay cached.
    if (found->second.lockCount == 0 && m_Blocks.size() > m_MaxCachedBlocks)
        EvictLeastRecentlyUsed();
}

void FileCacherRead::EvictLeastRecentlyUsed()
{
    auto oldest = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        if (it->second.lockCount == 0 && (oldest == m_Blocks.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    }
    if (oldest == m_Blocks.end())
        return;
    // The map entry holds a raw pointer, so the buffer is freed before the entry is erased.
    ORVEL_FREE(kMemFile, oldest->second.data);
    m_Blocks.erase(oldest);
}

void FileCacherRead::ReadRange(void* destination, size_t position, size_t size)
{
    // The position is tested first because the subtraction is unsigned: position 1200 in a
    // 1000-byte file would wrap to a huge remainder and pass.
    if (position > m_FileSize || m_FileSize - position < size)
        ErrorString("m_FileSize - position < size");
    size_t read = 0;
    if (size > 0 && m_File.IsOpen())
        read = m_File.Read(int64_t(position), destination, size);
    if (read < size)
        std::memset(static_cast<uint8_t*>(destination) + read, 0, size - read);
}

// Block sources for reading: a source hands out fixed-size blocks of a file or of memory by
// block index; the stream cursors and the serialized-file reader read through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Abstract block source. Block b covers source positions [b * blockSize, (b + 1) * blockSize);
/// the last block may hold fewer valid bytes. A block past the end locks as an empty range.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}

    /// Copies `size` bytes starting at `position` into `destination`.
    virtual void ReadRange(void* destination, size_t position, size_t size) = 0;
    /// Makes a block available: `begin` is its first byte, `end` one past its last valid byte.
    virtual void LockBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    /// Path name of the source, for messages.
    virtual std::string GetSourcePath() const = 0;
    virtual size_t GetSourceLength() const = 0;
    /// Start of the source when it lies in one piece of memory; the base logs an error and returns null.
    virtual const uint8_t* GetAddressOfMemory();
};

/// Copies [position, position + size) block by block: each block is locked, the part of the range
/// inside it copied, and unlocked. Bytes that no block holds are left as zeros.
void ReadRangeByBlocks(CacheReaderBase& source, void* destination, size_t position, size_t size);

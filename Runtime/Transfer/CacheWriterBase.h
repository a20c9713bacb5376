// Block sinks for writing: a sink hands out fixed-size blocks by index for the stream writer to
// fill and is told the final size when writing ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Abstract block sink. Block sizes are multiples of 4.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}

    /// The final size of what was written; false when the sink could not complete.
    virtual bool FinishWriting(size_t size) = 0;
    /// Writes a range directly; the base does not support it and returns false.
    virtual bool WriteRange(const void* source, size_t position, size_t size);
    virtual void LockBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual std::string GetSourcePath() const = 0;
    /// Length written so far.
    virtual size_t GetLength() const = 0;
    /// The base logs an error and returns null.
    virtual uint8_t* GetAddressOfMemory();
};

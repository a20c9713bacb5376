// The byte cursor every binary write goes through: it fills the blocks of a sink, writing small
// values inline and crossing block boundaries on a slow path. One writer serves one thread.
#pragma once

#include "Runtime/Transfer/CacheWriterBase.h"

#include <cstring>

class CacheStreamWriter
{
public:
    CacheStreamWriter() = default;
    ~CacheStreamWriter();
    CacheStreamWriter(const CacheStreamWriter&) = delete;
    CacheStreamWriter& operator=(const CacheStreamWriter&) = delete;

    /// Locks block 0 of the sink and puts the cursor at its start.
    void InitWrite(CacheWriterBase& sink);
    /// Releases the block and tells the sink the total size; false when the sink fails.
    bool FinishWriting();

    template <class T>
    void Write(const T& value)
    {
        // A write that would exactly fill the block takes the slow path, which moves on to the next.
        if (m_Offset + sizeof(T) < m_BlockValid)
        {
            std::memcpy(m_BlockBegin + m_Offset, &value, sizeof(T));
            m_Offset += sizeof(T);
        }
        else
            WriteSlow(&value, sizeof(T));
    }
    void WriteSlow(const void* source, size_t size);
    void WriteDirect(const void* source, size_t size);
    void SetPosition(size_t position);
    size_t GetPosition() const { return m_BlockStart + m_Offset; }
    /// Writes zero bytes up to the next multiple of 4.
    void Align();

    CacheWriterBase* GetSink() const { return m_Sink; }

private:
    void LockBlockAt(size_t block);
    void UnlockCurrentBlock();

    CacheWriterBase* m_Sink = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    size_t m_BlockValid = 0;
    size_t m_Offset = 0;
    size_t m_BlockStart = 0;
    long long m_BlockIndex = -1;
    size_t m_BlockSize = 0;
    bool m_Failed = false;
};

// Slow paths of the write cursor.
#include "Runtime/Transfer/CacheStreamWriter.h"

#include <algorithm>

// Moves a write cursor over the blocks of a sink, holding at most one block locked. A write that
// would reach or pass the block's end goes through WriteSlow, which copies what fits and lets
// SetPosition swap blocks. InitWrite must run before the other calls, because SetPosition divides
// by the block size it fetches.
CacheStreamWriter::~CacheStreamWriter()
{
    UnlockCurrentBlock();
}

void CacheStreamWriter::InitWrite(CacheWriterBase& sink)
{
    // A block still held from an earlier run must go back to the old sink, so this comes before
    // m_Sink changes.
    UnlockCurrentBlock();
    m_Sink = &sink;
    m_BlockSize = sink.GetBlockSize();
    m_Failed = false;
    LockBlockAt(0);
    m_Offset = 0;
}

bool CacheStreamWriter::FinishWriting()
{
    const size_t size = GetPosition();
    // Released before the sink finishes, because a sink may replace its storage there, as
    // MemoryCacheWriter does when it trims.
    UnlockCurrentBlock();
    if (!m_Sink)
        return false;
    const bool finished = m_Sink->FinishWriting(size);
    return finished && !m_Failed;
}

void CacheStreamWriter::WriteSlow(const void* source, size_t size)
{
    const uint8_t* input = static_cast<const uint8_t*>(source);
    size_t position = GetPosition();
    while (size > 0)
    {
        const size_t room = m_BlockValid > m_Offset ? m_BlockValid - m_Offset : 0;
        if (room == 0)
        {
            // The sink gave no memory for this block: the bytes are lost and FinishWriting fails.
            m_Failed = true;
            return;
        }
        const size_t count = std::min(size, room);
        std::memcpy(m_BlockBegin + m_Offset, input, count);
        input += count;
        size -= count;
        position += count;
        SetPosition(position);
    }
}

void CacheStreamWriter::WriteDirect(const void* source, size_t size)
{
    if (m_Offset + size < m_BlockValid)
    {
        if (size)
            std::memcpy(m_BlockBegin + m_Offset, source, size);
        m_Offset += size;
        return;
    }
    const uint8_t* input = static_cast<const uint8_t*>(source);
    while (size > 0)
    {
        const size_t piece = std::min(size, m_BlockSize);
        WriteSlow(input, piece);
        input += piece;
        size -= piece;
    }
}

void CacheStreamWriter::SetPosition(size_t position)
{
    const size_t block = position / m_BlockSize;
    // With 256-byte blocks, position 256 gives block 1, offset 0, so an exactly filled block is
    // left at once.
    if ((long long)block != m_BlockIndex)
    {
        UnlockCurrentBlock();
        LockBlockAt(block);
    }
    m_Offset = position - m_BlockStart;
}

void CacheStreamWriter::Align()
{
    const uint8_t zero = 0;
    // Testing the offset within the block is enough because block sizes are multiples of 4.
    while (m_Offset & 3)
        Write(zero);
}

void CacheStreamWriter::LockBlockAt(size_t block)
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Sink->LockBlock(block, &begin, &end);
    m_BlockIndex = (long long)block;
    m_BlockStart = block * m_BlockSize;
    m_BlockBegin = begin;
    // Zero valid bytes make the inline size checks fail, so writes reach WriteSlow, which records
    // the failure.
    m_BlockValid = begin ? size_t(end - begin) : 0;
}

void CacheStreamWriter::UnlockCurrentBlock()
{
    if (m_BlockIndex >= 0 && m_Sink)
        m_Sink->UnlockBlock(size_t(m_BlockIndex));
    // Index -1 marks that no block is held, which makes a second unlock harmless.
    m_BlockIndex = -1;
    m_BlockBegin = nullptr;
    m_BlockValid = 0;
}

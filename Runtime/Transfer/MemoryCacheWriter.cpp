// Memory block sink of object copies.
#include "Runtime/Transfer/MemoryCacheWriter.h"

namespace {

// Grows to `size`, doubling the capacity when that suffices; new bytes are zero.
void GrowTo(dynamic_array<uint8_t>& bytes, size_t size)
{
    if (size <= bytes.size())
        return;
    if (size > bytes.capacity())
        bytes.reserve(bytes.capacity() * 2 >= size ? bytes.capacity() * 2 : size);
    bytes.resize_initialized(size, 0);
}

} // namespace

void MemoryCacheWriter::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    GrowTo(m_Bytes, (block + 1) * kBlockSize);
    *begin = m_Bytes.data() + block * kBlockSize;
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::FinishWriting(size_t size)
{
    GrowTo(m_Bytes, size);
    m_Bytes.resize_uninitialized(size);
    if (m_Bytes.owns_data() && m_Bytes.capacity() != size)
    {
        dynamic_array<uint8_t> trimmed(m_Bytes.get_memory_label());
        trimmed.reserve(size);
        trimmed.assign(m_Bytes.begin(), m_Bytes.end());
        m_Bytes.swap(trimmed);
    }
    return true;
}

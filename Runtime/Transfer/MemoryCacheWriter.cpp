// Memory block sink of object copies.
#include "Runtime/Transfer/MemoryCacheWriter.h"

#include <cstring>

namespace {

// Grows to `size`, doubling the capacity when that suffices; new bytes are zero (a cursor moved
// past bytes it never wrote leaves zeros there).
void GrowTo(dynamic_array<uint8_t>& bytes, size_t size)
{
    const size_t old = bytes.size();
    if (size <= old)
        return;
    if (size > bytes.capacity())
        bytes.reserve(bytes.capacity() * 2 >= size ? bytes.capacity() * 2 : size);
    bytes.resize_uninitialized(size);
    memset(bytes.data() + old, 0, size - old);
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
        trimmed.resize_uninitialized(size);
        if (size != 0)
            memcpy(trimmed.data(), m_Bytes.data(), size);
        m_Bytes.swap(trimmed);
    }
    return true;
}

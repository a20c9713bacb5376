// Memory block source of object copies.
#include "Runtime/Transfer/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

void MemoryCacheReader::ReadRange(void* destination, size_t position, size_t size)
{
    // Callers check the range; bytes past the vector read as zeros all the same.
    const size_t available = position < m_Bytes.size() ? std::min(size, m_Bytes.size() - position) : 0;
    if (available > 0)
        std::memcpy(destination, m_Bytes.data() + position, available);
    if (available < size)
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
}

void MemoryCacheReader::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    const size_t start = block * kBlockSize;
    ++m_LockCount;
    if (start >= m_Bytes.size())
    {
        *begin = nullptr;
        *end = nullptr;
        return;
    }
    *begin = m_Bytes.data() + start;
    *end = *begin + std::min(size_t(kBlockSize), m_Bytes.size() - start);
}

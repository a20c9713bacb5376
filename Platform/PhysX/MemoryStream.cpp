// Growable byte buffer behind the kit's stream interface; buffers come from the File label.
#include "Platform/PhysX/MemoryStream.h"

#include <cstring>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
// Keeps a byte buffer with separate read and write positions, so data can be stored at the end
// while it is read from the start. Typed stores and reads all pass through storeBuffer and
// readBuffer as raw bytes in the machine's own order. Storing grows the buffer when needed, while
// a read past the readable size changes nothing.
const int kStreamAlignment = 16;
/// Growth step for stores of up to this many bytes; larger stores grow by twice their size.
const uint32_t kStreamGrowStep = 4096;
}  // namespace

// With data, the stream works on the caller's memory and doesn't free it; without, it allocates
// length bytes of its own. Writing starts at 0 either way, so stores into given memory overwrite
// its beginning.
MemoryStream::MemoryStream(uint8_t* data, uint32_t length)
    : m_OwnsBuffer(data == nullptr), m_ReadPosition(0), m_WritePosition(0), m_Capacity(length), m_Buffer(data)
{
    if (m_OwnsBuffer)
        m_Buffer = length != 0 ? static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemFile, length, kStreamAlignment)) : nullptr;
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        ORVEL_FREE(kMemFile, m_Buffer);
}

// All or nothing: a request longer than what is left copies no bytes and doesn't advance.
void MemoryStream::readBuffer(void* buffer, size_t size) const
{
    uint32_t readable = GetReadableSize();
    // Compared as "size > what is left" so that position + size cannot wrap.
    if (m_ReadPosition > readable || size > readable - m_ReadPosition)
        return;
    if (size != 0)
        std::memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += uint32_t(size);
}

// The value is zeroed first, so a read that fails yields 0.
template <class T>
static T ReadValue(const MemoryStream& stream)
{
    T value{};
    stream.readBuffer(&value, sizeof(T));
    return value;
}

uint8_t MemoryStream::readByte() const { return ReadValue<uint8_t>(*this); }
uint16_t MemoryStream::readWord() const { return ReadValue<uint16_t>(*this); }
uint32_t MemoryStream::readDword() const { return ReadValue<uint32_t>(*this); }
float MemoryStream::readFloat() const { return ReadValue<float>(*this); }
double MemoryStream::readDouble() const { return ReadValue<double>(*this); }

bool MemoryStream::Grow(size_t size)
{
    // From a capacity of 100, storing 10 bytes gives 4196 and storing 5000 gives 10100.
    uint64_t step = size <= kStreamGrowStep ? kStreamGrowStep : 2 * uint64_t(size);
    uint64_t newCapacity = uint64_t(m_Capacity) + step;
    if (newCapacity > std::numeric_limits<uint32_t>::max() || uint64_t(m_WritePosition) + size > newCapacity) {
        ErrorString("MemoryStream cannot grow past 4 GB; the store was dropped.");
        return false;
    }
    uint8_t* newBuffer = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemFile, size_t(newCapacity), kStreamAlignment));
    // Only the written bytes are carried over. Memory given by the caller is left to it, and the
    // stream owns the copy from now on.
    if (m_WritePosition != 0)
        std::memcpy(newBuffer, m_Buffer, m_WritePosition);
    if (m_OwnsBuffer)
        ORVEL_FREE(kMemFile, m_Buffer);
    m_Buffer = newBuffer;
    m_Capacity = uint32_t(newCapacity);
    m_OwnsBuffer = true;
    return true;
}

NxStream& MemoryStream::storeBuffer(const void* buffer, size_t size)
{
    // Also grows when the store would fill the buffer exactly: 4 bytes at position 12 of 16. If
    // growing fails, nothing is written and the position stays.
    if (uint64_t(m_WritePosition) + size >= m_Capacity && !Grow(size))
        return *this;
    if (size != 0)
        std::memcpy(m_Buffer + m_WritePosition, buffer, size);
    m_WritePosition += uint32_t(size);
    return *this;
}

NxStream& MemoryStream::storeByte(uint8_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeWord(uint16_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDword(uint32_t value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeFloat(float value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDouble(double value) { return storeBuffer(&value, sizeof(value)); }

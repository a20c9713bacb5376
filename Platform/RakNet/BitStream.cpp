// Message bytes: big-endian integers, bounded reads.
#include "Platform/RakNet/BitStream.h"

#include <cstring>

namespace RakNet {

// Builds and parses messages in one byte vector: writes append at the end, reads move m_ReadOffset
// forward. Wider integers and doubles are split into narrower ones, high part first, so their byte
// order does not depend on the machine. A failed read leaves the read position where it was and
// sets m_Overrun, which later reads do not clear, so a caller can make several reads and check
// once.
BitStream::BitStream(const void* data, size_t length)
{
    if (data != nullptr && length > 0)
        m_Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
}

void BitStream::Write(const void* data, size_t length)
{
    if (length > 0)
        m_Bytes.insert(m_Bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
}

void BitStream::WriteU8(uint8_t value)
{
    m_Bytes.push_back(value);
}

void BitStream::WriteU16(uint16_t value)
{
    WriteU8(uint8_t(value >> 8));
    WriteU8(uint8_t(value));
}

void BitStream::WriteU32(uint32_t value)
{
    WriteU16(uint16_t(value >> 16));
    WriteU16(uint16_t(value));
}

void BitStream::WriteDouble(double value)
{
    uint64_t bits;
    // Copies the bits unchanged: 1.0 is 0x3FF0000000000000 and goes out as 3F F0 and six zero
    // bytes.
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(uint32_t(bits >> 32));
    WriteU32(uint32_t(bits));
}

void BitStream::WriteString(const std::string& text)
{
    // The prefix holds 16 bits, so the length is cut before it is written; otherwise prefix and
    // bytes would disagree and the reader would lose its place.
    size_t length = text.size() > 0xFFFF ? 0xFFFF : text.size();
    WriteU16(uint16_t(length));
    Write(text.data(), length);
}

void BitStream::WriteSystemAddress(const SystemAddress& address)
{
    // The binary address is in network byte order already: its bytes go out as they lie.
    uint32_t complement = ~address.binaryAddress;
    Write(&complement, sizeof(complement));
    WriteU16(address.port);
}

bool BitStream::Read(void* out, size_t length)
{
    // Compares with what is left instead of adding to the offset, so a huge length cannot wrap
    // around and pass.
    if (length > GetNumberOfUnreadBytes()) {
        m_Overrun = true;
        return false;
    }
    if (length > 0)
        std::memcpy(out, m_Bytes.data() + m_ReadOffset, length);
    m_ReadOffset += length;
    return true;
}

bool BitStream::ReadU8(uint8_t& value)
{
    return Read(&value, 1);
}

bool BitStream::ReadU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!Read(bytes, 2))
        return false;
    value = uint16_t((bytes[0] << 8) | bytes[1]);
    return true;
}

bool BitStream::ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!Read(bytes, 4))
        return false;
    value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return true;
}

bool BitStream::ReadDouble(double& value)
{
    uint32_t high, low;
    // Checks all eight bytes up front, so neither half can fail below and a short stream is not
    // half consumed.
    if (GetNumberOfUnreadBytes() < 8) {
        m_Overrun = true;
        return false;
    }
    ReadU32(high);
    ReadU32(low);
    uint64_t bits = (uint64_t(high) << 32) | low;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadString(std::string& text)
{
    size_t start = m_ReadOffset;
    uint16_t length;
    if (!ReadU16(length))
        return false;
    if (length > GetNumberOfUnreadBytes()) {
        // The prefix has been consumed by now; going back makes the failed read leave no trace but
        // the overrun mark.
        m_ReadOffset = start;
        m_Overrun = true;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_ReadOffset), length);
    m_ReadOffset += length;
    return true;
}

bool BitStream::ReadSystemAddress(SystemAddress& address)
{
    // Four address bytes and two port bytes.
    if (GetNumberOfUnreadBytes() < 6) {
        m_Overrun = true;
        return false;
    }
    uint32_t complement;
    Read(&complement, sizeof(complement));
    uint16_t port;
    ReadU16(port);
    address.binaryAddress = ~complement;
    address.port = port;
    return true;
}

bool BitStream::IgnoreBytes(size_t count)
{
    if (count > GetNumberOfUnreadBytes()) {
        m_Overrun = true;
        return false;
    }
    m_ReadOffset += count;
    return true;
}

}  // namespace RakNet

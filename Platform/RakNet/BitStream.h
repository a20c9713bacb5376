// A byte stream for building and reading messages: integers in network byte order, doubles as
// their IEEE bits, raw bytes, length-prefixed strings and system addresses. Reads never pass the
// end: a read that does not fit fails, leaves its output alone and marks the stream as overrun.
#pragma once

#include "Platform/RakNet/RakNetTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace RakNet {

class BitStream {
public:
    BitStream() = default;
    /// A stream to read that holds a copy of the bytes.
    BitStream(const void* data, size_t length);

    void Write(const void* data, size_t length);
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteDouble(double value);
    /// A 16-bit length, then the bytes (at most 65535 of them; longer text is cut).
    void WriteString(const std::string& text);
    /// The address's 32 bits complemented, then the port, both in network byte order.
    void WriteSystemAddress(const SystemAddress& address);

    bool Read(void* out, size_t length);
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadDouble(double& value);
    bool ReadString(std::string& text);
    bool ReadSystemAddress(SystemAddress& address);
    /// Moves the read position on; false when fewer bytes remain.
    bool IgnoreBytes(size_t count);

    const uint8_t* GetData() const { return m_Bytes.data(); }
    size_t GetNumberOfBytesUsed() const { return m_Bytes.size(); }
    size_t GetReadOffset() const { return m_ReadOffset; }
    size_t GetNumberOfUnreadBytes() const { return m_Bytes.size() - m_ReadOffset; }
    /// A read failed for want of bytes.
    bool IsOverrun() const { return m_Overrun; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_ReadOffset = 0;
    bool m_Overrun = false;
};

}  // namespace RakNet

/*
 * Computes CRC-32 a byte at a time from a table built once. Both ComputeCRC32 forms end in
 * UpdateCRC32, which complements the value on entry and exit so that a finished result can be
 * passed back in to continue. The table is a function-local static, so a static initialiser
 * elsewhere that runs earlier still finds it built.
 */
#include "Runtime/Core/Utilities/CRC32.h"

#include <cstring>

namespace {

// The reflected form of the CRC-32 polynomial.
const uint32_t kCrcPolynomial = 0xEDB88320u;
const int kCrcTableSize = 256;

struct CrcTable {
    uint32_t entries[kCrcTableSize];
    CrcTable()
    {
        for (uint32_t i = 0; i < uint32_t(kCrcTableSize); ++i) {
            uint32_t value = i;
            // Shifts out the eight bits of the index, lowest first: 128 reaches 1 after seven
            // shifts, and the eighth makes its entry the polynomial itself.
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1u) != 0 ? (value >> 1) ^ kCrcPolynomial : value >> 1;
            entries[i] = value;
        }
    }
};

const CrcTable& Table()
{
    static const CrcTable table;
    return table;
}

// Built before main, so that no thread builds it on first use.
const CrcTable& s_StartupTable = Table();

}  // namespace

const uint32_t* GetCRC32Table()
{
    return Table().entries;
}

uint32_t UpdateCRC32(uint32_t crc, const void* bytes, size_t length)
{
    const CrcTable& table = Table();
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    // Undoes the final complement of the earlier call; a crc of 0 becomes the initial value
    // 0xFFFFFFFF.
    uint32_t reg = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        reg = table.entries[(reg ^ data[i]) & 0xFFu] ^ (reg >> 8);
    return reg ^ 0xFFFFFFFFu;
}

uint32_t ComputeCRC32(const void* bytes, size_t length)
{
    return UpdateCRC32(0, bytes, length);
}

uint32_t ComputeCRC32(const char* text)
{
    return ComputeCRC32(text, std::strlen(text));
}

// MurmurHash2A and MurmurHash64A, written from the published algorithms. Blocks are read
// bytewise so that unaligned input is fine.
#include "Runtime/Core/Utilities/MurmurHash.h"

namespace {

// The two functions turn a byte range and a seed into a hash and keep no state between calls. The
// 32-bit one runs each whole 4-byte block through Mix, then mixes the leftover bytes and the
// length as two further blocks. The 64-bit one puts the length into its starting state and takes
// 8-byte blocks. Both assemble words from single bytes, so results do not depend on the host's
// byte order, and a change to a constant or a step changes the hashes.
const uint32_t kMultiplier32 = 0x5bd1e995;
const int kShift32 = 24;
const uint64_t kMultiplier64 = 0xc6a4a7935bd1e995ULL;
const int kShift64 = 47;

inline void Mix(uint32_t& h, uint32_t k)
{
    k *= kMultiplier32;
    k ^= k >> kShift32;
    k *= kMultiplier32;
    h *= kMultiplier32;
    h ^= k;
}

inline uint32_t ReadLittle32(const unsigned char* bytes)
{
    // Each byte is widened before its shift; as a plain int, a byte of 0x80 or more shifted by 24
    // would reach the sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline uint64_t ReadLittle64(const unsigned char* bytes)
{
    return uint64_t(ReadLittle32(bytes)) | uint64_t(ReadLittle32(bytes + 4)) << 32;
}

}  // namespace

uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = seed;
    size_t remaining = length;
    for (; remaining >= 4; remaining -= 4, bytes += 4)
        Mix(h, ReadLittle32(bytes));
    uint32_t tail = 0;
    switch (remaining) {
    case 3:
        tail ^= uint32_t(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= uint32_t(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= uint32_t(bytes[0]);
    }
    // Runs without leftover bytes too: length 8 mixes a zero tail, which still multiplies h.
    Mix(h, tail);
    // The length tells apart inputs with equal tails, such as the bytes {1} and {1, 0}.
    Mix(h, uint32_t(length));
    h ^= h >> 13;
    h *= kMultiplier32;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (uint64_t(length) * kMultiplier64);
    size_t blocks = length / 8;
    for (size_t i = 0; i < blocks; ++i, bytes += 8) {
        uint64_t k = ReadLittle64(bytes);
        k *= kMultiplier64;
        k ^= k >> kShift64;
        k *= kMultiplier64;
        h ^= k;
        h *= kMultiplier64;
    }
    switch (length & 7) {
    case 7:
        h ^= uint64_t(bytes[6]) << 48;
        [[fallthrough]];
    case 6:
        h ^= uint64_t(bytes[5]) << 40;
        [[fallthrough]];
    case 5:
        h ^= uint64_t(bytes[4]) << 32;
        [[fallthrough]];
    case 4:
        h ^= uint64_t(bytes[3]) << 24;
        [[fallthrough]];
    case 3:
        h ^= uint64_t(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint64_t(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint64_t(bytes[0]);
        // Skipped when length is a multiple of 8, unlike the tail step of the 32-bit hash.
        h *= kMultiplier64;
    }
    h ^= h >> kShift64;
    h *= kMultiplier64;
    h ^= h >> kShift64;
    return h;
}

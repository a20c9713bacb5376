// The published MurmurHash2A (incremental MurmurHash2) and MurmurHash64A hashes, with the
// seeds the engine uses.
#pragma once

#include <cstddef>
#include <cstdint>

enum : uint32_t {
    kMaterialPropertyHashSeed = 0x9747b28c,
    kScriptMethodHashSeed = 0xd00dd00d,
};
const uint64_t kCollisionCellHashSeed = 0xdeadbeef186726feULL;

/// MurmurHash2A over `length` bytes, read little-endian.
uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed);
/// MurmurHash64A over `length` bytes, read little-endian.
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);

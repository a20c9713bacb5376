// The standard CRC-32 (IEEE 802.3, reflected, initial value 0xFFFFFFFF, final complement), as
// the animation system hashes names with; the table is built at start-up. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

/// The 256-entry table of the reflected polynomial 0xEDB88320.
const uint32_t* GetCRC32Table();
uint32_t ComputeCRC32(const void* bytes, size_t length);
/// The CRC-32 of earlier bytes (0 for none) continued over more: the CRC-32 of a text is that of
/// its first part continued over the rest.
uint32_t UpdateCRC32(uint32_t crc, const void* bytes, size_t length);
/// The CRC-32 of a zero-terminated text.
uint32_t ComputeCRC32(const char* text);

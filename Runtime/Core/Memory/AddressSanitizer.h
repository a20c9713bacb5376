// What the memory code does differently under AddressSanitizer. ORVEL_ADDRESS_SANITIZER is 1 in a
// build with it (GCC says so with __SANITIZE_ADDRESS__, clang before 15 only through
// __has_feature), 0 otherwise.
#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORVEL_ADDRESS_SANITIZER
#define ORVEL_ADDRESS_SANITIZER 0
#endif

/// Clears a block a pool takes back, under AddressSanitizer. Its leak checker scans the pools'
/// chunks as live memory: a freed block still holding a pointer would keep what it pointed to
/// reachable until the block was used again, so whether a leak is reported would depend on what
/// ran after it. Other builds leave freed blocks as they are.
inline void ScrubFreedBlock(void* block, size_t size)
{
#if ORVEL_ADDRESS_SANITIZER
    std::memset(block, 0, size);
#else
    (void)block;
    (void)size;
#endif
}

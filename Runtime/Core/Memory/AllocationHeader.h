// The size header ahead of every block of the default allocator and the dynamic heap. A block
// is served from a raw region of size + alignment + 7 bytes; the 64-bit word just before the
// user pointer holds (size << 1) | (pad != 0), and a non-zero pad is stored in the word before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct AllocationHeader {
    enum { kHeaderSize = sizeof(uint64_t) };
    /// Bookkeeping bytes charged per block at the manager's alignment of 16.
    enum { kBookKeepingBytes = 16 + kHeaderSize - 1 };

    /// Bytes of raw region a block needs; 0 when the request overflows.
    static size_t GetRequiredRegionSize(size_t size, int alignment)
    {
        size_t extra = size_t(alignment) + kHeaderSize - 1;
        if (size > (SIZE_MAX >> 1) - extra)
            return 0;
        return size + extra;
    }

    /// Bytes from `address` up to the next multiple of `alignment` (any multiple of 16).
    static size_t PaddingTo(uintptr_t address, size_t alignment)
    {
        if ((alignment & (alignment - 1)) == 0)
            return size_t(-address) & (alignment - 1);
        return (alignment - address % alignment) % alignment;
    }

    /// Pad of a raw region at `raw` (raw is at least 8-aligned, so the pad is a multiple of 8).
    static size_t GetPadding(const void* raw, int alignment)
    {
        return PaddingTo(reinterpret_cast<uintptr_t>(raw) + kHeaderSize, size_t(alignment));
    }

    /// Writes the header for a block placed in `raw` and returns the user pointer. Without
    /// branches on the pad: where blocks are only 8-aligned the pad is as good as random. The
    /// pad word goes to the size word's place when there is no pad and is overwritten there.
    static void* Write(void* raw, size_t size, int alignment)
    {
        size_t pad = GetPadding(raw, alignment);
        char* user = static_cast<char*>(raw) + pad + kHeaderSize;
        uint64_t hasPad = pad != 0;
        uint64_t padWord = pad;
        memcpy(user - (1 + hasPad) * kHeaderSize, &padWord, sizeof(padWord));
        uint64_t word = (uint64_t(size) << 1) | hasPad;
        memcpy(user - kHeaderSize, &word, sizeof(word));
        return user;
    }

    static size_t GetSize(const void* user)
    {
        return size_t(ReadWord(user, 1) >> 1);
    }

    /// Without a branch, as Write: the pad word's place follows from the flag, and the size word
    /// read there when there is no pad is masked out.
    static size_t GetPadding(const void* user)
    {
        uint64_t hasPad = ReadWord(user, 1) & 1;
        return size_t(ReadWord(user, int(1 + hasPad)) & (0 - hasPad));
    }

    static void* GetRawRegion(const void* user)
    {
        return const_cast<char*>(static_cast<const char*>(user)) - kHeaderSize - GetPadding(user);
    }

private:
    static uint64_t ReadWord(const void* user, int wordsBefore)
    {
        uint64_t word;
        memcpy(&word, static_cast<const char*>(user) - wordsBefore * kHeaderSize, sizeof(word));
        return word;
    }
};

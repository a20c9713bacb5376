// Two-level segregated fit allocator over one caller-supplied memory region: constant-time
// allocate and free with immediate coalescing. The dynamic heap carves its pools with it.
#pragma once

#include <cstddef>
#include <cstring>

/// Handle of one instance; it lives at the start of the region it manages.
typedef struct TLSFControl* TLSFHandle;

/// Called for every physical block of a pool: its payload, payload size and whether it is in use.
typedef void (*TLSFBlockVisitor)(void* block, size_t size, bool used, void* userData);

namespace TLSF {

/// Payloads are aligned to this; requests are rounded up to it.
enum { kAlignment = 8 };
/// The smallest block: its free links plus the next block's back link.
enum { kMinBlockSize = 3 * sizeof(void*) };
/// Each payload is preceded by its block's size word, whose low bits are flags.
enum { kSizeFlagMask = 7 };

/// Bytes of the region taken by the instance itself (control structure and block framing).
size_t GetOverhead();
/// Builds an instance over [memory, memory + bytes); null when the region is too small.
/// The memory must be 8-byte aligned and stays the caller's.
TLSFHandle Create(void* memory, size_t bytes);
void Destroy(TLSFHandle tlsf);
/// Null when no free block is large enough.
void* Allocate(TLSFHandle tlsf, size_t size);
/// Null is ignored.
void Free(TLSFHandle tlsf, void* block);
/// Grows or shrinks a block, in place when the neighbours allow, else by moving it. Null when the
/// block cannot be had; the old block is then untouched.
void* Resize(TLSFHandle tlsf, void* block, size_t size);
/// Usable payload bytes of a live block. Inline, as the next one: the dynamic heap asks on
/// every block.
inline size_t GetBlockSize(void* block)
{
    size_t word;
    memcpy(&word, static_cast<const char*>(block) - sizeof(word), sizeof(word));
    return word & ~size_t(kSizeFlagMask);
}
/// The block size a request of `size` bytes is served with at least.
inline size_t GetRequestBlockSize(size_t size)
{
    size_t adjusted = (size + kAlignment - 1) & ~size_t(kAlignment - 1);
    return adjusted < size_t(kMinBlockSize) ? size_t(kMinBlockSize) : adjusted;
}
/// Checks the free lists, the bitmaps and the physical chain; false on any inconsistency.
bool Check(TLSFHandle tlsf);
void WalkBlocks(TLSFHandle tlsf, TLSFBlockVisitor visitor, void* userData);

}  // namespace TLSF

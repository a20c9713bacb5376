// The C heap's reserved end and map threshold (glibc's mallopt settings).
#include "Runtime/Core/Memory/HeapReserve.h"

#include "Runtime/Core/Memory/AddressSanitizer.h"

#include <malloc.h>

// 1 where a sanitizer's allocator stands in for the C heap: glibc's settings are not what serves
// malloc there.
#if defined(__SANITIZE_THREAD__)
#define ORVEL_HEAP_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORVEL_HEAP_REPLACED 1
#endif
#endif
#if !defined(ORVEL_HEAP_REPLACED) && ORVEL_ADDRESS_SANITIZER
#define ORVEL_HEAP_REPLACED 1
#endif

#if !ORVEL_HEAP_REPLACED
namespace {
// The heap keeps this much address space beyond its top whenever it grows or trims: a round's
// scene peaks near 60 MB, so a game's heap grows a few times at most. Untouched, it costs no memory.
const int kHeapReserve = 128 << 20;
// Blocks below this come from the heap instead of mappings of their own: the ceiling glibc's own
// moving threshold rises to, which setting the reserve switches off.
const int kMapThreshold = 32 << 20;
}  // namespace
#endif

bool ReserveHeapEnd()
{
#if ORVEL_HEAP_REPLACED
    return false;
#else
    // No huge-page advice: where a huge page's first touch is slow (a virtual machine whose host
    // takes back free memory), huge pages made the start slower by more than they saved when the
    // process ends.
    static bool s_Reserved = false;
    if (!s_Reserved)
        s_Reserved = mallopt(M_TOP_PAD, kHeapReserve) != 0 && mallopt(M_MMAP_THRESHOLD, kMapThreshold) != 0;
    return s_Reserved;
#endif
}

// Huge-page advice for the C heap's reserved end (glibc's main arena, grown with brk).
#include "Runtime/Core/Memory/HugePageHeap.h"

#include "Runtime/Core/Memory/AddressSanitizer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

// 1 where a sanitizer's allocator stands in for the C heap: glibc's settings and its brk heap are
// not what serves malloc there.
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

// The heap keeps this much beyond its top whenever it grows or trims: a round's scene peaks near
// 60 MB, so the whole heap of a game stays inside the advised range.
const size_t kHeapReserve = size_t(128) << 20;
// Blocks below this come from the heap instead of mappings of their own: the ceiling glibc's own
// moving threshold rises to, which setting the reserve switches off. Large buffers then sit on
// huge pages too.
const int kMapThreshold = 32 << 20;
const size_t kDefaultHugePage = size_t(2) << 20;
// How far past the heap's free end the block that makes it grow reaches: below the map threshold.
const size_t kGrowBlock = size_t(16) << 20;

/// The first line of a file under /sys; false when it cannot be read.
bool ReadLine(const char* path, char* line, size_t size)
{
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    const bool read = std::fgets(line, int(size), file) != nullptr;
    std::fclose(file);
    return read;
}

size_t HugePageSize()
{
    char line[32];
    if (!ReadLine("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", line, sizeof line))
        return kDefaultHugePage;
    const unsigned long long size = std::strtoull(line, nullptr, 10);
    return size != 0 && (size & (size - 1)) == 0 ? size_t(size) : kDefaultHugePage;
}

}  // namespace
#endif

HugePageMode ParseHugePageMode(const char* line)
{
    static const struct {
        const char* name;
        HugePageMode mode;
    } kModes[] = {{"[always]", kHugePagesAlways}, {"[madvise]", kHugePagesOnRequest}, {"[never]", kHugePagesNever}};
    for (const auto& entry : kModes) {
        if (std::strstr(line, entry.name) != nullptr)
            return entry.mode;
    }
    return kHugePagesUnknown;
}

bool AdviseHugePagesForHeap()
{
#if ORVEL_HEAP_REPLACED
    return false;
#else
    static bool s_Advised = false;
    if (s_Advised)
        return true;
    char line[128];
    if (!ReadLine("/sys/kernel/mm/transparent_hugepage/enabled", line, sizeof line) ||
        ParseHugePageMode(line) != kHugePagesOnRequest)
        return false;
    const uintptr_t hugePage = HugePageSize();
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    if (mallopt(M_TOP_PAD, int(kHeapReserve)) == 0 || mallopt(M_MMAP_THRESHOLD, kMapThreshold) == 0)
        return false;
    // A block larger than the heap's free end makes it grow, by the reserve. It reaches well past
    // that end, beyond the free blocks a used heap may hold (volatile: the compiler may drop a
    // block that is only freed, and the growth with it).
    void* volatile grow = std::malloc(mallinfo2().keepcost + kGrowBlock);
    const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t start = (before + hugePage - 1) & ~(hugePage - 1), end = after & ~(hugePage - 1);
    if (end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0)
        s_Advised = true;
    std::free(grow);
    return s_Advised;
#endif
}

// The C heap's settings: large blocks served from the heap itself once the reserve is set.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include "Runtime/Core/Memory/HeapReserve.h"

namespace {

/// Whether `address` lies in the process's brk heap, from /proc/self/maps.
bool InBrkHeap(const void* address)
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return false;
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    bool inHeap = false;
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long long start, end;
        if (std::sscanf(line, "%llx-%llx ", &start, &end) == 2 && at >= start && at < end) {
            inHeap = std::strstr(line, "[heap]") != nullptr;
            break;
        }
    }
    std::fclose(maps);
    return inHeap;
}

/// Exit codes of a child: 0 a 24 MB block came from the heap, 1 it was mapped on its own, 2 the
/// settings were refused, 3 a second call lost them.
int LargeBlockPlacement()
{
    if (!ReserveHeapEnd())
        return 2;
    if (!ReserveHeapEnd())
        return 3;
    const size_t size = size_t(24) << 20;
    char* volatile block = static_cast<char*>(std::malloc(size));
    const bool inHeap = block != nullptr && InBrkHeap(block + size - 1);
    std::free(block);
    return inHeap ? 0 : 1;
}

int InChild()
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        _exit(LargeBlockPlacement());
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// In a child: the settings change the process's heap for good. Without them glibc maps a block
// this large on its own (its threshold starts at 128 KB and rises only as mapped blocks of the
// process are freed, so whether it does in this program depends on the tests before).
TEST(HeapReserveTest, LargeBlocksComeFromTheHeapOnceTheReserveIsSet)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    EXPECT_FALSE(ReserveHeapEnd());
    GTEST_SKIP() << "the sanitizer's allocator replaces the C heap";
#endif
    EXPECT_EQ(0, InChild());
}

}  // namespace

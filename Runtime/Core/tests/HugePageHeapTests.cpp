// The C heap's huge-page advice: the system's mode read from its setting line, and the advised
// range holding the heap's end and its large blocks where the system gives huge pages on request.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "Runtime/Core/Memory/HugePageHeap.h"

namespace {

TEST(HugePageHeapTest, ReadsTheBracketedMode)
{
    const struct {
        const char* line;
        HugePageMode mode;
    } cases[] = {
        {"always [madvise] never\n", kHugePagesOnRequest},
        {"[always] madvise never\n", kHugePagesAlways},
        {"always madvise [never]\n", kHugePagesNever},
        {"always madvise never\n", kHugePagesUnknown},
        {"", kHugePagesUnknown},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.mode, ParseHugePageMode(entry.line)) << entry.line;
}

/// The VmFlags of the mapping holding `address`, from /proc/self/smaps; empty when none does.
std::string MappingFlags(const void* address)
{
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (smaps == nullptr)
        return {};
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    std::string flags;
    char line[512];
    while (flags.empty() && std::fgets(line, sizeof line, smaps) != nullptr) {
        unsigned long long start, end;
        if (std::sscanf(line, "%llx-%llx ", &start, &end) == 2)
            inside = at >= start && at < end;
        else if (inside && std::string(line).compare(0, 8, "VmFlags:") == 0)
            flags = line;
    }
    std::fclose(smaps);
    return flags;
}

/// Whether the heap's end and a block larger than the free blocks a used heap holds (and than the
/// system's usual map threshold) lie in advised memory once the advice was given.
bool HeapEndIsAdvised()
{
    const size_t largeSize = size_t(24) << 20;
    char* large = static_cast<char*>(std::malloc(largeSize));
    const bool advised = MappingFlags(static_cast<char*>(sbrk(0)) - 1).find(" hg") != std::string::npos &&
                         MappingFlags(large + largeSize - 1).find(" hg") != std::string::npos;
    std::free(large);
    return advised;
}

// In a child: the advice changes the process's heap for good.
TEST(HugePageHeapTest, HeapBlocksLandInTheAdvisedRangeWhenTheSystemAsksForAdvice)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    EXPECT_FALSE(AdviseHugePagesForHeap());
    GTEST_SKIP() << "the sanitizer's allocator replaces the C heap";
#endif
    char line[128] = {};
    FILE* setting = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    const bool onRequest = setting != nullptr && std::fgets(line, sizeof line, setting) != nullptr &&
                           ParseHugePageMode(line) == kHugePagesOnRequest;
    if (setting != nullptr)
        std::fclose(setting);
    // Exit codes: 0 advised, 1 not advised, 2 a second call lost the advice, 3 the heap's end or a
    // large block outside the advised memory.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!AdviseHugePagesForHeap())
            _exit(1);
        _exit(!AdviseHugePagesForHeap() ? 2 : !HeapEndIsAdvised() ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    if (!onRequest) {
        EXPECT_EQ(1, WEXITSTATUS(status)) << "advice given where the system does not take it";
        GTEST_SKIP() << "the system does not give huge pages on request only";
    }
    EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace

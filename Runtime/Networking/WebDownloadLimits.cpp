// The download size bound in force.
#include "Runtime/Networking/WebDownloadLimits.h"

#include <atomic>

namespace {
std::atomic<uint32_t> s_TestLimit{0};
}

uint32_t GetMaxWebDownloadSize()
{
    // Zero means that no test bound is set, and relaxed order is enough because the value
    // publishes no other data.
    uint32_t limit = s_TestLimit.load(std::memory_order_relaxed);
    return limit != 0 ? limit : kMaxWebDownloadSize;
}

void SetMaxWebDownloadSizeForTests(uint32_t bytes)
{
    s_TestLimit.store(bytes, std::memory_order_relaxed);
}

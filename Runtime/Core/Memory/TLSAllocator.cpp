// Process-wide instance count of the TLS allocator.
#include "Runtime/Core/Memory/TLSAllocator.h"

namespace {
std::atomic<int> s_TLSAllocatorInstances{0};
}

std::atomic<int>& GetTLSAllocatorInstanceCount()
{
    return s_TLSAllocatorInstances;
}

// The process-wide allocator numbering.
#include "Runtime/Core/Memory/BaseAllocator.h"

#include <atomic>

namespace {
// Constant-initialised: allocators are constructed before any static initialiser runs.
std::atomic<int> s_NextAllocatorIdentifier{16};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1))
    , m_UsedBytes(0)
    , m_ReservedBytes(0)
    , m_BookKeepingBytes(0)
    , m_PeakUsedBytes(0)
    , m_NumAllocations(0)
{
}

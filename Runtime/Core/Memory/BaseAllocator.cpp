// Counters shared by every allocator and the process-wide allocator numbering.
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

void BaseAllocator::RegisterAllocationData(size_t size, size_t overhead)
{
    m_UsedBytes += size;
    m_BookKeepingBytes += overhead;
    if (m_UsedBytes > m_PeakUsedBytes)
        m_PeakUsedBytes = m_UsedBytes;
    ++m_NumAllocations;
}

void BaseAllocator::RegisterDeallocationData(size_t size, size_t overhead)
{
    m_UsedBytes -= size;
    m_BookKeepingBytes -= overhead;
    --m_NumAllocations;
}

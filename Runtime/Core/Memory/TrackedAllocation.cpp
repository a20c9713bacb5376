// Tracked allocations in an ordered map, created on first use.
#include "Runtime/Core/Memory/TrackedAllocation.h"

#include <map>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace {

// Keeps one record per pointer in a map that all callers share and a single mutex guards.
// TrackAllocation creates the map and adds records, UntrackAllocation erases them, and
// GetTrackedAllocation copies one out. The map accessor does no locking itself, so each of them
// takes the mutex before calling it.
typedef std::map<const void*, TrackedAllocation> TrackedAllocationMap;

Mutex& GetTrackingMutex()
{
    // Not deleted anywhere, so calls made during static destruction still find a live mutex.
    static Mutex* mutex = new Mutex();
    return *mutex;
}

TrackedAllocationMap*& GetTrackedAllocations()
{
    // Returned by reference so that TrackAllocation can store the new map through it.
    static TrackedAllocationMap* allocations = nullptr;
    return allocations;
}

}  // namespace

void TrackAllocation(const void* pointer, size_t size, const void* owner, const char* file, int line)
{
    Mutex& mutex = GetTrackingMutex();
    mutex.Lock();
    TrackedAllocationMap*& allocations = GetTrackedAllocations();
    if (allocations == nullptr)
        allocations = new TrackedAllocationMap();
    auto found = allocations->find(pointer);
    if (found == allocations->end()) {
        TrackedAllocation entry = {pointer, size, owner ? owner : pointer, file, line};
        allocations->emplace(pointer, entry);
        mutex.Unlock();
        return;
    }
    // Copied while the lock is held: once it is released, another thread may erase the entry and
    // leave the iterator dangling.
    const TrackedAllocation previous = found->second;
    // Released before the report, so formatting and logging do not run under this mutex.
    mutex.Unlock();
    ErrorString(FormatString("allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                             pointer, previous.file ? previous.file : "", previous.line, int(previous.size),
                             file ? file : "", line, int(size))
                    .c_str());
}

void UntrackAllocation(const void* pointer)
{
    if (pointer == nullptr)
        return;
    MutexLocker lock(GetTrackingMutex());
    if (TrackedAllocationMap* allocations = GetTrackedAllocations())
        allocations->erase(pointer);
}

bool GetTrackedAllocation(const void* pointer, TrackedAllocation* entry)
{
    MutexLocker lock(GetTrackingMutex());
    TrackedAllocationMap* allocations = GetTrackedAllocations();
    if (allocations == nullptr)
        return false;
    auto found = allocations->find(pointer);
    if (found == allocations->end())
        return false;
    *entry = found->second;
    return true;
}

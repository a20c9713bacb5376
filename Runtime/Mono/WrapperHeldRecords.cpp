/*
 * Keeps a process-wide, mutex-guarded multimap from a native record to the function that gives one
 * hold of it back. Holding adds an entry, taking removes one and hands its function to the caller,
 * and the final release empties the map and calls what is left. The release functions run outside
 * the lock.
 */
#include "Runtime/Mono/WrapperHeldRecords.h"

#include "Runtime/Core/Threads/Mutex.h"

#include <unordered_map>
#include <utility>

namespace {

struct HeldRecords {
    Mutex lock;
    std::unordered_multimap<void*, WrapperHeldRecordRelease> holds;
};

// Never destroyed: finalizers may still run while the process exits, and a process that exits
// without shutting the runtime down still holds its records here.
HeldRecords& GetHeldRecords()
{
    static HeldRecords* s_Records = new HeldRecords();
    return *s_Records;
}

}  // namespace

void HoldRecordForWrapper(void* record, WrapperHeldRecordRelease release)
{
    if (record == nullptr || release == nullptr)
        return;
    HeldRecords& records = GetHeldRecords();
    MutexLocker locker(records.lock);
    records.holds.emplace(record, release);
}

WrapperHeldRecordRelease TakeRecordHeldByWrapper(void* record)
{
    HeldRecords& records = GetHeldRecords();
    MutexLocker locker(records.lock);
    auto found = records.holds.find(record);
    if (found == records.holds.end())
        return nullptr;
    const WrapperHeldRecordRelease release = found->second;
    // Erasing by iterator removes one hold; erasing by key would drop every hold of the record.
    records.holds.erase(found);
    return release;
}

void ReleaseRecordsLeftToWrappers()
{
    std::unordered_multimap<void*, WrapperHeldRecordRelease> left;
    {
        HeldRecords& records = GetHeldRecords();
        MutexLocker locker(records.lock);
        // Swapping under the lock lets a release function call back into this file without waiting
        // on the lock; it then finds its hold already gone.
        left.swap(records.holds);
    }
    for (const std::pair<void* const, WrapperHeldRecordRelease>& hold : left)
        hold.second(hold.first);
}

size_t GetRecordsHeldByWrappersCount()
{
    HeldRecords& records = GetHeldRecords();
    MutexLocker locker(records.lock);
    return records.holds.size();
}

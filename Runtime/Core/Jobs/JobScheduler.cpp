// Job groups taken apart by workers and the waiting thread through a compare-and-swap on each
// group's next-job index; counters are full-barrier atomics, so a job is never seen half written.
#include "Runtime/Core/Jobs/JobScheduler.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/DeviceHardware.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Time/MonotonicClock.h"

#include <algorithm>
#include <new>

#include <immintrin.h>
#include <sched.h>

namespace {
const size_t kJobArrayStep = 256;
// A reserved group's pending count before its waiter arrives: above any number of jobs.
const int32_t kPendingBias = 1 << 30;
// Work worth waking a sleeping worker for: the wake costs the waker a system call and the
// worker its way back onto a processor.
const uint64_t kWakeWorthNanoseconds = 20000;
// The work one chunk aims at, and its most jobs.
const uint64_t kChunkNanoseconds = 4000;
const int32_t kMaxChunkJobs = 64;
// How long a worker without jobs looks for new ones before it sleeps, and how long a waiter
// watches its group's last jobs finish on other threads before it sleeps on the group: the gaps
// between the groups of one frame, and the tail of a group, are shorter than a sleep and a wake.
// A sleep that ends in a wake-up costs the time from the waker's signal until the sleeper runs,
// measured as the scheduler runs because it differs by far between machines (hundreds of
// microseconds, at times milliseconds, on a virtual machine whose idle processors the host takes
// back): a worker looks for as long as two of them cost, a waiter watches for as long as one,
// within these bounds.
const uint64_t kMinWorkerSpinNanoseconds = 50000;
const uint64_t kMinWaiterSpinNanoseconds = 20000;
const uint64_t kMaxSpinNanoseconds = 1000000;
// A wake-up measured cheaper than the costliest recent one moves the estimate towards it by this
// share (1 / 2^n); one is counted at most as this long.
const int kWakeForgetShift = 5;
const uint64_t kMaxWakeSampleNanoseconds = 2000000;
// Jobs of a measured function are published to the workers a wake-up's worth at a time, at
// most this many: every publication is a write to a cache line that every looking worker reads.
const int32_t kMaxPublishedTogether = 32;
// Wake-ups one thread makes at a time; the woken make the next ones, so the submitting thread
// pays for few of them however many workers the work is worth.
const int kWakesPerThread = 2;
// Pauses between two looks while spinning; after the first microseconds a spinning thread
// yields its processor between looks instead, so that on a machine with more runnable threads
// than processors it does not keep the threads it waits for from running.
const int kSpinPauses = 32;
const uint64_t kPauseSpinNanoseconds = 5000;

/// Waits a moment between two looks at what a spin waits for, `started` being when it began.
void SpinPause(uint64_t started, uint64_t now)
{
    if (now - started < kPauseSpinNanoseconds)
    {
        for (int i = 0; i < kSpinPauses; ++i)
            _mm_pause();
    }
    else
        sched_yield();
}

/// A spin of `wanted` nanoseconds within its bounds.
uint64_t SpinNanoseconds(uint64_t wanted, uint64_t least)
{
    return std::min(std::max(wanted, least), kMaxSpinNanoseconds);
}

/// Signals the semaphore, keeping the time in `signalledAt` for the woken thread to measure.
void SignalAt(Semaphore& semaphore, std::atomic<uint64_t>& signalledAt)
{
    signalledAt.store(GetMonotonicNanoseconds(), std::memory_order_relaxed);
    semaphore.Signal();
}

JobScheduler* s_JobScheduler = nullptr;
}

JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor)
    : m_Groups(nullptr), m_GroupCount(groupCount), m_WorkerCount(std::max(workerCount, 0)), m_Workers(nullptr),
      m_Quit(false), m_IdleWorkers(0), m_SpinningWorkers(0), m_ActiveGroup(0), m_WorkerSignalledAt(0),
      m_WakeNanoseconds(0)
{
    m_Groups = static_cast<JobGroup*>(
        ORVEL_MALLOC_ALIGNED(kMemThread, sizeof(JobGroup) * size_t(m_GroupCount), int(alignof(JobGroup))));
    for (int i = 0; i < m_GroupCount; ++i)
        new (m_Groups + i) JobGroup();

    if (m_WorkerCount == 0)
        return;
    m_Workers = static_cast<Thread*>(
        ORVEL_MALLOC_ALIGNED(kMemThread, sizeof(Thread) * size_t(m_WorkerCount), int(alignof(Thread))));
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        Thread* worker = new (m_Workers + i) Thread();
        worker->SetName("OrvelWorker");
        worker->Run(WorkerThread, this, 0, firstProcessor < 0 ? -1 : firstProcessor + i);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_WorkerSemaphore.Signal();
        for (int i = 0; i < m_WorkerCount; ++i)
        {
            m_Workers[i].WaitForExit(true);
            m_Workers[i].~Thread();
        }
        ORVEL_FREE(kMemThread, m_Workers);
    }
    for (int i = m_GroupCount; i-- > 0;)
        m_Groups[i].~JobGroup();
    ORVEL_FREE(kMemThread, m_Groups);
}

int JobScheduler::ReserveGroup(bool allowAttachedWorkers)
{
    m_Lock.Lock();
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load() != -1)
            continue;
        if (group.attachedWorkers != 0)
        {
            if (!allowAttachedWorkers)
                continue;
            // Workers leave a group only under the lock; let them in until the last has left.
            while (group.attachedWorkers != 0)
            {
                m_Lock.Unlock();
                m_Lock.Lock();
            }
        }
        group.pending.store(kPendingBias);
        group.nextJob.store(0);
        group.submitted.store(0);
        m_Lock.Unlock();
        return i;
    }
    m_Lock.Unlock();
    return -1;
}

int JobScheduler::BeginGroup(int maxJobs)
{
    int groupID = ReserveGroup(false);
    if (groupID == -1)
        groupID = ReserveGroup(true);
    if (groupID == -1)
    {
        ErrorString("JobScheduler: too many job groups");
        return -1;
    }
    // No worker reads this group's array while it is reserved and has nothing submitted.
    size_t count = size_t(std::max(maxJobs, 0));
    dynamic_array<JobInfo>& jobs = m_Groups[groupID].jobs;
    jobs.reserve((count + kJobArrayStep - 1) / kJobArrayStep * kJobArrayStep);
    jobs.resize_uninitialized(count);
    m_Groups[groupID].wakeFunction = nullptr;
    m_Groups[groupID].written = 0;
    m_Groups[groupID].wokenWorkers = 0;
    m_Groups[groupID].worthThreads.store(0, std::memory_order_relaxed);
    return groupID;
}

bool JobScheduler::SubmitJob(int groupID, JobFunc function, void* userData, int* result)
{
    if (m_WorkerCount == 0)
    {
        int value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return false;
    }
    JobGroup& group = m_Groups[groupID];
    if (function != group.wakeFunction)
    {
        group.wakeFunction = function;
        group.inlineJobs = 0;
        PlanJobs(group, GetJobCost(function));
    }
    if (group.runInline)
    {
        RunInline(group, function, userData, result);
        return true;
    }
    JobInfo& job = group.jobs[size_t(group.written)];
    job.function = function;
    job.userData = userData;
    job.result = result;
    if (++group.written - group.submitted.load(std::memory_order_relaxed) >= group.publishAt)
        Publish(group);
    return true;
}

void JobScheduler::PlanJobs(JobGroup& group, uint64_t cost)
{
    const uint64_t wakeAt = cost == 0 ? 1 : (kWakeWorthNanoseconds + cost - 1) / cost;
    group.wakeAt = int32_t(std::min<uint64_t>(wakeAt, uint64_t(kPendingBias)));
    group.publishAt = int32_t(std::min<uint64_t>(wakeAt, uint64_t(kMaxPublishedTogether)));
    group.runInline = cost != 0 && cost * uint64_t(group.jobs.size()) < kWakeWorthNanoseconds;
}

void JobScheduler::RunInline(JobGroup& group, JobFunc function, void* userData, int* result)
{
    // The first job is measured, so that a function grown slow goes back to the workers in the
    // next group; after the second, fourth, eighth ... job the time since it began is read, so
    // that jobs costlier than their function was measured at (it does other work for other
    // callers) send the rest of this group to the workers once they have cost a wake-up, while
    // a long group of tiny jobs reads the clock a few times only.
    if (group.inlineJobs == 0)
        group.inlineStart = GetMonotonicNanoseconds();
    int value = function(userData);
    if (result != nullptr)
        *result = value;
    if (++group.inlineJobs == 1)
    {
        const uint64_t cost = GetMonotonicNanoseconds() - group.inlineStart;
        SetJobCost(function, uint32_t(std::min<uint64_t>(cost, UINT32_MAX)));
        return;
    }
    if ((group.inlineJobs & (group.inlineJobs - 1)) != 0)
        return;
    const uint64_t elapsed = GetMonotonicNanoseconds() - group.inlineStart;
    if (elapsed < kWakeWorthNanoseconds)
        return;
    const uint64_t cost = elapsed / uint64_t(group.inlineJobs);
    SetJobCost(function, uint32_t(std::min<uint64_t>(cost, UINT32_MAX)));
    PlanJobs(group, cost);
    group.runInline = false;
}

void JobScheduler::Publish(JobGroup& group)
{
    const int32_t written = group.written;
    const int32_t next = group.nextJob.load(std::memory_order_relaxed);
    // What the group's jobs not yet taken are worth, those still to be submitted included: the
    // workers woken for the first of them take the rest as they come.
    const int worth = WorkersWorthWaking(group.jobs[size_t(written - 1)].function, int32_t(group.jobs.size()) - next);
    group.worthThreads.store(worth, std::memory_order_relaxed);
    // Published whole: a worker reads a job only below the submitted count.
    group.submitted.store(written, std::memory_order_release);
    if (group.wokenWorkers < kWakesPerThread && written - next >= group.wakeAt)
        group.wokenWorkers += WakeWorkersWorth(worth, kWakesPerThread - group.wokenWorkers);
}

void JobScheduler::WakeWorkersForTheRest(JobGroup& group)
{
    const int32_t next = group.nextJob.load(std::memory_order_relaxed);
    const int32_t untaken = group.submitted.load(std::memory_order_relaxed) - next;
    if (untaken > 0)
        WakeWorkersWorth(WorkersWorthWaking(group.jobs[size_t(next)].function, untaken), kWakesPerThread);
}

int JobScheduler::WakeWorkersWorth(int worth, int most)
{
    // A worker looking for jobs takes them and passes the wake-ups on, so that the submitting
    // thread pays for none. Ordered after the publication: a worker that stops looking and goes
    // to sleep either is not counted here or sees the jobs when it looks once more before sleeping.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (m_SpinningWorkers.load(std::memory_order_relaxed) > 0)
        return 0;
    // This thread and the awake workers share the work.
    const int count = std::min(worth - 1 - GetAwakeWorkers(), most);
    if (count <= 0)
        return 0;
    WakeWorkers(count);
    return count;
}

void JobScheduler::PassOnWakeUps(const JobGroup& group)
{
    // Before this worker takes a chunk, which the wake-ups would otherwise hold up; it is one of
    // the awake ones, beside which the waiter works too. Ordered after it stopped looking: a
    // submitter that counted it looking published the worth before.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const int wanted = group.worthThreads.load(std::memory_order_relaxed) - 1 - GetAwakeWorkers();
    if (wanted > 0)
        WakeWorkers(std::min(wanted, kWakesPerThread));
}

int JobScheduler::GetAwakeWorkers() const
{
    // Running, looking and signalled ones.
    return m_WorkerCount - std::max(m_IdleWorkers.load(std::memory_order_relaxed), 0);
}

uint32_t JobScheduler::GetJobCost(JobFunc function) const
{
    const JobCost& slot = m_JobCosts[(reinterpret_cast<uintptr_t>(function) >> 4) % kJobCostSlots];
    if (slot.function.load(std::memory_order_relaxed) != function)
        return 0;
    return slot.nanoseconds.load(std::memory_order_relaxed);
}

void JobScheduler::SetJobCost(JobFunc function, uint32_t nanoseconds)
{
    JobCost& slot = m_JobCosts[(reinterpret_cast<uintptr_t>(function) >> 4) % kJobCostSlots];
    slot.function.store(function, std::memory_order_relaxed);
    slot.nanoseconds.store(nanoseconds < 1 ? 1 : nanoseconds, std::memory_order_relaxed);
}

int JobScheduler::WorkersWorthWaking(JobFunc function, int32_t untaken) const
{
    if (untaken <= 0)
        return 0;
    // A function not measured yet may be slow: its jobs are worth a thread each.
    const uint64_t cost = GetJobCost(function);
    const uint64_t threads = cost == 0 ? uint64_t(untaken) : cost * uint64_t(untaken) / kWakeWorthNanoseconds;
    return int(std::min<uint64_t>(std::min<uint64_t>(threads, uint64_t(untaken)), uint64_t(m_WorkerCount + 1)));
}

void JobScheduler::WakeWorkers(int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (m_IdleWorkers.load() <= 0)
            return;
        if (m_IdleWorkers.fetch_sub(1) - 1 < 0)
        {
            m_IdleWorkers.fetch_add(1);
            return;
        }
        SignalAt(m_WorkerSemaphore, m_WorkerSignalledAt);
    }
}

uint64_t JobScheduler::GetWakeCost() const
{
    return m_WakeNanoseconds.load(std::memory_order_relaxed);
}

void JobScheduler::MeasureWakeUp(std::atomic<uint64_t>& signalledAt)
{
    const uint64_t signalled = signalledAt.exchange(0, std::memory_order_relaxed);
    const uint64_t now = GetMonotonicNanoseconds();
    if (signalled == 0 || now <= signalled)
        return;
    const uint64_t sample = std::min(now - signalled, kMaxWakeSampleNanoseconds);
    const uint64_t cost = m_WakeNanoseconds.load(std::memory_order_relaxed);
    // The costliest recent wake-up, forgotten slowly: the spins cover the wake-ups that cost most.
    const uint64_t next = sample >= cost ? sample : cost - ((cost - sample) >> kWakeForgetShift);
    m_WakeNanoseconds.store(uint32_t(next), std::memory_order_relaxed);
}

int32_t JobScheduler::TakeChunk(JobGroup& group, int32_t& first)
{
    int32_t index = group.nextJob.load();
    for (;;)
    {
        const int32_t end = group.submitted.load(std::memory_order_acquire);
        if (index >= end)
            return 0;
        // Jobs of a measured function are taken a chunk's worth at a time, leaving a share for
        // every other thread; unmeasured ones one by one.
        const uint64_t cost = GetJobCost(group.jobs[size_t(index)].function);
        int32_t count = 1;
        if (cost != 0)
        {
            const uint64_t fill = kChunkNanoseconds / cost;
            const int32_t share = (end - index) / (m_WorkerCount + 1);
            count = int32_t(fill < uint64_t(kMaxChunkJobs) ? fill : uint64_t(kMaxChunkJobs));
            count = std::max(1, std::min(count, share));
        }
        if (group.nextJob.compare_exchange_weak(index, index + count))
        {
            first = index;
            return count;
        }
    }
}

void JobScheduler::RunChunk(JobGroup& group, int32_t first, int32_t count)
{
    JobFunc function = group.jobs[size_t(first)].function;
    // Measured on the group's first chunk and for functions not measured yet.
    const bool measure = first == 0 || GetJobCost(function) == 0;
    const uint64_t start = measure ? GetMonotonicNanoseconds() : 0;
    for (int32_t i = first; i < first + count; ++i)
    {
        JobInfo& job = group.jobs[size_t(i)];
        int value = job.function(job.userData);
        if (job.result != nullptr)
            *job.result = value;
    }
    if (measure)
        SetJobCost(function, uint32_t(std::min<uint64_t>((GetMonotonicNanoseconds() - start) / uint64_t(count), UINT32_MAX)));
    // The results are published with the count: the waiter reads them after seeing it reach 0.
    if (group.pending.fetch_sub(count) - count == 0)
        SignalAt(group.finished, group.finishedAt);
}

int JobScheduler::FindUntakenJobs() const
{
    const int start = m_ActiveGroup.load(std::memory_order_relaxed);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const int groupID = (start + i) % m_GroupCount;
        const JobGroup& group = m_Groups[groupID];
        if (group.nextJob.load(std::memory_order_relaxed) < group.submitted.load(std::memory_order_relaxed))
            return groupID;
    }
    return -1;
}

void JobScheduler::LeaveGroup(int& currentGroup)
{
    if (currentGroup == -1)
        return;
    m_Lock.Lock();
    --m_Groups[currentGroup].attachedWorkers;
    m_Lock.Unlock();
    currentGroup = -1;
}

bool JobScheduler::FetchChunk(int& currentGroup, int32_t& first, int32_t& count)
{
    if (currentGroup != -1 && currentGroup == m_ActiveGroup.load(std::memory_order_relaxed))
    {
        // Attached to the group, so it cannot be reserved anew under us.
        if ((count = TakeChunk(m_Groups[currentGroup], first)) != 0)
            return true;
    }
    // Workers that run dry together would queue on the lock only to find nothing.
    if (FindUntakenJobs() == -1)
    {
        LeaveGroup(currentGroup);
        return false;
    }

    m_Lock.Lock();
    if (currentGroup != -1)
        --m_Groups[currentGroup].attachedWorkers;
    int start = m_ActiveGroup.load(std::memory_order_relaxed);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        int groupID = (start + i) % m_GroupCount;
        if ((count = TakeChunk(m_Groups[groupID], first)) != 0)
        {
            ++m_Groups[groupID].attachedWorkers;
            m_ActiveGroup.store(groupID, std::memory_order_relaxed);
            currentGroup = groupID;
            m_Lock.Unlock();
            return true;
        }
    }
    currentGroup = -1;
    m_Lock.Unlock();
    return false;
}

bool JobScheduler::SpinForJobs() const
{
    const uint64_t spin = SpinNanoseconds(2 * GetWakeCost(), kMinWorkerSpinNanoseconds);
    const uint64_t started = GetMonotonicNanoseconds();
    for (uint64_t now = started; now - started < spin; now = GetMonotonicNanoseconds())
    {
        if (FindUntakenJobs() != -1)
            return true;
        if (m_Quit.load(std::memory_order_relaxed))
            return false;
        SpinPause(started, now);
    }
    return false;
}

int JobScheduler::WorkerThread(void* userData)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(userData);
    int currentGroup = -1;
    // Set once the worker has looked for jobs or slept: the jobs it then finds may be the first
    // of a group that nobody woke workers for.
    bool arrived = false;
    while (!scheduler.m_Quit.load())
    {
        if (arrived)
        {
            arrived = false;
            const int groupID = scheduler.FindUntakenJobs();
            if (groupID != -1)
                scheduler.PassOnWakeUps(scheduler.m_Groups[groupID]);
        }
        int32_t first = 0, count = 0;
        if (scheduler.FetchChunk(currentGroup, first, count))
        {
            scheduler.RunChunk(scheduler.m_Groups[currentGroup], first, count);
            continue;
        }
        scheduler.m_SpinningWorkers.fetch_add(1);
        const bool found = scheduler.SpinForJobs();
        scheduler.m_SpinningWorkers.fetch_sub(1);
        arrived = true;
        if (found)
            continue;
        scheduler.m_IdleWorkers.fetch_add(1);
        // Jobs submitted while this worker was not yet counted idle woke nobody: it wakes one
        // (perhaps itself) for them. Ordered after the counts, as the submitter orders its
        // look at them after the publication.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (scheduler.FindUntakenJobs() != -1)
            scheduler.WakeWorkers(1);
        scheduler.m_WorkerSemaphore.WaitForSignal();
        scheduler.MeasureWakeUp(scheduler.m_WorkerSignalledAt);
    }
    return 0;
}

void JobScheduler::PublishGroup(int groupID)
{
    if (m_WorkerCount == 0)
        return;
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.submitted.load(std::memory_order_relaxed) != group.written)
        Publish(group);
}

void JobScheduler::WaitForGroup(int groupID)
{
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    // Only this thread submits, so the count is final.
    const int32_t submitted = group.written;
    const int32_t arrival = submitted - kPendingBias;
    if (group.pending.fetch_add(arrival) + arrival != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
        if (group.submitted.load(std::memory_order_relaxed) != submitted)
            Publish(group);
        WakeWorkersForTheRest(group);
        int32_t first = 0, count = 0;
        while ((count = TakeChunk(group, first)) != 0)
            RunChunk(group, first, count);
        // The last jobs run on workers: watched for a while, then slept on. The semaphore is
        // taken either way, as the job that finished last signals it.
        const uint64_t watch = SpinNanoseconds(GetWakeCost(), kMinWaiterSpinNanoseconds);
        const uint64_t started = GetMonotonicNanoseconds();
        for (uint64_t now = started; group.pending.load(std::memory_order_acquire) != 0 && now - started < watch;
             now = GetMonotonicNanoseconds())
            SpinPause(started, now);
        const bool sleeps = group.pending.load(std::memory_order_acquire) != 0;
        group.finished.WaitForSignal();
        if (sleeps)
            MeasureWakeUp(group.finishedAt);
    }
    group.pending.fetch_sub(1);
}

void CreateJobScheduler()
{
    int workers = std::min(Device::GetOnlineProcessorCount() - 1, int(kMaxJobWorkerThreads));
    s_JobScheduler = ORVEL_NEW(JobScheduler, kMemThread)(workers, kJobGroupCount, -1);
}

void DestroyJobScheduler()
{
    ORVEL_DELETE(s_JobScheduler, kMemThread);
    s_JobScheduler = nullptr;
}

JobScheduler* GetJobScheduler()
{
    return s_JobScheduler;
}

// Job groups taken apart by workers and the waiting thread through a compare-and-swap on each
// group's next-job index; counters are full-barrier atomics, so a job is never seen half written.
#include "Runtime/Core/Jobs/JobScheduler.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/DeviceHardware.h"
#include "Runtime/Core/Threads/Thread.h"

#include <algorithm>
#include <new>

namespace {
const size_t kJobArrayStep = 256;

JobScheduler* s_JobScheduler = nullptr;
}

JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor)
    : m_Groups(nullptr), m_GroupCount(groupCount), m_WorkerCount(std::max(workerCount, 0)), m_Workers(nullptr),
      m_Quit(false), m_IdleWorkers(0), m_ActiveGroup(0)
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
        group.pending.store(1);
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
    group.pending.fetch_add(1);
    int32_t index = group.submitted.load(std::memory_order_relaxed);
    JobInfo& job = group.jobs[size_t(index)];
    job.function = function;
    job.userData = userData;
    job.result = result;
    int32_t submitted = group.submitted.fetch_add(1) + 1;
    WakeWorkers(submitted - group.nextJob.load());
    return true;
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
        m_WorkerSemaphore.Signal();
    }
}

JobInfo* JobScheduler::TakeJob(JobGroup& group)
{
    int32_t index = group.nextJob.load();
    while (index < group.submitted.load())
    {
        if (group.nextJob.compare_exchange_weak(index, index + 1))
            return &group.jobs[size_t(index)];
    }
    return nullptr;
}

void JobScheduler::ProcessJob(JobInfo& job, JobGroup& group)
{
    int value = job.function(job.userData);
    if (job.result != nullptr)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.pending.fetch_sub(1) - 1 == 0)
        group.finished.Signal();
}

JobInfo* JobScheduler::FetchJob(int& currentGroup)
{
    if (currentGroup != -1 && currentGroup == m_ActiveGroup.load(std::memory_order_relaxed))
    {
        // Attached to the group, so it cannot be reserved anew under us.
        if (JobInfo* job = TakeJob(m_Groups[currentGroup]))
            return job;
    }

    m_Lock.Lock();
    if (currentGroup != -1)
        --m_Groups[currentGroup].attachedWorkers;
    int start = m_ActiveGroup.load(std::memory_order_relaxed);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        int groupID = (start + i) % m_GroupCount;
        if (JobInfo* job = TakeJob(m_Groups[groupID]))
        {
            ++m_Groups[groupID].attachedWorkers;
            m_ActiveGroup.store(groupID, std::memory_order_relaxed);
            currentGroup = groupID;
            m_Lock.Unlock();
            return job;
        }
    }
    currentGroup = -1;
    m_Lock.Unlock();
    return nullptr;
}

int JobScheduler::WorkerThread(void* userData)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(userData);
    int currentGroup = -1;
    while (!scheduler.m_Quit.load())
    {
        if (JobInfo* job = scheduler.FetchJob(currentGroup))
        {
            scheduler.ProcessJob(*job, scheduler.m_Groups[currentGroup]);
            continue;
        }
        scheduler.m_IdleWorkers.fetch_add(1);
        scheduler.m_WorkerSemaphore.WaitForSignal();
    }
    return 0;
}

void JobScheduler::WaitForGroup(int groupID)
{
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1) - 1 != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
        while (JobInfo* job = TakeJob(group))
            ProcessJob(*job, group);
        group.finished.WaitForSignal();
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

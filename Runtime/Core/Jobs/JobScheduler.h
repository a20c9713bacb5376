// The process-wide job scheduler: worker threads that sleep on one semaphore and a fixed table
// of job groups, each an array of jobs with counters advanced by atomic operations. The thread
// that waits for a group runs the group's remaining jobs itself.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/LightweightLock.h"
#include "Runtime/Core/Threads/Semaphore.h"

#include <atomic>
#include <cstdint>

class Thread;

/// A job: returns a result and takes its user data.
typedef int (*JobFunc)(void* userData);

struct JobInfo {
    JobFunc function;
    void* userData;
    /// May be null; receives the function's result.
    int* result;
};

/// One job group. Free while pending is -1; reserved it holds 1 plus the jobs not yet finished,
/// and the waiter's arrival takes the 1 away. `attachedWorkers` is guarded by the scheduler's lock.
struct JobGroup {
    std::atomic<int32_t> pending{-1};
    /// Workers that took their last job from this group and have not yet looked elsewhere.
    int32_t attachedWorkers = 0;
    std::atomic<int32_t> nextJob{0};
    std::atomic<int32_t> submitted{0};
    dynamic_array<JobInfo> jobs{kMemDynamicArray};
    /// Signalled by the job that brings pending to 0.
    Semaphore finished;
};

/// Groups are reserved, submitted to and waited for by one thread each (the reserving thread);
/// workers only take jobs. Job functions run without any lock and must not begin or wait for
/// groups themselves.
class JobScheduler {
public:
    /// Starts `workerCount` threads named "OrvelWorker"; with none, jobs run on the submitting
    /// thread. A negative first processor binds no thread to a processor.
    JobScheduler(int workerCount, int groupCount, int firstProcessor);
    /// Wakes and joins every worker. Every group must have been waited for.
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    /// Reserves a free group for up to maxJobs jobs: its ID, or -1 (with an error) when none is free.
    int BeginGroup(int maxJobs);
    /// Adds a job to a reserved group, at most maxJobs per group. Without workers the job runs
    /// at once on the calling thread and the group ID is not examined.
    bool SubmitJob(int groupID, JobFunc function, void* userData, int* result);
    /// Runs the group's remaining jobs, returns when all have finished and frees the group.
    void WaitForGroup(int groupID);

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetGroupCount() const { return m_GroupCount; }
    /// Room of a group's job array (kept between uses).
    size_t GetGroupJobCapacity(int groupID) const { return m_Groups[groupID].jobs.capacity(); }

private:
    static int WorkerThread(void* scheduler);

    int ReserveGroup(bool allowAttachedWorkers);
    void WakeWorkers(int count);
    JobInfo* FetchJob(int& currentGroup);
    static JobInfo* TakeJob(JobGroup& group);
    static void ProcessJob(JobInfo& job, JobGroup& group);
    bool IsValidGroup(int groupID) const { return groupID >= 0 && groupID < m_GroupCount; }

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_WorkerCount;
    Thread* m_Workers;
    std::atomic<bool> m_Quit;
    /// Guards group reservation and the workers' search of the groups.
    LightweightLock m_Lock;
    /// Idle workers sleep on it.
    Semaphore m_WorkerSemaphore;
    std::atomic<int32_t> m_IdleWorkers;
    /// The group the main thread waited for last; workers look there first.
    std::atomic<int32_t> m_ActiveGroup;
};

enum { kJobGroupCount = 16, kMaxJobWorkerThreads = 128 };

/// Creates the process-wide scheduler: min(processor count - 1, 128) workers, 16 groups.
void CreateJobScheduler();
/// Destroys it; afterwards GetJobScheduler answers null.
void DestroyJobScheduler();
/// The scheduler, or null before creation and after destruction.
JobScheduler* GetJobScheduler();

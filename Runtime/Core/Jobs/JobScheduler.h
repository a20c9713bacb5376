// The process-wide job scheduler: worker threads that sleep on one semaphore and a fixed table
// of job groups, each an array of jobs with counters advanced by atomic operations. Jobs are
// taken in chunks sized from what earlier jobs of the same function cost, and a sleeping worker
// is woken only for work worth its wake-up; the thread that waits for a group runs the group's
// remaining jobs itself, so a group of tiny jobs runs there without waking anyone. A worker that
// runs out of jobs looks for new ones for as long as two wake-ups cost before it sleeps, and a
// waiter watches its group's last jobs for as long as one costs, so that the groups a frame
// submits one after another find the workers awake. Workers that find new jobs after looking or
// sleeping wake the next ones before they take any, so the submitting thread pays for few
// wake-ups, and for none while a worker looks. What a wake-up costs (the time from the signal
// until the woken thread runs) is measured as the scheduler runs.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/SpinLock.h"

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

enum { kJobCacheLineSize = 64 };

/// One job group. Free while pending is -1; reserved it holds a bias less the jobs finished so far,
/// and the waiter's arrival trades the bias for the jobs submitted, so it reaches 0 when the waiter
/// has arrived and every job has finished. `attachedWorkers` is guarded by the scheduler's lock.
/// The counters that different threads write sit on cache lines of their own: the submitting
/// thread's, the takers' and the finishers'.
struct alignas(kJobCacheLineSize) JobGroup {
    std::atomic<int32_t> submitted{0};
    dynamic_array<JobInfo> jobs{kMemDynamicArray};
    /// The submitting thread's view: the function of its last job, the number of jobs not yet
    /// taken from which that function's jobs are worth waking a worker for, and whether the
    /// whole group of them costs less than a wake, so that they run at once on submission.
    JobFunc wakeFunction = nullptr;
    int32_t wakeAt = 1;
    bool runInline = false;
    /// The jobs of that function run on submission so far, and when the first began.
    int32_t inlineJobs = 0;
    uint64_t inlineStart = 0;
    /// Jobs written; those above the submitted count wait until `publishAt` of them have gathered
    /// or the waiter arrives.
    int32_t written = 0;
    int32_t publishAt = 1;
    /// Workers the submitting thread woke for this group (woken ones wake further ones).
    int32_t wokenWorkers = 0;
    /// The threads the jobs not yet taken, those still to be submitted included, were worth when
    /// last published, for the workers that find them to wake the rest; read without the lock,
    /// so only a hint.
    std::atomic<int32_t> worthThreads{0};

    alignas(kJobCacheLineSize) std::atomic<int32_t> nextJob{0};

    alignas(kJobCacheLineSize) std::atomic<int32_t> pending{-1};
    /// Workers that took their last job from this group and have not yet looked elsewhere.
    int32_t attachedWorkers = 0;
    /// Signalled by the job that brings pending to 0, at the time kept beside it.
    Semaphore finished;
    std::atomic<uint64_t> finishedAt{0};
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
    /// at once on the calling thread and the group ID is not examined; so does a job whose
    /// function was measured so cheap that maxJobs of them cost less than waking a worker.
    bool SubmitJob(int groupID, JobFunc function, void* userData, int* result);
    /// Hands every job submitted so far to the workers (and wakes those they are worth), for a
    /// thread that does other work before it waits for the group: jobs are otherwise handed over
    /// a wake-up's worth at a time, and the last few only when the waiter arrives.
    void PublishGroup(int groupID);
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
    /// The submitting thread's plan for the group's jobs of a function that costs `cost` (0: unknown).
    void PlanJobs(JobGroup& group, uint64_t cost);
    /// Runs a job on submission; turns the group's further jobs of the function over to the
    /// workers once those run here have cost a wake-up.
    void RunInline(JobGroup& group, JobFunc function, void* userData, int* result);
    /// How many more threads `untaken` jobs of the function keep busy for longer than a wake-up
    /// costs; every thread when the function was not measured yet.
    int WorkersWorthWaking(JobFunc function, int32_t untaken) const;
    /// Makes the written jobs visible to the workers and wakes those they are worth.
    void Publish(JobGroup& group);
    /// The waiter's arrival: wakes the workers the group's untaken jobs are still worth. The
    /// wake-ups passed on from worker to worker stop short where a woken worker found the jobs
    /// taken before the rest were submitted (its waker was off its processor meanwhile).
    void WakeWorkersForTheRest(JobGroup& group);
    /// The submitting thread's wake-ups, at most `most`, for work worth `worth` threads: none
    /// while a worker looks for jobs. Returns how many it woke.
    int WakeWorkersWorth(int worth, int most);
    /// A worker that found the group's jobs after looking or sleeping wakes the workers they are
    /// worth beyond the awake ones, a few at a time.
    void PassOnWakeUps(const JobGroup& group);
    /// Workers running, looking for jobs or signalled.
    int GetAwakeWorkers() const;
    /// A chunk of jobs from some group for a worker: false when none is left anywhere.
    bool FetchChunk(int& currentGroup, int32_t& first, int32_t& count);
    /// Leaves the worker's group (under the lock) once it has none left for it.
    void LeaveGroup(int& currentGroup);
    /// A group with jobs not yet taken, the active one first, or -1 (read without the lock, so
    /// only a hint).
    int FindUntakenJobs() const;
    /// A worker without jobs looks for new ones for a while: true when it saw some.
    bool SpinForJobs() const;
    /// On waking from a semaphore: measures the time since the signal kept in `signalledAt`
    /// (each signal once).
    void MeasureWakeUp(std::atomic<uint64_t>& signalledAt);
    /// What the costliest recent wake-ups took, in nanoseconds (0 before the first).
    uint64_t GetWakeCost() const;
    /// Takes the next chunk of the group: its length (0 when none is left) and first index.
    int32_t TakeChunk(JobGroup& group, int32_t& first);
    void RunChunk(JobGroup& group, int32_t first, int32_t count);
    /// What one job of the function cost when last measured, in nanoseconds; 0 when unknown.
    uint32_t GetJobCost(JobFunc function) const;
    void SetJobCost(JobFunc function, uint32_t nanoseconds);
    bool IsValidGroup(int groupID) const { return groupID >= 0 && groupID < m_GroupCount; }

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_WorkerCount;
    Thread* m_Workers;
    std::atomic<bool> m_Quit;
    /// Guards group reservation and the workers' search of the groups. Held for a look through
    /// the groups, shorter than a wake-up: the workers that find jobs at once queue on it
    /// without sleeping.
    SpinLock m_Lock;
    /// Idle workers sleep on it.
    Semaphore m_WorkerSemaphore;
    std::atomic<int32_t> m_IdleWorkers;
    /// Workers looking for jobs before they sleep; they need no wake-up.
    std::atomic<int32_t> m_SpinningWorkers;
    /// The group the main thread waited for last; workers look there first.
    std::atomic<int32_t> m_ActiveGroup;
    /// When the last wake-up of a worker was signalled (0 once a woken worker has taken it), and
    /// what the costliest recent wake-ups took; races only cost a sample.
    std::atomic<uint64_t> m_WorkerSignalledAt;
    std::atomic<uint32_t> m_WakeNanoseconds;
    /// Measured job costs by function, direct-mapped; a race only costs an estimate.
    enum { kJobCostSlots = 16 };
    struct JobCost {
        std::atomic<JobFunc> function{nullptr};
        std::atomic<uint32_t> nanoseconds{0};
    };
    JobCost m_JobCosts[kJobCostSlots];
};

enum { kJobGroupCount = 16, kMaxJobWorkerThreads = 128 };

/// Creates the process-wide scheduler: min(processor count - 1, 128) workers, 16 groups.
void CreateJobScheduler();
/// Destroys it; afterwards GetJobScheduler answers null.
void DestroyJobScheduler();
/// The scheduler, or null before creation and after destruction.
JobScheduler* GetJobScheduler();

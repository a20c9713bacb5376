// Job scheduler: every job runs once with its result stored, the waiter helps with its own group,
// group reservation and its refusals, running inline without workers or on submission (and back
// to the workers when that grows costly), publishing before the wait, and sleeping workers woken
// for the jobs they are worth.
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>

namespace {
struct CountedJob {
    std::atomic<int> runs{0};
    int index = 0;
};

int RunCountedJob(void* userData)
{
    CountedJob& job = *static_cast<CountedJob*>(userData);
    job.runs.fetch_add(1);
    if (job.index % 97 == 0)  // a few slow jobs keep workers busy while the waiter finishes
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return job.index * 3 + 1;
}

// Submits `count` counted jobs to a fresh group, waits, and checks each ran once with its result.
void RunGroupAndCheck(JobScheduler& scheduler, int count)
{
    std::vector<CountedJob> jobs(count);
    std::vector<int> results(count, -1);
    int group = scheduler.BeginGroup(count);
    ASSERT_NE(group, -1);
    for (int i = 0; i < count; ++i)
    {
        jobs[i].index = i;
        ASSERT_TRUE(scheduler.SubmitJob(group, RunCountedJob, &jobs[i], &results[i]));
    }
    scheduler.WaitForGroup(group);
    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ(jobs[i].runs.load(), 1) << "job " << i;
        ASSERT_EQ(results[i], i * 3 + 1) << "job " << i;
    }
}

bool WaitUntil(const std::function<bool()>& condition)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}
}

class JobSchedulerWorkers : public ::testing::TestWithParam<int> {};

TEST_P(JobSchedulerWorkers, EveryJobRunsOnceWithItsResultBeforeTheWaitReturns)
{
    JobScheduler scheduler(GetParam(), kJobGroupCount, -1);
    for (int round = 0; round < 5; ++round)
        RunGroupAndCheck(scheduler, 1000);
}

TEST_P(JobSchedulerWorkers, GroupsOfTwoThreadsRunSideBySide)
{
    JobScheduler scheduler(GetParam(), kJobGroupCount, -1);
    std::thread other([&] {
        for (int round = 0; round < 20; ++round)
            RunGroupAndCheck(scheduler, 100);
    });
    for (int round = 0; round < 20; ++round)
        RunGroupAndCheck(scheduler, 100);
    other.join();
}

TEST_P(JobSchedulerWorkers, EmptyGroupIsWaitedForAndFreed)
{
    JobScheduler scheduler(GetParam(), kJobGroupCount, -1);
    int group = scheduler.BeginGroup(0);
    ASSERT_NE(group, -1);
    scheduler.WaitForGroup(group);
    RunGroupAndCheck(scheduler, 3);
}

INSTANTIATE_TEST_SUITE_P(, JobSchedulerWorkers, ::testing::Values(0, 1, 2, 4));

TEST(JobScheduler, WithoutWorkersJobsRunAtOnceOnTheCaller)
{
    JobScheduler scheduler(0, kJobGroupCount, -1);
    EXPECT_EQ(scheduler.GetWorkerCount(), 0);

    std::thread::id ranOn;
    auto job = [](void* userData) {
        *static_cast<std::thread::id*>(userData) = std::this_thread::get_id();
        return 7;
    };
    int result = 0;
    EXPECT_TRUE(scheduler.SubmitJob(-1, job, &ranOn, &result)) << "the group ID is not examined";
    EXPECT_EQ(result, 7);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(scheduler.SubmitJob(-1, job, &ranOn, nullptr));

    int group = scheduler.BeginGroup(1);
    ASSERT_NE(group, -1);
    result = 0;
    EXPECT_TRUE(scheduler.SubmitJob(group, job, &ranOn, &result));
    EXPECT_EQ(result, 7) << "done before the wait";
    scheduler.WaitForGroup(group);
}

TEST(JobScheduler, WaiterRunsTheJobsNoWorkerTook)
{
    // The only worker is held inside the first job it takes until the waiting thread has run
    // another job of the group; without the waiter's help the group would never finish.
    JobScheduler scheduler(1, kJobGroupCount, -1);
    struct Shared {
        std::thread::id waiter;
        std::atomic<bool> waiterRanAJob{false};
        std::atomic<bool> timedOut{false};
    } shared;
    shared.waiter = std::this_thread::get_id();
    auto job = [](void* userData) {
        Shared& s = *static_cast<Shared*>(userData);
        if (std::this_thread::get_id() == s.waiter)
            s.waiterRanAJob.store(true);
        else if (!WaitUntil([&] { return s.waiterRanAJob.load(); }))
            s.timedOut.store(true);
        return 0;
    };
    int group = scheduler.BeginGroup(20);
    for (int i = 0; i < 20; ++i)
        scheduler.SubmitJob(group, job, &shared, nullptr);
    scheduler.WaitForGroup(group);
    EXPECT_TRUE(shared.waiterRanAJob.load());
    EXPECT_FALSE(shared.timedOut.load());
}

// Once a function is measured, a group of its jobs that costs less than waking a worker runs on
// the submitting thread as the jobs come, never slower than without workers.
TEST(JobScheduler, JobsMeasuredCheaperThanAWakeRunOnSubmission)
{
    JobScheduler scheduler(2, kJobGroupCount, -1);
    // Where each job ran, counted without a race whichever thread ran it.
    struct Runs {
        std::thread::id submitter = std::this_thread::get_id();
        std::atomic<int> onSubmitter{0};
        std::atomic<int> elsewhere{0};
    } runs;
    auto job = [](void* userData) {
        Runs& counts = *static_cast<Runs*>(userData);
        (std::this_thread::get_id() == counts.submitter ? counts.onSubmitter : counts.elsewhere).fetch_add(1);
        return 5;
    };
    const int count = 8;
    // The first round measures the function on the workers. A measurement the machine slowed
    // down (a preemption, a sanitizer's instrumentation) costs more than a wake, and that round
    // goes to the workers again and measures anew; a scheduler that never runs the jobs on
    // submission fails after the last round.
    bool ranOnSubmission = false;
    for (int round = 0; round < 50 && !ranOnSubmission; ++round)
    {
        std::vector<int> results(count, 0);
        runs.onSubmitter = 0;
        runs.elsewhere = 0;
        int group = scheduler.BeginGroup(count);
        ASSERT_NE(group, -1);
        for (int i = 0; i < count; ++i)
            scheduler.SubmitJob(group, job, &runs, &results[size_t(i)]);
        // Before the wait this thread has run jobs only while submitting them.
        if (round > 0 && runs.onSubmitter.load() == count)
        {
            ranOnSubmission = true;
            EXPECT_EQ(std::vector<int>(count, 5), results) << "every result is there before the wait";
        }
        else
            EXPECT_EQ(0, runs.onSubmitter.load()) << "round " << round << ": the group runs on submission or not at all";
        scheduler.WaitForGroup(group);
        EXPECT_EQ(count, runs.onSubmitter.load() + runs.elsewhere.load());
        EXPECT_EQ(std::vector<int>(count, 5), results);
    }
    EXPECT_TRUE(ranOnSubmission) << "a cheap function's jobs never ran on submission";
}

// A function measured cheap (its group runs on submission) whose jobs have grown costlier than a
// wake-up together: the rest of the group goes to the workers instead of all of it running on
// the submitting thread. The costly jobs take at least 30 us of the steady clock each, so that
// eight of them cost a wake-up on any machine.
TEST(JobScheduler, JobsGrownCostlierThanMeasuredTurnTheRestOfTheirGroupOverToTheWorkers)
{
    JobScheduler scheduler(2, kJobGroupCount, -1);
    struct Runs {
        std::thread::id submitter = std::this_thread::get_id();
        std::atomic<bool> costly{false};
        std::atomic<int> onSubmitter{0};
        std::atomic<int> all{0};
    } runs;
    auto job = [](void* userData) {
        Runs& counts = *static_cast<Runs*>(userData);
        if (counts.costly.load())
        {
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(30))
                std::this_thread::yield();
        }
        if (std::this_thread::get_id() == counts.submitter)
            counts.onSubmitter.fetch_add(1);
        counts.all.fetch_add(1);
        return 0;
    };
    // Few enough that the cheap ones cost less than a wake-up together on a slow machine (under
    // a sanitizer) too.
    const int count = 16;
    // Jobs run by this thread before the wait ran on submission.
    auto runGroup = [&](bool costly) {
        runs.costly = costly;
        runs.onSubmitter = 0;
        runs.all = 0;
        const int group = scheduler.BeginGroup(count);
        EXPECT_NE(group, -1);
        for (int i = 0; i < count; ++i)
            scheduler.SubmitJob(group, job, &runs, nullptr);
        const int onSubmission = runs.onSubmitter.load();
        scheduler.WaitForGroup(group);
        EXPECT_EQ(count, runs.all.load());
        return onSubmission;
    };
    // Cheap groups until one runs on submission (a measurement the machine slowed down sends a
    // group to the workers and is measured anew), then a costly one; it starts on submission
    // unless the cheap group was measured costlier at its end (slowed down).
    int startedOnSubmission = 0;
    for (int attempt = 0; attempt < 50 && startedOnSubmission < 3; ++attempt)
    {
        bool cheapOnSubmission = false;
        for (int round = 0; round < 50 && !cheapOnSubmission; ++round)
            cheapOnSubmission = runGroup(false) == count;
        ASSERT_TRUE(cheapOnSubmission) << "a cheap function's jobs never ran on submission";
        const int onSubmission = runGroup(true);
        EXPECT_LT(onSubmission, count) << "attempt " << attempt << ": the costly group ran on submission whole";
        startedOnSubmission += onSubmission > 0 ? 1 : 0;
    }
    EXPECT_GE(startedOnSubmission, 1) << "the costly groups never started on submission";
}

// Jobs of a function measured at a few microseconds are handed to the workers a wake-up's worth
// at a time: three of them wait for the waiter, unless the group is published. They are worth no
// wake-up, so a worker that is awake takes them: the one that finishes a job held until then.
TEST(JobScheduler, PublishedJobsRunOnTheWorkersBeforeTheWait)
{
    JobScheduler scheduler(2, kJobGroupCount, -1);
    auto job = [](void* userData) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(2))
        {
        }
        static_cast<std::atomic<int>*>(userData)->fetch_add(1);
        return 0;
    };
    // A group too long to run on submission measures the function.
    const int capacity = 64;
    std::atomic<int> ran{0};
    int group = scheduler.BeginGroup(capacity);
    ASSERT_NE(group, -1);
    for (int i = 0; i < capacity; ++i)
        scheduler.SubmitJob(group, job, &ran, nullptr);
    scheduler.WaitForGroup(group);
    ASSERT_EQ(capacity, ran.load());

    struct Hold {
        std::atomic<bool> started{false};
        std::atomic<bool> released{false};
    } hold;
    auto held = [](void* userData) {
        Hold& state = *static_cast<Hold*>(userData);
        state.started = true;
        while (!state.released.load())
            std::this_thread::yield();
        return 0;
    };
    // Two jobs of a function not measured yet are worth waking a worker for, also once the
    // workers went to sleep after the first group; one would be left to this thread's wait.
    const int holding = scheduler.BeginGroup(2);
    ASSERT_NE(holding, -1);
    scheduler.SubmitJob(holding, held, &hold, nullptr);
    scheduler.SubmitJob(holding, held, &hold, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return hold.started.load(); })) << "a worker took the held job";

    ran = 0;
    group = scheduler.BeginGroup(capacity);
    ASSERT_NE(group, -1);
    for (int i = 0; i < 3; ++i)
        scheduler.SubmitJob(group, job, &ran, nullptr);
    scheduler.PublishGroup(group);
    hold.released = true;
    EXPECT_TRUE(WaitUntil([&] { return ran.load() == 3; })) << "the worker ran the published jobs";
    scheduler.WaitForGroup(group);
    scheduler.WaitForGroup(holding);
    EXPECT_EQ(3, ran.load());
}

TEST(JobScheduler, GroupFinishedBeforeTheWaitDoesNotBlockAndIsFreedAfterwards)
{
    JobScheduler scheduler(2, kJobGroupCount, -1);
    std::vector<CountedJob> jobs(50);
    int group = scheduler.BeginGroup(50);
    for (CountedJob& job : jobs)
        scheduler.SubmitJob(group, RunCountedJob, &job, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        for (CountedJob& job : jobs)
            if (job.runs.load() == 0)
                return false;
        return true;
    }));
    scheduler.WaitForGroup(group);

    std::vector<int> groups;
    for (int i = 0; i < kJobGroupCount; ++i)
        groups.push_back(scheduler.BeginGroup(1));
    for (int id : groups)
        EXPECT_NE(id, -1) << "every group is free again";
    for (int id : groups)
        scheduler.WaitForGroup(id);
}

TEST(JobScheduler, SeventeenthGroupIsRefused)
{
    JobScheduler scheduler(2, kJobGroupCount, -1);
    std::vector<int> groups;
    for (int i = 0; i < kJobGroupCount; ++i)
        groups.push_back(scheduler.BeginGroup(4));
    for (int i = 0; i < kJobGroupCount; ++i)
        EXPECT_EQ(groups[i], i);

    {
        ConsoleCapture log;
        EXPECT_EQ(scheduler.BeginGroup(4), -1);
        EXPECT_TRUE(log.Contains("JobScheduler: too many job groups")) << log.Get();
    }
    scheduler.WaitForGroup(groups[5]);
    EXPECT_EQ(scheduler.BeginGroup(4), 5) << "a waited group can be reserved again";
    groups[5] = 5;
    for (int id : groups)
        scheduler.WaitForGroup(id);
}

TEST(JobScheduler, InvalidGroupIDsAreReportedAndIgnored)
{
    JobScheduler scheduler(2, kJobGroupCount, -1);
    int ran = 0;
    auto job = [](void* userData) { return ++*static_cast<int*>(userData); };
    for (int groupID : {-1, int(kJobGroupCount), 1000})
    {
        ConsoleCapture log;
        EXPECT_FALSE(scheduler.SubmitJob(groupID, job, &ran, nullptr));
        scheduler.PublishGroup(groupID);
        scheduler.WaitForGroup(groupID);
        std::string text = log.Get();
        size_t first = text.find("Invalid job group ID");
        ASSERT_NE(first, std::string::npos) << groupID;
        const size_t second = text.find("Invalid job group ID", first + 1);
        ASSERT_NE(second, std::string::npos) << "every call reports";
        EXPECT_NE(text.find("Invalid job group ID", second + 1), std::string::npos) << "every call reports";
    }
    EXPECT_EQ(ran, 0);
}

TEST(JobScheduler, JobArraysGrowInStepsOf256AndAreKept)
{
    JobScheduler scheduler(0, kJobGroupCount, -1);
    int group = scheduler.BeginGroup(10);
    ASSERT_EQ(group, 0);
    EXPECT_EQ(scheduler.GetGroupJobCapacity(0), 256u);
    scheduler.WaitForGroup(group);

    ASSERT_EQ(scheduler.BeginGroup(300), 0);
    EXPECT_EQ(scheduler.GetGroupJobCapacity(0), 512u);
    scheduler.WaitForGroup(0);

    ASSERT_EQ(scheduler.BeginGroup(3), 0);
    EXPECT_EQ(scheduler.GetGroupJobCapacity(0), 512u) << "kept between uses";
    scheduler.WaitForGroup(0);
}

namespace {
// This process's threads by ID, each with its scheduling state ('R' running, 'S' sleeping ...).
std::map<int, char> ProcessThreadStates()
{
    std::map<int, char> states;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return states;
    while (dirent* entry = readdir(tasks))
    {
        const int id = std::atoi(entry->d_name);
        if (id <= 0)
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // "id (name) state ...": the name may hold spaces and parentheses.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd != std::string::npos && nameEnd + 2 < line.size())
            states[id] = line[nameEnd + 2];
    }
    closedir(tasks);
    return states;
}

// The threads that are not among `before`, with their states.
std::map<int, char> ThreadsStartedSince(const std::map<int, char>& before)
{
    std::map<int, char> started;
    for (const auto& thread : ProcessThreadStates())
        if (before.count(thread.first) == 0)
            started.insert(thread);
    return started;
}

// Runs a group of 16 jobs, each of which holds its thread until every worker and the waiter are
// inside one: a worker left asleep would keep them waiting. Each job also lasts at least 100 us,
// so that the cost the scheduler measures for the function keeps the jobs worth every thread in
// the next group: a job that found the others already met would be measured at a microsecond or
// less, and the next group run on the submitting thread alone or on too few workers.
void ExpectEveryThreadInTheGroup(JobScheduler& scheduler)
{
    struct Meeting {
        std::mutex lock;
        std::set<std::thread::id> threads;
        std::atomic<int> inside{0};
        std::atomic<bool> timedOut{false};
        int expected = 0;
    } meeting;
    meeting.expected = scheduler.GetWorkerCount() + 1;
    auto job = [](void* userData) {
        const auto start = std::chrono::steady_clock::now();
        Meeting& m = *static_cast<Meeting*>(userData);
        {
            std::lock_guard<std::mutex> hold(m.lock);
            m.threads.insert(std::this_thread::get_id());
            m.inside.store(int(m.threads.size()));
        }
        if (!WaitUntil([&m] { return m.inside.load() >= m.expected; }))
            m.timedOut.store(true);
        while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(100))
        {
        }
        return 0;
    };
    const int count = 16;
    int group = scheduler.BeginGroup(count);
    ASSERT_NE(group, -1);
    for (int i = 0; i < count; ++i)
        scheduler.SubmitJob(group, job, &meeting, nullptr);
    scheduler.WaitForGroup(group);
    EXPECT_FALSE(meeting.timedOut.load()) << meeting.threads.size() << " threads met";
    EXPECT_EQ(size_t(meeting.expected), meeting.threads.size());
}

// Waits until the workers (the threads started since `before`) are all there and at least
// `sleeping` of them sleep.
bool WaitForSleepingWorkers(const std::map<int, char>& before, int workers, int sleeping)
{
    return WaitUntil([&before, workers, sleeping] {
        const std::map<int, char> started = ThreadsStartedSince(before);
        const auto asleep =
            std::count_if(started.begin(), started.end(), [](const auto& w) { return w.second == 'S'; });
        return started.size() == size_t(workers) && asleep >= sleeping;
    });
}
}  // namespace

TEST(JobScheduler, DestroyingWakesAndJoinsSleepingWorkers)
{
    // A thread started and joined first: the thread sanitizer's runtime starts a thread of its own
    // with the first thread the process makes, which is not a worker.
    std::thread([] {}).join();
    const std::map<int, char> before = ProcessThreadStates();
    ASSERT_FALSE(before.empty()) << "the process's threads can not be listed";
    for (int cycle = 0; cycle < 10; ++cycle)
    {
        {
            JobScheduler scheduler(4, kJobGroupCount, -1);
            if (cycle % 2 == 0)
                RunGroupAndCheck(scheduler, 20);
            // Every worker is asleep on the semaphore before the scheduler goes.
            ASSERT_TRUE(WaitForSleepingWorkers(before, 4, 4))
                << "cycle " << cycle << ": the four workers did not all fall asleep";
        }
        // Destruction returned, so every worker was woken; none is left.
        ASSERT_TRUE(WaitUntil([&before] { return ThreadsStartedSince(before).empty(); }))
            << "cycle " << cycle << ": " << ThreadsStartedSince(before).size() << " workers outlived their scheduler";
    }
}


// Jobs not measured yet are worth a thread each: however few wake-ups the submitting thread
// makes itself, every sleeping worker gets one of them.
TEST(JobScheduler, SleepingWorkersAreAllWokenForJobsWorthEveryThread)
{
    // As above: the thread sanitizer's own thread is started before the threads are listed.
    std::thread([] {}).join();
    const std::map<int, char> before = ProcessThreadStates();
    ASSERT_FALSE(before.empty()) << "the process's threads can not be listed";
    const int kWorkers = 4;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        // A scheduler of its own each round: none of the job's costs is measured yet.
        JobScheduler scheduler(kWorkers, kJobGroupCount, -1);
        ASSERT_TRUE(WaitForSleepingWorkers(before, kWorkers, kWorkers)) << "the workers did not all fall asleep";
        ExpectEveryThreadInTheGroup(scheduler);
    }
}

// The submitting thread leaves the wake-ups to the workers still looking for jobs, which wake
// the sleeping ones the jobs are worth. Each round submits as soon as one worker sleeps, while
// the others may still be looking.
TEST(JobScheduler, WorkersLookingForJobsWakeTheSleepingOnesTheJobsAreWorth)
{
    std::thread([] {}).join();
    const std::map<int, char> before = ProcessThreadStates();
    ASSERT_FALSE(before.empty()) << "the process's threads can not be listed";
    const int kWorkers = 4;
    JobScheduler scheduler(kWorkers, kJobGroupCount, -1);
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(WaitForSleepingWorkers(before, kWorkers, 1)) << "no worker fell asleep";
        ExpectEveryThreadInTheGroup(scheduler);
    }
}

TEST(JobScheduler, ProcessWideSchedulerExistsBetweenCreateAndDestroy)
{
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    int processors = int(std::thread::hardware_concurrency());
    if (processors > 0) {
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), std::min(processors - 1, 128));
    }
    EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 16);
    RunGroupAndCheck(*GetJobScheduler(), 100);
    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}

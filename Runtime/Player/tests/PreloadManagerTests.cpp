// The preload queue: operations run one at a time on "OrvelPreload", highest priority first and
// in queue order among equals, never overtaking the running one; main-thread parts run before
// the callbacks; at quit queued operations only get their clean-up; reference counts.
#include "Runtime/Player/PreloadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {
std::mutex s_Lock;
std::vector<std::string> s_Events;

void Record(const std::string& event)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Events.push_back(event);
}

std::vector<std::string> Events()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Events;
}

class RecordingOperation : public PreloadManagerOperation {
public:
    RecordingOperation(const std::string& name, bool mainThreadPart, std::atomic<bool>* gate = nullptr)
        : m_Name(name), m_MainThreadPart(mainThreadPart), m_Gate(gate)
    {
    }
    ~RecordingOperation() override { Record("delete " + m_Name); }
    void Perform() override
    {
        char threadName[32] = {};
        pthread_getname_np(pthread_self(), threadName, sizeof(threadName));
        Record("perform " + m_Name + " on " + threadName);
        while (m_Gate != nullptr && !m_Gate->load())
            std::this_thread::yield();
        if (!m_MainThreadPart)
            MarkDone(1.0f);
    }
    void IntegrateMainThread() override
    {
        Record("integrate " + m_Name);
        MarkDone(1.0f);
    }
    bool HasIntegrateMainThread() const override { return m_MainThreadPart; }
    bool MustCompleteNextFrame() const override { return false; }
    // The main-thread part runs only in a step that waits for completion (a wait for all, Stop):
    // the step that starts the thread never takes it, however fast the thread gets there.
    bool GetAllowSceneActivation() const override { return false; }

private:
    std::string m_Name;
    bool m_MainThreadPart;
    std::atomic<bool>* m_Gate;
};

void Completed(Object* target, void* userData)
{
    Record(std::string("completed ") + static_cast<const char*>(userData) + (target == nullptr ? "" : " with target"));
}

void CleanedUp(void* userData)
{
    Record(std::string("cleanup ") + static_cast<const char*>(userData));
}

class PreloadManagerTest : public ::testing::Test {
protected:
    void SetUp() override { s_Events.clear(); }
    void TearDown() override { DestroyPreloadManager(); }

    RecordingOperation* Queue(const char* name, bool mainThreadPart, int priority = 0,
                              std::atomic<bool>* gate = nullptr)
    {
        RecordingOperation* operation = new RecordingOperation(name, mainThreadPart, gate);
        operation->SetPriority(priority);
        operation->SetCompletionCallback(Completed, nullptr, const_cast<char*>(name), CleanedUp);
        GetPreloadManager().AddToQueue(operation);
        operation->Release();
        return operation;
    }
};

TEST_F(PreloadManagerTest, HighestPriorityFirstQueueOrderAmongEqualsNeverOvertakingTheRunningOne)
{
    std::atomic<bool> gate(false);
    Queue("A", false, 0, &gate);
    PreloadManager& preload = GetPreloadManager();
    preload.UpdatePreloadingSingleStep(false);
    while (Events().empty())
        std::this_thread::yield();
    Queue("B", false, 0);
    Queue("C", true, 0);
    Queue("D", false, 5);
    EXPECT_TRUE(preload.IsBusy());
    gate.store(true);
    preload.WaitForAllAsyncOperationsToComplete();
    EXPECT_FALSE(preload.IsBusy());
    std::vector<std::string> work, callbacks;
    for (const std::string& event : Events())
        (event.compare(0, 7, "perform") == 0 || event.compare(0, 9, "integrate") == 0 ? work : callbacks)
            .push_back(event);
    EXPECT_EQ(std::vector<std::string>({"perform A on OrvelPreload", "perform D on OrvelPreload",
                                        "perform B on OrvelPreload", "perform C on OrvelPreload", "integrate C"}),
              work);
    // Each operation's callbacks run on the main thread, once, in the order they finished.
    EXPECT_EQ(std::vector<std::string>({"completed A", "cleanup A", "delete A", "completed D", "cleanup D", "delete D",
                                        "completed B", "cleanup B", "delete B", "completed C", "cleanup C",
                                        "delete C"}),
              callbacks);
}

TEST_F(PreloadManagerTest, AtQuitQueuedOperationsOnlyGetTheirCleanup)
{
    // The running operation cannot finish before its main-thread part, which only Stop runs: the
    // quit is requested by then, however the threads are scheduled.
    Queue("running", true, 0);
    PreloadManager& preload = GetPreloadManager();
    preload.UpdatePreloadingSingleStep(false);
    while (Events().empty())
        std::this_thread::yield();
    Queue("queued", true, 0);
    preload.Stop();
    const std::vector<std::string> expected = {"perform running on OrvelPreload", "integrate running",
                                               "completed running", "cleanup running", "delete running",
                                               "cleanup queued", "delete queued"};
    EXPECT_EQ(expected, Events());
    EXPECT_FALSE(preload.IsBusy());
}

void CompletedThenWaitedForAll(Object*, void* userData)
{
    Record(std::string("completed ") + static_cast<const char*>(userData) + ", waiting for all");
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    Record("waited");
}

// Queued work that no loading thread will take after the quit: a wait for all from a callback
// during Stop, and one after Stop, give it its clean-up and return.
TEST_F(PreloadManagerTest, AWaitForAllAfterTheQuitDoesNotWaitForWorkThatCanNeverStart)
{
    PreloadManager& preload = GetPreloadManager();
    RecordingOperation* running = new RecordingOperation("running", true);
    running->SetCompletionCallback(CompletedThenWaitedForAll, nullptr, const_cast<char*>("running"), CleanedUp);
    preload.AddToQueue(running);
    running->Release();
    preload.UpdatePreloadingSingleStep(false);
    while (Events().empty())
        std::this_thread::yield();
    Queue("queued", false);
    preload.Stop();
    EXPECT_EQ((std::vector<std::string>{"perform running on OrvelPreload", "integrate running",
                                        "completed running, waiting for all", "cleanup queued", "delete queued",
                                        "waited", "cleanup running", "delete running"}),
              Events());

    s_Events.clear();
    Queue("after the quit", false);
    preload.WaitForAllAsyncOperationsToComplete();
    EXPECT_EQ((std::vector<std::string>{"cleanup after the quit", "delete after the quit"}), Events());
    EXPECT_FALSE(preload.IsBusy());
}

TEST_F(PreloadManagerTest, CallbacksRunOnceAndReferencesKeepTheOperation)
{
    RecordingOperation* operation = new RecordingOperation("kept", false);
    operation->SetCompletionCallback(Completed, nullptr, const_cast<char*>("kept"), CleanedUp);
    GetPreloadManager().AddToQueue(operation);
    EXPECT_EQ(2, operation->GetRefCount());
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_EQ(1, operation->GetRefCount());
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    operation->InvokeCompletionCallback();
    operation->CancelCompletionCallback();
    operation->Release();
    EXPECT_EQ(std::vector<std::string>({"perform kept on OrvelPreload", "completed kept", "cleanup kept", "delete kept"}),
              Events());
}

TEST_F(PreloadManagerTest, IntegrationBudgetFollowsThePriority)
{
    struct Case {
        int priority;
        float seconds;
    } cases[] = {{0, 0.002f}, {1, 0.004f}, {2, 0.010f}, {4, 0.050f}, {3, 0.004f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.seconds, PreloadManager::IntegrationBudget(c.priority)) << c.priority;
    EXPECT_EQ(kNormalPriority, GetPreloadManager().GetThreadPriority());
}
}

// Serial queues run their tasks in order on one thread named after the queue, finish them when
// let go (also from a task of their own), and wait in dispatch_sync; the main queue runs on the
// main thread what was queued before each drain.
#include "Platform/Dispatch/DispatchQueue.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
std::string ThreadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

TEST(DispatchQueueTest, ASerialQueueRunsItsTasksInOrderOnItsOwnThread)
{
    dispatch_queue_t queue = dispatch_queue_create("cameraQueue", nullptr);
    EXPECT_STREQ("cameraQueue", dispatch_queue_get_label(queue));
    std::mutex lock;
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        dispatch_async(queue, [&, i] {
            std::lock_guard<std::mutex> locker(lock);
            order.push_back(i);
            threads.insert(std::this_thread::get_id());
            names.insert(ThreadName());
        });
    }
    // A synchronous task runs after the ones queued before it.
    size_t seenBySync = 0;
    dispatch_sync(queue, [&] {
        std::lock_guard<std::mutex> locker(lock);
        seenBySync = order.size();
    });
    EXPECT_EQ(50u, seenBySync);
    for (int i = 50; i < 60; ++i)
        dispatch_async(queue, [&, i] {
            std::lock_guard<std::mutex> locker(lock);
            order.push_back(i);
        });
    // Letting go finishes what was queued.
    dispatch_release(queue);
    ASSERT_EQ(60u, order.size());
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(i, order[size_t(i)]);
    EXPECT_EQ(1u, threads.size());
    EXPECT_EQ(0u, threads.count(std::this_thread::get_id()));
    EXPECT_EQ(std::set<std::string>({"cameraQueue"}), names);
}

TEST(DispatchQueueTest, AQueueLetGoByItsOwnTaskFinishesOnItsOwn)
{
    dispatch_queue_t queue = dispatch_queue_create("selfRelease", nullptr);
    std::mutex lock;
    std::condition_variable changed;
    bool bothQueued = false;
    bool ran = false;
    // The first task lets the queue go only once the second is queued: after the release
    // nobody may queue on it, and the queue ends with its last task.
    dispatch_async(queue, [&, queue] {
        {
            std::unique_lock<std::mutex> locker(lock);
            changed.wait(locker, [&] { return bothQueued; });
        }
        dispatch_release(queue);
    });
    dispatch_async(queue, [&] {
        std::lock_guard<std::mutex> locker(lock);
        ran = true;
        changed.notify_all();
    });
    std::unique_lock<std::mutex> locker(lock);
    bothQueued = true;
    changed.notify_all();
    // The queue is gone once the second task ran; only a new queue can be waited on.
    changed.wait(locker, [&] { return ran; });
    EXPECT_TRUE(ran);
}

TEST(DispatchQueueTest, TheMainQueueRunsOnTheDrainingThreadWhatWasQueuedBefore)
{
    std::vector<std::string> ran;
    std::thread other([&] {
        dispatch_async(dispatch_get_main_queue(), [&] {
            ran.push_back("from another thread");
            // Queued meanwhile: waits for the next drain.
            dispatch_async(dispatch_get_main_queue(), [&] { ran.push_back("next turn"); });
        });
    });
    other.join();
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    dispatch_async(dispatch_get_main_queue(), [&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(2, DispatchDrainMainQueue());
    EXPECT_EQ(std::vector<std::string>({"from another thread"}), ran);
    EXPECT_EQ(main, ranOn);
    EXPECT_EQ(1, DispatchDrainMainQueue());
    EXPECT_EQ(std::vector<std::string>({"from another thread", "next turn"}), ran);
    EXPECT_EQ(0, DispatchDrainMainQueue());
}
}  // namespace

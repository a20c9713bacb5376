// Serial queues as a worker thread over a task list. A queue let go while it still has tasks
// finishes them first; whoever lets it go joins its thread, unless a task of the queue itself
// does: then the thread ends on its own and frees the queue.
#include "Platform/Dispatch/DispatchQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

// The lock guards tasks, released and detached. The label is written before the worker starts and
// not changed after, so it's read without the lock. The main queue has no worker.
struct dispatch_queue_s {
    std::string label;
    bool isMain = false;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<dispatch_block_t> tasks;
    bool released = false;
    bool detached = false;
    std::thread worker;
};

namespace {
// The worker's loop: sleeps until there is a task or a release, and takes one task per turn.
void RunSerialQueue(dispatch_queue_t queue)
{
    // Thread names are at most 15 bytes.
    pthread_setname_np(pthread_self(), queue->label.substr(0, 15).c_str());
    std::unique_lock<std::mutex> locker(queue->lock);
    for (;;) {
        // The condition is tested before sleeping, so a task or release that came before the wait
        // isn't missed.
        queue->changed.wait(locker, [queue] { return !queue->tasks.empty() || queue->released; });
        // An empty list here means the queue was released. Testing the list and not the flag lets
        // the remaining tasks run first.
        if (queue->tasks.empty()) {
            // The flag is copied and the lock given up before the delete, because the mutex is
            // part of the queue being freed. When not detached, the thread in dispatch_release
            // frees the queue after its join.
            const bool detached = queue->detached;
            locker.unlock();
            if (detached)
                delete queue;
            return;
        }
        dispatch_block_t task = std::move(queue->tasks.front());
        queue->tasks.pop_front();
        // The task runs without the lock, so it may queue more work here or release the queue.
        locker.unlock();
        task();
        locker.lock();
    }
}

dispatch_queue_t MainQueue()
{
    // Created on first use, once even if threads race for it, and not freed.
    static dispatch_queue_s* s_Main = [] {
        dispatch_queue_s* queue = new dispatch_queue_s();
        queue->label = "main";
        queue->isMain = true;
        return queue;
    }();
    return s_Main;
}
}

dispatch_queue_t dispatch_queue_create(const char* label, const void*)
{
    dispatch_queue_t queue = new dispatch_queue_s();
    queue->label = label != nullptr ? label : "";
    queue->worker = std::thread(RunSerialQueue, queue);
    return queue;
}

dispatch_queue_t dispatch_get_main_queue()
{
    return MainQueue();
}

const char* dispatch_queue_get_label(dispatch_queue_t queue)
{
    return queue != nullptr ? queue->label.c_str() : "";
}

void dispatch_async(dispatch_queue_t queue, const dispatch_block_t& block)
{
    if (queue == nullptr || !block)
        return;
    {
        std::lock_guard<std::mutex> locker(queue->lock);
        queue->tasks.push_back(block);
    }
    queue->changed.notify_one();
}

// On a null queue or the main queue the block runs at once on the calling thread. Must not be
// called from a task of the same serial queue: it would wait for a task queued behind itself.
void dispatch_sync(dispatch_queue_t queue, const dispatch_block_t& block)
{
    if (queue == nullptr || queue->isMain) {
        if (block)
            block();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = false;
    dispatch_async(queue, [&] {
        if (block)
            block();
        // Notifying under the lock keeps the waiting caller from returning, and so destroying
        // these local objects, before notify_one is done.
        std::lock_guard<std::mutex> locker(doneLock);
        done = true;
        doneChanged.notify_one();
    });
    std::unique_lock<std::mutex> locker(doneLock);
    doneChanged.wait(locker, [&] { return done; });
}

void dispatch_release(dispatch_queue_t queue)
{
    if (queue == nullptr || queue->isMain)
        return;
    // A thread can't join itself, so a release from the queue's own task detaches the worker and
    // leaves the freeing to it.
    const bool fromItsOwnTask = queue->worker.get_id() == std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> locker(queue->lock);
        queue->released = true;
        if (fromItsOwnTask) {
            queue->detached = true;
            queue->worker.detach();
        }
    }
    queue->changed.notify_one();
    if (fromItsOwnTask)
        return;
    queue->worker.join();
    delete queue;
}

int DispatchDrainMainQueue()
{
    dispatch_queue_t queue = MainQueue();
    std::deque<dispatch_block_t> tasks;
    {
        // Takes the whole list in one step. The tasks then run without the lock and can queue more
        // without disturbing the loop below.
        std::lock_guard<std::mutex> locker(queue->lock);
        tasks.swap(queue->tasks);
    }
    for (const dispatch_block_t& task : tasks)
        task();
    return static_cast<int>(tasks.size());
}

// A serial operation queue with its own thread: operations run one after another, in the
// order they were added, off the thread that adds them. Any thread may add operations.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class NSOperationQueue {
public:
    NSOperationQueue();
    /// Runs the operations already added, then ends the thread.
    ~NSOperationQueue();
    NSOperationQueue(const NSOperationQueue&) = delete;
    NSOperationQueue& operator=(const NSOperationQueue&) = delete;

    void addOperationWithBlock(const std::function<void()>& operation);
    /// Returns once every operation added before the call has run.
    void waitUntilAllOperationsAreFinished();

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

// The queue's thread takes operations in order and runs them outside the queue's lock.
#include "Platform/CoreMotion/NSOperationQueue.h"

// Run may begin before the constructor returns, so the members it uses must be declared ahead of
// m_Thread.
NSOperationQueue::NSOperationQueue() : m_Thread([this]() { Run(); }) {}

NSOperationQueue::~NSOperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    // Run returns only once the list is empty, so operations still queued are finished before the
    // join ends.
    m_Thread.join();
}

void NSOperationQueue::addOperationWithBlock(const std::function<void()>& operation)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(operation);
    }
    m_Changed.notify_all();
}

void NSOperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // m_Running covers the operation already taken off the list but not yet finished.
    m_Changed.wait(lock, [this]() { return m_Operations.empty() && !m_Running; });
}

void NSOperationQueue::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Changed.wait(lock, [this]() { return m_Stopping || !m_Operations.empty(); });
        // Woken with nothing queued means the queue is stopping.
        if (m_Operations.empty())
            return;
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        m_Running = true;
        // Unlocked during the call, so an operation can add others without a deadlock.
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}

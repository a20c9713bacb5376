// Background operations and the preload queue: reference-counted operations with progress and
// completion callbacks, and the loading thread "OrvelPreload" that runs the loading part of
// queued operations one at a time, highest priority first, while the main thread integrates
// what was loaded within a per-frame budget and runs each operation's main-thread part.
#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Object;

class AsyncOperation {
public:
    typedef void (*CompletionCallback)(Object* target, void* userData);
    typedef void (*CleanupCallback)(void* userData);

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    /// At 0 the operation is deleted.
    void Release();
    int GetRefCount() const { return m_RefCount.load(); }

    /// `target` may be null (no target object); its instance ID is kept, not the pointer.
    void SetCompletionCallback(CompletionCallback callback, Object* target, void* userData, CleanupCallback cleanup);
    bool HasCompletionCallback() const { return m_CompletionCallback != nullptr; }
    /// The completion callback when its target still exists, then the clean-up; once.
    void InvokeCompletionCallback();
    /// Only the clean-up callback; once.
    void CancelCompletionCallback();

private:
    std::atomic<int> m_RefCount{1};
    CompletionCallback m_CompletionCallback = nullptr;
    CleanupCallback m_CleanupCallback = nullptr;
    void* m_UserData = nullptr;
    int32_t m_CallbackTarget = 0;
};

/// An operation of the preload queue.
class PreloadManagerOperation : public AsyncOperation {
public:
    bool IsDone() const override { return m_IsDone.load(); }
    float GetProgress() const override { return m_Progress.load(); }
    int GetPriority() const override { return m_Priority.load(); }
    void SetPriority(int priority) override { m_Priority.store(priority); }

    /// On the loading thread.
    virtual void Perform() = 0;
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() const = 0;
    virtual bool MustCompleteNextFrame() const = 0;

    void SetProgress(float progress) { m_Progress.store(progress); }
    /// Progress first, then the done flag.
    void MarkDone(float progress);
    float* GetProgressTarget() { return &m_ProgressValue; }

protected:
    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_IsDone{false};
    std::atomic<float> m_Progress{0.0f};
    // Written by the loading batch's progress record; copied into m_Progress by Perform.
    float m_ProgressValue = 0.0f;
};

/// Unloads unused assets on the main thread, after every operation queued before it.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation {
public:
    static UnloadUnusedAssetsOperation* UnloadUnusedAssets();
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return true; }
    bool MustCompleteNextFrame() const override { return false; }
};

class PreloadManager {
public:
    PreloadManager();
    ~PreloadManager();

    /// Takes a reference; the loading thread starts at the next single step.
    void AddToQueue(PreloadManagerOperation* operation);
    /// Once a frame: one single step, or a wait for everything when an operation must
    /// complete in the next frame.
    void UpdatePreloading();
    void UpdatePreloadingSingleStep(bool waitForCompletion);
    void WaitForAllAsyncOperationsToComplete();
    bool IsBusy();
    /// At quit: the thread ends after its current operation, finished operations get their
    /// callbacks, queued ones only their clean-up; so do operations queued after it, at the next
    /// wait for all.
    void Stop();

    ThreadPriority GetThreadPriority() const { return m_Thread.GetPriority(); }
    void SetThreadPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }
    /// The integration budget per frame of the thread priority, in seconds.
    static float IntegrationBudget(int priority);
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    /// Any thread: wakes a main thread that waits for the loading thread (the loading thread
    /// calls it whenever it has something for the main thread).
    void WakeMainThread() { m_MainThreadSignal.Signal(); }

private:
    static int LoadingThreadMain(void* self);
    void LoadingThreadLoop();
    void RunFinishedCallbacks();
    /// Queued operations that will never start get only their clean-up.
    void CancelQueuedOperations();
    /// Whether a single step would find work: loaded objects it may integrate, or an operation
    /// awaiting its main-thread part.
    bool HasMainThreadWork();
    /// An operation is pending and the procedural queue has work of the current load left.
    bool ProceduralLoadPending();
    /// Blocks until the loading thread signals, or polls while procedural results are due.
    void WaitForLoadingThread();

    Thread m_Thread;
    std::list<PreloadManagerOperation*> m_Queue;
    PreloadManagerOperation* m_Current = nullptr;
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration{nullptr};
    std::vector<PreloadManagerOperation*> m_Finished;
    Mutex m_QueueLock;
    Mutex m_IntegrationLock;
    // Never recreated: a surplus post only costs the loading thread one more look at the
    // queue, and a post from Stop never meets a destroyed semaphore.
    Semaphore m_QueueSemaphore;
    Semaphore m_IntegrationSemaphore;
    // Posted when the loading thread awaits integration, lets the main thread integrate loaded
    // objects, finishes an operation or leaves its loop; the waits of the main thread look
    // again at the state each time, so a surplus post costs one look.
    Semaphore m_MainThreadSignal;
    std::atomic<bool> m_QuitRequested{false};
    std::atomic<bool> m_LoopEnded{false};
};

/// Created on first use.
PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
void DestroyPreloadManager();

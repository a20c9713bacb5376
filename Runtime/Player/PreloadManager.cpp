// The preload queue and its loading thread. Lock order: queueLock is never held while waiting;
// the loading thread holds integrationLock for a whole operation, so the main thread can tell
// a busy thread by failing to take it.
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Player/PreloadManager.h"

#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Textures/Texture2D.h"

#include <pthread.h>

namespace {
PreloadManager* s_PreloadManager = nullptr;

// The poll interval of a main-thread wait while the load waits for its procedural materials:
// their results reach the device only through the main thread's queue updates.
const double kProceduralPollInterval = 0.001;
}

void AsyncOperation::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* target, void* userData,
                                           CleanupCallback cleanup)
{
    m_CompletionCallback = callback;
    m_CallbackTarget = target != nullptr ? target->GetInstanceID() : 0;
    m_UserData = userData;
    m_CleanupCallback = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    CompletionCallback callback = m_CompletionCallback;
    m_CompletionCallback = nullptr;
    // A callback for no object always runs; one for an object only while that object exists.
    if (m_CallbackTarget == 0)
        callback(nullptr, m_UserData);
    else if (Object* target = InstanceIDMap::Lookup(m_CallbackTarget))
        callback(target, m_UserData);
    if (m_CleanupCallback != nullptr)
        m_CleanupCallback(m_UserData);
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    m_CompletionCallback = nullptr;
    if (m_CleanupCallback != nullptr)
        m_CleanupCallback(m_UserData);
}

void PreloadManagerOperation::MarkDone(float progress)
{
    m_Progress.store(progress);
    m_IsDone.store(true);
}

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::UnloadUnusedAssets()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    // On the main thread, so the collection never races the frame.
    CollectUnusedAssetsAndDelete(true);
    MarkDone(1.0f);
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("OrvelPreload");
}

PreloadManager::~PreloadManager()
{
    Stop();
}

float PreloadManager::IntegrationBudget(int priority)
{
    switch (priority) {
    case kLowestPriority: return 0.002f;
    case kBelowNormalPriority: return 0.004f;
    case kNormalPriority: return 0.010f;
    case kHighestPriority: return 0.050f;
    default: return 0.004f;
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    MutexLocker lock(m_QueueLock);
    operation->Retain();
    m_Queue.push_back(operation);
    m_QueueSemaphore.Signal();
}

int PreloadManager::LoadingThreadMain(void* self)
{
    static_cast<PreloadManager*>(self)->LoadingThreadLoop();
    return 0;
}

void PreloadManager::LoadingThreadLoop()
{
    pthread_setname_np(pthread_self(), m_Thread.GetName());
    ScriptingThreadAttachScope attachToScripting;
    while (!m_QuitRequested.load()) {
        m_QueueLock.Lock();
        if (m_Queue.empty()) {
            m_QueueLock.Unlock();
            m_QueueSemaphore.WaitForSignal();
            continue;
        }
        // Highest priority; the first queued among equals.
        std::list<PreloadManagerOperation*>::iterator best = m_Queue.begin();
        for (std::list<PreloadManagerOperation*>::iterator it = m_Queue.begin(); it != m_Queue.end(); ++it)
            if ((*it)->GetPriority() > (*best)->GetPriority())
                best = it;
        PreloadManagerOperation* operation = *best;
        m_Queue.erase(best);
        m_Current = operation;
        m_QueueLock.Unlock();

        m_IntegrationLock.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread()) {
            m_AwaitingIntegration.store(operation);
            m_IntegrationLock.Unlock();
            WakeMainThread();
            m_IntegrationSemaphore.WaitForSignal();
            m_IntegrationLock.Lock();
        }
        m_QueueLock.Lock();
        m_Finished.push_back(operation);
        m_Current = nullptr;
        m_QueueLock.Unlock();
        m_IntegrationLock.Unlock();
        WakeMainThread();
    }
    m_LoopEnded.store(true);
    WakeMainThread();
}

void PreloadManager::UpdatePreloadingSingleStep(bool waitForCompletion)
{
    {
        MutexLocker lock(m_QueueLock);
        if (!m_Thread.IsRunning() && !m_Queue.empty() && !m_QuitRequested.load())
            m_Thread.Run(LoadingThreadMain, this, 512 * 1024);
    }
    // A load waiting for its procedural materials completes only once the main thread has
    // uploaded their generated textures; after the quit their generation requests are dropped.
    if (ProceduralLoadPending())
        GetProceduralQueue()->Update(m_QuitRequested.load());
    // Textures the loading thread read are uploaded here, on the thread that owns the context.
    Texture2D::UploadQueuedTextures();
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->IntegrateLoadedObjects(IntegrationBudget(m_Thread.GetPriority()));

    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load();
    if (awaiting != nullptr && (awaiting->GetAllowSceneActivation() || waitForCompletion)) {
        m_AwaitingIntegration.store(nullptr);
        awaiting->IntegrateMainThread();
        m_IntegrationSemaphore.Signal();
    }
    RunFinishedCallbacks();
}

void PreloadManager::RunFinishedCallbacks()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        MutexLocker lock(m_QueueLock);
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished) {
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        MutexLocker lock(m_QueueLock);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete = mustComplete || m_Current->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloadingSingleStep(false);
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    while (IsBusy()) {
        // After the quit no loading thread takes queued work again: waiting for it would never end.
        if (m_QuitRequested.load() && (m_LoopEnded.load() || !m_Thread.IsRunning()))
            CancelQueuedOperations();
        if (!IsBusy())
            break;
        UpdatePreloadingSingleStep(true);
        // Nothing the main thread can do until the loading thread moves on: wait for it.
        if (!HasMainThreadWork() && IsBusy())
            WaitForLoadingThread();
    }
    // The last operation finished between the busy test and here gets its callbacks now.
    RunFinishedCallbacks();
}

bool PreloadManager::ProceduralLoadPending()
{
    ProceduralQueue* queue = GetProceduralQueue();
    return queue != nullptr && IsBusy() && !queue->IsLoadDone();
}

void PreloadManager::WaitForLoadingThread()
{
    // The procedural processing thread does not wake this thread: poll while its results are due.
    if (ProceduralLoadPending())
        Thread::Sleep(kProceduralPollInterval);
    else
        m_MainThreadSignal.WaitForSignal();
}

bool PreloadManager::HasMainThreadWork()
{
    if (m_AwaitingIntegration.load() != nullptr)
        return true;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr && manager->IsIntegrationAllowed() && manager->HasObjectsToIntegrate();
}

bool PreloadManager::IsBusy()
{
    if (m_IntegrationLock.IsLocked())
        return true;
    MutexLocker lock(m_QueueLock);
    return m_Current != nullptr || !m_Queue.empty() || m_AwaitingIntegration.load() != nullptr;
}

void PreloadManager::Stop()
{
    m_QuitRequested.store(true);
    while (m_Thread.IsRunning() && !m_LoopEnded.load()) {
        // Generation requests are dropped; what is linked or generated already is integrated.
        if (ProceduralQueue* queue = GetProceduralQueue())
            queue->Update(true);
        UpdatePreloadingSingleStep(true);
        m_QueueSemaphore.Signal();
        if (!m_LoopEnded.load() && !HasMainThreadWork())
            WaitForLoadingThread();
    }
    m_Thread.WaitForExit(false);
    RunFinishedCallbacks();
    CancelQueuedOperations();
}

void PreloadManager::CancelQueuedOperations()
{
    std::list<PreloadManagerOperation*> cancelled;
    {
        MutexLocker lock(m_QueueLock);
        cancelled.swap(m_Queue);
    }
    // Outside the lock: a clean-up callback may queue new work.
    for (PreloadManagerOperation* operation : cancelled) {
        operation->CancelCompletionCallback();
        operation->Release();
    }
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return s_PreloadManager;
}

void DestroyPreloadManager()
{
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}

// The process-wide procedural queue: materials waiting to be linked, input changes, generation
// requests, the job being generated and the finished results, with a processing thread that links
// and generates and a main-thread update that uploads. Each list and the current job have a mutex
// of their own; they nest only as pending inputs then requests, requests then current job (the
// thread taking a job), animated list, work mutex, link queue (removal), and upload then
// finished results (an upload, and a removal on another thread). Counts that the idle
// and load queries read without locks are atomics.
#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/ProceduralMaterials/GeneratedOutput.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"
#include "Runtime/ProceduralMaterials/SubstanceInput.h"

#include <atomic>
#include <list>
#include <map>
#include <string>
#include <vector>

class ProceduralTexture;

struct GenerationRecord {
    ProceduralMaterial* material = nullptr;
    /// The latest value per input name.
    std::map<std::string, SubstanceInputValue> values;
    /// Buffers under the Substance label.
    std::map<ProceduralTexture*, GeneratedOutput> outputs;
};

class ThreadedProceduralQueue : public ProceduralQueue {
public:
    /// Creates the engine context; the thread is started by Start.
    ThreadedProceduralQueue();
    /// Stops the thread and frees every record.
    ~ThreadedProceduralQueue() override;

    /// False when the kit's engine context could not be created.
    bool IsValid() const { return m_EngineContext != nullptr; }
    void Start();
    /// Sets the quit flag, wakes the thread and joins it.
    void Stop();

    int32_t GetLoadCounter() const override { return m_LoadCounter.load(std::memory_order_acquire); }
    void IncrementLoadCounter() override { m_LoadCounter.fetch_add(1, std::memory_order_acq_rel); }
    SubstanceContext* GetEngineContext() const override { return m_EngineContext; }
    void RequestLink(ProceduralMaterial& material) override;
    void RequestGeneration(ProceduralMaterial& material) override;
    void QueueInputValue(ProceduralMaterial& material, const char* name, const SubstanceInputValue& value) override;
    void RegisterAnimated(ProceduralMaterial& material) override;
    void RemoveMaterial(ProceduralMaterial& material) override;
    void WaitForLoadedMaterials(LoadProgress* progress) override;
    void Update(bool cancelRequests) override;

    bool IsIdle() const;
    bool IsLoadDone() override;
    /// True while WaitForLoadedMaterials runs.
    bool IsWaiting() const { return m_Waiting.load(std::memory_order_acquire); }

    /// One wake of the processing thread: links the link queue, then generates every request.
    /// Tests call it directly on a queue that was not started.
    void ProcessWork();

    size_t GetFinishedCount() const { return m_FinishedCount.load(std::memory_order_acquire); }
    size_t GetRequestCount() const { return m_RequestCount.load(std::memory_order_acquire); }
    size_t GetLinkQueueLength() const { return m_LinkCount.load(std::memory_order_acquire); }
    /// The times Update woke the processing thread.
    uint64_t GetWakeCount() const { return m_WakeCount.load(std::memory_order_acquire); }

    /// Results uploaded per Update.
    static const int kMaxUploadsPerUpdate = 41;

private:
    static int ThreadMain(void* queue);
    void LinkQueuedMaterials();
    /// False when no request was left.
    bool GenerateNextRequest();
    void Generate(GenerationRecord& record);
    static void FreeRecord(GenerationRecord* record);
    bool BelongsToCurrentLoad(const ProceduralMaterial* material) const;

    SubstanceContext* m_EngineContext = nullptr;
    std::atomic<int32_t> m_LoadCounter{0};

    mutable Mutex m_InputsMutex;
    std::list<GenerationRecord*> m_PendingInputs;
    std::atomic<size_t> m_InputCount{0};

    mutable Mutex m_RequestsMutex;
    std::list<GenerationRecord*> m_Requests;
    std::atomic<size_t> m_RequestCount{0};

    /// Held by Update from taking a finished record until its outputs are uploaded, and by a
    /// removal while it drops the material's finished records; taken before the finished mutex.
    Mutex m_UploadMutex;
    mutable Mutex m_FinishedMutex;
    std::list<GenerationRecord*> m_Finished;
    std::atomic<size_t> m_FinishedCount{0};

    mutable Mutex m_LinkMutex;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    std::atomic<size_t> m_LinkCount{0};

    mutable Mutex m_JobMutex;
    std::atomic<GenerationRecord*> m_CurrentJob{nullptr};

    Mutex m_ThreadMaterialMutex;
    ProceduralMaterial* m_ThreadMaterial = nullptr;

    Mutex m_WorkMutex;

    Mutex m_AnimatedMutex;
    std::vector<ProceduralMaterial*> m_Animated;

    std::atomic<bool> m_Waiting{false};
    Semaphore m_Wake;
    std::atomic<int32_t> m_WakeFlag{0};
    std::atomic<uint64_t> m_WakeCount{0};
    std::atomic<bool> m_Quit{false};
    Thread m_Thread;
    bool m_Started = false;
};

/// Module start-up: creates, installs and starts the queue and installs package linking.
void CreateProceduralQueue();
/// Module shut-down: uninstalls, stops and destroys it.
void DestroyProceduralQueue();

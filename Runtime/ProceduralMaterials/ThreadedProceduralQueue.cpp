/*
 * Runs linking and generation on a worker thread and brings the results back to the thread that
 * calls Update. A material waits in the link queue until it has a package; a GenerationRecord then
 * travels from the pending inputs or straight into the requests, becomes the current job and ends
 * in the finished list, from which Update uploads and frees it. Each list has its own mutex and a
 * counter that can be read without it. Records hold plain material and texture pointers, so
 * RemoveMaterial has to run before a material or its textures go away.
 */
#include "Runtime/ProceduralMaterials/ThreadedProceduralQueue.h"

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/ProceduralMaterials/LinkedPackage.h"
#include "Runtime/ProceduralMaterials/PackSubstances.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/Serialization/PersistentManager.h"

#include <algorithm>

namespace {
const double kPollInterval = 0.001;
const int kOutputAlignment = 16;
/// Output sizes are powers of two of m_Width and m_Height, up to 2048.
const int kMaxSizeExponent = 11;

// Broken and removed materials may still be met by the worker, which skips them by this test.
bool IsIgnored(const ProceduralMaterial& material)
{
    return (material.GetFlags() & (kProceduralFlagBroken | kProceduralFlagRemoved)) != 0;
}

// The caller must hold the mutex of the list, and keep it for as long as it uses the returned
// record.
template <class List>
GenerationRecord* FindRecord(List& list, const ProceduralMaterial& material)
{
    for (GenerationRecord* record : list)
        if (record->material == &material)
            return record;
    return nullptr;
}

void ApplyValues(GenerationRecord& record)
{
    for (const auto& value : record.values)
        record.material->ApplyInputValue(value.first.c_str(), value.second);
}

// Packing requested outside the worker goes through here and uses the installed queue's engine
// context, or null when no queue is installed.
void PackWithQueueContext(std::vector<ProceduralMaterial*>& materials)
{
    ProceduralQueue* queue = GetProceduralQueue();
    PackSubstances(materials, queue != nullptr ? queue->GetEngineContext() : nullptr);
}

ThreadedProceduralQueue* s_Installed = nullptr;
}

ThreadedProceduralQueue::ThreadedProceduralQueue()
{
    if (substanceContextInit(&m_EngineContext) != 0) {
        ErrorString("Failed to initialize the substance engine context");
        // A null context marks the failure, and the destructor then has nothing to release.
        m_EngineContext = nullptr;
    }
    m_Thread.SetName("Procedural");
}

ThreadedProceduralQueue::~ThreadedProceduralQueue()
{
    // The thread is ended first, which is why the lists below can be emptied without their mutexes
    // and the engine context can be released last.
    Stop();
    for (auto* list : {&m_PendingInputs, &m_Requests, &m_Finished}) {
        for (GenerationRecord* record : *list)
            FreeRecord(record);
        list->clear();
    }
    FreeRecord(m_CurrentJob.exchange(nullptr));
    if (m_EngineContext != nullptr)
        substanceContextRelease(m_EngineContext);
}

void ThreadedProceduralQueue::Start()
{
    if (m_Started)
        return;
    m_Started = true;
    // Reset before the thread runs; after an earlier Stop the loop would otherwise end at once.
    m_Quit = false;
    m_Thread.Run(ThreadMain, this);
}

void ThreadedProceduralQueue::Stop()
{
    if (!m_Started)
        return;
    // The flag is set before the signal because the thread tests it as soon as it wakes.
    // ProcessWork does not look at it, so a Stop during work waits until the queued links and
    // requests are done.
    m_Quit = true;
    m_Wake.Signal();
    m_Thread.WaitForExit(true);
    m_Started = false;
}

int ThreadedProceduralQueue::ThreadMain(void* data)
{
    ThreadedProceduralQueue& queue = *static_cast<ThreadedProceduralQueue*>(data);
    while (!queue.m_Quit.load(std::memory_order_acquire)) {
        // Update signals only when it changes the flag from 0 to 1.
        queue.m_WakeFlag.store(0, std::memory_order_release);
        // While ProcessWork runs the flag is still 1, so Updates in that time do not pile up
        // signals. A signal that arrives between the reset and this wait is not lost, because the
        // semaphore counts it.
        queue.m_Wake.WaitForSignal();
        if (queue.m_Quit.load(std::memory_order_acquire))
            break;
        queue.ProcessWork();
    }
    return 0;
}

void ThreadedProceduralQueue::FreeRecord(GenerationRecord* record)
{
    if (record == nullptr)
        return;
    // The record owns the buffers Generate put into it. Uploading does not free them, so every
    // record that leaves the queue has to end here.
    for (auto& output : record->outputs)
        ORVEL_FREE(kMemSubstance, output.second.buffer);
    delete record;
}

void ThreadedProceduralQueue::RequestLink(ProceduralMaterial& material)
{
    if ((material.GetFlags() & kProceduralFlagBroken) || material.GetLinkedPackage() != nullptr)
        return;
    GenerationRecord* pending = nullptr;
    {
        MutexLocker lock(m_InputsMutex);
        for (auto it = m_PendingInputs.begin(); it != m_PendingInputs.end(); ++it) {
            // Input changes waiting for this material are taken out and applied before it is
            // linked, so that linking starts from the newest values.
            if ((*it)->material == &material) {
                pending = *it;
                m_PendingInputs.erase(it);
                m_InputCount.fetch_sub(1, std::memory_order_acq_rel);
                break;
            }
        }
    }
    // Applied outside the list's mutex: SetInputValue takes the input lock before it.
    if (pending != nullptr) {
        ApplyValues(*pending);
        FreeRecord(pending);
    }
    MutexLocker lock(m_LinkMutex);
    // A material is entered once; asking again while it waits changes nothing.
    if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), &material) == m_LinkQueue.end()) {
        m_LinkQueue.push_back(&material);
        m_LinkCount.fetch_add(1, std::memory_order_acq_rel);
    }
}

void ThreadedProceduralQueue::RequestGeneration(ProceduralMaterial& material)
{
    if (material.GetFlags() & kProceduralFlagBroken)
        return;
    if (material.GetLinkedPackage() == nullptr) {
        // In play mode a material with manual loading would be linked but not generated. The flag
        // remembers that a generation was asked for, and LinkQueuedMaterials acts on it once the
        // package is there.
        if (IsPlayMode() && IsManualLoadingBehavior(material.GetLoadingBehavior()))
            material.SetFlags(material.GetFlags() | kProceduralFlagGenerateWithoutLink);
        RequestLink(material);
        return;
    }
    // Reading the counter first avoids the mutex when there are no requests. A request already
    // waiting is enough, because QueueInputValue adds later values to it.
    if (m_RequestCount.load(std::memory_order_acquire) != 0) {
        MutexLocker lock(m_RequestsMutex);
        if (FindRecord(m_Requests, material) != nullptr)
            return;
    }
    if (m_InputCount.load(std::memory_order_acquire) != 0) {
        MutexLocker inputs(m_InputsMutex);
        for (auto it = m_PendingInputs.begin(); it != m_PendingInputs.end(); ++it) {
            if ((*it)->material == &material) {
                // The waiting record moves over with its values, so the changes and the generation
                // stay together. Both mutexes are held, inputs before requests, and the record
                // enters the new list before it leaves the old one, so it can't be missed in
                // between.
                MutexLocker requests(m_RequestsMutex);
                m_Requests.push_back(*it);
                m_RequestCount.fetch_add(1, std::memory_order_acq_rel);
                m_PendingInputs.erase(it);
                m_InputCount.fetch_sub(1, std::memory_order_acq_rel);
                return;
            }
        }
    }
    // With no changed inputs an empty record is still needed: it makes the worker render the
    // outputs from the current values.
    GenerationRecord* record = new GenerationRecord();
    record->material = &material;
    MutexLocker lock(m_RequestsMutex);
    m_Requests.push_back(record);
    m_RequestCount.fetch_add(1, std::memory_order_acq_rel);
}

void ThreadedProceduralQueue::QueueInputValue(ProceduralMaterial& material, const char* name,
                                              const SubstanceInputValue& value)
{
    if (material.GetFlags() & kProceduralFlagBroken)
        return;
    // Before linking there is no engine handle to send a value to, so the material's own input
    // takes it directly.
    if (material.GetLinkedPackage() == nullptr) {
        material.ApplyInputValue(name, value);
        return;
    }
    {
        MutexLocker lock(m_RequestsMutex);
        if (GenerationRecord* record = FindRecord(m_Requests, material)) {
            // Values are keyed by input name, so the last one wins: setting an input to 0.2 and
            // then to 0.7 before the worker gets there leads to one generation with 0.7.
            record->values[name] = value;
            return;
        }
    }
    {
        MutexLocker lock(m_InputsMutex);
        if (GenerationRecord* record = FindRecord(m_PendingInputs, material)) {
            record->values[name] = value;
            return;
        }
    }
    {
        MutexLocker lock(m_LinkMutex);
        if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), &material) != m_LinkQueue.end()) {
            material.ApplyInputValue(name, value);
            return;
        }
    }
    // This record does not start a generation. The next RequestGeneration takes it over, or else
    // the next Update applies its values and frees it.
    GenerationRecord* record = new GenerationRecord();
    record->material = &material;
    record->values[name] = value;
    MutexLocker lock(m_InputsMutex);
    m_PendingInputs.push_back(record);
    m_InputCount.fetch_add(1, std::memory_order_acq_rel);
}

void ThreadedProceduralQueue::RegisterAnimated(ProceduralMaterial& material)
{
    if ((material.GetFlags() & kProceduralFlagAnimated) == 0)
        return;
    MutexLocker lock(m_AnimatedMutex);
    // The check keeps a material from being animated twice in one Update.
    if (std::find(m_Animated.begin(), m_Animated.end(), &material) == m_Animated.end())
        m_Animated.push_back(&material);
}

void ThreadedProceduralQueue::RemoveMaterial(ProceduralMaterial& material)
{
    // The textures of one material each call this when they are destroyed, and all calls after the
    // first end here.
    if (material.GetFlags() & kProceduralFlagRemoved)
        return;
    if (material.GetFlags() & kProceduralFlagAnimated) {
        MutexLocker lock(m_AnimatedMutex);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), &material), m_Animated.end());
    }
    {
        MutexLocker animated(m_AnimatedMutex);
        // LinkQueuedMaterials holds the work mutex for the whole handling of one material, so
        // taking it here waits for a link that is under way. Afterwards the worker can't be
        // holding this material as the front of the queue.
        MutexLocker work(m_WorkMutex);
        MutexLocker link(m_LinkMutex);
        const size_t before = m_LinkQueue.size();
        m_LinkQueue.erase(std::remove(m_LinkQueue.begin(), m_LinkQueue.end(), &material), m_LinkQueue.end());
        // Subtracts the number of entries really erased, which is 0 when the material was not
        // queued.
        m_LinkCount.fetch_sub(before - m_LinkQueue.size(), std::memory_order_acq_rel);
    }
    {
        // The worker pops a request and publishes it as the current job under this same mutex.
        // After this block a record of the material is therefore either freed or visible to the
        // wait below, not somewhere between the two.
        MutexLocker lock(m_RequestsMutex);
        for (auto it = m_Requests.begin(); it != m_Requests.end();) {
            if ((*it)->material == &material) {
                FreeRecord(*it);
                it = m_Requests.erase(it);
                m_RequestCount.fetch_sub(1, std::memory_order_acq_rel);
            } else {
                ++it;
            }
        }
    }
    // Input changes of the material would otherwise be applied to it after its destruction.
    {
        MutexLocker lock(m_InputsMutex);
        for (auto it = m_PendingInputs.begin(); it != m_PendingInputs.end();) {
            if ((*it)->material == &material) {
                FreeRecord(*it);
                it = m_PendingInputs.erase(it);
                m_InputCount.fetch_sub(1, std::memory_order_acq_rel);
            } else {
                ++it;
            }
        }
    }
    // Wait, without holding the mutex, for a running job that uses the material's linked package.
    for (;;) {
        bool busy;
        {
            MutexLocker lock(m_JobMutex);
            GenerationRecord* job = m_CurrentJob.load(std::memory_order_acquire);
            // Another material's job counts too when it uses the same linked package, because it
            // works on that package's engine handle. The job mutex keeps the worker from clearing
            // the job, and so the record from being freed, while its material is read.
            busy = job != nullptr &&
                   (job->material == &material ||
                    (material.GetLinkedPackage() != nullptr &&
                     job->material->GetLinkedPackage() == material.GetLinkedPackage()));
        }
        if (!busy)
            break;
        Thread::Sleep(kPollInterval);
    }
    // Every finished record of the material: an upload would reach its destroyed textures. A
    // record being uploaded (removal on the loading thread) is waited for.
    {
        // This step has to follow the wait, since the worker moves a record to the finished list
        // before it clears the current job. The upload mutex is taken before the finished mutex,
        // in the same order as in Update.
        MutexLocker upload(m_UploadMutex);
        MutexLocker lock(m_FinishedMutex);
        for (auto it = m_Finished.begin(); it != m_Finished.end();) {
            if ((*it)->material == &material) {
                FreeRecord(*it);
                it = m_Finished.erase(it);
                m_FinishedCount.fetch_sub(1, std::memory_order_acq_rel);
            } else {
                ++it;
            }
        }
    }
    {
        MutexLocker lock(m_ThreadMaterialMutex);
        if (m_ThreadMaterial == &material)
            m_ThreadMaterial = nullptr;
    }
    // Set last, after all lists are clear. From now on a repeated removal returns at once and the
    // worker ignores the material.
    material.SetFlags(material.GetFlags() | kProceduralFlagRemoved);
}

void ThreadedProceduralQueue::Update(bool cancelRequests)
{
    int32_t expected = 0;
    // Signals when there is something to do and no earlier signal is still being worked on, so
    // calling this every frame costs little.
    if (!IsIdle() && m_WakeFlag.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        m_WakeCount.fetch_add(1, std::memory_order_acq_rel);
        m_Wake.Signal();  // logs "Failed to post to a semaphore" itself
    }

    // Input changes that no generation request took up are applied to the inputs, not lost.
    std::list<GenerationRecord*> pending;
    {
        MutexLocker lock(m_InputsMutex);
        // Swapping the list out keeps the mutex short and lets the values be applied without it,
        // since applying takes the input lock.
        pending.swap(m_PendingInputs);
        m_InputCount.store(0, std::memory_order_release);
    }
    for (GenerationRecord* record : pending) {
        ApplyValues(*record);
        FreeRecord(record);
    }

    // Animation stands still while a load is waited for; each step could ask for new generations
    // and keep the wait from ending.
    if (!m_Waiting.load(std::memory_order_acquire) && !cancelRequests) {
        const float time = float(GetObjectModelTime());
        MutexLocker lock(m_AnimatedMutex);
        // A material registered during the pass (a clone's awake) would grow the list under the loop.
        const std::vector<ProceduralMaterial*> animated = m_Animated;
        for (ProceduralMaterial* material : animated)
            material->UpdateAnimationTime(time);
    }

    // The limit spreads many finished records over several Updates. The upload mutex is taken anew
    // for each record, so a removal on another thread can get in between two of them.
    for (int uploaded = 0; uploaded < kMaxUploadsPerUpdate; ++uploaded) {
        MutexLocker upload(m_UploadMutex);
        GenerationRecord* record = nullptr;
        {
            MutexLocker lock(m_FinishedMutex);
            if (m_Finished.empty())
                break;
            record = m_Finished.front();
            // Once popped, the record is in no list and belongs to this function. The upload
            // mutex, still held, is what makes RemoveMaterial wait until it is uploaded and freed.
            m_Finished.pop_front();
            m_FinishedCount.fetch_sub(1, std::memory_order_acq_rel);
        }
        // Ascending texture address: the map's order.
        for (auto& output : record->outputs)
            output.first->UploadGeneratedOutput(output.second);
        FreeRecord(record);
    }

    // Cancelling drops requests the worker has not started. A running job still finishes, and its
    // record is uploaded by a later Update.
    if (cancelRequests) {
        MutexLocker lock(m_RequestsMutex);
        for (GenerationRecord* record : m_Requests)
            FreeRecord(record);
        m_Requests.clear();
        m_RequestCount.store(0, std::memory_order_release);
    }
}

// Reads counters without locks, so the answer may be out of date by the time it is used. Update
// can live with that because it asks again on its next call.
bool ThreadedProceduralQueue::IsIdle() const
{
    return m_LinkCount.load(std::memory_order_acquire) == 0 && m_InputCount.load(std::memory_order_acquire) == 0 &&
           m_RequestCount.load(std::memory_order_acquire) == 0 &&
           m_FinishedCount.load(std::memory_order_acquire) == 0 &&
           m_CurrentJob.load(std::memory_order_acquire) == nullptr;
}

bool ThreadedProceduralQueue::BelongsToCurrentLoad(const ProceduralMaterial* material) const
{
    return material->GetLoadStamp() == GetLoadCounter();
}

// The lists are looked at in the order in which work passes through them. Each step enters the
// next place before it leaves the last, so work that moves on during the check is met further
// along instead of being missed.
bool ThreadedProceduralQueue::IsLoadDone()
{
    {
        MutexLocker lock(m_LinkMutex);
        for (ProceduralMaterial* material : m_LinkQueue)
            if (BelongsToCurrentLoad(material))
                return false;
    }
    {
        MutexLocker lock(m_InputsMutex);
        for (GenerationRecord* record : m_PendingInputs)
            if (BelongsToCurrentLoad(record->material))
                return false;
    }
    {
        MutexLocker lock(m_RequestsMutex);
        for (GenerationRecord* record : m_Requests)
            if (BelongsToCurrentLoad(record->material))
                return false;
    }
    {
        MutexLocker lock(m_JobMutex);
        GenerationRecord* job = m_CurrentJob.load(std::memory_order_acquire);
        if (job != nullptr && BelongsToCurrentLoad(job->material))
            return false;
    }
    MutexLocker lock(m_FinishedMutex);
    for (GenerationRecord* record : m_Finished)
        if (BelongsToCurrentLoad(record->material))
            return false;
    return true;
}

void ThreadedProceduralQueue::WaitForLoadedMaterials(LoadProgress* progress)
{
    size_t linking = GetLinkQueueLength();
    if (progress != nullptr)
        progress->total += float(linking);
    // Read by Update, which leaves out animation while this is set.
    m_Waiting.store(true, std::memory_order_release);
    // Materials that left the link queue since the last look advance the progress.
    auto advance = [&]() {
        const size_t now = GetLinkQueueLength();
        // Progress moves only when the queue got shorter: going from 5 to 3 advances it by 2,
        // while growing from 3 to 4 just sets a new starting point.
        if (progress != nullptr && now < linking)
            progress->Advance(float(linking - now));
        linking = now;
    };
    while (!IsLoadDone()) {
        // The main thread has to run Update itself while it waits here. Otherwise the worker would
        // not be woken and finished records would stay in their list, so the loop would not end.
        if (CurrentThread::IsMainThread())
            Update(false);
        advance();
        Thread::Sleep(kPollInterval);
    }
    // The last materials may have left between the last look and the end of the load's work.
    advance();
    m_Waiting.store(false, std::memory_order_release);
}

void ThreadedProceduralQueue::ProcessWork()
{
    // Linking goes first because it can add requests, which the loop below then handles in the
    // same wake-up.
    LinkQueuedMaterials();
    while (GenerateNextRequest()) {
    }
}

void ThreadedProceduralQueue::LinkQueuedMaterials()
{
    for (;;) {
        // Held for one material at a time and released at the end of each round, which gives
        // RemoveMaterial its chance to take a material out.
        MutexLocker work(m_WorkMutex);
        ProceduralMaterial* material = nullptr;
        {
            MutexLocker link(m_LinkMutex);
            if (m_LinkQueue.empty())
                return;
            // The material stays at the front while it is linked, so IsIdle and IsLoadDone still
            // count it as unfinished work.
            material = m_LinkQueue.front();
        }
        {
            MutexLocker lock(m_ThreadMaterialMutex);
            m_ThreadMaterial = material;
        }
        // A material that got its package in the meantime, or was given up, is not packed again
        // but still leaves the queue below.
        if (!IsIgnored(*material) && material->GetLinkedPackage() == nullptr) {
            // Packing runs under the input lock, so input values do not change while the package
            // is built from them.
            MutexLocker inputs(GetProceduralInputMutex());
            std::vector<ProceduralMaterial*> alone(1, material);
            PackSubstances(alone, m_EngineContext);
        }
        bool generate = false;
        {
            MutexLocker lock(m_ThreadMaterialMutex);
            // Removal clears the thread material; the removed one is given up.
            generate = m_ThreadMaterial == material && !IsIgnored(*material) && material->GetLinkedPackage() != nullptr;
            m_ThreadMaterial = nullptr;
        }
        // Loading behaviours that link at load generate then too; the others only when asked
        // before they had a linked package (flag 0x40). The request is queued before the material
        // leaves the link queue, so that a load's wait never sees it in neither.
        if (generate) {
            const uint32_t flags = material->GetFlags();
            const int behavior = material->GetLoadingBehavior();
            // Manual behaviours are not generated on their own, and behaviour 3 is left out in
            // play mode as well.
            const bool automatic = !IsManualLoadingBehavior(behavior) && !(behavior == 3 && IsPlayMode());
            if (automatic || (flags & kProceduralFlagGenerateWithoutLink)) {
                // The flag is cleared before the request, so it counts for one generation.
                material->SetFlags(flags & ~uint32_t(kProceduralFlagGenerateWithoutLink));
                RequestGeneration(*material);
            }
        }
        {
            MutexLocker link(m_LinkMutex);
            // The entry is searched for again instead of popped, and the counter drops only if one
            // was erased, which keeps it equal to the queue's length.
            auto it = std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material);
            if (it != m_LinkQueue.end()) {
                m_LinkQueue.erase(it);
                m_LinkCount.fetch_sub(1, std::memory_order_acq_rel);
            }
        }
    }
}

bool ThreadedProceduralQueue::GenerateNextRequest()
{
    GenerationRecord* record = nullptr;
    {
        MutexLocker requests(m_RequestsMutex);
        if (m_Requests.empty())
            return false;
        record = m_Requests.front();
        m_Requests.pop_front();
        m_RequestCount.fetch_sub(1, std::memory_order_acq_rel);
        if (IsIgnored(*record->material)) {
            FreeRecord(record);
            // An ignored record is freed and true is returned, since true tells ProcessWork to go
            // on with the next request, not that something was generated.
            return true;
        }
        MutexLocker job(m_JobMutex);
        // Published while the requests mutex is still held, so a removal that gets the mutex next
        // sees the record as the current job.
        m_CurrentJob.store(record, std::memory_order_release);
    }
    // No list mutex is held during the generation, so other threads can go on queuing requests and
    // input values.
    Generate(*record);
    {
        MutexLocker lock(m_FinishedMutex);
        m_Finished.push_back(record);
        m_FinishedCount.fetch_add(1, std::memory_order_acq_rel);
    }
    MutexLocker job(m_JobMutex);
    // Cleared after the record is in the finished list; the other way round, a waiting removal or
    // load could find the work in neither place.
    m_CurrentJob.store(nullptr, std::memory_order_release);
    return true;
}

void ThreadedProceduralQueue::Generate(GenerationRecord& record)
{
    ProceduralMaterial& material = *record.material;
    // Held to the end of the function, so no input changes between being sent to the engine and
    // the last output being rendered.
    MutexLocker inputs(GetProceduralInputMutex());
    ApplyValues(record);
    record.values.clear();
    LinkedPackage* linked = material.GetLinkedPackage();
    // Without an engine handle the record keeps no outputs, but it still passes through the
    // finished list, where Update frees it.
    if (linked == nullptr || linked->handle == nullptr)
        return;
    // Besides the inputs to send again (0x8), every input a value was applied to (0x2): the
    // applied value is what the generation must show, and applying sets no other flag.
    for (SubstanceInput& input : material.GetInputs()) {
        if ((input.flags & (kSubstanceInputResend | kSubstanceInputValueApplied)) == 0 ||
            input.internalIndex == uint32_t(-1))
            continue;
        int result = 0;
        if (input.internalType == kSubstanceInputImage) {
            // The texels were copied on the main thread (PrepareImageInputs).
            const ProceduralMaterial::ImageInput* image = material.FindImageInput(input);
            // An image input with no prepared copy is sent as an empty description with null
            // pixels.
            const SubstanceImageDesc none = {};
            result = substanceHandleSetInputImage(linked->handle, input.internalIndex,
                                                  image != nullptr ? &image->description : &none,
                                                  image != nullptr ? image->pixels.data() : nullptr);
        } else if (GetSubstanceInputComponentCount(input.internalType) != 0) {
            result = substanceHandleSetInputValue(linked->handle, input.internalIndex, input.value.scalar);
        }
        // A refused input keeps its resend flag if it had one, so the next generation tries it
        // again. One failing input does not stop the others or the outputs.
        if (result == 0)
            input.flags &= ~uint32_t(kSubstanceInputResend);
        else
            ErrorStringObject(FormatString("Failed to set the input '%s' of the procedural material '%s' (%d)",
                                           input.name.c_str(), material.GetName(), result)
                                  .c_str(),
                              &material);
    }
    // The stored sizes are exponents held between 0 and 11: 9 gives 512, 15 gives 2048 and -1
    // gives 1.
    const int width = 1 << std::min(kMaxSizeExponent, std::max(0, material.GetWidth()));
    const int height = 1 << std::min(kMaxSizeExponent, std::max(0, material.GetHeight()));
    // 0 asks for the full chain; UploadGeneratedOutput later turns it into the real number of
    // levels.
    const int mipCount = material.GetGenerateMipmaps() ? 0 : 1;
    for (ProceduralTexture* texture : material.GetTextures()) {
        if (texture == nullptr)
            continue;
        // The engine knows outputs by the low 32 bits of the UID; the high half is the package's
        // UID.
        const uint32_t uid = uint32_t(texture->GetSubstanceTextureUID());
        // An output the kit cannot render keeps what its texture shows (baked data or the
        // placeholder); it is named once per generation.
        auto failed = [&](const char* what, int result) {
            ErrorStringObject(FormatString("Failed to generate the procedural texture '%s' of '%s' at %dx%d "
                                           "(texture format %d): %s (%d)",
                                           texture->GetName(), material.GetName(), width, height,
                                           texture->GetTextureFormat(), what, result)
                                  .c_str(),
                              &material);
        };
        uint32_t bytes = 0;
        if (const int result = substanceHandleGetOutputSize(linked->handle, uid, width, height, mipCount, &bytes)) {
            failed("the kit gives no size for the output", result);
            continue;
        }
        uint8_t* buffer = static_cast<uint8_t*>(AllocateMemory(bytes, kOutputAlignment, kMemSubstance,
                                                               kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                                               __LINE__));
        if (buffer == nullptr) {
            failed("out of memory", int(bytes));
            continue;
        }
        if (const int result = substanceHandleRenderOutput(linked->handle, uid, width, height, mipCount, buffer, bytes)) {
            failed("the kit did not render the output", result);
            // The buffer is not in the record yet, so FreeRecord would not reach it and it has to
            // be freed here.
            ORVEL_FREE(kMemSubstance, buffer);
            continue;
        }
        GeneratedOutput output;
        output.buffer = buffer;
        output.width = uint16_t(width);
        output.height = uint16_t(height);
        output.mipCount = uint8_t(mipCount);
        // From here the record owns the buffer. Failed outputs are not entered, so their textures
        // are not uploaded to and keep their content.
        record.outputs[texture] = output;
    }
}

void CreateProceduralQueue()
{
    if (s_Installed != nullptr)
        return;
    // The queue and the packing function are installed before the thread starts, so the worker
    // does not run without them. A second call leaves the running queue as it is.
    s_Installed = new ThreadedProceduralQueue();
    SetProceduralQueue(s_Installed);
    SetPackSubstancesFunction(PackWithQueueContext);
    s_Installed->Start();
}

void DestroyProceduralQueue()
{
    if (s_Installed == nullptr)
        return;
    // The worker is stopped while the queue is still installed, and the queue is uninstalled
    // before it is deleted. Textures destroyed later get null from GetProceduralQueue and skip the
    // removal instead of reaching a deleted queue.
    s_Installed->Stop();
    SetPackSubstancesFunction(nullptr);
    SetProceduralQueue(nullptr);
    delete s_Installed;
    s_Installed = nullptr;
}

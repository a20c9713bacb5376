// Loading objects of serialized files: on the main thread (registered and awoken at once), and on
// the loading thread, where objects wait in the activation queue, out of the instance-ID map,
// until the main thread integrates them within its per-frame time limit.
#include "Runtime/Serialization/PersistentManager.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/AwakeQueue.h"

namespace {

// Repairs come before the wake-up: a damaged file's links (a parent cycle, say) must be fixed
// before AwakeAfterLoad walks them.
void AwakeLoadedObject(Object& object, AwakeFromLoadMode mode)
{
    object.CheckConsistency();
    object.AwakeAfterLoad(mode);
}

// The batch loops call this once for each listed ID, including IDs they skip or can not open, so
// `done` advances by the length of the list whatever was really read.
void AdvanceProgress(LoadProgress* progress)
{
    if (progress)
        progress->Advance(1.0f);
}

// For threads other than the main one: the main thread may be registering objects at the same
// moment, so the map is read under its lock.
Object* LookupLocked(int32_t instanceID)
{
    LockObjectMap();
    Object* object = InstanceIDMap::Lookup(instanceID);
    UnlockObjectMap();
    return object;
}

} // namespace

// Looks in the activation queue, then the instance-ID map, then the file. The queue has to be
// asked because a queued object is not in the map yet. managerLock stays held through the wake-up;
// being recursive, it lets a wake-up on this thread call back in here.
Object* PersistentManager::ReadObject(int32_t instanceID)
{
    MutexLocker lock(m_ManagerLock);
    if (Object* queued = TakeFromActivationQueue(instanceID))
        return queued;
    // A second object under a mapped ID would never be registered.
    if (Object* mapped = InstanceIDMap::Lookup(instanceID))
        return mapped;
    int fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper.Lookup(instanceID, &fileIndex, &pathID) || fileIndex == -1)
        return nullptr;
    SerializedFile* file = OpenFileOfIndex(fileIndex);
    if (file == nullptr)
    {
        ReportUnopenedFile(fileIndex);
        return nullptr;
    }
    Object* object = nullptr;
    // The returned flag is not used: what decides is whether an object was made, so one that was
    // not read whole is still repaired and awoken.
    ReadObjectOfFile(fileIndex, *file, pathID, instanceID, kCreateObjectDefault, true, nullptr, object);
    if (object != nullptr)
        AwakeLoadedObject(*object, kDidLoadFromFileAwakeFromLoad);
    return object;
}

// The caller holds integrationLock and passes a completed record; the iterator is dead afterwards.
// Removal and registration happen under one hold of that lock, so a thread that looks in the index
// first and in the map second finds the object in one of the two. Taking the object lock inside
// follows the lock order.
void PersistentManager::RegisterAndRemoveRecord(ActivationQueue::iterator record)
{
    // Copied out first, because erasing the record destroys it; the index entry goes before the
    // record for the same reason, as its key is read from the record.
    Object* object = record->object;
    m_ActivationIndex.erase(record->instanceID);
    m_ActivationQueue.erase(record);
    // Wakes AllowIntegrationAndWait, which sleeps until the last record is gone.
    if (m_ActivationQueue.empty())
        m_ActivationQueueEmptied.Signal();
    if (object != nullptr)
    {
        LockObjectMap();
        Object::RegisterInstanceIDNoLock(object);
        UnlockObjectMap();
    }
}

// Finishes a single queued object ahead of its turn, wherever it stands in the queue. Null means
// that it is not queued, that its record holds no object, or that it is still being read, which is
// logged.
Object* PersistentManager::TakeFromActivationQueue(int32_t instanceID)
{
    m_IntegrationLock.Lock();
    ActivationIndex::iterator found = m_ActivationIndex.find(instanceID);
    if (found == m_ActivationIndex.end())
    {
        m_IntegrationLock.Unlock();
        return nullptr;
    }
    ActivationQueue::iterator record = found->second;
    if (!record->completed)
    {
        m_IntegrationLock.Unlock();
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        return nullptr;
    }
    Object* object = record->object;
    RegisterAndRemoveRecord(record);
    m_IntegrationLock.Unlock();
    // The wake-up runs object code of unknown length, so integrationLock is released before it.
    if (object != nullptr)
        AwakeLoadedObject(*object, kDidLoadFromDisk);
    return object;
}

// The caller holds managerLock and has made sure that the ID is not queued: the index keeps one
// record per ID, and a second append would redirect the entry to the newer record. The iterator
// may be kept because list iterators survive insertions and the removal of other records.
PersistentManager::ActivationQueue::iterator PersistentManager::AppendActivationRecord(int32_t instanceID)
{
    MutexLocker lock(m_IntegrationLock);
    ActivationQueue::iterator record =
        m_ActivationQueue.insert(m_ActivationQueue.end(), ActivationRecord{instanceID, nullptr, false, false});
    m_ActivationIndex[instanceID] = record;
    return record;
}

Object* PersistentManager::ReadIntoActivationRecord(ActivationQueue::iterator record, int fileIndex,
                                                    SerializedFile& file, int32_t pathID, bool isPersistent)
{
    // The record stays in place until it is completed: only the reading thread (which holds
    // managerLock) appends, and the main thread removes only completed records. Once completed it
    // may be integrated at any moment, so it is not touched again.
    // The record holds the object from the moment it is made: a reference back to it read
    // meanwhile (objects that refer to each other, or one to itself) finds it there instead of
    // reading it again without end. Until the record is completed only this thread, under
    // managerLock, reads that field.
    bool typeTreeChanged = false;
    ReadObjectOfFile(fileIndex, file, pathID, record->instanceID, kCreateObjectFromNonMainThread, isPersistent,
                     &typeTreeChanged, record->object);
    Object* object = record->object;
    // Must come before `completed` is set: from then on the main thread may run the final wake-up,
    // which has to follow this one.
    if (object != nullptr)
        object->AwakeAfterLoadThreaded();
    // Setting the flag under integrationLock publishes the object together with it: a main thread
    // that sees `completed` under the same lock also sees everything read into the object.
    MutexLocker lock(m_IntegrationLock);
    record->typeTreeChanged = typeTreeChanged;
    record->completed = true;
    return object;
}

// Serves references met while another object is being read, as well as single requests. Nested
// records stand behind the one that asked for them but are completed earlier: when A refers to B,
// the queue holds A, B, and B is completed first.
Object* PersistentManager::LoadObjectOnLoadingThread(int32_t instanceID)
{
    MutexLocker lock(m_ManagerLock);
    {
        MutexLocker integration(m_IntegrationLock);
        ActivationIndex::iterator found = m_ActivationIndex.find(instanceID);
        // Returned even when the record is not completed. If A refers to B and B back to A,
        // reading B asks for A, finds the half-read A here and stores its pointer; the recursion
        // ends there.
        if (found != m_ActivationIndex.end() && found->second->object != nullptr)
            return found->second->object;
    }
    // A second object under a mapped ID would never be registered.
    if (Object* mapped = LookupLocked(instanceID))
        return mapped;
    int fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper.Lookup(instanceID, &fileIndex, &pathID) || fileIndex == -1)
        return nullptr;
    SerializedFile* file = OpenFileOfIndex(fileIndex);
    if (file == nullptr)
    {
        ReportUnopenedFile(fileIndex);
        return nullptr;
    }
    ActivationQueue::iterator record = AppendActivationRecord(instanceID);
    {
        MutexLocker integration(m_IntegrationLock);
        // Tells a batch that is running further up the stack to pass over this ID. Its list was
        // filtered before the loop began, so without this mark it would read the object a second
        // time.
        m_LoadedOnDemand.insert(instanceID);
    }
    // Objects of a preallocated range are read as not persistent, the same choice
    // LoadFileOnLoadingThread makes for the ones it lists.
    return ReadIntoActivationRecord(record, fileIndex, *file, pathID, !m_Remapper.IsInPreallocatedRange(instanceID));
}

// Turns queued IDs into 0 instead of removing them, so positions still match a parallel array of
// path IDs. The queue is checked before the map because objects move from the first to the second;
// in the opposite order one could slip through between the two checks.
void PersistentManager::FilterQueuedAndLoaded(dynamic_array<int32_t>& instanceIDs)
{
    {
        MutexLocker integration(m_IntegrationLock);
        for (int32_t& instanceID : instanceIDs)
            if (m_ActivationIndex.count(instanceID) != 0)
                instanceID = 0;
    }
    LockObjectMap();
    FilterLoadedInstanceIDs(instanceIDs.data(), int(instanceIDs.size()));
    UnlockObjectMap();
}

// Holds managerLock for the whole batch, so a ReadObject on the main thread waits until it ends.
void PersistentManager::LoadObjectsOnLoadingThread(const int32_t* instanceIDs, int count, LoadProgress* progress)
{
    MutexLocker lock(m_ManagerLock);
    dynamic_array<int32_t> pending(kMemSerialization);
    if (instanceIDs != nullptr && count > 0)
        pending.assign(instanceIDs, instanceIDs + count);
    FilterQueuedAndLoaded(pending);
    for (int32_t instanceID : pending)
    {
        // Asked again for each entry, since reading an earlier one may have brought this one in.
        // With the list 10, 12 and a reference from 10 to 12, object 12 is already queued when its
        // turn comes and only advances the progress.
        bool loadedOnDemand = false;
        if (instanceID != 0)
        {
            MutexLocker integration(m_IntegrationLock);
            loadedOnDemand = m_LoadedOnDemand.count(instanceID) != 0;
        }
        int fileIndex = -1;
        int32_t pathID = 0;
        SerializedFile* file = nullptr;
        // Any failing step leaves `file` null, and the entry is skipped without ending the batch.
        if (instanceID != 0 && !loadedOnDemand && m_Remapper.Lookup(instanceID, &fileIndex, &pathID) && fileIndex != -1)
            file = OpenFileOfIndex(fileIndex);
        if (file == nullptr)
        {
            AdvanceProgress(progress);
            continue;
        }
        ActivationQueue::iterator record = AppendActivationRecord(instanceID);
        ReadIntoActivationRecord(record, fileIndex, *file, pathID, true);
        AdvanceProgress(progress);
    }
    MutexLocker integration(m_IntegrationLock);
    // The marks matter only while a filtered list is being worked through; later batches find
    // these objects in the queue or in the map.
    m_LoadedOnDemand.clear();
}

int PersistentManager::LoadFileOnLoadingThread(const EngineString& path, const int32_t* pathIDs, int32_t* instanceIDs,
                                               int count, bool preallocate, LoadProgress* progress)
{
    MutexLocker lock(m_ManagerLock);
    const int fileIndex = FileIndexOfPath(path, true);
    SerializedFile* file = OpenFileOfIndex(fileIndex);
    if (file == nullptr)
        return 1;

    dynamic_array<int32_t> localIDs(kMemSerialization);
    if (count == -1)
    {
        // The caller can not know this number beforehand, so it is added to the total here: 40
        // objects add 40, and the loop below advances by 1 for each.
        file->GetAllObjectIDs(localIDs);
        if (progress)
            progress->total += float(localIDs.size());
    }
    else if (pathIDs != nullptr && count > 0)
        localIDs.assign(pathIDs, pathIDs + count);

    // Runs parallel to localIDs: loadIDs[i] belongs to localIDs[i], and 0 means that the entry is
    // skipped.
    dynamic_array<int32_t> loadIDs(localIDs.size(), 0, kMemSerialization);
    if (preallocate)
    {
        int32_t highest = 0;
        for (int32_t pathID : localIDs)
        {
            // IDs are handed out as start + 2 x path ID: a negative one would land on older objects.
            if (pathID < 0)
            {
                ErrorString(("The file '" + path + "' lists an object with a negative path ID and can not be loaded.")
                                .c_str());
                return 1;
            }
            highest = std::max(highest, pathID);
        }
        // The highest path ID sets the size of the range. For path IDs 1, 5 and 3 it is 5, and
        // with a range start S the objects get S + 2, S + 10 and S + 6. The range has to be open
        // before the IDs are requested below.
        if (!m_Remapper.BeginPreallocatedRange(fileIndex, highest))
        {
            ErrorString(("The objects of the file '" + path + "' do not fit in the remaining instance IDs.").c_str());
            return 1;
        }
        for (size_t i = 0; i < localIDs.size(); ++i)
            loadIDs[i] = m_Remapper.GetOrAllocate(fileIndex, localIDs[i]);
    }
    else
    {
        for (size_t i = 0; i < localIDs.size(); ++i)
            loadIDs[i] = m_Remapper.GetOrAllocate(fileIndex, localIDs[i]);
    }
    // Copied before the filter puts zeros into loadIDs, so the caller also receives the IDs of
    // objects that were already loaded or queued.
    if (instanceIDs != nullptr && count > 0)
        for (size_t i = 0; i < loadIDs.size(); ++i)
            instanceIDs[i] = loadIDs[i];
    if (!preallocate)
        FilterQueuedAndLoaded(loadIDs);

    for (size_t i = 0; i < loadIDs.size(); ++i)
    {
        const int32_t instanceID = loadIDs[i];
        bool loadedOnDemand = false;
        if (instanceID != 0)
        {
            MutexLocker integration(m_IntegrationLock);
            loadedOnDemand = m_LoadedOnDemand.count(instanceID) != 0;
        }
        if (instanceID == 0 || loadedOnDemand)
        {
            AdvanceProgress(progress);
            continue;
        }
        ActivationQueue::iterator record = AppendActivationRecord(instanceID);
        ReadIntoActivationRecord(record, fileIndex, *file, localIDs[i], !preallocate);
        AdvanceProgress(progress);
    }
    {
        MutexLocker integration(m_IntegrationLock);
        m_LoadedOnDemand.clear();
    }
    // Closed only after the loop: references read inside it reach LoadObjectOnLoadingThread, which
    // asks the remapper whether their IDs lie in the open range.
    if (preallocate)
        m_Remapper.EndPreallocatedRange();
    return 0;
}

// Call it without managerLock: a wake-up on the main thread that calls ReadObject would wait for
// that lock while this thread waits for the queue to empty.
void PersistentManager::AllowIntegrationAndWait(IntegrationAllowedCallback allowed)
{
    {
        MutexLocker integration(m_IntegrationLock);
        m_IntegrationAllowed.store(true);
    }
    if (allowed != nullptr)
        allowed();
    for (;;)
    {
        {
            MutexLocker integration(m_IntegrationLock);
            // Tested before the first wait, so an empty queue returns at once, and again after
            // each signal, because a signal may be left over from an earlier emptying. The flag is
            // cleared under the same lock, so the main thread can not start on a record in
            // between.
            if (m_ActivationQueue.empty())
            {
                m_IntegrationAllowed.store(false);
                return;
            }
        }
        m_ActivationQueueEmptied.WaitForSignal();
    }
}

void PersistentManager::IntegrateLoadedObjects(float timeLimit)
{
    if (!m_IntegrationAllowed.load() || !m_IntegrationLock.TryLock())
        return;
    // The flag is read again because the loading thread may have withdrawn it between the first
    // look and the lock. The loop below needs at least one record.
    if (m_ActivationQueue.empty() || !m_IntegrationAllowed.load())
    {
        m_IntegrationLock.Unlock();
        return;
    }
    // Room for everything queued at once, so the steps do not grow the map one rehash at a time.
    LockObjectMap();
    InstanceIDMap::Reserve(m_ActivationQueue.size());
    UnlockObjectMap();
    const double start = GetMonotonicSeconds();
    for (;;)
    {
        ActivationQueue::iterator record = m_ActivationQueue.begin();
        // Records are taken strictly from the front, so an uncompleted one also holds back
        // completed ones behind it.
        if (!record->completed)
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            m_IntegrationLock.Unlock();
            return;
        }
        Object* object = record->object;
        // Registered before the wake-up, so the object can already be found by its ID while it
        // wakes.
        RegisterAndRemoveRecord(record);
        m_IntegrationLock.Unlock();
        if (object != nullptr)
            AwakeLoadedObject(*object, kDidLoadFromDisk);

        if (!m_IntegrationAllowed.load() || !m_IntegrationLock.TryLock())
            return;
        // The time is looked at only after an object is done: a limit of 0 still integrates one,
        // and a slow object can overrun it. With a limit of 0.002 and 0.0015 seconds per object,
        // two are integrated, as only 0.0015 has passed after the first.
        if (m_ActivationQueue.empty() || GetMonotonicSeconds() - start > double(timeLimit))
        {
            m_IntegrationLock.Unlock();
            return;
        }
    }
}

// Counts uncompleted records too and ignores whether integration is allowed, so true does not
// promise that IntegrateLoadedObjects will make progress.
bool PersistentManager::HasObjectsToIntegrate()
{
    MutexLocker integration(m_IntegrationLock);
    return !m_ActivationQueue.empty();
}

size_t PersistentManager::GetActivationQueueSize()
{
    MutexLocker integration(m_IntegrationLock);
    return m_ActivationQueue.size();
}

// Hands over the objects without registering them, which is left to the caller. It does not look
// at `completed`: call it only when no record is still being read, since clearing the queue ends
// the iterator that the reading thread holds.
void PersistentManager::MoveActivationQueueToAwakeQueue(AwakeQueue& awakeQueue)
{
    MutexLocker integration(m_IntegrationLock);
    awakeQueue.Reserve(m_ActivationQueue.size());
    for (const ActivationRecord& record : m_ActivationQueue)
        if (record.object != nullptr)
            awakeQueue.Add(*record.object);
    m_ActivationQueue.clear();
    m_ActivationIndex.clear();
    m_ActivationQueueEmptied.Signal();
}

void PersistentManager::IntegrateAllLoadedObjects()
{
    AwakeQueue awakeQueue;
    awakeQueue.Init(kMemSerialization);
    MoveActivationQueueToAwakeQueue(awakeQueue);
    // All objects are registered before the first is awoken, so a wake-up can find any other
    // object of the batch by its ID.
    awakeQueue.RegisterInstanceIDs();
    AwakeLoadedObjects(awakeQueue);
}

// Repairs the whole batch before waking any of it, because a wake-up may follow links into objects
// further down the queue.
void PersistentManager::AwakeLoadedObjects(AwakeQueue& awakeQueue)
{
    awakeQueue.CheckConsistencyAll();
    awakeQueue.AwakeAll(kDidLoadFromDisk);
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    if (object == nullptr)
        return false;
    MutexLocker lock(m_ManagerLock);
    int fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper.Lookup(object->GetInstanceID(), &fileIndex, &pathID))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = fileIndex == -1 ? nullptr : OpenFileOfIndex(fileIndex);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    // `object` goes in non-null here, unlike in ReadObject, so the fields are read into the
    // existing object. When the read is not whole, the wake-up is left out and false is returned.
    if (!ReadObjectOfFile(fileIndex, *file, pathID, object->GetInstanceID(), kCreateObjectDefault, true, nullptr,
                          object))
        return false;
    AwakeLoadedObject(*object, kDidLoadFromFileAwakeFromLoad);
    return true;
}

// Answers without reading the object, though it may open the file. Queued objects count even
// before they are completed.
bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    MutexLocker lock(m_ManagerLock);
    {
        MutexLocker integration(m_IntegrationLock);
        if (m_ActivationIndex.count(instanceID) != 0 || m_LoadedOnDemand.count(instanceID) != 0)
            return true;
    }
    int fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper.Lookup(instanceID, &fileIndex, &pathID) || fileIndex == -1)
        return false;
    SerializedFile* file = OpenFileOfIndex(fileIndex);
    if (file == nullptr || !file->IsObjectAvailable(pathID))
        return false;
    // The file listing the object is not enough: a class that is unknown to this program or
    // abstract can not be instantiated.
    const RTTI* rtti = Object::ClassIDToRTTI(file->GetClassID(pathID));
    return rtti != nullptr && !rtti->isAbstract;
}

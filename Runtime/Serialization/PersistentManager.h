// The one owner of serialized files and of the identity of every object stored in one: file
// indices of paths, files opened on demand, the remapper between (file, path ID) and instance IDs,
// the file-relative references read and written inside object transfers, files taken in from
// memory, and the writing of objects into a file. Loading objects on the main thread and on the
// loading thread, and their integration, are in PersistentManagerLoading.cpp.
//
// Threads: the main thread and the loading thread both call in. managerLock serialises every file
// access, identity change and object read; integrationLock guards the activation queue, its index,
// loadedOnDemand and integrationAllowed; memoryFileLock guards the memory-file paths. Lock order:
// managerLock, integrationLock, object lock. All three mutexes are recursive.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialization/NodePoolAllocator.h"
#include "Runtime/Serialization/Remapper.h"
#include "Runtime/Serialization/SerializedFile.h"

class AwakeQueue;
class Object;

/// Progress of a batch load, owned by the level loader: every object handled advances it by 1.
struct LoadProgress {
    /// Receives done x scale / total (1 when total is 0); may be null.
    float* out = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;

    void Advance(float count);
};

/// ASCII case-insensitive ordering of paths.
struct PathLessIgnoringCase {
    bool operator()(const EngineString& a, const EngineString& b) const;
};

class PersistentManager : public PersistentManagerInterface {
public:
    /// Installs itself as the object model's persistent manager and registers the built-in type
    /// aliases. `cacheBlockCount`: blocks cached per file read from disk.
    explicit PersistentManager(int cacheBlockCount);
    /// Closes every file, empties the name alias tables and puts back the manager that was
    /// installed before it (managers made later go first).
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // File-index bookkeeping.
    /// Uses only the identifier's path name.
    virtual int FileIndexOfIdentifier(const SerializedFileIdentifier& identifier, bool create) = 0;
    /// The path's index, or -1; with create an unknown path gets the next index.
    virtual int FileIndexOfPath(const EngineString& path, bool create) = 0;
    /// The path as first given; empty for an unknown index.
    virtual EngineString PathOfFileIndex(int fileIndex) const = 0;
    /// Path name of the file, type 0, guid all zero.
    virtual SerializedFileIdentifier IdentifierOfFileIndex(int fileIndex) const = 0;

    void Lock() override { m_ManagerLock.Lock(); }
    void Unlock() override { m_ManagerLock.Unlock(); }

    // Files by path.
    /// The path's file, opened on demand (its index created when new). The caller holds the lock.
    SerializedFile* GetSerializedFile(const EngineString& path);
    /// The path is known and its file is open.
    bool IsFileOpen(const EngineString& path);
    /// Makes the path open from another place; an empty absolute path removes the entry. No lock:
    /// set at start-up before any load.
    void SetPathRemap(const EngineString& path, const EngineString& absolutePath);
    /// Where the path's file is opened from: its remap, else the path made absolute.
    EngineString ResolvePath(const EngineString& path) const;
    /// Some file opened so far refers to the path's file.
    bool IsReferredToByOpenedFile(const EngineString& path) const;
    /// Takes in a serialized file held in memory blocks of 102400 bytes (which must outlive it).
    /// The caller holds the lock and has checked that the path is not open.
    bool LoadFileFromMemory(const EngineString& path, uint8_t** blocks, uint32_t baseOffset, size_t length);
    bool IsMemoryLoadedFile(const EngineString& path);
    /// Closes the file of a known path and forgets its reference tables and memory-file mark.
    void UnloadFile(const EngineString& path);
    /// Closes every open file not loaded from memory (or kept open) and prints the summary.
    void UnloadUnusedFiles() override;

    // Object identity.
    int32_t InstanceIDForPathAndLocalID(const EngineString& path, int32_t pathID) override;
    EngineString PathOfInstanceID(int32_t instanceID) override;
    /// A reference read from the innermost active file; 0 for path ID 0 or below, for a file ID
    /// the file does not list, and outside a read on the calling thread.
    int32_t LocalReferenceToInstanceID(int32_t fileID, int32_t pathID);
    /// A reference written while a file is active; (0, 0) for 0, for an ID the remapper does not
    /// know, and outside a read or write on the calling thread.
    void InstanceIDToLocalReference(int32_t instanceID, int32_t* fileID, int32_t* pathID);
    /// Mode 1 also marks the object destroyed in its file.
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override;
    /// Positive IDs continue from at least 10000, run-time IDs from at most -10000.
    void ReserveLowInstanceIDs();

    // Writing.
    /// Serializes the objects, which must all be stored in the path's file (instance IDs from
    /// InstanceIDForPathAndLocalID), into the bytes of a serialized file: references to objects of
    /// other files become external records. False (with an error) for an object of another file,
    /// and for a reference into a file that reads would refuse: outside the data folder and not a
    /// path remap.
    bool SerializeFile(const EngineString& path, const dynamic_array<Object*>& objects, dynamic_array<uint8_t>& out);
    /// SerializeFile, then writes the bytes to the path's resolved place through a temporary file,
    /// so a failed write leaves the previous file whole. A file of the path that was open is closed.
    bool WriteFile(const EngineString& path, const dynamic_array<Object*>& objects);

    // Loading (PersistentManagerLoading.cpp).
    /// Main thread: the object, read from its file and awoken with mode 1 when not yet loaded.
    Object* ReadObject(int32_t instanceID) override;
    /// Loading thread (and any thread but the main one): reads the object without registering
    /// it; the main thread integrates it.
    Object* LoadObjectOnLoadingThread(int32_t instanceID) override;
    void LoadObjectsOnLoadingThread(const int32_t* instanceIDs, int count, LoadProgress* progress);
    /// The listed objects of the file (count -1: all of them), with preallocated instance IDs
    /// (instance ID = range start + 2 x path ID) or remapped ones; `instanceIDs` (may be null)
    /// receives the IDs. 0 when the file was read, 1 when it is unknown, cannot be opened, or its
    /// path IDs do not fit a preallocated range.
    int LoadFileOnLoadingThread(const EngineString& path, const int32_t* pathIDs, int32_t* instanceIDs, int count,
                                bool preallocate, LoadProgress* progress);
    /// Called on the loading thread once the main thread may integrate.
    typedef void (*IntegrationAllowedCallback)();
    /// Loading thread: lets the main thread integrate and waits until the queue is empty. The
    /// wait ends when the main thread takes the last record; `allowed` (may be null) wakes a
    /// main thread that waits for the load.
    void AllowIntegrationAndWait(IntegrationAllowedCallback allowed = nullptr);
    /// Main thread, once a frame: integrates queued objects for up to `timeLimit` seconds (at least
    /// one), never waiting for the loading thread.
    void IntegrateLoadedObjects(float timeLimit);
    bool HasObjectsToIntegrate();
    void MoveActivationQueueToAwakeQueue(AwakeQueue& awakeQueue);
    void IntegrateAllLoadedObjects();
    void AwakeLoadedObjects(AwakeQueue& awakeQueue);
    /// Reads the object's fields again from its file.
    bool ReloadFromDisk(Object* object) override;
    bool IsObjectAvailable(int32_t instanceID) override;

    // The object model's view.
    void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID) override
    {
        InstanceIDToLocalReference(instanceID, fileID, pathID);
    }
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override
    {
        return LocalReferenceToInstanceID(fileID, pathID);
    }
    /// Opens the file on demand; false when it cannot be opened.
    bool GetObjectsOfFile(const EngineString& path, dynamic_array<SerializedObjectEntry>& out) override;
    void ReserveInstanceIDRanges() override { ReserveLowInstanceIDs(); }

    Remapper& GetRemapper() { return m_Remapper; }
    /// The number of records waiting in the activation queue.
    size_t GetActivationQueueSize();
    /// Whether the loading thread lets the main thread integrate (inside AllowIntegrationAndWait).
    bool IsIntegrationAllowed() const { return m_IntegrationAllowed.load(); }
    /// Whether another thread (the loading thread, while it fills the queue) holds integrationLock.
    bool IsIntegrationLockHeldElsewhere() { return m_IntegrationLock.IsLocked(); }

protected:
    /// Called by the file-index bookkeeping when a new index is made.
    void AddFileSlot();

private:
    struct ActivationRecord {
        int32_t instanceID;
        Object* object;
        bool typeTreeChanged;
        bool completed;
    };
    typedef std::list<ActivationRecord, NodePoolAllocator<ActivationRecord>> ActivationQueue;
    typedef std::map<int32_t, ActivationQueue::iterator, std::less<int32_t>,
                     NodePoolAllocator<std::pair<const int32_t, ActivationQueue::iterator>>>
        ActivationIndex;
    typedef std::map<int, int> FileIDMap;

    /// A file whose objects are being read or written; writes keep their own reference tables.
    struct ActiveFile {
        int fileIndex;
        bool writing;
    };
    struct WriteContext {
        int fileIndex;
        FileIDMap globalToLocal;
        std::vector<SerializedFileIdentifier> externals;
        /// Names of referenced files outside the data folder: the write is refused.
        std::vector<EngineString> refusedExternals;
    };

    SerializedFile* OpenFileOfIndex(int fileIndex);
    /// Logs, once per file, that an object was asked of a file that can not be opened.
    void ReportUnopenedFile(int fileIndex);
    /// Whether a file name stored in a data file may be opened: inside the data folder or remapped.
    bool IsExternalAllowed(const EngineString& pathName) const;
    void SetupReferenceTables(int fileIndex);
    void CloseFile(int fileIndex);
    void PushActiveFile(int fileIndex, bool writing);
    void PopActiveFile();
    const ActiveFile* GetActiveFileOfThisThread() const;
    /// SerializedFile::ReadObject with the file active: true when the object was read whole.
    bool ReadObjectOfFile(int fileIndex, SerializedFile& file, int32_t pathID, int32_t instanceID, int creationMode,
                          bool isPersistent, bool* typeTreeChanged, Object*& object);

    // Loading helpers (PersistentManagerLoading.cpp).
    Object* TakeFromActivationQueue(int32_t instanceID);
    ActivationQueue::iterator AppendActivationRecord(int32_t instanceID);
    Object* ReadIntoActivationRecord(ActivationQueue::iterator record, int fileIndex, SerializedFile& file,
                                     int32_t pathID, bool isPersistent);
    void FilterQueuedAndLoaded(dynamic_array<int32_t>& instanceIDs);
    void RegisterAndRemoveRecord(ActivationQueue::iterator record);

    std::vector<SerializedFile*> m_Files;
    std::vector<FileIDMap> m_GlobalToLocal;
    std::vector<FileIDMap> m_LocalToGlobal;
    Remapper m_Remapper;
    std::map<EngineString, EngineString, PathLessIgnoringCase> m_PathRemaps;
    std::set<EngineString, PathLessIgnoringCase> m_ReferredToPaths;
    std::set<EngineString, PathLessIgnoringCase> m_ReportedUnopenedPaths;
    int m_CacheBlockCount;
    std::vector<ActiveFile> m_ActiveFiles;
    // The thread whose reads m_ActiveFiles describes; any other thread sees no active file.
    std::atomic<ThreadID> m_ActiveFilesThread;
    WriteContext* m_WriteContext = nullptr;
    PersistentManager* m_PreviousManager = nullptr;
    PersistentManagerInterface* m_PreviousInterface = nullptr;
    std::set<EngineString> m_MemoryFilePaths;

    Mutex m_ManagerLock;
    Mutex m_MemoryFileLock;
    Mutex m_IntegrationLock;
    std::atomic<bool> m_IntegrationAllowed;
    // Posted when the activation queue is emptied; a surplus post costs one more look at it.
    Semaphore m_ActivationQueueEmptied;

    // Declared before the containers whose nodes they hold.
    NodePool m_RecordPool;
    NodePool m_IndexPool;
    ActivationQueue m_ActivationQueue;
    ActivationIndex m_ActivationIndex;
    std::set<int32_t> m_LoadedOnDemand;
};

/// Keeps a table of path names: two paths that differ only in ASCII case are one file.
class PathNamePersistentManager : public PersistentManager {
public:
    explicit PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}

    int FileIndexOfIdentifier(const SerializedFileIdentifier& identifier, bool create) override;
    int FileIndexOfPath(const EngineString& path, bool create) override;
    EngineString PathOfFileIndex(int fileIndex) const override;
    SerializedFileIdentifier IdentifierOfFileIndex(int fileIndex) const override;

private:
    std::vector<EngineString> m_Paths;
    std::map<EngineString, int> m_PathIndex;
};

/// Creates the global PathNamePersistentManager (cache block count 2); once, at start-up.
void InitPersistentManager();
/// Deletes the global manager at shut-down.
void DestroyPersistentManager();
/// The global manager; null before InitPersistentManager.
PersistentManager* GetPersistentManagerPtr();
PersistentManager& GetPersistentManager();

// The disk cache of downloaded archives: under the library folder's "OrvelCache", the cache
// "Shared" keeps one folder per archive with an "__info" text file, counts its bytes against a
// maximum, evicts the oldest stored entries when space is needed, deletes entries older than
// 150 days, and clears abandoned downloads under "Temp". The cache scans its folder on a
// background thread that shares the cache's lock with the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

class DiskCache {
public:
    static const int32_t kExpirationDelay = 12960000;

    struct Entry {
        EngineString folder;
        uint32_t size;
        int32_t time;
    };

    DiskCache();
    /// Stops the scan and waits for it.
    ~DiskCache();
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    /// Names the cache, reads its "__info" and, with scan, counts its entries in the background.
    void Initialize(const EngineString& name, bool scan);
    /// The cache folder joined with the entry name; empty for a name that is not one plain
    /// folder name (separators, "..", "."), so outside names never leave the cache folder.
    EngineString GetEntryPath(const EngineString& entryName, bool create) const;
    /// The cache's own folder.
    EngineString GetFolder() const;
    /// Counts an entry folder; an entry stored more than the expiration delay ago is deleted.
    void AddEntry(const EngineString& folder, uint32_t size);
    /// Whether `bytes` more fit, after evicting the oldest entries that are not in use.
    bool FreeSpace(uint64_t bytes);
    /// Blocks until the background scan has finished.
    void WaitForScan();

    const EngineString& GetName() const { return m_Name; }
    int32_t GetExpiryTime() const { return m_ExpiryTime; }
    void SetExpiryTime(int32_t time) { m_ExpiryTime = time; }
    uint64_t GetBytesUsed();
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    void SetMaximumBytes(uint64_t bytes) { m_MaximumBytes = bytes; }
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    bool IsScanDone() const { return m_ScanDone; }
    /// The known entries, oldest first.
    std::vector<Entry> GetEntries();
    /// The storage time of the oldest entry, 0 when there is none.
    int32_t GetOldestTime();
    Mutex& GetLock() { return m_Lock; }

private:
    static int ScanThread(void* cache);
    void Scan();

    EngineString m_Name;
    int32_t m_ExpiryTime;
    uint64_t m_BytesUsed = 0;
    uint64_t m_MaximumBytes = 0;
    int32_t m_ExpirationDelay = kExpirationDelay;
    Thread m_ScanThread;
    std::atomic<bool> m_ScanDone{true};
    Mutex m_Lock;
    std::multimap<int32_t, Entry> m_Entries;
};

/// The owner of the current cache.
class CachingManager {
public:
    CachingManager() = default;
    ~CachingManager();
    /// A new "Shared" cache of unlimited size, then the temporary downloads are cleaned.
    void Init();
    /// Replaces the current cache by a new one scanning its folder.
    void CreateCache(const EngineString& name, uint64_t maximumBytes);
    DiskCache* GetCurrentCache() { return m_Cache; }

private:
    DiskCache* m_Cache = nullptr;
};

/// The single caching manager, made and initialised on first use.
CachingManager& GetCachingManager();
/// Tests: the caching manager destroyed, its next use makes a new one.
void DestroyCachingManagerForTests();

/// The library folder joined with "OrvelCache"; empty when there is no library folder.
EngineString GetCachingRoot();
/// Tests: a root in place of the library folder's (empty restores it).
void SetCachingRootForTests(const EngineString& root);
/// The root for an empty relative path without create; else the root joined with the path,
/// created with its parents when create is on (empty when that fails).
EngineString GetCacheFolder(const EngineString& relativePath, bool create);
/// The 40 hex digits of the SHA-1 of the URL without its query, with "@%d" of a non-zero version.
EngineString GetCacheEntryName(const DiskCache& cache, const EngineString& url, int version);
/// A new folder under "Temp" named by a random UUID.
EngineString GetTempDownloadFolder();
/// Writes folder/"__info" with the current time; the bytes written, 0 on failure.
size_t WriteEntryInfo(const EngineString& folder, const std::vector<EngineString>& fileNames);
/// True when folder/"__info" was read and accepted (first line negative, no file name with a
/// separator or ".."); the list is complete only when all recorded names were present.
bool ReadEntryInfo(const EngineString& folder, int32_t& storedTime, std::vector<EngineString>& fileNames);
/// Writes the cache's "__info" when its folder exists; with refresh the expiry time is renewed first.
bool WriteCacheInfo(DiskCache& cache, bool refresh);
bool ReadCacheInfo(const EngineString& folder, int32_t& expiry, int32_t& oldest);
/// The sizes of every file below the folder; 0 when the path is not a folder.
uint32_t GetFolderSize(const EngineString& path);
/// Removes every folder under "Temp" unless its "__lock" file exists and the folder is in use.
void CleanTempFolder();
/// Seconds since 1970 (tests replace it).
int32_t GetCacheNow();
void SetCacheClockForTests(int32_t (*clock)());

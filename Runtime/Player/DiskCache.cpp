// The archive disk cache: folder layout, entry and cache information files, the background
// scan, eviction by storage time and the clean-up of abandoned downloads.
#include "Runtime/Player/DiskCache.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <sys/stat.h>


#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Networking/FileStream.h"
#include "Runtime/Player/PlayerShellInterface.h"

namespace {
// Keeps downloaded archives in folders under one root and tracks their sizes and ages in memory.
// GetCachingManager builds the manager, whose CreateCache starts a DiskCache; its scan thread
// measures each entry folder and passes it to AddEntry, and FreeSpace later evicts from that list.
// Ages survive restarts in small text files named by kInfoFileName, one in each entry folder and
// one in the cache folder, with different layouts. The byte count and the entry list are shared by
// the scan and its callers under the cache's lock, which is taken again while already held and so
// must be recursive.
const uint64_t kSharedCacheMaximumBytes = 0x7FFFFFFFFFFFFFFFull;
const char* const kInfoFileName = "__info";

EngineString s_RootForTests;
bool s_HasRootForTests = false;
int32_t (*s_ClockForTests)() = nullptr;
CachingManager* s_CachingManager = nullptr;

// One plain folder name: not empty, no separator, not "." or "..".
bool IsPlainName(const EngineString& name)
{
    // Both slashes are refused whatever the platform's separator, and an embedded NUL because C
    // file calls would end the name there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == EngineString::npos &&
           name.find('\\') == EngineString::npos && name.find('\0') == EngineString::npos;
}

// A relative path of plain names only.
bool IsRelativePathInside(const EngineString& path)
{
    if (path.empty() || IsAbsolutePath(path))
        return false;
    size_t start = 0;
    // The end position itself is still checked, so a trailing slash fails: "a/" leaves an empty
    // last part at position 2. "Shared" moves start to 7, past its size of 6, and passes.
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == EngineString::npos)
            end = path.size();
        if (!IsPlainName(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

std::vector<EngineString> SplitLines(const EngineString& text)
{
    std::vector<EngineString> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == EngineString::npos)
            end = text.size();
        // Empty lines are dropped, so later lines move up: "5\n\n7" gives two lines.
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool ParseInteger(const EngineString& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // Leading spaces and a sign are accepted, but text left after the digits fails, as in "12x".
    // The value is overwritten even then.
    value = std::strtoll(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

bool WriteText(const EngineString& text, const EngineString& path)
{
    return WriteBytesToFile(text.data(), text.size(), path);
}
} // namespace

int32_t GetCacheNow()
{
    return s_ClockForTests != nullptr ? s_ClockForTests() : int32_t(std::time(nullptr));
}

void SetCacheClockForTests(int32_t (*clock)())
{
    s_ClockForTests = clock;
}

EngineString GetCachingRoot()
{
    // The root is looked up at each call and a cache stores only its name, so changing the test
    // root also moves the folder of an existing cache.
    if (s_HasRootForTests)
        return s_RootForTests;
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    EngineString library = shell.libraryPath != nullptr ? shell.libraryPath() : EngineString();
    return library.empty() ? EngineString() : JoinPath(library, "OrvelCache");
}

void SetCachingRootForTests(const EngineString& root)
{
    s_RootForTests = root;
    s_HasRootForTests = !root.empty();
}

EngineString GetCacheFolder(const EngineString& relativePath, bool create)
{
    EngineString root = GetCachingRoot();
    // Without create the disk is not touched: the path comes back whether or not the folder
    // exists.
    if (relativePath.empty() && !create)
        return root;
    EngineString folder = root.empty() ? relativePath : JoinPath(root, relativePath);
    if (create && !CreateDirectoryRecursive(folder))
        return EngineString();
    return folder;
}

EngineString GetTempDownloadFolder()
{
    // Temporary folders share the root with the caches, so a finished download can be renamed into
    // its entry folder.
    return GetCacheFolder(JoinPath("Temp", GUIDToString(GenerateGUID())), true);
}

EngineString GetCacheEntryName(const DiskCache& cache, const EngineString& url, int version)
{
    // The whole address without its query: archives of the same file name on other servers or
    // paths get entries of their own.
    EngineString text = url.substr(0, url.find('?'));
    // Version 0 adds nothing: "dir/a.bin?x=1" hashes "dir/a.bin", and version 3 hashes
    // "dir/a.bin@3". Changing this text would make entries already on disk unfindable.
    if (version != 0)
        text += FormatString("@%d", version);
    return SHA1HexDigest(text.data(), text.size());
}

size_t WriteEntryInfo(const EngineString& folder, const std::vector<EngineString>& fileNames)
{
    // The lines are a negative marker, the storage time and the name count, followed by one name
    // per line. ReadEntryInfo depends on this order.
    EngineString text = FormatString("%d\n%d\n%d\n", -1, int(GetCacheNow()), int(fileNames.size()));
    for (const EngineString& name : fileNames)
        text += name + "\n";
    return WriteText(text, JoinPath(folder, kInfoFileName)) ? text.size() : 0;
}

bool ReadEntryInfo(const EngineString& folder, int32_t& storedTime, std::vector<EngineString>& fileNames)
{
    fileNames.clear();
    EngineString text;
    if (!ReadTextFile(text, JoinPath(folder, kInfoFileName)))
        return false;
    std::vector<EngineString> lines = SplitLines(text);
    long long marker = 0, time = 0, count = 0;
    // A first line of zero or more is refused, which keeps out a cache's own information file with
    // its unsigned expiry time.
    if (lines.size() < 3 || !ParseInteger(lines[0], marker) || marker >= 0 || !ParseInteger(lines[1], time) ||
        !ParseInteger(lines[2], count))
        return false;
    // Lines beyond the recorded count are ignored, and missing ones are no error: a count of 3
    // with two names returns those two and true.
    for (size_t i = 3; i < lines.size() && (long long)(i - 3) < count; ++i)
    {
        // The names come from a downloaded archive: each must stay inside the entry's folder.
        if (!IsPlainName(lines[i]))
        {
            ErrorString(FormatString("Cache entry '%s' lists an invalid file name", folder.c_str()).c_str());
            fileNames.clear();
            return false;
        }
        fileNames.push_back(lines[i]);
    }
    storedTime = int32_t(time);
    return true;
}

bool ReadCacheInfo(const EngineString& folder, int32_t& expiry, int32_t& oldest)
{
    EngineString text;
    if (!ReadTextFile(text, JoinPath(folder, kInfoFileName)))
        return false;
    std::vector<EngineString> lines = SplitLines(text);
    long long expiryValue = 0, marker = 0, oldestValue = 0;
    if (lines.size() < 2 || !ParseInteger(lines[0], expiryValue) || !ParseInteger(lines[1], marker) || marker <= 0)
        return false;
    // Assigned only after both lines were accepted, so the caller's default survives a missing or
    // damaged file.
    expiry = int32_t(expiryValue);
    if (lines.size() >= 3 && ParseInteger(lines[2], oldestValue))
        oldest = int32_t(oldestValue);
    return true;
}

bool WriteCacheInfo(DiskCache& cache, bool refresh)
{
    EngineString folder = cache.GetFolder();
    if (!IsDirectoryCreated(folder))
        return false;
    // Held while the text is built and written; GetOldestTime takes the same lock again inside.
    MutexLocker lock(cache.GetLock());
    if (refresh)
        cache.SetExpiryTime(GetCacheNow() + cache.GetExpirationDelay());
    // Times are written as unsigned 32-bit numbers and cast back by ReadCacheInfo: -1 becomes
    // 4294967295 and reads as -1 again.
    EngineString text = FormatString("%llu\n%d\n%llu\n", (unsigned long long)(uint32_t)cache.GetExpiryTime(), 1,
                                     (unsigned long long)(uint32_t)cache.GetOldestTime());
    return WriteText(text, JoinPath(folder, kInfoFileName));
}

uint32_t GetFolderSize(const EngineString& path)
{
    if (!IsDirectoryCreated(path))
        return 0;
    std::set<EngineString> entries;
    ListDirectoryEntries(path, entries);
    uint32_t size = 0;
    for (const EngineString& entry : entries)
    {
        if (IsDirectoryCreated(entry))
            size += GetFolderSize(entry);
        else
        {
            int64_t length = GetFileLength(entry);
            // Lengths of zero or less add nothing; a negative one would turn into a huge number in
            // the cast.
            if (length > 0)
                size += uint32_t(length);
        }
    }
    return size;
}

void CleanTempFolder()
{
    std::set<EngineString> entries;
    ListDirectoryEntries(GetCacheFolder("Temp", false), entries);
    for (const EngineString& entry : entries)
    {
        // Both conditions are needed to keep an entry, so a leftover lock file alone does not save
        // it. Loose files go too.
        if (IsFileCreated(JoinPath(entry, "__lock")) && IsFileOrFolderInUse(entry))
            continue;
        DeleteFileOrDirectory(entry);
    }
}

DiskCache::DiskCache() : m_ExpiryTime(0x7FFFFFFF) {}

DiskCache::~DiskCache()
{
    // Doubles as the stop request: Scan tests it between entries, so the wait lasts until the
    // current one is done. The thread must end before the lock and list it uses are destroyed.
    m_ScanDone = true;
    if (m_ScanThread.IsRunning())
        m_ScanThread.WaitForExit(true);
}

EngineString DiskCache::GetFolder() const
{
    return GetCacheFolder(m_Name, false);
}

EngineString DiskCache::GetEntryPath(const EngineString& entryName, bool create) const
{
    if (entryName.empty())
        return GetCacheFolder(m_Name, create);
    if (!IsPlainName(entryName))
    {
        ErrorString(FormatString("Invalid cache entry name '%s'", entryName.c_str()).c_str());
        return EngineString();
    }
    // Only the cache folder is created, not the entry's. An empty entry name, handled above, is
    // how callers create or get the cache folder itself.
    EngineString folder = GetCacheFolder(m_Name, create);
    if (create && folder.empty())
        return EngineString();
    return JoinPath(folder, entryName);
}

void DiskCache::Initialize(const EngineString& name, bool scan)
{
    if (!IsRelativePathInside(name))
    {
        ErrorString(FormatString("Invalid cache name '%s'", name.c_str()).c_str());
        // Marked done so that nobody polling IsScanDone waits for a scan that never starts.
        m_ScanDone = true;
        return;
    }
    m_Name = name;
    EngineString folder = GetEntryPath("", false);
    // The default is set first; ReadCacheInfo replaces it when the file is readable.
    m_ExpiryTime = GetCacheNow() + m_ExpirationDelay;
    int32_t oldest = 0;
    ReadCacheInfo(folder, m_ExpiryTime, oldest);
    if (!scan)
    {
        m_ScanDone = true;
        return;
    }
    // Must be cleared before the thread starts, since Scan stops at its first entry when it finds
    // the flag set.
    m_ScanDone = false;
    {
        MutexLocker lock(m_Lock);
        m_BytesUsed = 0;
        m_Entries.clear();
    }
    m_ScanThread.SetName("OrvelCacheScan");
    m_ScanThread.Run(ScanThread, this);
}

int DiskCache::ScanThread(void* cache)
{
    static_cast<DiskCache*>(cache)->Scan();
    return 0;
}

void DiskCache::Scan()
{
    std::set<EngineString> entries;
    ListDirectoryEntries(GetFolder(), entries);
    for (const EngineString& entry : entries)
    {
        if (m_ScanDone || m_ScanThread.IsQuitSignaled())
            break;
        // Loose files such as the cache's own information file are skipped. Sizes are measured
        // without the lock, so callers are not held up by the disk.
        if (IsDirectoryCreated(entry))
            AddEntry(entry, GetFolderSize(entry));
    }
    MutexLocker lock(m_Lock);
    WriteCacheInfo(*this, false);
    // Set last, so whoever sees it set also sees the final entries and the written file.
    m_ScanDone = true;
}

void DiskCache::WaitForScan()
{
    if (m_ScanThread.IsRunning())
        m_ScanThread.WaitForExit(false);
}

void DiskCache::AddEntry(const EngineString& folder, uint32_t size)
{
    int32_t storedTime = 0;
    std::vector<EngineString> names;
    if (!ReadEntryInfo(folder, storedTime, names))
        storedTime = 0;
    // With the time at 20000000 and a delay of 12960000 the limit is 7040000: an entry stored at
    // 7039999 is deleted, one at 7040000 stays.
    if (storedTime > 0 && int64_t(storedTime) < int64_t(GetCacheNow()) - m_ExpirationDelay)
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    MutexLocker lock(m_Lock);
    m_BytesUsed += size;
    // A multimap, because several entries can be stored in the same second.
    m_Entries.insert(std::make_pair(storedTime, Entry{folder, size, storedTime}));
}

bool DiskCache::FreeSpace(uint64_t bytes)
{
    MutexLocker lock(m_Lock);
    std::multimap<int32_t, Entry>::iterator it = m_Entries.begin();
    // With a maximum of 100, 90 used and 30 wanted, evicting an oldest entry of 25 leaves 35 free
    // and the loop stops. Entries in use or not deletable are passed over and stay counted.
    while (m_MaximumBytes - m_BytesUsed < bytes && it != m_Entries.end())
    {
        const Entry& entry = it->second;
        // A folder that has already vanished frees its bytes without a deletion.
        bool gone = !IsDirectoryCreated(entry.folder);
        if (!gone && !IsFileOrFolderInUse(entry.folder))
            gone = DeleteFileOrDirectory(entry.folder);
        if (gone)
        {
            // Capped so the unsigned count cannot drop below zero. The size is read before erase,
            // which invalidates the entry reference.
            m_BytesUsed -= std::min<uint64_t>(entry.size, m_BytesUsed);
            it = m_Entries.erase(it);
        }
        else
            ++it;
    }
    return m_MaximumBytes - m_BytesUsed >= bytes;
}

uint64_t DiskCache::GetBytesUsed()
{
    MutexLocker lock(m_Lock);
    return m_BytesUsed;
}

std::vector<DiskCache::Entry> DiskCache::GetEntries()
{
    MutexLocker lock(m_Lock);
    // Copied under the lock, so the caller can walk the result while the scan goes on.
    std::vector<Entry> entries;
    for (const auto& entry : m_Entries)
        entries.push_back(entry.second);
    return entries;
}

int32_t DiskCache::GetOldestTime()
{
    MutexLocker lock(m_Lock);
    return m_Entries.empty() ? 0 : m_Entries.begin()->first;
}

CachingManager::~CachingManager()
{
    delete m_Cache;
}

void CachingManager::Init()
{
    delete m_Cache;
    m_Cache = nullptr;
    CreateCache("Shared", kSharedCacheMaximumBytes);
    CleanTempFolder();
}

void CachingManager::CreateCache(const EngineString& name, uint64_t maximumBytes)
{
    // Deleting the old cache waits for its scan, so two scans never work on the folder at once.
    delete m_Cache;
    m_Cache = new DiskCache();
    if (IsRelativePathInside(name) && IsDirectoryCreated(GetCacheFolder(name, false)))
    {
        // The folder is named before its information file is refreshed.
        DiskCache probe;
        probe.Initialize(name, false);
        // Renews the expiry time before the real cache reads it below. The probe has no entries
        // and writes 0 as the oldest time; the scan writes the real one later.
        WriteCacheInfo(probe, true);
    }
    m_Cache->SetMaximumBytes(maximumBytes);
    m_Cache->Initialize(name, true);
}

CachingManager& GetCachingManager()
{
    if (s_CachingManager == nullptr)
    {
        s_CachingManager = new CachingManager();
        s_CachingManager->Init();
    }
    return *s_CachingManager;
}

void DestroyCachingManagerForTests()
{
    // Waits for a running scan through the cache's destructor; without a manager it does nothing.
    delete s_CachingManager;
    s_CachingManager = nullptr;
}

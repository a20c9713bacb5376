// The archive disk cache on a temporary tree: expiry by age during the scan, eviction order and
// locked folders, the clean-up of abandoned downloads, the information files, entry names, and
// names from outside that must stay inside the cache folder.
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Player/DiskCache.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/NoFreeDescriptors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// These tests run the disk cache against a fresh temporary tree with a fixed clock. Each one
// writes entry folders, information files or abandoned downloads by hand, starts the cache, whose
// start-up scan and clean-up act on them, and then checks the folders left on disk against what
// the cache counts. The tree must be in place before the cache starts, since the scan reads it
// then. File locks held by the test stand in for other users of a folder.
const int32_t kNow = 1700000000;
const int32_t kDay = 86400;
int32_t FixedNow() { return kNow; }

// Owns the temporary root and the locks of one test. The root and clock are installed before a
// test asks for the cache, so the scan sees this tree and this time.
class DiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/orvel-cache-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        SetCachingRootForTests(m_Root);
        SetCacheClockForTests(FixedNow);
    }
    void TearDown() override
    {
        // The manager goes first, while its root and clock are still installed. The locks are
        // released next, and the tree is deleted last through m_Root, which resetting the caching
        // root does not touch.
        DestroyCachingManagerForTests();
        for (int descriptor : m_Locks)
            close(descriptor);
        SetCacheClockForTests(nullptr);
        SetCachingRootForTests("");
        DeleteFileOrDirectory(m_Root);
    }
    // A cache entry folder with one file of `bytes` bytes and, unless info is empty, that "__info".
    std::string MakeEntry(const std::string& name, size_t bytes, const std::string& info)
    {
        std::string folder = JoinPath(JoinPath(m_Root, "Shared"), name);
        // EXPECT is used here because ASSERT returns without a value, which does not compile in a
        // function that returns a string.
        EXPECT_TRUE(CreateDirectoryRecursive(folder));
        std::string data(bytes, 'x');
        EXPECT_TRUE(WriteBytesToFile(data.data(), data.size(), JoinPath(folder, "data")));
        if (!info.empty())
        {
            EXPECT_TRUE(WriteBytesToFile(info.data(), info.size(), JoinPath(folder, "__info")));
        }
        return folder;
    }
    // The lines are the marker -1, the time, the number of files and then one name per file. With
    // a ten-digit time the text is 21 bytes long.
    static std::string StoredAt(int32_t time) { return FormatString("-1\n%d\n1\ndata\n", time); }
    // Holds an exclusive advisory lock on the file until the test ends.
    void Lock(const std::string& path)
    {
        // O_CREAT lets a test lock a file it has not written yet, but the folder must exist. An
        // flock lock belongs to this open description, so a second open of the file conflicts with
        // it even within the same process.
        int descriptor = open(path.c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(descriptor, 0);
        // LOCK_NB makes a lock already held elsewhere fail the test instead of hanging it.
        ASSERT_EQ(0, flock(descriptor, LOCK_EX | LOCK_NB));
        m_Locks.push_back(descriptor);
    }
    DiskCache& StartCache()
    {
        // Waiting for the scan makes the entries and byte counts stable before a test looks at
        // them. The reference is good until TearDown destroys the manager.
        DiskCache* cache = GetCachingManager().GetCurrentCache();
        cache->WaitForScan();
        return *cache;
    }
    std::string ReadText(const std::string& path)
    {
        std::string text;
        ReadTextFile(text, path);
        return text;
    }

    std::string m_Root;
    // Kept open because closing the descriptor would drop its lock.
    std::vector<int> m_Locks;
};

} // namespace

TEST_F(DiskCacheTest, TheScanDeletesExpiredEntriesAndCountsTheOthersOldestFirst)
{
    // The two ages lie on either side of the expiry limit: 151 days is deleted, 149 days is kept.
    std::string old = MakeEntry("old", 100, StoredAt(kNow - 151 * kDay));
    std::string recent = MakeEntry("recent", 200, StoredAt(kNow - 149 * kDay));
    std::string newest = MakeEntry("newest", 300, StoredAt(kNow - kDay));
    std::string noInfo = MakeEntry("noinfo", 400, "");
    // Only the first line, 1 in place of -1, makes this invalid. Its time of 12345 would be long
    // expired if it were used, so the entry's survival shows that it is not.
    std::string badInfo = MakeEntry("badinfo", 500, "1\n12345\n1\ndata\n");
    DiskCache& cache = StartCache();
    EXPECT_TRUE(cache.IsScanDone());
    EXPECT_FALSE(IsDirectoryCreated(old));
    std::vector<DiskCache::Entry> entries = cache.GetEntries();
    ASSERT_EQ(4u, entries.size());
    // Entries without a valid "__info" count with time 0 and come first.
    EXPECT_EQ(0, entries[0].time);
    // The two entries with time 0 tie, so the test does not say which of them comes first.
    EXPECT_EQ(0, entries[1].time);
    EXPECT_EQ(recent, entries[2].folder);
    EXPECT_EQ(newest, entries[3].folder);
    // Each entry counts its files, "__info" included.
    EXPECT_EQ(uint64_t(200 + 300 + 400 + 500) + StoredAt(kNow - 149 * kDay).size() + StoredAt(kNow - kDay).size() +
                  std::string("1\n12345\n1\ndata\n").size(),
              cache.GetBytesUsed());
    // This "__info" lies in Shared itself, beside the entry folders, and has its own layout,
    // starting with the expiry time.
    EXPECT_EQ(FormatString("%d\n1\n0\n", kNow + DiskCache::kExpirationDelay),
              ReadText(JoinPath(JoinPath(m_Root, "Shared"), "__info")));
}

TEST_F(DiskCacheTest, FreeSpaceEvictsOldestFirstAndSkipsFoldersInUse)
{
    std::string a = MakeEntry("a", 1000, StoredAt(kNow - 30 * kDay));
    std::string b = MakeEntry("b", 1000, StoredAt(kNow - 20 * kDay));
    std::string c = MakeEntry("c", 1000, StoredAt(kNow - 10 * kDay));
    std::string noInfo = MakeEntry("z", 1000, "");
    // Locking one of the entry's own files is enough to hold the whole folder.
    Lock(JoinPath(a, "data"));
    DiskCache& cache = StartCache();
    uint64_t used = cache.GetBytesUsed();
    // The limit equals the bytes in use, so the cache is exactly full and any space asked for has
    // to come from eviction. Entries a, b and c take 1021 bytes each and z takes 1000, 4063 in
    // all.
    cache.SetMaximumBytes(used);
    // Needs two entries: the one without "__info", then b (a is locked and kept).
    EXPECT_TRUE(cache.FreeSpace(1500));
    // z gives 1000 bytes, too few for 1500; a is passed over; b brings the total to 2021, so c can
    // stay.
    EXPECT_FALSE(IsDirectoryCreated(noInfo));
    EXPECT_TRUE(IsDirectoryCreated(a));
    EXPECT_FALSE(IsDirectoryCreated(b));
    EXPECT_TRUE(IsDirectoryCreated(c));
    // Nothing else can go but c; more than that cannot be freed.
    EXPECT_FALSE(cache.FreeSpace(used));
    EXPECT_TRUE(IsDirectoryCreated(a));
    // A request that fails still evicts what it can: c is gone although the locked a keeps the
    // cache from emptying.
    EXPECT_FALSE(IsDirectoryCreated(c));
    ASSERT_EQ(1u, cache.GetEntries().size());
    EXPECT_EQ(a, cache.GetEntries()[0].folder);
}

// An entry whose files cannot be opened may be in use: eviction and the clean-up of Temp keep it
// rather than delete on a guess. Here nothing can be opened because no descriptor is left.
TEST_F(DiskCacheTest, EntriesThatCannotBeOpenedAreKeptByEvictionAndTheTempCleanUp)
{
    std::string a = MakeEntry("a", 1000, StoredAt(kNow - 30 * kDay));
    std::string b = MakeEntry("b", 1000, StoredAt(kNow - 20 * kDay));
    std::string abandoned = JoinPath(JoinPath(m_Root, "Temp"), "abandoned");
    ASSERT_TRUE(CreateDirectoryRecursive(abandoned));
    ASSERT_TRUE(WriteBytesToFile("", 0, JoinPath(abandoned, "__lock")));
    DiskCache& cache = StartCache();
    ASSERT_FALSE(IsDirectoryCreated(abandoned)) << "an unlocked download goes when it can be opened";
    // Starting the cache already cleaned Temp, so the folder is made again for the second clean-up
    // below.
    ASSERT_TRUE(CreateDirectoryRecursive(abandoned));
    ASSERT_TRUE(WriteBytesToFile("", 0, JoinPath(abandoned, "__lock")));
    const uint64_t used = cache.GetBytesUsed();
    cache.SetMaximumBytes(used);
    // Declared outside the block so that the result is checked after the descriptors are available
    // again.
    bool freed = true;
    {
        NoFreeDescriptors exhausted;
        ASSERT_TRUE(exhausted.Holds());
        freed = cache.FreeSpace(1500);
        CleanTempFolder();
    }
    EXPECT_FALSE(freed);
    EXPECT_TRUE(IsDirectoryCreated(a));
    EXPECT_TRUE(IsDirectoryCreated(b));
    EXPECT_EQ(used, cache.GetBytesUsed());
    EXPECT_EQ(2u, cache.GetEntries().size());
    EXPECT_TRUE(IsDirectoryCreated(abandoned));
    // Once the files open again, the oldest entries go.
    EXPECT_TRUE(cache.FreeSpace(1500));
    // Each entry holds 1021 bytes, so 1500 needs both.
    EXPECT_FALSE(IsDirectoryCreated(a));
    EXPECT_FALSE(IsDirectoryCreated(b));
}

TEST_F(DiskCacheTest, CleaningTempKeepsOnlyLockedDownloadsWithALockFile)
{
    std::string temp = JoinPath(m_Root, "Temp");
    std::string active = JoinPath(temp, "active"), abandoned = JoinPath(temp, "abandoned"),
                unguarded = JoinPath(temp, "unguarded");
    for (const std::string& folder : {active, abandoned, unguarded})
        ASSERT_TRUE(CreateDirectoryRecursive(folder));
    // Creates "__lock" as well as locking it; the abandoned folder gets the same file without a
    // lock.
    Lock(JoinPath(active, "__lock"));
    ASSERT_TRUE(WriteBytesToFile("", 0, JoinPath(abandoned, "__lock")));
    // A locked file without "__lock" does not protect the folder.
    Lock(JoinPath(unguarded, "part"));
    StartCache();
    EXPECT_TRUE(IsDirectoryCreated(active));
    EXPECT_FALSE(IsDirectoryCreated(abandoned));
    EXPECT_FALSE(IsDirectoryCreated(unguarded));
}

TEST_F(DiskCacheTest, EntryInformationRoundTripsAndRejectsNamesOutsideTheFolder)
{
    std::string folder = JoinPath(m_Root, "entry");
    ASSERT_TRUE(CreateDirectory(folder));
    ASSERT_GT(WriteEntryInfo(folder, {"a.bin", "b.bin"}), 0u);
    EXPECT_EQ(FormatString("-1\n%d\n2\na.bin\nb.bin\n", kNow), ReadText(JoinPath(folder, "__info")));
    int32_t time = 0;
    std::vector<EngineString> names;
    ASSERT_TRUE(ReadEntryInfo(folder, time, names));
    EXPECT_EQ(kNow, time);
    EXPECT_EQ(std::vector<EngineString>({"a.bin", "b.bin"}), names);

    LogCapture log;
    for (const char* bad : {"../escape", "/etc/passwd", "..", "sub/file"})
    {
        // Everything but the name is well formed, so the name alone causes the refusal.
        std::string info = std::string("-1\n5\n1\n") + bad + "\n";
        ASSERT_TRUE(WriteBytesToFile(info.data(), info.size(), JoinPath(folder, "__info")));
        EXPECT_FALSE(ReadEntryInfo(folder, time, names)) << bad;
        // The successful read above left two names in the vector, so a failed read must clear it.
        EXPECT_TRUE(names.empty());
    }
    EXPECT_EQ(4u, log.Count());
}

TEST_F(DiskCacheTest, EntryNamesHashTheAddressWithoutItsQueryAndTheVersion)
{
    DiskCache& cache = StartCache();
    std::string plain = GetCacheEntryName(cache, "https://a.example/data/level.bundle", 0);
    EXPECT_EQ(40u, plain.size());
    EXPECT_EQ(std::string::npos, plain.find_first_not_of("0123456789abcdef"));
    EXPECT_EQ(plain, GetCacheEntryName(cache, "https://a.example/data/level.bundle?session=7", 0));
    // Version 3 changes the name, while version 0 adds nothing to the hashed text, as the plain
    // SHA-1 of "abc" below shows.
    EXPECT_NE(plain, GetCacheEntryName(cache, "https://a.example/data/level.bundle", 3));
    // The same file name on another server is another archive.
    EXPECT_NE(plain, GetCacheEntryName(cache, "https://b.example/data/level.bundle", 0));
    // SHA-1 of "abc".
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", GetCacheEntryName(cache, "abc", 0));
}

TEST_F(DiskCacheTest, EntryPathsFromOutsideNeverLeaveTheCacheFolder)
{
    DiskCache& cache = StartCache();
    std::string shared = JoinPath(m_Root, "Shared");
    EXPECT_EQ(JoinPath(shared, "0123abcd"), cache.GetEntryPath("0123abcd", false));
    LogCapture log;
    // The backslash form is refused too, although a backslash is an ordinary file name character
    // on POSIX systems.
    for (const char* bad : {"..", ".", "../Temp", "a/b", "/tmp/x", "..\\x"})
        EXPECT_EQ("", cache.GetEntryPath(bad, true)) << bad;
    EXPECT_EQ(6u, log.Count());
    // The name "a/b" was refused before its first folder was made.
    EXPECT_FALSE(IsDirectoryCreated(JoinPath(shared, "a")));
}

TEST_F(DiskCacheTest, CacheInformationIsRefreshedWhenTheCacheIsCreatedAgain)
{
    ASSERT_TRUE(CreateDirectoryRecursive(JoinPath(m_Root, "Shared")));
    // An expiry long before the fixed time, which must not be carried over into the new cache.
    std::string info = "12345\n1\n0\n";
    ASSERT_TRUE(WriteBytesToFile(info.data(), info.size(), JoinPath(JoinPath(m_Root, "Shared"), "__info")));
    DiskCache& cache = StartCache();
    EXPECT_EQ(kNow + DiskCache::kExpirationDelay, cache.GetExpiryTime());
    // oldest starts at -1 so that the 0 checked below can only come from the file.
    int32_t expiry = 0, oldest = -1;
    ASSERT_TRUE(ReadCacheInfo(JoinPath(m_Root, "Shared"), expiry, oldest));
    EXPECT_EQ(kNow + DiskCache::kExpirationDelay, expiry);
    EXPECT_EQ(0, oldest);
    // A file whose second line is not positive is not read.
    std::string bad = "999\n0\n0\n";
    ASSERT_TRUE(CreateDirectory(JoinPath(m_Root, "x")));
    ASSERT_TRUE(WriteBytesToFile(bad.data(), bad.size(), JoinPath(JoinPath(m_Root, "x"), "__info")));
    EXPECT_FALSE(ReadCacheInfo(JoinPath(m_Root, "x"), expiry, oldest));
}

TEST_F(DiskCacheTest, TempDownloadFoldersAreNewFoldersUnderTemp)
{
    std::string first = GetTempDownloadFolder(), second = GetTempDownloadFolder();
    EXPECT_NE(first, second);
    // The call creates the folder as well as naming it, so a caller can write there at once.
    EXPECT_TRUE(IsDirectoryCreated(first));
    EXPECT_EQ(JoinPath(m_Root, "Temp"), DeleteLastPathComponent(first));
    EXPECT_EQ(32u, GetLastPathComponent(first).size());
    // A missing folder counts as empty.
    EXPECT_EQ(0u, GetFolderSize(JoinPath(m_Root, "missing")));
}

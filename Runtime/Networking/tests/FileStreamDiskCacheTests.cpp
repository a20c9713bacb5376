// The disk-cache readers on a cache host over a temporary folder: archives written file by file
// and moved into place without their lock file, a commit over an existing copy, directories
// whose names would leave the folder (the stream then decodes into memory), and a cache without
// room.
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Networking/FileStream.h"
#include "Runtime/Networking/FileStreamDiskCache.h"
#include "Runtime/Networking/WebStream.h"
#include "Runtime/Networking/tests/WebArchiveWriter.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace {
// Runs web streams end to end against a cache host made of lambdas over a temporary folder. The
// variables here are the state those lambdas share with the tests: some steer the host, others
// record what it was asked to do, and SetUp resets them. A test builds an archive, feeds it in
// chunks with FeedCachedStream, turns the streams with UpdateStreamsUntil until done, then looks
// at the folder and the records. Streams have to be released before TearDown, which expects no
// decode thread to be running.
EngineString s_Root;
int s_TemporaryFolders = 0;
// The room the host reports: SetUp gives 2^40 bytes, and the test of a full cache lowers it to 10.
uint64_t s_FreeBytes = 0;
std::vector<std::pair<EngineString, uint32_t>> s_AddedFolders;
std::vector<std::string> s_ExcludedFromBackup;

bool RecordBackupExclusion(const char* path)
{
    s_ExcludedFromBackup.push_back(path);
    return true;
}

WebStreamCacheHost MakeTestHost()
{
    WebStreamCacheHost host;
    host.makeTemporaryFolder = [] {
        // The counter gives each request a folder of its own, Temp/1, Temp/2 and so on; an empty
        // string reports that it couldn't be created.
        EngineString folder = JoinPath(s_Root, "Temp/" + std::to_string(++s_TemporaryFolders));
        return CreateDirectoryRecursive(folder) ? folder : EngineString();
    };
    host.freeBytes = []() -> uint64_t { return s_FreeBytes; };
    // The host never frees anything, so s_FreeBytes alone decides whether an archive has room.
    host.freeSpaceFor = [](uint64_t) { return false; };
    host.ensureCacheFolder = [] { return CreateDirectoryRecursive(JoinPath(s_Root, "Shared")); };
    // Returns the bytes written, or 0 on failure; this size is part of the folder total checked
    // below. A single name "new" gives "-1\nnew\n", 7 bytes.
    host.writeInfoFile = [](const EngineString& folder, const std::vector<EngineString>& names) -> size_t {
        std::string text = "-1\n";
        for (const EngineString& name : names)
            text += name + "\n";
        return WriteBytesToFile(text.data(), text.size(), JoinPath(folder, "__info")) ? text.size() : 0;
    };
    // The URL is ignored, so two archives with the same version share one entry folder. The
    // replacement test depends on that collision.
    host.entryFolder = [](const EngineString& url, int32_t version) {
        return JoinPath(s_Root, "Shared/entry@" + std::to_string(version));
    };
    host.moveFolder = RenameFile;
    host.addFolder = [](const EngineString& folder, uint32_t bytes) { s_AddedFolders.push_back({folder, bytes}); };
    return host;
}

// A missing file reads as "<missing>" and not as empty text, so an archive's empty file must
// really exist to match.
std::string ReadWholeFile(const EngineString& path)
{
    std::string text;
    return ReadTextFile(text, path) ? text : std::string("<missing>");
}

// The deadline is 30 seconds of real time because decoding runs on threads. Without
// UpdateWebStreams in the loop the streams would not be turned and the wait could only time out.
bool UpdateStreamsUntil(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        UpdateWebStreams();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Returns the stream with a reference the caller must Release. Only the final chunk is marked as
// last: 2500 bytes in chunks of 1000 go in as 1000, 1000 and 500, the 500 with the flag set.
WebStream* FeedCachedStream(const std::string& archive, size_t chunk, int32_t version)
{
    WebStream* stream = new WebStream("http://127.0.0.1/archive.orvel", version, 0);
    stream->Retain();
    for (size_t at = 0; at < archive.size(); at += chunk) {
        size_t part = std::min(chunk, archive.size() - at);
        stream->Feed(reinterpret_cast<const uint8_t*>(archive.data()) + at, part, at + part == archive.size());
    }
    return stream;
}

class FileStreamDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/orvel-webcache-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        s_Root = pattern;
        s_TemporaryFolders = 0;
        s_FreeBytes = 1ull << 40;
        s_AddedFolders.clear();
        s_ExcludedFromBackup.clear();
        SetWebStreamCacheHost(MakeTestHost());
        SetCachedFileBackupExclusion(RecordBackupExclusion);
    }
    void TearDown() override
    {
        // The host and the exclusion hook are removed before the folder they write to is deleted.
        SetWebStreamCacheHost(WebStreamCacheHost());
        SetCachedFileBackupExclusion(nullptr);
        DeleteFileOrDirectory(s_Root);
        EXPECT_EQ(0, GetRunningWebStreamDecodeThreadCount());
    }
    std::set<EngineString> Entries(const EngineString& relative)
    {
        std::set<EngineString> paths, names;
        ListDirectoryEntries(JoinPath(s_Root, relative), paths);
        // Reduces paths to their last component, so expectations don't depend on the random root.
        for (const EngineString& path : paths)
            names.insert(path.substr(path.rfind('/') + 1));
        return names;
    }
};
}

TEST(CacheFileName, OnlyPlainNamesStayInsideTheFolder)
{
    // "a..b" is accepted because its dots are inside a name and are not a parent step.
    for (const char* name : {"mainData", "level1", "sharedassets0.assets", "a..b"})
        EXPECT_TRUE(IsSafeCacheFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "/x", "a/b", "a\\b", "..\\x"})
        EXPECT_FALSE(IsSafeCacheFileName(name)) << name;
    // The explicit length 3 keeps the zero byte in the string; built from a plain literal it would
    // end after "a" and pass as a valid name.
    EXPECT_FALSE(IsSafeCacheFileName(std::string("a\0b", 3)));
}

TEST_F(FileStreamDiskCacheTest, ArchivesAreWrittenFileByFileAndMovedIntoPlace)
{
    // Both passes use version 3, so the second commits over the entry the first left behind.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "lzma" : "raw");
        WebArchiveSpec spec = TwoLevelFixture(compressed);
        spec.files.push_back({"empty", ""});
        spec.levelFileCounts = {1, 4};
        std::string archive = BuildWebArchive(spec);
        ConsoleCapture console;
        // Chunks of 77777 bytes don't follow file boundaries. The raw archive holds over 1150000
        // bytes and so arrives in at least 15 pieces.
        WebStream* stream = FeedCachedStream(archive, 77777, 3);
        ASSERT_TRUE(UpdateStreamsUntil([&] { return stream->IsDone(); }));
        EXPECT_FALSE(stream->HasFailed()) << stream->GetErrorText();
        EXPECT_TRUE(stream->IsDecodeFinished());
        EXPECT_TRUE(stream->HasCacheURL());
        LockWebStreams();
        EXPECT_EQ(compressed ? FileStream::kCompressedDiskCache : FileStream::kUncompressedDiskCache,
                  stream->GetFileStream()->GetKind());
        UnlockWebStreams();
        stream->Release();

        EngineString entry = JoinPath(s_Root, "Shared/entry@3");
        EXPECT_EQ(std::set<EngineString>({"__info", "empty", "level1", "mainData", "sharedassets0.assets"}),
                  Entries("Shared/entry@3"));
        // Comparing inside EXPECT_TRUE reports just the file name on a mismatch and not the whole
        // contents.
        for (const WebArchiveFile& file : spec.files)
            EXPECT_TRUE(ReadWholeFile(JoinPath(entry, file.name)) == file.bytes) << file.name;
        EXPECT_TRUE(Entries("Temp").empty());
        EXPECT_TRUE(console.Contains("http://127.0.0.1/archive.orvel cached to " + entry + "\n"));
        ASSERT_FALSE(s_AddedFolders.empty());
        EXPECT_EQ(entry, s_AddedFolders.back().first);
        // The registered size is the sum of the files, 1150000 bytes, plus the info file.
        EXPECT_EQ(1150000u + ReadWholeFile(JoinPath(entry, "__info")).size(), s_AddedFolders.back().second);
        std::vector<std::string> excluded;
        for (const WebArchiveFile& file : spec.files)
            excluded.push_back(JoinPath(entry, file.name));
        // The paths lie in the final entry folder, not in the temporary one, in archive order and
        // without the info file.
        EXPECT_EQ(excluded, s_ExcludedFromBackup);
        s_ExcludedFromBackup.clear();
    }
}

TEST_F(FileStreamDiskCacheTest, NamesThatLeaveTheFolderAreRefusedAndTheArchiveDecodesIntoMemory)
{
    for (const char* name : {"../x", "/x"}) {
        SCOPED_TRACE(name);
        WebArchiveSpec spec;
        spec.compressed = false;
        // An acceptable file comes first, so the refusal has to cover the whole archive: both
        // files are then expected in the memory stream and none on disk.
        spec.files = {{"a", "first"}, {name, "outside"}};
        spec.levelFileCounts = {2};
        spec.requiredLevels = 1;
        WebStream* stream = FeedCachedStream(BuildWebArchive(spec), 1000, 0);
        ASSERT_TRUE(UpdateStreamsUntil([&] { return stream->IsDone(); }));
        EXPECT_FALSE(stream->HasFailed()) << stream->GetErrorText();
        EXPECT_FALSE(stream->HasCacheURL());
        LockWebStreams();
        EXPECT_EQ(FileStream::kUncompressedMemory, stream->GetFileStream()->GetKind());
        EXPECT_EQ(2u, stream->GetFileStream()->GetFileTable().size());
        UnlockWebStreams();
        stream->Release();
        // From a folder such as Temp/1, "../x" would land at Temp/x.
        EXPECT_FALSE(IsFileCreated(JoinPath(s_Root, "Temp/x")));
        EXPECT_FALSE(IsFileCreated("/x"));
        EXPECT_TRUE(Entries("Shared").empty());
        EXPECT_TRUE(Entries("Temp").empty());
    }
}

TEST_F(FileStreamDiskCacheTest, ACommitReplacesAnExistingCopy)
{
    WebArchiveSpec spec;
    spec.compressed = true;
    spec.files = {{"old", "1"}};
    spec.levelFileCounts = {1};
    WebStream* first = FeedCachedStream(BuildWebArchive(spec), 1000, 0);
    ASSERT_TRUE(UpdateStreamsUntil([&] { return first->IsDone(); }));
    first->Release();
    // Same version, so the same entry folder. Afterwards "old" must be gone: a commit replaces the
    // folder and does not merge into it.
    spec.files = {{"new", "2"}};
    WebStream* second = FeedCachedStream(BuildWebArchive(spec), 1000, 0);
    ASSERT_TRUE(UpdateStreamsUntil([&] { return second->IsDone(); }));
    EXPECT_FALSE(second->HasFailed()) << second->GetErrorText();
    second->Release();
    EXPECT_EQ(std::set<EngineString>({"__info", "new"}), Entries("Shared/entry@0"));
}

TEST_F(FileStreamDiskCacheTest, ACacheWithoutRoomFallsBackToMemory)
{
    s_FreeBytes = 10;
    std::string archive = BuildWebArchive(TwoLevelFixture(true));
    WebStream* stream = FeedCachedStream(archive, 300000, 0);
    ASSERT_TRUE(UpdateStreamsUntil([&] { return stream->IsDone(); }));
    EXPECT_FALSE(stream->HasFailed()) << stream->GetErrorText();
    // Falling back is not a failure: the stream completes without an error and simply has no cache
    // URL.
    EXPECT_FALSE(stream->HasCacheURL());
    stream->Release();
    EXPECT_TRUE(Entries("Shared").empty());
}

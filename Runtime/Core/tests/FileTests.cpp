// Files and folders: File positions and failures, whole-file helpers, directory listing,
// creation, deletion and the in-use test, in a scratch folder per test.
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/TestSupport/NoFreeDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {
// Gives each test a fresh scratch folder and makes it the current directory, so relative names in
// the tests resolve inside it. Both are undone in TearDown, the directory setting first, because
// it would otherwise name a removed folder.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-files-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        m_Root = pattern;
        SetCurrentDirectory(m_Root);
    }
    void TearDown() override
    {
        ClearCurrentDirectory();
        std::filesystem::remove_all(m_Root);
    }
    void Put(const std::string& relative, const std::string& content)
    {
        // A failed ASSERT in a helper returns from the helper alone; the calling test records the
        // failure and runs on.
        ASSERT_TRUE(WriteBytesToFile(content.data(), content.size(), relative));
    }
    std::string Contents(const std::string& relative)
    {
        std::string text;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(ReadTextFile(text, relative));
        return text;
    }

    std::string m_Root;
};
}

TEST_F(Files, RelativePathsLandInTheCurrentDirectory)
{
    Put("note.txt", "hello");
    EXPECT_TRUE(std::filesystem::is_regular_file(m_Root + "/note.txt"));
    EXPECT_TRUE(IsFileCreated("note.txt"));
    EXPECT_TRUE(IsFileCreated(m_Root + "/note.txt"));
    EXPECT_FALSE(IsDirectoryCreated("note.txt"));
    EXPECT_EQ(5, GetFileLength("note.txt"));
    // A missing file has length 0, the same as an empty one, so the length does not tell whether a
    // file exists.
    EXPECT_EQ(0, GetFileLength("missing.txt"));
    EXPECT_EQ("hello", Contents("note.txt"));
}

TEST_F(Files, MissingFileReportsOnceWithItsPathUnlessSilent)
{
    ConsoleCapture log;
    File file;
    EXPECT_FALSE(file.Open("absent.bin", kReadPermission, kFileOpenSilent));
    EXPECT_EQ("", log.Get());

    EXPECT_FALSE(file.Open("absent.bin", kReadPermission));
    // Position 0 means the message is the first thing logged, so the silent attempt before it left
    // nothing behind.
    EXPECT_EQ(0u, log.Get().find("Failed to open file at path: absent.bin\n"));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(Files, RetryingOpenWaitsFourPausesBeforeReporting)
{
    ConsoleCapture log;
    File file;
    // The counter may already hold earlier sleeps, so the test compares the difference.
    const uint64_t sleepsBefore = Thread::GetSleepCount();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open("absent.bin", kReadPermission, kFileOpenRetry));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Four pauses, counted rather than timed: a loaded machine only makes each one longer.
    EXPECT_EQ(4u, Thread::GetSleepCount() - sleepsBefore);
    // Four pauses of about 0.2 s make 0.8 s; the bound sits slightly lower to allow for clock
    // rounding.
    EXPECT_GE(waited, 0.79);
    EXPECT_TRUE(log.Contains("Failed to open file at path: absent.bin"));
}

TEST_F(Files, RetryingOpenSucceedsWhenTheFileAppears)
{
    File file;
    std::thread creator([this] {
        // The file appears after 0.3 s, well inside the roughly 0.8 s that a retrying open waits,
        // so an early attempt fails and a later one succeeds.
        Thread::Sleep(0.3);
        std::FILE* stream = std::fopen((m_Root + "/late.bin").c_str(), "wb");
        std::fclose(stream);
    });
    // This must stay an EXPECT: a fatal assertion would return before join, and destroying a
    // joinable std::thread ends the process.
    EXPECT_TRUE(file.Open("late.bin", kReadPermission, kFileOpenRetry | kFileOpenSilent));
    creator.join();
    file.Close();
}

TEST_F(Files, ReadPastTheEndReturnsWhatExistsAndStaysUsable)
{
    Put("data.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open("data.bin", kReadPermission));
    char buffer[32] = {};
    // Asks for 32 bytes at offset 6 of a 10-byte file: 4 are left, so 4 is returned and the
    // position moves to 10.
    EXPECT_EQ(4u, file.Read(6, buffer, sizeof(buffer)));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(10, file.GetPosition());
    // Reading exactly at the end gives 0 bytes and must not block the following read from offset
    // 0.
    EXPECT_EQ(0u, file.Read(10, buffer, 4));
    EXPECT_EQ(3u, file.Read(0, buffer, 3));
    EXPECT_EQ("012", std::string(buffer, 3));
    EXPECT_EQ(3, file.GetPosition());
    EXPECT_TRUE(file.Close());
    // Closing also forgets the path.
    EXPECT_EQ("", file.GetPath());
}

namespace {
/// Read calls this thread has made so far.
long ThreadReadCalls()
{
    // Linux keeps these counters per thread, so reads by other threads do not disturb the count.
    // Reading this file is itself a read, so a difference between two calls includes a little of
    // the probe's own cost.
    FILE* io = std::fopen("/proc/thread-self/io", "r");
    long calls = -1;
    char line[64];
    while (io != nullptr && std::fgets(line, sizeof line, io) != nullptr)
        if (std::sscanf(line, "syscr: %ld", &calls) == 1)
            break;
    if (io != nullptr)
        std::fclose(io);
    // Still -1 when the file could not be opened or has no matching line.
    return calls;
}
}

TEST_F(Files, BlockByBlockReadingReadsTheFileInLargePieces)
{
    // A serialized file is read in blocks of 7168 bytes, one after the other.
    const size_t kBlock = 7168;
    // 1048576 bytes make 146 full blocks and a last one of 2048 bytes, which is why the read loop
    // clamps its size.
    std::string content(size_t(1) << 20, '\0');
    // The pattern repeats after 251 bytes, a length that does not divide the block size, so a
    // block delivered from a neighbouring offset does not compare equal.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 % 251);
    Put("level.bin", content);
    File file;
    ASSERT_TRUE(file.Open("level.bin", kReadPermission));
    std::string read(content.size(), '\0');
    const long before = ThreadReadCalls();
    // A negative count means the counter is unavailable, and the comparison further down would be
    // meaningless.
    ASSERT_GE(before, 0);
    for (size_t at = 0; at < content.size(); at += kBlock)
        ASSERT_EQ(std::min(kBlock, content.size() - at), file.Read(int64_t(at), &read[at], std::min(kBlock, content.size() - at)));
    // The loop makes 147 Read calls but may cost at most 24 system calls, so one system call has
    // to fetch about 43 KB on average and serve several blocks.
    const long calls = ThreadReadCalls() - before;
    EXPECT_EQ(content, read);
    // A megabyte in pieces of 4 KB took 256 calls.
    EXPECT_LE(calls, 24);
    // Out of order, a block is still what the file holds there.
    char block[16] = {};
    // Jumps back after the file was read to its end, so data still buffered from the end must not
    // be returned here.
    ASSERT_EQ(sizeof block, file.Read(5000, block, sizeof block));
    EXPECT_EQ(content.substr(5000, sizeof block), std::string(block, sizeof block));
    EXPECT_TRUE(file.Close());
}

TEST_F(Files, ReadingAndWritingAClosedFileIsReported)
{
    ConsoleCapture log;
    File file;
    char buffer[4];
    EXPECT_EQ(0u, file.Read(0, buffer, 4));
    EXPECT_TRUE(log.Contains("Reading failed because the file was not opened"));
    // Both forms of Write, with and without an offset, must refuse a closed file.
    EXPECT_FALSE(file.Write(0, "x", 1));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_TRUE(log.Contains("Writing failed because the file was not opened"));
    // Closing a file that was never opened counts as success.
    EXPECT_TRUE(file.Close());
}

TEST_F(Files, SeekFailureInvalidatesThePosition)
{
    Put("data.bin", "abc");
    File file;
    ASSERT_TRUE(file.Open("data.bin", kReadPermission));
    char buffer[4];
    // A negative offset cannot be reached: nothing is read and the position becomes -1, meaning
    // unknown. The next read at a valid offset recovers, ending at 1 + 2 = 3.
    EXPECT_EQ(0u, file.Read(-5, buffer, 2));
    EXPECT_EQ(-1, file.GetPosition());
    EXPECT_EQ(2u, file.Read(1, buffer, 2));
    EXPECT_EQ(3, file.GetPosition());
    file.Close();
}

TEST_F(Files, AppendStartsAtTheEndAndReadWriteMixes)
{
    Put("log.txt", "abc");
    File file;
    ASSERT_TRUE(file.Open("log.txt", kAppendPermission));
    // Appending starts at the existing length, and a Write without an offset continues from there.
    EXPECT_EQ(3, file.GetPosition());
    EXPECT_TRUE(file.Write("de", 2));
    EXPECT_EQ(5, file.GetPosition());
    file.Close();
    EXPECT_EQ("abcde", Contents("log.txt"));

    // Traced on "abcde": writing "XY" at 2 gives "abXYe", reading the byte at 4 moves the position
    // to 5, and the write without an offset puts "Z" there.
    ASSERT_TRUE(file.Open("log.txt", kReadWritePermission));
    char buffer[2];
    EXPECT_EQ(2u, file.Read(0, buffer, 2));
    EXPECT_TRUE(file.Write(2, "XY", 2)) << "a write right after a read at the known position";
    EXPECT_EQ(1u, file.Read(4, buffer, 1));
    EXPECT_EQ('e', buffer[0]);
    EXPECT_TRUE(file.Write("Z", 1));
    file.Close();
    EXPECT_EQ("abXYeZ", Contents("log.txt"));
}

TEST_F(Files, OffsetsBeyondFourGigabytesAreTracked)
{
    File file;
    ASSERT_TRUE(file.Open("sparse.bin", kWritePermission));
    // 4294967306 needs more than 32 bits; cut to 32 it would be 10, and the length and position
    // checks would fail. The cast comes before the shift because shifting a 32-bit int by 32 is
    // undefined.
    const int64_t far = (int64_t(1) << 32) + 10;
    EXPECT_TRUE(file.Write(far, "end", 3));
    EXPECT_EQ(far + 3, file.GetPosition());
    file.Close();
    EXPECT_EQ(far + 3, GetFileLength("sparse.bin"));

    ASSERT_TRUE(file.Open("sparse.bin", kReadPermission));
    char buffer[8] = {};
    // Eight bytes are asked for and three exist; the zeroed buffer ends the string for the next
    // check.
    EXPECT_EQ(3u, file.Read(far, buffer, sizeof(buffer)));
    EXPECT_EQ("end", std::string(buffer));
    file.Close();
}

TEST_F(Files, WholeFileHelpersFailOnShortFiles)
{
    Put("five.bin", "12345");
    char buffer[8] = {};
    EXPECT_TRUE(ReadFileIntoBuffer("five.bin", buffer, 3));
    EXPECT_EQ("123", std::string(buffer));
    // The helper wants the full count: 3 of 5 bytes succeed, 6 of 5 fail even though some data
    // could be read.
    EXPECT_FALSE(ReadFileIntoBuffer("five.bin", buffer, 6));
    EXPECT_FALSE(ReadFileIntoBuffer("missing.bin", buffer, 1));

    std::string text = "kept";
    EXPECT_FALSE(ReadTextFile(text, "missing.bin"));
    Put("empty.bin", "");
    // An empty file is a success and replaces the earlier text, so true with empty text differs
    // from the failure above.
    EXPECT_TRUE(ReadTextFile(text, "empty.bin"));
    EXPECT_EQ("", text);

    // The capture starts here, so the messages checked come from the write.
    ConsoleCapture log;
    EXPECT_FALSE(WriteBytesToFile("x", 1, "no-such-folder/x.bin"));
    EXPECT_TRUE(log.Contains("Failed to open file at path: no-such-folder/x.bin"));
}

TEST_F(Files, ListingSkipsHiddenBackupAndVersionControlNames)
{
    // "CVS" is skipped but "cvsroot" stays, so that name is matched whole; "notes.TMP" shows that
    // the suffix test accepts upper case.
    for (const char* name : {"CVS", "notes.TMP", "backup~", ".git", "b.txt", "a.txt", "cvsroot"})
        Put(name, "x");
    ASSERT_TRUE(CreateDirectory("sub"));
    std::set<EngineString> entries;
    // The listing adds to the set and does not clear it, so this entry has to survive.
    entries.insert("earlier");
    ASSERT_TRUE(ListDirectoryEntries(m_Root, entries));
    std::set<EngineString> expected = {"earlier", m_Root + "/a.txt", m_Root + "/b.txt", m_Root + "/cvsroot",
                                       m_Root + "/sub"};
    EXPECT_EQ(expected, entries);

    std::set<EngineString> relative;
    // Entries are prefixed with the folder as the caller wrote it; the trailing slash must not be
    // doubled, giving "sub/inner".
    ASSERT_TRUE(ListDirectoryEntries("sub/", relative));
    EXPECT_TRUE(relative.empty());
    Put("sub/inner", "x");
    ASSERT_TRUE(ListDirectoryEntries("sub/", relative));
    EXPECT_EQ(std::set<EngineString>{"sub/inner"}, relative);
    EXPECT_FALSE(ListDirectoryEntries("absent", relative));
}

TEST_F(Files, CreateDirectoryNeverReplacesAFile)
{
    Put("taken", "content");
    EXPECT_FALSE(CreateDirectory("taken"));
    EXPECT_EQ("content", Contents("taken"));
    EXPECT_TRUE(CreateDirectory("made"));
    EXPECT_TRUE(IsDirectoryCreated("made"));
    // An existing folder is a success, but a missing parent is not created, unlike with
    // CreateDirectoryRecursive.
    EXPECT_TRUE(CreateDirectory("made"));
    EXPECT_FALSE(CreateDirectory("missing-parent/child"));
}

TEST_F(Files, DeleteRemovesTreesButNotLinkTargets)
{
    ASSERT_TRUE(CreateDirectory("tree"));
    ASSERT_TRUE(CreateDirectory("tree/deep"));
    Put("tree/deep/file", "x");
    Put("tree/.hidden", "x");
    Put("outside", "keep");
    // The link points at the scratch folder that contains the tree. A deletion that followed it
    // would also remove "outside", which the test checks afterwards.
    std::filesystem::create_directory_symlink(m_Root, m_Root + "/tree/link");
    EXPECT_TRUE(DeleteFileOrDirectory("tree"));
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/tree"));
    EXPECT_EQ("keep", Contents("outside"));
    // Nothing is left to delete the second time, and that is reported as failure.
    EXPECT_FALSE(DeleteFileOrDirectory("tree"));
    EXPECT_TRUE(DeleteFileOrDirectory("outside"));
    EXPECT_FALSE(IsFileCreated("outside"));
}

TEST_F(Files, RenameUsesPathsAsGiven)
{
    Put("old", "x");
    EXPECT_TRUE(RenameFile(m_Root + "/old", m_Root + "/new"));
    EXPECT_TRUE(IsFileCreated("new"));
    // The source was already renamed, so a second rename from it must fail.
    EXPECT_FALSE(RenameFile(m_Root + "/old", m_Root + "/other"));
}

TEST_F(Files, InUseMeansAnAdvisoryLockIsHeld)
{
    ASSERT_TRUE(CreateDirectory("folder"));
    Put("folder/locked", "x");
    Put("folder/free", "x");
    EXPECT_FALSE(IsFileInUse("folder/locked"));
    EXPECT_FALSE(IsFileInUse("folder"));
    EXPECT_FALSE(IsFileInUse("absent"));

    // An flock lock belongs to the open file description, so a lock taken through this separate
    // descriptor conflicts with the tested function even within one process.
    int holder = open((m_Root + "/folder/locked").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0, flock(holder, LOCK_EX));
    EXPECT_TRUE(IsFileInUse("folder/locked"));
    EXPECT_FALSE(IsFileInUse("folder/free"));
    // A folder is in use as soon as one file in it is.
    EXPECT_TRUE(IsFileInUse("folder"));
    // Closing the descriptor that holds the lock releases it, with no explicit unlock.
    close(holder);
    EXPECT_FALSE(IsFileInUse("folder"));
}

// The cache's question differs from the plain one in what a file that cannot be opened (or a
// folder that cannot be listed) is: in use, so that nothing is deleted on a guess. Here nothing
// can be opened because the process has no descriptor left.
TEST_F(Files, AFileThatCannotBeOpenedIsInUseOnlyForTheCachesQuestion)
{
    ASSERT_TRUE(CreateDirectory("folder"));
    Put("folder/file", "x");
    EXPECT_FALSE(IsFileOrFolderInUse("folder/file"));
    EXPECT_FALSE(IsFileOrFolderInUse("folder"));
    // Each result starts as the opposite of what is expected, so a missing assignment would fail
    // the test. The checks wait until the inner scope has ended and descriptors are available
    // again.
    bool fileInUse = false, folderInUse = false, plainFileInUse = true, plainFolderInUse = true, absentInUse = true;
    {
        NoFreeDescriptors exhausted;
        ASSERT_TRUE(exhausted.Holds());
        fileInUse = IsFileOrFolderInUse("folder/file");
        folderInUse = IsFileOrFolderInUse("folder");
        // A missing path is still told apart from one that exists but cannot be opened.
        absentInUse = IsFileOrFolderInUse("absent");
        plainFileInUse = IsFileInUse("folder/file");
        plainFolderInUse = IsFileInUse("folder");
    }
    EXPECT_TRUE(fileInUse);
    EXPECT_TRUE(folderInUse);
    EXPECT_FALSE(absentInUse);
    EXPECT_FALSE(plainFileInUse);
    EXPECT_FALSE(plainFolderInUse);
    EXPECT_FALSE(IsFileOrFolderInUse("folder")) << "open again once descriptors are free";
}

// The store file: exact round trips, damage detection, atomic replacement, and a writer killed
// in the middle of its writes.
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PreferencesFile.h"
#include "Platform/Foundation/tests/FoundationTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <dirent.h>
#include <limits>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// Checks the preferences format in memory first, then the file around it, and last a store whose
// process is killed while it writes. The sample entries and their encoded bytes feed the
// round-trip, damage and replacement tests. Encoding and decoding report failure through their
// result and a reason text, which the tests search for the telling part. The kill test forks a
// writer that saves numbered generations without end, kills it, and then reads the file from the
// parent process.
PropertyListValue::Dictionary SampleEntries()
{
    // Chosen for the edges of the format: the lowest 64-bit integer, -1 under 'Q' (all bits set,
    // the highest unsigned value), floats that short decimal text would round, empty key and text,
    // and the tab, line breaks and percent sign that the format itself uses. The strings with a
    // NUL give their length, since a plain literal would end at it.
    return {
        {"int", PropertyListValue::Integer(-5)},
        {"int32", PropertyListValue::Integer(7, 'i')},
        {"min", PropertyListValue::Integer(std::numeric_limits<int64_t>::min())},
        {"unsigned max", PropertyListValue::Integer(-1, 'Q')},
        {"bool", PropertyListValue::Boolean(true)},
        {"float", PropertyListValue::Float(0.1f)},
        {"tiny float", PropertyListValue::Float(std::numeric_limits<float>::denorm_min())},
        {"double", PropertyListValue::Double(1.0 / 3.0)},
        {"infinite", PropertyListValue::Float(-std::numeric_limits<float>::infinity())},
        {"", PropertyListValue::String("")},
        {"tab\tnew\nline\r%25", PropertyListValue::String("100%\t\n\x7f\x01 end ")},
        {"gr\xC3\xBC\xC3\x9F", PropertyListValue::String("\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8D")},
        {std::string("nul\0byte", 8), PropertyListValue::String(std::string("a\0b", 3))},
    };
}

std::string ValidBytes()
{
    std::string bytes, reason;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(EncodePreferences(SampleEntries(), bytes, reason));
    return bytes;
}

TEST(PreferencesFileTest, EntriesRoundTripByteForByteWithTheirTypeCodes)
{
    std::string bytes = ValidBytes();
    PropertyListValue::Dictionary decoded;
    std::string reason;
    ASSERT_TRUE(DecodePreferences(bytes, decoded, reason)) << reason;
    EXPECT_EQ(SampleEntries(), decoded);
    // Compared exactly, not nearly: the written text must lead back to the very same float.
    EXPECT_EQ(0.1f, decoded["float"].floatValue());
    EXPECT_EQ('i', decoded["int32"].objCType());

    PropertyListValue::Dictionary empty;
    ASSERT_TRUE(EncodePreferences(empty, bytes, reason));
    // `decoded` still holds the sample entries here, so the check below also shows that decoding
    // replaces earlier contents.
    EXPECT_TRUE(DecodePreferences(bytes, decoded, reason));
    EXPECT_TRUE(decoded.empty());
}

TEST(PreferencesFileTest, NaNSurvivesAsNaN)
{
    PropertyListValue::Dictionary entries = {{"nan", PropertyListValue::Double(std::nan(""))}};
    std::string bytes, reason;
    ASSERT_TRUE(EncodePreferences(entries, bytes, reason));
    PropertyListValue::Dictionary decoded;
    ASSERT_TRUE(DecodePreferences(bytes, decoded, reason));
    // NaN is unequal to itself, so it needs a test of its own and cannot sit among the sample
    // entries compared with ==.
    EXPECT_TRUE(std::isnan(decoded["nan"].doubleValue()));
}

TEST(PreferencesFileTest, ArraysAndDictionariesAreNotWritten)
{
    PropertyListValue::Dictionary entries = {{"list", PropertyListValue::MakeArray({})}};
    std::string bytes, reason;
    EXPECT_FALSE(EncodePreferences(entries, bytes, reason));
    // The reason quotes the key, so a maintainer can find the value that was refused.
    EXPECT_NE(std::string::npos, reason.find("\"list\""));
}

TEST(PreferencesFileTest, EveryCutAndEveryAlteredByteIsRecognised)
{
    std::string bytes = ValidBytes();
    PropertyListValue::Dictionary decoded;
    std::string reason;
    // Stops one short of the full length, as the uncut bytes are valid.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodePreferences(bytes.substr(0, length), decoded, reason)) << "cut at " << length;
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string altered = bytes;
        // Flipping this bit often leaves a plausible file: the '5' of the entry -5 becomes '1',
        // and -1 parses just as well. Checking the syntax alone would therefore let such changes
        // through.
        altered[i] = static_cast<char>(altered[i] ^ 0x04);
        EXPECT_FALSE(DecodePreferences(altered, decoded, reason)) << "byte " << i;
        // A failed decode hands out no entries, not even those read before the damage.
        EXPECT_TRUE(decoded.empty());
    }
    // Bytes after the closing line count as damage too.
    EXPECT_FALSE(DecodePreferences(bytes + "x", decoded, reason));
}

TEST(PreferencesFileTest, InvalidEntriesAreNamedByTheirLine)
{
    // Entries are checked before the closing line is reached, so the reason names the line.
    struct Case {
        const char* body;
        // Only a part of the message is given; the rest may change freely.
        const char* reason;
    } cases[] = {
        {"i\tkey\t12x\n", "line 2 holds an invalid entry"},
        {"i\tkey\t\n", "line 2 holds an invalid entry"},
        {"Q\tkey\t-1\n", "line 2 holds an invalid entry"},
        {"z\tkey\t1\n", "line 2 holds an invalid entry"},
        {"ii\tkey\t1\n", "line 2 holds an invalid entry"},
        {"@\tkey\t%4\n", "line 2 holds an invalid entry"},
        {"@\tkey\t%zz\n", "line 2 holds an invalid entry"},
        {"@\tke\x01y\tvalue\n", "line 2 holds an invalid entry"},
        {"i\tkey\t99999999999999999999\n", "line 2 holds an invalid entry"},
        {"@\tkey\tone\ttwo\n", "line 2 is malformed"},
        {"i\tk\t1\ni\tk\t2\n", "line 3 repeats a key"},
        {"i\tk\t1\n", "ends inside line 3"},
    };
    for (const Case& c : cases) {
        PropertyListValue::Dictionary decoded;
        std::string reason;
        EXPECT_FALSE(DecodePreferences(std::string("orvel-preferences 1\n") + c.body, decoded, reason)) << c.body;
        EXPECT_NE(std::string::npos, reason.find(c.reason)) << c.body << ": " << reason;
    }
    PropertyListValue::Dictionary decoded;
    std::string reason;
    EXPECT_FALSE(DecodePreferences("other-format 1\n", decoded, reason));
    EXPECT_NE(std::string::npos, reason.find("header"));
}

TEST(PreferencesFileTest, WritingReplacesTheFileAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    std::string path = folder.Path() + "/Library/Preferences/store.prefs";
    // The folders Library/Preferences do not exist yet; writing has to create them.
    ASSERT_TRUE(WritePreferencesFile(path, SampleEntries()));
    PropertyListValue::Dictionary read;
    std::string reason;
    ASSERT_EQ(kPreferencesRead, ReadPreferencesFile(path, read, reason));
    EXPECT_EQ(SampleEntries(), read);

    // Much shorter than the first contents, so writing over the old file in place would leave a
    // tail of it behind.
    PropertyListValue::Dictionary smaller = {{"only", PropertyListValue::Integer(1)}};
    ASSERT_TRUE(WritePreferencesFile(path, smaller));
    ASSERT_EQ(kPreferencesRead, ReadPreferencesFile(path, read, reason));
    EXPECT_EQ(smaller, read);

    DIR* directory = opendir((folder.Path() + "/Library/Preferences").c_str());
    ASSERT_NE(nullptr, directory);
    int files = 0;
    // Skips "." and "..", and with them other names that begin with a dot.
    while (dirent* entry = readdir(directory))
        files += entry->d_name[0] != '.';
    closedir(directory);
    EXPECT_EQ(1, files);

    EXPECT_EQ(kPreferencesMissing, ReadPreferencesFile(folder.File("none.prefs"), read, reason));
    // A folder exists but holds no bytes to read, so the result differs from that of a missing
    // file.
    EXPECT_EQ(kPreferencesUnreadable, ReadPreferencesFile(folder.Path(), read, reason));
}

TEST(PreferencesFileTest, AFailedWriteKeepsThePreviousFile)
{
    TemporaryFolder folder;
    std::string path = folder.File("store.prefs");
    ASSERT_TRUE(WritePreferencesFile(path, SampleEntries()));
    std::string before = ReadWholeFile(path);
    ConsoleCapture log;
    // The array makes encoding fail, which must happen before the existing file is touched.
    PropertyListValue::Dictionary bad = {{"list", PropertyListValue::MakeArray({})}};
    EXPECT_FALSE(WritePreferencesFile(path, bad));
    EXPECT_TRUE(log.Contains("Preferences not written"));
    EXPECT_EQ(before, ReadWholeFile(path));

    // A folder standing where the file should go cannot be replaced.
    std::string blocked = folder.File("blocked.prefs");
    ASSERT_EQ(0, mkdir(blocked.c_str(), 0755));
    EXPECT_FALSE(WritePreferencesFile(blocked, SampleEntries()));
}

TEST(PreferencesFileTest, DamagedFilesAreSetAsideUnderFreeNames)
{
    TemporaryFolder folder;
    std::string path = folder.File("store.prefs");
    WriteWholeFile(path, "first");
    EXPECT_EQ(path + ".damaged", SetAsideDamagedPreferencesFile(path));
    WriteWholeFile(path, "second");
    // ".damaged" is taken by the first file, so the second gets a number and neither is lost.
    EXPECT_EQ(path + ".damaged-1", SetAsideDamagedPreferencesFile(path));
    EXPECT_EQ("first", ReadWholeFile(path + ".damaged"));
    EXPECT_EQ("second", ReadWholeFile(path + ".damaged-1"));
    EXPECT_FALSE(FileExists(path));
    // With nothing left at the path there is nothing to move, and the empty name says so.
    EXPECT_EQ("", SetAsideDamagedPreferencesFile(path));
}

// The names in the folder that begin with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str())) {
        while (dirent* entry = readdir(directory)) {
            // A name shorter than the prefix compares as different, so it needs no length check.
            if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0)
                names.push_back(entry->d_name);
        }
        closedir(directory);
    }
    // readdir gives no fixed order, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PreferencesFileTest, OpeningTheStoreRemovesTheTemporariesOfUnfinishedWrites)
{
    TemporaryFolder folder;
    const std::string preferences = folder.File("Library/Preferences");
    const std::string path = preferences + "/store.prefs";
    ASSERT_TRUE(WritePreferencesFile(path, {{"kept", PropertyListValue::Integer(4)}}));
    // The two names with exactly six characters after ".tmp." are the ones that must go, whether
    // the file has contents or is empty.
    WriteWholeFile(path + ".tmp.Ab3xZ9", "orvel-preferences 1\nhalf");
    WriteWholeFile(path + ".tmp.Qq0000", "");
    // Not a temporary of this store: another store's, a longer name, a file of the user's.
    WriteWholeFile(preferences + "/other.prefs.tmp.Ab3xZ9", "");
    WriteWholeFile(path + ".tmp.Ab3xZ9.notes", "");
    WriteWholeFile(path + ".tmp.", "");

    ConsoleCapture log;
    NSUserDefaults store(path);
    EXPECT_EQ(PropertyListValue::Integer(4), store.valueForKey("kept"));
    // The store file and the two look-alikes remain: one has more than six characters after
    // ".tmp.", the other none.
    EXPECT_EQ((std::vector<std::string>{"store.prefs", "store.prefs.tmp.", "store.prefs.tmp.Ab3xZ9.notes"}),
              FilesStartingWith(preferences, "store.prefs"));
    EXPECT_TRUE(FileExists(preferences + "/other.prefs.tmp.Ab3xZ9"));
    EXPECT_TRUE(log.Contains("Preferences store " + path + ": removed " + path +
                             ".tmp.Ab3xZ9, left by a write that did not finish"))
        << log.Get();
    // One message for each removed file, and none for the files that stay.
    EXPECT_EQ(2, log.Count("left by a write that did not finish"));
}

// The writer stores generation n under every key and synchronises, for ever, continuing from the
// generation it finds; a kill at any moment must leave one whole generation. Once its first
// generation is stored it writes one byte to `stored`.
[[noreturn]] void WriteGenerationsForever(const std::string& path, int keys, int stored)
{
    NSUserDefaults store(path);
    // Continues after the stored generation: the first writer finds 0 and starts with 1.
    for (int64_t generation = store.valueForKey("key 0").longLongValue() + 1;; ++generation) {
        for (int key = 0; key < keys; ++key)
            store.setInteger(generation, "key " + std::to_string(key));
        // The length runs from 0 to 511 and starts again, so the file size changes between
        // generations and a mix of two would not line up.
        store.setObject(PropertyListValue::String(std::string(generation % 512, 'x')), "padding");
        // _exit skips the exit handlers inherited from the test process. The parent sees a normal
        // exit in place of a signal and fails the test.
        if (!store.synchronize())
            _exit(3);
        if (stored >= 0) {
            const char byte = 1;
            while (write(stored, &byte, 1) < 0 && errno == EINTR) {
            }
            close(stored);
            // Makes the report a single one; later writers are given -1 from the start and report
            // nothing.
            stored = -1;
        }
    }
}

// Blocks until the writer reports its first generation; false when it ended before.
bool WaitForFirstGeneration(int stored)
{
    char byte = 0;
    ssize_t got;
    // Returns 0 when the last write end is closed, which is how an early end of the writer shows.
    while ((got = read(stored, &byte, 1)) < 0 && errno == EINTR) {
    }
    return got == 1;
}

TEST(PreferencesFileTest, AWriterKilledAtRandomMomentsLeavesAWholeGenerationThatOnlyMovesForward)
{
    TemporaryFolder folder;
    const std::string preferences = folder.File("Library/Preferences");
    const std::string path = preferences + "/crash.prefs";
    const int kKeys = 200;
    const int kKills = 50;
    const int kLongestDelayMicroseconds = 12000;
    {
        // Stores generation 0 under each key, so even a kill before a writer's first save finds a
        // whole file.
        NSUserDefaults initial(path);
        for (int key = 0; key < kKeys; ++key)
            initial.setInteger(0, "key " + std::to_string(key));
        ASSERT_TRUE(initial.synchronize());
    }

    const unsigned seed = std::random_device()();
    // Prints the seed with a failure, so the same delays can be used again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kLongestDelayMicroseconds);
    int64_t lastGeneration = 0;
    for (int round = 0; round < kKills; ++round) {
        // The kills start once the first writer has stored a generation, however slowly it runs;
        // after that each one comes at a random moment.
        int stored[2] = {-1, -1};
        if (round == 0) {
            ASSERT_EQ(0, pipe(stored));
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (stored[0] >= 0)
                close(stored[0]);
            // Never returns, so the child cannot run on into the parent's part of the test.
            WriteGenerationsForever(path, kKeys, stored[1]);
        }
        bool firstStored = true;
        if (round == 0) {
            // The parent's copy of the write end must go first; while it is open, the read would
            // block for ever if the child died without reporting.
            close(stored[1]);
            firstStored = WaitForFirstGeneration(stored[0]);
            close(stored[0]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up.
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        // Waits until the child is gone, so nothing writes to the file while it is checked.
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        // Checked only after the child has been killed and reaped, so a failure here leaves no
        // writer running.
        ASSERT_TRUE(firstStored) << "the first writer ended before storing a generation";

        PropertyListValue::Dictionary read;
        std::string reason;
        ASSERT_EQ(kPreferencesRead, ReadPreferencesFile(path, read, reason)) << "kill " << round << ": " << reason;
        int64_t generation = read["key 0"].longLongValue();
        // A file mixed from two generations would show a key that differs from "key 0".
        for (int key = 0; key < kKeys; ++key)
            ASSERT_EQ(generation, read["key " + std::to_string(key)].longLongValue()) << "kill " << round << ", key " << key;
        // Equal is allowed: a kill can come before the new writer has saved anything, and the file
        // then still holds the last generation.
        ASSERT_GE(generation, lastGeneration) << "kill " << round;
        lastGeneration = generation;
        // Each writer removed what the one before it left: at most the last one's temporary remains.
        ASSERT_LE(FilesStartingWith(preferences, "crash.prefs.tmp.").size(), 1u) << "kill " << round;
    }
    // The first writer reported a stored generation before its kill, so at least 1 was reached.
    EXPECT_GT(lastGeneration, 0);
    NSUserDefaults reopened(path);
    EXPECT_EQ(PropertyListValue::Integer(lastGeneration), reopened.valueForKey("key 0"));
    // Opening the store just above removed what the last killed writer may have left.
    EXPECT_TRUE(FilesStartingWith(preferences, "crash.prefs.tmp.").empty());
}
}

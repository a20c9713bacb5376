// Command-line switches and values, the copy buffer, and the application folders on the
// simulated device (recursive folder creation included).
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Startup/ApplicationPaths.h"
#include "Runtime/Core/Startup/CommandLine.h"
#include "Runtime/Core/Startup/CopyBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
// N is deduced from the array itself, so the count passed to ParseCommandLine matches the
// initializer; a plain pointer would not compile here.
template <size_t N>
void Parse(const char* const (&arguments)[N])
{
    ParseCommandLine(static_cast<int>(N), arguments);
}

typedef std::vector<EngineString> Values;

class CommandLine : public ::testing::Test {
protected:
    // The parsed arguments live outside the fixture. Parsing zero arguments after a test keeps its
    // switches from reaching the next one.
    void TearDown() override { ParseCommandLine(0, nullptr); }
};
}

TEST_F(CommandLine, SwitchValuesRunToTheNextSwitch)
{
    // Static storage keeps the array alive past the test body until TearDown has replaced the
    // arguments, whether or not the parser copies them.
    static const char* const arguments[] = {"program", "-logFile", "a.txt", "-BATCHMODE"};
    Parse(arguments);
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(IsAutomated());
    EXPECT_FALSE(IsInteractiveSession());
    EXPECT_EQ(Values{"a.txt"}, GetCommandLineArgumentValues("logFile"));
    EXPECT_EQ("a.txt", GetFirstCommandLineArgumentValue("LOGFILE"));
    EXPECT_TRUE(GetCommandLineArgumentValues("batchmode").empty());
    // Switch and value are separate arguments, so a name that joins the two matches neither.
    EXPECT_FALSE(HasCommandLineArgument("logFile a.txt"));
}

TEST_F(CommandLine, ARepeatedSwitchGivesTheValuesOfEveryOccurrence)
{
    // Traced: the first "-shot" gives "1:a", "-SHOT" gives "2:b" and "3:c", and the last one ends
    // the line with no value. The "3" belongs to "-frames" and must stay out.
    static const char* const arguments[] = {"program", "-shot", "1:a", "-frames", "3", "-SHOT", "2:b", "3:c", "-shot"};
    Parse(arguments);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((Values{"1:a", "2:b", "3:c"}), GetCommandLineArgumentValuesOfEvery("shot"));
    EXPECT_EQ(Values{"1:a"}, GetCommandLineArgumentValues("shot"));
    EXPECT_EQ(Values(), GetCommandLineArgumentValuesOfEvery("missing"));
}

TEST_F(CommandLine, SwitchDirectlyFollowedByAnotherHasNoValues)
{
    static const char* const arguments[] = {"program", "-logfile", "-batchmode"};
    Parse(arguments);
    EXPECT_TRUE(GetCommandLineArgumentValues("logFile").empty());
    // A switch without a value and a missing switch both give the empty string;
    // HasCommandLineArgument is what tells them apart.
    EXPECT_EQ("", GetFirstCommandLineArgumentValue("logFile"));
    EXPECT_EQ("", GetFirstCommandLineArgumentValue("missing"));
}

TEST_F(CommandLine, OnlyTheExactSingleDashFormCounts)
{
    // One dash is removed and the rest compared whole, so "--batchmode" and "-batchmode=1" name
    // other switches than "batchmode".
    static const char* const arguments[] = {"-automated", "--batchmode", "-batchmode=1", "-device", "phone",
                                            "tablet",     "-device",     "ignored",      "-x"};
    Parse(arguments);
    EXPECT_TRUE(IsAutomated()) << "the program path is examined too";
    EXPECT_FALSE(IsBatchMode());
    // "-automated" alone ends the interactive session, just as batch mode alone does in the first
    // test.
    EXPECT_FALSE(IsInteractiveSession());
    EXPECT_FALSE(HasCommandLineArgument("batchmode"));
    EXPECT_EQ((Values{"phone", "tablet"}), GetCommandLineArgumentValues("device")) << "first occurrence only";
    EXPECT_TRUE(GetCommandLineArgumentValues("x").empty());
}

TEST_F(CommandLine, NoArgumentsMeansAnInteractiveSession)
{
    static const char* const arguments[] = {"program"};
    Parse(arguments);
    EXPECT_TRUE(IsInteractiveSession());
    EXPECT_FALSE(HasCommandLineArgument(""));
    // The empty name stands for a lone dash: it is absent from the first argument list and found
    // in this one.
    static const char* const dash[] = {"program", "-"};
    Parse(dash);
    EXPECT_TRUE(HasCommandLineArgument(""));
}

TEST(CopyBuffer, KeepsTextInsideTheProcess)
{
    // Relies on no earlier code in the process having filled the buffer; the last step empties it
    // again, so the test can be repeated.
    EXPECT_EQ("", GetSystemCopyBuffer());
    // The explicit length carries the text past its embedded zero: 7 characters, the zero, then 6
    // more make 14. A buffer cut at the zero would report 7.
    SetSystemCopyBuffer(std::string("copied \0 bytes", 14));
    EXPECT_EQ(14u, GetSystemCopyBuffer().size());
    SetSystemCopyBuffer("");
    EXPECT_EQ("", GetSystemCopyBuffer());
}

namespace {
class ApplicationFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-device-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer; the finished name is read back from it.
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        m_Root = pattern;
        // Both paths are set without making the folders, because the tests check which of them the
        // code creates itself.
        Device::SetDeviceRoot(m_Root + "/device");
        Device::SetBundlePath(m_Root + "/Orvel.app");
    }
    void TearDown() override
    {
        // Device root and bundle path are process-wide settings, so they are reset before the
        // folder they point into is removed.
        Device::SetDeviceRoot("");
        Device::SetBundlePath("");
        std::filesystem::remove_all(m_Root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns. The parent folder must exist already.
    void PutFile(const std::string& path) { std::ofstream(path) << "x"; }

    std::string m_Root;
};
}

TEST_F(ApplicationFolders, DataAndStreamingAssetsLieInTheBundle)
{
    EXPECT_EQ(m_Root + "/Orvel.app/Data", GetAppDataPath());
    EXPECT_EQ(m_Root + "/Orvel.app/Data/Raw", GetStreamingAssetsPath());
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/Orvel.app")) << "the bundle is only named, never made";
}

TEST_F(ApplicationFolders, PersistentAndCacheFoldersAreMadeOnDemand)
{
    EXPECT_EQ(m_Root + "/device/Documents", GetPersistentDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(m_Root + "/device/Documents"));
    EXPECT_EQ(m_Root + "/device/Library/Caches", GetTemporaryCachePath());
    EXPECT_TRUE(std::filesystem::is_directory(m_Root + "/device/Library/Caches"));
    EXPECT_EQ(m_Root + "/device/Documents", GetPersistentDataPath()) << "an existing folder is kept";
}

TEST_F(ApplicationFolders, FolderBlockedByAFileGivesTheEmptyPath)
{
    // Makes the parent alone, leaving the last name free to be taken by a plain file.
    std::filesystem::create_directories(m_Root + "/device/Library");
    PutFile(m_Root + "/device/Library/Caches");
    EXPECT_EQ("", GetTemporaryCachePath());
    EXPECT_TRUE(std::filesystem::is_regular_file(m_Root + "/device/Library/Caches"));
}

TEST_F(ApplicationFolders, RecursiveCreationStopsAtAFileInTheWay)
{
    EXPECT_TRUE(CreateDirectoryRecursive(m_Root + "/one/two"));
    EXPECT_TRUE(std::filesystem::is_directory(m_Root + "/one/two"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(CreateDirectoryRecursive(m_Root + "/one/two"));

    PutFile(m_Root + "/one/blocker");
    EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/one/blocker/three/four"));
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/one/blocker/three"));
    // A file as the last component fails just like a file in the middle of the path.
    EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/one/blocker"));

    SetCurrentDirectory(m_Root);
    EXPECT_TRUE(CreateDirectoryRecursive("rel/a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(m_Root + "/rel/a/b"));
    // The checks above are EXPECT and do not return early, so the process-wide current directory
    // is cleared even when one fails.
    ClearCurrentDirectory();
}
